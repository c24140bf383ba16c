// Text fields: keys as key, text, cursor before and after; masking, Latin
// names, copy and paste, the maximum length, wrapping and the text boxes.
#include "ui/text/text_area.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/charset.h"
#include "core/text_table.h"
#include "platform/window.h"
#include "ui/text/screen_keyboard.h"
#include "ui/widgets/menu.h"
#include "ui_test_util.h"

namespace {

using namespace ui_test;

// Checks text fields and text boxes by queueing key codes or setting up pointer frames, calling
// run() and reading the text, the cursor and the returned key. Each test gets a fresh field 400
// pixels wide with the fixed test font and the pointer parked outside it. Time matters only where
// a test moves the clock, as for the password mask, the notice and the keyboard's slide. The
// clipboard, key queue, Ctrl state and on-screen keyboard are globals shared with the code under
// test.
class TextAreaTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        area = std::make_unique<TextArea>();
        area->fnt = &testFont;
        area->width = 400;
        hover(-100, -100);
    }
    void TearDown() override {
        // The field points at the fixture's font, so it goes before the rest is taken down.
        area.reset();
        // The copy test sets this global; left on, it could change how later tests' keys are read.
        g_ctrlDown = 0;
        screen_keyboard_hide_now();
        screen_keyboard_shutdown(); // a test that built the keyboard frees it
        WidgetTest::TearDown();
    }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes)
            key_queue_push(c, false);
    }
    std::unique_ptr<TextArea> area;
};

