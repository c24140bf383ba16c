#pragma once
// The host's script files in the static folder: autohost.ini and the files
// /script runs (at most 30 lines of host chat), and autoscript.txt (steps of
// lines that end at blank lines, "#" lines as labels). Lines are read as a
// C stream reads them into a 200-byte buffer: at most 199 characters, so a
// longer line comes as several.

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t HOST_SCRIPT_LINE_CHARS = 199;
constexpr int32_t HOST_SCRIPT_MAX_LINES = 30;
constexpr size_t HOST_SCRIPT_NAME_MAX = 259;
// The largest script file read.
constexpr int64_t HOST_SCRIPT_MAX_BYTES = 1 << 20;

// A name /script may open: 1 to 259 characters of letters, digits, "_", "."
// and "-", without "..", so only files right in the static folder run.
bool host_script_name_valid(const char* name);

// The file's lines as the stream reads them (CRLF read as LF, each piece at
// most 199 characters with its line end). False when the file cannot be
// read: missing, not a regular file, or over HOST_SCRIPT_MAX_BYTES.
bool host_script_read_pieces(const std::string& path, std::vector<std::string>* out);
std::vector<std::string> host_script_pieces(const std::string& text);

// A piece trimmed of " \r\n\t" at both ends and put in the game character
// set keeping only the Finnish letters.
std::string host_script_clean_line(const std::string& piece);

// The chat lines of a /script file: the first 30 pieces, cleaned, without
// the empty ones and those beginning with "#".
std::vector<std::string> host_script_commands(const std::vector<std::string>& pieces);

// The number of the first label line ("#" first) holding the label, ignoring
// case; -1 when none.
int32_t host_script_find_label(const std::vector<std::string>& pieces, const std::string& label);
