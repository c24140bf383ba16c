#pragma once
// A blank lake turned into open water, for the tests of holes, marks,
// movables and routes.

#include <algorithm>
#include <cstdint>

#include "lake/lake.h"
#include "lake/start_area.h"
#include "lake_test_env.h"

// One start area on the ice from (500, 500) to (2500, 2500) with its
// clearing zone over the same ground.
inline void give_start_area(lake* lk) {
    StartArea area;
    area.x0 = 500;
    area.y0 = 500;
    area.x1 = 2500;
    area.y1 = 2500;
    area.onIce = 1;
    StartArea zone = area;
    zone.kind = START_AREA_CLEARING;
    lk->startAreas = {area, zone};
}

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
