/*
 * Scrolls the credits up the screen and leaves for MENU_QUIT when they have passed, or on a key or
 * a short tap. The block is drawn in three stacked pieces: a table of lines, the licence text at
 * its measured height, and a second table below it. EndScreenState draws each frame from the
 * current offset and then lets end_screen_scroll_step work out the next one from the pointer and
 * the game time. A flick's speed is run down by a game timer entry that writes straight into the
 * scroll, so that entry must be removed before the scroll goes away.
 */
#include "menus/frontend/end_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/timer.h"
#include "lake/lake_file.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/widgets/menu_input.h"

namespace {

// One line of the credits: its font (below), the offset from the block's
// top and the column: names at the block's left edge, roles beside them.
enum CreditFont { HEADING, NAME, NOTICE, MAKER, PRODUCT };
// A row with two columns is two entries with the same y. The y is not in pixels: it is scaled by
// CREDITS_SPREAD / 5 when drawn.
struct CreditLine {
    CreditFont kind;
    int32_t y;
    int32_t column;
    const char* text;
};

constexpr int32_t ROLE = 310;

// The lines above the Ogg Vorbis licence.
const CreditLine CREDITS_TOP[] = {
    {MAKER, 0, 0, "Pro Vetrki 2"},
    {NAME, 50, 0, "The Pro Vetrki 2 team"},
    {HEADING, 130, 0, "Programming"},
    {NAME, 175, 0, "Engine, menus"},
    {NAME, 175, ROLE, "Pro Vetrki 2 team"},
    {NAME, 200, 0, "Lake and fish"},
    {NAME, 200, ROLE, "Pro Vetrki 2 team"},
    {NAME, 225, 0, "Network play"},
    {NAME, 225, ROLE, "Pro Vetrki 2 team"},
    {HEADING, 295, 0, "Graphics"},
    {NAME, 340, 0, "Lakes, pictures"},
    {NAME, 340, ROLE, "made at build time"},
    {HEADING, 410, 0, "Sound and music"},
    {NAME, 455, 0, "Effects, tunes"},
    {NAME, 455, ROLE, "synthesised"},
    {HEADING, 545, 0, "Libraries and fonts"},
    {NAME, 590, 0, "SDL2"},
    {NAME, 590, ROLE, "zlib licence"},
    {NOTICE, 620, 0, "Simple DirectMedia Layer, Copyright (C) 1997-2023 Sam Lantinga."},
    {NOTICE, 640, 0, "This software is provided 'as-is', without any express or implied"},
    {NOTICE, 660, 0, "warranty; it may be used for any purpose, altered and redistributed"},
    {NOTICE, 680, 0, "freely, subject to the zlib licence's three conditions."},
    {NAME, 720, 0, "DejaVu fonts"},
    {NAME, 720, ROLE, "Vera licence"},
    {NOTICE, 750, 0, "Bitstream Vera Fonts Copyright (c) 2003 Bitstream, Inc.; DejaVu changes"},
    {NOTICE, 770, 0, "are in the public domain. The fonts may be used, copied and distributed"},
    {NOTICE, 790, 0, "under the Bitstream Vera licence, provided its notices are kept."},
    {NAME, 830, 0, "libogg, libvorbis"},
    {NAME, 830, ROLE, "Ogg Vorbis licence"},
};
// Where the licence text starts; the lines below it move down by its height.
constexpr int32_t LICENCE_Y = 860;
// These offsets count from the end of the licence text, not from the top of the block, so they
// hold whatever height the font gives the licence.
const CreditLine CREDITS_BOTTOM[] = {
    {NAME, 40, 0, "Feedback"},
    {NAME, 40, ROLE, "the game's web pages"},
    {HEADING, 130, 0, "Thank you for playing!"},
    {PRODUCT, 200, 0, "Pro Vetrki 2"},
    {NAME, 230, 0, "The Pro Vetrki 2 team"},
};
// Must stay larger than the last offset above plus its line height, as the screen ends once this
// much has passed the top.
constexpr int32_t CREDITS_BOTTOM_HEIGHT = 280;
// Offsets above are in fifths of this spread: the fonts of wide screens need 7.
constexpr int32_t CREDITS_SPREAD = 7;
// The dark band behind the credits keeps them readable on the snowy picture.
constexpr int32_t BAND_MARGIN = 24;

// The fonts for MAKER and PRODUCT fall back to another one when they are not loaded. The result
// can still be null, which the caller has to check.
font* credit_font(CreditFont kind) {
    switch (kind) {
    case HEADING:
        return g_largeFont;
    case NOTICE:
        return g_mainFont;
    case MAKER:
        return g_fontW1 ? g_fontW1 : g_largeFont;
    case PRODUCT:
        return g_smallFont ? g_smallFont : g_isoFont;
    default:
        return g_isoFont;
    }
}

void draw_credit_lines(const CreditLine* lines, size_t count, int32_t x, int32_t y) {
    for (size_t i = 0; i < count; ++i) {
        const CreditLine& line = lines[i];
        font* f = credit_font(line.kind);
        if (!f) continue;
        if (line.kind == NOTICE)
            f->set_color(240, 240, 100);
        else
            f->set_color(230, 230, 230);
        // Multiplied before dividing to stay exact in integers: an offset of 175 gives 175 * 7 / 5
        // = 245 pixels.
        f->draw_text(x + line.column, y + line.y * CREDITS_SPREAD / 5, line.text);
    }
}

// Zero without the font, in which case the licence is not drawn either and the bottom lines move
// up into its place.
int32_t licence_height() {
    return g_mainFont ? g_mainFont->text_height(end_screen_vorbis_licence()) : 0;
}

// The band spans the credits' columns and their widest notice line.
void draw_credits_band() {
    // The same left edge as the credits get in execute: on a screen 1024 wide, (1024 - 580) / 2 =
    // 222. Change them together or the text leaves its band.
    const int32_t x = (settings_screen_width() - 580) / 2;
    int32_t width = 580;
    if (g_mainFont) {
        // Notices start at the left edge and may run past the 580 of the columns, so the band
        // grows to the right only.
        width = std::max(width, g_mainFont->text_width(end_screen_vorbis_licence()));
        for (const CreditLine& line : CREDITS_TOP)
            if (line.kind == NOTICE) width = std::max(width, g_mainFont->text_width(line.text));
    }
    // Blending lets the picture show through the band, and with the depth test and depth writes
    // off it neither gets hidden by nor hides anything through the depth buffer.
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
    set_render_switch(RENDER_SWITCH_VERTEX_ALPHA, 1);
    set_render_switch(RENDER_SWITCH_Z_TEST, 0);
    set_render_switch(RENDER_SWITCH_Z_WRITE, 0);
    fill_rect_2d(x - BAND_MARGIN, 0, x + width + BAND_MARGIN, settings_screen_height() - 1, 0x0000,
                 0.0f, 0.5f);
}

} // namespace

