// The fish of a lake built from a generated lake file: every population
// record becomes a placed population with its weight tables, the feeding
// areas are read, the cache is written once and reused, and the lake
// answers bite checks at its schools.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data_file.h"
#include "core/random.h"
#include "fish_test_support.h"
#include "lake_test_env.h"

namespace fs = std::filesystem;

namespace {

// Reads a named block, decodes it in place with the key and splits it into records, so the test
// has the file's own contents to hold against the loaded lake.
std::vector<std::vector<uint8_t>> records_of(const std::string& path, const char* name,
                                             const char* key) {
    int status = 0;
    std::vector<uint8_t> block = lake_file_read_block(path.c_str(), name, &status);
    reverse_and_xor(block.data(), static_cast<int64_t>(block.size()), key,
                    static_cast<int64_t>(std::strlen(key)));
    return lake_block_records(block.data(), block.size());
}

// Names both the lake file and its cache, so the two paths below stay in step.
const char* kLake = "Haukilahti";

std::string lake_path() {
    return std::string(PV2_GAME_DIR) + "/lakes/" + kLake + ".ves";
}

} // namespace

TEST_F(LakeTest, PopulationsFromAGeneratedLake) {
    const auto units = records_of(lake_path(), "DATA1", LAKE_DATA1_KEY);
    const auto feeding = records_of(lake_path(), "DATA2", LAKE_DATA2_KEY);
    ASSERT_GE(units.size(), 8u);
    pv_srand(42);
    auto lk = std::make_unique<lake>(lake_path().c_str(), nullptr, nullptr, nullptr, 0);
    LakeFish& fish = lk->fish;
    ASSERT_EQ(fish.populations.size(), units.size());
    EXPECT_EQ(fish.feedingAreas.size(), feeding.size());
    EXPECT_TRUE(fish.simulationOn);
    bool ruffe = false;
    // The sum over the areas equals the number of records, so no placed population is left out of
    // the lists.
    int32_t listed = 0;
    for (const FishArea& a : fish.areas)
        listed += static_cast<int32_t>(a.populations.size());
    EXPECT_EQ(listed, static_cast<int32_t>(units.size()));
    for (size_t i = 0; i < fish.populations.size(); ++i) {
        SCOPED_TRACE(i);
        const FishPopulation& p = *fish.populations[i];
        EXPECT_EQ(p.id, static_cast<int32_t>(i));
        ASSERT_TRUE(fish_species_valid(p.species));
        // The species stands in the record as a little-endian 32-bit value at byte 8, and list
        // order follows record order.
        EXPECT_EQ(p.species, static_cast<int32_t>(load_le32(units[i].data() + 8)));
        EXPECT_TRUE(lk->is_water(p.x, p.y));
        EXPECT_EQ(p.areaIndex, fish.area_index_at(p.x, p.y));
        ASSERT_EQ(p.habitat.size(), 1u);
        EXPECT_TRUE(p.inHabitat(p.x, p.y, p.depth));
        for (int t = 0; t < 3; ++t)
            EXPECT_GT(p.weightCounts[t], 100);
        EXPECT_GT(p.count(), 0);
        EXPECT_LT(p.weightTables[2][p.weightCounts[2] - 1], 65536);
        // Gathers over all populations whether a ruffe is among them; the lake's own flag must
        // agree, whichever species the generated file holds.
        ruffe |= p.species == SPECIES_RUFFE;
    }
    EXPECT_EQ(fish.hasRuffe, ruffe);
    for (int n = 1; n <= 9; ++n)
        EXPECT_GT(fish.biteCurves[n].count, 0);

    // The cache was written; a second build reads it and gets the same tables.
    const std::string cache = LakeFish::cache_path(kLake);
    ASSERT_TRUE(file_is_there(cache));
    const std::string bytes = read_file_bytes(cache);
    auto again = std::make_unique<lake>(lake_path().c_str(), nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(again->fish.populations.size(), fish.populations.size());
    // Only the used entries of each table count.
    for (size_t i = 0; i < fish.populations.size(); ++i) {
        const FishPopulation& a = *again->fish.populations[i];
        const FishPopulation& b = *fish.populations[i];
        for (int t = 0; t < 3; ++t) {
            ASSERT_EQ(a.weightCounts[t], b.weightCounts[t]);
            for (int k = 0; k < b.weightCounts[t]; ++k)
                ASSERT_EQ(a.weightTables[t][k], b.weightTables[t][k]) << i << " " << t << " " << k;
        }
    }
    EXPECT_EQ(read_file_bytes(cache), bytes);

    // A school answers a line lowered into it.
    TestGameTimer clock;
    const FishPopulation& school = *fish.populations[0];
    LureTraits jig;
    jig.kind = 1;
    jig.weightClass = 6;
    // The same appeal for every species, so the lure suits whatever lives in this school.
    for (int s = 0; s < FISH_SPECIES_COUNT; ++s)
        jig.appeal[s] = 100;
    TackleSetup line;
    line.lure = &jig;
    line.lineClass = 20;
    line.x = school.x;
    line.y = school.y;
    line.depth = std::max(0, lk->depth_at(school.x, school.y, true) - 20);
    line.baitClass = BAIT_CLASS_MAGGOT;
    line.baitLiveliness = 5;
    int bites = 0;
    // A bite is a matter of chance, so the check is repeated up to 20000 times, 20 ms of game time
    // apart, 400 s in all. The loop ends at the first bite, which is why the count is exactly 1 on
    // success.
    for (int i = 0; i < 20000 && bites == 0; ++i) {
        BiteResult r;
        lk->check_bite(line, &r);
        // A result without a curve means no bite; weight() is asked for only once there is one.
        if (r.curve) {
            ++bites;
            EXPECT_TRUE(fish_species_valid(r.species));
            EXPECT_GE(r.weight(), 8);
        }
        clock.advance(20);
    }
    EXPECT_EQ(bites, 1);
    // Locals are destroyed in reverse order, so the timer would go before the lakes. Resetting
    // here frees both lakes while it still exists; fish and school refer into the first and must
    // not be used after this.
    lk.reset();
    again.reset();
}

TEST_F(LakeTest, AMissingBiteCurveFileStopsTheGameWithItsBox) {
    // An installation without the data folder: no bite curves to read.
    private_installation(home, {"gfx", "sfx"});
    // The constructor still returns after the failure: it asks for the end through g_quitNow, and
    // the lake can be inspected below.
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(g_quitNow.load(), 1);
    // Other boxes may have been shown as well, so one with the right text and title is enough.
    bool shown = false;
    for (const platform::ShownMessageBox& box : platform::message_box_take_shown())
        shown |= box.text == "Tiedostoa data0.dat ei voi lukea. Suljetaan peli." &&
                 box.title == "Ongelma.";
    EXPECT_TRUE(shown);
    for (int n = 0; n < BITE_CURVE_SLOTS; ++n)
        EXPECT_EQ(lk->fish.biteCurves[n].count, 0);
}
