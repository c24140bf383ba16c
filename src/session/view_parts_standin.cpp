#include "session/view_parts_standin.h"

#include "session/in_game_camera.h"

void start_auto_spectator(int) {}

void toggle_view_mode() {}

void update_spectator_camera(camera* view) {
    place_bird_view(view);
}

bool host_shows_names() {
    return true;
}
