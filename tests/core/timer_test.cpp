/*
 * Checks the Timer, a table of entries that each move a value from a start to an end over some
 * milliseconds along a curve and can write it to a caller's integer. The tests pass absolute times
 * to update themselves, so the results do not depend on the real clock. A handle holds a slot and
 * also tells apart successive uses of that slot; using an outdated one sets staleHandle instead of
 * touching the new entry. The fixture gives its tests a log file of their own and resets the
 * global timers afterwards. The last test covers int_stack, a stack of integers that resizes
 * itself.
 */
#include "core/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_log.h"
#include "temp_home.h"

namespace {

// A log file of its own, so that the Timer's log lines can be read back.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { g_logPath = home.path + "/debug.log"; }
    // The global pointers may refer to Timers local to the test body, which are already destroyed
    // here, so they must not survive into the next test.
    void TearDown() override {
        g_gameTimer = nullptr;
        g_realTimer = nullptr;
        g_logPath.clear();
    }
    std::string log() const { return read_file_bytes(home.path + "/debug.log"); }
    // The search goes on one character after each hit, so overlapping matches count too: aa occurs
    // twice in aaa.
    static int count_of(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    TempHome home;
};

// Output of every curve over 1024 ms (so the elapsed fractions are exact) at
// 0, a quarter, half, three quarters, the end and past the end. pi is the
// 32-bit real, so the pulse's peak and its way back fall just short before
// truncation.
struct CurveCase {
    int32_t curve;
    int32_t from, to;
    // Expected outputs at the six CURVE_TIMES, with the fraction cut off rather than rounded:
    // 714.28 is written as 714.
    int32_t at[6];
};
const uint32_t CURVE_TIMES[6] = {0, 256, 512, 768, 1024, 1500};
// The sine gives (1 - cos(pi * 0.25)) / 2 = 0.146 at a quarter and 0.853 at three quarters; the in
// and out curves use it for one half and run linear in the other. The fast curve covers 80 percent
// in the first 70 percent of the time, so a quarter gives 0.25 * 0.8 / 0.7 = 0.285. Double speed
// overshoots: 2 * 0.75 * 1000 = 1500, then it drops to the start value when finished.
const CurveCase CURVE_CASES[] = {
    {TIMER_CURVE_LINEAR, 0, 1000, {0, 250, 500, 750, 1000, 1000}},
    {TIMER_CURVE_SINE_IN, 0, 1000, {0, 146, 500, 750, 1000, 1000}},
    {TIMER_CURVE_SINE_OUT, 0, 1000, {0, 250, 500, 853, 1000, 1000}},
    {TIMER_CURVE_SINE_IN_OUT, 0, 1000, {0, 146, 500, 853, 1000, 1000}},
    {TIMER_CURVE_FAST_THEN_SINE, 0, 1000, {0, 285, 571, 853, 1000, 1000}},
    {TIMER_CURVE_FAST_THEN_SINE, 1000, 0, {1000, 714, 428, 146, 0, 0}},
    {TIMER_CURVE_PULSE, 0, 1000, {0, 500, 999, 499, 0, 0}},
    {TIMER_CURVE_DOUBLE_SPEED, 0, 1000, {0, 500, 1000, 1500, 0, 0}},
    {7, 0, 1000, {0, 250, 500, 750, 1000, 1000}}, // 7 acts as linear
    {TIMER_CURVE_LINEAR, -300, 300, {-300, -150, 0, 150, 300, 300}},
};

TEST_F(TimerTest, EveryCurveRunsFromStartToEndAtItsBoundaries) {
    for (const CurveCase& c : CURVE_CASES) {
        SCOPED_TRACE("curve " + std::to_string(c.curve) + " from " + std::to_string(c.from));
        Timer timer;
        // No case starts at this value, so finding the start value below proves that add wrote it
        // without waiting for an update.
        int32_t out = 12345;
        // The curve number and the flags share one argument. TIMER_KEEP holds the entry in the
        // table after its end, so the handle stays valid for the later checks.
        TimerHandle h = timer.add(c.from, c.to, 1024, &out, c.curve | TIMER_KEEP);
        EXPECT_EQ(out, c.from); // written at once
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("at " + std::to_string(CURVE_TIMES[i]) + " ms");
            timer.update(CURVE_TIMES[i]);
            EXPECT_EQ(out, c.at[i]);
            // The entry is finished at exactly its duration, not one update later.
            EXPECT_EQ(timer.isFinished(h), CURVE_TIMES[i] >= 1024);
        }
    }
}

