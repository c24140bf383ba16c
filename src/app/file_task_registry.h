#pragma once
// Worker tasks that write files (the start-up loader, the end-of-game records
// save). A fatal stop ends the program without the orderly shut-down; before
// the process ends it asks these tasks to stop and waits, bounded, until they
// are done, so that no file is left half-written.
//
// The owner registers a task after starting it and unregisters it before
// deleting it (file_task_release does both of the latter).

#include <cstdint>

class ThreadTask;

void file_task_register(ThreadTask* task);
void file_task_unregister(ThreadTask* task);
// Unregisters and deletes the task; clears the pointer.
void file_task_release(ThreadTask*& task);
// Registered tasks that have not reported done.
int file_task_running_count();

// Sets the stop request of every registered task and waits until every one
// reports done, for at most maxWaitMs of real time. Finished tasks leave the
// registry. True when none is left running.
bool file_tasks_finish(int32_t maxWaitMs);
