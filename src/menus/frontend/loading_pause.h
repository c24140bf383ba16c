#pragma once
// The loading screen (state 10): makes the game from the set-up, polls the
// lake and participant loading and hands over to MENU_PLAY at 100; and the
// pause menu (state 12) over a running game: continue, or quit with the
// end-of-game records save.

#include <cstdint>

class State;

extern int32_t g_gamesStarted;

// The game's date from the season and a draw r of 0..6: day 12..18 and the
// game month of the season.
void loading_game_date(int32_t seasonIndex, int32_t draw, int32_t* day, int32_t* month);
// The game's length in seconds: practice lasts a day.
int32_t loading_game_length(int32_t gameType, int32_t lengthIndex);
// The start hour of a local game (the time index reset to 0 when out of range).
double loading_start_hour(int32_t timeIndex);

// The loading screen at a progress of 0..100: background, advertisement,
// progress bar, lake name, game type and the loading line.
void loading_screen_draw(int32_t progress);

State* loading_pause_create(int32_t id);
