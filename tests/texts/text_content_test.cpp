// Rules that hold over the whole text table content, checked on the stored
// UTF-8 texts before their conversion to the game character set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/text_table.h"
#include "texts/text_content.h"

namespace {

// Both ends of a pair count: {367, 375} gives nine ids and {24, 24} gives one. Overlapping pairs
// merge in the set, and a pair with its ends swapped adds nothing.
std::set<int> ids(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> out;
    for (auto [lo, hi] : ranges)
        for (int i = lo; i <= hi; ++i)
            out.insert(i);
    return out;
}
std::set<int> one(std::initializer_list<int> list) {
    return std::set<int>(list);
}

// Ids whose texts have no text in any language.
const std::set<int> kNoText = one({251, 252, 304});

// Empty texts where English is not empty, per language (Finnish, -, Russian, Ukrainian).
const std::set<int> kEmptyWhereEnglishIsNot[4] = {
    one({553, 1304}), {}, ids({{1164, 1164}, {1342, 1345}}), ids({{1342, 1345}})};

// Texts equal to the English one, per language (the id ranges kept packed).
// clang-format off
const std::set<int> kEqualToEnglish[4] = {
    ids({{24, 24}, {30, 30}, {188, 188}, {197, 197}, {272, 272}, {285, 285}, {329, 329},
         {354, 354}, {367, 375}, {377, 377}, {489, 489}, {605, 605}, {658, 658}, {660, 660},
         {691, 692}, {695, 695}, {699, 701}, {1164, 1164}, {1245, 1245}, {1247, 1247},
         {1254, 1254}, {1265, 1265}, {1440, 1440}, {1444, 1447}, {1460, 1460}}),
    {},
    ids({{30, 30}, {188, 188}, {285, 285}, {553, 553}, {605, 605}, {620, 620}, {666, 666},
         {1304, 1304}, {1444, 1447}, {1469, 1469}}),
    one({24, 30, 188, 197, 285, 354, 489, 553, 605, 620, 658, 691, 692, 1164, 1304, 1460,
         1469})};
// clang-format on

// Ids whose line-break count may differ between languages.
const std::set<int> kLineBreaksMayDiffer =
    one({421,  424,  425,  437,  439,  440,  442,  456,  457,  470,  471,  472,  520,  587,
         1285, 1286, 1293, 1307, 1308, 1309, 1323, 1336, 1338, 1339, 1340, 1352, 1355, 1356,
         1357, 1358, 1363, 1369, 1380, 1381, 1384, 1385, 1418, 1419, 1424, 1425, 1426, 1427,
         1432, 1433, 1435, 1443, 1462, 1470, 1475, 1476, 1479, 1480, 1496});

// Texts that hold a newline character, per language.
const std::set<int> kNewlineTexts[4] = {one({1080, 1394, 1462}), one({587, 1080, 1394}), {}, {}};

// The position here is the language index used throughout: Entry::text and the per-language sets
// above follow the same order, so a change of order has to be made in all of them together.
const char* const kLanguageName[4] = {"Finnish", "English", "Russian", "Ukrainian"};

// The pointers are borrowed from the static tables. A null pointer means the language has no text
// for the id, while "" is a stored empty text; the tests treat the two differently.
struct Entry {
    int id;
    const char* text[4];
};

// Joins the tables into one list without sorting. The order of the ranges and of their rows is
// kept, so the ascending-id test also covers the step from one table to the next.
std::vector<Entry> all_rows() {
    std::vector<Entry> rows;
    for (const TextContentRange* range :
         {&g_texts_0000_0279, &g_texts_0280_0599, &g_texts_0600_0800, &g_texts_0801_1005,
          &g_texts_1006_1279, &g_texts_1280_1501, &g_texts_1502_1519}) {
        for (size_t i = 0; i < range->count; ++i) {
            const TextContentRow& r = range->rows[i];
            rows.push_back({r.id, {r.text[0], r.text[1], r.text[2], r.text[3]}});
        }
    }
    return rows;
}

// Decodes UTF-8; false on a malformed sequence.
bool decode_utf8(const char* s, std::vector<uint32_t>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        uint32_t c = *p++;
        // The lead byte gives the number of bytes that follow: 0xd0 >> 5 is 6, so one; 0xe2 >> 4
        // is 14, so two; 0xf0 >> 3 is 30, so three. A continuation byte (0x80 to 0xbf) in the lead
        // position matches none and ends in -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for one, two or
        // three following bytes. For d0 90 this leaves 0x10, and the loop makes (0x10 << 6) | 0x10
        // = 0x410.
        if (extra) c &= 0x3f >> extra;
        for (int k = 0; k < extra; ++k) {
            // A sequence cut short by the end of the string meets the zero byte here, which fails
            // the check, so p never steps past the terminator.
            if ((*p & 0xc0) != 0x80) return false;
            c = (c << 6) | (*p++ & 0x3f);
        }
        out.push_back(c);
    }
    return true;
}

