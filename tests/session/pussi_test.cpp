// The catch bag: its queries, the area filter, the blocks of every version
// with malformed cases, the dump and the rebase of catch times.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "people/pussi.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session_test_util.h"

namespace {

// Walks from the node after head up to tail, both of which are end markers without a fish, so an
// empty list gives an empty vector. The list order is kept, and several tests depend on that.
std::vector<int32_t> weights_of(List& list) {
    std::vector<int32_t> out;
    for (ListNode* n = list.head->next; n != list.tail; n = n->next)
        out.push_back(static_cast<CatchEntry*>(n->item)->weight);
    return out;
}

// Takes ownership of the array a serialize call returned: the bytes are copied out and the array
// is freed here, so a caller must not touch the pointer again. The size has to be the one that
// same call reported, since it sets how far the copy reads.
std::vector<uint8_t> block_of(uint8_t* block, int32_t size) {
    std::vector<uint8_t> out(block, block + size);
    delete[] block;
    return out;
}

std::vector<uint8_t> v20(pussi& bag) {
    int32_t size = 0;
    uint8_t* b = bag.serialize(&size);
    return block_of(b, size);
}

std::vector<uint8_t> v0(pussi& bag) {
    int32_t size = 0;
    uint8_t* b = bag.serialize_v0(&size);
    return block_of(b, size);
}

std::vector<uint8_t> v10(pussi& bag) {
    int32_t size = 0;
    uint8_t* b = bag.serialize_v10(&size);
    return block_of(b, size);
}

// Returns the result of deserialize unchanged: 0 for a block taken in, -1 for one refused. The bag
// is emptied first unless the caller says otherwise, and size may stay null when the block's
// length is of no interest.
int read(pussi& bag, const std::vector<uint8_t>& block, bool clearFirst = true,
         int32_t* size = nullptr) {
    return bag.deserialize(block.data(), block.size(), size, clearFirst);
}

TEST(Pussi, EmptyBagAnswersZeroesAndWritesBareHeaders) {
    pussi bag;
    // Starts at 7 so that the 0 expected below proves biggest() writes the species even when there
    // is no fish.
    int32_t species = 7;
    EXPECT_EQ(bag.biggest(&species), 0);
    EXPECT_EQ(species, 0);
    EXPECT_EQ(bag.species_count(), 0);
    List top;
    // Asking an empty bag for three fish still succeeds with an empty list; only the request for
    // zero fish answers 0.
    EXPECT_EQ(bag.top_fish(-1, &top, 3), 1);
    EXPECT_EQ(top.count, 0);
    EXPECT_EQ(bag.top_fish(-1, &top, 0), 0);
    EXPECT_EQ(bag.biggest_entry(1), nullptr);
    EXPECT_TRUE(bag.is_consistent());

    std::vector<uint8_t> b20 = v20(bag);
    // Five little-endian words. The first 20 is the block's size in bytes and the second is the
    // version; they are equal here only because a bare header is 20 bytes long. The entry count is
    // the third word and the undersized count the fifth.
    const std::vector<uint8_t> want20 = {20, 0, 0, 0, 20, 0, 0, 0, 0, 0,
                                         0,  0, 0, 0, 0,  0, 0, 0, 0, 0};
    EXPECT_EQ(b20, want20);
    EXPECT_EQ(v0(bag).size(), 16u);
    EXPECT_EQ(v10(bag).size(), 12u);
}

TEST(Pussi, QueriesAnswerFromTheCountedFishOnly) {
    pussi bag;
    add_fish(bag, 1, 500, 9000);
    add_fish(bag, 1, 500, 4000);
    add_fish(bag, 3, 500, 7000);
    add_fish(bag, 1, 800, 8000);
    add_fish(bag, 3, 2000, 100, false); // undersized: listed, never counted

    List top;
    EXPECT_EQ(bag.top_fish(-1, &top, 3), 1);
    ASSERT_EQ(top.count, 3);
    std::vector<uint32_t> clocks;
    for (ListNode* n = top.head->next; n != top.tail; n = n->next)
        clocks.push_back(static_cast<CatchEntry*>(n->item)->catchClock);
    // Heaviest first, and among equal weights the earlier catch clock wins: 800 g at 8000, then
    // the 500 g fish at 4000 and 7000. The fourth counted fish, 500 g at 9000, falls off the end.
    EXPECT_EQ(clocks, (std::vector<uint32_t>{8000, 4000, 7000}));

    int32_t species = 0;
    EXPECT_EQ(bag.biggest(&species), 800);
    EXPECT_EQ(species, 1);
    EXPECT_EQ(bag.species_weight(1), 1800);
    EXPECT_EQ(bag.species_biggest(3), 500);
    EXPECT_EQ(bag.species_count(), 2);
    // Two fish match species 1 at 500 g. This query answers 9000, the one added first, and not the
    // 4000 that the ranking above prefers. A weight nobody caught gives 0.
    EXPECT_EQ(bag.catch_clock_of(1, 500), 9000u);
    EXPECT_EQ(bag.catch_clock_of(1, 501), 0u);
    EXPECT_EQ(bag.counters[PUSSI_COUNTER_FISH], 4);
    // 500 + 500 + 800 of species 1 and 500 of species 3. The 2000 g undersized fish adds nothing,
    // and counters[1] below holds the number of fish of species 1, not their weight.
    EXPECT_EQ(bag.counters[PUSSI_COUNTER_WEIGHT], 2300);
    EXPECT_EQ(bag.counters[1], 3);
    // The heaviest entry searches the undersized fish too.
    ASSERT_NE(bag.biggest_entry(3), nullptr);
    EXPECT_EQ(bag.biggest_entry(3)->weight, 2000);
    EXPECT_TRUE(bag.is_consistent());
    // One gram too many in the total is enough to fail the check, so whoever changes the counted
    // list must keep the counters in step.
    bag.counters[PUSSI_COUNTER_WEIGHT] += 1;
    EXPECT_FALSE(bag.is_consistent());
}

TEST(Pussi, RectangleAndTackleQueriesCoverBothLists) {
    pussi bag;
    add_fish(bag, 1, 300, 1, true, {100, 200, 300}, 0, 3, 1, 2);
    add_fish(bag, 1, 300, 2, true, {150, 250, 300}, 0, 3, 1, 2);
    add_fish(bag, 2, 300, 3, true, {0, 0, 300}, 2, 15, 3, 0);
    add_fish(bag, 2, 30, 4, false, {900, 900, 300}, 5, 3, 9, 4); // bad group and rod
    // The arguments are the low x and y, then the high x and y. This rectangle has shrunk to the
    // single point (100, 200) and still hits the first fish.
    EXPECT_TRUE(bag.has_catch_in_rect(100, 200, 100, 200));      // bounds included
    EXPECT_TRUE(bag.has_catch_in_rect(800, 800, 1000, 1000));    // the undersized fish
    // Lies strictly between the fish at (100, 200) and (150, 250), one unit away from each.
    EXPECT_FALSE(bag.has_catch_in_rect(101, 201, 149, 249));

    int32_t lures = 0, rods = 0, baits = 0, mask = 0;
    bag.count_distinct_tackle(&lures, &rods, &baits, &mask);
    // A lure is the pair of group and index: (0, 3) twice counts once, (2, 15) is the second, and
    // group 5 is left out. Likewise rod slots 2 and 0 count while slot 4 does not.
    EXPECT_EQ(lures, 2);
    EXPECT_EQ(rods, 2);
    // Bait items 1, 1, 3 and 9: every one of the ten items counts.
    EXPECT_EQ(baits, 3);
    // One bit for each bait item seen: bits 1, 3 and 9 give 0x002 + 0x008 + 0x200. Bit 9 comes
    // from the undersized fish.
    EXPECT_EQ(mask, 0x20A);
    bag.count_distinct_tackle(nullptr, nullptr, nullptr, nullptr);
}

TEST(Pussi, AreaFilterMovesOutsideFishAsideAndTheUndoBringsThemBackLast) {
    Game game;
    game.setGameType(28, 0, 1);
    game.startHour = 12.0;
    List planned;
    GameArea area;
    area.start = 0;
    area.end = 600;
    const int32_t square[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    std::memcpy(area.corners, square, sizeof square);
    planned.append(&area);
    game.setAreas(&planned);
    planned.clear();

    pussi bag;
    add_fish(bag, 1, 400, 1, true, {500, 500, 100}, 0, 0, 0, 0, 12.5);  // inside
    add_fish(bag, 1, 700, 2, true, {5000, 500, 100}, 0, 0, 0, 0, 12.5); // outside the rect
    add_fish(bag, 4, 900, 3, true, {500, 500, 100}, 0, 0, 0, 0, 13.5);  // after the area
    add_fish(bag, 1, 100, 4, true, {10, 10, 100}, 0, 0, 0, 0, 12.1);    // inside
    bag.remove_outside_areas(&game);
    EXPECT_EQ(bag.counters[PUSSI_COUNTER_FISH], 2);
    EXPECT_EQ(bag.counters[PUSSI_COUNTER_WEIGHT], 500);
    EXPECT_EQ(bag.counters[4], 0);
    EXPECT_EQ(bag.excluded.count, 2);
    // The fish set aside do not disturb the check, because their weight and number have left the
    // counters with them (400 + 100 = 500 remain).
    EXPECT_TRUE(bag.is_consistent());
    bag.restore_excluded();
    EXPECT_EQ(bag.counters[PUSSI_COUNTER_FISH], 4);
    EXPECT_EQ(bag.counters[PUSSI_COUNTER_WEIGHT], 2100);
    // The kept fish hold their places and the returning ones are appended behind them, so the
    // original order 400, 700, 900, 100 is not restored.
    EXPECT_EQ(weights_of(bag.counted), (std::vector<int32_t>{400, 100, 700, 900}));
    EXPECT_EQ(bag.excluded.count, 0);

    // Any other game type leaves the bag alone.
    game.setGameType(1, 0, 1);
    bag.remove_outside_areas(&game);
    EXPECT_EQ(bag.counters[PUSSI_COUNTER_FISH], 4);
}

TEST(PussiBlock, EveryVersionRoundTripsWhatItCarries) {
    pussi bag;
    // Values at the edges of their fields: a clock beyond the signed 32-bit range, a negative x, a
    // y too large for 16 bits, and -1 for each tackle index, which must come back as -1 and not as
    // 255. The next fish has the highest species, 32, and the largest weight a block can hold.
    add_fish(bag, 5, 1234, 4000000000u, true, {-7, 99999, 250}, -1, -1, -1, -1, 14.25, 1);
    add_fish(bag, 32, 65535, 5, true, {1, 2, 3}, 2, 15, 10, 3, 0.5);
    add_fish(bag, 2, 40, 6, false, {4, 5, 6}, 1, 2, 3, 1, 9.0);

    std::vector<uint8_t> block = v20(bag);
    ASSERT_EQ(block.size(), 20u + 44u * 3);
    pussi back;
    ASSERT_EQ(read(back, block), 0);
    EXPECT_EQ(back.counted.count, 2);
    EXPECT_EQ(back.undersized.count, 1);
    const CatchEntry* e = static_cast<CatchEntry*>(back.counted.itemAt(0));
    EXPECT_EQ(e->lureGroup, -1);
    EXPECT_EQ(e->lureIndex, -1);
    EXPECT_EQ(e->baitItem, -1);
    EXPECT_EQ(e->rodSlot, -1);
    EXPECT_EQ(e->holeIndex, -1);
    EXPECT_EQ(e->catchClock, 4000000000u);
    EXPECT_EQ(e->y, 99999);
    EXPECT_EQ(e->flag, 1);
    EXPECT_EQ(e->realYear, 2025);
    EXPECT_EQ(e->realMonth, 12);
    EXPECT_EQ(e->realDay, 24);
    EXPECT_NEAR(e->realHour, 13 + 59 / 60.0, 1e-9);
    EXPECT_EQ(static_cast<CatchEntry*>(back.counted.itemAt(1))->weight, 65535);
    EXPECT_EQ(static_cast<CatchEntry*>(back.undersized.itemAt(0))->weight, 40);
    // Writing the bag that was read must give the same bytes, which also covers stored fields not
    // compared one by one above.
    EXPECT_EQ(v20(back), block);

    std::vector<uint8_t> b0 = v0(bag);
    // Versions 0 and 10 carry the two counted fish only, so the undersized one adds no entry to
    // either size.
    ASSERT_EQ(b0.size(), 16u + 15u * 2);
    pussi from0;
    ASSERT_EQ(read(from0, b0), 0);
    EXPECT_EQ(weights_of(from0.counted), (std::vector<int32_t>{1234, 65535}));
    // An exact comparison works although version 0 stores the hour as a 32-bit float, because
    // 14.25 has an exact binary form. An hour such as 14.1 would need a tolerance.
    EXPECT_EQ(static_cast<CatchEntry*>(from0.counted.itemAt(0))->gameHour, 14.25);
    EXPECT_EQ(static_cast<CatchEntry*>(from0.counted.itemAt(0))->holeIndex, -1);

    std::vector<uint8_t> b10 = v10(bag);
    ASSERT_EQ(b10.size(), 12u + 7u * 2);
    pussi from10;
    // Puts a fish in the bag that must be gone afterwards, although the read below asks for no
    // clearing.
    add_fish(from10, 1, 1, 1);
    // Version 10 always empties the bag first.
    ASSERT_EQ(read(from10, b10, false), 0);
    EXPECT_EQ(weights_of(from10.counted), (std::vector<int32_t>{1234, 65535}));
    EXPECT_EQ(static_cast<CatchEntry*>(from10.counted.itemAt(1))->catchClock, 5u);
}

TEST(PussiBlock, ReadingWithoutClearingAppendsAndConsecutiveBlocksStepBySize) {
    pussi a, b;
    add_fish(a, 1, 100, 1);
    add_fish(b, 2, 200, 2);
    add_fish(b, 3, 300, 3, false);
    std::vector<uint8_t> both = v20(a);
    std::vector<uint8_t> second = v20(b);
    both.insert(both.end(), second.begin(), second.end());

    pussi team;
    size_t pos = 0;
    while (pos < both.size()) {
        int32_t size = 0;
        // The length passed is all that remains of the buffer, so a block may be followed by more
        // data. The size handed back is that of this block alone: 64 bytes for the first and 108
        // for the second, which ends the loop at 172.
        ASSERT_EQ(team.deserialize(both.data() + pos, both.size() - pos, &size, false), 0);
        pos += static_cast<size_t>(size);
    }
    EXPECT_EQ(weights_of(team.counted), (std::vector<int32_t>{100, 200}));
    EXPECT_EQ(weights_of(team.undersized), (std::vector<int32_t>{300}));
    EXPECT_TRUE(team.is_consistent());
}

// A block made by hand: header words, then raw entry bytes.
std::vector<uint8_t> raw_block(std::vector<int32_t> header, std::vector<uint8_t> entries) {
    ByteWriter w;
    // The words go out as given, with nothing computed, so that a case can state a size or count
    // that contradicts its entries.
    for (int32_t v : header)
        w.i32(v);
    w.bytes(entries.data(), entries.size());
    return w.data();
}

// Builds one 15-byte entry of version 0. Species and weight are stored twice, and taking the
// copies as separate arguments lets a case make them disagree.
std::vector<uint8_t> v0_entry(int8_t species, uint16_t weight, int8_t speciesCopy,
                              uint16_t weightCopy) {
    ByteWriter w;
    w.u8(static_cast<uint8_t>(species));
    w.u16(weight);
    w.u32(77);
    w.u8(static_cast<uint8_t>(speciesCopy));
    w.u16(weightCopy);
    w.f32(12.0f);
    w.u8(0);
    return w.data();
}

TEST(PussiBlock, MalformedBlocksAreRefused) {
    pussi good;
    add_fish(good, 1, 100, 1);
    std::vector<uint8_t> one20 = v20(good);
    std::vector<uint8_t> entry0 = v0_entry(1, 100, 1, 100);
    std::vector<uint8_t> huge20 = one20;
    // In 32 bits 44 x 0x7fffffff wraps to -44, so the needed size would come out as -24 and a
    // check that the block is at least that long would pass.
    store_le32(huge20.data() + 8, 0x7fffffff); // 20 + 44 x count overflows 32 bits

    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        bool bagEmptied; // a copy mismatch empties the bag; other refusals leave it
    };
    std::vector<uint8_t> size63 = one20;
    // One byte less than the 20 + 44 that a single entry needs.
    store_le32(size63.data(), 63);
    std::vector<uint8_t> negative = raw_block({20, 20, -1, 0, 0}, {});
    std::vector<uint8_t> tooManyUndersized = one20;
    store_le32(tooManyUndersized.data() + 16, 2);
    std::vector<uint8_t> badSpecies20 = one20;
    // Byte 20 is the entry's species and byte 27 its copy. Both are changed so that they agree,
    // and the refusal must come from the species range and not from the comparison of the copies.
    badSpecies20[20] = 40;
    badSpecies20[27] = 40;
    // The sizes are chosen so that one rule fails at a time. For version 0, 31 is 16 + 15, right
    // for one entry but short for a count of 2; for version 10, 19 is 12 + 7, so only species 33
    // is wrong there. The size 0x400c far exceeds the 12 bytes given, and must be refused even
    // though a count of -5 leaves no entry to read.
    const Case cases[] = {
        {"v20 size 63 for one entry", size63, false},
        {"v20 negative count", negative, false},
        {"v20 more undersized than entries", tooManyUndersized, false},
        {"v20 count overflowing the size check", huge20, false},
        {"v20 species 40", badSpecies20, false},
        {"v20 larger than the buffer", std::vector<uint8_t>(one20.begin(), one20.end() - 1), false},
        {"v0 weight copy differs", raw_block({31, 0, 1, 0}, v0_entry(1, 100, 1, 101)), true},
        {"v0 species copy differs", raw_block({31, 0, 1, 0}, v0_entry(1, 100, 2, 100)), true},
        {"v0 size short of its count", raw_block({31, 0, 2, 0}, entry0), false},
        {"v0 negative species", raw_block({31, 0, 1, 0}, v0_entry(-3, 100, -3, 100)), false},
        {"v10 size short of its count", raw_block({12, 10, 1}, {}), false},
        {"v10 empty but larger than the buffer", raw_block({0x400c, 10, -5}, {}), false},
        {"v10 species 33", raw_block({19, 10, 1}, {33, 1, 0, 0, 0, 0, 0}), false},
        {"unknown version 7", raw_block({8, 7}, {}), false},
        {"shorter than a header", {8, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pussi bag;
        // One fish in each list beforehand, and no clearing on the read, so that the counts below
        // show whether a refused block touched the bag.
        add_fish(bag, 4, 999, 1);
        add_fish(bag, 4, 5, 2, false);
        EXPECT_EQ(read(bag, c.block, false), -1);
        EXPECT_EQ(bag.counted.count, c.bagEmptied ? 0 : 1);
        EXPECT_EQ(bag.undersized.count, c.bagEmptied ? 0 : 1);
        EXPECT_TRUE(bag.is_consistent());
    }
}

TEST(PussiBlock, UnknownVersionIsLoggedWithItsNumber) {
    // Must exist before the read, since it redirects the log path on construction and puts it back
    // when it goes out of scope.
    LogCapture log;
    pussi bag;
    std::vector<uint8_t> block = raw_block({8, 7}, {});
    EXPECT_EQ(read(bag, block), -1);
    EXPECT_NE(log.text().find("Unknown pussi version: 7\n"), std::string::npos);
}

TEST(PussiBlock, WeightsAboveTheBlockLimitAreClampedWithALogLine) {
    LogCapture log;
    pussi bag;
    add_fish(bag, 3, 70000, 1);
    std::vector<uint8_t> block = v20(bag);
    pussi back;
    ASSERT_EQ(read(back, block), 0);
    // Cut down to 16 bits without the clamp, 70000 would come back as 4464.
    EXPECT_EQ(static_cast<CatchEntry*>(back.counted.itemAt(0))->weight, 65535);
    EXPECT_NE(log.text().find("70000"), std::string::npos);
}

TEST(Pussi, DumpWritesOneNumberedLinePerCountedFish) {
    TextTableFixture texts;
    pussi bag;
    add_fish(bag, 1, 500, 1234, true, {0, 0, 0}, 0, 0, 0, 0, 12.5);
    add_fish(bag, 3, 2500, 99, true);
    add_fish(bag, 3, 10, 99, false);
    // Without a file to write to, dump does nothing and still reports success.
    EXPECT_EQ(bag.dump(nullptr), 0);
    char* text = nullptr;
    size_t length = 0;
    FILE* f = open_memstream(&text, &length);
    ASSERT_EQ(bag.dump(f), 0);
    // The stream has to be closed before text and length are used: open_memstream brings them up
    // to date only on a flush or close. The buffer then belongs to the test, which frees it below.
    std::fclose(f);
    // Numbering starts at 1 and the species name is text 1007 + species, so species 1 and 3 use
    // 1008 and 1010. The 10 g undersized fish gets no line.
    std::string expected = std::string("1\t ") + get_text(1008) +
                           "\t500 g\tclk: 1234\tTime: 12.500000\n2\t " + get_text(1010) +
                           "\t2500 g\tclk: 99\tTime: 12.000000\n";
    EXPECT_EQ(std::string(text, length), expected);
    std::free(text);
}

// The age of a catch on the host clock is taken off the local time. Caught at 11:40 with the host
// at 12:00, it is 20 minutes old, which gives 14:10 local. Caught at 12:10, later than the host's
// time, it counts as yesterday's and is 1430 minutes old: 14:30 less 23:50 is 14:40 on the day
// before. On the 1st the date does not step back into the previous month; day 1 at hour 0 is used.
TEST(Pussi, CatchTimesMoveFromTheHostClockToTheLocalClock) {
    struct Case {
        const char* name;
        int32_t catchHour, catchMinute, localDay;
        int32_t day;
        double hour;
    };
    // Host 12:00, local 14:30.
    const Case cases[] = {
        {"earlier on the host's day", 11, 40, 15, 15, 14 + 10 / 60.0},
        {"later: the host's previous day", 12, 10, 15, 14, 14.5 - 1430 / 60.0 + 24},
        {"previous day on the 1st stays at midnight", 12, 10, 1, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pussi bag;
        bag.add_entry(1, 100, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, true, 2020, 3, 3, c.catchHour,
                      c.catchMinute, 0.0);
        // Host day, month, year, hour and minute come first, then the same five for the local
        // clock. Year and month of the result are the local ones, hence 2026 and 1 below.
        bag.shift_catch_times(3, 3, 2020, 12, 0, c.localDay, 1, 2026, 14, 30);
        const CatchEntry* e = static_cast<CatchEntry*>(bag.counted.itemAt(0));
        EXPECT_EQ(e->realYear, 2026);
        EXPECT_EQ(e->realMonth, 1);
        EXPECT_EQ(e->realDay, c.day);
        EXPECT_NEAR(e->realHour, c.hour, 1e-9);
    }
}

// Valid species run from 0 to 32, as they index the counters. A refused entry must not reach the
// list either, or list and counters would drift apart.
TEST(Pussi, SpeciesOutsideTheCountersIsRefused) {
    pussi bag;
    EXPECT_EQ(bag.add_entry(33, 100, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, true, 2020, 1, 1, 0, 0, 0),
              -1);
    EXPECT_EQ(bag.add_entry(-1, 100, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, true, 2020, 1, 1, 0, 0, 0),
              -1);
    EXPECT_EQ(bag.counted.count, 0);
    // Species 0 is within the range and has a counter of its own.
    EXPECT_EQ(bag.add_catch(0, 100, true), 0);
    EXPECT_EQ(bag.counters[0], 1);
}

} // namespace
