// The on-screen keyboard: pages by language, page changes, key codes,
// geometry, repeat of held keys and the slide in and out.
#include "ui/text/screen_keyboard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/charset.h"
#include "core/settings.h"
#include "ui_test_util.h"

namespace {

using namespace ui_test;

// Drives the global on-screen keyboard by pressing its keys, feeding pointer frames and moving a
// fake clock, then reads back the page, the key queue and the slide state. Each test starts with
// build(), because the keys that key() and slot_of() look up belong to the keyboard built for that
// language. press() works on whichever page is current, so the result of one press decides which
// key the next one finds. The keyboard, queue and settings are globals, and TearDown puts the
// first and last of them back.
class ScreenKeyboardTest : public WidgetTest {
protected:
    void TearDown() override {
        // The keyboard goes first, while the shared font pointers are still set; the base TearDown
        // clears them.
        screen_keyboard_shutdown();
        g_settings->Language = 0;
        WidgetTest::TearDown();
    }
    void build(int language) {
        // The language has to be set before the call below, since the keys and labels that get
        // built depend on it.
        g_settings->Language = language;
        select_keyboard_font();
    }
    ScreenKey* key(int page, int row, int column) {
        return g_screenKeyboard.keys[screen_keyboard_slot(page, row, column)];
    }
    // The slot of the first key with this action on a page.
    int slot_of(int page, int32_t action) {
        // The slots of one page lie side by side, so page p covers p *
        // SCREEN_KEYBOARD_SLOTS_PER_PAGE up to the start of page p + 1. Empty slots hold null and
        // are passed over.
        for (int s = page * SCREEN_KEYBOARD_SLOTS_PER_PAGE;
             s < (page + 1) * SCREEN_KEYBOARD_SLOTS_PER_PAGE; ++s)
            if (g_screenKeyboard.keys[s] && g_screenKeyboard.keys[s]->action == action) return s;
        return -1;
    }
    void press(int32_t action) {
        const int s = slot_of(g_screenKeyboard.page, action);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_GE(s, 0);
        screen_keyboard_press(g_screenKeyboard.keys[s]);
    }
};

TEST_F(ScreenKeyboardTest, LanguageKeyByLanguage) {
    struct Case {
        int language;
        int32_t action;
        const char* label; // UTF-8, null for an icon key
    } cases[] = {{0, KEY_ACTION_SHIFT, nullptr},
                 {1, KEY_ACTION_SHIFT, nullptr},
                 {2, KEY_ACTION_CYRILLIC, "Рус"},
                 {3, KEY_ACTION_CYRILLIC, "Укр"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        build(c.language);
        // Pages 0 and 1 are the lower and upper Latin pages; the language key has the same slot on
        // both.
        for (int page : {0, 1}) {
            ScreenKey* k = key(page, 2, 12);
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->action, c.action);
            if (c.label) {
                // The conversion works in place, so the literal is first copied to a writable
                // buffer.
                char expected[16];
                std::snprintf(expected, sizeof expected, "%s", c.label);
                charset_utf8_to_game(expected);
                EXPECT_STREQ(k->label, expected);
            }
        }
    }
    // The Ukrainian page has its own letters.
    char yi[8] = "ї";
    charset_utf8_to_game(yi);
    // The loop ended with language 3, so the Ukrainian keyboard is still the one built here.
    EXPECT_STREQ(key(3, 0, 11)->label, yi);
}

TEST_F(ScreenKeyboardTest, PageChanges) {
    build(2);
    ScreenKeyboard& kb = g_screenKeyboard;
    // One upper-case letter, then back to lower case.
    kb.page = KEYBOARD_PAGE_LATIN_UPPER;
    screen_keyboard_press(key(1, 0, 0));
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_LATIN_LOWER);
    kb.page = KEYBOARD_PAGE_CYRILLIC_UPPER;
    screen_keyboard_press(key(4, 0, 0));
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_CYRILLIC_LOWER);
    // Shift twice returns.
    for (int start : {0, 3}) {
        kb.page = start;
        press(KEY_ACTION_SHIFT);
        EXPECT_NE(kb.page, start);
        // The second press looks up Shift on the page the first one led to, so both pages of a
        // pair need a Shift key.
        press(KEY_ACTION_SHIFT);
        EXPECT_EQ(kb.page, start);
    }
    // "123" and "abc" return to the alphabet they came from.
    kb.page = KEYBOARD_PAGE_CYRILLIC_LOWER;
    press(KEY_ACTION_SYMBOLS);
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_SYMBOLS);
    press(KEY_ACTION_SYMBOLS);
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_CYRILLIC_LOWER);
    kb.page = KEYBOARD_PAGE_LATIN_UPPER;
    press(KEY_ACTION_SYMBOLS);
    press(KEY_ACTION_SYMBOLS);
    // The symbols page remembers the alphabet but not the case: leaving from upper-case Latin
    // comes back to lower case.
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_LATIN_LOWER);
    // Language keys.
    press(KEY_ACTION_CYRILLIC);
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_CYRILLIC_LOWER);
    press(KEY_ACTION_LATIN);
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_LATIN_LOWER);
    // Fields choose the case; a sentence starts with a capital.
    screen_keyboard_set_page_for_field(true);
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_LATIN_UPPER);
    screen_keyboard_set_page_for_field(false);
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_LATIN_LOWER);
    screen_keyboard_shift_for_sentence();
    EXPECT_EQ(kb.page, KEYBOARD_PAGE_LATIN_UPPER);
    // Without Cyrillic (a Finnish game) a Cyrillic page turns Latin.
    kb.page = KEYBOARD_PAGE_CYRILLIC_UPPER;
    build(0);
    EXPECT_FALSE(kb.cyrillicAvailable);
}

