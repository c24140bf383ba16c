/*
 * Splits a web request out of a growing byte buffer and builds the short error reply for one that
 * cannot be taken. http_request_end looks for the blank line, then walks the header fields through
 * for_each_field to learn the body length, and reports whether the whole request has arrived.
 * Nothing is remembered between calls, so a call searches the buffer from its start again. Field
 * names are compared without regard to ASCII case.
 */
#include "net/http_request_end.h"

#include <cstring>

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Nine digits allow at most 999999999, so the sum built up in number cannot overflow.
constexpr int64_t CONTENT_LENGTH_MAX_DIGITS = 9;

} // namespace

bool http_request_starts(const uint8_t* bytes, int32_t count) {
    if (!bytes || count < 4) return false;
    return std::memcmp(bytes, "GET ", 4) == 0 || std::memcmp(bytes, "POST", 4) == 0 ||
           std::memcmp(bytes, "HEAD", 4) == 0;
}

// For "GET / HTTP/1.1\r\n\r\n" the match is at index 14 and the result is 18. A bare line feed
// followed by "\r\n" does not count as an end.
int32_t http_header_end(const uint8_t* bytes, int32_t count) {
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (bytes[i] == '\n' && bytes[i + 1] == '\n') return i + 2;
        if (i + 3 < count && bytes[i] == '\r' && bytes[i + 1] == '\n' && bytes[i + 2] == '\r' &&
            bytes[i + 3] == '\n')
            return i + 4;
    }
    return 0;
}

namespace {

// Calls visit(name, nameLength, value, valueLength) for every header field
// line after the request line; stops early when visit returns false.
template <class Visit> void for_each_field(const uint8_t* header, int32_t length, Visit visit) {
    const char* text = reinterpret_cast<const char*>(header);
    int32_t pos = 0;
    bool first = true;
    while (pos < length) {
        int32_t end = pos;
        while (end < length && text[end] != '\n')
            ++end;
        int32_t lineEnd = end;
        if (lineEnd > pos && text[lineEnd - 1] == '\r') --lineEnd;
        if (!first && lineEnd > pos) {
            int32_t colon = pos;
            while (colon < lineEnd && text[colon] != ':')
                ++colon;
            // A line without a colon is skipped, not treated as an error.
            if (colon < lineEnd) {
                int32_t v = colon + 1, ve = lineEnd;
                while (v < ve && is_blank(text[v]))
                    ++v;
                while (ve > v && is_blank(text[ve - 1]))
                    --ve;
                if (!visit(text + pos, colon - pos, text + v, ve - v)) return;
            }
        }
        first = false;
        pos = end + 1;
    }
}

bool same_name(const char* a, int32_t length, const char* name) {
    // Equal lengths are settled first, so the loop never reads past the end of name.
    if (static_cast<size_t>(length) != std::strlen(name)) return false;
    for (int32_t i = 0; i < length; ++i)
        if (lower(a[i]) != lower(name[i])) return false;
    return true;
}

} // namespace

bool http_header_value(const uint8_t* header, int32_t headerLength, const char* name,
                       std::string* value) {
    bool found = false;
    for_each_field(header, headerLength, [&](const char* n, int32_t nl, const char* v, int32_t vl) {
        if (!same_name(n, nl, name)) return true;
        // A null value turns the call into a test for presence, as http_request_end uses it.
        if (value) value->assign(v, static_cast<size_t>(vl));
        found = true;
        return false;
    });
    return found;
}

int64_t http_content_length(const uint8_t* header, int32_t headerLength) {
    int64_t result = 0;
    bool seen = false, bad = false;
    for_each_field(header, headerLength, [&](const char* n, int32_t nl, const char* v, int32_t vl) {
        if (!same_name(n, nl, "Content-Length")) return true;
        int64_t number = 0;
        if (vl == 0 || vl > CONTENT_LENGTH_MAX_DIGITS) bad = true;
        for (int32_t i = 0; i < vl && !bad; ++i) {
            if (v[i] < '0' || v[i] > '9') bad = true;
            number = number * 10 + (v[i] - '0');
        }
        // Repeated fields must agree: 12 and 12 give 12, while 12 and 13 give -1.
        if (!bad && seen && number != result) bad = true;
        result = number;
        seen = true;
        return !bad;
    });
    return bad ? -1 : result;
}

HttpRequestEnd http_request_end(const uint8_t* bytes, int32_t count, int32_t limit,
                                int32_t* headerLength, int32_t* requestLength) {
    *requestLength = 0;
    *headerLength = http_header_end(bytes, count);
    if (*headerLength == 0) return count >= limit ? HTTP_REQUEST_TOO_LONG : HTTP_REQUEST_INCOMPLETE;
    // Bodies are read by their length only; one in chunks cannot be.
    if (http_header_value(bytes, *headerLength, "Transfer-Encoding", nullptr))
        return HTTP_REQUEST_NO_LENGTH;
    int64_t content = http_content_length(bytes, *headerLength);
    if (content < 0) return HTTP_REQUEST_BAD;
    int64_t total = *headerLength + content;
    // Tested before completeness, so an oversized request is turned down as soon as its header is
    // in: with a limit of 1000, a 100-byte header announcing 950 makes 1050 and is refused before
    // the body arrives.
    if (total > limit) return HTTP_REQUEST_TOO_LONG;
    if (count < total) return HTTP_REQUEST_INCOMPLETE;
    *requestLength = static_cast<int32_t>(total);
    return HTTP_REQUEST_COMPLETE;
}

std::string http_status_bytes(int32_t status) {
    const std::string reason =
        status == HTTP_STATUS_LENGTH_REQUIRED ? "Length Required" : "Bad Request";
    const std::string code = status == HTTP_STATUS_LENGTH_REQUIRED ? "411" : "400";
    // The added 1 counts the closing line feed: "Bad Request" is 11 characters, so the length sent
    // is 12.
    return "HTTP/1.1 " + code + " " + reason +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: "
           "close\r\nX-Content-Type-Options: nosniff\r\nContent-Length: " +
           std::to_string(reason.size() + 1) + "\r\n\r\n" + reason + "\n";
}
