/*
 * Checks a running mean over a sliding window of integers: samples go in through addSample, and
 * held, total and mean() are compared before the window is full, after it has wrapped and after it
 * was rebuilt.
 */
#include "core/int_array.h"

#include <gtest/gtest.h>

#include <vector>

TEST(IntArray, StartsAsAZeroedWindowOfTen) {
    IntArray a;
    ASSERT_NE(a.storage, nullptr);
    EXPECT_EQ(a.capacity, 10);
    EXPECT_EQ(a.held, 0);
    EXPECT_EQ(a.total, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.storage[i], 0);
    EXPECT_EQ(a.mean(), 0);
}

TEST(IntArray, MeanCoversOnlyTheLastCapacitySamples) {
    struct Case {
        int capacity;
        std::vector<int32_t> samples;
        int32_t held, total, mean;
    };
    // The mean is the integer quotient total / held, so 10 / 4 gives 2. In the row of capacity 3
    // the -3 drops out, and -6 - 9 + 30 leaves 15.
    const Case cases[] = {
        {10, {4}, 1, 4, 4},
        {10, {1, 2, 3, 4}, 4, 10, 2},
        {5, {1, 2, 3, 4, 5, 6, 7}, 5, 25, 5}, // 1 and 2 have left the window
        {5, {100, 0, 0, 0, 0, 0}, 5, 0, 0},   // the 100 was replaced
        {3, {-3, -6, -9, 30}, 3, 15, 5},
        {0, {8, 9}, 1, 9, 9}, // capacity raised to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        IntArray a;
        if (c.capacity != 10) a.recreate(c.capacity);
        for (int32_t s : c.samples)
            a.addSample(s);
        EXPECT_EQ(a.held, c.held);
        EXPECT_EQ(a.total, c.total);
        EXPECT_EQ(a.mean(), c.mean);
    }
}

TEST(IntArray, ReleaseNullsTheStorageAndCanBeRepeated) {
    IntArray a;
    a.addSample(3);
    a.release();
    EXPECT_EQ(a.storage, nullptr);
    a.addSample(5); // no storage: ignored
    a.release();
    // Rebuilding must start from nothing: a leftover 3 would make the final mean (3 + 5) / 2 = 4
    // instead of 5.
    a.recreate(5);
    EXPECT_EQ(a.held, 0);
    EXPECT_EQ(a.total, 0);
    a.addSample(5);
    EXPECT_EQ(a.mean(), 5);
}
