/*
 * Converts text between the game's one-byte character set and UTF-8, UTF-16, Latin-1 and code page
 * 1251, and encodes it for JSON, HTML, Base64 and URLs. Unicode is the hub: one lookup takes a
 * game byte to its code point, another takes it back, and the Finnish letters also have direct
 * maps to and from Latin-1. Functions that return a new string allocate it with malloc, so the
 * caller releases it with free. Those given a buffer and its size terminate what they wrote and
 * report when it did not fit; the others rewrite the text in place.
 */
#include "core/charset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/utf8.h"

const char BASE64_ALPHABET_STANDARD[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char BASE64_ALPHABET_URL[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

namespace {

// The letters outside the two plain ranges: (Unicode value, game byte).
struct SpecialLetter {
    uint32_t unicode;
    uint8_t game;
};
// The first six rows are the Finnish letters, the other twelve the Cyrillic letters outside
// U+0410..U+044F. No value appears twice in either column, so the table is searched in both
// directions.
constexpr SpecialLetter kSpecialLetters[18] = {
    {0x00E4, 132}, {0x00C4, 142}, {0x00F6, 148}, {0x00D6, 153}, {0x00E5, 134}, {0x00C5, 143},
    {0x0401, 240}, {0x0451, 241}, {0x0404, 242}, {0x0454, 243}, {0x0407, 244}, {0x0457, 245},
    {0x040E, 246}, {0x045E, 247}, {0x0490, 248}, {0x0491, 249}, {0x0406, 250}, {0x0456, 251},
};

// Code page 1251, bytes 0x80..0xBF (0xC0..0xFF are U+0410..U+044F); 0 = undefined.
constexpr uint16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Latin spelling of the Cyrillic bytes 176..251.
constexpr const char* kTransliteration[76] = {
    "A",  "B",  "V", "G", "D", "Ye", "Zh", "Z",  "I",  "Y",    "K",  "L",  "M", "N",  "O",  "P",
    "R",  "S",  "T", "U", "F", "X",  "Tz", "Ch", "Sh", "Shch", "\"", "ih", "'", "Eh", "Yu", "Ya",
    "a",  "b",  "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k",  "l",  "m", "n",  "o",  "p",
    "r",  "s",  "t", "u", "f", "x",  "tz", "ch", "sh", "shch", "\"", "ih", "'", "eh", "yu", "ya",
    "Yo", "yo", "E", "e", "I", "i",  "Y",  "y",  "G",  "g",    "I",  "i",
};

constexpr uint8_t kScrambleMask = 0xA5;

// Plain char may be signed; without the cast the game byte 132 would be compared as -124 and fail
// every range test.
inline uint8_t byte_at(const char* p) {
    return static_cast<uint8_t>(*p);
}

bool is_game_finnish(uint8_t c) {
    return c == 132 || c == 134 || c == 142 || c == 143 || c == 148 || c == 153;
}

// Latin-1 Finnish letter -> game byte, 0 when c is none of the six.
uint8_t latin1_finnish_to_game(uint8_t c) {
    switch (c) {
    case 228:
        return 132;
    case 229:
        return 134;
    case 196:
        return 142;
    case 197:
        return 143;
    case 246:
        return 148;
    case 214:
        return 153;
    default:
        return 0;
    }
}

// The inverse of latin1_finnish_to_game. 0 again means none of the six, which lets the caller
// leave that byte alone.
uint8_t game_finnish_to_latin1(uint8_t c) {
    switch (c) {
    case 132:
        return 228;
    case 134:
        return 229;
    case 142:
        return 196;
    case 143:
        return 197;
    case 148:
        return 246;
    case 153:
        return 214;
    default:
        return 0;
    }
}

// Code point -> game byte, 0 when the set has no such letter (ASCII excluded).
uint8_t unicode_letter_to_game(uint32_t cp) {
    // The main Cyrillic letters form one run in both sets, so a shift is enough: U+0410 (1040)
    // becomes 176 and U+044F (1103) becomes 239.
    if (cp >= 0x410 && cp <= 0x44F) return static_cast<uint8_t>(cp - 864);
    for (const SpecialLetter& s : kSpecialLetters)
        if (s.unicode == cp) return s.game;
    return 0;
}

// The latin1_to_game rule for one byte.
uint8_t latin1_byte_to_game(uint8_t c) {
    // Finnish letters already in the game set pass unchanged, so converting a text twice does no
    // harm. In Latin-1 these six values are control codes, not letters.
    if (c < 128 || is_game_finnish(c)) return c;
    uint8_t g = latin1_finnish_to_game(c);
    return g ? g : ' ';
}

char* heap_copy(const std::string& s) {
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(out, s.data(), s.size());
    out[s.size()] = 0;
    return out;
}

// The terminator is no hex digit either, so a scan that stops at -1 also stops at the end of the
// text.
int hex_value(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Spelled out as ranges instead of isalnum, whose answer for bytes from 128 up can depend on the
// locale.
bool is_url_unreserved(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The HTML output piece of one byte into out (up to 8 characters); returns its length.
int html_piece(uint8_t c, char* out) {
    uint32_t u = charset_game_char_to_unicode(c);
    // Size 9 holds the longest piece and its terminator: byte 176 gives "&#x0410;", which is eight
    // characters. The callers' piece arrays have the same size.
    if (u >= 256) return std::snprintf(out, 9, "&#x%04x;", static_cast<unsigned>(u));
    const char* entity = nullptr;
    switch (c) {
    case '&':
        entity = "&amp;";
        break;
    case '<':
        entity = "&lt;";
        break;
    case '>':
        entity = "&gt;";
        break;
    case '\t':
        entity = "&#9;";
        break;
    case '\n':
        entity = "<br>";
        break;
    default:
        break;
    }
    if (!entity) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    int n = static_cast<int>(std::strlen(entity));
    // Copied without its terminator; callers go by the returned length.
    std::memcpy(out, entity, static_cast<size_t>(n));
    return n;
}

// Reads a number the way "%d" (hex false) or "%x" (hex true) would: leading
// white space, an optional sign, for hex an optional 0x; at least one digit.
// Saturates instead of overflowing.
bool scan_number(const char* p, bool hex, long long* value) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // The prefix is skipped only when a hex digit follows it. In "0xg" the 0 is read as the number
    // and the scan ends at the x.
    if (hex && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hex_value(byte_at(p + 2)) >= 0)
        p += 2;
    long long v = 0;
    int digits = 0;
    for (;; ++p, ++digits) {
        int d = hex ? hex_value(byte_at(p)) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
        if (d < 0) break;
        // From 2^40 on, digits are counted but no longer added, so v cannot overflow, yet it stays
        // far above the 32-bit limit that html_entities_decode tests for.
        if (v < (1LL << 40)) v = v * (hex ? 16 : 10) + d;
    }
    *value = negative ? -v : v;
    // The digit count decides, not the value, because 0 is a valid number.
    return digits > 0;
}

} // namespace

// ---- single characters ----

uint8_t charset_unicode_char_to_game(uint32_t codePoint) {
    if (codePoint < 128) return static_cast<uint8_t>(codePoint);
    uint8_t g = unicode_letter_to_game(codePoint);
    return g ? g : ' ';
}

uint8_t charset_cp1251_char_to_game(uint8_t byte) {
    if (byte < 128) return byte;
    // From 0xC0 up the code point is computed (0xC0 gives U+0410, 0xFF gives U+044F), below that
    // it is looked up. Characters the game set lacks, such as U+20AC, turn into a space in the
    // last step.
    uint32_t u = byte >= 0xC0 ? 0x410u + (byte - 0xC0u) : kCp1251High[byte - 0x80];
    if (u == 0) return ' ';
    return charset_unicode_char_to_game(u);
}

// Both a-letters fold to the same plain letter, so the result cannot be turned back.
uint8_t fold_finnish_letter(uint8_t c) {
    switch (c) {
    case 132:
    case 134:
        return 'a';
    case 142:
    case 143:
        return 'A';
    case 148:
        return 'o';
    case 153:
        return 'O';
    default:
        return c;
    }
}

// Undoes the shift by 864 for 176..239 and searches the table for the rest. A result of 0 means
// the byte has no letter, except for byte 0 itself, which passes as ASCII.
uint32_t charset_game_char_to_unicode(uint8_t c) {
    if (c < 128) return c;
    if (c >= 176 && c <= 239) return c + 864u;
    for (const SpecialLetter& s : kSpecialLetters)
        if (s.game == c) return s.unicode;
    return 0;
}

// ---- from the game set ----

char* charset_game_to_utf8(const char* text, int* lengthOut) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        uint8_t c = byte_at(p);
        uint32_t u = charset_game_char_to_unicode(c);
        if (c < 128) {
            out += static_cast<char>(c);
        } else if (u == 0) {
            out += '?';
        } else { // every letter of the set lies below U+0800
            // Two-byte UTF-8 form: the upper bits go into the lead byte, the lower six into the
            // second. U+0410 becomes D0 90.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    if (lengthOut) *lengthOut = static_cast<int>(out.size());
    return heap_copy(out);
}

char16_t* charset_game_to_utf16(const char* text) {
    if (!text) text = "";
    size_t n = std::strlen(text);
    // One unit per byte is enough, as no letter of the set needs a surrogate pair. Bytes without a
    // letter become a space here, not the "?" of the UTF-8 form.
    char16_t* out = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = charset_game_char_to_unicode(static_cast<uint8_t>(text[i]));
        out[i] = static_cast<char16_t>(u ? u : ' ');
    }
    out[n] = 0;
    return out;
}

// Changes only the six Finnish bytes and returns how many. The result must not be read as game
// text again: 132 becomes 228, which is a Cyrillic letter in the game set.
int charset_game_to_latin1(char* text) {
    int changed = 0;
    for (char* p = text; p && *p; ++p) {
        if (uint8_t l = game_finnish_to_latin1(byte_at(p))) {
            *p = static_cast<char>(l);
            ++changed;
        }
    }
    return changed;
}

char* charset_transliterate_cyrillic(const char* text) {
    // Built in a growing string because one byte can turn into as many as four letters, as with
    // "Shch".
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        uint8_t c = byte_at(p);
        if (c >= GAME_CYRILLIC_FIRST && c <= GAME_CYRILLIC_LAST)
            out += kTransliteration[c - GAME_CYRILLIC_FIRST];
        else
            out += static_cast<char>(c);
    }
    return heap_copy(out);
}

void charset_simplify_ukrainian(char* text, int length) {
    if (!text) return;
    for (int i = 0; (length < 0 || i < length) && text[i]; ++i) {
        switch (static_cast<uint8_t>(text[i])) {
        case 248:
            text[i] = static_cast<char>(179);
            break;
        case 249:
            text[i] = static_cast<char>(211);
            break;
        case 250:
            text[i] = 'I';
            break;
        case 251:
            text[i] = 'i';
            break;
        default:
            break;
        }
    }
}

char* charset_simplified_ukrainian_copy(const char* text) {
    char* copy = heap_copy(text ? text : "");
    charset_simplify_ukrainian(copy, -1);
    return copy;
}

// A null text counts as having none, since the loop tests the pointer first.
bool charset_has_cyrillic(const char* text) {
    for (const char* p = text; p && *p; ++p)
        if (byte_at(p) >= GAME_CYRILLIC_FIRST && byte_at(p) <= GAME_CYRILLIC_LAST) return true;
    return false;
}

bool charset_has_ukrainian(const char* text) {
    for (const char* p = text; p && *p; ++p)
        if (byte_at(p) >= GAME_UKRAINIAN_FIRST && byte_at(p) <= GAME_CYRILLIC_LAST) return true;
    return false;
}

// Serves game bytes (132, 134, 148) and Latin-1 bytes (228, 229, 246) in one pass and leaves ASCII
// letters alone. The text should therefore hold no Cyrillic: 228 is such a letter in the game set
// and would be turned into 196.
int charset_upper_finnish(char* text) {
    int changed = 0;
    for (char* p = text; p && *p; ++p) {
        uint8_t to = 0;
        switch (byte_at(p)) {
        case 132:
            to = 142;
            break;
        case 148:
            to = 153;
            break;
        case 134:
            to = 143;
            break;
        case 228:
            to = 196;
            break;
        case 246:
            to = 214;
            break;
        case 229:
            to = 197;
            break;
        default:
            break;
        }
        if (to) {
            *p = static_cast<char>(to);
            ++changed;
        }
    }
    return changed;
}

char* text_escape_json_latin1(const char* text, char* buffer, size_t size) {
    if (!buffer || size == 0) return nullptr;
    size_t n = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        char piece[2];
        size_t len = 1;
        if (*p == '\n') {
            piece[0] = '\\';
            piece[1] = 'n';
            len = 2;
        } else if (*p == '"' || *p == '\\') {
            piece[0] = '\\';
            piece[1] = *p;
            len = 2;
        } else {
            piece[0] = *p;
        }
        // Leaves room for the terminator and stores an escape whole or not at all, so a cut-off
        // text does not end in half of one. On this failure the Latin-1 step below has not run.
        if (n + len >= size) {
            buffer[n] = 0;
            return nullptr;
        }
        std::memcpy(buffer + n, piece, len);
        n += len;
    }
    buffer[n] = 0;
    // Done last, on the finished buffer: it swaps byte for byte, so neither the length nor the
    // escapes change.
    charset_game_to_latin1(buffer);
    return buffer;
}

