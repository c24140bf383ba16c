#pragma once
// Dotted version numbers: the program's version as a number, a number as a
// dotted text, and the comparison of two dotted texts.

// The version text as a number: dots after the first dropped ("v1.93 XP"),
// read after the "v"; 1.93. 0 when it cannot be read.
float program_version_number();

// A version number as "%d.%d.%d.%d" (1.93 gives "1.9.3.0") into out (64 bytes,
// may be null). False when the number has no such text.
bool version_number_to_text(char* out, float number);

// Compares two dotted version texts by their first four numbers: -1 when a is
// older, 1 when newer, 0 when equal. Leading " vV" of each part is ignored,
// missing parts count 0, so "1.9" equals "1.9.0.0" and 1.7.10 is newer than 1.7.2.
int version_compare(const char* a, const char* b);
