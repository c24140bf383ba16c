/*
 * Runs ThreadTask objects on real threads and checks what an owner and a body may rely on:
 * argument slots, a single run, the done, stop and progress fields, stack size, random seed and a
 * failed start. Bodies are plain functions that receive their task; two of them find a BodyRecord
 * through argument 0 and write down what they saw. The owner looks at that record after waitDone,
 * because done is set only once the body has returned. Slot 0 therefore has to be filled before
 * start.
 */
#include "core/thread_task.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <ctime>
#include <thread>

#include "core/random.h"

namespace {

// Generous bound so that a broken task fails the test instead of hanging it.
constexpr int32_t WAIT_LIMIT_MS = 20000;

// Written on the worker and read by the test after the wait. Only runs is atomic; the plain fields
// depend on that order. doneSeenByBody starts at 1, so a later 0 proves that the body stored it.
struct BodyRecord {
    std::atomic<int> runs{0};
    std::thread::id thread;
    uint8_t doneSeenByBody = 1;
    size_t stackSize = 0;
    int firstDraw = -1;
};

// The pointer travels as an integer in slot 0. An unset slot reads as zero and would give a null
// record.
BodyRecord* record_of(ThreadTask* task) {
    return reinterpret_cast<BodyRecord*>(task->arg(0));
}

int32_t recording_body(ThreadTask* task) {
    BodyRecord* r = record_of(task);
    r->runs++;
    r->thread = std::this_thread::get_id();
    r->doneSeenByBody = task->done.load();
    // Has to be drawn on the worker and before any other draw there, so that it depends only on
    // the seed the thread started with.
    r->firstDraw = pv_rand();
    task->args[1] = reinterpret_cast<intptr_t>(r); // a result handed back to the owner
    task->progress = 100.0;
    return 42;
}

TEST(ThreadTask, ArgumentsOutsideZeroToNineReadAsZero) {
    ThreadTask task(recording_body);
    // Values from 100 up cannot be mistaken for the 0 that an index outside the table gives.
    for (int i = 0; i < 10; ++i)
        task.args[i] = 100 + i;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(task.arg(i), 100 + i);
    EXPECT_EQ(task.arg(10), 0);
    EXPECT_EQ(task.arg(-1), 0);

    // The caller owns the returned task and deletes it. Only slot 0 is filled; the other nine
    // start at zero.
    ThreadTask* withArg = ThreadTask::initWithArg(recording_body, 77);
    EXPECT_EQ(withArg->arg(0), 77);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(withArg->arg(i), 0);
    EXPECT_EQ(withArg->progress.load(), 0.0);
    EXPECT_EQ(withArg->seedRandom, 1);
    EXPECT_EQ(withArg->handle, 0u);
    EXPECT_EQ(withArg->done.load(), 0);
    delete withArg;
}

TEST(ThreadTask, RunsTheBodyOnceOnANewThreadAndThenSetsDone) {
    BodyRecord record;
    ThreadTask* task = ThreadTask::initWithArg(recording_body, reinterpret_cast<intptr_t>(&record));
    ASSERT_EQ(task->start(), 0);
    EXPECT_NE(task->handle, 0u);
    ASSERT_TRUE(task->waitDone(1, WAIT_LIMIT_MS));

    EXPECT_EQ(record.runs.load(), 1);
    EXPECT_NE(record.thread, std::this_thread::get_id());
    EXPECT_EQ(record.doneSeenByBody, 0); // done comes only after the body returned
    EXPECT_EQ(task->result, 42);
    EXPECT_EQ(task->progress.load(), 100.0);
    EXPECT_EQ(task->arg(1), reinterpret_cast<intptr_t>(&record));

    // A record is never run twice.
    EXPECT_EQ(task->start(), -1);
    EXPECT_EQ(record.runs.load(), 1);
    delete task;
}

int32_t stack_body(ThreadTask* task) {
    BodyRecord* r = record_of(task);
    pthread_attr_t attr;
    // If the attributes cannot be read, stackSize stays 0 and the size check in the test fails.
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstacksize(&attr, &r->stackSize);
        pthread_attr_destroy(&attr);
    }
    // The stack really holds a large frame.
    volatile char big[200 * 1024];
    // A step of 512 bytes is smaller than a memory page, so the loop touches the whole frame, and
    // volatile keeps the writes from being dropped.
    for (size_t i = 0; i < sizeof big; i += 512)
        big[i] = static_cast<char>(i / 512 % 100);
    // Index 3584 was written with 3584 / 512 = 7, so the task's result shows that the frame kept
    // its contents.
    return big[512 * 7];
}

TEST(ThreadTask, WorkerStackHoldsAtLeast256KiB) {
    BodyRecord record;
    ThreadTask task(stack_body);
    task.args[0] = reinterpret_cast<intptr_t>(&record);
    ASSERT_EQ(task.start(), 0);
    ASSERT_TRUE(task.waitDone(1, WAIT_LIMIT_MS));
    EXPECT_GE(record.stackSize, 256u * 1024u);
    EXPECT_EQ(task.result, 7);
}

// Progress is stored right after each increment, so the last progress equals the returned count.
// If stop is set before the first check, the result is 0.
int32_t until_stopped_body(ThreadTask* task) {
    int32_t rounds = 0;
    while (!task->stop.load()) {
        ++rounds;
        task->progress = rounds;
        std::this_thread::yield();
    }
    return rounds;
}

