#include "core/version_number.h"

#include "core/version.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/text_utils.h"

namespace {

// The whole number at the start of a text as the standard conversion reads it
// (white space, a sign, digits up to the first other character), saturated.
long long leading_integer(const char* p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (v <= INT_MAX) v = v * 10 + (*p - '0');
    if (v > INT_MAX) v = INT_MAX;
    return negative ? -v : v;
}

} // namespace

float program_version_number() {
    std::string text;
    bool firstDot = true;
    for (const char* p = PV_VERSION_TEXT; *p; ++p) {
        if (*p == '.') {
            if (!firstDot) continue;
            firstDot = false;
        }
        text += *p;
    }
    if (text.empty() || text[0] != 'v') return 0.0f;
    // Read in the C locale whatever the process locale is.
    float value = 0.0f;
    const char* begin = text.c_str() + 1;
    auto [end, ec] = std::from_chars(begin, text.c_str() + text.size(), value);
    if (ec != std::errc() || end == begin) return 0.0f;
    return value;
}

bool version_number_to_text(char* out, float number) {
    float v = number + 0.00001f;
    // A number from the network may be anything; only those with four whole parts have a text.
    if (!std::isfinite(v) || v >= 2147483647.0f || v <= -2147483647.0f) return false;
    int part[4];
    for (int i = 0; i < 4; ++i) {
        part[i] = static_cast<int>(v);
        v = (v - static_cast<float>(part[i])) * 10.0f;
    }
    char text[64];
    int n = std::snprintf(text, sizeof text, "%d.%d.%d.%d", part[0], part[1], part[2], part[3]);
    if (n < 0 || n >= 64) return false;
    if (out) std::memcpy(out, text, static_cast<size_t>(n) + 1);
    return true;
}

int version_compare(const char* a, const char* b) {
    auto numbers = [](const char* text, long long out[4]) {
        std::vector<std::string> parts = text_split_pieces(text, '.');
        for (int i = 0; i < 4; ++i) {
            out[i] = 0;
            if (i >= static_cast<int>(parts.size())) continue;
            const char* p = parts[i].c_str();
            while (*p == ' ' || *p == 'v' || *p == 'V')
                ++p;
            out[i] = leading_integer(p);
        }
    };
    long long x[4], y[4];
    numbers(a, x);
    numbers(b, y);
    for (int i = 0; i < 4; ++i) {
        if (x[i] < y[i]) return -1;
        if (x[i] > y[i]) return 1;
    }
    return 0;
}
