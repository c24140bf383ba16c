/*
 * Builds the small world that the fish tests run in. TestLake joins a block map and the area grid
 * made from it to a LakeFish, which reads depth and water back through the FishLakeMap interface.
 * TestGameTimer replaces the global game timer for as long as it lives, and time moves only when a
 * test advances it. TestRecord and TestShape hold plain field values that make_population_record
 * turns into bytes at fixed offsets, and make_record_block packs several such records together.
 */
#pragma once
// Small fixtures for the fish tests: a block map built in code, a lake fish
// over it with its area grid, a game Timer the test advances, and decoded
// population records written field by field.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/byte_reader.h"
#include "core/random.h"
#include "core/timer.h"
#include "lake/lake_fish.h"

// Blocks of 600 units, areas of 10 x 10 blocks. Depth per block; 0 is land.
class TestLakeMap : public FishLakeMap {
public:
    // The size of bottoms is read from depths, which works because members are initialised in the
    // order of their declaration: bx, by, depths, bottoms.
    TestLakeMap(int32_t blocksX, int32_t blocksY, int32_t waterDepth)
        : bx(blocksX), by(blocksY), depths(static_cast<size_t>(blocksX) * blocksY, waterDepth),
          bottoms(depths.size(), 0) {}

    int32_t block(int32_t x, int32_t y) const {
        // Negative values are caught before the division, since -1 / 600 is 0 in C++ and would
        // land in the first column. On a map 20 blocks wide, the point (1250, 650) is in column 2
        // and row 1, so its block is 1 * 20 + 2 = 22.
        if (x < 0 || y < 0) return -1;
        const int32_t cx = x / 600, cy = y / 600;
        if (cx >= bx || cy >= by) return -1;
        return cy * bx + cx;
    }
    void setDepth(int32_t col, int32_t row, int32_t d) {
        depths[static_cast<size_t>(row * bx + col)] = d;
    }

    bool isWater(int32_t x, int32_t y) const override {
        const int32_t b = block(x, y);
        return b >= 0 && depths[static_cast<size_t>(b)] > 0;
    }
    int32_t depthAt(int32_t x, int32_t y) const override {
        const int32_t b = block(x, y);
        return b >= 0 ? depths[static_cast<size_t>(b)] : 0;
    }
    int32_t blockWaterDepth(int32_t x, int32_t y) const override { return depthAt(x, y); }
    uint8_t bottomType(int32_t x, int32_t y) const override {
        const int32_t b = block(x, y);
        return b >= 0 ? bottoms[static_cast<size_t>(b)] : 0;
    }
    int32_t width() const override { return bx * 600; }
    int32_t height() const override { return by * 600; }
    int32_t waterBlockCount() const override {
        int32_t n = 0;
        for (int32_t d : depths)
            n += d > 0;
        return n;
    }
    // The index counts water blocks only, in the same row order that waterBlockCount covers, so
    // valid values run from 0 to that count minus 1. Changing a depth to or from 0 shifts the
    // numbers behind it. An index past the end gives (0, 0).
    void waterBlockCentre(int32_t index, int32_t* x, int32_t* y) const override {
        for (size_t b = 0; b < depths.size(); ++b) {
            if (depths[b] <= 0) continue;
            if (index-- == 0) {
                *x = static_cast<int32_t>(b % bx) * 600 + 300;
                *y = static_cast<int32_t>(b / bx) * 600 + 300;
                return;
            }
        }
        *x = *y = 0;
    }

    int32_t bx, by;
    std::vector<int32_t> depths;
    std::vector<uint8_t> bottoms;
};

// The area grid of a map whose size is a whole number of areas.
inline std::vector<FishArea> test_area_grid(const TestLakeMap& map, int32_t* columns,
                                            int32_t* rows) {
    *columns = map.bx / 10;
    *rows = map.by / 10;
    std::vector<FishArea> grid;
    for (int32_t r = 0; r < *rows; ++r) {
        for (int32_t c = 0; c < *columns; ++c) {
            FishArea a;
            a.x0 = c * 6000, a.x1 = (c + 1) * 6000;
            a.y0 = r * 6000, a.y1 = (r + 1) * 6000;
            grid.push_back(a);
        }
    }
    return grid;
}