TEST_F(TimerTest, LinearKeptEntryEndsAtItsEndValueAndStaysFinished) {
    Timer timer;
    int32_t out = -1;
    TimerHandle h = timer.add(0, 1000, 500, &out, TIMER_CURVE_LINEAR | TIMER_KEEP);
    timer.update(250);
    EXPECT_EQ(out, 500);
    EXPECT_FALSE(timer.isFinished(h));
    timer.update(600);
    EXPECT_EQ(out, 1000);
    ASSERT_NE(timer.entry(h), nullptr);
    EXPECT_EQ(timer.entry(h)->state, TIMER_STATE_FINISHED);
    EXPECT_TRUE(timer.isFinished(h));
    // A kept entry's handle stays valid after the end, so asking about it does not count as stale
    // use.
    EXPECT_EQ(timer.staleHandle, 0);
    EXPECT_EQ(timer.usedCount(), 1);
    EXPECT_EQ(count_of(log(), "Auto Del timer"), 0);
}

TEST_F(TimerTest, PulseReachesItsEndValueAtHalfTimeAndComesBack) {
    Timer timer;
    int32_t out = 0;
    TimerHandle h = timer.add(800, 1200, 25000, &out, TIMER_CURVE_PULSE | TIMER_KEEP);
    timer.update(12500);
    EXPECT_NEAR(out, 1200, 1);
    timer.update(25000);
    EXPECT_EQ(out, 800);
    EXPECT_TRUE(timer.isFinished(h));
}

TEST_F(TimerTest, FastCurveIsAtEightyPercentAtSeventyPercentOfTheTime) {
    // Exactly 0.7 still belongs to the straight part, which ends at 800. The sine that takes over
    // is only at 793 there, so the output steps back slightly at the change.
    EXPECT_EQ(static_cast<int>(timer_curve_value(0, 1000, TIMER_CURVE_FAST_THEN_SINE, 0.7)), 800);
    // Just past 0.7 it follows the sine.
    const double past = std::nextafter(0.7, 1.0);
    EXPECT_EQ(static_cast<int>(timer_curve_value(0, 1000, TIMER_CURVE_FAST_THEN_SINE, past)), 793);

    Timer timer;
    int32_t out = 0;
    timer.add(0, 1000, 30, &out, TIMER_CURVE_FAST_THEN_SINE | TIMER_KEEP);
    // 21 / 30 is the 0.7 limit; 24 / 30 = 0.8 lies on the sine, which gives 0.904.
    timer.update(21);
    EXPECT_EQ(out, 800);
    timer.update(24);
    EXPECT_EQ(out, 904);
}

TEST_F(TimerTest, EntryWithoutKeepFlagIsLoggedAndDeletedWhenFinished) {
    Timer timer;
    int32_t out = 0;
    TimerHandle h = timer.add(0, 10, 100, &out, TIMER_CURVE_LINEAR);
    // The line is already there before any update, so it is add that logs it, not the deletion.
    EXPECT_EQ(log(), "Auto Del timer\r\n");
    timer.update(50);
    EXPECT_FALSE(timer.isFinished(h));
    timer.update(100);
    EXPECT_EQ(out, 10);
    EXPECT_EQ(timer.usedCount(), 0);
    // A deleted entry counts as finished, so an owner polling it gets the right answer, but the
    // lookup also raises staleHandle.
    EXPECT_TRUE(timer.isFinished(h));
    EXPECT_EQ(timer.staleHandle, 1);
    // Its slot is the next one given out.
    EXPECT_EQ(timer_handle_slot(timer.add(0, 1, 10, nullptr, TIMER_KEEP)), timer_handle_slot(h));
}

TEST_F(TimerTest, RestartFlagStartsOverFromThePreviousUpdateTime) {
    Timer timer;
    int32_t out = 0;
    TimerHandle h = timer.add(0, 100, 100, &out, TIMER_CURVE_LINEAR | TIMER_RESTART | TIMER_KEEP);
    timer.update(50);
    EXPECT_EQ(out, 50);
    timer.update(120); // finished: restarts at 50, the time of the update before
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(timer.isFinished(h));
    timer.update(125);
    // Counted from 50: 125 - 50 = 75 of 100 ms. A restart at the time of the finishing update,
    // 120, would give only 5.
    EXPECT_EQ(out, 75);
    EXPECT_EQ(timer.elapsed(h), 75);
    EXPECT_EQ(timer.remaining(h), 25);
}

