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

int word_filter_find(const char* text, const char* word, int textLength, int* matchLength) {
    if (matchLength) *matchLength = 0;
    if (!text || !word) return -1;
    if (*word == ' ') ++word;
    const int wordLength = static_cast<int>(std::strlen(word));
    // An empty word would match everywhere and never end a search loop.
    if (wordLength == 0 || textLength < wordLength) return -1;

    // The word is folded as the text is, so words with look-alike letters can match.
    enum { SEARCHING, MATCHING, IN_RUN } state = SEARCHING;
    int k = 0;
    int start = -1;
    uint8_t run = 0;
    int i = 0;
    while (i < textLength && text[i]) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        const bool separator = word_filter_is_separator(c);
        const uint8_t f = folded(text[i]);
        const uint8_t w = folded(word[k]);
        const uint8_t q = k == 0 ? ' ' : folded(word[k - 1]);
        bool again = false;
        switch (state) {
        case SEARCHING:
            if (f == w) {
                state = MATCHING;
                ++k;
                start = i;
            }
            break;
        case MATCHING:
            if (f == w) {
                ++k;
            } else if (f == q || separator) {
                state = IN_RUN;
                run = f;
            } else {
                again = true;
            }
            break;
        case IN_RUN:
            if (f == w) {
                state = MATCHING;
                ++k;
            } else if (f != run && !separator) {
                again = true;
            }
            break;
        }
        if (again) {
            // Look at the same character again from the searching state.
            state = SEARCHING;
            k = 0;
            start = -1;
            continue;
        }
        ++i;
        if (k == wordLength) {
            // Repeats of the last letter belong to the match.
            const uint8_t last = folded(word[wordLength - 1]);
            while (i < textLength && text[i] && folded(text[i]) == last)
                ++i;
            if (matchLength) *matchLength = i - start;
            return start;
        }
    }
    return -1;
}