char* text_escape_json_latin1(const char* text, char* buffer) {
    size_t n = text ? std::strlen(text) : 0;
    // In the worst case every character is escaped and doubles, plus the terminator: a text of two
    // quotes needs 5 bytes. The caller's buffer must be that large, as it cannot be checked here.
    return text_escape_json_latin1(text, buffer, 2 * n + 1);
}

// Adds up the same pieces that html_encode writes, without the terminator. "a<b" gives 1 + 4 + 1 =
// 6, so its buffer needs 7 bytes.
int html_encoded_length(const char* text) {
    int n = 0;
    char piece[9];
    for (const char* p = text ? text : ""; *p; ++p)
        n += html_piece(byte_at(p), piece);
    return n;
}

bool html_encode(const char* text, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    size_t n = 0;
    char piece[9];
    for (const char* p = text ? text : ""; *p; ++p) {
        size_t len = static_cast<size_t>(html_piece(byte_at(p), piece));
        // A piece that does not fit together with the terminator is left out entirely, so no
        // entity is cut in the middle.
        if (n + len >= size) {
            buffer[n] = 0;
            return false;
        }
        std::memcpy(buffer + n, piece, len);
        n += len;
    }
    buffer[n] = 0;
    return true;
}

int charset_keep_finnish_only(char* text) {
    if (!text) return 0;
    // w never passes r, so the text can be compacted within its own buffer. Dropped letters leave
    // no gap, and the new length is returned.
    int w = 0;
    for (int r = 0; text[r]; ++r) {
        uint8_t c = static_cast<uint8_t>(text[r]);
        if (c > 128 && !is_game_finnish(c)) continue;
        text[w++] = text[r];
    }
    text[w] = 0;
    return w;
}

