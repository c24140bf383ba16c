#pragma once
// Line and number helpers shared by the sections of the part-tree script
// reader.

#include <cstdint>
#include <string>
#include <vector>

// The lines of a script file, each without its line end and cut to
// HIER_SCRIPT_LINE_MAX characters (the rest of a longer line is dropped, not
// read as a line of its own). When the file cannot be opened,
// "SCRIPTFILE NOT FOUND:" and the path are logged and the result is false.
bool hier_script_lines(const char* path, std::vector<std::string>* lines);

// One section of a script's lines: the lines after the first line beginning
// with startTag, up to the first line beginning with endTag (or the end of
// the script).
std::vector<std::string> hier_script_section(const std::vector<std::string>& lines,
                                             const char* startTag, const char* endTag);

// An integer as atoi reads it (blanks, sign, digits; no digits is 0), held
// inside the int32 range.
int32_t hier_parse_int(const char* text);

// The blank- or tab-separated words of a line (a carriage return counts as a
// blank).
std::vector<std::string> hier_line_words(const std::string& line);
