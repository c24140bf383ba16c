#pragma once
// A blank lake turned into open water, for the tests of holes, marks,
// movables and routes.

#include <algorithm>
#include <cstdint>

#include "lake/lake.h"
#include "lake_test_env.h"

class WaterLakeTest : public BlankLakeTest {
protected:
    void SetUp() override {
        BlankLakeTest::SetUp();
        flood(3); // 130 units deep
    }
    // Every sample water of the depth index.
    void flood(uint8_t index) {
        std::fill(lk->map->depthMap.pixels.begin(), lk->map->depthMap.pixels.end(), index);
        lk->map->buildWaterBlocks();
    }
    // An occupied hole at the point; its handle.
    int32_t occupiedHole(int32_t x, int32_t y) {
        EXPECT_EQ(lk->add_hole(x, y, ICE_HOLE_SMALL, -1), 0);
        const int32_t h = lk->find_hole(x, y);
        EXPECT_EQ(lk->occupy_hole(h), 0);
        return h;
    }
};
