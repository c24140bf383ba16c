/*
 * Exercises message boxes and the clipboard without starting video. A box then answers at once,
 * with its default button or with an answer set beforehand, and is kept in a list until someone
 * takes it. The list and the set answer outlive a single test, so the tests clear them around
 * their own checks.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// MB_DEFBUTTON2 and MB_DEFBUTTON3 choose by position, so the second button of MB_YESNO gives IDNO;
// without either flag the first answers. Icons change nothing.
TEST(MessageBox, HeadlessBoxAnswersWithItsDefaultButton) {
    struct Case {
        unsigned type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONINFORMATION, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(message_box("t", "m", c.type), c.answer);
    }
    message_box_take_shown();
}

TEST(MessageBox, ShownBoxesAreRecordedAndAnswersCanBeSet) {
    message_box_take_shown();
    message_box_set_answer(IDNO);
    EXPECT_EQ(message_box("Kysymys", "Lopetetaanko?", MB_YESNO), IDNO);
    // 0 takes the set answer away, and the next box falls back to its default, IDYES.
    message_box_set_answer(0);
    EXPECT_EQ(message_box("Kysymys", "Lopetetaanko?", MB_YESNO), IDYES);
    auto shown = message_box_take_shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Kysymys");
    EXPECT_EQ(shown[0].text, "Lopetetaanko?");
    EXPECT_EQ(shown[0].type, MB_YESNO);
    EXPECT_TRUE(message_box_take_shown().empty());
}

TEST(Clipboard, TextAndPictureReplaceEachOther) {
    ASSERT_TRUE(clipboard_put_text(u"h\u00e4n"));
    std::u16string text;
    ASSERT_TRUE(clipboard_get_text(text));
    EXPECT_EQ(text, u"h\u00e4n");

    const uint32_t pixels[] = {0xff0000ff, 0xff00ff00, 0xffff0000, 0xffffffff, 1, 2};
    ASSERT_TRUE(clipboard_put_bitmap(3, 2, pixels));
    EXPECT_FALSE(clipboard_get_text(text));
    int w = 0, h = 0;
    std::vector<uint32_t> got;
    ASSERT_TRUE(clipboard_get_bitmap(w, h, got));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(got, std::vector<uint32_t>(pixels, pixels + 6));

    EXPECT_FALSE(clipboard_put_bitmap(0, 2, pixels));
    // Empty text is still text: it displaces the picture and reads back successfully as an empty
    // string.
    ASSERT_TRUE(clipboard_put_text(u""));
    EXPECT_FALSE(clipboard_get_bitmap(w, h, got));
    EXPECT_TRUE(clipboard_get_text(text));
    EXPECT_TRUE(text.empty());
}

} // namespace
