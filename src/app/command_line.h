#pragma once
// The command line: options into the start-up option record g_startOptions.

#include <cstdint>

#include "core/start_options.h"

// Text values keep at most this many characters.
constexpr int COMMAND_LINE_VALUE_MAX = 99;

// Reads the words (already split, without the program name) into
// g_startOptions. True to go on; false after the usage box was shown (help,
// or a bad option under the error as its title).
bool parse_command_words(int count, const char* const* words);
// The same for one command-line text, split at spaces; a word in double
// quotes or braces may hold spaces.
bool parse_command_line(const char* commandLine);

// Overwrites the values of the password options in the argument vector, so
// that the process list no longer shows them. The values stay in g_startOptions.
void hide_command_line_passwords(int argc, char** argv);

// The usage text (CR LF line ends).
const char* command_line_usage_text();
