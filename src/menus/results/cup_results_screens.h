#pragma once
// The cup's own results screens: MENU_RESULTS_OWN_PRIZES (20), where the
// local player picks one of the lure prizes of the race just finished;
// MENU_RESULTS_CUP_FINISHED (21), the final placing after the last race
// (a medium cup won opens the hard level once) with the top three; and
// MENU_RACE_RUNNING_TO_END (13), which plays the rest of a race ended early
// from the pause menu at 500 ms of game time a frame before the results.

#include <cstdint>
#include <string>

struct CupRacePrize;
class State;
class sprite;

// Game time one frame of state 13 advances.
constexpr int32_t RACE_TO_END_STEP_MS = 500;

// "%d%s": the place with its suffix by its last digit (1st, 2nd, 3rd, else
// th), numbers ending in 11, 12 and 13 taking th.
std::string cup_place_text(int32_t place);
// A prize the screen can show: a lure group 0..2, index 0..15 and, with a
// sheet of `frames` frames given (>= 0), frame index + 1 on it.
bool cup_prize_showable(const CupRacePrize& prize, int32_t frames);
// The steps state 13 runs: (seconds left + extra) x 2 + 1, extra being the
// countdown's whole seconds + 5 while one runs (hundredths > 0), else 5.
int32_t race_to_end_steps(int32_t secondsLeft, int32_t countdownHundredths);
// State 21's texts as its last entry made them: 0 the title, 1 the result
// line, 2 the second line, 3 the top three; empty without the state.
std::string cup_finished_text(int32_t line);
// State 13's steps: run and done (-1 while it does not run).
int32_t race_to_end_steps_to_run();
int32_t race_to_end_steps_done();

// Puts a group's prize sheets (normal, highlighted) in place of the files;
// the screens own and free them with the rest. For the tests.
void cup_results_set_prize_sheets(int32_t group, sprite* normal, sprite* highlighted);

State* cup_results_screens_create(int32_t id);
