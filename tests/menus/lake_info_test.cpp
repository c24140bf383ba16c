// The lake description as the lake info screen shows it: Russian and
// Ukrainian wrapped to 1000 pixels on a copy, the other languages as read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/info/lake_info_screens.h"
#include "render/font.h"
#include "render/sprite.h"

namespace {

// Wraps descriptions of different lengths and languages with lake_info_shown_text and checks two
// things: the width of the lines, and that the text without its breaks equals the input. The same
// font does the wrapping and the measuring; it and its glyphs are static, set up on the first call
// and kept for later tests. The returned text is heap memory that the caller releases with
// std::free.
font* test_font() {
    static sprite glyphs;
    static font f;
    static bool ready = false;
    if (!ready) {
        glyphs.allocate_frames(8, 16, FONT_FULL_GLYPHS);
        f.set_up(&glyphs, FONT_KIND_CYRILLIC);
        ready = true;
    }
    return &f;
}

// Removes the line breaks and nothing else, so a space swallowed or a byte lost at a break shows
// up as a difference.
std::string without_breaks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\n') out.push_back(c);
    return out;
}

TEST(LakeInfoText, AFullDescriptionIsWrappedOnACopyInRussianAndUkrainianOnly) {
    // The description buffer filled to its last byte, as a long lake text leaves it.
    std::string full;
    // Appends five bytes at a time and may overshoot by up to four; the resize then cuts to the
    // exact size.
    while (full.size() < LAKE_DESCRIPTION_SIZE)
        full += "\xe0\xe1\xe2\xe3 ";
    full.resize(LAKE_DESCRIPTION_SIZE);
    std::snprintf(g_lakeDescription, sizeof g_lakeDescription, "%s", full.c_str());
    // Holds only if the buffer has one byte more than LAKE_DESCRIPTION_SIZE for the terminator;
    // otherwise snprintf would have dropped the last character.
    ASSERT_EQ(std::strlen(g_lakeDescription), static_cast<size_t>(LAKE_DESCRIPTION_SIZE));

    struct Case {
        int32_t language;
        bool wrapped;
    } cases[] = {
        {LANG_FINNISH, false}, {LANG_ENGLISH, false}, {LANG_RUSSIAN, true}, {LANG_UKRAINIAN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        char* shown = lake_info_shown_text(g_lakeDescription, c.language, test_font());
        ASSERT_NE(shown, nullptr);
        // Copied before the release, because the checks below still need the text.
        const std::string text = shown;
        std::free(shown);
        EXPECT_EQ(g_lakeDescription, full) << "the read buffer stays as it was";
        if (!c.wrapped) {
            EXPECT_EQ(text, full);
            continue;
        }
        EXPECT_EQ(without_breaks(text), full) << "every byte kept";
        std::istringstream lines(text);
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            ++count;
            EXPECT_LE(test_font()->text_width(line.c_str()), 1000) << line;
        }
        EXPECT_GT(count, 20);
    }
}

// With no space in 600 characters there is no natural place to break, so the wrapping has to split
// inside the word without dropping a character.
TEST(LakeInfoText, AWordLongerThanTheLineIsBrokenAndKept) {
    const std::string word(600, 'x');
    char* shown = lake_info_shown_text(word.c_str(), LANG_RUSSIAN, test_font());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(without_breaks(shown), word);
    EXPECT_NE(std::strchr(shown, '\n'), nullptr);
    std::free(shown);
}

// A room of 0 turns wrapping off. Two of the rooms are derived from the measured width: 10 pixels
// more than the text needs leaves it alone, half of it forces a break.
TEST(LakeInfoText, ALatinDescriptionIsWrappedOnlyWhenWiderThanTheScreenRoom) {
    const std::string text = "Pieni lahti, jonka rannoilla kasvaa kuusikkoa ja koivikkoa. "
                             "Rannan matalikolla on alle puoli metria vetta.";
    const int32_t width = test_font()->text_width(text.c_str());
    struct Case {
        int32_t room;
        bool wrapped;
    } cases[] = {{0, false}, {width + 10, false}, {width / 2, true}, {200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        char* shown = lake_info_shown_text(text.c_str(), LANG_FINNISH, test_font(), c.room);
        ASSERT_NE(shown, nullptr);
        const std::string s = shown;
        std::free(shown);
        EXPECT_EQ(s.find('\n') != std::string::npos, c.wrapped);
        EXPECT_EQ(without_breaks(s), text);
        // An unwrapped text has no limit to keep; with room 0 the width check below would fail on
        // it.
        if (!c.wrapped) continue;
        std::istringstream lines(s);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_LE(test_font()->text_width(line.c_str()), c.room) << line;
    }
}

} // namespace
