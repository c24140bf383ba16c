/*
 * Checks that text_scramble and text_unscramble undo each other and that damaged input is refused.
 * Scrambling draws on the pv_srand generator, so the tests seed it to be repeatable and run
 * several rounds to meet different keys. Results are heap blocks released with free.
 */
#include "core/text_scramble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/random.h"

namespace {

std::string scramble(const char* text) {
    char* s = text_scramble(text);
    std::string out = s;
    std::free(s);
    return out;
}

// Covers the empty text, bytes above 127 and a long run of one letter.
const char* const SAMPLES[] = {
    "", "a", "salasana", "Pelaaja 1", "\x84\x94\x86 \xb0\xfb~", "zzzzzzzzzzzzzzzz"};

TEST(TextScramble, UnscrambleGivesTheTextBack) {
    pv_srand(7);
    for (const char* text : SAMPLES) {
        SCOPED_TRACE(text);
        for (int round = 0; round < 20; ++round) {
            char* out = nullptr;
            char* s = text_scramble(text, &out);
            // The return value and the out parameter are the same block, so it is freed once.
            ASSERT_EQ(s, out);
            char* back = nullptr;
            ASSERT_TRUE(text_unscramble(s, &back)) << s;
            EXPECT_STREQ(back, text);
            std::free(back);
            std::free(s);
        }
    }
}

TEST(TextScramble, ResultIsLowerCaseLettersOfTwiceTheLengthPlusFour) {
    pv_srand(11);
    for (const char* text : SAMPLES) {
        SCOPED_TRACE(text);
        std::string s = scramble(text);
        // The 8 letters of "salasana" give 20, and the empty text still gives 4.
        EXPECT_EQ(s.size(), 2 * std::strlen(text) + 4);
        for (char c : s)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << s;
    }
}

TEST(TextScramble, KeysDifferBetweenCalls) {
    pv_srand(3);
    std::string first = scramble("salasana");
    bool differs = false;
    // One repeat could be chance, so up to ten further results may equal the first before the test
    // fails.
    for (int i = 0; i < 10 && !differs; ++i)
        differs = scramble("salasana") != first;
    EXPECT_TRUE(differs);
}

TEST(TextScramble, AnyChangedLetterIsRefused) {
    pv_srand(5);
    for (const char* text : {"a", "Pelaaja 1", "salasana"}) {
        for (int round = 0; round < 8; ++round) {
            std::string s = scramble(text);
            // Tries the 25 other letters at each position: "a" scrambles to 6 letters, which makes
            // 150 variants a round.
            for (size_t i = 0; i < s.size(); ++i) {
                for (char c = 'a'; c <= 'z'; ++c) {
                    if (c == s[i]) continue;
                    std::string changed = s;
                    changed[i] = c;
                    // A non-null marker that is never dereferenced; it proves that a refusal
                    // actively sets the output to null.
                    char* back = reinterpret_cast<char*>(1);
                    ASSERT_FALSE(text_unscramble(changed.c_str(), &back)) << s << " -> " << changed;
                    EXPECT_EQ(back, nullptr);
                }
            }
        }
    }
}

TEST(TextScramble, MalformedTextsAreRefused) {
    // Too short, odd in length, or holding characters other than lower-case letters.
    const char* cases[] = {"", "abc", "abcde", "ABCDEF", "a1b2c3d4", "akak akak"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        char* back = nullptr;
        EXPECT_FALSE(text_unscramble(text, &back));
        EXPECT_EQ(back, nullptr);
    }
    char* back = nullptr;
    EXPECT_FALSE(text_unscramble(nullptr, &back));
}

} // namespace
