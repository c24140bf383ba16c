/*
 * Reads monotonic and calendar time; the manual clock replaces the monotonic one alone.
 */
#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualUs{0};
} // namespace

int64_t clock_now_us() {
    // Pairs with the release store in clock_set_manual(): a thread that sees the switch on also
    // sees the start value stored before it.
    if (g_manual.load(std::memory_order_acquire)) return g_manualUs.load();
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

uint32_t clock_tick_ms() {
    // Wraps after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(clock_now_us() / 1000);
}

LocalTime clock_local_time() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    // tm counts years from 1900 and months from 0.
    return LocalTime{t.tm_year + 1900,
                     t.tm_mon + 1,
                     t.tm_mday,
                     t.tm_hour,
                     t.tm_min,
                     t.tm_sec,
                     static_cast<int>(ts.tv_nsec / 1000000),
                     t.tm_wday};
}

void clock_set_manual(bool on, int64_t start_us) {
    g_manualUs.store(start_us);
    g_manual.store(on, std::memory_order_release);
}

void clock_advance_us(int64_t us) {
    g_manualUs.fetch_add(us);
}

} // namespace platform
