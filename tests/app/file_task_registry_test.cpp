// The registry of file-writing workers that a fatal stop waits for.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/file_task_registry.h"
#include "core/thread_task.h"

namespace {

// Checks the registry from the caller's side with two kinds of worker, one that leaves when its
// stop flag is set and one that leaves only when g_release is set. Tests start a worker, register
// it and call file_tasks_finish() with a bound in milliseconds, then read its flags and the
// running count. The tests share g_release, so each that uses it clears it before starting its
// worker.
std::atomic<bool> g_release{false};

// Runs until its stop request arrives.
int32_t until_stopped(ThreadTask* task) {
    while (!task->stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// Ignores its stop request; ends only when the test lets it.
int32_t until_released(ThreadTask*) {
    while (!g_release)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 2;
}

TEST(FileTaskRegistry, StopRequestReachesEveryRegisteredTask) {
    ThreadTask* a = new ThreadTask(until_stopped);
    ThreadTask* b = new ThreadTask(until_stopped);
    ASSERT_EQ(a->start(), 0);
    ASSERT_EQ(b->start(), 0);
    file_task_register(a);
    file_task_register(b);
    file_task_register(a); // once only
    EXPECT_EQ(file_task_running_count(), 2);

    // Finishing ends the workers but does not free them: done and result are still read below,
    // before the release calls.
    EXPECT_TRUE(file_tasks_finish(5000));
    EXPECT_TRUE(a->done.load());
    EXPECT_TRUE(b->done.load());
    EXPECT_EQ(a->result, 1);
    EXPECT_EQ(file_task_running_count(), 0);
    file_task_release(a);
    file_task_release(b);
}

TEST(FileTaskRegistry, GivesUpOnATaskThatDoesNotEndWithinTheBound) {
    g_release = false;
    ThreadTask* task = new ThreadTask(until_released);
    ASSERT_EQ(task->start(), 0);
    file_task_register(task);

    // The worker ignores the request, so the 30 ms run out. It stays registered, and the second
    // call can still wait for it.
    EXPECT_FALSE(file_tasks_finish(30));
    EXPECT_EQ(task->stop.load(), 1);
    EXPECT_EQ(file_task_running_count(), 1);

    g_release = true;
    EXPECT_TRUE(file_tasks_finish(5000));
    EXPECT_EQ(task->result, 2);
    file_task_release(task);
}

TEST(FileTaskRegistry, UnregisteredTasksAreNotWaitedFor) {
    g_release = false;
    ThreadTask* task = new ThreadTask(until_released);
    ASSERT_EQ(task->start(), 0);
    file_task_register(task);
    file_task_unregister(task);
    EXPECT_TRUE(file_tasks_finish(0));
    // Still 0: an unregistered task is not even asked to stop.
    EXPECT_EQ(task->stop.load(), 0);
    g_release = true;
    ASSERT_TRUE(task->waitDone(1, 5000));
    delete task;
}

TEST(FileTaskRegistry, NothingRegisteredFinishesAtOnce) {
    EXPECT_EQ(file_task_running_count(), 0);
    EXPECT_TRUE(file_tasks_finish(0));
    ThreadTask* none = nullptr;
    file_task_register(none);
    EXPECT_EQ(file_task_running_count(), 0);
}

} // namespace