bool allowed(int lang, int id, uint32_t c) {
    // Printable ASCII is settled here for every language. The percent sign is refused, while the
    // backslash passes because the stored texts use it as the line-break mark.
    if (c >= 0x20 && c < 0x7f) return c != '%';
    if (c == '\n') return kNewlineTexts[lang].count(id) > 0;
    // Tested before the switch, so the two small letters pass in all four languages, English
    // included; their capitals pass in Finnish alone.
    if (c == 0xe4 || c == 0xf6) return true; // a, o with diaeresis
    switch (lang) {
    case 0:
        return c == 0xc4 || c == 0xd6;
    case 2:
        // 0x410 to 0x44f is the run from А to я. Ё and ё lie outside it and need their own tests,
        // as does 0x456. The no-break space is tied to two ids, so a stray one in another text
        // fails.
        return (c >= 0x410 && c <= 0x44f) || c == 0x401 || c == 0x451 || c == 0x456 ||
               (c == 0xa0 && (id == 120 || id == 168));
    case 3:
        // Beyond the common run these are Є, І and Ї with their small forms. A text with any other
        // letter outside the run, such as ґ, fails until its code is added here.
        return (c >= 0x410 && c <= 0x44f) || c == 0x404 || c == 0x454 || c == 0x406 || c == 0x456 ||
               c == 0x407 || c == 0x457;
    default:
        return false;
    }
}

// Counts both marks a stored text can use for a break, the backslash and the real newline. Two
// backslashes followed by a newline count as three.
int line_breaks(const char* s) {
    return static_cast<int>(
        std::count_if(s, s + std::strlen(s), [](char c) { return c == '\\' || c == '\n'; }));
}

class TextContent : public ::testing::Test {
protected:
    std::vector<Entry> rows = all_rows();
};

TEST_F(TextContent, IdsAscendOnceAndStayInRange) {
    // Starting below zero lets id 0 pass. The strict comparison then catches a repeated id as well
    // as one out of order.
    int previous = -1;
    for (const Entry& e : rows) {
        EXPECT_GT(e.id, previous) << "id " << e.id << " out of order or repeated";
        EXPECT_LT(e.id, TEXT_COUNT);
        previous = e.id;
    }
}

TEST_F(TextContent, EveryIdHasAllFourLanguagesExceptTheUkrainianName) {
    std::set<int> present;
    for (const Entry& e : rows) {
        present.insert(e.id);
        SCOPED_TRACE("id " + std::to_string(e.id));
        for (int lang = 0; lang < 4; ++lang) {
            // Id 57 must be null in the first three languages and present in Ukrainian: language 1
            // gives false, language 3 gives true. For any other id the expression is true in all
            // four.
            bool expected = e.id != 57 || lang == 3;
            EXPECT_EQ(e.text[lang] != nullptr, expected) << kLanguageName[lang];
        }
    }
    // These ids must have no row at all, which is stricter than a row of null pointers.
    for (int id : kNoText)
        EXPECT_EQ(present.count(id), 0u) << "id " << id;
    // The loop over the rows can't notice a row that isn't there, so a few ids are asked for by
    // number. Several are neighbours, such as 279 and 280, where one table ends and the next
    // begins.
    for (int id : {0, 1, 57, 188, 279, 280, 599, 600, 1005, 1501})
        EXPECT_EQ(present.count(id), 1u) << "id " << id;
}

