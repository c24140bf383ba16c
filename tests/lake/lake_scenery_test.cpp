#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "lake/lake.h"
#include "lake/lake_scenery.h"
#include "lake_life_env.h"
#include "render/obj_3d.h"

namespace {

class SceneryTest : public WaterLakeTest {
protected:
    void place(int32_t kind, int32_t x, int32_t y) {
        auto* o = new objinfo;
        o->kind = kind;
        o->x = x;
        o->y = y;
        lk->place_object(o, -1);
    }
    int32_t walls(int32_t area) { return lk->areaLists[static_cast<size_t>(area)].meshListA.count; }
};

TEST_F(SceneryTest, NineSkyDomesAndTheLineModelsAreBuilt) {
    for (int i = 0; i < SKY_DOMES; ++i) {
        SCOPED_TRACE(i);
        const obj_3d* dome = lk->scenery.skyDomes[i];
        ASSERT_NE(dome, nullptr);
        EXPECT_GT(dome->faceCount, 0);
    }
    // The night dome: 20 segments in two rings; the second ring shows pictures 5 to 9.
    const obj_3d* night = lk->scenery.skyDomes[6];
    EXPECT_EQ(night->textureSlotCount, 10);
    EXPECT_EQ(night->faceCount, 20 * 2 * 2 + 20);
    for (int t = 0; t < 20; ++t)
        EXPECT_EQ(night->faces[40 + 2 * t].slot, 5 + t % 5);
    for (int i = 0; i < LINE_MODELS; ++i)
        ASSERT_NE(lk->scenery.lineModels[i], nullptr);
    EXPECT_EQ(lk->scenery.lineModels[0]->lineSegmentCount, 3);
    EXPECT_EQ(lk->scenery.lineModels[3]->lineSegmentCount, 4);
}

TEST_F(SceneryTest, TreeWallsNeedEnoughTreesOnLand) {
    flood(DEPTH_LAND);
    lk->free_scenery();
    const int32_t a = lk->area_containing(2000, 2000);
    for (int i = 0; i < 9; ++i)
        place(0, 1500 + 100 * i, 2000);
    for (int i = 0; i < 4; ++i)
        place(8, 1500 + 100 * i, 2500);
    lk->build_tree_walls(true);
    EXPECT_EQ(walls(a), 2); // oaks only
    lk->free_scenery();
    place(13, 1500, 3000); // the tenth pine
    lk->build_tree_walls(false);
    EXPECT_EQ(walls(a), 4);
    // Walls made from a file read once carry the file's model: its name,
    // faces, textures and render mode, as a model read from the file does.
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        const auto* made =
            static_cast<obj_3d*>(lk->areaLists[static_cast<size_t>(a)].meshListA.itemAt(w));
        ASSERT_NE(made->fileName[0], '\0');
        obj_3d file(made->fileName);
        EXPECT_EQ(made->vertexCount, file.vertexCount);
        ASSERT_EQ(made->faceCount, file.faceCount);
        for (int f = 0; f < made->faceCount; ++f)
            EXPECT_EQ(made->faces[f].slot, file.faces[f].slot);
        EXPECT_EQ(made->renderMode, file.renderMode);
        ASSERT_EQ(made->textureSlotCount, file.textureSlotCount);
        for (int t = 0; t < made->textureSlotCount; ++t)
            EXPECT_EQ(made->heldSurfaces[t], file.heldSurfaces[t]);
    }
    // On open water every column hides its faces.
    lk->free_scenery();
    flood(3);
    lk->build_tree_walls(false);
    ASSERT_EQ(walls(a), 4);
    const auto* wall =
        static_cast<obj_3d*>(lk->areaLists[static_cast<size_t>(a)].meshListA.itemAt(0));
    for (int f = 0; f < wall->faceCount; ++f)
        EXPECT_EQ(wall->faces[f].hidden, 1);
}

