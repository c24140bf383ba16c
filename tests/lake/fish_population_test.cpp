/*
 * Checks FishPopulation from the raw bytes of a record to the weights and moods that come out of
 * it. Records are built field by field with a chosen setting changed, then loaded. The weight
 * tests build the three tables from the components before they read them, since a load with false
 * as its last argument leaves them unbuilt. The catch and mood tests put a test clock in place
 * before they create a population, because mood drifts back to zero as that clock moves on. Random
 * results are held to ranges, or to a formula over the rolled values.
 */
#include "lake/fish_population.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fish_test_support.h"

namespace {

// The running value carries over from one table to the next, so a table may not start lower than
// the one before it ended. Entry 0 is read even when a count is 0, so an empty table needs a
// fitting first entry too. A failed ASSERT leaves only this helper; the calling test runs on.
void expect_tables_sorted(const FishPopulation& p) {
    int prev = 0;
    for (int t = 0; t < 3; ++t) {
        ASSERT_GE(p.weightCounts[t], 0);
        for (int i = 0; i < std::max(p.weightCounts[t], 1); ++i) {
            EXPECT_GE(p.weightTables[t][i], prev) << t << " " << i;
            prev = p.weightTables[t][i];
        }
    }
}

} // namespace

TEST(FishPopulation, NewPopulationHasTheSpeciesDefaults) {
    FishPopulation p;
    EXPECT_EQ(p.species, 1);
    EXPECT_EQ(p.radius(), 2000);
    EXPECT_EQ(p.count(), 60);
    EXPECT_EQ(p.initialCount, 60);
    EXPECT_TRUE(p.layersMatchTable());
    EXPECT_EQ(p.weights[0].mean, 100.0);
    EXPECT_EQ(p.description, "No description");
    EXPECT_EQ(p.appetite, 15);
    EXPECT_EQ(p.heading, -1);
    EXPECT_EQ(p.preferences.factors[RATING_MINNOW], 100);
    EXPECT_TRUE(p.guardsHold());
}

