#pragma once
// The game clock every subsystem reads. The program level steps it once per
// frame (advance_frame_time in app/app_lifecycle.h).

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