TEST_F(TimerTest, ExplicitRestartRunsTheWholeDurationAgain) {
    Timer timer;
    int32_t out = 0;
    TimerHandle h = timer.add(10, 20, 100, &out, TIMER_CURVE_LINEAR | TIMER_KEEP);
    timer.update(300);
    ASSERT_TRUE(timer.isFinished(h));
    // Starts again at the last update time, 300, and writes the start value at once. At 350 half
    // of the duration has passed, so the output is 10 + 10 / 2 = 15.
    timer.restart(h);
    EXPECT_EQ(out, 10);
    EXPECT_FALSE(timer.isFinished(h));
    EXPECT_EQ(timer.remaining(h), 100);
    timer.update(350);
    EXPECT_EQ(out, 15);
}

TEST_F(TimerTest, PausedEntryKeepsItsRemainingTime) {
    Timer game;
    // The game_timer functions take no Timer; they work on this global, so it has to be set before
    // they are called.
    g_gameTimer = &game;
    int32_t out = 0;
    TimerHandle h = game.add(0, 1000, 1000, &out, TIMER_CURVE_LINEAR | TIMER_KEEP);
    game.update(400);
    game.pause(h);
    EXPECT_EQ(game.entry(h)->state, TIMER_STATE_PAUSED);
    game.update(2000);
    game.update(5000);
    EXPECT_EQ(out, 400);
    EXPECT_EQ(game_timer_remaining(h), 600);
    EXPECT_EQ(game_timer_elapsed(h), 400);
    // Time spent paused is not counted. The entry goes on from 400 at the last update time, 5000,
    // so at 5300 it has run 400 + 300 = 700 ms.
    game.resume(h);
    game.update(5300);
    EXPECT_EQ(out, 700);
    game.update(5600);
    EXPECT_EQ(out, 1000);
    EXPECT_TRUE(game.isFinished(h));
    EXPECT_EQ(game_timer_remaining(h), 0);
    EXPECT_EQ(game_timer_elapsed(h), 1000);
    EXPECT_EQ(game.staleHandle, 0);
}

TEST_F(TimerTest, StaleHandlesAreRefusedAfterHundredsOfReuses) {
    Timer timer;
    std::vector<TimerHandle> old;
    int32_t out = 0;
    TimerHandle live = timer.add(0, 1000, 1000, &out, TIMER_KEEP);
    // 600 reuses go past 256 twice, so a reuse count of one byte would have come round and made an
    // old handle match the live entry.
    for (int reuse = 0; reuse < 600; ++reuse) {
        timer.remove(live);
        old.push_back(live);
        live = timer.add(0, 1000, 1000, &out, TIMER_KEEP);
        ASSERT_EQ(timer_handle_slot(live),
                  timer_handle_slot(old.front())); // the same slot each time
    }
    for (size_t i = 0; i < old.size(); ++i) {
        SCOPED_TRACE("handle of reuse " + std::to_string(i));
        // Cleared for every handle, so that each one has to raise the flag itself.
        timer.staleHandle = 0;
        timer.pause(old[i]);
        timer.remove(old[i]);
        timer.shift(old[i], 5);
        EXPECT_TRUE(timer.isFinished(old[i]));
        EXPECT_EQ(timer.entry(old[i]), nullptr);
        EXPECT_EQ(timer.staleHandle, 1);
        // The live entry was not touched.
        ASSERT_NE(timer.entry(live), nullptr);
        EXPECT_EQ(timer.entry(live)->state, TIMER_STATE_RUNNING);
        // A shift by 5 that reached the live entry would show up here as 5.
        EXPECT_EQ(timer.entry(live)->startValue, 0);
    }
    // The clock has stood at 0 until now, so this is half of the live entry's 1000 ms.
    timer.update(500);
    EXPECT_EQ(out, 500);
}