TEST(ThreadTask, StopRequestEndsABodyThatPollsIt) {
    ThreadTask task(until_stopped_body);
    ASSERT_EQ(task.start(), 0);
    // The body is running and reporting progress; it does not end by itself.
    while (task.progress.load() < 3.0)
        std::this_thread::yield();
    EXPECT_EQ(task.done.load(), 0);

    task.stop = 1;
    ASSERT_TRUE(task.waitDone(1, WAIT_LIMIT_MS));
    // Progress had reached 3 before stop was set, so the body has counted at least three rounds.
    EXPECT_GE(task.result, 3);
    EXPECT_EQ(task.progress.load(), static_cast<double>(task.result));
}

TEST(ThreadTask, FailedStartEndsTheTaskWithoutRunningTheBody) {
    BodyRecord record;
    ThreadTask task(recording_body);
    task.args[0] = reinterpret_cast<intptr_t>(&record);
    thread_task_set_start_failure(true);
    const int32_t started = task.start();
    // The switch is not part of the task, so it is turned off before the first check and cannot
    // affect another start.
    thread_task_set_start_failure(false);

    EXPECT_EQ(started, -1);
    EXPECT_EQ(task.handle, 0u);
    EXPECT_EQ(task.done.load(), 1); // an owner polling done is not left waiting
    EXPECT_EQ(task.result, THREAD_TASK_START_FAILED);
    // A limit of 0 is enough because start itself has already set done.
    EXPECT_TRUE(task.waitDone(1, 0));
    EXPECT_EQ(record.runs.load(), 0);
    // The failure switch is off by now, so this -1 comes from the task's own state.
    EXPECT_EQ(task.start(), -1); // and it is not started later either
    EXPECT_EQ(record.runs.load(), 0);
}

// Reseeds the calling thread's generator, which lets the test thread work out the draw a worker
// should have made from the same seed.
int first_draw_after_seed(uint32_t seed) {
    pv_srand(seed);
    return pv_rand();
}

TEST(ThreadTask, SeedsTheThreadsGeneratorFromTheTimeInSeconds) {
    // Two tasks started within one second draw the same numbers. The second
    // may tick between them, so try a few times.
    bool sameSecondSeen = false;
    for (int attempt = 0; attempt < 5 && !sameSecondSeen; ++attempt) {
        BodyRecord a, b;
        ThreadTask first(recording_body), second(recording_body);
        first.args[0] = reinterpret_cast<intptr_t>(&a);
        second.args[0] = reinterpret_cast<intptr_t>(&b);
        // The two clock readings enclose both starts, so each worker's seed must be one of the
        // seconds from before to after.
        const time_t before = std::time(nullptr);
        ASSERT_EQ(first.start(), 0);
        ASSERT_EQ(second.start(), 0);
        ASSERT_TRUE(first.waitDone(1, WAIT_LIMIT_MS));
        ASSERT_TRUE(second.waitDone(1, WAIT_LIMIT_MS));
        const time_t after = std::time(nullptr);

        for (const BodyRecord* r : {&a, &b}) {
            bool fromASecondBetween = false;
            for (time_t t = before; t <= after; ++t)
                fromASecondBetween |=
                    r->firstDraw == first_draw_after_seed(static_cast<uint32_t>(t));
            EXPECT_TRUE(fromASecondBetween);
        }
        // Only equal readings prove that both tasks were seeded in the same second. With 100
        // before and 101 after, the draws may rightly differ, so another attempt is made.
        if (before == after) {
            sameSecondSeen = true;
            EXPECT_EQ(a.firstDraw, b.firstDraw);
        }
    }
    EXPECT_TRUE(sameSecondSeen);

    // Without the flag the thread keeps a fresh thread's seed of 1.
    BodyRecord unseeded;
    ThreadTask task(recording_body);
    task.args[0] = reinterpret_cast<intptr_t>(&unseeded);
    // 0 leaves the generator alone, the default 1 seeds it from the clock, and 2 takes randomSeed,
    // as in the next test.
    task.seedRandom = 0;
    ASSERT_EQ(task.start(), 0);
    ASSERT_TRUE(task.waitDone(1, WAIT_LIMIT_MS));
    EXPECT_EQ(unseeded.firstDraw, first_draw_after_seed(1));
}

TEST(ThreadTask, AGivenSeedMakesTheThreadDrawTheSameNumbers) {
    for (uint32_t seed : {7u, 123456u}) {
        SCOPED_TRACE(seed);
        BodyRecord record;
        // A new task for every seed, since a task cannot be started twice.
        ThreadTask task(recording_body);
        task.args[0] = reinterpret_cast<intptr_t>(&record);
        task.seedRandom = 2;
        task.randomSeed = seed;
        ASSERT_EQ(task.start(), 0);
        ASSERT_TRUE(task.waitDone(1, WAIT_LIMIT_MS));
        EXPECT_EQ(record.firstDraw, first_draw_after_seed(seed));
    }
}

TEST(ThreadTask, WaitDoneGivesUpAfterItsLimit) {
    ThreadTask task(until_stopped_body);
    ASSERT_EQ(task.start(), 0);
    EXPECT_FALSE(task.waitDone(1, 5));
    // The body would loop forever without this. It also reads the task on this stack, so it has to
    // end before the test returns.
    task.stop = 1;
    EXPECT_TRUE(task.waitDone(1, WAIT_LIMIT_MS));
}

} // namespace
