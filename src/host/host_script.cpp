/*
 * Turns script text into pieces, and pieces into chat commands or a label's position. The splitter
 * leaves line ends on its pieces; trimming and character conversion wait until a piece is used.
 * Blank and "#" lines keep their places in the vector, so the index the label search returns fits
 * the same vector.
 */
#include "host/host_script.h"

#include <cctype>

#include "core/charset.h"
#include "core/folders.h"

bool host_script_name_valid(const char* name) {
    if (!name || !name[0]) return false;
    const std::string text = name;
    if (text.size() > HOST_SCRIPT_NAME_MAX) return false;
    // The character test below lets single dots through, so a name such as "a..b" has to be turned
    // away here.
    if (text.find("..") != std::string::npos) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

std::vector<std::string> host_script_pieces(const std::string& text) {
    std::vector<std::string> out;
    std::string piece;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Only a carriage return right before a line feed is dropped; a lone one stays and counts
        // towards the 199.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        piece += c;
        // 199 letters and a line feed give two pieces, the second holding just the line feed.
        if (c == '\n' || piece.size() >= static_cast<size_t>(HOST_SCRIPT_LINE_CHARS)) {
            out.push_back(std::move(piece));
            piece.clear();
        }
    }
    if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}

bool host_script_read_pieces(const std::string& path, std::vector<std::string>* out) {
    std::vector<uint8_t> bytes;
    bool opened = false;
    if (!file_read_all(path.c_str(), HOST_SCRIPT_MAX_BYTES, &bytes, &opened)) return false;
    // A stream in text mode stops at a zero byte inside a line; the rest of
    // such a line is of no use.
    std::string text(bytes.begin(), bytes.end());
    if (out) *out = host_script_pieces(text);
    return true;
}

std::string host_script_clean_line(const std::string& piece) {
    const char* set = " \r\n\t";
    const size_t first = piece.find_first_not_of(set);
    if (first == std::string::npos) return std::string();
    const size_t last = piece.find_last_not_of(set);
    std::string line = piece.substr(first, last - first + 1);
    // The conversion rewrites the buffer in place; rebuilding from c_str then cuts the line at its
    // first zero byte.
    charset_to_game_finnish_only(line.data());
    return std::string(line.c_str());
}

std::vector<std::string> host_script_commands(const std::vector<std::string>& pieces) {
    std::vector<std::string> out;
    // The limit counts pieces, not commands: ten "#" lines among the first 30 leave at most 20
    // commands.
    for (size_t i = 0; i < pieces.size() && i < static_cast<size_t>(HOST_SCRIPT_MAX_LINES); ++i) {
        std::string line = host_script_clean_line(pieces[i]);
        if (line.empty() || line[0] == '#') continue;
        out.push_back(std::move(line));
    }
    return out;
}

int32_t host_script_find_label(const std::vector<std::string>& pieces, const std::string& label) {
    std::string wanted = label;
    for (char& c : wanted)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string line = pieces[i];
        charset_to_game_finnish_only(line.data());
        line = line.c_str();
        // The piece is not trimmed here, so a "#" after a space is no label, although
        // host_script_commands skips such a line.
        if (line.empty() || line[0] != '#') continue;
        for (char& c : line)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A match anywhere in the line counts: "day1" also stops at "#day10" when that comes
        // first.
        if (line.find(wanted) != std::string::npos) return static_cast<int32_t>(i);
    }
    return -1;
}
