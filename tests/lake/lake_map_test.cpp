/*
 * Draws small maps sample by sample and checks what the lake reads from them: water and shore,
 * depth and land height, areas and their visibility, and the conversion to and from the map
 * picture. Samples stand 600 units apart, and a block is the square between four of them. A sample
 * byte below 0x10 is water with its depth index; 0x10 marks land, with the level in the low four
 * bits. Tests first install a map with useMap() or create_block_map(), then change samples and
 * query the lake.
 */
#include "lake/lake_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lake/lake.h"
#include "lake_test_env.h"

namespace {

// A blank lake whose map the test draws sample by sample.
class LakeMapTest : public BlankLakeTest {
protected:
    // The areas and the terrain are built from the map's size, so they are made again after the
    // map is replaced. Samples set later are not covered by this call.
    void useMap(int32_t w, int32_t h) {
        lk->map = std::make_unique<LakeMap>(w, h);
        lk->create_areas(w, h);
        lk->build_terrain(2);
    }
    // Samples are stored row by row, and the position is not checked against the map. The list of
    // water blocks does not follow a change until buildWaterBlocks() runs again.
    void set(int32_t i, int32_t j, uint8_t value) {
        lk->map->depthMap.pixels[static_cast<size_t>(j) * lk->map->width() + i] = value;
    }
};

// A set bit means a water corner, going round from (5, 5) over (6, 5) and (6, 6) to (5, 6). One
// water corner owns a small triangle: for shape 8, (100, 100) is water but (300, 0) is not. With
// two opposite corners, shapes 5 and 10, even points beside a water corner count as land.
TEST_F(LakeMapTest, WaterTestFollowsTheCornerShapes) {
    struct Case {
        int shape; // 8 c0 + 4 c1 + 2 c2 + c3
        int32_t fx, fy;
        int water;
    };
    const Case cases[] = {
        {0, 300, 300, 0}, {15, 0, 0, 1},     {15, 599, 599, 1}, {1, 300, 300, 0},
        {1, 0, 400, 1},   {13, 300, 300, 1}, {5, 10, 590, 0},   {10, 590, 590, 0},
        {5, 300, 300, 0}, {10, 0, 0, 0},     {8, 100, 100, 1},  {8, 300, 0, 0},
        {2, 500, 500, 1}, {2, 400, 400, 0},  {4, 500, 100, 1},  {3, 0, 301, 1},
        {3, 599, 300, 0}, {6, 301, 0, 1},    {9, 299, 599, 1},  {12, 599, 299, 1},
        {7, 100, 100, 0}, {7, 200, 100, 1},  {11, 500, 100, 0}, {14, 100, 500, 0},
    };
    useMap(20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        set(5, 5, (c.shape & 8) ? 0 : 0x10);
        set(6, 5, (c.shape & 4) ? 0 : 0x10);
        set(6, 6, (c.shape & 2) ? 0 : 0x10);
        set(5, 6, (c.shape & 1) ? 0 : 0x10);
        EXPECT_EQ(lk->is_water(3000 + c.fx, 3000 + c.fy), c.water) << c.fx << " " << c.fy;
        // A block is shore when its corners are mixed, wherever the point lies in it; shape 0 is
        // all land and shape 15 all water.
        EXPECT_EQ(lk->is_shore(3000 + c.fx, 3000 + c.fy), c.shape != 0 && c.shape != 15);
    }
}

TEST_F(LakeMapTest, DepthsAndHeightsOfASmallKnownMap) {
    useMap(20, 20);
    // Block (5, 5): corners of depth index 2, 4, 6 and 8; block (8, 8) land
    // at level 2 all round, block (10, 10) water with a land corner.
    set(5, 5, 2);
    set(6, 5, 4);
    set(6, 6, 6);
    set(5, 6, 8);
    for (int32_t j = 8; j <= 9; ++j)
        for (int32_t i = 8; i <= 9; ++i)
            set(i, j, 0x12);
    set(10, 10, 0);
    set(11, 10, 0);
    set(11, 11, 0);
    set(10, 11, 0x14);
    const int32_t* table = lk->depthTable;
    struct Case {
        int32_t x, y;
        bool interpolate;
        int depth;
    };
    // Without interpolation the block's low corner decides. With it, the depth at (3300, 3300)
    // goes half the way from index 2 to 4 along x, then half the way from 4 to 6 along y; the
    // fourth corner, index 8, has no part in it.
    const Case depths[] = {
        {3000, 3000, true, table[2]},
        {3600, 3600, true, table[6]},
        {3300, 3000, false, table[2]},
        {3300, 3000, true, (table[2] + table[4]) / 2},
        {3300, 3300, true,
         static_cast<int>(table[2] + (table[4] - table[2]) * 0.5 + (table[6] - table[4]) * 0.5)},
        {4900, 4900, true, 0},              // land
        {12000 + 599, 12000 + 10, true, 0}, // water corner but the point is land
    };
    for (const Case& c : depths) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(lk->depth_at(c.x, c.y, c.interpolate), c.depth);
    }
    const LakeMap& m = *lk->map;
    // One land level is 250 units: level 2 gives 500, and the sample 0x14 at (10, 11) gives 4 *
    // 250 = 1000. Water has height 0.
    EXPECT_EQ(m.landHeightAt(4800 + 123, 4800 + 456), 500);
    EXPECT_EQ(m.landHeightAt(3000 + 100, 3000 + 100), 0);
    EXPECT_EQ(m.landHeightAt(6000, 6600), 1000);
    // Beyond the map's right edge the last column is read.
    set(19, 3, 0x13);
    EXPECT_EQ(m.sampleLandHeight(500, 3), 750);
    EXPECT_EQ(m.sampleDepthIndex(-4, 5), 0);
    EXPECT_EQ(m.depthIndexAt(3000, 3000), 2);
    EXPECT_EQ(m.isWaterSample(5, 5), 1);
}

