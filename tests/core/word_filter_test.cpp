#include "core/word_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(WordFilter, SeparatorsAreAllNonLetters) {
    const std::string letters =
        std::string("azAZ") + "\x84\x86\x8E\x8F\x94\x99" + "\xB0\xEF\xF0\xFB";
    for (char c : letters)
        EXPECT_FALSE(word_filter_is_separator(static_cast<uint8_t>(c))) << int(uint8_t(c));
    const std::string others = std::string(" .-_09$") + "\x80\x85\xAF\xFC\xFF";
    for (char c : others)
        EXPECT_TRUE(word_filter_is_separator(static_cast<uint8_t>(c))) << int(uint8_t(c));
}

TEST(WordFilter, LookAlikesFoldToLetters) {
    struct Case {
        char in, out;
    } cases[] = {{'$', 's'},    {'2', 's'},      {'5', 's'},    {'Z', 's'},    {'z', 's'},
                 {'(', 'i'},    {')', 'i'},      {'/', 'i'},    {'1', 'i'},    {'[', 'i'},
                 {'\\', 'i'},   {']', 'i'},      {'|', 'i'},    {'+', 't'},    {'0', 'o'},
                 {'3', 'e'},    {'4', 'a'},      {'\x84', 'a'}, {'\x86', 'a'}, {'\x8E', 'A'},
                 {'\x8F', 'A'}, {'\x94', 'o'},   {'\x99', 'O'}, {'b', 'b'},    {'B', 'B'},
                 {'7', '7'},    {'\xB0', '\xB0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(word_filter_fold_char(static_cast<uint8_t>(c.in)), static_cast<uint8_t>(c.out));
    }
}

TEST(WordFilter, FindsDisguisedWords) {
    struct Case {
        const char* text;
        const char* word;
        int start;
        int length;
    } cases[] = {
        {"this is bad", "bad", 8, 3},
        {"BAD", "bad", 0, 3},
        {"b a d", "bad", 0, 5},
        {"b.a.-d!", "bad", 0, 6},
        {"baaad", "bad", 0, 5},
        {"bbad", "bad", 0, 4},
        {"baddd!", "bad", 0, 5},
        {"b4d", "bad", 0, 3},
        {"abad", "bad", 1, 3},
        {"xbaxbad", "bad", 4, 3},
        {"bxad", "bad", -1, 0},
        {"good", "bad", -1, 0},
        {"ba", "bad", -1, 0},
        {"a bad", " bad", 2, 3}, // the word's leading space is skipped
        {"51n", "sin", 0, 3},
        // Finnish letters fold to plain letters in the text and in the word.
        {"p\x84\x84", "paa", 0, 3},
        {"paa", "p\x84\x84", 0, 3},
        // Cyrillic letters match whatever their case (КОТ against кот).
        {"\xBA\xBE\xC2", "\xDA\xDE\xE2", 0, 3},
        // Words with look-alike letters of their own still match.
        {"zap", "zap", 0, 3},
        {"$ap", "zap", 0, 3},
        {"anything", "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.word);
        int length = -1;
        EXPECT_EQ(word_filter_find(c.text, c.word, static_cast<int>(std::strlen(c.text)), &length),
                  c.start);
        EXPECT_EQ(length, c.length);
    }
}

TEST(WordFilter, LooksOnlyWithinTheGivenLength) {
    int length = -1;
    EXPECT_EQ(word_filter_find("xxbad", "bad", 4, &length), -1);
    EXPECT_EQ(word_filter_find("xxbad", "bad", 5, &length), 2);
    // A length beyond the terminator stops at the terminator.
    EXPECT_EQ(word_filter_find("ba", "bad", 50, &length), -1);
    EXPECT_EQ(word_filter_find(nullptr, "bad", 3, &length), -1);
}

} // namespace
