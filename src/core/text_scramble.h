#pragma once
// The program's own reversible text scrambler for values that settings.dat
// and the bot chat script keep out of plain sight. It hides a text from a
// casual look; it is no protection against anyone who wants to read it.
//
// A scrambled text is lower-case letters only, 2 x length + 4 long: two
// letters for a random key, two per byte, two for a check value.

// A new heap text (free with std::free) holding the scrambled text; also
// stored in *resultOut when given.
char* text_scramble(const char* text, char** resultOut = nullptr);

// The original text as a new heap text in *resultOut; false (and a null
// result) when the text is not a scrambled text or its check fails.
bool text_unscramble(const char* text, char** resultOut);
