#pragma once
// The background update thread. While the main thread is blocked in a modal
// loop (moving or sizing the window, the window menu, a caption click, the
// close question, a display change, a device re-creation) it keeps the clock,
// both Timers and, each behind its own tick flag, the sound, the game and the
// lake, the game server and the game client ticking every 50 ms under the
// update lock. The main loop stops it after every message drain.

#include <atomic>
#include <cstdint>

#include "core/update_ticks.h"

class ThreadTask;

// The running update thread's task; null when it does not run. Main thread only.
extern ThreadTask* g_updateTask;

// Starts the thread unless it runs. Main thread only.
void start_update_thread();
// Asks the thread to stop and returns once it has ended; nothing when it does
// not run. Main thread only, and never while holding g_updateLock (the
// thread needs it to finish its tick).
void stop_update_thread();

// The thread's body: a tick under the update lock, then five 10 ms sleeps
// with a look at the stop request before each.
int32_t update_thread_main(ThreadTask* task);
// The game's step and countdown, then the lake's camera and sound listener:
// what keeps a game going while no mode runs it (a modal loop, the menus
// over a network game).
void tick_game_and_lake();
// One tick of the update thread (the body's work without the sleeps).
void update_thread_tick();
