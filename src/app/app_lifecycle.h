#pragma once
// The program's global start-up (app_init), its per-frame step (app_frame,
// called by the main loop), the game clock (advance_frame_time) and the
// global shut-down (app_shutdown); the fatal boxes that end the program on
// the next frame, and the on-screen warning that settings or records could
// not be saved. The application modes that app_frame runs are app_modes.h.

#include <atomic>
#include <cstdint>

#include "core/fatal_box.h"
#include "core/game_clock.h"
#include "core/program_state.h"

// Set at the end of app_init; while either is clear app_frame does nothing.
extern uint8_t g_appReady;
extern uint8_t g_renderReady;
// The main window was minimised at the previous frame.
extern uint8_t g_minimisedLastFrame;

// app_frame results.
constexpr int APP_FRAME_GO_ON = 0;
constexpr int APP_FRAME_IDLE = 1; // not initialised, or no renderer yet
constexpr int APP_FRAME_QUIT = 2; // the main loop posts the quit message

// How long the fatal stop waits for workers that are writing files.
constexpr int32_t FATAL_EXIT_WAIT_MS = 5000;

// Removes the temporary files that interrupted saves left in the data
// folder (logging each); app_init calls it once the log is open.
void remove_interrupted_saves();

// True when the program may run; false only when the window could not be made.
bool app_init();
int app_frame();
// One clock step: the game clock, the animated sprites (tickSprites) or only
// their registry's time, the humans, the animated part trees and both Timers.
void advance_frame_time(bool tickSprites);
// How long the main loop and the frame step sleep while the window is
// minimised: 20 ms hosting, 50 ms as a client, else 200 ms.
int minimised_sleep_ms();
// Frees everything app_init made. Safe to call twice; after it app_frame
// answers APP_FRAME_QUIT.
void app_shutdown();

// The text id of the save-failure warning: 1500 settings and records, 1498
// settings, 1499 records; 0 when everything saved.
int save_failure_warning_text_id();
// Draws that text with the main font at (5, 6) in (255, 100, 100); nothing
// when everything saved. Called by the menu screens while they draw.
void draw_save_failure_warning();