// ---- into the game set ----

int charset_utf8_to_game(char* text, bool skipByteOrderMark, bool stopAtError, bool* errorOut) {
    // The returned count is the number of non-ASCII sequences met, bad ones included, plus one for
    // a skipped byte order mark. 0 can thus mean plain ASCII, a null text or a stop at an error;
    // errorOut tells the last one apart.
    bool error = false;
    if (errorOut) *errorOut = false;
    if (!text) return 0;
    const size_t len = std::strlen(text);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    int count = 0;
    if (skipByteOrderMark && len > 2 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF) {
        i = 3;
        count = 1;
    }
    // Collected aside so that a stop at an error leaves the caller's text as it was;
    // charset_to_game_finnish_only depends on that.
    std::string out;
    out.reserve(len);
    while (i < len) {
        uint8_t c = in[i];
        if (c < 128) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        ++count;
        // The text ends with its 0 byte, so the decoder never reads past len.
        const uint8_t* next = in + i;
        uint32_t cp = 0;
        if (!platform::utf8_decode(next, cp)) {
            error = true;
            if (stopAtError) break;
            out += ' ';
            ++i; // only the lead byte is consumed
            continue;
        }
        // A whole sequence shrinks to one game byte, for example C3 A4 (U+00E4) to 132. Code
        // points the set lacks become a space.
        uint8_t g = unicode_letter_to_game(cp);
        out += static_cast<char>(g ? g : ' ');
        i = static_cast<size_t>(next - in);
    }
    if (errorOut) *errorOut = error;
    if (stopAtError && error) return 0;
    std::memcpy(text, out.data(), out.size()); // never longer than the input
    text[out.size()] = 0;
    return count;
}

