/*
 * Runs a function on a detached background thread and reports back through the task record.
 * start() hands the record to the platform layer, thread_entry() enters threadMain() on the new
 * thread, and that seeds the random generator, calls the body and publishes its result through
 * done. A failed start sets done as well, so an owner that waits for done and then deletes the
 * record needs no separate path.
 */
#include "core/thread_task.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "core/random.h"
#include "platform/crash.h"
#include "platform/thread.h"

namespace {

std::atomic<bool> g_failStarts{false};

void thread_entry(void* task) {
    // A stack overflow on this thread must still reach the crash handler.
    platform::crash_install_thread_stack();
    ThreadTask::threadMain(static_cast<ThreadTask*>(task));
}

// Creates a detached thread on a stack of THREAD_TASK_STACK_SIZE; 0 on success.
int create_worker_thread(uintptr_t* thread, ThreadTask* task) {
    if (g_failStarts.load()) return EAGAIN;
    return platform::thread_start_detached(thread_entry, task, THREAD_TASK_STACK_SIZE, thread);
}

} // namespace

ThreadTask::ThreadTask(Body body) : body(body) {}

ThreadTask* ThreadTask::initWithArg(Body body, intptr_t firstArgument) {
    ThreadTask* task = new ThreadTask(body);
    task->args[0] = firstArgument;
    return task;
}

ThreadTask::Body g_lakeBuildBody = nullptr;

namespace {

int32_t no_lake_builder(ThreadTask*) {
    return THREAD_TASK_START_FAILED;
}

} // namespace

ThreadTask* ThreadTask::initLakeLoad(const char* lakePath, intptr_t weather, intptr_t percentages,
                                     intptr_t lightHeading) {
    ThreadTask* task = new ThreadTask(g_lakeBuildBody ? g_lakeBuildBody : no_lake_builder);
    // Argument 0 points into this copy, so ownedText must not change while the body may still read
    // the path. A null path becomes an empty text.
    task->ownedText = lakePath ? lakePath : "";
    task->args[0] = reinterpret_cast<intptr_t>(task->ownedText.c_str());
    task->args[1] = weather;
    task->args[2] = percentages;
    task->args[3] = lightHeading;
    return task;
}

int32_t ThreadTask::start() {
    if (handle != 0 || done.load()) return -1;
    uintptr_t thread = 0;
    if (create_worker_thread(&thread, this) != 0) {
        handle = 0;
        result = THREAD_TASK_START_FAILED;
        // Set after result, so whoever sees done also reads the failure code. With handle still 0,
        // it is done that makes a second start() return -1.
        done = 1;
        return -1;
    }
    // The thread may already have finished; it never reads the handle.
    handle = thread;
    if (handle == 0) handle = 1;
    return 0;
}

void ThreadTask::threadMain(ThreadTask* task) {
    if (task->seedRandom == 2)
        pv_srand(task->randomSeed);
    else if (task->seedRandom)
        pv_srand(static_cast<uint32_t>(std::time(nullptr)));
    task->result = task->body ? task->body(task) : THREAD_TASK_START_FAILED;
    // The owner may delete the task as soon as it sees this.
    task->done = 1;
}

intptr_t ThreadTask::arg(int32_t index) const {
    if (index < 0 || index >= 10) return 0;
    return args[index];
}

bool ThreadTask::waitDone(int32_t sleepMs, int32_t maxWaitMs) const {
    int64_t waited = 0;
    while (!done.load()) {
        if (maxWaitMs >= 0 && waited >= maxWaitMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        // Counts the requested sleep, not measured time; a sleepMs of 0 counts as 1 per poll. With
        // sleepMs 10 and maxWaitMs 25 the count goes 10, 20, 30, so the wait gives up after three
        // sleeps.
        waited += sleepMs > 0 ? sleepMs : 1;
    }
    return true;
}

void thread_task_set_start_failure(bool fail) {
    g_failStarts = fail;
}
