#include "session/session_standin.h"

#include <algorithm>

#include "core/thread_task.h"
#include "icewin/ice_win_standin.h"

GameHud* g_hud = nullptr;
int32_t g_viewTimerValue = 0;
ThreadTask* g_lakeLoadTask = nullptr;
ThreadTask* g_participantsTask = nullptr;
TimerHandle g_viewTimerHandles[3] = {0, 0, 0};
int32_t g_inGameViewConstant = 0;

int load_lake_content(void*, int) {
    return 100;
}

void stop_own_human_task() {}

int load_hud_bar_sprites(ThreadTask* task) {
    if (!g_hud) g_hud = new GameHud();
    if (!g_iceWin) g_iceWin = new IceWin();
    if (task) task->progress = 20.0;
    return 0;
}

void delete_in_game_view() {}

void delete_action_menu() {}

int GameHud::update() {
    return 0;
}

bool GameHud::isCursorOnCloseButton() {
    return false;
}

bool GameHud::coversPoint(int, int) {
    return false;
}

void hud_layout_chat() {}
void hud_layout_ice_view() {}
void hud_show_time_to_go_home() {}
void hud_show_competition_over() {}
void hud_show_too_late_for_records() {}
void handle_game_input(bool, bool) {}
void update_lake_and_listener() {}
void draw_lake_view(bool, bool) {}
void update_camera_offset() {}
void draw_lake_map_position() {}
void draw_lake_map_overlay(int) {}
void reset_view_camera_moves() {}
void enable_action_menu() {}
void layout_action_menu(int) {}
void layout_map_action_menu() {}
void layout_observer_action_menu() {}
void follow_participant(int) {}
void draw_dimmed_backdrop(TextureWrapper*) {}

bool view_follows_own_human() {
    return false;
}

bool action_menu_entry_enabled(int) {
    return true;
}

void action_menu_set_entry_enabled(int, bool) {}

void GameHud::setChatPaneRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode) {
    const int32_t values[5] = {x, y, width, height, mode};
    std::copy(values, values + 5, chatPane);
}

void GameHud::setChatInputRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t values[4] = {x, y, width, height};
    std::copy(values, values + 4, chatInput);
}
