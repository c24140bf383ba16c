#pragma once
// Stand-in for the in-game view, replaced by the in-game issue: the view
// draws and lays out nothing; the chat layout of the HUD waits for the chat.

#include <cstdint>

#include "core/timer.h"
#include "session/game.h"

class TextureWrapper;

// The three game-Timer entries the in-game view keeps (0 none).
extern TimerHandle g_viewTimerHandles[3];
// A constant of the in-game view.
extern int32_t g_inGameViewConstant;

// Deletes the in-game view object and the in-game action menu.
void delete_in_game_view();
void delete_action_menu();
// The output of the in-game view's animated game-Timer entry.
extern int32_t g_viewTimerValue;

void hud_layout_chat();
void hud_layout_ice_view();
void handle_game_input(bool inputBlocked, bool mapOpen);
void update_lake_and_listener();
void draw_lake_view(bool hudPass, bool drawLake);
void update_camera_offset();
void reset_view_camera_moves();
// Enables the in-game action menu's entries for play.
void enable_action_menu();
void layout_action_menu(int mode);
void layout_map_action_menu();
void layout_observer_action_menu();
// Follows a participant; -1 chooses automatically.
void follow_participant(int index);
// Draws the grabbed lake picture at half brightness over the screen.
void draw_dimmed_backdrop(TextureWrapper* backdrop);
// The in-game view follows the own human.
bool view_follows_own_human();
bool action_menu_entry_enabled(int index);
void action_menu_set_entry_enabled(int index, bool enabled);