// Works unit by unit, so a surrogate pair, whose halves match no letter, gives two spaces.
char* charset_utf16_to_game(const char16_t* units) {
    std::string out;
    for (const char16_t* p = units; p && *p; ++p)
        out += static_cast<char>(charset_unicode_char_to_game(static_cast<uint32_t>(*p)));
    return heap_copy(out);
}

// The returned count includes bytes that were blanked because the game set has no letter for them.
int charset_latin1_to_game(char* text) {
    int changed = 0;
    for (char* p = text; p && *p; ++p) {
        uint8_t c = byte_at(p);
        uint8_t g = latin1_byte_to_game(c);
        if (g != c) {
            *p = static_cast<char>(g);
            ++changed;
        }
    }
    return changed;
}

void charset_to_game_finnish_only(char* text) {
    if (!text) return;
    bool error = false;
    // Strict UTF-8 comes first: one bad sequence and the whole text is read as Latin-1 instead. A
    // Latin-1 letter E4 followed by an ASCII letter is such a sequence.
    charset_utf8_to_game(text, true, true, &error);
    if (error) charset_latin1_to_game(text); // the text was left as it came
    // Valid UTF-8 may have brought in Cyrillic letters. They are blanked one for one, whereas
    // charset_keep_finnish_only removes them.
    for (char* p = text; *p; ++p)
        if (byte_at(p) > 128 && !is_game_finnish(byte_at(p))) *p = ' ';
}

