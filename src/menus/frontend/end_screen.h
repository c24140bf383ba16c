#pragma once
// The end screen (state 11): the credits scroll up over loppu.pcx, with the
// licence notices of the libraries and fonts the game ships, and the screen
// then goes to MENU_QUIT (14), on which the program ends.

#include <cstdint>

class State;

// Draws the credits block with its top-left corner at (x, y); true when its
// last line lies above the top of the screen.
bool end_screen_credits_draw(int32_t x, int32_t y);

State* end_screen_create(int32_t id);
