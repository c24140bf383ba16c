/*
 * Checks how recorded bite curves are loaded from a data file into numbered slots, how a curve is
 * read as pull and duration, and how a bite record is reset and rolled. Curves 1 to 9 fill the
 * slots of the same number, and slot 0 stays empty. The installed file serves for the real
 * recordings, while small files written into a temporary folder serve for damage and missing
 * entries. A damaged file fails as a whole, but a bad entry costs only the curve it belongs to.
 */
#include "lake/bite_curve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../core/temp_home.h"
#include "core/byte_reader.h"
#include "core/data_file.h"
#include "core/random.h"

namespace fs = std::filesystem;

namespace {

std::string game_curves() {
    return (fs::path(PV2_GAME_DIR) / BITE_CURVE_FILE).string();
}

// A curve file with every curve N at count 10 x N and pull samples N, leaving
// out the entries named in skip and writing "N_3" short for shortEntry.
std::string write_curves(const std::string& dir, const std::string& skip, int shortCurve = 0) {
    const std::string path = dir + "/data0.dat";
    DataFile f;
    f.create(path.c_str());
    for (int n = 1; n <= 9; ++n) {
        // The first entry is eight bytes, two 32-bit integers: the first value, then the count.
        // Curve 3 gets 103 and 30, so a mix-up of the two fields or of two curves would show.
        ByteWriter head;
        head.i32(100 + n);
        head.i32(10 * n);
        uint8_t samples[255];
        std::memset(samples, n, sizeof samples);
        const std::string p = std::to_string(n) + "_";
        if (skip != p + "1") f.writeEntry((p + "1").c_str(), head.data().data(), 8);
        for (int t = 2; t <= 4; ++t) {
            const std::string name = p + std::to_string(t);
            if (skip == name) continue;
            const int len = (shortCurve == n && t == 3) ? 100 : 255;
            f.writeEntry(name.c_str(), samples, len);
        }
    }
    f.finish();
    return path;
}

} // namespace

TEST(BiteCurve, TheInstalledFileGivesNineRecordedCurves) {
    BiteCurve slots[BITE_CURVE_SLOTS];
    ASSERT_EQ(bite_curves_load(game_curves().c_str(), slots), 0);
    EXPECT_EQ(slots[0].count, 0);
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(slots[n].firstValue, n);
        EXPECT_GT(slots[n].count, 0);
        // A count below 254 leaves index 253 past the recording, which the resting values checked
        // below rely on.
        EXPECT_LT(slots[n].count, 254);
        // Starting from 0 means that at least one recorded sample must pull with a positive force.
        int strongest = 0;
        for (int i = 0; i < slots[n].count; ++i)
            strongest = std::max(strongest, slots[n].pullAt(i));
        EXPECT_GT(strongest, 0);
        // Past the recording the curve rests.
        EXPECT_EQ(slots[n].pull[253], 77);
        EXPECT_EQ(slots[n].first[253], 24);
        EXPECT_EQ(slots[n].third[253], 102);
    }
}

TEST(BiteCurve, MissingOrDamagedFileFailsWithDefaults) {
    TempHome home;
    BiteCurve slots[BITE_CURVE_SLOTS];
    EXPECT_EQ(bite_curves_load((home.path + "/none.dat").c_str(), slots), -1);
    const std::string path = write_curves(home.path, "");
    std::string bytes = read_file_bytes(path);
    // Flips a single bit in the middle of an otherwise valid file, which is enough to have the
    // whole load refused.
    bytes[bytes.size() / 2] ^= 0x40;
    write_file_bytes(path, bytes);
    // Stale contents must not outlive a failed load, so this 99 has to be gone afterwards.
    slots[3].count = 99;
    EXPECT_EQ(bite_curves_load(path.c_str(), slots), -1);
    for (const BiteCurve& c : slots) {
        EXPECT_EQ(c.count, 0);
        EXPECT_EQ(c.pullAt(100), 0);
    }
}