TEST_F(TextContent, EmptyTextsAreExactlyTheListedOnes) {
    for (const Entry& e : rows) {
        // Skips id 57, which has no English text. For the other rows the remaining languages are
        // read without a null check, relying on the rule of the test above.
        if (!e.text[1]) continue;
        SCOPED_TRACE("id " + std::to_string(e.id));
        bool englishEmpty = e.text[1][0] == '\0';
        EXPECT_EQ(englishEmpty, e.id == 188);
        for (int lang : {0, 2, 3}) {
            bool empty = e.text[lang][0] == '\0';
            // The comparison works both ways: an unlisted empty text fails, and so does a listed
            // one that has been filled in. Id 188 is empty in every language and so needs no place
            // in the lists.
            bool listed = e.id == 188 || kEmptyWhereEnglishIsNot[lang].count(e.id) > 0;
            EXPECT_EQ(empty, listed) << kLanguageName[lang];
        }
    }
}

TEST_F(TextContent, TextsEqualToEnglishAreExactlyTheListedOnes) {
    for (const Entry& e : rows) {
        if (!e.text[1]) continue;
        SCOPED_TRACE("id " + std::to_string(e.id));
        for (int lang : {0, 2, 3}) {
            if (kEmptyWhereEnglishIsNot[lang].count(e.id)) continue;
            bool equal = std::strcmp(e.text[lang], e.text[1]) == 0;
            // A text translated later fails here until its id leaves the list. Id 188 is listed
            // for all three languages because two empty texts compare equal.
            EXPECT_EQ(equal, kEqualToEnglish[lang].count(e.id) > 0)
                << kLanguageName[lang] << ": \"" << e.text[lang] << "\"";
        }
    }
}

TEST_F(TextContent, CharactersBelongToEachLanguagesRepertoire) {
    for (const Entry& e : rows) {
        for (int lang = 0; lang < 4; ++lang) {
            if (!e.text[lang]) continue;
            SCOPED_TRACE("id " + std::to_string(e.id) + " " + kLanguageName[lang]);
            std::vector<uint32_t> cps;
            // Stops the whole test, because after a malformed sequence the decoded list is
            // incomplete and checking its characters would mean little.
            ASSERT_TRUE(decode_utf8(e.text[lang], cps)) << "malformed UTF-8";
            for (uint32_t c : cps)
                EXPECT_TRUE(allowed(lang, e.id, c)) << "U+" << std::hex << c;
        }
    }
}

TEST_F(TextContent, RussianNoBreakSpacesStandInTheirTwoTexts) {
    for (const Entry& e : rows) {
        if (e.id != 120 && e.id != 168) continue;
        // The bytes c2 a0 are U+00A0 in UTF-8. The repertoire test merely permits the character in
        // these two texts; this one demands it.
        EXPECT_NE(std::strstr(e.text[2], "\xc2\xa0"), nullptr) << "id " << e.id;
    }
}

TEST_F(TextContent, LineBreakCountsMatchEnglish) {
    for (const Entry& e : rows) {
        if (!e.text[1] || kLineBreaksMayDiffer.count(e.id)) continue;
        int english = line_breaks(e.text[1]);
        for (int lang : {0, 2, 3}) {
            if (kEmptyWhereEnglishIsNot[lang].count(e.id)) continue;
            EXPECT_EQ(line_breaks(e.text[lang]), english)
                << "id " << e.id << " " << kLanguageName[lang] << ": \"" << e.text[lang] << "\"";
        }
    }
}

