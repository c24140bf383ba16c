#pragma once
// Worker threads. Every background thread of the program is a ThreadTask: a
// record of the body to run, ten argument words, a progress value, a stop
// request and a done flag. The owner never joins the thread: it sets the
// stop request when it wants the thread to end, polls the done flag (and the
// progress) from its own loop, and deletes the record once done is set.
//
// Each of stop, done and progress is written by one side only (stop by the
// owner; done, progress and result by the thread) and read by the other, so
// they are atomics. Whatever else the body shares is guarded by its owner's
// locks. A task record runs at most once and is never reused.

#include <atomic>
#include <cstdint>
#include <string>

// Stack of every worker thread; generous so that recursive sorts and
// sanitizer builds have room.
constexpr uint32_t THREAD_TASK_STACK_SIZE = 1024 * 1024;

// The result a task reports when its thread could not be started.
constexpr int32_t THREAD_TASK_START_FAILED = -1;

class ThreadTask {
public:
    using Body = int32_t (*)(ThreadTask* task);

    // A task with no arguments: progress 0.0, seed random 1, no thread,
    // stop and done clear.
    explicit ThreadTask(Body body);
    ThreadTask(const ThreadTask&) = delete;
    ThreadTask& operator=(const ThreadTask&) = delete;

    // A new task with argument 0 set and the others 0; the caller owns it.
    static ThreadTask* initWithArg(Body body, intptr_t firstArgument);

    // The lake build worker (g_lakeBuildBody): argument 0 the lake file
    // path (a copy the task keeps), 1 the game's weather record or 0, 2 the
    // lure percentages or 0, 3 the light heading in degrees. The built lake
    // comes back in argument 1.
    static ThreadTask* initLakeLoad(const char* lakePath, intptr_t weather, intptr_t percentages,
                                    intptr_t lightHeading);

    // Starts the thread on ThreadTask::threadMain. 0 when it runs. When the
    // thread cannot be created (or the task was started before) -1: a task
    // that never ran then ends at once, with handle 0, result
    // THREAD_TASK_START_FAILED and done set, so an owner polling done never
    // waits for a thread that does not exist.
    int32_t start();

    // The trampoline of every task: seeds this thread's random generator
    // (see seedRandom), runs the body,
    // stores its result and sets done (its last touch of the task).
    static void threadMain(ThreadTask* task);

    // Argument word 0..9; 0 for any other index.
    intptr_t arg(int32_t index) const;

    // Polls done, sleeping sleepMs between polls, for at most maxWaitMs
    // (below 0: without limit). True when done was seen.
    bool waitDone(int32_t sleepMs, int32_t maxWaitMs = -1) const;

    Body body = nullptr;
    // Pointer-sized words, since the bodies receive objects and texts here.
    intptr_t args[10] = {};
    // 0 at creation; loaders write 0..100 (some 0..1).
    std::atomic<double> progress{0.0};
    // 1: the thread's random generator is seeded from the time; 2: from
    // randomSeed, so that a task started from a seeded generator draws the
    // same numbers every run; 0: left as it is.
    uint8_t seedRandom = 1;
    uint32_t randomSeed = 0;
    // Non-zero once the thread has been created; 0 when it never started.
    uintptr_t handle = 0;
    std::atomic<uint8_t> stop{0};
    std::atomic<uint8_t> done{0};
    // The body's return value; read it after done is seen.
    int32_t result = 0;
    // A text an argument points into, freed with the task.
    std::string ownedText;
};

// The body of the lake build worker, registered by the program level with
// the lake world's lake_build_task. Without it a lake-load task ends at once
// with THREAD_TASK_START_FAILED and no lake.
extern ThreadTask::Body g_lakeBuildBody;

// Test hook: while set, every thread creation fails as if the system had no
// threads left.
void thread_task_set_start_failure(bool fail);
