// The host's word filter in its four modes: disguised words, line ends,
// replacement by soft words of the right language, and the marked copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/random.h"
#include "host/chat_word_filter.h"

namespace {

// Comparing a std::string with a C string tests contents, not pointers, and the whole of them: a
// soft word with anything around it fails.
bool is_soft(const std::string& text, const char* const* words, int count) {
    return std::find_if(words, words + count, [&](const char* w) { return text == w; }) !=
           words + count;
}

TEST(ChatWordFilter, OffPassesEverything) {
    ChatWordFilter filter;
    for (const char* text : {"paska", "hello", "5h1t", ""}) {
        // Both start as "x" so that the null checks prove apply cleared them rather than left them
        // alone.
        const char* filtered = "x";
        const char* marked = "x";
        // A result of 1 lets the line through; 0 means that a forbidden word was found.
        EXPECT_EQ(filter.apply(CHAT_FILTER_OFF, text, &filtered, &marked), 1) << text;
        EXPECT_EQ(filtered, nullptr);
        EXPECT_EQ(marked, nullptr);
    }
}

TEST(ChatWordFilter, CleanLinesPassInEveryMode) {
    ChatWordFilter filter;
    for (int32_t mode : {CHAT_FILTER_BLOCK, CHAT_FILTER_BEEP, CHAT_FILTER_REPLACE}) {
        const char* filtered = "x";
        const char* marked = "x";
        EXPECT_EQ(filter.apply(mode, "nice pike today", &filtered, &marked), 1);
        EXPECT_EQ(filtered, nullptr);
        EXPECT_EQ(marked, nullptr);
    }
}

TEST(ChatWordFilter, BlockMarksTheLineAndFiltersNothing) {
    ChatWordFilter filter;
    const char* filtered = "x";
    const char* marked = nullptr;
    ASSERT_EQ(filter.apply(CHAT_FILTER_BLOCK, "what a p.a.s.k.a day", &filtered, &marked), 0);
    EXPECT_EQ(filtered, nullptr);
    ASSERT_NE(marked, nullptr);
    // The marked copy carries the line as it was typed, dots included.
    EXPECT_STREQ(marked, "[** BLOCKED **] what a p.a.s.k.a day");
}

TEST(ChatWordFilter, BeepDashesTheWholeDisguisedSpan) {
    // One dash stands for each byte of the span, blanks and repeats included. In "this is 5h1t"
    // the match starts at the s at 6: the blank is filler, and 5 is a separator although it folds
    // to s, so the match runs on through h, 1 and t for 6 bytes. A plain s in place of the 5 would
    // break it and start a new match there.
    struct Case {
        const char* text;
        const char* beeped;
    } cases[] = {
        {"shiiit happens", "------ happens"},     // a tripled letter, dashed with it
        {"look: 5h1t", "look: ----"},             // look-alike digits at the line end
        {"this is 5h1t", "this i------"},         // a blank and a look-alike continue the s
        {"F u c k", "-------"},                   // blanks between the letters
        {"twoshit and shit", "two---- and ----"}, // inside a longer word, twice
        {"vittu!", "-----!"},
    };
    ChatWordFilter filter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* filtered = nullptr;
        const char* marked = nullptr;
        ASSERT_EQ(filter.apply(CHAT_FILTER_BEEP, c.text, &filtered, &marked), 0);
        ASSERT_NE(filtered, nullptr);
        EXPECT_STREQ(filtered, c.beeped);
        EXPECT_EQ(std::string(marked), std::string(CHAT_FILTER_FILTERED_MARK) + c.text);
    }
}