TEST_F(TextAreaTest, KeysEditTheTextAroundTheCursor) {
    struct Case {
        const char* name;
        const char* before;
        int32_t cursorBefore;
        // Codes above 1000 are keys without a character: 1035 End, 1036 Home, 1037 left, 1038 up,
        // 1039 right, 1040 down, 1045 Insert, 1046 Delete. Insert types a space here.
        std::vector<int> keys;
        const char* after;
        // The cursor is an index into the whole text, line breaks included. In "abc\nde" index 5
        // is column 1 of the second line, so up leads to 1. In "abc\nd" column 3 doesn't exist
        // below, so down stops at the end, 5. Home goes from 4 to its line start 3, and from there
        // to the start of the line above, 0.
        int32_t cursorAfter;
    } cases[] = {
        {"type", "", 0, {'a', 'b'}, "ab", 2},
        {"insert inside", "ac", 1, {'b'}, "abc", 2},
        {"backspace", "abc", 2, {8}, "ac", 1},
        {"backspace at 0", "abc", 0, {8}, "abc", 0},
        {"delete", "abc", 1, {1046}, "ac", 1},
        {"delete at end", "abc", 3, {1046}, "abc", 3},
        {"left right", "abc", 1, {1037, 1037, 1039}, "abc", 1},
        {"right at end", "abc", 3, {1039}, "abc", 3},
        {"insert key", "ab", 1, {1045}, "a b", 2},
        {"enter breaks", "ab", 1, {13}, "a\nb", 2},
        {"home twice", "ab\ncd", 4, {1036}, "ab\ncd", 3},
        {"home at a line start", "ab\ncd", 3, {1036}, "ab\ncd", 0},
        {"end twice", "ab\ncd", 0, {1035, 1035}, "ab\ncd", 5},
        {"up keeps the column", "abc\nde", 5, {1038}, "abc\nde", 1},
        {"down to the line end", "abc\nd", 3, {1040}, "abc\nd", 5},
        {"finnish letter", "", 0, {static_cast<int8_t>(GAME_A_UMLAUT_LOWER)}, "\x84", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area->text = c.before;
        area->cursor = c.cursorBefore;
        // The same field serves all cases, so keys left over from one must not type into the next.
        key_queue_clear();
        for (int k : c.keys)
            key_queue_push(k, false);
        // A single run() works through all the keys of a case.
        area->run();
        EXPECT_EQ(area->text, c.after);
        EXPECT_EQ(area->cursor, c.cursorAfter);
    }
}

TEST_F(TextAreaTest, KeysForTheScreenStayQueued) {
    // A Tab types nothing and holds up nothing; as the last key it is the
    // one reported.
    keys({'a', 9, 'b'});
    // run() returns the last key it took, while the Tab between the letters is dropped.
    EXPECT_EQ(area->run(), 'b');
    EXPECT_EQ(area->text, "ab");
    EXPECT_EQ(g_keyQueue.count, 0);
    keys({9});
    EXPECT_EQ(area->run(), 9);
    EXPECT_EQ(area->text, "ab");
    EXPECT_EQ(g_keyQueue.count, 0);
    area->setText("a", false);
    keys({27});
    EXPECT_EQ(area->run(), 27);
    // Escape is both returned and left in the queue, so the screen around the field can still act
    // on it. F2 below stays queued too.
    EXPECT_EQ(key_queue_pop(), 27);
    keys({1000 + 113}); // F2
    area->run();
    EXPECT_EQ(key_queue_pop(), 1000 + 113);
    // Enter without line breaks is reported and ignored.
    area->enterInsertsBreak = false;
    keys({13});
    EXPECT_EQ(area->run(), 13);
    EXPECT_EQ(area->text, "a");
}

TEST_F(TextAreaTest, PasswordShowsTheLastTypedCharacterForOneSecond) {
    area->password = true;
    set_time(5000);
    keys({'a', 'b'});
    area->run();
    // Only the newest character is readable; 'a' was masked as soon as 'b' followed.
    EXPECT_EQ(area->shownText(), "*b");
    // 1001 ms after typing. The mask is worked out when the text is asked for, so no run() is
    // needed.
    set_time(6001);
    EXPECT_EQ(area->shownText(), "**");
    area->showPassword = true;
    EXPECT_EQ(area->shownText(), "ab");
}

TEST_F(TextAreaTest, CtrlCCopiesButNeverAPassword) {
    g_ctrlDown = 1;
    area->text = "secret";
    area->cursor = 6;
    // A known text on the clipboard makes a refused copy visible: it must still be there
    // afterwards.
    platform::clipboard_put_text(u"before");
    area->password = true;
    // 3 is the code of Ctrl+C, with g_ctrlDown set above.
    keys({3});
    area->run();
    std::u16string clip;
    ASSERT_TRUE(platform::clipboard_get_text(clip));
    EXPECT_EQ(clip, u"before");
    area->password = false;
    keys({3});
    area->run();
    ASSERT_TRUE(platform::clipboard_get_text(clip));
    EXPECT_EQ(clip, u"secret");
    EXPECT_EQ(area->text, "secret");
}

TEST_F(TextAreaTest, LatinFieldRefusesCyrillicWithANotice) {
    // Cast to a signed byte because letters from 128 up reach the queue as negative codes.
    const int cyrillic = static_cast<int8_t>(GAME_CYRILLIC_FIRST);
    keys({cyrillic});
    area->run();
    EXPECT_EQ(area->text, "");
    EXPECT_NE(area->noticeTimer, 0u);
    EXPECT_EQ(area->notice, get_text(10));
    set_time(2500);
    // It is draw() that ends a notice whose time is up; a timer of zero means none is showing.
    area->draw();
    EXPECT_EQ(area->noticeTimer, 0u);
    area->latinOnly = false;
    keys({cyrillic});
    area->run();
    // One byte per letter in the game's character set, so the size counts letters.
    EXPECT_EQ(area->text.size(), 1u);
}

TEST_F(TextAreaTest, MaximumLengthStopsTyping) {
    area->maxLength = 10;
    for (int i = 0; i < 15; ++i)
        key_queue_push('x', false);
    area->run();
    EXPECT_EQ(area->length(), 10);
}

TEST_F(TextAreaTest, PasteTypesPrintableCharactersOnly) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\x03c"
    // would be one character, and the final c would be lost.
    platform::clipboard_put_text(u"a\r\nb\x1b\t\x03"
                                 u"c");
    area->paste();
    // The pasted text is read only after a run(). The paste through the pop-up likewise gets one
    // more run() after the click.
    area->run();
    EXPECT_EQ(area->text, "abc");
    // Through the pop-up: a right click in place opens it, a click inside pastes.
    area->text.clear();
    area->cursor = 0;
    area->x = 100;
    area->y = 100;
    area->draw();
    apply({110, 105, false, false, false, true, true});
    area->run();
    apply({110, 105, false, false, false, false, false, true});
    // apply() records where a press began only for the left button, so the right button's position
    // is set by hand.
    g_rightButton.pressX = 110;
    g_rightButton.pressY = 105;
    area->run();
    ASSERT_EQ(area->popupState, TEXT_POPUP_OPEN);
    // The pop-up's position is relative to the field; 2 pixels further is just inside it.
    const int32_t px = area->x + area->popupX + 2, py = area->y + area->popupY + 2;
    apply({px, py, false, false, true});
    area->run();
    EXPECT_EQ(area->popupState, TEXT_POPUP_CLOSED);
    area->run();
    EXPECT_EQ(area->text, "abc");
}

TEST_F(TextAreaTest, WrappingKeepsTheCursorOnItsCharacter) {
    area->wordWrap = true;
    // Room for five glyphs with one pixel between them, 45 pixels, while the nine characters need
    // about 81.
    area->width = 5 * (GLYPH_W + 1);
    area->setText("aaaa bbbb", true);
    EXPECT_NE(area->text.find('\n'), std::string::npos);
    EXPECT_EQ(area->cursor, area->length());
    char plain[64];
    area->copyText(plain, sizeof plain);
    // The copy comes without the break that wrapping put in.
    EXPECT_STREQ(plain, "aaaa bbbb");
    area->stripLineBreaks();
    EXPECT_EQ(area->text, "aaaa bbbb");
    EXPECT_EQ(area->cursor, 9);
}

