#pragma once
// Stand-in for the layouts of the map and observer action menus: they lay
// out nothing yet. The dimmed backdrop of the
// ice-hole view is real (dimmed_backdrop.cpp).

#include <cstdint>

#include "core/timer.h"
#include "session/game.h"

class TextureWrapper;

void layout_map_action_menu();
void layout_observer_action_menu();
// Draws the grabbed lake picture at half brightness over the screen.
void draw_dimmed_backdrop(TextureWrapper* backdrop);
