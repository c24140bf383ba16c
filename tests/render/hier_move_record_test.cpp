// The move record of the network game: which records are taken and which are
// refused, and what an accepted record leaves in the moves table.

#include <cmath>
#include <vector>

#include "core/byte_reader.h"
#include "render/hier_moves.h"
#include <gtest/gtest.h>

namespace {

struct RecordShape {
    int32_t first = 0;
    int32_t parts = 0, keys = 0, nameLength = 0;
    int32_t next = 3, length = 900, cont = 0;
    float timeScale = 1.5f, valueScale = 0.5f;
};

// A record as the layout says, with key (slot s, key j) = (10 j, s, j, s + j),
// every third part disabled and the name "ABCD..." of nameLength letters.
std::vector<uint8_t> record(const RecordShape& r) {
    ByteWriter w;
    w.i32(r.first);
    w.i32(r.parts);
    w.i32(r.keys);
    w.i32(r.nameLength);
    w.i32(r.next);
    w.i32(r.length);
    w.i32(r.cont);
    w.f32(r.timeScale);
    w.f32(r.valueScale);
    // Counts too large to write give the header alone.
    if (int64_t{r.parts} * r.keys > 100000) return w.data();
    for (int32_t s = 0; s < r.parts; ++s)
        w.u8(s % 3 == 0 ? 5 : 0);
    for (int32_t s = 0; s < r.parts; ++s)
        for (int32_t j = 0; j < r.keys; ++j) {
            w.u16(static_cast<uint16_t>(10 * j));
            w.u16(static_cast<uint16_t>(s));
            w.u16(static_cast<uint16_t>(j));
            w.u16(static_cast<uint16_t>(s + j));
        }
    for (int32_t i = 0; i < r.nameLength; ++i)
        w.u8(static_cast<uint8_t>('A' + i % 26));
    return w.data();
}

TEST(HierMoveRecord, RecordsAreTakenOrRefusedByTheirSize) {
    struct Case {
        const char* what;
        int32_t move;
        RecordShape shape;
        int64_t cut; // bytes taken off the end
        bool accepted;
    };
    RecordShape none;
    RecordShape small;
    small.parts = 2;
    small.keys = 3;
    small.nameLength = 4;
    RecordShape negative = small;
    negative.parts = -1;
    RecordShape negativeName = small;
    negativeName.nameLength = -40;
    RecordShape huge = small;
    huge.parts = 0x7FFFFFFF;
    huge.keys = 0x7FFFFFFF;
    RecordShape wide = small;
    wide.parts = 50;
    wide.keys = 20;
    wide.nameLength = 40;
    const Case cases[] = {
        {"the smallest record", 0, none, 0, true},
        {"move 69", 69, small, 0, true},
        {"move 70", 70, small, 0, false},
        {"a negative move", -1, small, 0, false},
        {"one byte short", 5, small, 1, false},
        {"exactly the layout", 5, small, 0, true},
        {"fifteen bytes", 0, none, 36 - 15, false},
        {"sixteen bytes, short of the header", 0, none, 36 - 16, false},
        {"a negative part count", 5, negative, 0, false},
        {"a negative name length", 5, negativeName, 0, false},
        {"counts whose product passes 64 bits", 5, huge, 0, false},
        {"more slots, keys and name than the table holds", 5, wide, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hier_moves t;
        std::vector<uint8_t> bytes = record(c.shape);
        const int64_t size = static_cast<int64_t>(bytes.size()) - c.cut;
        EXPECT_EQ(t.set_move_from_message(c.move, bytes.data(), size), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(t.moveCount, 0);
            for (int32_t m = 0; m < HIER_MAX_MOVES; ++m)
                EXPECT_EQ(t.length[m], 0);
        } else {
            EXPECT_EQ(t.moveCount, c.move + 1);
            EXPECT_EQ(t.length[c.move], 900);
        }
    }
}

TEST(HierMoveRecord, AnAcceptedRecordFillsOneMove) {
    Hier_moves t;
    RecordShape r;
    r.parts = 50;
    r.keys = 20;
    r.nameLength = 40;
    r.cont = 7;
    const std::vector<uint8_t> bytes = record(r);
    ASSERT_TRUE(t.set_move_from_message(12, bytes.data(), static_cast<int64_t>(bytes.size())));
    EXPECT_EQ(t.moveCount, 13);
    EXPECT_EQ(t.nextMove[12], 3);
    EXPECT_EQ(t.length[12], 900);
    EXPECT_EQ(t.continueFlag[12], 1);
    EXPECT_FLOAT_EQ(t.timeScale[12], 1.5f);
    EXPECT_FLOAT_EQ(t.valueScale[12], 0.5f);
    EXPECT_STREQ(t.name[12], "ABCDEFGHIJKLMNOPQRSTUVWXYZABC");
    for (int32_t p = 0; p < HIER_MAX_PARTS; ++p)
        EXPECT_EQ(t.disabled[12][p], p % 3 == 0 ? 1 : 0);
    // Slots past the table and keys past 15 are skipped: each slot read its
    // own keys, not a neighbour's.
    for (int32_t s : {0, 7, HIER_KEY_SLOTS - 1}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(t.keyCount[12][s], HIER_MAX_KEYS);
        const HierKey& k = t.keys[12][s][14];
        EXPECT_EQ(k.time, 140);
        EXPECT_EQ(k.v[0], s);
        EXPECT_EQ(k.v[1], 14);
        EXPECT_EQ(k.v[2], s + 14);
    }
    // The other moves are untouched; a smaller record later keeps the count.
    EXPECT_EQ(t.length[11], 0);
    RecordShape none;
    const std::vector<uint8_t> small = record(none);
    ASSERT_TRUE(t.set_move_from_message(2, small.data(), static_cast<int64_t>(small.size())));
    EXPECT_EQ(t.moveCount, 13);
    EXPECT_EQ(t.keyCount[2][0], 0);
}

TEST(HierMoveRecord, ScaledMovesKeepTheirKeysInRange) {
    Hier_moves t;
    t.length[4] = 1000;
    t.keys[4][2][1].time = 20000;
    t.keys[4][2][2].time = 300;
    t.scale_move(2.5f, 4);
    EXPECT_EQ(t.length[4], 2500);
    EXPECT_EQ(t.keys[4][2][1].time, 32767);
    EXPECT_EQ(t.keys[4][2][2].time, 750);
    t.scale_move(2.0f, 70); // outside the table: nothing
    t.timeScale[4] = std::nanf("");
    EXPECT_EQ(t.scaled_length(4), 0);
}

// Moves are made key by key: a move without keys reads as zeros and scales
// to zeros, writing one move leaves the others as they were, and clearing
// the table takes every move's keys away.
TEST(HierMoveRecord, MovesWithoutKeysReadAsZerosBesideOnesWithKeys) {
    Hier_moves t;
    t.keys[3][5][2] = HierKey{400, {10, -20, 30}};
    t.keyCount[3][5] = 3;
    t.length[6] = 100;
    t.scale_move(3.0f, 6);
    EXPECT_EQ(t.length[6], 300);
    const Hier_moves& read = t;
    for (int32_t move : {0, 6, HIER_MAX_MOVES - 1})
        for (int32_t s : {0, 5, HIER_KEY_SLOTS - 1})
            for (int32_t k : {0, 2, HIER_MAX_KEYS - 1}) {
                const HierKey& key = read.keys[move][s][k];
                EXPECT_EQ(key.time, 0) << move << " " << s << " " << k;
                EXPECT_EQ(key.v[0] | key.v[1] | key.v[2], 0) << move << " " << s << " " << k;
            }
    EXPECT_EQ(read.keys[3][5][2].v[1], -20);
    EXPECT_EQ(read.keys[3][5][1].time, 0);
    EXPECT_EQ(read.keys[3][4][2].time, 0);
    float at[3];
    t.values_at(3, 5, 1000, at);
    EXPECT_FLOAT_EQ(at[2], 30.0f);
    t.values_at(6, 5, 1000, at);
    EXPECT_FLOAT_EQ(at[0], 0.0f);
    t.clear();
    EXPECT_EQ(read.keys[3][5][2].time, 0);
    EXPECT_EQ(read.keys[3][5][2].v[1], 0);
}

} // namespace
