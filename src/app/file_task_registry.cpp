#include "app/file_task_registry.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/thread_task.h"
#include "platform/window.h"

namespace {

// Guards the list only; nobody sleeps or waits while holding it.
std::mutex g_fileTasksLock;
std::vector<ThreadTask*> g_fileTasks;

// Drops the tasks that reported done; the caller holds the lock.
void drop_finished_tasks() {
    std::erase_if(g_fileTasks, [](ThreadTask* task) { return task->done.load() != 0; });
}

} // namespace

void file_task_register(ThreadTask* task) {
    if (!task) return;
    std::lock_guard<std::mutex> hold(g_fileTasksLock);
    if (std::find(g_fileTasks.begin(), g_fileTasks.end(), task) == g_fileTasks.end())
        g_fileTasks.push_back(task);
}

void file_task_unregister(ThreadTask* task) {
    std::lock_guard<std::mutex> hold(g_fileTasksLock);
    std::erase(g_fileTasks, task);
}

void file_task_release(ThreadTask*& task) {
    file_task_unregister(task);
    delete task;
    task = nullptr;
}

int file_task_running_count() {
    std::lock_guard<std::mutex> hold(g_fileTasksLock);
    return static_cast<int>(std::count_if(g_fileTasks.begin(), g_fileTasks.end(),
                                          [](ThreadTask* task) { return !task->done.load(); }));
}

bool file_tasks_finish(int32_t maxWaitMs) {
    // Real time: the game's clocks may be stopped or driven by a test.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(g_fileTasksLock);
            drop_finished_tasks();
            if (g_fileTasks.empty()) return true;
            for (ThreadTask* task : g_fileTasks)
                task->stop = 1;
        }
        auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= std::chrono::milliseconds(maxWaitMs)) return false;
        // A box a worker asked for is shown meanwhile, so that it can go on.
        platform::message_box_serve_pending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
