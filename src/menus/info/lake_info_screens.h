#pragma once
// The lake info screens: the chosen lake's name, description and (from 1280
// pixels of width) its depth map (state 23), and the depth map on its own
// for smaller screens (state 24). Both return to g_lakeInfoReturnState,
// which the caller sets (the lake screen, the pause menu), and keep a
// running network game ticking.

#include <cstdint>

class State;
class font;

State* lake_info_screens_create(int32_t id);

// The description as state 23 shows it: a new copy (std::free it), wrapped
// to 1000 pixels with f for Russian and Ukrainian, else a plain copy. The
// wrap works on a copy with room for its line breaks, so a full
// description buffer is never written past. Other languages are wrapped
// only when screenRoom (pixels, 0 none) is given and a line is wider.
char* lake_info_shown_text(const char* description, int32_t language, font* f,
                           int32_t screenRoom = 0);
