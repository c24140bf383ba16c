#pragma once
// Line and number helpers shared by the sections of the part-tree script
// reader.

#include <cstdint>
#include <string>
#include <vector>

// The lines of a script file, each without its line end and cut to
// HIER_SCRIPT_LINE_MAX characters (the rest of a longer line is dropped, not
// read as a line of its own). False when the file cannot be opened.
bool hier_script_lines(const char* path, std::vector<std::string>* lines);

// True when line begins with tag.
bool hier_line_starts(const std::string& line, const char* tag);

// An integer as atoi reads it (blanks, sign, digits; no digits is 0), held
// inside the int32 range.
int32_t hier_parse_int(const char* text);

// The blank- or tab-separated words of a line (a carriage return counts as a
// blank).
std::vector<std::string> hier_line_words(const std::string& line);

// The section's lines: those after the first line beginning with startTag,
// up to the first line beginning with endTag (or the end of the file).
std::vector<std::string> hier_section(const std::vector<std::string>& lines, const char* startTag,
                                      const char* endTag);
