#include "menus/frontend/end_screen.h"

#include <cmath>

#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/timer.h"
#include "lake/lake_file.h"
#include "render/font.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/widgets/menu_input.h"

namespace {

// One line of the credits: its font (0 heading, 1 name, 2 notice), the
// offset from the block's top and the column.
struct CreditLine {
    int kind;
    int32_t y;
    int32_t column;
    const char* text;
};

const CreditLine CREDITS[] = {
    {0, 0, 0, "Pro Vetrki 2"},
    {1, 50, 0, "The Pro Vetrki 2 team"},
    {0, 130, 0, "Programming"},
    {1, 175, 0, "Game engine, menus and network"},
    {1, 200, 0, "Lake world and fish"},
    {0, 270, 0, "Graphics"},
    {1, 315, 0, "Generated lakes, huts and pictures"},
    {0, 385, 0, "Sound and music"},
    {1, 430, 0, "Synthesised effects and tunes"},
    {0, 520, 0, "Libraries and fonts"},
    {1, 565, 0, "SDL2 - Simple DirectMedia Layer"},
    {2, 595, 0, "Copyright (C) 1997-2023 Sam Lantinga. zlib licence: this software is provided"},
    {2, 615, 0,
     "'as-is', without any express or implied warranty; it may be used for any purpose,"},
    {2, 635, 0,
     "altered and redistributed freely, subject to the zlib licence's three conditions."},
    {1, 675, 0, "Ogg Vorbis - libogg and libvorbis"},
    {2, 705, 0,
     "Copyright (c) 2002-2020 Xiph.org Foundation. Redistribution and use in source and"},
    {2, 725, 0, "binary forms, with or without modification, are permitted provided that the"},
    {2, 745, 0,
     "copyright notice, this list of conditions and the disclaimer are retained, and the"},
    {2, 765, 0,
     "name of the Xiph.org Foundation is not used to endorse products without permission."},
    {2, 785, 0,
     "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS 'AS IS' AND ANY"},
    {2, 805, 0, "EXPRESS OR IMPLIED WARRANTIES ARE DISCLAIMED."},
    {1, 845, 0, "DejaVu fonts"},
    {2, 875, 0,
     "Bitstream Vera Fonts Copyright (c) 2003 Bitstream, Inc.; DejaVu changes are in the"},
    {2, 895, 0, "public domain. The fonts may be used, copied and distributed under the Bitstream"},
    {2, 915, 0, "Vera licence, provided the copyright and licence notices are kept."},
    {0, 1000, 0, "Thank you for playing!"},
    {1, 1060, 0, "Pro Vetrki 2"},
};
constexpr int32_t CREDITS_HEIGHT = 1100;
// Offsets above are in fifths of this spread: the fonts of wide screens need 7.
constexpr int32_t CREDITS_SPREAD = 7;

class EndScreenState : public MenuScreen {
public:
    EndScreenState() : MenuScreen(MENU_END_SCREEN) {}
    ~EndScreenState() override { exit(); }

    void enter() override {
        lake_list_free_items();
        menu_background_enter("loppu");
        scroll_ = EndScreenScroll();
        scroll_.lastTick = ui_game_time();
    }

    void execute() override {
        drawScreen();
        const int32_t x = (settings_screen_width() - 580) / 2;
        const int32_t y = settings_screen_height() + scroll_.offset;
        const bool scrolledOut = end_screen_credits_draw(x, y);
        end_screen_credits_draw(x + 1, y - 1);
        const bool key = g_keyQueue.count > 0;
        // A short tap leaves; a long press or a drag only scrolls.
        const bool tap =
            g_leftButton.released && left_press_duration() < 200 && g_dragDistance < 25.0f;
        if (scrolledOut || key || tap || g_lakeCheckRun) {
            if (g_soundSystem && g_menuMusicInstance > 0)
                g_soundSystem->fadeTo(g_menuMusicInstance, 1700, 0.0);
            goToState(MENU_QUIT);
        }
        program_draw_save_failure_warning();
        float swingY = 0.0f;
        if (g_leftButton.released) get_pointer_swing(nullptr, &swingY);
        end_screen_scroll_step(&scroll_, ui_left_down(), g_leftButton.released,
                               left_press_duration(), g_dragDistance, ui_pointer_y(), swingY,
                               ui_game_time());
        drawPointerLast();
    }

    void exit() override {
        if (scroll_.speedTimer && g_gameTimer) g_gameTimer->remove(scroll_.speedTimer);
        scroll_.speedTimer = 0;
        menu_screen_exit();
    }

protected:
    // The fade-out keeps the credits standing.
    void drawOwnTransition() override {
        drawScreen();
        end_screen_credits_draw((settings_screen_width() - 580) / 2,
                                settings_screen_height() + scroll_.offset);
    }

private:
    static void drawScreen() { menu_background_draw(); }

    EndScreenScroll scroll_;
};

} // namespace

void end_screen_scroll_step(EndScreenScroll* s, bool held, bool released, uint32_t heldMs,
                            float dragDistance, int32_t pointerY, float swingY, uint32_t now) {
    if (held) {
        if (!s->holding) {
            s->holding = true;
            s->lastPointerY = pointerY;
        }
        // A long still press stops the credits where they are.
        if (heldMs >= 500 && dragDistance < 25.0f) {
            if (s->speedTimer && g_gameTimer) g_gameTimer->remove(s->speedTimer);
            s->speedTimer = 0;
            s->speed = 0;
        }
        s->offset += pointerY - s->lastPointerY;
        s->lastPointerY = pointerY;
    }
    if (released) {
        s->holding = false;
        // A flick runs on at 1.5 times its swing and slows down over a second.
        if (s->speedTimer && g_gameTimer) g_gameTimer->remove(s->speedTimer);
        s->speedTimer = 0;
        const int32_t start = static_cast<int32_t>(std::lround(1.5 * swingY + s->speed));
        s->speed = start;
        if (g_gameTimer) s->speedTimer = g_gameTimer->add(start, 0, 1000, &s->speed, TIMER_KEEP);
    }
    if (!held && now - s->lastTick >= 9) {
        s->lastTick = now;
        const bool flickRuns =
            s->speedTimer && g_gameTimer && !g_gameTimer->isFinished(s->speedTimer);
        if (!flickRuns) --s->offset;
        s->remainder += s->speed;
        s->offset += s->remainder / 100;
        s->remainder %= 100;
    }
    if (s->offset > 0) s->offset = 0;
}

bool end_screen_credits_draw(int32_t x, int32_t y) {
    for (const CreditLine& line : CREDITS) {
        font* f = line.kind == 0 ? g_largeFont : line.kind == 1 ? g_isoFont : g_mainFont;
        if (!f) continue;
        if (line.kind == 2)
            f->set_color(240, 240, 100);
        else
            f->set_color(230, 230, 230);
        f->draw_text(x + line.column, y + line.y * CREDITS_SPREAD / 5, line.text);
    }
    return y + CREDITS_HEIGHT * CREDITS_SPREAD / 5 < 0;
}

State* end_screen_create(int32_t id) {
    (void)id;
    return new EndScreenState();
}
