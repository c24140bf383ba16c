/*
 * Tests the lookup of interface texts by language and id, and the built-in lake texts. The fixture
 * stores a few records and converts them once; getText then reads the current language and falls
 * back to id 0, leaving the id it really used in lastId. The lake rows are keyed in UTF-8 but
 * searched with a game-set key.
 */
#include "core/text_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TextTableLookup : public ::testing::Test {
protected:
    // The conversion comes last because it works on the records already stored: it turns
    // backslashes into line feeds and the UTF-8 letters into one-byte game-set letters. The table
    // takes over the records.
    void SetUp() override {
        table.store(LANG_FINNISH, new TextRecord(0, "Virhe"));
        table.store(LANG_ENGLISH, new TextRecord(0, "Error"));
        table.store(LANG_UKRAINIAN, new TextRecord(0, "Помилка"));
        table.store(LANG_FINNISH, new TextRecord(7, "yksi"));
        // After C++ escaping the stored text is one\two\\four, so the doubled backslash must give
        // two line feeds.
        table.store(LANG_ENGLISH, new TextRecord(7, "one\\two\\\\four"));
        table.convertTexts();
    }
    TextTable table;
};

TEST_F(TextTableLookup, BackslashesBecomeLineFeeds) {
    table.language = LANG_ENGLISH;
    EXPECT_STREQ(table.getText(7), "one\ntwo\n\nfour");
    EXPECT_EQ(table.lastId, 7);
}

TEST_F(TextTableLookup, MissingTextsFallBackToIdZeroOfTheCurrentLanguage) {
    // -1 and TEXT_COUNT lie just outside the range of ids on either side, and 8 is a valid id with
    // no text.
    struct Case {
        int language, id;
        const char* expected;
        int lastId;
    } cases[] = {
        {LANG_FINNISH, 7, "yksi", 7},   {LANG_ENGLISH, 8, "Error", 0},
        {LANG_ENGLISH, -1, "Error", 0}, {LANG_ENGLISH, TEXT_COUNT, "Error", 0},
        {LANG_RUSSIAN, 7, "", 0}, // no id 0 either: an empty text, no loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        table.language = c.language;
        EXPECT_STREQ(table.getText(c.id), c.expected);
        EXPECT_EQ(table.lastId, c.lastId);
    }
    // Ukrainian id 7 is missing: the Ukrainian error title, now in the game set.
    table.language = LANG_UKRAINIAN;
    EXPECT_STREQ(table.getText(7), table.getTextIn(LANG_UKRAINIAN, 0));
    // The seven Cyrillic letters take 14 bytes in UTF-8; a length of 7 shows that the conversion
    // has run.
    EXPECT_EQ(std::strlen(table.getText(7)), 7u);
}

TEST_F(TextTableLookup, FixedLanguageLookupIgnoresTheCurrentLanguage) {
    table.language = LANG_UKRAINIAN;
    EXPECT_STREQ(table.getTextIn(LANG_FINNISH, 7), "yksi");
    // After this even id 0 is gone, and the lookup still returns an empty text instead of null.
    table.freeAll();
    EXPECT_STREQ(table.getText(7), "");
}

TEST(BuiltinLakeTexts, FoundByGameSetKeyOnlyInRussianAndUkrainian) {
    // "Metsälampi" with the game-set letter for a-diaeresis.
    const char key[] = "Mets\x84lampi";
    const BuiltinLakeTexts* ru = builtin_lake_texts_lookup(LANG_RUSSIAN, key);
    ASSERT_NE(ru, nullptr);
    // The key in the row is UTF-8, so it differs in bytes from the one searched for although it
    // spells the same name.
    EXPECT_STREQ(ru->key, "Metsälampi");
    const BuiltinLakeTexts* ua = builtin_lake_texts_lookup(LANG_UKRAINIAN, key);
    ASSERT_NE(ua, nullptr);
    EXPECT_STRNE(ua->name, ru->name);
    EXPECT_EQ(builtin_lake_texts_lookup(LANG_ENGLISH, key), nullptr);
    EXPECT_EQ(builtin_lake_texts_lookup(LANG_FINNISH, key), nullptr);
    // A plain a does not match the letter with dots: the key must be exact.
    EXPECT_EQ(builtin_lake_texts_lookup(LANG_RUSSIAN, "Metsalampi"), nullptr);
}

TEST(BuiltinLakeTexts, TablesHaveOneRowPerLakeAndRussianOneRepeat) {
    EXPECT_EQ(g_builtinLakeTextsRuCount, 47u);
    EXPECT_EQ(g_builtinLakeTextsUaCount, 46u);
    // Walks the Ukrainian rows, where an empty name, description or start area would leave a blank
    // on screen.
    for (size_t i = 0; i < g_builtinLakeTextsUaCount; ++i) {
        SCOPED_TRACE(g_builtinLakeTextsUa[i].key);
        const BuiltinLakeTexts& row = g_builtinLakeTextsUa[i];
        EXPECT_GT(std::strlen(row.name), 0u);
        EXPECT_GT(std::strlen(row.description), 0u);
        for (const char* area : row.startArea)
            EXPECT_GT(std::strlen(area), 0u);
    }
}

} // namespace
