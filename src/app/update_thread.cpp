#include "app/update_thread.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "app/app_lifecycle.h"
#include "core/app_locks.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "platform/window.h"
#include "session/game.h"
#include "session/in_game_camera.h"
#include "session/in_game_view.h"
#include "sound/sound_system.h"

ThreadTask* g_updateTask = nullptr;

void start_update_thread() {
    if (g_updateTask) return;
    g_updateTask = new ThreadTask(update_thread_main);
    // A failed start leaves the task done with a null handle; the stop frees it.
    g_updateTask->start();
}

void stop_update_thread() {
    if (!g_updateTask) return;
    g_updateTask->stop = 1;
    // The thread looks at its stop request every 10 ms. A box its tick asked
    // for is shown meanwhile, so that the tick can end.
    while (!g_updateTask->done) {
        platform::message_box_serve_pending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    delete g_updateTask;
    g_updateTask = nullptr;
}

void tick_game_and_lake() {
    if (!g_game) return;
    g_game->update();
    g_game->updateCountdown();
    if (g_lake) {
        update_camera_offset();
        update_lake_and_listener();
    }
}

void update_thread_tick() {
    std::lock_guard<std::recursive_mutex> hold(g_updateLock);
    advance_frame_time(false);
    if (g_tickSound && g_soundSystem) {
        std::lock_guard<std::recursive_mutex> sound(g_soundLock);
        g_soundSystem->pumpBuffers();
        g_soundSystem->updateInstances();
    }
    if (g_tickGame) tick_game_and_lake();
    if (g_tickServer && g_gameServer) g_gameServer->update();
    if (g_tickClient && g_gameClient) g_gameClient->update();
}

int32_t update_thread_main(ThreadTask* task) {
    for (;;) {
        update_thread_tick();
        for (int i = 0; i < 5; ++i) {
            if (task->stop) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}
