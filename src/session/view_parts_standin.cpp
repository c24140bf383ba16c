#include "session/view_parts_standin.h"

#include "session/in_game_camera.h"

void start_auto_spectator(int) {}

void toggle_view_mode() {}

void update_spectator_camera(camera* view) {
    place_bird_view(view);
}

bool hud_is_cursor_on_panes() {
    return false;
}

int hud_command_menu_press_state(int* outKind) {
    if (outKind) *outKind = 0;
    return 0;
}

int hud_spectator_menu_press_state(int* outKind) {
    if (outKind) *outKind = 0;
    return 0;
}

bool host_shows_names() {
    return true;
}
