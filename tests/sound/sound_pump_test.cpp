// The sound pump thread: it services the sound while the main thread is held,
// keeps the update thread's sound service off meanwhile, and stops promptly.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "app/update_thread.h"
#include "core/thread_task.h"
#include "sound_system_fixture.h"

namespace {

constexpr int kSlot = 400;

class SoundPumpTest : public SoundSystemTest {
protected:
    void SetUp() override {
        SoundSystemTest::SetUp();
        g_soundSystem = system;
        setSlot(kSlot, countingWav("loop.sfx", kMixRate));
    }
    void TearDown() override {
        sound_pump_thread_stop();
        thread_task_set_start_failure(false);
        g_soundSystem = nullptr;
        SoundSystemTest::TearDown();
    }
    int32_t lastFilledHalf(int32_t id) {
        std::lock_guard<std::recursive_mutex> guard(system->lock);
        SoundBuffer* b = bufferA(id);
        return b ? b->lastFilledHalf : -1;
    }
};

TEST_F(SoundPumpTest, ServicesTheSoundAndStopsPromptly) {
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    ASSERT_EQ(lastFilledHalf(id), 0); // only the first half is filled at the start

    ASSERT_EQ(g_tickSound.load(), 1);
    sound_pump_thread_start();
    ASSERT_NE(g_soundPumpThread, nullptr);
    EXPECT_EQ(g_tickSound.load(), 0) << "the update thread leaves the sound alone";
    ThreadTask* task = g_soundPumpThread;
    sound_pump_thread_start(); // already running: nothing new
    EXPECT_EQ(g_soundPumpThread, task);

    // Its first service fills the second half (bounded wait, not a timing check).
    for (int i = 0; i < 500 && lastFilledHalf(id) != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(lastFilledHalf(id), 1);

    // Answers within one sleep and one poll; the bound only catches a hang.
    const auto before = std::chrono::steady_clock::now();
    sound_pump_thread_stop();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_EQ(g_soundPumpThread, nullptr);
    EXPECT_EQ(g_tickSound.load(), 1);
    sound_pump_thread_stop(); // nothing runs: returns at once
    EXPECT_EQ(g_tickSound.load(), 1);
}

TEST_F(SoundPumpTest, WithoutAThreadTheUpdateThreadKeepsTheSound) {
    thread_task_set_start_failure(true);
    sound_pump_thread_start();
    EXPECT_EQ(g_soundPumpThread, nullptr);
    EXPECT_EQ(g_tickSound.load(), 1);
    sound_pump_thread_stop();
    EXPECT_EQ(g_tickSound.load(), 1);
}

TEST_F(SoundPumpTest, RunsWithoutASoundSystem) {
    g_soundSystem = nullptr;
    sound_pump_thread_start();
    ASSERT_NE(g_soundPumpThread, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sound_pump_thread_stop();
    EXPECT_EQ(g_soundPumpThread, nullptr);
}

// While the pump runs, the main thread may still free sounds (a person leaving
// the lake during the blocking call): the system's own lock keeps them apart.
TEST_F(SoundPumpTest, MainThreadCallsWhileThePumpRuns) {
    sound_pump_thread_start();
    for (int i = 0; i < 100; ++i) {
        const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
        ASSERT_GT(id, 0);
        if (i % 2) system->freeInstance(id);
    }
    sound_pump_thread_stop();
    EXPECT_EQ(system->instanceCount(), 50);
    EXPECT_EQ(system->bufferCount(), 50);
}

} // namespace
