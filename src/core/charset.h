#pragma once
// The game character set and the conversions between it and the outside
// encodings (UTF-8, UTF-16, Latin-1, code page 1251), plus the web encodings
// (HTML, JSON, Base64, percent-encoding).
//
// The game set, one byte per character:
//   0..127    ASCII
//   132 ä, 142 Ä, 148 ö, 153 Ö, 134 å, 143 Å   (code page 437 positions)
//   176..239  А..Я, а..я                         (U+0410..U+044F, byte + 864)
//   240..251  Ё ё Є є Ї ї Ў ў Ґ ґ І і
// Every other byte is not a character.
//
// Heap texts returned here are allocated with std::malloc; free them with std::free.
// Every function accepts a null text and treats it as empty (heap results are
// then an empty heap text).

#include <cstddef>
#include <cstdint>

// Game-set bytes of the Finnish letters.
constexpr uint8_t GAME_A_UMLAUT_LOWER = 132; // ä
constexpr uint8_t GAME_A_UMLAUT_UPPER = 142; // Ä
constexpr uint8_t GAME_O_UMLAUT_LOWER = 148; // ö
constexpr uint8_t GAME_O_UMLAUT_UPPER = 153; // Ö
constexpr uint8_t GAME_A_RING_LOWER = 134;   // å
constexpr uint8_t GAME_A_RING_UPPER = 143;   // Å

constexpr uint8_t GAME_CYRILLIC_FIRST = 176;  // А
constexpr uint8_t GAME_CYRILLIC_LAST = 251;   // і
constexpr uint8_t GAME_UKRAINIAN_FIRST = 248; // Ґ

extern const char BASE64_ALPHABET_STANDARD[]; // A-Z a-z 0-9 + /
extern const char BASE64_ALPHABET_URL[];      // A-Z a-z 0-9 - _

// Room base64_decode needs: 254 bytes plus the terminator.
constexpr size_t BASE64_DECODE_BUFFER = 255;

// ---- single characters ----

// A Unicode code point as a game byte; a space when the set has no such character.
uint8_t charset_unicode_char_to_game(uint32_t codePoint);
// A code page 1251 byte (typed under a Russian layout) as a game byte.
uint8_t charset_cp1251_char_to_game(uint8_t byte);
// ä, å -> a; Ä, Å -> A; ö -> o; Ö -> O (game set); other bytes unchanged.
uint8_t fold_finnish_letter(uint8_t c);
// The Unicode value of a game byte; 0 for bytes that are not characters.
uint32_t charset_game_char_to_unicode(uint8_t c);

// ---- from the game set ----

// New heap UTF-8 text; other high bytes become "?". lengthOut gets its length.
char* charset_game_to_utf8(const char* text, int* lengthOut = nullptr);
// New heap UTF-16 text with a zero unit at the end; high non-characters become spaces.
char16_t* charset_game_to_utf16(const char* text);
// The Finnish letters become Latin-1 bytes, in place; returns how many changed.
int charset_game_to_latin1(char* text);
// New heap text with every Cyrillic letter spelled in Latin letters.
char* charset_transliterate_cyrillic(const char* text);
// Ґ -> Г, ґ -> г, І -> I, і -> i in place; length -1 means up to the terminator.
void charset_simplify_ukrainian(char* text, int length = -1);
char* charset_simplified_ukrainian_copy(const char* text);
// Any byte of 176..251 / of 248..251.
bool charset_has_cyrillic(const char* text);
bool charset_has_ukrainian(const char* text);
// Upper-cases ä, ö, å (both game and Latin-1 bytes) in place; returns how many changed.
int charset_upper_finnish(char* text);
// JSON-escapes (\n, \", \\) and converts the Finnish letters to Latin-1. The
// two-argument form needs a buffer of 2 * strlen(text) + 1 bytes; the bounded
// form returns null (buffer terminated) when the result does not fit.
char* text_escape_json_latin1(const char* text, char* buffer);
char* text_escape_json_latin1(const char* text, char* buffer, size_t size);
// Length of the html_encode output, terminator not counted.
int html_encoded_length(const char* text);
// HTML-encodes into buffer (size bytes, terminator included); false when cut short.
bool html_encode(const char* text, char* buffer, size_t size);
// Drops every high byte other than the Finnish letters, in place; returns the new length.
int charset_keep_finnish_only(char* text);

// ---- into the game set ----

// Converts UTF-8 in place. Returns the number of non-ASCII sequences met (the
// skipped byte-order mark counts one); when stopping at an error the text stays
// untouched and the result is 0. Bad sequences otherwise become one space each.
int charset_utf8_to_game(char* text, bool skipByteOrderMark = false, bool stopAtError = false,
                         bool* errorOut = nullptr);
// New heap game text from zero-terminated UTF-16 units.
char* charset_utf16_to_game(const char16_t* units);
// Latin-1 Finnish letters become game bytes, game Finnish letters stay, every
// other high byte becomes a space; in place; returns how many high bytes changed.
int charset_latin1_to_game(char* text);
// UTF-8 (or Latin-1 when the text is no valid UTF-8) to the game set, keeping
// only the Finnish letters among the high bytes; in place.
void charset_to_game_finnish_only(char* text);
// Decodes numeric character references (&#N; and &#xH;) in place.
void html_entities_decode(char* text);

// ---- web encodings ----

// Base64 with "=" padding into buffer of size bytes; false when it does not fit.
bool base64_encode(const void* bytes, size_t count, char* buffer, size_t size,
                   const char* alphabet = BASE64_ALPHABET_STANDARD);
// Decodes at most count characters (standard alphabet) into buffer, which must
// hold BASE64_DECODE_BUFFER bytes; terminated. True when at least one byte came
// out and none was dropped. lengthOut gets the number of bytes stored.
bool base64_decode(const char* text, size_t count, char* buffer, int* lengthOut = nullptr);
// Length once percent-encoded; lengthOut gets the input length.
int url_encoded_length(const char* text, int* lengthOut = nullptr);
// Percent-encodes count bytes ("%%%02x" for reserved ones); false when the
// result and its terminator do not fit into size bytes.
bool url_encode(const void* bytes, size_t count, char* buffer, size_t size);
// Decodes "+" and "%XX" from at most count characters; false on a cut "%" or
// when the result does not fit. lengthOut gets the number of bytes written.
bool url_decode(const char* text, size_t count, char* buffer, size_t size,
                int* lengthOut = nullptr);

// Reversible one-byte mask (applying it twice restores the text); never makes a zero byte.
void text_scramble_xor_byte(char* text);