void html_entities_decode(char* text) {
    if (!text) return;
    // Decoding overwrites its own input: an ordinary byte gives one byte, and a reference of at
    // least four characters also gives one, so w never passes r.
    size_t w = 0;
    size_t r = 0;
    while (text[r]) {
        uint8_t c = static_cast<uint8_t>(text[r]);
        if (c != '&') {
            text[w++] = static_cast<char>(latin1_byte_to_game(c));
            ++r;
            continue;
        }
        const char* after = text + r + 1;
        long long value = 0;
        bool hex = false;
        bool read = false;
        // Only numeric references are decoded. "&amp;" keeps its text, because its "&" is copied
        // and the rest follows as ordinary characters. The hex form is tried second, as "x" is no
        // decimal digit and fails the first scan at once.
        if (after[0] == '#') {
            read = scan_number(after + 1, false, &value);
            if (!read && after[1] == 'x') read = hex = scan_number(after + 2, true, &value);
        }
        if (!read) {
            text[w++] = '&';
            ++r;
            continue;
        }
        // The reference counts only when it runs to its ";" over characters of its form.
        size_t s = r + 1;
        // Letters a to f are accepted only in the hex form: "&#12ab;" stops at the a, finds no ";"
        // there and stays as text.
        for (;; ++s) {
            uint8_t d = static_cast<uint8_t>(text[s]);
            bool allowed = d == ' ' || d == '#' || d == 'x' || (d >= '0' && d <= '9') ||
                           (hex && hex_value(d) >= 0);
            if (!allowed) break;
        }
        if (text[s] != ';') {
            text[w++] = '&';
            ++r;
            continue;
        }
        // Values below 32, negative ones included, become a space, so "&#0;" cannot end the text
        // early. Large values are capped before the cast, which would otherwise cut 0x100000041
        // down to the letter A.
        uint8_t g = value < 32
                        ? ' '
                        : charset_unicode_char_to_game(
                              value > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(value));
        text[w++] = static_cast<char>(g);
        r = s + 1;
    }
    text[w] = 0;
}

