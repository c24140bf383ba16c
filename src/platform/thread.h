#pragma once
// Detached worker threads on a stack of a chosen size.

#include <cstddef>
#include <cstdint>

namespace platform {

// Starts entry(argument) on a new detached thread with a stack of stackSize
// bytes; *handle gets the thread's id. 0 on success, else the error number.
int thread_start_detached(void (*entry)(void*), void* argument, size_t stackSize,
                          uintptr_t* handle);

} // namespace platform
