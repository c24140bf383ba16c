#pragma once
// Finding a word in chat text even when it is disguised: look-alike digits and
// signs, separators between letters, doubled letters; case never matters.

#include <cstdint>

// True for every byte that is not a letter (ASCII, Finnish or Cyrillic of the game set).
bool word_filter_is_separator(uint8_t c);
// Look-alikes to letters ("$" -> s, "1" -> i, "0" -> o, ...), Finnish letters to a or o.
uint8_t word_filter_fold_char(uint8_t c);
// Position in text of the first disguised occurrence of word, -1 when none;
// matchLength gets the length of the matched span (may be null).
int word_filter_find(const char* text, const char* word, int textLength, int* matchLength);
