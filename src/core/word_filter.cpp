#include "core/word_filter.h"

#include <cstring>

#include "core/charset.h"

namespace {

// Lower case in the game set: ASCII and Cyrillic (the Finnish letters are
// folded to plain letters before this is used).
uint8_t game_lower(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
    if (c >= 176 && c <= 207) return static_cast<uint8_t>(c + 32);
    if (c >= 240 && c <= 251 && c % 2 == 0) return static_cast<uint8_t>(c + 1);
    return c;
}

uint8_t folded(char c) {
    return game_lower(word_filter_fold_char(static_cast<uint8_t>(c)));
}

} // namespace

bool word_filter_is_separator(uint8_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    if (c == 132 || c == 134 || c == 142 || c == 143 || c == 148 || c == 153) return false;
    return !(c >= 176 && c <= 251);
}

uint8_t word_filter_fold_char(uint8_t c) {
    switch (c) {
    case '$':
    case '2':
    case '5':
    case 'Z':
    case 'z':
        return 's';
    case '(':
    case ')':
    case '/':
    case '1':
    case '[':
    case '\\':
    case ']':
    case '|':
        return 'i';
    case '+':
        return 't';
    case '0':
        return 'o';
    case '3':
        return 'e';
    case '4':
        return 'a';
    default:
        return fold_finnish_letter(c);
    }
}

namespace {

// Every byte folded and lowered, and whether it is a separator: one lookup
// each instead of the switches on every step of a search.
struct FilterTables {
    uint8_t fold[256];
    bool separator[256];
};

const FilterTables& filter_tables() {
    static const FilterTables tables = [] {
        FilterTables t{};
        for (int c = 0; c < 256; ++c) {
            t.fold[c] = folded(static_cast<char>(c));
            t.separator[c] = word_filter_is_separator(static_cast<uint8_t>(c));
        }
        return t;
    }();
    return tables;
}

} // namespace

int word_filter_find(const char* text, const char* word, int textLength, int* matchLength) {
    if (matchLength) *matchLength = 0;
    if (!text || !word) return -1;
    if (*word == ' ') ++word;
    const int wordLength = static_cast<int>(std::strlen(word));
    // An empty word would match everywhere and never end a search loop.
    if (wordLength == 0 || textLength < wordLength) return -1;

    // The word is folded as the text is, so words with look-alike letters can match.
    const FilterTables& t = filter_tables();
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    const auto* wd = reinterpret_cast<const uint8_t*>(word);
    const uint8_t first = t.fold[wd[0]];
    const uint8_t last = t.fold[wd[wordLength - 1]];
    enum { SEARCHING, MATCHING, IN_RUN } state = SEARCHING;
    int k = 0;
    int start = -1;
    uint8_t run = 0;
    int i = 0;
    while (i < textLength && in[i]) {
        if (state == SEARCHING) {
            // Nothing but the word's first letter starts a match.
            while (i < textLength && in[i] && t.fold[in[i]] != first)
                ++i;
            if (i >= textLength || !in[i]) break;
            state = MATCHING;
            k = 1;
            start = i++;
        } else {
            const uint8_t f = t.fold[in[i]];
            const uint8_t w = t.fold[wd[k]];
            if (f == w) {
                state = MATCHING;
                ++k;
                ++i;
            } else if (state == MATCHING && (f == t.fold[wd[k - 1]] || t.separator[in[i]])) {
                state = IN_RUN;
                run = f;
                ++i;
            } else if (state == IN_RUN && (f == run || t.separator[in[i]])) {
                ++i;
            } else {
                // Look at the same character again from the searching state.
                state = SEARCHING;
                k = 0;
                start = -1;
                continue;
            }
        }
        if (k == wordLength) {
            // Repeats of the last letter belong to the match.
            while (i < textLength && in[i] && t.fold[in[i]] == last)
                ++i;
            if (matchLength) *matchLength = i - start;
            return start;
        }
    }
    return -1;
}