TEST(FishPopulation, RecordsLoadByVersion) {
    {
        SCOPED_TRACE("newer version without the accepting flag is refused");
        TestRecord r;
        r.version = 6;
        FishPopulation p;
        const auto rec = make_population_record(r);
        EXPECT_EQ(p.loadRecord(rec.data(), rec.size(), false), -1);
        // Version 6 stays in the record, so the flag bit alone turns the refusal into a success.
        r.flags = 0x10;
        const auto ok = make_population_record(r);
        EXPECT_EQ(p.loadRecord(ok.data(), ok.size(), false), 0);
    }
    {
        SCOPED_TRACE("version 2 uses the old numbering and shapes at 520");
        TestRecord r;
        r.version = 2;
        r.species = 5; // old 5 is pike
        r.shapes = {{1, 800, 600, 3000, 4000, 100, 0, 0}};
        FishPopulation p;
        const auto rec = make_population_record(r);
        ASSERT_EQ(p.loadRecord(rec.data(), rec.size(), false), 0);
        EXPECT_EQ(p.species, 3);
        ASSERT_EQ(p.habitat.size(), 1u);
        EXPECT_EQ(p.habitat[0].kind, HABITAT_ELLIPSE_INSIDE);
        EXPECT_EQ(p.habitat[0].cx, 3000);
        // The three values follow the shapes, so with one shape of 44 bytes they start at 520 + 44
        // = 564. Finding the 9 shows that the loader stepped over the shape by its full size.
        EXPECT_EQ(p.recordValues[2], 9);
    }
    {
        SCOPED_TRACE("two shapes keep the second; a rectangle becomes centre and half sizes");
        TestRecord r;
        r.version = 3;
        r.radius = 900;
        r.count = 40;
        r.lures[17] = 3;
        r.shapes = {{1, 100, 100, 0, 0, 0, 0, 0}, {0, 0, 0, 1000, 2000, 0, 3000, 2600}};
        FishPopulation p;
        const auto rec = make_population_record(r);
        ASSERT_EQ(p.loadRecord(rec.data(), rec.size(), false), 0);
        ASSERT_EQ(p.habitat.size(), 1u);
        const HabitatShape& s = p.habitat[0];
        EXPECT_EQ(s.kind, HABITAT_RECT_INSIDE);
        EXPECT_EQ(s.x0, 1000);
        EXPECT_EQ(s.x1, 3000);
        EXPECT_EQ(s.y0, 2000);
        EXPECT_EQ(s.y1, 2600);
        EXPECT_EQ(p.radius(), 900);
        EXPECT_EQ(p.count(), 40);
        EXPECT_EQ(p.lurePreferences[17], 3);
        EXPECT_EQ(p.recordValues[0], 7);
        EXPECT_EQ(p.weightCounts[0], -1); // tables not built
    }
    {
        SCOPED_TRACE("a version-4 record with the older defaults gets the current ones");
        TestRecord r;
        r.version = 4;
        r.keepLayers = 1; // cleared for version 4
        const uint8_t old[9] = {100, 100, 100, 40, 40, 60, 10, 10, 40};
        std::memcpy(r.layers, old, 9);
        FishPopulation p;
        auto rec = make_population_record(r);
        ASSERT_EQ(p.loadRecord(rec.data(), rec.size(), false), 0);
        EXPECT_TRUE(p.layersMatchTable());
        // The record holds three bottom, three middle and three upper bytes after 28 header bytes,
        // while the population sorts them by season class first. Byte 28 + 3 therefore loads as
        // layers[0][1]. This one value far from the older defaults keeps the whole record table:
        // layers[2][2] stays at the record's 40 and does not become the current 15.
        rec[28 + 3] = 10; // middle of season class 0 far from the older value
        ASSERT_EQ(p.loadRecord(rec.data(), rec.size(), false), 0);
        EXPECT_EQ(p.layers[0][1], 10);
        EXPECT_EQ(p.layers[2][2], 40);
    }
    {
        SCOPED_TRACE("a shape count past the record's end takes only the shapes there");
        TestRecord r;
        r.shapes = {{1, 300, 300, 500, 500, 0, 0, 0}};
        // Behind the single shape only the 12 bytes of the three values remain, fewer than the 44
        // a shape takes, so reading has to end there whatever the count says.
        r.shapeCountOverride = 1000000;
        FishPopulation p;
        const auto rec = make_population_record(r);
        ASSERT_EQ(p.loadRecord(rec.data(), rec.size(), false), 0);
        EXPECT_EQ(p.habitat.size(), 1u);
        // The weight components run from byte 48 to 208, so a cut at 200 falls inside them and the
        // record is refused as a whole.
        EXPECT_EQ(p.loadRecord(rec.data(), 200, false), -1);
        // A record that ends before its lure bytes keeps none.
        TestRecord lures;
        lures.version = 3;
        lures.lures[0] = 9;
        const auto full = make_population_record(lures);
        FishPopulation q;
        // The lure bytes run from 272 to 320. A cut at 300 still contains the byte of lure 0, yet
        // it is not taken: a partial list counts as none, and the load succeeds all the same.
        ASSERT_EQ(q.loadRecord(full.data(), 300, false), 0);
        EXPECT_EQ(q.lurePreferences[0], 0);
    }
}

TEST(FishPopulation, WeightTablesFollowTheDistribution) {
    pv_srand(11);
    FishPopulation p; // perch, 100 g +- 50 g
    ASSERT_EQ(p.buildWeightTables(), 0);
    expect_tables_sorted(p);
    EXPECT_GT(p.weightCounts[0], 400);
    EXPECT_GT(p.weightCounts[1], 400);
    EXPECT_GT(p.weightCounts[2], 400);
    EXPECT_LT(p.weightTables[0][0], 20);
    EXPECT_NEAR(p.weightTables[1][p.weightCounts[1] / 2], 100, 8);
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const int32_t w = p.drawWeight();
        ASSERT_GE(w, 0);
        ASSERT_LT(w, 300);
        sum += w;
    }
    // With a spread near 50 g, the mean of 20000 draws scatters by only about 50 / 141 = 0.35 g.
    // The margin of 6 is far wider than that, so a failure points to the tables and not to the
    // seed.
    EXPECT_NEAR(sum / n, 102, 6);

    // Two components: a small and a big group of fish.
    p.weights[0] = {60, 15, 3};
    p.weights[1] = {900, 150, 1};
    ASSERT_EQ(p.buildWeightTables(), 0);
    expect_tables_sorted(p);
    // Shares are relative: 3 and 1 give the small group three quarters of the fish and the big
    // group one quarter. The middle table therefore still begins among the small fish, and the big
    // group shows in the upper table.
    EXPECT_LT(p.weightTables[1][100], 100);
    EXPECT_GT(p.weightTables[2][300], 800);
}

