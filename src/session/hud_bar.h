#pragma once
// The HUD bar: the in-game column of eleven icon buttons at the right edge
// of the screen, one menu built once at start-up with the HUD and the
// ice-hole view. Its icon positions follow the screen size; the lake view
// and the ice-hole view place the icons every frame.

#include <cstdint>

class menu;
class ThreadTask;

constexpr int HUD_BAR_ITEMS = 11;

// Item roles.
constexpr int HUD_BAR_DRILL = 0;
constexpr int HUD_BAR_HOLE = 1;
constexpr int HUD_BAR_LURE = 2;
constexpr int HUD_BAR_BAIT = 3;
constexpr int HUD_BAR_ROD = 4;
constexpr int HUD_BAR_HOLE_ACTION = 5;
constexpr int HUD_BAR_BITE = 6;
constexpr int HUD_BAR_FLASHLIGHT = 7;
constexpr int HUD_BAR_LAKE_MAP = 8;
constexpr int HUD_BAR_DEPTH_MAP = 9;
constexpr int HUD_BAR_VIEW_MODE = 10;

// Placing layouts.
constexpr int HUD_BAR_PLACE_LAKE_VIEW = 0; // items 0 and 1 stay while hovered
constexpr int HUD_BAR_PLACE_SHIFTED = 1;
constexpr int HUD_BAR_PLACE_ALL = 2;

extern menu* g_hudBar;
extern int32_t g_hudBarX, g_hudBarY;
extern int32_t g_hudBarPositions[HUD_BAR_ITEMS][2];
// The x shift of the shifted layout, kept by the ice-hole view.
extern int32_t g_hudBarShiftX;

// Builds the bar, then the HUD and the ice-hole view when absent; the
// task's progress goes from 10 to 20. 0.
int load_hud_bar_sprites(ThreadTask* task);
// The bar menu alone, items added in their rows.
menu* build_hud_bar();
// The bar origin and the item positions for the screen size; every item moved.
void compute_hud_bar_positions();
void hud_bar_place_icons(int layout);
void hud_place_team_menu();
// The spectator menu's y, centred between item 2's bottom and item 7's top.
int32_t hud_place_spectator_menu();
// Frees the bar (the graphics release at shut-down).
void free_hud_bar();
