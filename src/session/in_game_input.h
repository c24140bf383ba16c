#pragma once
// The player's keys, wheel, clicks and drags on the lake view: zoom, the
// spectator keys, walking the own human to a clicked point or hole, marking
// a spot to drill, the walk-mark upkeep, the pan and map drag input, and
// entering the ice-hole view once the own human sits at its hole.

#include <cstdint>

class human;

// Key codes the input step takes.
constexpr int32_t KEY_CODE_PAGE_UP = 1033;
constexpr int32_t KEY_CODE_PAGE_DOWN = 1034;
constexpr int32_t KEY_CODE_F8 = 1119;
constexpr int32_t KEY_CODE_F9 = 1120;

// The zoom-in before the ice-hole view opens, game ms.
constexpr int32_t ICE_ENTRY_MS = 2300;

// The per-frame input step of mode 20; 0.
int handle_game_input(bool hudClaimsPointer, bool teammateSelected);

// Set when the session asks the mode machine for the ice-hole view; the
// mode machine takes (and clears) it.
extern uint8_t g_holeViewRequest;
bool take_hole_view_request();

void enter_hole_view_if_seated();
bool own_human_is_controlled();
// The HUD's selected team member (the own human first, then its
// teammates); null when none is selected or it no longer exists.
human* hud_selected_member();
bool select_clicked_team_member(int32_t x, int32_t y);
bool order_team_member_walk(human* who, int32_t x, int32_t y);

// The endurance gauge on the first bar item: grey up to the shorter of the
// fatigue and the threshold level, red from the threshold to the fatigue
// beyond it; pixels from the bottom of a gauge of the height.
struct EnduranceGauge {
    int32_t grey = 0;
    int32_t redFrom = 0, redTo = 0;
};
EnduranceGauge endurance_gauge_lengths(double endurance, double threshold, int32_t height);
void draw_endurance_gauge();
// The lake-view pieces over the ice-hole view, every frame of mode 21.
void draw_hole_view_overlay();

// The own human's animation classes.
bool anim_fishing_at_hole(int32_t a);
bool anim_at_hole_or_taking_up(int32_t a);
