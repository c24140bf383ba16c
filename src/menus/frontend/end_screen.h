#pragma once
// The end screen (state 11): the credits scroll up over loppu.pcx, with the
// licence notices of the libraries and fonts the game ships, and the screen
// then goes to MENU_QUIT (14), on which the program ends.

#include <cstdint>

#include "core/timer.h"

class State;

// The credits' scroll: the offset (0 or negative) and the flick's speed in
// hundredths of a pixel per tick, run down by a game-Timer entry.
struct EndScreenScroll {
    int32_t offset = 0;
    int32_t speed = 0;
    int32_t remainder = 0;
    TimerHandle speedTimer = 0;
    uint32_t lastTick = 0;
    bool holding = false;
    int32_t lastPointerY = 0;
};
// One frame of the scroll: held and released are the left button's, heldMs
// and dragDistance the press's duration and path, swingY the pointer's
// vertical swing at the release, now the game time in ms.
void end_screen_scroll_step(EndScreenScroll* s, bool held, bool released, uint32_t heldMs,
                            float dragDistance, int32_t pointerY, float swingY, uint32_t now);

// Draws the credits block with its top-left corner at (x, y); true when its
// last line lies above the top of the screen.
bool end_screen_credits_draw(int32_t x, int32_t y);
// The licence of the Ogg Vorbis libraries, whole, as the credits show it.
const char* end_screen_vorbis_licence();

State* end_screen_create(int32_t id);
