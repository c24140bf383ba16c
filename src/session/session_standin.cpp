#include "session/session_standin.h"

int32_t g_viewTimerValue = 0;
TimerHandle g_viewTimerHandles[3] = {0, 0, 0};
int32_t g_inGameViewConstant = 0;

void delete_in_game_view() {}

void delete_action_menu() {}

void hud_layout_chat() {}
void hud_layout_ice_view() {}
void handle_game_input(bool, bool) {}
void update_lake_and_listener() {}
void draw_lake_view(bool, bool) {}
void update_camera_offset() {}
void reset_view_camera_moves() {}
void enable_action_menu() {}
void layout_action_menu(int) {}
void layout_map_action_menu() {}
void layout_observer_action_menu() {}
void follow_participant(int) {}

bool view_follows_own_human() {
    return false;
}

bool action_menu_entry_enabled(int) {
    return true;
}

void action_menu_set_entry_enabled(int, bool) {}
