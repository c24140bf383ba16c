/*
 * Pins the species tables to fixed values and checks relations that must hold across them. Loops
 * begin at species 1 because entry 0 is a placeholder without a model. Single expectations hold
 * quoted numbers, while the loops check rules such as size classes that meet without a gap and
 * activity that stays between 0 and 10. The tests share no fixture and set nothing up, so their
 * order does not matter, but one of them needs the installed game folder.
 */
#include "lake/fish_species.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(FishSpecies, TableHoldsTheThirtyTwoSpeciesWithPlausibleClasses) {
    EXPECT_EQ(g_fishSpecies[0].textId, 0);
    EXPECT_STREQ(g_fishSpecies[0].modelPath, "-");
    EXPECT_STREQ(g_fishSpecies[1].modelPath, "gfx\\3ds\\fish\\ahven.3ds");
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s) {
        SCOPED_TRACE(s);
        const FishSpecies& f = g_fishSpecies[s];
        EXPECT_EQ(f.number, s);
        // Text numbers run in step with the species, from 1008 for species 1 to 1039 for species
        // 32, so a row inserted in the middle would shift the names of those behind it.
        EXPECT_EQ(f.textId, 1008 + s - 1);
        EXPECT_EQ(f.inUse, 1);
        EXPECT_GE(f.classCount, 2);
        EXPECT_LE(f.classCount, 6);
        EXPECT_EQ(f.classes[0].lowerWeight, 4.0);
        for (int c = 0; c < f.classCount; ++c) {
            const FishSizeClass& k = f.classes[c];
            EXPECT_LT(k.lowerWeight, k.upperWeight);
            // The bound is 2 to the power of 16, so a weight below it fits an unsigned 16-bit
            // number.
            EXPECT_LT(k.upperWeight, 65536.0);
            EXPECT_LE(k.lowerScale[0], k.upperScale[0]);
            if (c > 0) {
                // Exact equality is meant: a class starts at the very number where the one before
                // it ends, so no weight can fall between two classes.
                EXPECT_EQ(k.lowerWeight, f.classes[c - 1].upperWeight);
            }
        }
    }
    // Rows whose bounds or counts are telling.
    EXPECT_EQ(g_fishSpecies[3].classes[5].upperWeight, 10000.0);
    EXPECT_EQ(g_fishSpecies[4].classCount, 4);
    EXPECT_EQ(g_fishSpecies[4].classes[4].upperWeight, 4000.0); // present but not counted
    EXPECT_EQ(g_fishSpecies[26].classCount, 6);
    // Here too a row is filled in behind the counted ones, so code that walks the classes has to
    // stop at classCount and not at the first empty row.
    EXPECT_EQ(g_fishSpecies[26].classes[6].upperWeight, 10000.0);
    EXPECT_EQ(g_fishSpecies[32].classes[1].upperWeight, 250.0);
    EXPECT_DOUBLE_EQ(g_fishSpecies[1].classes[0].lowerScale[0], 0.5);
    EXPECT_DOUBLE_EQ(g_fishSpecies[1].classes[4].upperScale[0], 1.7);
}

TEST(FishSpecies, EveryModelScriptIsInTheInstallation) {
    const fs::path folder = fs::path(PV2_GAME_DIR) / "gfx" / "3ds" / "fish";
    std::vector<std::string> present;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        // Names on disk may be in mixed case, while the table's paths are compared as they stand,
        // so only the disk side is lowered. The unsigned char parameter matters because tolower is
        // undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        present.push_back(name);
    }
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s) {
        std::string path = g_fishSpecies[s].modelPath;
        // Table paths use backslashes, which std::filesystem does not treat as separators on every
        // platform, so the file name is cut out by hand. Without a backslash, rfind gives npos,
        // adding 1 wraps to 0, and the whole string is kept.
        const std::string file = path.substr(path.rfind('\\') + 1);
        EXPECT_NE(std::find(present.begin(), present.end(), file), present.end()) << file;
    }
}

