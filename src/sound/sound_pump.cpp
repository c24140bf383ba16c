/*
 * Runs the sound services on a thread of their own and hands the work over through g_tickSound,
 * which is changed under g_updateLock. Start clears the flag before the thread exists and stop
 * sets it only after the wait for the thread, so the two services take turns.
 */
#include "sound/sound_pump.h"

#include <chrono>
#include <mutex>
#include <new>
#include <thread>

#include "core/app_locks.h"
#include "core/thread_task.h"
#include "core/update_ticks.h"
#include "sound/sound_system.h"

ThreadTask* g_soundPumpThread = nullptr;

namespace {

void set_tick_sound(uint8_t value) {
    std::lock_guard<std::recursive_mutex> update(g_updateLock);
    g_tickSound = value;
}

} // namespace

void sound_pump_thread_start() {
    if (g_soundPumpThread) return;
    set_tick_sound(0);
    auto* task = new (std::nothrow) ThreadTask(sound_pump_thread_main);
    if (!task || task->start() != 0) {
        // No thread: the update thread goes on servicing the sound.
        delete task;
        set_tick_sound(1);
        return;
    }
    g_soundPumpThread = task;
}

void sound_pump_thread_stop() {
    if (ThreadTask* task = g_soundPumpThread) {
        task->stop = 1;
        task->waitDone(50);
        delete task;
        g_soundPumpThread = nullptr;
    }
    set_tick_sound(1);
}

int32_t sound_pump_thread_main(ThreadTask* task) {
    for (;;) {
        {
            // Held only for the service itself: during the roughly 300 ms of sleeps that follow,
            // other threads can take g_soundLock.
            std::lock_guard<std::recursive_mutex> sound(g_soundLock);
            if (SoundSystem* system = g_soundSystem) {
                system->pumpBuffers();
                system->updateInstances();
            }
        }
        for (int i = 0; i < SOUND_PUMP_SLEEPS_PER_SERVICE; ++i) {
            if (task->stop.load()) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(SOUND_PUMP_SLEEP_MS));
        }
    }
}
