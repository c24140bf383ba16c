// The services: ring buffers refilled by halves (checked on the mixed PCM),
// ends of sounds, seamless loops with restart frames, fades and cross-fades.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../core/logged_lines.h"
#include "sound_system_fixture.h"

using namespace platform;

namespace {

constexpr int kSlot = 300;

// A looped stream wraps without a gap: after the last frame comes the restart
// frame, every time, frame for frame in the mixed output.
TEST_F(SoundSystemTest, LoopedStreamWrapsSeamlesslyAtItsRestartFrame) {
    struct Case {
        int frames;
        int32_t restart;
    };
    const Case cases[] = {{66150, 0}, {66150, 22050}, {132300, 100001}, {4410, 0}, {4410, 4409}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, restart " << c.restart);
        setSlot(kSlot, countingWav("loop" + std::to_string(n++) + ".sfx", c.frames), SOUND_FILE_WAV,
                1.0, SOUND_PLAY_PLAIN, c.restart);
        const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
        ASSERT_GT(id, 0);
        std::vector<int16_t> out;
        run(7000, &out);
        int64_t expected = 0;
        for (size_t f = 0; f < out.size() / 2; ++f) {
            ASSERT_EQ(counted_frame(out, f), expected) << "output frame " << f;
            if (++expected == c.frames) expected = c.restart;
        }
        EXPECT_FALSE(system->isFinished(id));
        system->freeInstance(id);
    }
}

// A one-shot plays all of its data, then silence (never stale data from the
// ring), and is freed with its instance without any call from its caller: a
// static sound at the first service that finds it stopped, a stream when the
// half after its silent half comes due.
TEST_F(SoundSystemTest, OneShotsAreFreedAfterTheirEnd) {
    struct Case {
        int frames;
        int freedAtMs; // the service that frees it
    };
    const Case cases[] = {
        {22050, 500},   // 0.5 s static: stops with the mixing up to 500 ms
        {88200, 2000},  // exactly 2 s: still static
        {198450, 5000}, // 4.5 s: the 4..5 s half is padded, 5..6 s silent, freed at 5 s
        {220500, 6000}, // exactly 5 s: the end shows only at the next fill
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames");
        setSlot(kSlot, countingWav("once" + std::to_string(n++) + ".sfx", c.frames));
        const int32_t id = system->play(kSlot, false, 0, false, 1.0, 0.0);
        ASSERT_GT(id, 0);
        std::vector<int16_t> out;
        int freedAt = -1;
        for (int t = 0; t < 7000 && freedAt < 0; t += kStepMs) {
            system->pumpBuffers();
            if (system->isFinished(id)) {
                freedAt = t;
                break;
            }
            system->updateInstances();
            std::vector<int16_t> mixed = system->directSound->render(kStepFrames);
            out.insert(out.end(), mixed.begin(), mixed.end());
            nowMs += kStepMs;
            timer.update(nowMs);
        }
        EXPECT_EQ(freedAt, c.freedAtMs);
        EXPECT_EQ(system->bufferCount(), 0);
        EXPECT_EQ(system->instanceCount(), 0);
        for (size_t f = 0; f < out.size() / 2; ++f) {
            const int64_t expected = f < size_t(c.frames) ? int64_t(f) : -1;
            ASSERT_EQ(counted_frame(out, f), expected) << "output frame " << f;
        }
    }
}

// A looping stream whose reader has nothing after its rewind (an empty file,
// or a restart frame at the very end) ends like a one-shot instead of
// looping forever inside one fill.
TEST_F(SoundSystemTest, LoopWithNothingAfterItsRewindEnds) {
    struct Case {
        int frames;
        int32_t restart;
    };
    const Case cases[] = {{0, 0}, {1000, 1000}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, restart " << c.restart);
        setSlot(kSlot, countingWav("empty" + std::to_string(n++) + ".sfx", c.frames),
                SOUND_FILE_WAV, 1.0, SOUND_PLAY_PLAIN, c.restart);
        const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
        ASSERT_GT(id, 0);
        std::vector<int16_t> out;
        run(3000, &out);
        EXPECT_TRUE(system->isFinished(id));
        EXPECT_EQ(system->bufferCount(), 0);
        for (size_t f = 0; f < out.size() / 2; ++f) {
            const int64_t expected = f < size_t(c.frames) ? int64_t(f) : -1;
            ASSERT_EQ(counted_frame(out, f), expected) << "output frame " << f;
        }
    }
}

// A cross-fading track: at the cross-fade point a fresh copy starts at the
// restart frame and fades in while the old one fades out and plays its data
// to the end; then the copy takes its place.
TEST_F(SoundSystemTest, CrossFadeRunsTwoBuffersThenOne) {
    constexpr int kFrames = 3 * kMixRate;
    constexpr int32_t kRestart = 4410;
    setSlot(kSlot, countingWav("track.sfo", kFrames), SOUND_FILE_WAV, 1.0, SOUND_PLAY_CROSSFADE,
            kRestart, 500, 500, 0.9);
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    ASSERT_GT(id, 0);
    const int32_t first = bufferA(id)->id;
    EXPECT_EQ(bufferA(id)->loop, 0);
    EXPECT_EQ(bufferA(id)->ownerInstanceId, 0);
    EXPECT_EQ(bufferA(id)->streaming, 1);

    run(2700); // progress 0.9 is reached at the service of 2.7 s
    EXPECT_EQ(system->bufferCount(), 1);
    step();
    EXPECT_EQ(system->bufferCount(), 2);
    SoundInstance* inst = instance(id);
    EXPECT_EQ(inst->crossFadeStage, 1);
    EXPECT_EQ(inst->bufferA, first);
    ASSERT_NE(inst->bufferB, 0);
    const int32_t copy = inst->bufferB;

    run(500); // both levels have moved all the way
    EXPECT_EQ(inst->levelA, 0);
    EXPECT_EQ(inst->levelB, SOUND_LEVEL_FULL);
    run(780); // the old copy's data ends at 3 s, its silent half goes at 4 s
    EXPECT_EQ(system->bufferCount(), 2);
    EXPECT_EQ(inst->crossFadeStage, 1);
    step(); // 3.99 s -> 4.0 s
    step();
    EXPECT_EQ(system->bufferCount(), 1);
    EXPECT_EQ(inst->crossFadeStage, 0);
    EXPECT_EQ(inst->bufferA, copy);
    EXPECT_EQ(inst->bufferB, 0);
    EXPECT_EQ(inst->levelA, SOUND_LEVEL_FULL);
    EXPECT_EQ(inst->levelB, 0);
    EXPECT_EQ(inst->fadeInTimerB, 0u);
    EXPECT_EQ(inst->fadeOutTimerA, 0u);

    // Alone now: the copy plays from the restart frame, frame for frame.
    std::vector<int16_t> out;
    run(100, &out);
    const int64_t startedAt = 2700 * kMixRate / 1000;
    for (size_t f = 0; f < out.size() / 2; ++f)
        ASSERT_EQ(counted_frame(out, f),
                  kRestart + (4010 * kMixRate / 1000 - startedAt) + int64_t(f));
    EXPECT_FALSE(system->isFinished(id));

    // The track goes on: the copy reaches the point (at 5.3 s) and cross-fades again.
    run(1300);
    EXPECT_EQ(system->bufferCount(), 2);
    system->freeInstance(id);
    EXPECT_EQ(system->bufferCount(), 0);
    EXPECT_EQ(timer.usedCount(), 0);
}

// A copy that cannot start is logged; the old copy plays out, and the next
// attempt follows once level B has reached full level again.
TEST_F(SoundSystemTest, FailedCrossFadeCopyIsLoggedAndRetried) {
    const std::string file = countingWav("track.sfo", kMixRate);
    setSlot(kSlot, file, SOUND_FILE_WAV, 1.0, SOUND_PLAY_CROSSFADE, 0, 200, 200, 0.5);
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    ASSERT_GT(id, 0);
    setSlot(kSlot, home.path + "/gone.sfo", SOUND_FILE_WAV, 1.0, SOUND_PLAY_CROSSFADE, 0, 200, 200,
            0.5);
    const std::string failed = "Error: Starting crossfade sound failed.\r\n";

    run(510);
    EXPECT_EQ(logged_times(debug_log_read(), failed), 1);
    EXPECT_EQ(instance(id)->bufferB, 0);
    run(1490); // the first copy is freed at 2 s
    EXPECT_EQ(logged_times(debug_log_read(), failed), 1);
    step();
    EXPECT_EQ(system->bufferCount(), 0);
    step();
    EXPECT_EQ(logged_times(debug_log_read(), failed), 2);
    run(200);
    EXPECT_EQ(logged_times(debug_log_read(), failed), 2);
    step();
    EXPECT_EQ(logged_times(debug_log_read(), failed), 3);
    EXPECT_EQ(system->instanceCount(), 1) << "the track lives on without a copy";

    setSlot(kSlot, file, SOUND_FILE_WAV, 1.0, SOUND_PLAY_CROSSFADE, 0, 200, 200, 0.5);
    run(220);
    EXPECT_EQ(logged_times(debug_log_read(), failed), 3);
    EXPECT_EQ(system->bufferCount(), 1);
    EXPECT_FALSE(system->isFinished(id));
}

TEST_F(SoundSystemTest, FadesReachTheirTargets) {
    setSlot(kSlot, countingWav("long.sfx", kMixRate), SOUND_FILE_WAV);
    struct Case {
        const char* name;
        int kind; // 0 fadeTo, 1 fadeOut, 2 fadeIn
        int32_t ms;
        double fraction;
        int32_t level; // fade level at the end
        int32_t state; // state at the end
        bool freed, paused;
    };
    const Case cases[] = {
        {"fadeTo half is held", 0, 500, 0.5, 500, SOUND_STATE_FADING_TO, false, false},
        {"fadeTo nothing pauses", 0, 1000, 0.0, 0, SOUND_STATE_PLAYING, false, true},
        {"fadeTo full", 0, 300, 1.0, 1000, SOUND_STATE_FADING_TO, false, false},
        {"fadeOut frees", 1, 300, 0.0, 0, SOUND_STATE_FADING_OUT, true, false},
        {"fadeOut at once frees", 1, 0, 0.0, 0, SOUND_STATE_FADING_OUT, true, false},
        {"fadeIn on a playing sound ends at once", 2, 400, 0.0, 1000, SOUND_STATE_PLAYING, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
        run(100);
        const int32_t result = c.kind == 0   ? system->fadeTo(id, c.ms, c.fraction)
                               : c.kind == 1 ? system->fadeOut(id, c.ms)
                                             : system->fadeIn(id, c.ms);
        ASSERT_EQ(result, 0);
        // Halfway the level is between start and target.
        if (c.ms > 0 && c.kind != 2) {
            run(c.ms / 2);
            const int32_t mid = instance(id)->fadeLevel;
            EXPECT_EQ(mid, (1000 + c.level) / 2);
            system->updateInstances();
            EXPECT_EQ(dsVolume(bufferA(id)), sound_volume_centibels(1.0, 1.0, mid / 1000.0));
            run(c.ms - c.ms / 2);
        }
        step();
        step();
        if (c.freed) {
            EXPECT_EQ(instance(id), nullptr);
            EXPECT_TRUE(system->isFinished(id));
            EXPECT_EQ(system->bufferCount(), 0);
            continue;
        }
        ASSERT_NE(instance(id), nullptr);
        EXPECT_EQ(instance(id)->fadeLevel, c.level);
        EXPECT_EQ(instance(id)->state, c.state);
        EXPECT_EQ(instance(id)->paused, c.paused ? 1 : 0);
        EXPECT_EQ(dsPlaying(bufferA(id)), !c.paused);
        EXPECT_EQ(dsVolume(bufferA(id)), sound_volume_centibels(1.0, 1.0, c.level / 1000.0));
        if (c.paused) {
            // Resumed: full level at once; or faded up from silence.
            ASSERT_EQ(system->resumeInstance(id), 0);
            EXPECT_EQ(instance(id)->fadeLevel, 1000);
            EXPECT_TRUE(dsPlaying(bufferA(id)));
            ASSERT_EQ(system->fadeTo(id, 0, 0.0), 0);
            step();
            EXPECT_FALSE(dsPlaying(bufferA(id)));
            ASSERT_EQ(system->fadeIn(id, 200), 0);
            EXPECT_EQ(instance(id)->fadeLevel, 0);
            EXPECT_TRUE(dsPlaying(bufferA(id)));
            run(200);
            step();
            EXPECT_EQ(instance(id)->fadeLevel, 1000);
            EXPECT_EQ(instance(id)->state, SOUND_STATE_PLAYING);
        }
        system->freeInstance(id);
        EXPECT_EQ(timer.usedCount(), 0);
    }
}

// Fades run on the real-time Timer: a paused sound's cross-fade timers wait
// with it and go on from where they stood.
TEST_F(SoundSystemTest, PausedCrossFadeWaitsAndContinues) {
    setSlot(kSlot, countingWav("track.sfo", 3 * kMixRate), SOUND_FILE_WAV, 1.0,
            SOUND_PLAY_CROSSFADE, 0, 1000, 1000, 0.5);
    const int32_t id = system->play(kSlot, true, 0, false, 1.0, 0.0);
    run(1750); // the cross-fade started at 1.5 s: levels a quarter of the way
    SoundInstance* inst = instance(id);
    ASSERT_EQ(inst->crossFadeStage, 1);
    EXPECT_EQ(inst->levelB, 250);
    system->pauseInstance(id);
    run(2000);
    EXPECT_EQ(inst->levelB, 250);
    EXPECT_EQ(system->bufferCount(), 2);
    system->resumeInstance(id);
    run(500);
    EXPECT_EQ(inst->levelB, 750);
    EXPECT_EQ(inst->levelA, 250);
}

// A lost buffer is restored before its next fill, and the fill goes into it.
TEST_F(SoundSystemTest, LostBufferIsRestoredBeforeItsFill) {
    setSlot(kSlot, countingWav("long.sfx", 3 * kMixRate));
    const int32_t id = system->play(kSlot, false, 0, false, 1.0, 0.0);
    run(100);
    SoundBuffer* b = bufferA(id);
    system->directSound->loseBuffers();
    EXPECT_FALSE(dsPlaying(b));
    {
        std::lock_guard<std::recursive_mutex> guard(system->lock);
        EXPECT_EQ(system->serviceBuffer(SOUND_CMD_FILL_FIRST, b), 0);
    }
    EXPECT_EQ(log(), "Sound surface lost and restored.\r\n");
    EXPECT_EQ(b->play(), DS_OK);
    std::vector<int16_t> out;
    run(100, &out);
    EXPECT_GE(counted_frame(out, 0), 0);
}

// The services may run on another thread while the main thread plays, fades
// and frees: the system's own lock keeps the lists whole.
TEST_F(SoundSystemTest, ServicesOnAnotherThreadMeetMainThreadCalls) {
    setSlot(kSlot, countingWav("long.sfx", kMixRate));
    setSlot(kSlot + 1, countingWav("tick.sfx", 441));
    std::atomic<bool> stop{false};
    std::thread services([&] {
        while (!stop) {
            system->pumpBuffers();
            system->updateInstances();
            system->directSound->render(64);
            timer.update(++nowMs);
        }
    });
    std::vector<int32_t> kept;
    for (int i = 0; i < 3000; ++i) {
        const int32_t id =
            system->play(i % 3 ? kSlot + 1 : kSlot, i % 3 == 0, 0, i % 5 == 0, 1.0, 0.0);
        if (id < 0) continue;
        switch (i % 4) {
        case 0:
            system->fadeOut(id, 1);
            break;
        case 1:
            system->fadeIn(id, 2);
            break;
        case 2:
            system->freeInstance(id);
            break;
        default:
            kept.push_back(id);
            break;
        }
        system->getProgress(id);
        system->isFinished(id);
    }
    stop = true;
    services.join();
    for (int32_t id : kept)
        system->freeInstance(id);
    for (int i = 0; i < 50; ++i)
        step();
    // Whatever is left is a whole looping or fading sound with its buffer.
    EXPECT_EQ(system->bufferCount(), system->instanceCount());
}

} // namespace
