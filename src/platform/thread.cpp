/*
 * Starts a detached thread with a given stack size by passing the entry function and its argument
 * through a small heap record. thread_start_detached fills the record, and thread_main unpacks it
 * on the new thread.
 */
#include "platform/thread.h"

#include <pthread.h>

#include <cerrno>
#include <new>

namespace platform {

namespace {

struct ThreadStart {
    void (*entry)(void*);
    void* argument;
};

void* thread_main(void* start) {
    // Copied and freed first, so the record is gone however long entry runs.
    ThreadStart run = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    run.entry(run.argument);
    return nullptr;
}

} // namespace

int thread_start_detached(void (*entry)(void*), void* argument, size_t stackSize,
                          uintptr_t* handle) {
    auto* start = new (std::nothrow) ThreadStart{entry, argument};
    if (!start) return ENOMEM;
    pthread_attr_t attr;
    int rc = pthread_attr_init(&attr);
    if (rc != 0) {
        delete start;
        return rc;
    }
    rc = pthread_attr_setstacksize(&attr, stackSize);
    if (rc == 0) rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread{};
    if (rc == 0) rc = pthread_create(&thread, &attr, thread_main, start);
    pthread_attr_destroy(&attr);
    // Once pthread_create succeeds the new thread owns start; after a failure no thread exists, so
    // it is freed here.
    if (rc != 0) {
        delete start;
        return rc;
    }
    *handle = static_cast<uintptr_t>(thread);
    return 0;
}

} // namespace platform