// The lobby's fields draw their text at 0.65 of the menu font: a text that
// wraps at full size fits on one line, and the shared font keeps its own
// scale for everything else drawn with it.
TEST_F(TextAreaTest, AScaledFieldMeasuresAtItsScaleAndLeavesTheFontAsItWas) {
    area->wordWrap = true;
    // 63 pixels: the text needs about 81 at full size, but only about 53 at 0.65.
    area->width = 7 * (GLYPH_W + 1);
    area->setText("aaaa bbbb", true);
    EXPECT_NE(area->text.find('\n'), std::string::npos) << "full size wraps";
    area->textScale = 0.65f;
    // Set again so that the text is wrapped anew at the new scale.
    area->setText("aaaa bbbb", true);
    EXPECT_EQ(area->text, "aaaa bbbb") << "at 0.65 the text fits";
    area->run();
    EXPECT_EQ(testFont.scale, 1.0f);
}

TEST_F(TextAreaTest, TapInTouchUseSlidesTheKeyboardIn) {
    select_keyboard_font();
    area->x = 100;
    area->y = 100;
    area->enterInsertsBreak = false;
    apply({110, 105, false, false, true});
    // Set after apply(), which resets it to 0.
    g_pointerUnseen = 1;
    area->run();
    EXPECT_EQ(g_screenKeyboardState, KEYBOARD_SLIDING_IN);
    // The keyboard's top will rest 20 pixels below the field, leaving the text in view.
    EXPECT_EQ(g_screenKeyboard.anchorY, 100 + area->height + 20);
    EXPECT_EQ(g_screenKeyboard.page, KEYBOARD_PAGE_LATIN_UPPER); // empty plain field: capitals
    set_time(300);
    // This also clears the release, so the tap isn't seen a second time.
    hover(-50, -50);
    screen_keyboard_update();
    EXPECT_EQ(g_screenKeyboardState, KEYBOARD_SHOWN);
}

TEST_F(TextAreaTest, TextBoxIgnoresAClickOutsideInItsFirstFrame) {
    TextBox box(640, 480);
    box.fnt = &testFont;
    EXPECT_EQ(box.boxWidth, 320);
    EXPECT_EQ(box.boxX, 160);
    EXPECT_EQ(box.boxY, (480 - 190) / 2);
    apply({5, 5, false, false, true});
    // The same click is there in both runs. The first ignores it, so a click that opened the box
    // can't close it at once; the second returns 27, the code of Escape.
    EXPECT_EQ(box.run(), 0);
    EXPECT_EQ(box.run(), 27);
    // OK is at a quarter of the box.
    menuitem* ok = box.buttons->get_item(0);
    hover(-5, -5);
    box.run();
    const int32_t line = testFont.line_height();
    // The button row is centred near five sixths of the height. With a line height of 16 that is
    // 145 + 158 - 8 - 6 = 289.
    const int32_t oy = box.boxY + box.boxHeight * 5 / 6 - line / 2 - 6;
    // Button positions count from the box's left edge, so boxX is added; half the width hits the
    // middle.
    apply({box.boxX + ok->x + ok->width() / 2, oy + 2, true, true});
    box.run();
    apply({box.boxX + ok->x + ok->width() / 2, oy + 2, false, false, true});
    EXPECT_EQ(box.run(), 13);
}

// A text box wraps with one inserted break; typing on past two lines keeps
// every character, the last line running on wider than the box.
TEST_F(TextAreaTest, TextBoxKeepsTextTypedPastItsTwoLines) {
    TextBox box(640, 480);
    box.fnt = &testFont;
    box.run();
    std::string typed;
    for (int word = 0; word < 12; ++word)
        typed += "word" + std::to_string(word % 10) + " ";
    // Twelve words of six characters each and this ending make 75 characters, far too wide for two
    // lines.
    typed += "end";
    ASSERT_LT(typed.size(), 100u);
    for (char c : typed)
        key_queue_push(c, false);
    box.run();
    EXPECT_EQ(box.lineCount(), 2);
    char plain[200];
    box.copyText(plain, sizeof plain);
    EXPECT_EQ(std::string(plain), typed);
    EXPECT_GT(testFont.text_width(box.text.c_str()), box.width); // the last line runs on
}

TEST_F(TextAreaTest, AdvancedBoxChoosesFromItsList) {
    AdvancedTextBox box(640, 480);
    std::vector<AdvancedTextBox::Choice> list = {{"One", "first"}, {"Two", "second"}};
    advanced_text_box_set_choices(&box, "Kind", &list, 1);
    EXPECT_TRUE(box.hasChoices);
    // A list of choices makes the box 250 high instead of 190.
    EXPECT_EQ(box.boxHeight, 250);
    EXPECT_EQ(box.chosen, 1);
    int32_t fx, fy, fw, fh;
    box.textRect(&fx, &fy, &fw, &fh);
    // The text line is centred at a quarter of the height, with 250 / 4 cut to 62.
    EXPECT_EQ(fy, box.boxY + 250 / 4 - testFont.line_height() / 2);
    // A null list takes the choices away again, restores the height and leaves nothing chosen.
    advanced_text_box_set_choices(&box, nullptr, nullptr, 0);
    EXPECT_FALSE(box.hasChoices);
    EXPECT_EQ(box.boxHeight, 190);
    EXPECT_EQ(box.chosen, -1);
}

} // namespace