TEST(FishPopulation, WeightTablesRefuseImpossibleDistributionsInBoundedTime) {
    struct Case {
        const char* what;
        WeightComponent c;
        int result;
    } cases[] = {
        {"no share", {100, 50, 0}, -1},
        {"not a number", {NAN, 50, 1}, -1},
        {"all below zero", {-5000, 10, 1}, -1},
        {"beyond the heaviest catch", {200000, 10, 1}, 0},
        {"near the top", {65000, 200, 1}, 0},
        {"a spread too narrow for a number", {1, 1e-200, 1}, -1},
    };
    // A refused build must leave the counts between 0 and WEIGHT_TABLE_SIZE, not at the -1 of
    // tables that were not built, and a draw then gives 0. A mean above the heaviest catch is not
    // refused: the build returns 0 and the draw is held to MAX_FISH_WEIGHT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FishPopulation p;
        p.weights[0] = c.c;
        EXPECT_EQ(p.buildWeightTables(), c.result);
        for (int t = 0; t < 3; ++t) {
            EXPECT_GE(p.weightCounts[t], 0);
            EXPECT_LE(p.weightCounts[t], WEIGHT_TABLE_SIZE);
        }
        const int32_t w = p.drawWeight();
        EXPECT_GE(w, 0);
        EXPECT_LE(w, MAX_FISH_WEIGHT);
        if (c.result == -1) {
            EXPECT_EQ(w, 0);
        }
    }
}