TEST_F(TextContent, NewlineCharactersOnlyInTheListedTexts) {
    for (const Entry& e : rows) {
        for (int lang = 0; lang < 4; ++lang) {
            if (e.text[lang] && std::strchr(e.text[lang], '\n')) {
                EXPECT_TRUE(kNewlineTexts[lang].count(e.id))
                    << "id " << e.id << " " << kLanguageName[lang];
            }
        }
    }
    // The other direction: a listed text that has lost its newline fails too. The Russian and
    // Ukrainian sets are empty, so two languages are enough.
    for (int lang : {0, 1})
        for (int id : kNewlineTexts[lang]) {
            auto it =
                std::find_if(rows.begin(), rows.end(), [id](const Entry& e) { return e.id == id; });
            ASSERT_NE(it, rows.end()) << id;
            EXPECT_NE(std::strchr(it->text[lang], '\n'), nullptr) << "id " << id;
        }
}

// The filled table as the program sees it: every record in its own slot,
// converted to the game set, with the fixed-language lookups the screens use.
TEST(TextTableContent, FilledTableHoldsEveryRecordInItsOwnSlot) {
    TextTable table;
    EXPECT_EQ(table.fillTexts(), TEXT_COUNT);
    int stored = 0;
    // Counts the stored non-null texts. Compared with the number of non-null records below, it
    // shows that none was dropped on filling, and the id check in that loop shows that none landed
    // in another slot.
    for (const Entry& e : all_rows())
        for (const char* t : e.text)
            stored += t != nullptr;
    int records = 0;
    for (int lang = 0; lang < 4; ++lang)
        for (int id = 0; id < TEXT_COUNT; ++id)
            if (const TextRecord* r = table.record(lang, id)) {
                EXPECT_EQ(r->id, id);
                ++records;
            }
    EXPECT_EQ(records, stored);
    table.convertTexts();

    table.language = LANG_ENGLISH;
    EXPECT_STREQ(table.getText(0), "Error");
    // Neither id has an English text: 57 has a row without one, 251 has no row. Both come back as
    // text 0, whereas the empty text 188 below is returned as it is.
    EXPECT_STREQ(table.getText(57), "Error");
    EXPECT_STREQ(table.getText(251), "Error");
    EXPECT_STREQ(table.getText(188), "");
    EXPECT_STRNE(table.getTextIn(LANG_UKRAINIAN, 57), table.getTextIn(LANG_UKRAINIAN, 0));
    table.language = LANG_FINNISH;
    EXPECT_STREQ(table.getText(0), "Virhe");
    // An empty slot in Ukrainian falls back to the Ukrainian error title.
    table.language = LANG_UKRAINIAN;
    EXPECT_STREQ(table.getText(304), table.getTextIn(LANG_UKRAINIAN, 0));
}

TEST(TextTableContent, ConversionTurnsNoBreakSpacesIntoSpaces) {
    TextTable table;
    table.fillTexts();
    table.convertTexts();
    for (int id : {120, 168}) {
        const char* t = table.getTextIn(LANG_RUSSIAN, id);
        EXPECT_EQ(std::strchr(t, '\xa0'), nullptr);
        for (const char* p = t; *p; ++p)
            EXPECT_NE(static_cast<unsigned char>(*p), 0xc2u);
    }
}

TEST(TextTableContent, StoredBackslashesBecomeLineBreaks) {
    TextTable table;
    table.fillTexts();
    // convertTexts isn't called in this test: the backslashes are already newlines when fillTexts
    // returns. Two in a row give the blank line looked for here.
    const TextRecord* r = table.record(LANG_ENGLISH, 169);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(std::strstr(r->text, "\n\n"), nullptr);
    EXPECT_EQ(std::strchr(r->text, '\\'), nullptr);
}

} // namespace
