/*
 * Checks that the manual clock stands still between advances, that the real clock does not run
 * backwards and that local time fields stay in range.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, ManualClockMovesOnlyWhenAdvanced) {
    platform::clock_set_manual(true, 5000000);
    EXPECT_EQ(platform::clock_now_us(), 5000000);
    EXPECT_EQ(platform::clock_tick_ms(), 5000u);
    platform::clock_advance_us(2500);
    EXPECT_EQ(platform::clock_now_us(), 5002500);
    // Back to real time, where two quick readings may be equal.
    platform::clock_set_manual(false);
    int64_t a = platform::clock_now_us();
    int64_t b = platform::clock_now_us();
    EXPECT_LE(a, b);
}

TEST(Clock, LocalTimeFieldsAreInRange) {
    platform::LocalTime t = platform::clock_local_time();
    EXPECT_GE(t.year, 2000);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_LT(t.hour, 24);
    EXPECT_LT(t.millisecond, 1000);
}