TEST(FishPopulation, ARecordWhoseWeightsAreNoNumbersIsRefused) {
    // The fuzzer's input: a perch record whose one weight component is so
    // narrow that the cumulative share of its walk became NaN.
    const std::string dir = PV2_SOURCE_DIR "/fuzz/corpus/fish_records/";
    struct Case {
        const char* file;
        int result;
    } cases[] = {
        {"v5_perch.rec", 0}, {"nan_cumulative_share.rec", -1}, {"nan_and_too_heavy.rec", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(dir + c.file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        // A file that cannot be opened gives no bytes and no exception. Without this stop, an
        // empty buffer could pass for a record that was rightly refused.
        ASSERT_FALSE(bytes.empty());
        FishPopulation p;
        EXPECT_EQ(p.loadRecord(bytes.data(), bytes.size(), true), c.result);
        if (c.result == 0) {
            EXPECT_GT(p.weightCounts[1], 0);
        } else {
            // Refusal also clears the shares, which leaves the population in the state of the "no
            // share" case above, where a build returns -1.
            for (const WeightComponent& w : p.weights)
                EXPECT_EQ(w.share, 0.0);
        }
    }
}

TEST(FishPopulation, CatchAndEscapeBookkeeping) {
    // Declared before the populations, the clock outlives them, so the global game timer stays
    // valid for as long as they exist.
    TestGameTimer clock;
    {
        SCOPED_TRACE("a single big fish");
        FishPopulation p;
        p.setBasics(3, -1, 1, 1);
        clock.advance(500);
        // The result is true for the catch that takes the count from 1 to 0. It is false for a
        // catch from 60 to 59, and also when there was no fish to land.
        EXPECT_TRUE(p.fishLanded());
        EXPECT_EQ(p.appetite, 0);
        EXPECT_EQ(p.appetiteTime, clock.now);
        EXPECT_EQ(p.count(), 0);
        EXPECT_FALSE(p.fishLanded()); // nothing left
    }
    {
        SCOPED_TRACE("sixty fish lose one appetite point a catch");
        FishPopulation p;
        EXPECT_FALSE(p.fishLanded());
        EXPECT_EQ(p.appetite, 14);
        EXPECT_EQ(p.count(), 59);
    }
    {
        SCOPED_TRACE("five fish lose nine");
        FishPopulation p;
        p.setBasics(23, -1, 5, 5);
        // The cost in appetite depends on the starting count: one catch takes 15 to 14 with sixty
        // fish, but 15 to 6 with five. The escape then stops at 0 and does not go negative. It
        // lowers the mood but leaves the count at 4, as the fish is still in the lake.
        p.fishLanded();
        EXPECT_EQ(p.appetite, 6);
        p.fishEscaped();
        EXPECT_EQ(p.appetite, 0);
        EXPECT_EQ(p.count(), 4);
        EXPECT_EQ(p.mood, -700);
    }
    {
        SCOPED_TRACE("a record with no fish at the start divides by nothing");
        FishPopulation p;
        p.setBasics(1, -1, 0, 3);
        p.fishLanded();
        EXPECT_EQ(p.appetite, 0);
        EXPECT_EQ(p.count(), 2);
    }
    {
        SCOPED_TRACE("the last fish's escape frightens it for ten minutes");
        FishPopulation p;
        p.setBasics(3, -1, 1, 1);
        p.fishEscaped();
        EXPECT_EQ(p.mood, -15000);
        // A bad mood recovers by 25 units a second. After 579 s, -15000 has become -525, a factor
        // of -0.525 and so just below -0.5; the last 21 s complete the 600 s and reach 0.
        clock.advance(579000);
        EXPECT_LT(p.moodFactor(), -0.5);
        clock.advance(21000);
        EXPECT_EQ(p.mood, 0);
    }
}

TEST(FishPopulation, MoodDecaysAndClamps) {
    TestGameTimer clock;
    FishPopulation p;
    p.changeMood(1.5);
    EXPECT_EQ(p.mood, 1500);
    EXPECT_DOUBLE_EQ(p.moodFactor(), 1.0);
    // A good mood fades by 100 units a second, four times as fast as a bad one recovers: 7.5 s
    // take 1500 to 750, while 20 s take -1000 to -500. The field is read with no call on the
    // population in between, so moving the timer has to be enough to bring it up to date.
    clock.advance(7500);
    EXPECT_NEAR(p.mood, 750, 2);
    clock.advance(7500);
    EXPECT_EQ(p.mood, 0);
    p.changeMood(-1.0);
    clock.advance(20000);
    EXPECT_NEAR(p.mood, -500, 2);
    clock.advance(20000);
    EXPECT_EQ(p.mood, 0);

    struct Case {
        int start;
        double delta, floor, ceiling;
        int expected;
    } cases[] = {
        {0, -0.7, -2.0, 15.0, -700},      {-1500, -0.7, -2.0, 15.0, -2000},
        {-2000, -0.5, -2.0, 15.0, -2000}, {-100, -0.3, -2.0, 15.0, -400},
        {1500, 1.5, -15.0, 2.0, 2000},    {2000, 1.0, -15.0, 2.0, 2000},
        {0, 0.005, -2.0, 15.0, 0},        {-1995, -0.5, -2.0, 15.0, -1995},
    };
    // Delta and limits count in thousands of mood units. From -1500, a delta of -0.7 would give
    // -2200 and stops at the floor of -2000. A change of 5 units is dropped: 0.005 leaves 0 as it
    // is, and -1995, with only 5 left to the floor, stays too.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.delta);
        FishPopulation q;
        q.mood = c.start;
        q.changeMoodClamped(c.delta, c.floor, c.ceiling);
        EXPECT_EQ(q.mood, c.expected);
    }
}

TEST(FishPopulation, HabitatShapes) {
    HabitatShape ellipse{HABITAT_ELLIPSE_INSIDE, 1000, 500, 0, 0, 0};
    struct Case {
        int kind, x, y;
        bool inside;
    } cases[] = {{1, 0, 0, true},       {1, 999, 0, true},      {1, 0, 501, false},
                 {1, 800, 400, false},  {3, 800, 400, true},    {3, 0, 0, false},
                 {0, 1500, 1500, true}, {0, 1000, 1500, false}, {2, 1000, 1500, true},
                 {5, 0, 0, false}};
    // The point (800, 400) fits the ellipse's bounding box, but 0.64 + 0.64 = 1.28 is above 1, so
    // it lies outside the curve. A point on the rectangle's edge, (1000, 1500), counts as outside,
    // which is why kind 2 accepts it. The unknown kind 5 contains nothing.
    for (const Case& c : cases) {
        HabitatShape s = ellipse;
        s.kind = c.kind;
        s.x0 = 1000, s.y0 = 1000, s.x1 = 2000, s.y1 = 2000;
        EXPECT_EQ(habitat_contains(s, c.x, c.y), c.inside) << c.kind << " " << c.x << " " << c.y;
    }
    FishPopulation p;
    // A population without shapes is at home everywhere, even at a point far off the map.
    EXPECT_TRUE(p.inHabitat(123456, 1, 0));
    p.setHabitat(10, 20, FishPoint{5000, 5000, 0}, HABITAT_RECT_INSIDE);
    // The requested half width of 10 is raised to 50, so the left edge lies at 5000 - 50 = 4950.
    EXPECT_EQ(p.habitat[0].halfWidth, 50);
    EXPECT_EQ(p.habitat[0].x0, 4950);
    pv_srand(3);
    for (int i = 0; i < 200; ++i) {
        int32_t x, y;
        ASSERT_EQ(habitat_random_point(ellipse, &x, &y), 0);
        // The test ellipse is one unit larger each way, so that a point rounded to whole
        // coordinates may land just over the edge.
        EXPECT_TRUE(
            habitat_contains(HabitatShape{HABITAT_ELLIPSE_INSIDE, 1001, 501, 0, 0, 0}, x, y));
    }
    HabitatShape bad;
    bad.kind = 9;
    int32_t x, y;
    EXPECT_EQ(habitat_random_point(bad, &x, &y), -1);
}

TEST(FishPopulation, GameStartRollOfPreferences) {
    TestLake lake;
    auto p = std::make_unique<FishPopulation>();
    FishPopulation* perch = p.get();
    // Ownership passes to the lake here and p becomes null, so the raw pointer had to be taken
    // beforehand.
    lake.fish.add_population(std::move(p));
    LureTraits jig;
    jig.kind = 1;
    jig.weightClass = 6;
    jig.appeal[1] = 80;
    // Only slot 0 holds a lure; the other 47 pointers are null, and the roll has to cope with them
    // as empty slots.
    const LureTraits* box[48] = {&jig};
    perch->lurePreferences[0] = 1;
    pv_srand(5);
    lake.fish.roll_fish_preferences(box, 48);
    EXPECT_LE(perch->preferences.dayMood, 0);
    EXPECT_GE(perch->preferences.dayMood, -59);
    // Shrimp always loses 85 for perch; minnow 100.
    EXPECT_EQ(perch->preferences.factors[RATING_SHRIMP], 15);
    EXPECT_EQ(perch->preferences.factors[RATING_MINNOW], 0);
    for (int k = 0; k < 10; ++k)
        EXPECT_LE(perch->preferences.factors[k], 150) << k;
    const int32_t* r = perch->preferences.factors;
    const double bait = std::max({r[0], r[1], r[2], r[3]}) / 100.0;
    // Adding 0.5 before the cast rounds to the nearest whole number. With a day mood of 0 and a
    // bait factor of 1.0 this gives 122.85 + 0.5, cut to 123; a day mood of -59 gives 50.37 + 0.5,
    // cut to 50.
    const int expected = static_cast<int>(
        100.0 * (perch->preferences.dayMood + 100) / 100.0 * bait * (0.8 + 0.25) * 1.17 + 0.5);
    EXPECT_EQ(perch->preferences.bestAppeal, expected);
}
