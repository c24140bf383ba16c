#pragma once
// The host's word filter for chat lines, player names and team names: a
// fixed list of forbidden Finnish and English words, found even when they are
// disguised, and four ways to treat a line that holds one.

#include <cstdint>
#include <string>

enum ChatFilterMode : int32_t {
    CHAT_FILTER_OFF = 0,
    CHAT_FILTER_BLOCK = 1,
    CHAT_FILTER_BEEP = 2,
    CHAT_FILTER_REPLACE = 3,
};

constexpr char CHAT_FILTER_BLOCKED_MARK[] = "[** BLOCKED **] ";
constexpr char CHAT_FILTER_FILTERED_MARK[] = "[** FILTERED **] ";

struct ForbiddenWord {
    const char* word;
    int32_t language; // 0 Finnish, 1 English
};
// The forbidden words in search order, and the soft words of REPLACE.
extern const ForbiddenWord CHAT_FILTER_WORDS[];
extern const int32_t CHAT_FILTER_WORD_COUNT;
extern const char* const CHAT_FILTER_SOFT_FINNISH[];
extern const char* const CHAT_FILTER_SOFT_ENGLISH[];
constexpr int32_t CHAT_FILTER_SOFT_FINNISH_COUNT = 7;
constexpr int32_t CHAT_FILTER_SOFT_ENGLISH_COUNT = 10;

class ChatWordFilter {
public:
    // 1 when the text is clean or the mode is OFF, 0 when a forbidden word
    // was found. Both outputs are null on 1. On 0 *marked is the text behind
    // its mark and *filtered the changed text (null in BLOCK mode). The texts
    // stay valid until the next call.
    int apply(int32_t mode, const char* text, const char** filtered, const char** marked);

private:
    std::string filtered_;
    std::string marked_;
};

// A random soft word of the language (0 Finnish, 1 English), drawn from the
// calling thread's generator.
const char* chat_filter_soft_word(int32_t language);
