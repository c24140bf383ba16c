#pragma once
// The results after a game: MENU_RESULTS_START (16) runs the end-of-game
// records save and waits for the player or its timer, MENU_RESULTS_TOTAL
// (17) shows the standings and goes back to g_resultsReturnState, freeing
// the game.

#include <cstdint>

class State;
class scroll_menu;

// Step words of state 16.
constexpr int32_t RESULTS_STEP_SAVING = 0, RESULTS_STEP_HOST_REPORT = 1, RESULTS_STEP_WAITING = 2;
// Further states the results lead to.
constexpr int32_t MENU_RESULTS_OWN_PRIZES = 20, MENU_RESULTS_CUP_FINISHED = 21;
// Seconds left of state 17's automatic continue (-1 none).
extern int32_t g_resultsCountdown;
// How long state 16 waits before it passes on by itself.
int32_t results_start_wait_ms(int32_t gameType);

// The standings table's columns while state 17 shows them (null else):
// 0 place, 1 name, 2 score, 3 qualification or cup points.
scroll_menu* results_table_column(int32_t column);

// What the cup's results screens share with these: the network's step of a
// results frame, the game freed with the menu music playing from the pump
// thread, and the results music faded into the menu music.
void results_step_network();
void results_free_session_with_sound_pump();
void results_fade_to_menu_music();

State* results_screens_create(int32_t id);
