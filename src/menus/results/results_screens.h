#pragma once
// The results after a game: MENU_RESULTS_START (16) runs the end-of-game
// records save and waits for the player or its timer, MENU_RESULTS_TOTAL
// (17) shows the standings and goes back to g_resultsReturnState, freeing
// the game.

#include <cstdint>

class State;

// Step words of state 16.
constexpr int32_t RESULTS_STEP_SAVING = 0, RESULTS_STEP_HOST_REPORT = 1, RESULTS_STEP_WAITING = 2;
// How long state 16 waits before it passes on by itself.
int32_t results_start_wait_ms(int32_t gameType);

State* results_screens_create(int32_t id);