TEST_F(TimerTest, RemovingTwiceOnlySetsTheStaleFlag) {
    Timer timer;
    TimerHandle a = timer.add(0, 1, 100, nullptr, TIMER_KEEP);
    TimerHandle b = timer.add(0, 1, 100, nullptr, TIMER_KEEP);
    timer.remove(a);
    EXPECT_EQ(timer.staleHandle, 0);
    EXPECT_EQ(timer.usedCount(), 1);
    timer.remove(a);
    EXPECT_EQ(timer.staleHandle, 1);
    EXPECT_EQ(timer.usedCount(), 1);
    // Checks that the second remove of a did not hit its neighbour.
    EXPECT_FALSE(timer.isFinished(b));

    // Handle 0 names no entry and is no error; an index past the table is.
    timer.staleHandle = 0;
    timer.remove(0);
    EXPECT_TRUE(timer.isFinished(0));
    EXPECT_EQ(timer.staleHandle, 0);
    timer.remove(static_cast<TimerHandle>(timer.slotCount));
    EXPECT_EQ(timer.staleHandle, 1);
    EXPECT_EQ(timer.usedCount(), 1);
}

TEST_F(TimerTest, FullTableGrowsBy200AndGivesTheLowestNewSlot) {
    Timer timer;
    EXPECT_EQ(timer.slotCount, 100);
    // Slot 0 is not given out, because handle 0 means no entry. A table of 100 therefore holds 99
    // entries, and the 100th add has to grow it.
    for (uint32_t i = 1; i <= 99; ++i)
        ASSERT_EQ(timer_handle_slot(timer.add(0, 1, 10, nullptr, TIMER_KEEP)), i);
    TimerHandle h = timer.add(0, 1, 10, nullptr, TIMER_KEEP);
    EXPECT_EQ(timer.slotCount, 300);
    EXPECT_EQ(timer_handle_slot(h), 100u);
    EXPECT_EQ(timer_handle_slot(timer.add(0, 1, 10, nullptr, TIMER_KEEP)), 101u);
    EXPECT_EQ(timer.usedCount(), 101);
}

TEST_F(TimerTest, ZeroDurationFinishesAtOnceWithTheFinalValue) {
    Timer timer;
    int32_t kept = 0, autoDel = 0, pulse = 0, negative = 0;
    TimerHandle k = timer.add(5, 80, 0, &kept, TIMER_CURVE_SINE_IN_OUT | TIMER_KEEP);
    TimerHandle a = timer.add(5, 80, 0, &autoDel, TIMER_CURVE_LINEAR);
    // A pulse ends where it began, so with no duration its final value is the start value, 5.
    timer.add(5, 80, 0, &pulse, TIMER_CURVE_PULSE | TIMER_KEEP);
    // A negative duration is handled like zero.
    TimerHandle n = timer.add(5, 80, -40, &negative, TIMER_KEEP);
    EXPECT_EQ(kept, 80);
    EXPECT_EQ(autoDel, 80);
    EXPECT_EQ(pulse, 5);
    EXPECT_EQ(negative, 80);
    EXPECT_TRUE(timer.isFinished(k));
    EXPECT_TRUE(timer.isFinished(a));
    EXPECT_TRUE(timer.isFinished(n));
    // The entry without TIMER_KEEP was deleted inside add; the kept, pulse and negative ones
    // remain.
    EXPECT_EQ(timer.usedCount(), 3);

    // Updating at the same time (a frozen game clock) changes nothing.
    timer.update(0);
    EXPECT_EQ(kept, 80);

    // A restarting zero-length entry is kept at its final value on every
    // update instead of dividing by zero.
    int32_t looping = 0;
    TimerHandle r = timer.add(5, 80, 0, &looping, TIMER_CURVE_LINEAR | TIMER_RESTART | TIMER_KEEP);
    timer.update(0);
    timer.update(0);
    EXPECT_FALSE(timer.isFinished(r));
    EXPECT_EQ(looping, 5); // the end value, then the restart's start value
    // value still reports the end value although the restart has already put the start value into
    // the output, so the two can differ.
    EXPECT_EQ(timer.value(r), 80.0f);
}

