#pragma once
// Shared pieces of the widget tests: a recording device with the installed
// content, a font of fixed metrics (every glyph 8 x 16), and frame input
// driven directly: the pointer, the buttons' edges of one frame, the wheel,
// the key queue and the game clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../render/surface_test_util.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/timer.h"
#include "render/font.h"
#include "render/sprite.h"

namespace ui_test {

constexpr int32_t GLYPH_W = 8;
constexpr int32_t GLYPH_H = 16;

// One frame of input: the pointer and what the left and right buttons did.
struct Frame {
    int32_t x = 0, y = 0;
    bool leftDown = false, leftPressed = false, leftReleased = false;
    bool rightDown = false, rightPressed = false, rightReleased = false;
    int32_t wheel = 0;
};

inline void apply(const Frame& f) {
    g_pointerX = f.x;
    g_pointerY = f.y;
    g_pointerUnseen = 0;
    g_leftButton.previousHeld = f.leftDown;
    g_leftButton.pressed = f.leftPressed;
    g_leftButton.released = f.leftReleased;
    g_leftButton.clicked = 0;
    if (f.leftPressed) {
        g_leftButton.pressX = f.x;
        g_leftButton.pressY = f.y;
    }
    g_rightButton.previousHeld = f.rightDown;
    g_rightButton.pressed = f.rightPressed;
    g_rightButton.released = f.rightReleased;
    g_mouseWheel = f.wheel;
}

inline void hover(int32_t x, int32_t y) {
    apply({x, y});
}
inline void press(int32_t x, int32_t y) {
    apply({x, y, true, true, false});
}
inline void hold(int32_t x, int32_t y) {
    apply({x, y, true, false, false});
}
inline void release(int32_t x, int32_t y) {
    apply({x, y, false, false, true});
}

// Game and real clocks together, both Timers advanced.
inline void set_time(uint32_t ms) {
    g_gameTime = ms;
    if (g_gameTimer) g_gameTimer->update(ms);
    if (g_realTimer) g_realTimer->update(ms);
}

class WidgetTest : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        reset_input_state();
        key_queue_clear();
        g_gameTimer = new Timer();
        g_realTimer = new Timer();
        set_time(0);
        open_recording();
        ASSERT_EQ(glyphs.allocate_frames(GLYPH_W, GLYPH_H, FONT_FULL_GLYPHS), 0);
        std::fill(glyphs.pixels.begin(), glyphs.pixels.end(), uint8_t{255});
        ASSERT_EQ(testFont.set_up(&glyphs, FONT_KIND_CYRILLIC), 0);
        for (font** f : shared_fonts())
            *f = &testFont;
    }
    void TearDown() override {
        for (font** f : shared_fonts())
            *f = nullptr;
        reset_input_state();
        key_queue_clear();
        delete g_gameTimer;
        g_gameTimer = nullptr;
        delete g_realTimer;
        g_realTimer = nullptr;
        g_gameTime = 0;
        SurfaceTest::TearDown();
    }

    // The shared fonts the widgets pick for themselves.
    static std::vector<font**> shared_fonts() {
        return {&g_mainFont, &g_isoFont, &g_largeFont, &g_mediumFont, &g_smallFont, &g_fontW2};
    }

    sprite glyphs;
    font testFont;
};

// A sprite of one or more frames of w x h, no sheets.
inline sprite* make_sprite(int32_t w, int32_t h, int32_t frames = 1) {
    auto* s = new sprite();
    s->allocate_frames(w, h, frames);
    s->width = w;
    s->height = h;
    s->frames = frames;
    return s;
}

} // namespace ui_test