// ---- web encodings ----

bool base64_encode(const void* bytes, size_t count, char* buffer, size_t size,
                   const char* alphabet) {
    if (!buffer || size == 0) return false;
    if (!alphabet) alphabet = BASE64_ALPHABET_STANDARD;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    if (!in) count = 0;
    size_t n = 0;
    // A success keeps the output below size - 1 characters.
    auto put = [&](char c) {
        // Three input bytes give four characters; the last is put at n = 3, so size must be at
        // least 6 for them.
        if (n + 2 >= size) return false;
        buffer[n++] = c;
        return true;
    };
    for (size_t i = 0; i < count; i += 3) {
        uint32_t v = static_cast<uint32_t>(in[i]) << 16;
        size_t left = count - i;
        if (left > 1) v |= static_cast<uint32_t>(in[i + 1]) << 8;
        if (left > 2) v |= in[i + 2];
        // Missing input bytes count as zero bits and their characters are replaced by "=". The
        // single byte 4D gives "TQ==" and two bytes give three characters and one "=", whichever
        // alphabet is used.
        char quad[4] = {alphabet[(v >> 18) & 63], alphabet[(v >> 12) & 63],
                        left > 1 ? alphabet[(v >> 6) & 63] : '=',
                        left > 2 ? alphabet[v & 63] : '='};
        for (char q : quad) {
            if (!put(q)) {
                buffer[n] = 0;
                return false;
            }
        }
    }
    buffer[n] = 0;
    return true;
}

bool base64_decode(const char* text, size_t count, char* buffer, int* lengthOut) {
    if (lengthOut) *lengthOut = 0;
    if (!buffer) return false;
    int produced = 0;
    int stored = 0;
    bool dropped = false;
    uint32_t acc = 0;
    int inGroup = 0;
    auto emit = [&](uint8_t b) {
        ++produced;
        // The buffer must hold 255 bytes: up to 254 decoded ones and the terminator. Bytes beyond
        // that are dropped and make the result false, while lengthOut still gives the number
        // stored.
        if (stored < 254)
            buffer[stored++] = static_cast<char>(b);
        else
            dropped = true;
    };
    for (size_t i = 0; text && i < count; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        // The test of c is needed because strchr also finds the terminator: a zero byte would
        // otherwise decode as the value 64.
        const char* at = c ? std::strchr(BASE64_ALPHABET_STANDARD, c) : nullptr;
        if (!at) break; // "=", the terminator or any other character ends the input
        acc = (acc << 6) | static_cast<uint32_t>(at - BASE64_ALPHABET_STANDARD);
        if (++inGroup == 4) {
            emit(static_cast<uint8_t>(acc >> 16));
            emit(static_cast<uint8_t>(acc >> 8));
            emit(static_cast<uint8_t>(acc));
            acc = 0;
            inGroup = 0;
        }
    }
    // A partial group of k characters gives k - 1 bytes.
    if (inGroup >= 2) {
        // Moves the bits to where a full group would have them. "TQ" gives 0x4D0, shifted by 12 it
        // is 0x4D0000, and the byte sent is 4D. A single leftover character holds just six bits
        // and is ignored.
        acc <<= 6 * (4 - inGroup);
        emit(static_cast<uint8_t>(acc >> 16));
        if (inGroup == 3) emit(static_cast<uint8_t>(acc >> 8));
    }
    buffer[stored] = 0;
    if (lengthOut) *lengthOut = stored;
    // Input that yields no byte, an empty text included, counts as a failure.
    return produced > 0 && !dropped;
}