TEST_F(TimerTest, QueriesOnTheGameTimerAnswerForLiveEntriesOnly) {
    // Without the service every query gives 0.
    EXPECT_EQ(game_timer_start_value(1), 0);
    EXPECT_EQ(game_timer_remaining(1), 0);
    EXPECT_EQ(game_timer_elapsed(1), 0);
    EXPECT_EQ(camera_timer_value(1), 0.0f);
    // Without a game timer a shift must simply do nothing.
    game_timer_shift(1, 5);

    Timer game;
    g_gameTimer = &game;
    int32_t out = 0;
    TimerHandle h = game.add(100, 200, 1000, &out, TIMER_CURVE_LINEAR | TIMER_KEEP);
    game.update(500);
    EXPECT_EQ(out, 150);
    EXPECT_EQ(camera_timer_value(h), 150.0f);
    // Moves the start, the end and the current output by 10 but leaves the timing alone: 150
    // becomes 160 now, and the entry ends at 210 instead of 200.
    game_timer_shift(h, 10);
    EXPECT_EQ(out, 160);
    EXPECT_EQ(game_timer_start_value(h), 110);
    EXPECT_EQ(game_timer_remaining(h), 500);
    EXPECT_EQ(game_timer_elapsed(h), 500);
    game.update(1000);
    EXPECT_EQ(out, 210);
    EXPECT_EQ(camera_timer_value(h), 210.0f);

    // Finished, then set running again past its end: the time left is below 0.
    game.update(1300);
    game.resume(h);
    // The time left is not held at 0 for a running entry, so callers must expect negative values.
    EXPECT_EQ(game_timer_remaining(h), -301);

    game.remove(h);
    EXPECT_EQ(game_timer_start_value(h), 0);
    EXPECT_EQ(game_timer_elapsed(h), 0);
    EXPECT_EQ(camera_timer_value(h), 0.0f);
}

TEST_F(TimerTest, GameAndRealTimersRunIndependently) {
    Timer game, real;
    g_gameTimer = &game;
    g_realTimer = &real;
    int32_t gameOut = 0, realOut = 0;
    TimerHandle g = g_gameTimer->add(0, 100, 100, &gameOut, TIMER_KEEP);
    TimerHandle r = g_realTimer->addLocked(0, 100, 100, &realOut, TIMER_KEEP);
    // The same number names an entry in both services, so a handle means something only together
    // with the Timer that gave it out. Removing g below must leave r alone.
    ASSERT_EQ(g, r); // fresh services give the same first handle

    g_gameTimer->update(0); // the game clock stands still
    g_realTimer->update(60);
    EXPECT_EQ(gameOut, 0);
    EXPECT_EQ(realOut, 60);

    g_gameTimer->remove(g);
    EXPECT_FALSE(g_realTimer->isFinished(r));
    g_realTimer->update(100);
    EXPECT_EQ(realOut, 100);
    EXPECT_EQ(g_gameTimer->usedCount(), 0);
    EXPECT_EQ(g_realTimer->usedCount(), 1);
}

TEST_F(TimerTest, MillisecondClockWrapLosesOneMillisecond) {
    EXPECT_EQ(timer_clock_difference(10, 25), 15u);
    // The true distance is 0x10 up to the wrap plus 0x10 after it, 0x20 in all; the result is one
    // less.
    EXPECT_EQ(timer_clock_difference(0xFFFFFFF0u, 0x10u), 0x1Fu);

    Timer timer;
    // Brings the clock to 256 ms before the wrap, so that the entry added next runs across it.
    timer.update(0xFFFFFF00u);
    int32_t out = 0;
    timer.add(0, 1000, 1000, &out, TIMER_KEEP);
    // The sum wraps round to 244. 500 ms have really passed but 499 are counted, and the linear
    // output shows exactly that.
    timer.update(0xFFFFFF00u + 500u); // past the wrap
    EXPECT_EQ(out, 499);
}

TEST_F(TimerTest, DisabledTimerDoesNotMove) {
    Timer timer;
    int32_t out = 0;
    timer.add(0, 100, 100, &out, TIMER_KEEP);
    timer.enabled = 0;
    timer.update(50);
    EXPECT_EQ(out, 0);
    // The clock itself stood still. As update takes absolute times, the next call with 50 covers
    // the full 50 ms from 0.
    EXPECT_EQ(timer.currentTime, 0u);
    timer.enabled = 1;
    timer.update(50);
    EXPECT_EQ(out, 50);
}