TEST_F(ScreenKeyboardTest, KeysQueueTheCodesOfThePhysicalKeyboard) {
    build(0);
    key_queue_clear();
    screen_keyboard_press(key(0, 0, 0));  // q
    screen_keyboard_press(key(0, 0, 10)); // å, a game byte from 128 up
    for (int32_t action :
         {KEY_ACTION_UP, KEY_ACTION_DOWN, KEY_ACTION_LEFT, KEY_ACTION_RIGHT, KEY_ACTION_BACKSPACE})
        press(action);
    // With a single-line field Enter would slide the keyboard out, as the last test shows; here it
    // has to queue 13.
    g_screenKeyboard.fieldSingleLine = false;
    press(KEY_ACTION_ENTER);
    // Letters are queued as signed bytes, so a byte from 128 up arrives negative: 200 would be
    // -56. The rest follow the order of the presses: up, down, left, right, backspace, Enter.
    const int expected[] = {'q', static_cast<int8_t>(GAME_A_RING_LOWER), 1038, 1040, 1037, 1039, 8,
                            13};
    // Stops here on a wrong count, so that the loop doesn't compare entries that were not queued.
    ASSERT_EQ(g_keyQueue.count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g_keyQueue.keys[i], expected[i]) << i;
    // A full queue drops further codes.
    key_queue_clear();
    for (int i = 0; i < KEY_QUEUE_SIZE + 5; ++i)
        screen_keyboard_press(key(0, 0, 1));
    EXPECT_EQ(g_keyQueue.count, KEY_QUEUE_SIZE);
}

TEST_F(ScreenKeyboardTest, GeometryFillsTheWidestPage) {
    build(1);
    const ScreenKeyboard& kb = g_screenKeyboard;
    const int32_t sw = settings_screen_width(), sh = settings_screen_height();
    // Both sizes are cut to whole pixels: a screen 768 high gives 307.2, so 307, and keys of (307
    // - 15) * 0.25 = 73.
    EXPECT_EQ(kb.height, static_cast<int32_t>(sh * 0.4));
    EXPECT_EQ(kb.keyHeight, static_cast<int32_t>((kb.height - 15) * 0.25));
    EXPECT_LE(kb.width, sw - 80);
    EXPECT_EQ(kb.x, (sw - kb.width) / 2);
    // Every row of 13 units ends inside the keyboard; the backspace spans its gap.
    ScreenKeyRect bs, p;
    ASSERT_TRUE(screen_keyboard_key_rect(screen_keyboard_slot(0, 0, 11), &bs));
    ASSERT_TRUE(screen_keyboard_key_rect(screen_keyboard_slot(0, 0, 9), &p));
    // Backspace takes two columns and the gap between them: units of 40 with a gap of 5 would make
    // it 85 wide. That is why slot 12, after it, has no key.
    EXPECT_EQ(bs.width, 2 * kb.unitWidth[0] + kb.gapX);
    EXPECT_LE(bs.x + bs.width, kb.x + kb.width);
    EXPECT_FALSE(screen_keyboard_key_rect(screen_keyboard_slot(0, 0, 12), &p)); // empty slot
    // Every page's labels are meshes of the key font; freeing drops them.
    for (int page = 0; page < SCREEN_KEYBOARD_PAGES; ++page)
        EXPECT_FALSE(kb.labelMeshes[page].empty()) << page;
    screen_keyboard_free_glyphs();
    EXPECT_TRUE(kb.labelMeshes[0].empty());
}

