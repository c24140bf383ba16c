/*
 * Checks the random-number functions of core/random.h through their output alone. Tests seed with
 * pv_srand and then compare exact draws, bounds or the number of distinct points. The generator
 * state belongs to the calling thread and outlives a test, so a test that expects exact values
 * seeds first.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::vector<int> draws(uint32_t seed, int n) {
    pv_srand(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(pv_rand());
    return out;
}

TEST(PvRand, GivesTheClassicFifteenBitSequence) {
    const std::vector<int> expected = {41,    18467, 6334,  26500, 19169,
                                       15724, 11478, 29358, 26962, 24464};
    EXPECT_EQ(draws(1, 10), expected);
}

TEST(PvRand, DrawsStayWithinFifteenBitsAndUseAllOfThem) {
    pv_srand(12345);
    int seen = 0;
    for (int i = 0; i < 100000; ++i) {
        int v = pv_rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, PV_RAND_MAX);
        seen |= v;
    }
    EXPECT_EQ(seen, 0x7fff);
}

TEST(PvRand, EachThreadHasItsOwnGenerator) {
    // A new thread starts from seed 1, whatever this thread did.
    pv_srand(999);
    // This moves the main thread's state on, so a generator shared between threads could not give
    // 41 below.
    pv_rand();
    int firstOfNewThread = -1;
    std::thread([&] { firstOfNewThread = pv_rand(); }).join();
    EXPECT_EQ(firstOfNewThread, 41);

    // Threads drawing at the same time do not disturb each other's sequence.
    const std::vector<int> expected = draws(7, 20000);
    std::vector<int> a, b;
    std::thread ta([&] { a = draws(7, 20000); });
    std::thread tb([&] { b = draws(7, 20000); });
    std::vector<int> mine = draws(3, 20000);
    ta.join();
    tb.join();
    EXPECT_EQ(a, expected);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(mine, draws(3, 20000));
}

TEST(RandomInt, ZeroAndNegativeGiveZeroWithoutDrawing) {
    // With seed 5 set again for each n, a draw made inside random_int would leave pv_rand at the
    // second value, not this one.
    const int firstDraw = draws(5, 1)[0];
    for (int n : {0, -1, INT_MIN}) {
        SCOPED_TRACE(n);
        pv_srand(5);
        EXPECT_EQ(random_int(n), 0);
        EXPECT_EQ(pv_rand(), firstDraw);
    }
}

TEST(RandomInt, OneAlwaysGivesZero) {
    pv_srand(77);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(random_int(1), 0);
}

TEST(RandomInt, FirstDrawGivesTheLowFifteenBits) {
    // Seed 1 draws 41 then 18467: r = 41 + 18467 * 32768 = 605126697, and
    // r / 2^30 * 1000 = 563.57. The other order would give 1.
    pv_srand(1);
    EXPECT_EQ(random_int(1000), 563);
}

TEST(RandomInt, StaysBelowNForLargeRanges) {
    pv_srand(4242);
    // The last two ranges exceed 2^30, the number of values two 15-bit draws can form, so scaling
    // must neither overflow nor reach n.
    for (int n : {2, 3, 1000, 32768, 1 << 20, (1 << 30) + 7, INT_MAX}) {
        SCOPED_TRACE(n);
        for (int i = 0; i < 2000; ++i) {
            int r = random_int(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
        }
    }
}

TEST(RandomPointInUnitDisc, ComesFromOneTableOfDiscPoints) {
    std::set<std::pair<double, double>> seen;
    for (int i = 0; i < 30000; ++i) {
        // Starting at (2, 2) gives 8 for x * x + y * y, so outputs left unwritten fail the check.
        double x = 2, y = 2;
        random_point_in_unit_disc(&x, &y);
        ASSERT_LE(x * x + y * y, 1.0);
        // Every coordinate is k * 0.001 - 1 for a whole k in 0..1999.
        ASSERT_NEAR((x + 1.0) * 1000.0, std::round((x + 1.0) * 1000.0), 1e-6);
        ASSERT_NEAR((y + 1.0) * 1000.0, std::round((y + 1.0) * 1000.0), 1e-6);
        seen.insert({x, y});
    }
    // The set drops repeats: 30000 calls may give at most 1000 different points.
    EXPECT_LE(seen.size(), 1000u);
    EXPECT_GT(seen.size(), 900u);
}

} // namespace
