#pragma once
// Stand-in for the pieces of the on-ice view that come with the spectator
// spectator modes: the spectator cameras (the automatic orbit and the land
// view) are not switched on; the host's names are shown.

class camera;

// Turns the automatic spectator on for a participant (-1 picks one).
void start_auto_spectator(int index);
// Bird view to land view and back.
void toggle_view_mode();
// Places the camera of spectator modes 1 and 2; the stand-in places the
// bird view.
void update_spectator_camera(camera* view);
// The game host shows the participants' names (its own flag, or the one a
// client received); true without a host or a client.
bool host_shows_names();
