#pragma once
// The sound pump thread: keeps the sound streams refilled and the fades
// moving while a screen blocks the main thread in one long call (freeing the
// game session, handing a web address to the browser). A screen calls start
// just before that call and stop just after it. While the thread runs the
// update thread leaves the sound alone (g_tickSound is clear).

#include <cstdint>

class ThreadTask;

// The running pump thread's task; null when none runs. Main thread only.
extern ThreadTask* g_soundPumpThread;

// Milliseconds between the pump's looks at its stop request; it services the
// sound once every three of them.
constexpr int32_t SOUND_PUMP_SLEEP_MS = 100;
constexpr int32_t SOUND_PUMP_SLEEPS_PER_SERVICE = 3;

// Clears g_tickSound and starts the thread. When the thread cannot be
// started, g_tickSound is set again and nothing runs. Nothing happens when
// the thread already runs. Never call it holding SoundSystem::lock.
void sound_pump_thread_start();
// Asks the thread to end, waits until it has, frees its task and sets
// g_tickSound again. Returns at once when no thread runs.
void sound_pump_thread_stop();
// The thread's body: a service under g_soundLock, then three sleeps with a
// look at the stop request before each.
int32_t sound_pump_thread_main(ThreadTask* task);