TEST_F(ScreenKeyboardTest, HeldBackspaceRepeatsAfter400ThenEvery70) {
    build(0);
    screen_keyboard_show();
    set_time(1000);
    screen_keyboard_update(); // the slide has finished: shown
    set_time(1300);
    screen_keyboard_update();
    ASSERT_EQ(g_screenKeyboardState, KEYBOARD_SHOWN);
    ScreenKeyRect r;
    ASSERT_TRUE(screen_keyboard_key_rect(screen_keyboard_slot(0, 0, 11), &r));
    const int32_t cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    key_queue_clear();
    set_time(2000);
    apply({cx, cy, true, true});
    screen_keyboard_update();
    EXPECT_EQ(g_keyQueue.count, 0);
    // 399 ms after the press, one short of the first repeat.
    set_time(2399);
    apply({cx, cy, true});
    screen_keyboard_update();
    EXPECT_EQ(g_keyQueue.count, 0);
    // 2000 + 400 gives the first repeat. The pointer state from the last apply() still counts as
    // held.
    set_time(2400);
    screen_keyboard_update();
    EXPECT_EQ(g_keyQueue.count, 1);
    // From the first repeat on the step is 70 ms: 2400 + 70.
    set_time(2470);
    screen_keyboard_update();
    EXPECT_EQ(g_keyQueue.count, 2);
    // The release after repeating adds nothing.
    apply({cx, cy, false, false, true});
    screen_keyboard_update();
    EXPECT_EQ(g_keyQueue.count, 2);
    // A short click deletes exactly once.
    key_queue_clear();
    // The clock stands still during this click, so no repeat can fall due. The press alone queues
    // nothing, as seen at 2000, so the one code comes with the release.
    apply({cx, cy, true, true});
    screen_keyboard_update();
    apply({cx, cy, false, false, true});
    screen_keyboard_update();
    EXPECT_EQ(g_keyQueue.count, 1);
    screen_keyboard_draw();
}

TEST_F(ScreenKeyboardTest, CloseAndOneLineEnterSlideItOut) {
    build(0);
    g_screenKeyboard.anchorY = 100;
    screen_keyboard_show();
    EXPECT_EQ(g_screenKeyboardState, KEYBOARD_SLIDING_IN);
    // The slide began at time 0 and is over by 260 ms; the keyboard then rests at anchorY.
    set_time(260);
    screen_keyboard_update();
    EXPECT_EQ(g_screenKeyboardState, KEYBOARD_SHOWN);
    EXPECT_EQ(g_screenKeyboard.y, 100);
    EXPECT_EQ(screen_keyboard_top(), 100);
    press(KEY_ACTION_CLOSE);
    EXPECT_EQ(g_screenKeyboardState, KEYBOARD_SLIDING_OUT);
    set_time(520);
    screen_keyboard_update();
    EXPECT_EQ(g_screenKeyboardState, KEYBOARD_HIDDEN);
    // Hidden means parked with its top at the lower edge of the screen.
    EXPECT_EQ(g_screenKeyboard.y, settings_screen_height());
    screen_keyboard_show();
    set_time(800);
    screen_keyboard_update();
    // Enter in a single-line field starts the same slide out as the close key.
    g_screenKeyboard.fieldSingleLine = true;
    press(KEY_ACTION_ENTER);
    EXPECT_EQ(g_screenKeyboardState, KEYBOARD_SLIDING_OUT);
}

} // namespace