TEST_F(LakeMapTest, WaterBlocksNeedDepthAndLieInsideTheMargins) {
    useMap(20, 20);
    for (int32_t j = 4; j <= 6; ++j)
        for (int32_t i = 4; i <= 6; ++i)
            set(i, j, 0);
    EXPECT_EQ(lk->map->buildWaterBlocks(), -1); // every corner of depth index 0
    set(5, 5, 3);
    // One corner with a depth index above 0 is enough. Sample (5, 5) is shared by the blocks with
    // i and j of 4 or 5, which makes four.
    EXPECT_EQ(lk->map->buildWaterBlocks(), 0);
    ASSERT_EQ(lk->map->waterBlockCount, 4);
    EXPECT_EQ(lk->map->waterBlocks[0].x, 600 * 4 + 300);
    EXPECT_EQ(lk->map->waterBlocks[0].y, 600 * 4 + 300);
    EXPECT_EQ(lk->map->waterBlocks[1].y, 600 * 5 + 300); // j ascending within i
}

TEST_F(LakeMapTest, PicturesArePaddedToWholeAreasAfterTheFallback) {
    pcx depth;
    depth.create_virtual(95, 42, "d", 8);
    pcx type;
    type.create_virtual(95, 42, "t", 8);
    type.fill(1);
    const std::string depthFile = home.path + "/depth.dat", typeFile = home.path + "/type.dat";
    ASSERT_EQ(depth.write(depthFile.c_str()), 0);
    ASSERT_EQ(type.write(typeFile.c_str()), 0);
    lk->map.reset();
    // The last two numbers matter when the depth picture cannot be read. Here it can, so 95 x 42
    // is rounded up to the next tens, 100 x 50.
    lk->create_block_map(depthFile.c_str(), typeFile.c_str(), 20, 20);
    const LakeMap& m = *lk->map;
    EXPECT_EQ(m.width(), 100);
    EXPECT_EQ(m.height(), 50);
    EXPECT_EQ(lk->xExtent, 59400);
    EXPECT_EQ(lk->yExtent, 29400);
    // The last sample of the picture keeps its own value, and the first one beyond it in either
    // direction holds the filling 0x30.
    EXPECT_EQ(m.depthByte(94, 41), 0);
    EXPECT_EQ(m.depthByte(95, 10), 0x30);
    EXPECT_EQ(m.depthByte(10, 45), 0x30);
    EXPECT_EQ(m.groundKind(94, 41), 1);
    EXPECT_EQ(m.groundKind(99, 49), 0);
    EXPECT_EQ(lk->area_count(), 50);

    // An unreadable depth picture: 22 x 22 of water, widened to 30 x 30 so
    // that the areas tile it; a missing type picture becomes all kind 0.
    lk->map.reset();
    lk->create_block_map((home.path + "/missing.dat").c_str(), nullptr, 20, 20);
    EXPECT_EQ(lk->map->width(), 30);
    EXPECT_EQ(lk->map->height(), 30);
    EXPECT_EQ(lk->map->depthByte(21, 21), 0);
    EXPECT_EQ(lk->map->depthByte(22, 21), 0x30);
    EXPECT_EQ(lk->area_count(), 9);
    EXPECT_EQ(lk->map->typeMap.width, 30);

    // A picture above the size cap is refused the same way.
    pcx huge;
    huge.create_virtual(LAKE_MAX_MAP_SIDE + 1, 12, "d", 8);
    ASSERT_EQ(huge.write(depthFile.c_str()), 0);
    lk->map.reset();
    lk->create_block_map(depthFile.c_str(), nullptr, 20, 20);
    EXPECT_EQ(lk->map->width(), 30);
}

