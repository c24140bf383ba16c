#pragma once
// Monotonic time and local calendar time. Tests can switch to a manual clock
// that only moves when they advance it.

#include <cstdint>

namespace platform {

// Microseconds since an arbitrary fixed point; never goes backwards.
int64_t clock_now_us();

// Milliseconds on the same clock, wrapping like a 32-bit tick count.
uint32_t clock_tick_ms();

struct LocalTime {
    int year;  // e.g. 2026
    int month; // 1..12
    int day;   // 1..31
    int hour, minute, second, millisecond;
    int weekday; // 0 Sunday .. 6 Saturday
};

LocalTime clock_local_time();

// Manual clock for tests: while on, clock_now_us() returns only what tests advance.
void clock_set_manual(bool on, int64_t start_us = 0);
void clock_advance_us(int64_t us);

} // namespace platform
