/*
 * Checks how a lake's fish populations are loaded, cached on disk and rebuilt, and beside that the
 * population registry and the two feeding-area record layouts. make_source builds a data source in
 * memory, LoadedLake feeds it to a fresh LakeFish, and the cache tests compare the resulting
 * weight tables and the bytes of the cache file. Loads under one TempHome share that file, so
 * their order matters: an earlier load leaves the cache that a later one meets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../core/temp_home.h"
#include "core/data_file.h"
#include "fish_test_support.h"
#include "lake/checked_data_file.h"

namespace fs = std::filesystem;

namespace {

// The same arguments give the same records, so two calls can stand for one unchanged lake file.
// Species run 1, 2, 3, 4 and start over: population 5 gets 1 + 5 % 4 = 2, with a first component
// of 280, 45 and 1.
FishDataSource make_source(int populations, int counter = 3) {
    FishDataSource src;
    src.baseName = "testilampi";
    src.displayName = "Testilampi";
    src.saveCounters[0] = 1;
    src.saveCounters[1] = counter;
    std::vector<std::vector<uint8_t>> records;
    for (int i = 0; i < populations; ++i) {
        TestRecord r;
        r.species = 1 + i % 4;
        r.components[0] = {80.0 + 40 * i, 20.0 + 5 * i, 1.0};
        r.components[1] = {400.0 + 10 * i, 60.0, 0.2};
        records.push_back(make_population_record(r));
    }
    src.data1 = make_record_block(records);
    src.data1Status = DATAFILE_OK;
    return src;
}

struct LoadedLake : TestLake {
    explicit LoadedLake(const FishDataSource& src) {
        // The members below are initialised before this body runs, so the callback already finds
        // progress at 60. It accepts equal or rising values; a step back fails the test.
        fish.load_fish_data(
            src,
            [this](double v) {
                EXPECT_GE(v, progress);
                progress = v;
            },
            &damaged);
    }
    double progress = 60;
    bool damaged = false;
};

// Compares the used part of each table, up to weightCounts; what lies past it may differ. The
// ASSERT macros return from this helper alone, so the calling test runs on after a mismatch.
void expect_same_tables(const LakeFish& a, const LakeFish& b) {
    ASSERT_EQ(a.populations.size(), b.populations.size());
    for (size_t i = 0; i < a.populations.size(); ++i) {
        const FishPopulation& p = *a.populations[i];
        const FishPopulation& q = *b.populations[i];
        for (int t = 0; t < 3; ++t) {
            ASSERT_EQ(p.weightCounts[t], q.weightCounts[t]) << i << " " << t;
            for (int k = 0; k < p.weightCounts[t]; ++k)
                ASSERT_EQ(p.weightTables[t][k], q.weightTables[t][k]) << i << " " << t << " " << k;
        }
    }
}

std::string cache_file() {
    return LakeFish::cache_path("testilampi");
}

// Temporary files of the cache save left in the cache folder.
int leftover_temporaries() {
    const fs::path cache(cache_file());
    const std::string prefix = cache.filename().string() + ".tmp";
    int count = 0;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception, and the
    // count stays 0. rfind from position 0 is a starts-with test.
    for (const auto& e : fs::directory_iterator(cache.parent_path(), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++count;
    return count;
}

} // namespace

TEST(FishCache, FirstLoadWritesTheCacheAndTheSecondReusesIt) {
    TempHome home;
    const FishDataSource src = make_source(4);
    LoadedLake first(src);
    EXPECT_EQ(first.progress, 85);
    EXPECT_FALSE(first.damaged);
    ASSERT_EQ(first.fish.populations.size(), 4u);
    ASSERT_TRUE(file_is_there(cache_file()));
    EXPECT_EQ(leftover_temporaries(), 0);
    std::vector<CheckedDataEntry> entries;
    ASSERT_TRUE(read_checked_data_file(cache_file().c_str(), FISH_CACHE_MAX_BYTES, &entries));
    // Two header entries and one block per population: 2 + 4 = 6, which makes PU_3 the last.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].name, "LAKE_NAME");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[0].data.data())), "Testilampi");
    EXPECT_EQ(entries[1].name, "IDENTIFICATION");
    EXPECT_EQ(entries[5].name, "PU_3");
    EXPECT_EQ(entries[5].data.size(), static_cast<size_t>(FISH_CACHE_BLOCK));

    // Equal bytes alone would not show a rewrite with the same content, so the modification time
    // is compared as well.
    const auto before = fs::last_write_time(cache_file());
    const std::string bytes = read_file_bytes(cache_file());
    LoadedLake second(src);
    expect_same_tables(first.fish, second.fish);
    EXPECT_EQ(read_file_bytes(cache_file()), bytes);
    EXPECT_EQ(fs::last_write_time(cache_file()), before);

    // Fewer populations than the cache holds: valid, not rewritten.
    LoadedLake fewer(make_source(2));
    EXPECT_EQ(fewer.fish.populations.size(), 2u);
    EXPECT_EQ(read_file_bytes(cache_file()), bytes);
}

// Each case starts from a good cache for four populations and changes one thing, so a rebuild can
// be put down to that change.
TEST(FishCache, StaleDamagedOrForeignCachesAreRebuilt) {
    struct Case {
        const char* what;
        int populations, counter;
        std::string displayName;
        bool flipByte;
    } cases[] = {
        {"new save counter", 4, 4, "Testilampi", false},
        {"name differs in case", 4, 3, "TESTILAMPI", false},
        {"damaged file", 4, 3, "Testilampi", true},
        {"more populations than cached", 6, 3, "Testilampi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        LoadedLake original(make_source(4));
        if (c.flipByte) {
            std::string bytes = read_file_bytes(cache_file());
            bytes[bytes.size() - 100] ^= 0x11; // inside the last population block
            write_file_bytes(cache_file(), bytes);
        }
        FishDataSource src = make_source(c.populations, c.counter);
        src.displayName = c.displayName;
        // Read after the byte flip: in the damaged case the rebuilt file has to differ from the
        // spoiled bytes, not from the first cache.
        const std::string before = read_file_bytes(cache_file());
        LoadedLake again(src);
        // The flag reports on the lake's own data blocks, so a bad cache leaves it false.
        EXPECT_FALSE(again.damaged);
        EXPECT_NE(read_file_bytes(cache_file()), before);
        std::vector<CheckedDataEntry> entries;
        ASSERT_TRUE(read_checked_data_file(cache_file().c_str(), FISH_CACHE_MAX_BYTES, &entries));
        EXPECT_EQ(entries.size(), 2u + c.populations);
        // The tables equal those built from scratch.
        TempHome fresh;
        LoadedLake built(src);
        expect_same_tables(again.fish, built.fish);
    }
}

TEST(FishCache, APopulationBlockThatDoesNotFitIsBuiltInstead) {
    TempHome home;
    LoadedLake original(make_source(2));
    // Rewrite the cache with a block whose used count is past the table.
    DataFile f;
    const std::string temp = home.path + "/bad.dat";
    ASSERT_EQ(f.create(temp.c_str()), 0);
    // Ten letters and the terminating zero make 11 bytes.
    f.writeEntry("LAKE_NAME", "Testilampi", 11);
    ByteWriter ident;
    // The first two values equal the save counters that make_source sets by default. Four 32-bit
    // values fill the 16 bytes written below.
    for (int32_t v : {1, 3, 2, 1})
        ident.i32(v);
    f.writeEntry("IDENTIFICATION", ident.data().data(), 16);
    std::vector<uint8_t> block(FISH_CACHE_BLOCK, 0);
    store_le32(block.data(), 100000);
    f.writeEntry("PU_0", block.data(), FISH_CACHE_BLOCK);
    f.writeEntry("PU_1", block.data(), FISH_CACHE_BLOCK);
    ASSERT_EQ(f.finish(), 0);
    fs::rename(temp, cache_file());
    LoadedLake again(make_source(2));
    expect_same_tables(original.fish, again.fish);
}

// A bad checksum raises the flag but still lets the records be read, while a block that was not
// found gives no populations even though src still holds its bytes.
TEST(FishCache, DamagedLakeBlocksMarkTheLoad) {
    TempHome home;
    FishDataSource src = make_source(2);
    src.data1Status = DATAFILE_BAD_CHECKSUM;
    LoadedLake lake(src);
    EXPECT_TRUE(lake.damaged);
    EXPECT_EQ(lake.fish.populations.size(), 2u);
    src.data1Status = DATAFILE_NOT_FOUND;
    LoadedLake none(src);
    EXPECT_TRUE(none.fish.populations.empty());
    // A record running past the block's end ends the reading.
    src = make_source(3);
    // Ten bytes off the end cut into the third record; the two before it are whole and stay.
    src.data1.resize(src.data1.size() - 10);
    LoadedLake cut(src);
    EXPECT_EQ(cut.fish.populations.size(), 2u);
}

TEST(FishRegistry, TopSpeciesAndRemoval) {
    TestLake lake;
    for (int s : {4, 2, 2, 9, 4, 2}) {
        auto p = std::make_unique<FishPopulation>();
        p->setBasics(s, -1, -1, -1);
        lake.fish.add_population(std::move(p));
    }
    int32_t top[8];
    lake.fish.top_species(top);
    // Ordered by number of populations: species 2 has three, 4 has two, 9 has one, and zeros fill
    // the places left.
    const int32_t expected[8] = {2, 4, 9, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(top[i], expected[i]) << i;
    EXPECT_TRUE(lake.fish.hasRuffe);
    for (const auto& p : lake.fish.populations) {
        EXPECT_GE(p->areaIndex, 0);
        EXPECT_TRUE(lake.map.isWater(p->x, p->y));
        EXPECT_EQ(p->depth, 200);
    }
    // The list owns its populations through pointers, so this address stays good when the entries
    // move up by one.
    FishPopulation* second = lake.fish.populations[1].get();
    lake.fish.remove_first_population();
    ASSERT_EQ(lake.fish.populations.size(), 5u);
    EXPECT_EQ(lake.fish.populations[0].get(), second);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(lake.fish.populations[i]->id, static_cast<int32_t>(i));
    // A total of five shows that the removed population has left its area's list too.
    size_t listed = 0;
    for (const FishArea& a : lake.fish.areas)
        listed += a.populations.size();
    EXPECT_EQ(listed, 5u);
}

TEST(FeedingAreas, BothRecordLayoutsAndTheirStimuli) {
    FeedingArea a;
    feeding_area_init(&a);
    EXPECT_EQ(a.radius, 2000);
    EXPECT_EQ(a.interest[0], 0);
    EXPECT_EQ(a.interest[32], 10);

    // In this layout position, depth and radius are 32-bit values, strength is a 16-bit one, and
    // eight monthly factors come before the interests, here for species 0 to 2.
    ByteWriter marked;
    for (int32_t v : {FEEDING_AREA_MARKER, 2, 3, 0, 5000, 6000, 250, 0, 0, 0, 1500})
        marked.i32(v);
    marked.u16(40);
    marked.u16(0);
    for (int m = 0; m < 8; ++m)
        marked.f64(m * 0.5);
    for (int32_t v : {0, 7, 0})
        marked.i32(v);
    feeding_area_read(&a, marked.data().data(), marked.size());
    EXPECT_EQ(a.x, 5000);
    EXPECT_EQ(a.radius, 1500);
    EXPECT_EQ(a.strength, 40);
    EXPECT_EQ(a.interest[1], 7);
    EXPECT_EQ(a.interest[2], 0);
    EXPECT_EQ(a.interest[3], 10); // beyond the record's count

    // Month 7 takes its value unblended; others blend toward the next.
    pv_srand(1);
    for (int i = 0; i < 50; ++i) {
        FishStimulusRef s = feeding_area_make_stimulus(a, 0.5, 7);
        EXPECT_DOUBLE_EQ(s->strength, 35.0);
        EXPECT_EQ(s->kind, STIMULUS_FEEDING_AREA);
        EXPECT_EQ(s->depth, 250);
        EXPECT_EQ(s->interest[1], 7);
        EXPECT_LE(std::hypot(s->x - 5000.0, s->y - 6000.0), 1501.0);
    }
    // Month 2 holds 1.0 and month 3 holds 1.5, so halfway gives 1.25. 12.5 stands to 35.0 as 1.25
    // stands to month 7's 3.5.
    EXPECT_DOUBLE_EQ(feeding_area_make_stimulus(a, 0.5, 2)->strength, 12.5);

    // Version 3 keeps everything as it was.
    FeedingArea kept = a;
    store_le32(marked.data().data() + 4, 3);
    feeding_area_read(&kept, marked.data().data(), marked.size());
    EXPECT_EQ(kept.x, a.x);

    // The old layout has no marker and starts straight with the position.
    ByteWriter old;
    for (int32_t v : {700, 800, 90, 1200})
        old.i32(v);
    for (int m = 0; m < 8; ++m)
        old.f64(2.0);
    old.i32(0);
    // The old species numbers run from 1, so the 33 goes in as the second value and must come out
    // at index 15.
    for (int k = 1; k <= 20; ++k)
        old.i32(k == 2 ? 33 : 1);
    FeedingArea b;
    feeding_area_init(&b);
    feeding_area_read(&b, old.data().data(), old.size());
    EXPECT_EQ(b.x, 700);
    EXPECT_EQ(b.radius, 1200);
    EXPECT_EQ(b.strength, 0);
    EXPECT_EQ(b.interest[15], 33); // old 2 is roach
    EXPECT_EQ(b.interest[1], 1);
    EXPECT_EQ(b.interest[25], 10); // not in the old numbering's first twenty
}

TEST(FishCache, AFailedCacheWriteLeavesTheLoadGoing) {
    TempHome home;
    // A folder where the cache file should go: the rename cannot replace it.
    fs::create_directories(cache_file() + "/blocker");
    LoadedLake lake(make_source(3));
    EXPECT_EQ(lake.fish.populations.size(), 3u);
    EXPECT_EQ(lake.progress, 85);
    EXPECT_TRUE(fs::is_directory(cache_file()));
    EXPECT_EQ(leftover_temporaries(), 0);
    // Called directly, the save reports the failure that the load passed over, and it clears away
    // its own temporary file.
    EXPECT_EQ(lake.fish.write_population_cache(cache_file().c_str()), -1);
    EXPECT_EQ(leftover_temporaries(), 0);
}
