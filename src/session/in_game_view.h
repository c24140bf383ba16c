#pragma once
// The on-ice view: one frame of the 3D lake picture with the labels, name
// tags and HUD pieces over it, the lake's per-frame update with the sound
// listener at the viewpoint, and the choice of the participant the view
// follows. The camera and its motions are in_game_camera.

#include <cstdint>
#include <vector>

class camera;
class human;

// The view constant init_graph sets.
extern int32_t g_inGameViewConstant;

// The lake camera of the on-ice view, made on first use.
camera* in_game_camera();

// One full frame of the on-ice picture; 0. Without drawHudPieces only the
// scene is drawn (the backdrop of the ice-hole view).
int draw_lake_view(bool drawHudPieces, bool barVisible);
// The lake's frame work and the listener; 0.
int update_lake_and_listener();
// Frees the view's camera and forgets its state (the graphics release).
void delete_in_game_view();

// Following a participant (join-order index, -1 the own view).
void follow_participant(int32_t index);
bool follow_next_participant(bool forward);
bool follow_clicked_participant(int32_t x, int32_t y);
int32_t pick_spectated_participant();
// The spectator cameras: the automatic spectator for a participant (-1
// picks one), the bird view to the land view and back, and the camera of
// spectator modes 1 and 2.
void start_auto_spectator(int index);
void toggle_view_mode();
void update_spectator_camera(camera* view);
// The view follows the own human (the own view).
bool view_follows_own_human();

// Labels over the lake.
struct ViewLabelOptions {
    bool pointerLabel = true;
    bool nameTags = true;
    bool depthTested = false;
};
void draw_view_labels(const ViewLabelOptions* options);
human* draw_pointed_human_label(int32_t x, int32_t y, int32_t offset, bool pointerNotMoved);
void draw_pointed_place_label(int32_t x, int32_t y, int32_t offset);
void draw_name_tags(human* leftOut, bool includeOwn, bool depthTested);
// Where the name tags of the last drawing stand on the screen.
struct NameTagBox {
    int32_t x, y, w, h;
};
const std::vector<NameTagBox>& name_tags_drawn();
void update_team_markers();

// The HUD bar's own human for the view: the own human, refreshed to the
// first participant controlled by this machine.
void refresh_own_human();
// Sets the drawable flag of the own human's and every participant's merged
// mesh (each frame, before the lake is drawn).
void mark_people_drawable();
