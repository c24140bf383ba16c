/*
 * Checks the word search from three sides: which bytes count as separators, which look-alikes fold
 * to letters, and which span of a text matches a word. Hand-written cases fix starts and lengths;
 * plain_find then restates the rule as a slow state machine, and a pseudo-random test demands that
 * both searches agree. plain_find borrows the separator and fold functions from the filter, so a
 * mistake in those shows up in the first two tests and not in the comparison.
 */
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
    // Digits and $ are separators by their own byte although some fold to letters, so the search
    // can pass over one as filler as well as match it. 0xAF and 0xFC lie just outside the letters
    // 0xB0 and 0xFB tested above.
    const std::string others = std::string(" .-_09$") + "\x80\x85\xAF\xFC\xFF";
    for (char c : others)
        EXPECT_TRUE(word_filter_is_separator(static_cast<uint8_t>(c))) << int(uint8_t(c));
}

TEST(WordFilter, LookAlikesFoldToLetters) {
    // Finnish capitals fold to capitals, 0x8E to A, so a search that ignores case has to lower the
    // result afterwards.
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
    // In "xbaxbad" the x at 3 breaks the match begun at 1, and a new one starts at 4. In "baddd!"
    // the repeats of the last letter belong to the span, which gives length 5, but the ! does not.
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
        // Starting at -1 shows that a miss writes the 0 itself.
        int length = -1;
        EXPECT_EQ(word_filter_find(c.text, c.word, static_cast<int>(std::strlen(c.text)), &length),
                  c.start);
        EXPECT_EQ(length, c.length);
    }
}

// The search rule step by step as it reads, one character at a time with
// every fold worked out again: the filter's own search, built for speed,
// must find what this finds.
int plain_find(const char* text, const char* word, int textLength, int* matchLength) {
    // Capitals lie 32 below their small letters in ASCII and in 176 to 207, as 0xBA and 0xDA; from
    // 240 on the two are neighbours, the even byte first.
    auto lower = [](uint8_t c) -> uint8_t {
        if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
        if (c >= 176 && c <= 207) return static_cast<uint8_t>(c + 32);
        if (c >= 240 && c <= 251 && c % 2 == 0) return static_cast<uint8_t>(c + 1);
        return c;
    };
    auto fold = [&](char c) { return lower(word_filter_fold_char(static_cast<uint8_t>(c))); };
    *matchLength = 0;
    if (*word == ' ') ++word;
    const int n = static_cast<int>(std::strlen(word));
    if (n == 0 || textLength < n) return -1;
    // k counts the letters matched and so indexes the next one wanted. State 0 looks for the first
    // letter, 1 has just matched one, 2 is in filler after one; run is the filler that may go on
    // repeating.
    int state = 0, k = 0, start = -1, i = 0;
    uint8_t run = 0;
    while (i < textLength && text[i]) {
        const uint8_t f = fold(text[i]);
        const bool separator = word_filter_is_separator(static_cast<uint8_t>(text[i]));
        const uint8_t w = fold(word[k]);
        bool again = false;
        if (state == 0) {
            if (f == w) {
                state = 1;
                ++k;
                start = i;
            }
        } else if (state == 1) {
            // The wanted letter is tried before the repeat, or the second a of "paa" would be
            // taken for filler.
            if (f == w)
                ++k;
            else if (f == fold(word[k - 1]) || separator) {
                state = 2;
                run = f;
            } else {
                again = true;
            }
        } else if (f == w) {
            state = 1;
            ++k;
        } else if (f != run && !separator) {
            again = true;
        }
        if (again) {
            // i stays put, so the byte that broke the match is tried again as a first letter:
            // "babad" fails at its second b and matches from there, at 2. State 0 never sets
            // again, so the loop still moves on.
            state = k = 0;
            start = -1;
            continue;
        }
        ++i;
        if (k == n) {
            while (i < textLength && text[i] && fold(text[i]) == fold(word[n - 1]))
                ++i;
            *matchLength = i - start;
            return start;
        }
    }
    return -1;
}

TEST(WordFilter, FindsWhatThePlainRuleFinds) {
    // Texts made of the words' own letters, their look-alikes, separators,
    // Finnish and Cyrillic letters and the odd terminator, against words of
    // the chat filter and a few more.
    const std::string alphabet = std::string("vittuashole fkcnrgzhb") +
                                 "$15043+|( .-_!\x84\x94\x99\xB0\xD0" + "VITUSH" +
                                 std::string(1, '\0');
    const char* words[] = {"vittu",   "ass hole", "asshole", "fuck",  "shit",     "nazi",
                           "perkele", "a",        "tt",      " vitu", "\xD0\xB0", "s4"};
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int found = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text(1 + next() % 40, ' ');
        for (char& c : text)
            c = alphabet[next() % alphabet.size()];
        const char* word = words[next() % std::size(words)];
        // Runs from 0 to two past the text's size, so limits fall inside the text, at its end and
        // beyond the terminator.
        const int limit = static_cast<int>(next() % (text.size() + 3));
        int expectedLength = -1, length = -1;
        const int expected = plain_find(text.c_str(), word, limit, &expectedLength);
        SCOPED_TRACE(testing::Message() << '"' << text << "\" / " << word << " / " << limit);
        ASSERT_EQ(word_filter_find(text.c_str(), word, limit, &length), expected);
        ASSERT_EQ(length, expectedLength);
        if (expected >= 0) ++found;
    }
    // The texts were near enough to the words to match often.
    EXPECT_GT(found, 500);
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
