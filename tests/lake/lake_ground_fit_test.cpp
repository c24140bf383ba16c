// Every installed lake loaded as a game loads it: its water, start areas and
// objects lie on ground the terrain builder gives a mesh. An area owns the
// blocks from one past its origin through ten further (its first and last
// blocks overlap its neighbours), and areas without a terrain mesh (the
// last column and row) show nothing, so people there would walk and drill
// on ice that is never drawn and trees would stand on the sky dome's floor.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/charset.h"
#include "lake/lake_map.h"
#include "lake/objinfo.h"
#include "lake_test_env.h"
#include "render/obj_3d.h"

namespace {

namespace fs = std::filesystem;

class LakeGroundFitTest : public LakeTest {};

// Whether the block holding the lake point has a terrain mesh drawing it.
bool on_drawn_ground(const lake& lk, int32_t x, int32_t y) {
    if (x < LAKE_BLOCK_SIZE || y < LAKE_BLOCK_SIZE) return false;
    const int32_t column = (x / LAKE_BLOCK_SIZE - 1) / 10, row = (y / LAKE_BLOCK_SIZE - 1) / 10;
    if (column >= lk.areasX || row >= lk.areasY) return false;
    const obj_3d* mesh = lk.areaLists[static_cast<size_t>(row * lk.areasX + column)].terrain;
    return mesh && mesh->faceCount > 0;
}

TEST_F(LakeGroundFitTest, EveryLakeKeepsItsWaterPlacesAndObjectsOnDrawnGround) {
    int lakes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(PV2_GAME_DIR) / "lakes")) {
        if (entry.path().extension() != ".ves") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++lakes;
        // Lake paths are in the game's character set, as the lake list keeps them.
        std::string path = "lakes\\" + name;
        charset_utf8_to_game(path.data(), false, false, nullptr);
        path.resize(std::strlen(path.c_str()));
        lake lk(path.c_str(), nullptr, nullptr, nullptr, 30);
        ASSERT_NE(lk.map, nullptr);
        ASSERT_GT(lk.area_count(), 1);
        // The water, where people walk and drill.
        int32_t water = 0, waterOff = 0;
        for (int32_t j = 0; j < lk.map->height(); ++j)
            for (int32_t i = 0; i < lk.map->width(); ++i) {
                const int32_t x = i * LAKE_BLOCK_SIZE + LAKE_BLOCK_SIZE / 2,
                              y = j * LAKE_BLOCK_SIZE + LAKE_BLOCK_SIZE / 2;
                if (!lk.is_water(x, y)) continue;
                ++water;
                waterOff += on_drawn_ground(lk, x, y) ? 0 : 1;
            }
        EXPECT_GT(water, 50);
        EXPECT_EQ(waterOff, 0) << "water blocks without ground";
        // Start places and their clearings, every corner.
        EXPECT_GE(lk.startPlaceCount(), 2);
        for (const StartArea& a : lk.startAreas)
            for (const auto& [x, y] :
                 {std::pair{a.x0, a.y0}, {a.x1 - 1, a.y0}, {a.x0, a.y1 - 1}, {a.x1 - 1, a.y1 - 1}})
                EXPECT_TRUE(on_drawn_ground(lk, x, y)) << "start area " << int(a.id) << " kind "
                                                       << int(a.kind) << " at " << x << "," << y;
        // Placed objects.
        int32_t objects = 0, objectsOff = 0;
        for (LakeAreaLists& lists : lk.areaLists)
            for (ListNode* n = lists.placedObjects.head->next; n != lists.placedObjects.tail;
                 n = n->next) {
                const auto* o = static_cast<const objinfo*>(n->item);
                ++objects;
                if (!on_drawn_ground(lk, o->x, o->y)) ++objectsOff;
            }
        EXPECT_GT(objects, 0);
        EXPECT_EQ(objectsOff, 0) << "objects without ground of " << objects;
    }
    EXPECT_EQ(lakes, 46);
}

} // namespace
