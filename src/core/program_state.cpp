/*
 * Holds the program-wide flags and recognises the main thread by its stored id; a default id
 * equals that of no running thread.
 */
#include "core/program_state.h"

#include <thread>

std::atomic<int32_t> g_quitNow{0};
int32_t g_inScene = 0;

namespace {
std::thread::id g_mainThread;
} // namespace

void set_main_thread() {
    g_mainThread = std::this_thread::get_id();
}

bool on_main_thread() {
    return std::this_thread::get_id() == g_mainThread;
}
