#pragma once
// Stand-in for what the lake-content loader needs of the in-game view until
// the view is built: setting the view up for a game and resetting its
// per-game timers do nothing yet.

// Sets the lake view up for the game being loaded (every poll of the load).
void setup_view_for_game();
// Resets the in-game view's per-game timers (the first poll of a load).
void reset_session_timers();