// Counts what url_encode writes for the same text, without the terminator, so the buffer needs one
// byte more. lengthOut gets the plain length for the call that follows.
int url_encoded_length(const char* text, int* lengthOut) {
    int n = 0;
    int len = 0;
    for (const char* p = text ? text : ""; *p; ++p, ++len)
        n += is_url_unreserved(byte_at(p)) ? 1 : 3;
    if (lengthOut) *lengthOut = len;
    return n;
}

bool url_encode(const void* bytes, size_t count, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    if (!in) count = 0;
    static const char digits[] = "0123456789abcdef";
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t c = in[i];
        // A space is not in the plain set and becomes "%20", not "+"; url_decode reads both forms.
        size_t len = is_url_unreserved(c) ? 1 : 3;
        // Tested for the whole piece, so a result cut short does not end inside a "%xx".
        if (n + len >= size) {
            buffer[n] = 0;
            return false;
        }
        if (len == 1) {
            buffer[n++] = static_cast<char>(c);
        } else {
            buffer[n++] = '%';
            buffer[n++] = digits[c >> 4];
            buffer[n++] = digits[c & 15];
        }
    }
    buffer[n] = 0;
    return true;
}

bool url_decode(const char* text, size_t count, char* buffer, size_t size, int* lengthOut) {
    if (lengthOut) *lengthOut = 0;
    if (!buffer || size == 0) return false;
    size_t n = 0;
    bool ok = true;
    size_t i = 0;
    // A zero byte ends the text even within the count.
    while (text && i < count && text[i]) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        uint8_t out;
        if (c == '%') {
            // Both digits must lie within count and before the terminator. A text ending in "%4"
            // fails, but what was decoded before it is kept, terminated and counted in lengthOut.
            if (i + 2 >= count || !text[i + 1] || !text[i + 2]) {
                ok = false;
                break;
            }
            // "%4g" gives 4 and "%g4" gives 0; all three characters are consumed either way and
            // the result stays true.
            int hi = hex_value(static_cast<uint8_t>(text[i + 1]));
            int lo = hex_value(static_cast<uint8_t>(text[i + 2]));
            // Reading the value stops at the first character that is no digit.
            out = static_cast<uint8_t>(hi < 0 ? 0 : lo < 0 ? hi : hi * 16 + lo);
            i += 3;
        } else {
            out = c == '+' ? ' ' : c;
            ++i;
        }
        if (n + 1 >= size) {
            ok = false;
            break;
        }
        // "%00" stores a real zero byte, so for such input lengthOut, not strlen, gives the
        // length.
        buffer[n++] = static_cast<char>(out);
    }
    buffer[n] = 0;
    if (lengthOut) *lengthOut = static_cast<int>(n);
    return ok;
}

// XOR with the same mask undoes itself, so a second call restores the text: 41 becomes E4 and E4
// becomes 41 again. A byte equal to the mask would turn into 0 and end the string, so it is left
// as it is; no other byte can turn into the mask value, which keeps the way back unambiguous.
void text_scramble_xor_byte(char* text) {
    for (char* p = text; p && *p; ++p)
        if (byte_at(p) != kScrambleMask) *p = static_cast<char>(byte_at(p) ^ kScrambleMask);
}
