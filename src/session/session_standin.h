#pragma once
// Stand-in for the HUD chat's layouts and the map and observer action
// menus: none of them lays out anything yet. The dimmed backdrop of the
// ice-hole view is real (dimmed_backdrop.cpp).

#include <cstdint>

#include "core/timer.h"
#include "session/game.h"

class TextureWrapper;

// The HUD chat's layouts for the lake view and the ice-hole view.
void hud_layout_chat();
void hud_layout_ice_view();
void layout_map_action_menu();
void layout_observer_action_menu();
// Draws the grabbed lake picture at half brightness over the screen.
void draw_dimmed_backdrop(TextureWrapper* backdrop);
