// Argument parsing of the chat commands: bounded copies of words and
// numbers, never a fixed scratch buffer.

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "core/text_utils.h"
#include "netplay/commands/chat_command.h"

namespace {

// The cast matters: std::isspace is undefined for negative values other than EOF, and bytes above
// 127 are negative where char is signed.
bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// Splits "kick 5 now" with most 2 into "kick" and "5" and drops the tail. Callers tell from the
// size whether an argument was given.
std::vector<std::string> command_words(const std::string& line, size_t most) {
    std::vector<std::string> out;
    size_t i = 0;
    while (out.size() < most) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size()) break;
        const size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Calling it twice drops two words: "autoscript on 12" gives "on 12", then "12".
std::string command_rest(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    while (i < line.size() && !blank(line[i]))
        ++i;
    while (i < line.size() && blank(line[i]))
        ++i;
    // i is at most line.size(), where substr still returns an empty text instead of throwing.
    std::string rest = line.substr(i);
    const size_t end = rest.find('\n');
    if (end != std::string::npos) rest.resize(end);
    return rest;
}

// " -12,x" gives -12 with end 4. On failure neither output is written, so callers keep their
// presets.
bool command_number(const std::string& text, int32_t* value, size_t* end) {
    size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    size_t digits = i;
    if (digits < text.size() && (text[digits] == '-' || text[digits] == '+')) ++digits;
    if (digits >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digits])))
        return false;
    size_t stop = digits;
    long long n = 0;
    while (stop < text.size() && std::isdigit(static_cast<unsigned char>(text[stop]))) {
        // Huge numbers are held at the int range instead of wrapping.
        if (n < INT_MAX) n = n * 10 + (text[stop] - '0');
        ++stop;
    }
    // One step can pass INT_MAX before the loop stops adding; long long holds it and this line
    // cuts it back. "-2147483648" therefore gives -2147483647.
    if (n > INT_MAX) n = INT_MAX;
    if (text[i] == '-') n = -n;
    if (value) *value = static_cast<int32_t>(n);
    if (end) *end = stop;
    return true;
}

// Pieces that trim to nothing are dropped, so a caller may read the first character of a piece,
// and later pieces move up: "lake A,,3" gives "A" and "3".
std::vector<std::string> command_comma_pieces(const std::string& line) {
    std::vector<std::string> out;
    for (std::string piece : text_split_pieces(command_rest(line).c_str(), ',')) {
        const size_t first = piece.find_first_not_of(TEXT_TRIM_DEFAULT_SET);
        if (first == std::string::npos) continue;
        const size_t last = piece.find_last_not_of(TEXT_TRIM_DEFAULT_SET);
        out.push_back(piece.substr(first, last - first + 1));
    }
    return out;
}

bool command_word_is(const std::string& word, const char* value) {
    return strcasecmp(word.c_str(), value) == 0;
}

int32_t command_on_off(const std::string& word) {
    if (command_word_is(word, "on") || word == "1") return 1;
    if (command_word_is(word, "off") || word == "0") return 0;
    return -1;
}

// sizeof cut is 15 with its terminator, so lines are taken up to 9984 characters in total and the
// note then ends at 9998 at most.
bool command_append_line(std::string* reply, const std::string& line) {
    static const char cut[] = "... (list cut)";
    if (reply->size() + line.size() < COMMAND_REPLY_LIMIT - sizeof cut) {
        *reply += line;
        return true;
    }
    // The note goes in once, and never past the limit.
    if (reply->find(cut) == std::string::npos) *reply += cut;
    return false;
}

std::string command_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call uses up its va_list, so it works on a copy and args stays fresh for the
    // writing call.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One byte more for the terminator that vsnprintf writes; the second resize takes it off
        // again.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

void command_trim_end(std::string* text) {
    const size_t last = text->find_last_not_of(" \t\r\n");
    if (last == std::string::npos)
        text->clear();
    else
        text->resize(last + 1);
}