TEST(FishSpecies, DefaultsMatchTheSpeciesGroups) {
    struct Case {
        int species, count;
        double mean, deviation;
    } cases[] = {{1, 60, 100, 50},  {2, 60, 10, 5},     {3, 1, 500, 300},   {5, 1, 1000, 200},
                 {13, 60, 30, 10},  {23, 5, 100, 50},   {24, 1, 1000, 300}, {26, 1, 1000, 300},
                 {29, 60, 100, 50}, {30, 5, 1000, 300}, {32, 5, 15, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        EXPECT_EQ(fish_default_count(c.species), c.count);
        double m, d;
        fish_default_weight(c.species, &m, &d);
        EXPECT_EQ(m, c.mean);
        EXPECT_EQ(d, c.deviation);
    }
    // Perch and ruffe common and small, pike and zander rare and large.
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s) {
        double m, d;
        fish_default_weight(s, &m, &d);
        // Even a fish six deviations above the mean has to stay below 65536. Species 24, for
        // example, reaches 1000 + 6 * 300 = 2800.
        EXPECT_LT(m + 6 * d, 65536.0) << s;
    }
}

TEST(FishSpecies, LayerAndBaitRowsKeepTheQuotedValues) {
    // Rows are season classes and columns are bottom, middle and upper layer, the same order as a
    // population's own layers.
    const int32_t(*perch)[3] = fish_layer_table(1);
    EXPECT_EQ(perch[2][1], 40);
    EXPECT_EQ(perch[2][2], 15);
    EXPECT_EQ(fish_layer_table(3)[1][1], 60);
    EXPECT_EQ(fish_layer_table(12)[2][2], 90);
    for (int s : {2, 25, 26, 27, 28, 30, 32})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(fish_layer_table(s)[c][1] + fish_layer_table(s)[c][2], 0) << s;
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(fish_layer_table(s)[c][0], 100);
    // The current table has 15 in this place. Such differences let the loader recognise a record
    // that still carries the older defaults and replace them.
    EXPECT_EQ(fish_old_layer_table(1)[2][2], 40);
    EXPECT_EQ(fish_old_layer_table(3)[2][1], 100);
    EXPECT_EQ(fish_old_layer_table(12)[1][1], 90);

    int32_t lo, hi;
    fish_bait_range(1, 3, &lo, &hi);
    EXPECT_EQ(lo, -20);
    fish_bait_range(1, 5, &lo, &hi);
    // Equal ends make the roll a fixed change: a factor that starts at 100 always ends at 15 for
    // this bait.
    EXPECT_EQ(lo, -85);
    EXPECT_EQ(hi, -85);
    fish_bait_range(3, 4, &lo, &hi);
    EXPECT_EQ(lo, 0);
    fish_bait_range(7, 5, &lo, &hi);
    EXPECT_EQ(lo, -35);
    EXPECT_EQ(hi, 15);
    fish_bait_range(26, 9, &lo, &hi);
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 10);
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s) {
        if (s == 26) continue;
        fish_bait_range(s, 9, &lo, &hi);
        // With an upper end of -100, a factor that starts at 100 has nothing left whatever the
        // roll. Species 26 is skipped because its range of -10 to 10 keeps the bait useful.
        EXPECT_EQ(hi, -100) << s;
    }
    EXPECT_EQ(fish_max_lure_depth(15), 400);
    EXPECT_EQ(fish_max_lure_depth(1), 0);
    EXPECT_EQ(fish_species_from_old_number(2), 15);
    EXPECT_EQ(fish_species_from_old_number(23), 19);
    EXPECT_EQ(fish_species_from_old_number(30), 30);
    // A number outside the old list maps to 0, the placeholder entry, and not to some real
    // species.
    EXPECT_EQ(fish_species_from_old_number(40), 0);
}