TEST(BiteCurve, AMissingOrShortEntryDefaultsOnlyItsCurve) {
    struct Case {
        std::string skip;
        int shortCurve, defaulted;
    } cases[] = {{"5_3", 0, 5}, {"2_1", 0, 2}, {"9_4", 0, 9}, {"", 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaulted);
        TempHome home;
        BiteCurve slots[BITE_CURVE_SLOTS];
        // The load still reports success here; a defaulted curve is recognised by its count of 0.
        ASSERT_EQ(bite_curves_load(write_curves(home.path, c.skip, c.shortCurve).c_str(), slots),
                  0);
        for (int n = 1; n <= 9; ++n) {
            if (n == c.defaulted) {
                // One bad entry defaults the whole curve: without 5_3, the count and first value
                // from the intact 5_1 are dropped too.
                EXPECT_EQ(slots[n].count, 0);
                EXPECT_EQ(slots[n].firstValue, 0);
                EXPECT_EQ(slots[n].pull[0], 77);
            } else {
                EXPECT_EQ(slots[n].count, 10 * n);
                EXPECT_EQ(slots[n].firstValue, 100 + n);
                EXPECT_EQ(slots[n].pull[254], n);
            }
        }
    }
}

TEST(BiteCurve, PullAndDuration) {
    BiteCurve c;
    for (int i : {0, 100, 253, 254, 255, -1})
        EXPECT_EQ(c.pullAt(i), 0) << i;
    // Pull is the distance below the resting sample 77 times 6.25, cut toward zero: 24 gives 53 *
    // 6.25 = 331, and 102 gives -25 * 6.25 = -156.
    c.pull[10] = 24;
    c.pull[11] = 102;
    c.pull[12] = 76;
    // By that formula a sample of 0 would pull hard, yet index 254 must read as 0: it lies outside
    // the range pullAt answers for.
    c.pull[254] = 0;
    EXPECT_EQ(c.pullAt(10), 331);
    EXPECT_EQ(c.pullAt(11), -156);
    EXPECT_EQ(c.pullAt(12), 6);
    EXPECT_EQ(c.pullAt(254), 0);
    // The recording plays 49 samples a second, so 50 give 50 * 1000 / 49 = 1020 ms. A negative
    // count gives 0, and a result too large for 32 bits is held at INT32_MAX.
    struct Case {
        int count, ms;
    } cases[] = {
        {0, 0}, {49, 1000}, {50, 1020}, {98, 2000}, {253, 5163}, {-5, 0}, {2000000000, INT32_MAX}};
    for (const Case& k : cases) {
        c.count = k.count;
        EXPECT_EQ(c.durationMs(), k.ms) << k.count;
    }
}

TEST(BiteRecord, ResetAndRollStayInTheirRanges) {
    BiteRecord r;
    r.biteId = 5;
    r.threshold = 3;
    r.flags[1] = 1;
    r.reset();
    EXPECT_EQ(r.biteId, -1);
    EXPECT_EQ(r.threshold, 0);
    EXPECT_EQ(r.flags[1], 0);
    pv_srand(7);
    // Shows that the top divisor 5 is really drawn, so the upper bound is not merely a loose one.
    bool sawHighDivisor = false;
    for (int i = 0; i < 2000; ++i) {
        r.roll();
        ASSERT_GE(r.threshold, 0);
        ASSERT_LE(r.threshold, 79);
        ASSERT_GE(r.startOffset, 0);
        ASSERT_LE(r.startOffset, 399);
        ASSERT_GE(r.timeDivisor, 1);
        ASSERT_LE(r.timeDivisor, 5);
        ASSERT_GE(r.percentage, 0);
        ASSERT_LE(r.percentage, 100);
        sawHighDivisor |= r.timeDivisor == 5;
    }
    EXPECT_TRUE(sawHighDivisor);
}
