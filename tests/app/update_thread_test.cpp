// The background update thread: its ticks behind the flags, the update lock
// and stopping it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app_test_env.h"
#include "core/app_locks.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "fake_services.h"
#include "sound/sound_system.h"

namespace {

// Polls a condition every millisecond for at most limitMs; true once it holds.
template <class Condition> bool eventually(Condition condition, int limitMs = 5000) {
    // The limit counts sleeps, not measured time, so a loaded machine may wait longer than
    // limitMs.
    for (int waited = 0; waited < limitMs; ++waited) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look after the final sleep; it also means a limit of 0 still tests the condition
    // once.
    return condition();
}

// Counts its ticks on whichever thread runs them.
class CountingServer : public GameServer {
public:
    int update() override {
        ++ticks;
        return 0;
    }
    // Atomic because the update thread adds to it while the test thread reads it without taking
    // the update lock.
    std::atomic<int> ticks{0};
};

class CountingClient : public GameClient {
public:
    int update() override {
        ++ticks;
        return 0;
    }
    std::atomic<int> ticks{0};
};

class UpdateThread : public ::testing::Test {
protected:
    void SetUp() override {
        reset_app_globals();
        // The last argument 0 keeps a driver already set in the environment; SDL reads the
        // variable when audio starts, so it is set before the sound system is made.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        g_soundSystem = new SoundSystem(nullptr);
        g_gameTimer = new Timer();
        g_realTimer = new Timer();
        g_game = new FakeGame();
        server = new CountingServer();
        client = new CountingClient();
        g_gameServer = server;
        g_gameClient = client;
    }
    void TearDown() override {
        // Comes first, since a running tick may still use the timers and the sound system deleted
        // below. A test that fails an ASSERT midway leaves its thread to be stopped here.
        stop_update_thread();
        reset_app_globals();
        delete g_soundSystem;
        g_soundSystem = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        delete g_realTimer;
        g_realTimer = nullptr;
    }
    // Read under the update lock, which the thread holds while it writes them.
    int gameTicks() {
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        return fake_game()->updateCount;
    }
    uint32_t realTimerTime() {
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        return g_realTimer->currentTime;
    }
    // Takes the flags in the order game, sound, server, client, while the setter wants the value
    // before the flag's id.
    void setFlags(uint8_t game, uint8_t sound, uint8_t serverFlag, uint8_t clientFlag) {
        set_update_tick_flag(game, UPDATE_TICK_GAME);
        set_update_tick_flag(sound, UPDATE_TICK_SOUND);
        set_update_tick_flag(serverFlag, UPDATE_TICK_SERVER);
        set_update_tick_flag(clientFlag, UPDATE_TICK_CLIENT);
    }
    CountingServer* server = nullptr;
    CountingClient* client = nullptr;
};

// TearDown relies on this too, as it stops the thread again after tests that have already done so.
TEST_F(UpdateThread, StoppingWhenNotRunningDoesNothing) {
    ASSERT_EQ(g_updateTask, nullptr);
    stop_update_thread();
    EXPECT_EQ(g_updateTask, nullptr);
    EXPECT_EQ(server->ticks, 0);
}

TEST_F(UpdateThread, TicksOnlyWhatItsFlagsAllow) {
    struct Case {
        const char* name;
        uint8_t game, server, client;
    };
    const Case cases[] = {
        {"clock only", 0, 0, 0},        {"single game", 1, 0, 0},
        {"host on the ice", 1, 1, 0},   {"client on the ice", 1, 0, 1},
        {"host in the menus", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts can be cleared without the lock here because no update thread runs between
        // two cases.
        fake_game()->updateCount = 0;
        server->ticks = 0;
        client->ticks = 0;
        setFlags(c.game, 0, c.server, c.client);
        uint32_t clockBefore = realTimerTime();

        start_update_thread();
        ASSERT_NE(g_updateTask, nullptr);
        // A few ticks: the real-time Timer follows the millisecond clock.
        ASSERT_TRUE(eventually([&] { return realTimerTime() - clockBefore >= 120; }));
        stop_update_thread();
        EXPECT_EQ(g_updateTask, nullptr);

        // Each count must be above zero exactly when its flag is set: "client on the ice" (1, 0,
        // 1) needs game and client ticks and a server count of 0.
        EXPECT_EQ(gameTicks() > 0, c.game != 0);
        EXPECT_EQ(server->ticks > 0, c.server != 0);
        EXPECT_EQ(client->ticks > 0, c.client != 0);
        EXPECT_EQ(g_gameTimer->currentTime, g_gameTime.load());

        // Once stopped, nothing ticks any more.
        int frozen = gameTicks() + server->ticks + client->ticks;
        uint32_t clock = realTimerTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(gameTicks() + server->ticks + client->ticks, frozen);
        EXPECT_EQ(realTimerTime(), clock);
    }
}

TEST_F(UpdateThread, SoundServiceRunsUnderTheSoundLockBehindItsFlag) {
    // With the sound flag on, a held sound lock stops the tick before the host's step.
    setFlags(0, 1, 1, 0);
    // Taken before the thread starts, so that not even the first tick can get past it.
    g_soundLock.lock();
    start_update_thread();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(server->ticks, 0);
    // Let go before the stop below, so that the waiting tick can run on to its end.
    g_soundLock.unlock();
    EXPECT_TRUE(eventually([&] { return server->ticks > 0; }));
    stop_update_thread();

    // With it off the tick never asks for the sound lock.
    setFlags(0, 0, 1, 0);
    server->ticks = 0;
    g_soundLock.lock();
    start_update_thread();
    // A second server tick shows that the tick before it ran through completely while this thread
    // held the sound lock.
    EXPECT_TRUE(eventually([&] { return server->ticks >= 2; }));
    stop_update_thread();
    g_soundLock.unlock();
}

TEST_F(UpdateThread, NoTickRunsWhileTheMainThreadHoldsTheUpdateLock) {
    setFlags(0, 0, 1, 0);
    g_updateLock.lock();
    start_update_thread();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(server->ticks, 0);
    g_updateLock.unlock();
    EXPECT_TRUE(eventually([&] { return server->ticks > 0; }));
    stop_update_thread();
}

TEST_F(UpdateThread, SettingAFlagLeavesTheLockTheCallerHeld) {
    // The two arrays run in parallel: values[i] is the atomic that flags[i] must change.
    const int flags[] = {UPDATE_TICK_GAME, UPDATE_TICK_SOUND, UPDATE_TICK_SERVER,
                         UPDATE_TICK_CLIENT};
    const std::atomic<uint8_t>* values[] = {&g_tickGame, &g_tickSound, &g_tickServer,
                                            &g_tickClient};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        for (int value : {1, 0}) {
            g_updateLock.lock();
            // Gives back the lock taken just above, so this loop has no unlock of its own.
            set_update_tick_flag_and_unlock(value, flags[i]);
            EXPECT_EQ(values[i]->load(), value);
            bool free = false;
            // The try must come from another thread: a recursive mutex lets its owner lock it
            // again, so a try from here would succeed even if the lock were still held.
            std::thread other([&] {
                free = g_updateLock.try_lock();
                if (free) g_updateLock.unlock();
            });
            // Joining first makes the plain bool ready to read.
            other.join();
            EXPECT_TRUE(free);
        }
    }
}

TEST_F(UpdateThread, AFailedStartLeavesATaskThatStopsAtOnce) {
    thread_task_set_start_failure(true);
    start_update_thread();
    // Switched off before the first ASSERT, which could leave the test early and let the forced
    // failure reach later tests.
    thread_task_set_start_failure(false);
    ASSERT_NE(g_updateTask, nullptr);
    // The task object exists although no thread was started, which its zero handle shows; stopping
    // must still clear the global pointer.
    EXPECT_EQ(g_updateTask->handle, 0u);
    stop_update_thread();
    EXPECT_EQ(g_updateTask, nullptr);
}

} // namespace
