#pragma once
// The program's global start-up (app_init), its per-frame step (app_frame,
// called by the main loop), the game clock (advance_frame_time) and the
// global shut-down (app_shutdown); the fatal boxes that end the program on
// the next frame, and the on-screen warning that settings or records could
// not be saved. The application modes that app_frame runs are app_modes.h.

#include <atomic>
#include <cstdint>

// The game clock in ms. It stops while the fixed step is 0 (pauses) and is
// advanced by the main thread once per frame, or by the update thread under
// the update lock while the main thread sits in a modal loop.
extern std::atomic<uint32_t> g_gameTime;
// The game clock as of the last clock step.
extern std::atomic<uint32_t> g_gameTimeCopy;
// The millisecond clock at the last clock step; taken from the game clock on
// the first step after start-up (g_lastRealTimeSet clear).
extern uint32_t g_lastRealTime;
extern bool g_lastRealTimeSet;
// With the fixed-step mode on every clock step adds g_fixedStepMs instead of
// the real elapsed time; a step of 0 freezes the game clock.
extern std::atomic<int32_t> g_fixedStepMode;
extern std::atomic<int32_t> g_fixedStepMs;
// A fatal stop was asked for (any thread may set it); the next frame quits.
extern std::atomic<int32_t> g_quitNow;
// Set at the end of app_init; while either is clear app_frame does nothing.
extern uint8_t g_appReady;
extern uint8_t g_renderReady;
// 1 between the begin-scene and end-scene calls of a frame.
extern int32_t g_inScene;
// The main window was minimised at the previous frame.
extern uint8_t g_minimisedLastFrame;

// app_frame results.
constexpr int APP_FRAME_GO_ON = 0;
constexpr int APP_FRAME_IDLE = 1; // not initialised, or no renderer yet
constexpr int APP_FRAME_QUIT = 2; // the main loop posts the quit message

// How long the fatal stop waits for workers that are writing files.
constexpr int32_t FATAL_EXIT_WAIT_MS = 5000;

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

// A localised box "Critical fault" with the damaged- or missing-file text,
// then the quit flag. Callable from any thread; the box is shown by the main
// thread, and the program ends on the next frame.
void fatal_corrupted_graphics_box();
void fatal_corrupted_data_box();
void fatal_missing_file_box();

// The text id of the save-failure warning: 1500 settings and records, 1498
// settings, 1499 records; 0 when everything saved.
int save_failure_warning_text_id();
// Draws that text with the main font at (5, 6) in (255, 100, 100); nothing
// when everything saved. Called by the menu screens while they draw.
void draw_save_failure_warning();