// The game Timer for the test's lifetime, started at 1000 ms.
struct TestGameTimer {
    TestGameTimer() {
        // The old pointer is kept and put back on destruction, so clocks may be nested as long as
        // the inner one ends first. The start time is already set here, because default member
        // values are applied before the constructor body runs.
        previous = g_gameTimer;
        g_gameTimer = &timer;
        timer.update(now);
    }
    ~TestGameTimer() { g_gameTimer = previous; }
    void advance(uint32_t ms) {
        now += ms;
        timer.update(now);
    }
    Timer timer;
    Timer* previous = nullptr;
    uint32_t now = 1000;
};

// The map is declared before the fish, so it exists when its address is handed over and is
// destroyed after them. The default 20 blocks give a lake 12000 units wide with 2 x 2 areas.
struct TestLake {
    explicit TestLake(int32_t blocks = 20, int32_t depth = 300)
        : map(blocks, blocks, depth), fish(&map) {
        int32_t c, r;
        const std::vector<FishArea> grid = test_area_grid(map, &c, &r);
        fish.setAreaGrid(c, r, grid);
        fish.month = 3;
        fish.day = 15;
        fish.hour = 12.0;
    }
    TestLakeMap map;
    LakeFish fish;
};

struct TestShape {
    int32_t kind, halfWidth, halfHeight, a, b, c, d, e; // centre x, y, depth, or x0, y0, 0, x1, y1
};

struct TestRecord {
    int32_t version = 5;
    uint32_t flags = 0;
    int32_t species = 1;
    int32_t radius = 1500, initial = 60, count = 60;
    int32_t shapeCountOverride = -2; // -2: the number of shapes given
    uint8_t layers[9] = {};          // bottom x3, middle x3, upper x3
    uint8_t keepLayers = 1;
    WeightComponent components[5] = {{100, 50, 1}};
    double months[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    int8_t lures[48] = {};
    std::vector<TestShape> shapes;
    int32_t values[3] = {7, 8, 9};
};

// Fields must be written in exactly this order, as the offsets follow from it: layers at 28,
// components at 48, months at 208, lures at 272 and shapes at 320. Tests that cut a record short
// or patch a byte rely on these numbers.
inline std::vector<uint8_t> make_population_record(const TestRecord& r) {
    ByteWriter w;
    w.i32(r.version);
    w.u32(r.flags);
    w.i32(r.species);
    w.i32(r.radius);
    w.i32(r.initial);
    w.i32(r.count);
    w.i32(r.shapeCountOverride != -2 ? r.shapeCountOverride
                                     : static_cast<int32_t>(r.shapes.size()));
    w.bytes(r.layers, 9);
    w.u8(r.keepLayers);
    w.u8(0);
    w.u8(0);
    w.i32(0);
    // The fields so far fill 44 bytes; the padding to 48 puts the first component where the layout
    // expects it.
    w.data().resize(48, 0);
    for (const WeightComponent& c : r.components) {
        w.f64(c.mean);
        w.f64(c.deviation);
        w.f64(c.share);
        w.u64(0);
    }
    for (double m : r.months)
        w.f64(m);
    w.bytes(r.lures, 48);
    // Version 2 leaves a gap of 200 zero bytes after the lures, so its shapes start at 520.
    w.data().resize(r.version == 2 ? 520 : 320, 0);
    for (const TestShape& s : r.shapes) {
        const int32_t words[11] = {s.kind, s.halfWidth, s.halfHeight, s.a, s.b, s.c, s.d, s.e, 0, 0,
                                   0};
        for (int32_t v : words)
            w.i32(v);
    }
    for (int32_t v : r.values)
        w.i32(v);
    return w.data();
}

// A "DATA1" block: count, then size-prefixed records.
inline std::vector<uint8_t> make_record_block(const std::vector<std::vector<uint8_t>>& records) {
    ByteWriter w;
    w.i32(static_cast<int32_t>(records.size()));
    // The size in front of a record lets a reader step to the next one without understanding its
    // contents, so records of different lengths can be mixed.
    for (const auto& r : records) {
        w.i32(static_cast<int32_t>(r.size()));
        w.bytes(r.data(), r.size());
    }
    return w.data();
}