TEST_F(SceneryTest, TheDistantLayerHalvesTheSmallObjectsOfEachKind) {
    lk->free_scenery();
    const obj_3d* tree = lk->models[0].model;
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->faceCount, 0);
    const int32_t a = lk->area_containing(2000, 2000);
    for (int i = 0; i < 5; ++i)
        place(0, 1500 + 300 * i, 2000 + 50 * i);
    place(30, 3000, 3000); // seen from afar as it is
    lk->mark_area_silhouettes();
    lk->build_distant_layers();
    List& layer = lk->areaLists[static_cast<size_t>(a)].meshListB;
    ASSERT_EQ(layer.count, 2);
    const auto* even = static_cast<obj_3d*>(layer.itemAt(0));
    const auto* odd = static_cast<obj_3d*>(layer.itemAt(1));
    EXPECT_EQ(even->faceCount, 3 * tree->faceCount);
    EXPECT_EQ(odd->faceCount, 2 * tree->faceCount);
    // The first copy stands where the first tree is drawn.
    const objinfo* first = nullptr;
    List& placed = lk->areaLists[static_cast<size_t>(a)].placedObjects;
    for (int32_t i = 0; i < placed.count && !first; ++i) {
        const auto* o = static_cast<objinfo*>(placed.itemAt(i));
        if (o->kind == 0 && o->x == 1500) first = o;
    }
    ASSERT_NE(first, nullptr);
    obj_3d copy(tree->fileName);
    copy.scale(lk->models[0].scale, lk->models[0].scale, lk->models[0].scale);
    float m[16];
    copy.compute_placement_matrix(first->x, -(first->z + first->heightOffset), -first->y,
                                  first->heading, first->tiltB, first->tiltA, m);
    for (int32_t v = 0; v < copy.vertexCount; v += std::max(1, copy.vertexCount / 7)) {
        const obj_vertex& p = copy.vertices[v];
        const double x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const double y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        const double z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
        EXPECT_NEAR(even->vertices[v].x, x, 1.5) << v;
        EXPECT_NEAR(even->vertices[v].y, y, 1.5) << v;
        EXPECT_NEAR(even->vertices[v].z, z, 1.5) << v;
    }
    lk->free_scenery();
    EXPECT_EQ(layer.count, 0);
}

TEST(CableSag, FivePercentOfTheSpanInTheMiddle) {
    EXPECT_DOUBLE_EQ(cable_height(0, 0, 0.5, 3000), -150.0);
    EXPECT_DOUBLE_EQ(cable_height(100, 300, 0.0, 3000), 100.0);
    EXPECT_DOUBLE_EQ(cable_height(100, 300, 1.0, 3000), 300.0);
}

TEST_F(SceneryTest, PowerLinesHangBetweenTheirEndsAndIgnoreBadLinks) {
    PowerLine a, b, bad;
    a.x0 = 1000, a.y0 = 2000, a.x1 = 1200, a.y1 = 2200; // no pole: the centre on the ground
    a.next = 1;
    b.x0 = 4000, b.y0 = 2000, b.x1 = 4200, b.y1 = 2200;
    b.next = 7; // outside the list
    bad = b;
    bad.next = -5;
    lk->powerLines = {a, b, bad};
    lk->build_power_lines();
    int32_t segments = 0;
    double lowest = 0;
    for (const LakeAreaLists& lists : lk->areaLists) {
        const obj_3d* mesh = lists.powerLineMesh;
        segments += mesh->lineSegmentCount;
        for (int32_t i = 0; i < mesh->lineSegmentCount; ++i) {
            const obj_vertex& p = mesh->vertices[mesh->lineSegments[i].a];
            const obj_vertex& q = mesh->vertices[mesh->lineSegments[i].b];
            EXPECT_LE(std::hypot(q.x - p.x, q.y - p.y), 1800.0);
            lowest = std::max(lowest, static_cast<double>(p.z));
        }
    }
    EXPECT_GE(segments, 2);           // 3000 units: two pieces at least
    EXPECT_NEAR(lowest, 150.0, 10.0); // sagging below both ends (stored as -height)
    EXPECT_EQ(lk->powerLines[0].poleObject, -1);
}

} // namespace