const char* end_screen_vorbis_licence() {
    return "Copyright (c) 2002-2020 Xiph.org Foundation\n"
           "\n"
           "Redistribution and use in source and binary forms, with or without\n"
           "modification, are permitted provided that the following conditions\n"
           "are met:\n"
           "\n"
           "- Redistributions of source code must retain the above copyright\n"
           "notice, this list of conditions and the following disclaimer.\n"
           "\n"
           "- Redistributions in binary form must reproduce the above copyright\n"
           "notice, this list of conditions and the following disclaimer in the\n"
           "documentation and/or other materials provided with the distribution.\n"
           "\n"
           "- Neither the name of the Xiph.org Foundation nor the names of its\n"
           "contributors may be used to endorse or promote products derived from\n"
           "this software without specific prior written permission.\n"
           "\n"
           "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS\n"
           "``AS IS'' AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT\n"
           "LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR\n"
           "A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE FOUNDATION\n"
           "OR CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL,\n"
           "SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT\n"
           "LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE,\n"
           "DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY\n"
           "THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT\n"
           "(INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE\n"
           "OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.";
}

namespace {

class EndScreenState : public MenuScreen {
public:
    EndScreenState() : MenuScreen(MENU_END_SCREEN) {}
    // Covers a state destroyed without leaving it first. Running exit twice does not remove the
    // timer entry twice, because the first run zeroes the handle.
    ~EndScreenState() override { exit(); }

    void enter() override {
        lake_list_free_items();
        menu_background_enter("loppu");
        // Offset 0 puts the top of the block at the screen height, so the credits start just below
        // the visible area.
        scroll_ = EndScreenScroll();
        scroll_.lastTick = ui_game_time();
    }

