/*
 * Defines the clock's shared state, constant-initialised before any static constructor runs.
 */
#include "core/game_clock.h"

std::atomic<uint32_t> g_gameTime{0};
std::atomic<uint32_t> g_gameTimeCopy{0};
uint32_t g_lastRealTime = 0;
bool g_lastRealTimeSet = false;
std::atomic<int32_t> g_fixedStepMode{0};
std::atomic<int32_t> g_fixedStepMs{0};