TEST_F(TimerTest, UnknownStateIsLoggedAndLeftAlone) {
    Timer timer;
    int32_t out = 7;
    TimerHandle h = timer.add(7, 100, 100, &out, TIMER_KEEP);
    // Set directly through the entry pointer to a value that update does not handle; the output
    // must then keep its 7.
    timer.entry(h)->state = 9;
    timer.update(50);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(log(), "INVALID TIMER STATE\r\n");
}

TEST_F(TimerTest, ClearFreesEveryEntryAndLeavesTheTableUsable) {
    {
        // The inner block destroys the Timer before the log is read, since the expected line is
        // written by its destructor.
        Timer timer;
        std::vector<TimerHandle> handles;
        // 150 entries force the table to grow, so clear is tested on the larger table as well.
        for (int i = 0; i < 150; ++i)
            handles.push_back(timer.add(0, 1, 10, nullptr, TIMER_KEEP));
        // Leaves a free slot among the used ones, which clear has to cope with.
        timer.remove(handles[3]);
        timer.clear();
        EXPECT_EQ(timer.usedCount(), 0);
        for (TimerHandle h : handles)
            EXPECT_TRUE(timer.isFinished(h));
        EXPECT_EQ(timer_handle_slot(timer.add(0, 1, 10, nullptr, TIMER_KEEP)), 1u);
        // With the add in the check above, two entries are left when the block ends; the cleared
        // ones no longer count.
        timer.add(0, 1, 10, nullptr, TIMER_KEEP);
    }
    // Two blanks before the number: the text ends in one, the format adds one.
    EXPECT_EQ(log(), "~Timer: timers left:  2\r\n");
}

TEST_F(TimerTest, AddsAndRemovesBesideAnUpdatingThreadStayConsistent) {
    Timer timer;
    std::atomic<bool> running{true};
    std::thread updater([&] {
        // Time advances by 1 ms per call as fast as the thread can run, so updates fall between
        // the adds and removes at changing points.
        for (uint32_t now = 0; running.load(); ++now)
            timer.update(now);
    });
    // Given its full size here and never resized, because the updating thread writes through
    // pointers into it.
    std::vector<int32_t> outs(64, 0);
    for (int round = 0; round < 20000; ++round) {
        int32_t* out = &outs[static_cast<size_t>(round % 64)];
        // Durations of 1 to 7 ms let some entries finish before their removal. TIMER_KEEP is
        // essential: without it the updater could delete a finished entry first, and remove would
        // then set staleHandle.
        TimerHandle h = timer.addLocked(0, 100, 1 + round % 7, out, TIMER_KEEP);
        if (round % 3 == 0) timer.isFinished(h);
        timer.remove(h);
    }
    running = false;
    // Joining first means that nothing changes the table while the final checks read it.
    updater.join();
    EXPECT_EQ(timer.usedCount(), 0);
    EXPECT_EQ(timer.staleHandle, 0);
}

TEST(IntStack, GrowsByDoublingAndShrinksAtAThird) {
    int_stack stack;
    EXPECT_EQ(stack.capacity, 10);
    for (int i = 1; i <= 25; ++i)
        stack.push(i);
    // 25 values need two doublings of the initial 10: to 20 and then to 40.
    EXPECT_EQ(stack.capacity, 40);
    EXPECT_EQ(stack.count, 25);

    struct Step {
        int32_t popped, capacityAfter;
    };
    // Popping 25..1: the capacity halves once the count is a third of it or less.
    std::vector<Step> steps;
    // Step i leaves 24 - i values, so step 11 leaves 13, which is 40 / 3 in whole numbers. Halving
    // to 20 then still leaves seven places free, so a push right after it needs no new growth.
    for (int i = 0; i < 25; ++i) {
        int32_t v = stack.pop();
        steps.push_back({v, stack.capacity});
    }
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(steps[static_cast<size_t>(i)].popped, 25 - i);
    EXPECT_EQ(steps[11].capacityAfter, 20); // count 13 <= 40 / 3
    EXPECT_EQ(steps[10].capacityAfter, 40); // count 14
    EXPECT_EQ(steps[18].capacityAfter, 10); // count 6 <= 20 / 3
    EXPECT_EQ(steps[24].capacityAfter, 10); // never below the minimum
    // An empty stack gives 0, which could also be a stored value, so callers need count to tell
    // the two apart. The count must not drop below 0.
    EXPECT_EQ(stack.pop(), 0);
    EXPECT_EQ(stack.count, 0);
}

} // namespace
