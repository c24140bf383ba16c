#pragma once
// Program-wide state that every layer may look at: the quit flag, whether a
// frame's scene is open, and which thread is the main thread.

#include <atomic>
#include <cstdint>

// A fatal stop was asked for (any thread may set it); the next frame quits.
extern std::atomic<int32_t> g_quitNow;
// 1 between the begin-scene and end-scene calls of a frame.
extern int32_t g_inScene;

// Marks the calling thread as the main thread (the one that owns the window).
void set_main_thread();
// True on the thread set_main_thread marked; false everywhere before that.
bool on_main_thread();
