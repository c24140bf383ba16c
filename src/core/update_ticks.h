#pragma once
// The tick flags of the program's background update thread, which keeps the
// clock and, each behind its flag, the game, the sound, the game server and
// the game client ticking while the main thread is blocked in a modal loop.
// The thread itself is the program level's; lower code asks for it through
// core/program_hooks.h.

#include <atomic>
#include <cstdint>

// Tick flags; change them only while holding g_updateLock.
extern std::atomic<uint8_t> g_tickGame;   // the game and the lake; 0 at start
extern std::atomic<uint8_t> g_tickSound;  // the sound streams; 1 at start
extern std::atomic<uint8_t> g_tickServer; // the game server; 0 at start
extern std::atomic<uint8_t> g_tickClient; // the game client; 0 at start

// Which flag set_update_tick_flag_and_unlock sets.
constexpr int UPDATE_TICK_GAME = 0;
constexpr int UPDATE_TICK_SOUND = 1;
constexpr int UPDATE_TICK_SERVER = 2;
constexpr int UPDATE_TICK_CLIENT = 3;

// The caller holds g_updateLock: sets the chosen flag and leaves the lock.
void set_update_tick_flag_and_unlock(int value, int which);
// Takes g_updateLock, sets the chosen flag and leaves it.
void set_update_tick_flag(int value, int which);
