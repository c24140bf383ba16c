#include "menus/frontend/end_screen.h"

#include "core/input.h"
#include "core/settings.h"
#include "core/start_options.h"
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
        offset_ = 0;
        lastTick_ = ui_game_time();
    }

    void execute() override {
        drawScreen();
        const bool scrolledOut = end_screen_credits_draw((settings_screen_width() - 580) / 2,
                                                         settings_screen_height() + offset_);
        const bool key = g_keyQueue.count > 0;
        if (scrolledOut || key || ui_left_tap() || g_lakeCheckRun) {
            if (g_soundSystem && g_menuMusicInstance > 0)
                g_soundSystem->fadeTo(g_menuMusicInstance, 1700, 0.0);
            goToState(MENU_QUIT);
        }
        const uint32_t now = ui_game_time();
        if (!ui_left_down() && now - lastTick_ >= 9) {
            lastTick_ = now;
            --offset_;
        }
        drawPointerLast();
    }

    void exit() override { menu_screen_exit(); }

protected:
    // The fade-out keeps the credits standing.
    void drawOwnTransition() override {
        drawScreen();
        end_screen_credits_draw((settings_screen_width() - 580) / 2,
                                settings_screen_height() + offset_);
    }

private:
    static void drawScreen() { menu_background_draw(); }

    int32_t offset_ = 0;
    uint32_t lastTick_ = 0;
};

} // namespace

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