TEST(FishSpecies, ActivityCurvesAsTables) {
    struct Case {
        int species, month;
        double hour;
        int day;
        double expected;
    } cases[] = {
        {1, 0, 6.5, 1, 0.0},
        {1, 0, 12.0, 1, 8.0},
        {1, 0, 17.0, 1, 0.0},
        {1, 7, 7.0, 1, 10.0},
        {1, 7, 3.0, 1, 0.0},
        {2, 0, 11.0, 1, 10.0},
        {2, 0, 13.0, 1, 10.0},
        {3, 7, 4.5, 1, 4.0},
        {3, 7, 6.0, 1, 10.0},
        {26, 0, 0.0, 1, 2.0 * 0.2},
        {26, 0, 20.0, 1, 6.0},
        {26, 0, 5.0, 1, 0.0},
        // 24:00 reads the 00:00 sample; 23:45 blends 23:30 with 00:00.
        {26, 0, 24.0, 1, 2.0 * 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.species << " " << c.month << " " << c.hour);
        EXPECT_NEAR(fish_activity(c.species, c.month, c.hour, c.day), c.expected, 1e-9);
    }
    const double r2330 = fish_activity(1, 7, 23.5, 1), r0000 = fish_activity(1, 7, 0.0, 1);
    // Samples lie half an hour apart, so 23:45 is halfway between the last one of the day and the
    // first. The first is taken from the same day's curve, which closes the circle at midnight.
    EXPECT_NEAR(fish_activity(1, 7, 23.75, 1), (r2330 + r0000) / 2, 1e-9);
    // Month 4 day 1 is the winter row; month 5 day 30 is 0.5 + 29/60 of spring.
    EXPECT_NEAR(fish_activity(1, 4, 9.0, 1), fish_activity(1, 0, 9.0, 1), 1e-9);
    const double w = fish_activity(1, 0, 9.0, 1), s = fish_activity(1, 7, 9.0, 1);
    // The weights come to about 0.017 for winter and 0.983 for summer. They add up to 1, so the
    // blend stays between the two curves.
    EXPECT_NEAR(fish_activity(1, 5, 9.0, 30), w * (0.5 - 29.0 / 60) + s * (0.5 + 29.0 / 60), 1e-9);
    // Burbot below 2.5 is cut to a fifth: 17:12 blends 2 and 3 into 2.4.
    EXPECT_NEAR(fish_activity(26, 0, 17.2, 1), 0.48, 1e-9);
    // Halfway between the samples 2 and 3 the value is exactly 2.5, which is no longer below the
    // limit and so is not cut. The curve therefore jumps from just under 0.5 to 2.5 at this point.
    EXPECT_NEAR(fish_activity(26, 0, 17.25, 1), 2.5, 1e-9);
    for (int sp = 1; sp < FISH_SPECIES_COUNT; ++sp)
        for (int m = 0; m < 8; ++m)
            for (double h = 0; h < 24; h += 0.25) {
                // Quarter-hour steps hit the samples as well as the midpoints between them, and
                // 0.25 is exact in binary, so the hour does not drift over the 96 steps.
                const double a = fish_activity(sp, m, h, 15);
                ASSERT_GE(a, 0.0);
                ASSERT_LE(a, 10.0);
            }
}

TEST(FishSpecies, AffinitiesKeepTheQuotedValues) {
    struct Case {
        int species, kind;
        double value;
    } cases[] = {{1, 2, 2.0},   {1, 11, -0.5}, {2, 11, -0.5}, {3, 2, -1.6},  {6, 5, 2.0},
                 {7, 2, -0.4},  {9, 4, 1.0},   {12, 2, -1.6}, {4, 11, -0.8}, {23, 5, 0.5},
                 {25, 4, 0.0},  {32, 3, 0.0},  {15, 3, 1.0},  {15, 4, 0.5},  {15, 5, 0.2},
                 {15, 10, 1.0}, {15, 11, -0.8}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fish_stimulus_affinity(c.species, c.kind), c.value) << c.species;
    // The order of the arguments matters: species 1 towards 3 gives -10, while 3 towards 1 gives
    // 1. Swapping them would turn avoidance into attraction.
    EXPECT_EQ(fish_school_affinity(1, 3), -10.0);
    EXPECT_EQ(fish_school_affinity(15, 24), -1.0);
    EXPECT_EQ(fish_school_affinity(3, 1), 1.0);
    EXPECT_EQ(fish_school_affinity(3, 2), 0.0);
    EXPECT_EQ(fish_school_affinity(6, 25), 1.0);
    EXPECT_EQ(fish_school_affinity(3, 3), 0.0);
}
