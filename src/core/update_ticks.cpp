/*
 * Holds the tick flags as atomics and sets one by selector. The plain setter takes g_updateLock
 * and passes it on held; the other unlocks on every path, even for an unknown selector, which
 * changes no flag.
 */
#include "core/update_ticks.h"

#include "core/app_locks.h"

std::atomic<uint8_t> g_tickGame{0};
std::atomic<uint8_t> g_tickSound{1};
std::atomic<uint8_t> g_tickServer{0};
std::atomic<uint8_t> g_tickClient{0};

void set_update_tick_flag_and_unlock(int value, int which) {
    uint8_t flag = value ? 1 : 0;
    switch (which) {
    case UPDATE_TICK_GAME:
        g_tickGame = flag;
        break;
    case UPDATE_TICK_SOUND:
        g_tickSound = flag;
        break;
    case UPDATE_TICK_SERVER:
        g_tickServer = flag;
        break;
    case UPDATE_TICK_CLIENT:
        g_tickClient = flag;
        break;
    default:
        break;
    }
    g_updateLock.unlock();
}

void set_update_tick_flag(int value, int which) {
    g_updateLock.lock();
    set_update_tick_flag_and_unlock(value, which);
}