    void execute() override {
        drawScreen();
        const int32_t x = (settings_screen_width() - 580) / 2;
        const int32_t y = settings_screen_height() + scroll_.offset;
        const bool scrolledOut = end_screen_credits_draw(x, y);
        // A second pass one pixel right and up thickens the letters. Only the first pass decides
        // whether the credits have scrolled out.
        end_screen_credits_draw(x + 1, y - 1);
        const bool key = g_keyQueue.count > 0;
        // A short tap leaves; a long press or a drag only scrolls.
        const bool tap =
            g_leftButton.released && left_press_duration() < 200 && g_dragDistance < 25.0f;
        // With g_lakeCheckRun set the screen leaves on its first frame, without waiting for input.
        if (scrolledOut || key || tap || g_lakeCheckRun) {
            if (g_soundSystem && g_menuMusicInstance > 0)
                g_soundSystem->fadeTo(g_menuMusicInstance, 1700, 0.0);
            goToState(MENU_QUIT);
        }
        program_draw_save_failure_warning();
        float swingY = 0.0f;
        if (g_leftButton.released) get_pointer_swing(nullptr, &swingY);
        // Stepped after drawing, so a change of offset shows on the next frame.
        end_screen_scroll_step(&scroll_, ui_left_down(), g_leftButton.released,
                               left_press_duration(), g_dragDistance, ui_pointer_y(), swingY,
                               ui_game_time());
        drawPointerLast();
    }

    void exit() override {
        // The entry holds a pointer to scroll_.speed and would go on writing there after this
        // object is gone.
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
    static void drawScreen() {
        menu_background_draw();
        draw_credits_band();
    }

    EndScreenScroll scroll_;
};

} // namespace

// Held, the offset follows the pointer and the timed part below stands still. Released, the
// credits coast on the flick's speed, then return to their own slow climb.
void end_screen_scroll_step(EndScreenScroll* s, bool held, bool released, uint32_t heldMs,
                            float dragDistance, int32_t pointerY, float swingY, uint32_t now) {
    if (held) {
        // The first held frame only notes where the pointer is; otherwise the credits would jump
        // by the distance from the previous press.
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
        // Speed left from an earlier flick is added: a swing of 200 with 50 left gives 350, that
        // is 3.5 pixels a tick. A downward swing is positive and moves the credits back down.
        const int32_t start = static_cast<int32_t>(std::lround(1.5 * swingY + s->speed));
        s->speed = start;
        if (g_gameTimer) s->speedTimer = g_gameTimer->add(start, 0, 1000, &s->speed, TIMER_KEEP);
    }
    // At most one step per call and at least 9 ms apart; a slow frame is not caught up. The
    // unsigned subtraction stays right when the clock wraps.
    if (!held && now - s->lastTick >= 9) {
        s->lastTick = now;
        const bool flickRuns =
            s->speedTimer && g_gameTimer && !g_gameTimer->isFinished(s->speedTimer);
        // The steady climb of one pixel a tick pauses while a flick is running, so it doesn't work
        // against the flick.
        if (!flickRuns) --s->offset;
        // Carries the hundredths over: at speed 250 the offset moves 2 and keeps 50, and the next
        // tick makes 300 and moves 3. Division truncates towards zero, so negative speeds work the
        // same way.
        s->remainder += s->speed;
        s->offset += s->remainder / 100;
        s->remainder %= 100;
    }
    // The credits can't be pulled down below their starting place.
    if (s->offset > 0) s->offset = 0;
}

// The licence starts 860 * 7 / 5 = 1204 pixels below y and keeps the font's own line spacing; only
// the table offsets are spread.
bool end_screen_credits_draw(int32_t x, int32_t y) {
    draw_credit_lines(CREDITS_TOP, std::size(CREDITS_TOP), x, y);
    const int32_t licenceY = y + LICENCE_Y * CREDITS_SPREAD / 5;
    const int32_t height = licence_height();
    if (g_mainFont) {
        // Line by line, so lines off the screen are skipped.
        g_mainFont->set_color(240, 240, 100);
        // The height one more line adds, which need not equal the height of a single line.
        const int32_t step = g_mainFont->text_height("a\na") - g_mainFont->text_height("a");
        const char* line = end_screen_vorbis_licence();
        // Empty lines draw nothing but still move lineY on, which keeps the gaps between
        // paragraphs. The last line has no newline and ends the loop.
        for (int32_t lineY = licenceY; *line; lineY += step) {
            const char* end = std::strchr(line, '\n');
            const std::string text = end ? std::string(line, end) : std::string(line);
            if (!text.empty()) g_mainFont->draw_text(x, lineY, text.c_str());
            if (!end) break;
            line = end + 1;
        }
    }
    draw_credit_lines(CREDITS_BOTTOM, std::size(CREDITS_BOTTOM), x, licenceY + height);
    // The bottom part counts as 280 * 7 / 5 = 392 pixels. With a licence 600 high, this turns true
    // once y is below -(1204 + 600 + 392) = -2196.
    return licenceY + height + CREDITS_BOTTOM_HEIGHT * CREDITS_SPREAD / 5 < 0;
}

State* end_screen_create(int32_t id) {
    (void)id;
    return new EndScreenState();
}