TEST_F(LakeMapTest, AreaMembershipAndViewFlags) {
    useMap(40, 30);
    EXPECT_EQ(lk->area_count(), 12);
    struct Case {
        int32_t x, y;
        int32_t containing, at;
    };
    // The two lookups differ on the edges. For area_containing() a shared edge belongs to the
    // lower area, so x = 7200 is still area 0; area_at() puts it in area 1 and accepts 0 as
    // inside. Both give -1 beyond the last area.
    const Case cases[] = {
        {0, 100, -1, 0}, // the low edge belongs to no area
        {1, 1, 0, 0},      {6000, 6000, 0, 0},     {7201, 7201, 5, 5},
        {7200, 100, 0, 1}, {23999, 17999, 11, 11}, {30000, 30000, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(lk->area_containing(c.x, c.y), c.containing);
        EXPECT_EQ(lk->area_at(c.x, c.y), c.at);
    }
    // Area 0's midpoint is (3600, 3600).
    lk->cameraX = 3600 + 29999;
    // The camera's z runs against the lake's y, so -3600 is level with the midpoint. The distance
    // is then along x alone, and 30000 is the first value that counts as far.
    lk->cameraZ = -3600;
    lk->update_area_visibility();
    EXPECT_EQ(lk->areas[0].directionFlags, 0);
    lk->cameraX = 3600 + 30000;
    lk->update_area_visibility();
    EXPECT_EQ(lk->areas[0].directionFlags, 1 | AREA_FAR);
    lk->cameraPitch = 450;
    lk->update_area_visibility();
    for (const LakeArea& a : lk->areas)
        EXPECT_EQ(a.directionFlags & 0xF, 0);
    // Near areas stay in view behind the camera; only the view bounds drop them.
    lk->cameraPitch = 0;
    lk->cameraX = 3600;
    lk->cameraZ = -3600 - 11000;
    lk->cameraYaw = 0; // looking toward -y, away from area 0
    lk->update_area_visibility();
    EXPECT_NE(lk->areas[0].visible, 0);
    lk->viewBounds[0] = 100000;
    lk->update_area_visibility();
    EXPECT_EQ(lk->areas[0].visible, 0);
    // Opening the bound again brings the area back with 2, the mark of one that has just come into
    // view; refresh_visible_areas() turns it into 1.
    lk->viewBounds[0] = -2000000000;
    lk->update_area_visibility();
    EXPECT_EQ(lk->areas[0].visible, 2);
    lk->refresh_visible_areas();
    EXPECT_EQ(lk->areas[0].visible, 1);
}

TEST_F(LakeMapTest, MapPictureConversionsAndRoadSpots) {
    useMap(20, 20);
    // The conversion functions take no lake and work on g_lake. It is set back to null at the end,
    // because the fixture's lake does not outlive the test.
    g_lake = lk.get();
    // The picture starts at (10, 20), measures 200 x 100 and shows 12000 x 6000 units. World x
    // 6000 becomes 10 + 6000 * 200 / 12000 = 110, and points outside are moved to the nearest
    // edge.
    lk->visualMap = {10, 20, 200, 100, 0, 0, 12000, 6000};
    int32_t px = -1, py = -1;
    EXPECT_TRUE(lake_world_to_map(6000, 3000, &px, &py, false));
    EXPECT_EQ(px, 110);
    EXPECT_EQ(py, 70);
    EXPECT_TRUE(lake_world_to_map(-500, 99999, &px, &py, false));
    EXPECT_EQ(px, 10);
    EXPECT_EQ(py, 120);
    int32_t x = -1, y = -1;
    EXPECT_TRUE(lake_map_to_world(210, 120, false, &x, &y));
    EXPECT_EQ(x, 12000);
    EXPECT_EQ(y, 6000);
    lk->mapScaleX = lk->mapScaleY = 2.0;
    int32_t w = 0, h = 0;
    lake_visual_map_size(&w, &h, true);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
    // An empty world range leaves nothing to scale by, so both directions report failure.
    lk->visualMap.worldXMax = 0;
    EXPECT_FALSE(lake_map_to_world(210, 120, false, &x, &y));
    EXPECT_FALSE(lake_world_to_map(1, 1, &px, &py, false));

    set(3, 3, 0x10);
    lk->map->typeMap.pixels[3 * 20 + 4] = 1;
    EXPECT_TRUE(lake_is_road_spot(1900, 1900)); // sample (4, 3) is road
    EXPECT_FALSE(lake_is_road_spot(600 * 8 + 10, 600 * 8 + 10));
    set(9, 9, 0);
    EXPECT_TRUE(lake_is_road_spot(600 * 8 + 10, 600 * 8 + 10)); // (i + 1, j + 1) is water
    g_lake = nullptr;
}

} // namespace
