/*
 * Turns a script file into clean lines, and lines into sections, words and numbers. The vector of
 * lines carries the data from step to step: it is filled from the file, a section is cut out of it
 * by its tags, and single lines are then split or parsed. No state is kept between calls. Reading
 * the file is the step that reports failure; the others answer with an empty vector or 0 when they
 * find nothing.
 */
#include "render/hier_script_reader.h"

#include <cstdio>

#include "core/debug_log.h"
#include "core/folders.h"
#include "render/hier_moves.h"

namespace {

// Scripts are small text files; anything larger is no script.
constexpr size_t kMaxScriptBytes = 16u << 20;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

bool hier_script_lines(const char* path, std::vector<std::string>* lines) {
    lines->clear();
    FILE* file = path ? file_open(path, "rb") : nullptr;
    if (!file) {
        debug_log_line("SCRIPTFILE NOT FOUND:");
        debug_log_line(path ? path : "");
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (text.size() + n > kMaxScriptBytes) break;
        text.append(buffer, n);
    }
    file_close(file);

    size_t start = 0;
    // The text "ab\r\ncd" gives "ab" (end 3, stop 2), then "cd" from start 4. A final line end
    // adds no empty line, as start then equals the size.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        // A stray NUL ends the line as it would for a C reader.
        const size_t nul = text.find('\0', start);
        if (nul != std::string::npos && nul < stop) stop = nul;
        size_t count = stop - start;
        if (count > static_cast<size_t>(HIER_SCRIPT_LINE_MAX)) count = HIER_SCRIPT_LINE_MAX;
        lines->emplace_back(text, start, count);
        // Counted from end, not stop, so whatever the NUL or the length limit cut off is skipped.
        start = end + 1;
    }
    return true;
}

int32_t hier_parse_int(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + (*text++ - '0');
        // Held at 2147483648 after each digit, so a long run of digits cannot overflow 64 bits
        // while -2147483648 stays reachable.
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}

std::vector<std::string> hier_line_words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i]))
            ++i;
        const size_t begin = i;
        while (i < line.size() && !is_blank(line[i]))
            ++i;
        if (i > begin) words.emplace_back(line, begin, i - begin);
    }
    return words;
}

std::vector<std::string> hier_script_section(const std::vector<std::string>& lines,
                                             const char* startTag, const char* endTag) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!inside) {
            // Tags match as prefixes, and the tag line itself is not kept.
            inside = line.starts_with(startTag);
            continue;
        }
        if (line.starts_with(endTag)) break;
        section.push_back(line);
    }
    return section;
}
