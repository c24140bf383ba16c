/*
 * Searches a line for each listed word in turn and builds the results in two member strings, into
 * which the returned pointers lead. Every word is searched in the text as the words before it left
 * it, so the order of the list shapes the result. Since the strings are reused, one object serves
 * one call at a time.
 */
#include "host/chat_word_filter.h"

#include <cstring>

#include "core/random.h"
#include "core/word_filter.h"

// Longer forms stand before the shorter ones they contain. With "vitu" ahead of "vitun", BEEP
// would turn "vitun" into "----n" and not "-----".
const ForbiddenWord CHAT_FILTER_WORDS[] = {
    {"paska", 0},    {"vittu", 0},    {"vitun", 0},   {"vitut", 0},   {"vitu", 0},   {"pillu", 0},
    {"pilu", 0},     {"saatana", 0},  {"perkele", 0}, {"natsi", 0},   {"homo", 0},   {"kulli", 0},
    {"mulkku", 0},   {"mulku", 0},    {"perse", 0},   {"neekeri", 0}, {"nekeri", 0}, {"nekru", 0},
    {"huora", 0},    {"helvetti", 0}, {"helveti", 0}, {"kyrpa", 0},   {"kyrva", 0},  {"raiska", 0},
    {"fucking", 1},  {"fucker", 1},   {"fuck", 1},    {"nigger", 1},  {"negro", 1},  {"shit", 1},
    {"ass hole", 1}, {"asshole", 1},  {"ashole", 1},  {"whore", 1},   {"bitch", 1},  {"cunt", 1},
    {"nazi", 1},
};
const int32_t CHAT_FILTER_WORD_COUNT =
    static_cast<int32_t>(sizeof CHAT_FILTER_WORDS / sizeof CHAT_FILTER_WORDS[0]);

// The letters o-umlaut are 0x94 in the game character set.
const char* const CHAT_FILTER_SOFT_FINNISH[CHAT_FILTER_SOFT_FINNISH_COUNT] = {
    "kukkanen",        "mussukka",    "h\x94p\x94nassu", "nallekarhu",
    "s\x94p\x94liini", "kullannuppu", "kultapieni",
};
const char* const CHAT_FILTER_SOFT_ENGLISH[CHAT_FILTER_SOFT_ENGLISH_COUNT] = {
    "honey", "bunny",   "sweetie",   "goofy", "spoony",
    "silly", "darling", "teddybear", "puppy", "kitty",
};

const char* chat_filter_soft_word(int32_t language) {
    const bool finnish = language == 0;
    const int32_t n = finnish ? CHAT_FILTER_SOFT_FINNISH_COUNT : CHAT_FILTER_SOFT_ENGLISH_COUNT;
    int32_t index = random_int(n);
    // Keeps the index inside the table even if the draw should give n itself.
    if (index >= n) index = n - 1;
    return finnish ? CHAT_FILTER_SOFT_FINNISH[index] : CHAT_FILTER_SOFT_ENGLISH[index];
}

int ChatWordFilter::apply(int32_t mode, const char* text, const char** filtered,
                          const char** marked) {
    // Cleared before any return, so a result of 1 always comes with null outputs.
    if (filtered) *filtered = nullptr;
    if (marked) *marked = nullptr;
    if (mode == CHAT_FILTER_OFF || !text) return 1;
    filtered_.clear();
    marked_.clear();
    bool changed = false, found = false;
    const size_t textLength = std::strlen(text);
    for (int32_t w = 0; w < CHAT_FILTER_WORD_COUNT; ++w) {
        const ForbiddenWord& word = CHAT_FILTER_WORDS[w];
        // Each search goes on after the span just handled, so a soft word
        // that itself holds the word is never searched again and a long line
        // is scanned once per word.
        size_t from = 0;
        for (;;) {
            // Taken anew each round, because a replacement may move the buffer of filtered_.
            const char* base = changed ? filtered_.c_str() : text;
            const size_t length = changed ? filtered_.size() : textLength;
            if (from >= length) break;
            int matchLength = 0;
            const int at = word_filter_find(base + from, word.word, static_cast<int>(length - from),
                                            &matchLength);
            if (at < 0) break;
            const size_t start = from + static_cast<size_t>(at);
            // The first word found settles the matter: the line is not searched further and no
            // filtered text is made.
            if (mode == CHAT_FILTER_BLOCK) {
                marked_ = std::string(CHAT_FILTER_BLOCKED_MARK) + text;
                if (marked) *marked = marked_.c_str();
                return 0;
            }
            // Built once, from the text as it came in, so the marked copy shows the line before
            // any change.
            if (!found) marked_ = std::string(CHAT_FILTER_FILTERED_MARK) + text;
            found = true;
            if (!changed) filtered_ = text;
            changed = true;
            // At least one character, so the search always moves on.
            const size_t span = matchLength > 0 ? static_cast<size_t>(matchLength) : 1;
            if (mode == CHAT_FILTER_REPLACE) {
                const std::string soft = chat_filter_soft_word(word.language);
                filtered_.replace(start, span, soft);
                // In "oh paska!" the word starts at 3 and spans 5; with "kultapieni" in its place
                // the search goes on at 13, at the "!".
                from = start + soft.size();
            } else {
                filtered_.replace(start, span, span, '-');
                from = start + span;
            }
        }
    }
    if (!found) return 1;
    if (marked) *marked = marked_.c_str();
    if (filtered) *filtered = filtered_.c_str();
    return 0;
}
