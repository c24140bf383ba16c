/*
 * Feeds made-up key codes and pointer positions to the input code and checks the globals it leaves
 * behind. Key tests fill g_keyQueue and then pop from it or compare its contents. Pointer tests
 * work in two stages: set_pointer_position stores the position and held buttons at once, and
 * update_input_state, called through frame(), turns them into presses, releases, clicks, drags and
 * swings. This state is global, so both fixtures reset it before and after a test.
 */
#include "core/input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app_lifecycle.h"
#include "app_test_home.h"
#include "core/settings.h"
#include "platform/window.h"

namespace {

// Copies the filled part of the queue, oldest code first, without popping anything.
std::vector<int> queued() {
    std::vector<int> out(g_keyQueue.keys, g_keyQueue.keys + g_keyQueue.count);
    return out;
}

// The copy comes from malloc; the tests hand it to text_input_append and do not free it
// themselves.
char* heap_text(const char* text) {
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

class KeyQueueTest : public ::testing::Test {
protected:
    void SetUp() override { reset_input_state(); }
    void TearDown() override { reset_input_state(); }
};

TEST_F(KeyQueueTest, HoldsAtMostAThousandCodesOldestFirst) {
    // Five codes more than fit. Codes count up from 1, so popping 1 and then 2 proves that the
    // late ones were dropped and did not overwrite the oldest.
    for (int i = 0; i < KEY_QUEUE_SIZE + 5; ++i)
        key_queue_push(i % 100 + 1, false);
    EXPECT_EQ(g_keyQueue.count, KEY_QUEUE_SIZE);
    // A full queue refuses both calls: the next pop gives 1, not 77. After two pops there is room,
    // and the same push to the front works.
    key_queue_push_front(77);
    key_queue_push_special(platform::VK_UP);
    EXPECT_EQ(g_keyQueue.count, KEY_QUEUE_SIZE);
    EXPECT_EQ(key_queue_pop(), 1);
    EXPECT_EQ(key_queue_pop(), 2);
    key_queue_push_front(77);
    EXPECT_EQ(key_queue_pop(), 77);
    EXPECT_EQ(key_queue_pop(), 3);
    key_queue_clear();
    EXPECT_EQ(key_queue_pop(), 0);
    char* text = heap_text("abc");
    // Leaves one free slot, so only the first letter of "abc" gets in.
    for (int i = 0; i < KEY_QUEUE_SIZE - 1; ++i)
        key_queue_push('x', false);
    text_input_append(text);
    EXPECT_EQ(g_keyQueue.count, KEY_QUEUE_SIZE);
    EXPECT_EQ(g_keyQueue.keys[KEY_QUEUE_SIZE - 1], 'a');
}

TEST_F(KeyQueueTest, ConvertedCodesKeepOnlyTheFinnishAndSwedishLetters) {
    // An empty list means that the code is dropped. With convert set, codes up to 127 pass
    // unchanged, while higher ones are either translated or dropped; without it they go in as they
    // are.
    struct Case {
        int code;
        bool convert;
        std::vector<int> queued;
    } cases[] = {
        {0xC4, true, {0x8E}},  {0xC5, true, {0x8F}}, {0xD6, true, {0x99}}, {0xE4, true, {0x84}},
        {0xE5, true, {0x86}},  {0xF6, true, {0x94}}, {0xDF, true, {}},     {0xC8, true, {}},
        {0xFF, true, {}},      {'a', true, {'a'}},   {127, true, {127}},   {0xC4, false, {0xC4}},
        {1038, false, {1038}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        key_queue_clear();
        key_queue_push(c.code, c.convert);
        EXPECT_EQ(queued(), c.queued);
    }
}

// VK_UP is 38 and becomes 1038, VK_F5 is 116 and becomes 1116. key_queue_push_front adds nothing,
// so its caller passes the finished code.
TEST_F(KeyQueueTest, SpecialKeysArePlusAThousandAndPushFrontGoesFirst) {
    key_queue_push('a', false);
    key_queue_push_special(platform::VK_UP);
    key_queue_push_special(platform::VK_F5);
    key_queue_push_front(1027);
    EXPECT_EQ(queued(), (std::vector<int>{1027, 'a', 1038, 1116}));
}

TEST_F(KeyQueueTest, PastedTextSkipsBackspaceAndLineEnds) {
    // The last byte must arrive as 0x84 (132), not as the negative number a signed char would
    // give, and it is not converted.
    text_input_append(heap_text("a\bb\r\nc\x84"));
    text_input_append(nullptr);
    EXPECT_EQ(queued(), (std::vector<int>{'a', 'b', 'c', 0x84}));
}

// Pointer input on the logical screen of a fresh settings object (1280 x 720).
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_settings = new Settings();
        reset_input_state();
    }
    void TearDown() override {
        // The reset below runs with g_settings already null, so reset_input_state must not come to
        // depend on the settings.
        delete g_settings;
        g_settings = nullptr;
        reset_input_state();
    }
    // One frame: the pointer updates of the frame, then the input step.
    void frame(uint32_t time) { update_input_state(time); }

    // As a member it is built before SetUp creates the settings and destroyed after TearDown has
    // deleted them.
    AppTestHome home;
};

TEST_F(PointerTest, PositionIsInLogicalPixelsAndSeenFromTheThirdUpdate) {
    set_pointer_position(0, 0, 0.5, 0.5);
    EXPECT_EQ(g_pointerX, 640);
    EXPECT_EQ(g_pointerY, 360);
    EXPECT_EQ(g_pointerUnseen, 1);
    set_pointer_position(0, 0, 1.0, 1.0);
    EXPECT_EQ(g_pointerX, 1280);
    EXPECT_EQ(g_pointerY, 720);
    EXPECT_EQ(g_pointerUnseen, 1);
    // 0.0004 * 1280 is 0.512 and gives pixel 1: positions are rounded, not cut off.
    set_pointer_position(0, 0, 0.0004, 0.0);
    EXPECT_EQ(g_pointerX, 1);
    EXPECT_EQ(g_pointerUnseen, 0);
    EXPECT_EQ(g_pointerUpdates, 3);
    frame(0);
    EXPECT_EQ(g_pointerUpdates, 0);
}

TEST_F(PointerTest, AspectRatioAdjustMapsThePictureAreaAndDropsButtonsOutsideIt) {
    // Mode 1 stretches the middle 80% of the width over 1280 pixels: 0.85 gives (0.85 - 0.1) / 0.8
    // * 1280 = 1200. Mode 2 does so with the middle 60%: 0.35 gives (0.35 - 0.2) / 0.6 * 1280 =
    // 320. Positions outside the picture are not clamped.
    struct Case {
        int adjust;
        double x;
        int pixelX;
        bool buttons;
    } cases[] = {
        {0, 0.05, 64, true},
        {1, 0.05, -79, false}, // the leftmost tenth lies left of the
                               // picture
        {1, 0.1, 0, true},
        {1, 0.5, 640, true},
        {1, 0.85, 1200, true},
        {1, 0.95, 1360, false},
        {2, 0.35, 320, true},
        {2, 0.81, 1301, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        g_settings->AspectRatioAdjust = c.adjust;
        // Both buttons are passed as down for every row, so a 0 afterwards also shows that a
        // button held in the row before is let go.
        set_pointer_position(1, 1, c.x, 0.5);
        EXPECT_EQ(g_pointerX, c.pixelX);
        EXPECT_EQ(g_leftHeld, c.buttons ? 1 : 0);
        EXPECT_EQ(g_rightHeld, c.buttons ? 1 : 0);
    }
}

TEST_F(PointerTest, PressAndReleaseBetweenTwoFramesGiveOneHeldFrameThenAClick) {
    set_pointer_position(0, 0, 0.25, 0.25);
    frame(0);
    set_pointer_position(1, 0, 0.25, 0.25);
    // The button is up again before any frame ran. g_clickLatch keeps the press for the next step,
    // which uses it up and reports the button as held; the release and click follow one frame
    // later.
    set_pointer_position(0, 0, 0.25, 0.25);
    EXPECT_EQ(g_clickLatch, 1);
    frame(16);
    EXPECT_EQ(g_leftButton.pressed, 1);
    EXPECT_EQ(g_leftButton.released, 0);
    EXPECT_EQ(g_leftButton.previousHeld, 1);
    EXPECT_EQ(g_clickLatch, 0);
    frame(32);
    EXPECT_EQ(g_leftButton.pressed, 0);
    EXPECT_EQ(g_leftButton.released, 1);
    EXPECT_EQ(g_leftButton.clicked, 1);
    frame(48);
    EXPECT_EQ(g_leftButton.released, 0);
    EXPECT_EQ(g_leftButton.clicked, 0);
}

TEST_F(PointerTest, AReleaseAwayFromThePressPixelIsNoClick) {
    set_pointer_position(1, 1, 0.5, 0.5);
    frame(0);
    EXPECT_EQ(g_leftButton.pressed, 1);
    EXPECT_EQ(g_rightButton.pressed, 1);
    EXPECT_EQ(g_rightButton.pressX, 640);
    // One pixel to the right, 641 instead of 640, is enough to lose the click.
    set_pointer_position(0, 0, 0.5 + 1.0 / 1280, 0.5);
    frame(16);
    EXPECT_EQ(g_leftButton.released, 1);
    EXPECT_EQ(g_leftButton.clicked, 0);
    EXPECT_EQ(g_rightButton.released, 1);
    EXPECT_EQ(g_rightButton.clicked, 0);
}

TEST_F(PointerTest, ClickedIsNeverReportedInTwoFramesRunning) {
    set_pointer_position(1, 0, 0.5, 0.5);
    frame(0);
    set_pointer_position(0, 0, 0.5, 0.5);
    frame(16);
    ASSERT_EQ(g_leftButton.clicked, 1);
    // Held again as far as the last step knows, and up at the same pixel.
    g_leftButton.previousHeld = 1;
    // Setting previousHeld fakes a release without a new press. The click is held back because the
    // frame before reported one; at 48 the same trick clicks again.
    frame(32);
    EXPECT_EQ(g_leftButton.released, 1);
    EXPECT_EQ(g_leftButton.clicked, 0);
    g_leftButton.previousHeld = 1;
    frame(48);
    EXPECT_EQ(g_leftButton.clicked, 1);
}

TEST_F(PointerTest, DragMeasuresPathAndMovementSinceTheLastFrame) {
    // The press duration is g_gameTime minus the press time: 5000 - 4200 = 800.
    g_gameTime = 5000;
    set_pointer_position(1, 0, 100.0 / 1280, 100.0 / 720);
    frame(4200);
    EXPECT_EQ(g_leftButton.pressX, 100);
    EXPECT_EQ(g_leftPressTime, 4200u);
    EXPECT_EQ(left_press_duration(), 800u);
    set_pointer_position(1, 0, 103.0 / 1280, 104.0 / 720);
    frame(4216);
    EXPECT_FLOAT_EQ(g_dragDistance, 5.0f);
    EXPECT_EQ(left_drag_delta_x(), 3);
    // The path grows by the length of each move: 5 for (3, 4), then 10 for (6, 8). g_dragOffsetX
    // still holds the offset of the frame before, so the delta is 9 - 3 = 6.
    set_pointer_position(1, 0, 109.0 / 1280, 112.0 / 720);
    frame(4232);
    EXPECT_FLOAT_EQ(g_dragDistance, 15.0f);
    EXPECT_EQ(g_dragOffsetX, 3);
    EXPECT_EQ(left_drag_delta_x(), 6);
    set_pointer_position(0, 0, 109.0 / 1280, 112.0 / 720);
    EXPECT_EQ(left_drag_delta_x(), 0);
}

// A sample is the offset from the press point, taken once per 10 ms. The swing is the change
// between samples times ten: 0 to 50 gives 500, and 50 to -20 gives -700, the sign being kept.
// Either output pointer may be null.
TEST_F(PointerTest, SwingSamplesGiveTheLargestRecentMovement) {
    set_pointer_position(1, 0, 0.5, 0.5);
    frame(1000); // ten samples (capped) at the press point
    float x = 1, y = 1;
    get_pointer_swing(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    set_pointer_position(1, 0, 690.0 / 1280, 0.5);
    frame(1015); // one sample; the 5 ms left over are dropped
    get_pointer_swing(&x, &y);
    EXPECT_FLOAT_EQ(x, 500.0f);
    set_pointer_position(1, 0, 620.0 / 1280, 0.5);
    frame(1035); // two samples of -20
    get_pointer_swing(&x, nullptr);
    EXPECT_FLOAT_EQ(x, -700.0f);
    // The frame of the release still samples the offset, the next one (0, 0).
    set_pointer_position(0, 0, 600.0 / 1280, 0.5);
    frame(1045);
    // g_swingIndex is the next slot to write, so the newest sample lies one behind it; adding 9
    // modulo 10 steps back without going below zero.
    EXPECT_EQ(g_swingSamples[(g_swingIndex + 9) % 10][0], -40);
    frame(1055);
    EXPECT_EQ(g_swingSamples[(g_swingIndex + 9) % 10][0], 0);
    get_pointer_swing(nullptr, nullptr);
}

TEST_F(PointerTest, HiddenButtonsComeBackFromWhatTheInputStepSaw) {
    set_pointer_position(1, 1, 0.5, 0.5);
    // Set directly, because set_pointer_position takes only the left and right buttons.
    g_middleHeld = 1;
    frame(0);
    clear_frame_input();
    EXPECT_EQ(g_leftHeld + g_rightHeld + g_middleHeld, 0);
    EXPECT_EQ(g_leftButton.pressed + g_rightButton.pressed + g_middleButton.pressed, 0);
    EXPECT_FLOAT_EQ(g_dragDistance, 0.0f);
    restore_held_buttons();
    EXPECT_EQ(g_leftHeld, 1);
    EXPECT_EQ(g_rightHeld, 1);
    EXPECT_EQ(g_middleHeld, 1);
}

TEST_F(PointerTest, TravelIsMeasuredOnlyWhileTracked) {
    set_pointer_position(0, 0, 300.0 / 1280, 400.0 / 720);
    update_pointer_travel();
    EXPECT_EQ(g_pointerTravel, 0);
    g_pointerTravelTracking = 1;
    // The untracked update did not take the pointer's place as a starting point: the first tracked
    // one measures from (0, 0), and (300, 400) gives 500. Switching tracking off zeroes total and
    // delta at the next update.
    update_pointer_travel();
    EXPECT_EQ(g_pointerTravel, 500);
    EXPECT_EQ(g_pointerTravelDelta, 500);
    set_pointer_position(0, 0, 600.0 / 1280, 800.0 / 720);
    update_pointer_travel();
    EXPECT_EQ(g_pointerTravel, 1000);
    EXPECT_EQ(g_pointerTravelDelta, 500);
    g_pointerTravelTracking = 0;
    update_pointer_travel();
    EXPECT_EQ(g_pointerTravel, 0);
    EXPECT_EQ(g_pointerTravelDelta, 0);
}

} // namespace