TEST(ChatWordFilter, ReplaceUsesSoftWordsOfTheWordsLanguage) {
    ChatWordFilter filter;
    // The fixed seed makes the choice of soft words the same in each run.
    pv_srand(7);
    for (int round = 0; round < 20; ++round) {
        const char* filtered = nullptr;
        const char* marked = nullptr;
        ASSERT_EQ(filter.apply(CHAT_FILTER_REPLACE, "oh perkele", &filtered, &marked), 0);
        // Dropping the 3 bytes of "oh " leaves just the replacement. It is copied before the next
        // apply, so the check does not depend on how long the returned pointer stays good.
        const std::string finnish = std::string(filtered).substr(3);
        EXPECT_TRUE(is_soft(finnish, CHAT_FILTER_SOFT_FINNISH, CHAT_FILTER_SOFT_FINNISH_COUNT))
            << finnish;
        ASSERT_EQ(filter.apply(CHAT_FILTER_REPLACE, "oh shit", &filtered, &marked), 0);
        const std::string english = std::string(filtered).substr(3);
        EXPECT_TRUE(is_soft(english, CHAT_FILTER_SOFT_ENGLISH, CHAT_FILTER_SOFT_ENGLISH_COUNT))
            << english;
    }
}

TEST(ChatWordFilter, ReplaceChangesEveryOccurrenceAndLeavesTheRest) {
    ChatWordFilter filter;
    const char* filtered = nullptr;
    const char* marked = nullptr;
    // One word stands twice with another between them, so a filter that stopped at its first hit,
    // or replaced each word just once, would leave something behind.
    ASSERT_EQ(filter.apply(CHAT_FILTER_REPLACE, "a fuck b huora c fuck", &filtered, &marked), 0);
    const std::string out = filtered;
    EXPECT_EQ(out.rfind("a ", 0), 0u) << out;
    EXPECT_NE(out.find(" b "), std::string::npos) << out;
    EXPECT_NE(out.find(" c "), std::string::npos) << out;
    // Nothing forbidden is left: the soft words are clean.
    EXPECT_EQ(filter.apply(CHAT_FILTER_BLOCK, out.c_str(), nullptr, nullptr), 1) << out;
}

TEST(ChatWordFilter, SoftWordsNeverHoldAForbiddenWord) {
    // A soft word that held one would be found again after each replacement.
    ChatWordFilter filter;
    // Block mode gives a plain yes or no here, and null is accepted for both results.
    for (int i = 0; i < CHAT_FILTER_SOFT_FINNISH_COUNT; ++i)
        EXPECT_EQ(filter.apply(CHAT_FILTER_BLOCK, CHAT_FILTER_SOFT_FINNISH[i], nullptr, nullptr), 1)
            << CHAT_FILTER_SOFT_FINNISH[i];
    for (int i = 0; i < CHAT_FILTER_SOFT_ENGLISH_COUNT; ++i)
        EXPECT_EQ(filter.apply(CHAT_FILTER_BLOCK, CHAT_FILTER_SOFT_ENGLISH[i], nullptr, nullptr), 1)
            << CHAT_FILTER_SOFT_ENGLISH[i];
}

TEST(ChatWordFilter, ALongLineOfWordsIsReplacedOnePerWord) {
    std::string line;
    int words = 0;
    // Stops at 167 words, 1002 bytes, each word with one blank after it.
    while (line.size() < 1000) {
        line += "vittu ";
        ++words;
    }
    ChatWordFilter filter;
    const char* filtered = nullptr;
    ASSERT_EQ(filter.apply(CHAT_FILTER_REPLACE, line.c_str(), &filtered, nullptr), 0);
    const std::string out = filtered;
    // A replacement that swallowed the blank after its word, or brought in one of its own, would
    // upset this count.
    int blanks = static_cast<int>(std::count(out.begin(), out.end(), ' '));
    EXPECT_EQ(blanks, words);
    EXPECT_EQ(filter.apply(CHAT_FILTER_BLOCK, out.c_str(), nullptr, nullptr), 1);
}

TEST(ChatWordFilter, TheListHoldsItsThirtySevenWordsInOrder) {
    ASSERT_EQ(CHAT_FILTER_WORD_COUNT, 37);
    EXPECT_STREQ(CHAT_FILTER_WORDS[0].word, "paska");
    // Entries 23 and 24 are the border where the language changes from 0 to 1, so moving a word
    // across it fails here.
    EXPECT_EQ(CHAT_FILTER_WORDS[23].language, 0);
    EXPECT_STREQ(CHAT_FILTER_WORDS[24].word, "fucking");
    EXPECT_EQ(CHAT_FILTER_WORDS[24].language, 1);
    EXPECT_STREQ(CHAT_FILTER_WORDS[36].word, "nazi");
}

} // namespace
