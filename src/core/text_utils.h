#pragma once
// Small text helpers: trimming, splitting, finding, lines, random texts.
// Heap texts are plain blocks (malloc); free them with free().

#include <cstddef>
#include <string>
#include <vector>

class List;

// The set callers trim with.
constexpr char TEXT_TRIM_DEFAULT_SET[] = " \r\n\t";
// The default alphabet of random_text (60 characters; the lower-case run ends at x).
constexpr char RANDOM_TEXT_ALPHABET[] =
    "0123456789abcdefghijklmnopqrstuvwxABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Removes characters of set from the start and, when bothEnds, from the end,
// in place. Returns how many were removed; 0 when the whole text went.
int text_trim(char* text, bool bothEnds, const char* set);

// Splits at separator into heap texts appended to list (may be null to count
// only); returns the number of pieces. Empty fields are skipped; a field that
// starts with '"' or '{' runs to the next '"' or '}' and may hold separators.
int text_split_to_list(const char* text, List* list, char separator);
// The same pieces as strings.
std::vector<std::string> text_split_pieces(const char* text, char separator);
// Index of the first text item equal to text, -1 when absent.
int text_list_find(List* list, const char* text);

// Trims line in place; splits it at the first separator into key and value,
// each trimmed with set (TEXT_TRIM_DEFAULT_SET when null) and copied with at
// most width characters (both buffers hold width + 1 bytes). False when the
// line is empty, has no separator, or the key is empty.
bool text_split_key_value(char* line, char* key, char* value, int width, char separator,
                          const char* set = nullptr);

// Replaces the heap text *text by a new heap text holding it and addition.
void text_append_alloc(char** text, const char* addition);

// Just past the first occurrence of pattern, null when absent. Ignoring case
// is ASCII only. text_find_in looks only at the first length bytes.
const char* text_find(const char* text, const char* pattern, bool ignoreCase);
char* text_find(char* text, const char* pattern, bool ignoreCase);
const char* text_find_in(const char* text, int length, const char* pattern, bool ignoreCase);

// Copies the text up to its first line feed (a carriage return before it
// stays) into buffer of width bytes, cut at width - 1 characters; next gets the
// index just past the line feed (the text length without one). False for an
// empty text.
bool text_first_line(const char* text, char* buffer, int width, int* next);

bool text_is_empty(const char* text);

// True when the texts are equal ignoring ASCII case (null counts as empty).
bool text_equals_ignore_case(const char* a, const char* b);

// Copies at most width characters of text (null: empty) into out, which
// holds width + 1 bytes, and terminates it.
void text_copy_cut(char* out, const char* text, size_t width);

// n random characters of alphabet (RANDOM_TEXT_ALPHABET when null or empty)
// and a terminator into buffer (n + 1 bytes); returns n.
int random_text(char* buffer, int n, const char* alphabet = nullptr);
