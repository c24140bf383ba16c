/*
 * Checks the meshes a lake derives from its data: sky domes, tree walls, distant layers, power
 * lines and the enlarged map pictures. The scenery tests fill the lake by hand, call the build
 * method and read the result from the per-area lists, where free_scenery clears what an earlier
 * build left. Expected values come from an independent source: a model read again from its file, a
 * placement matrix applied here, or a pixel sampled from the original picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "lake/lake.h"
#include "lake/lake_scenery.h"
#include "lake_life_env.h"
#include "render/obj_3d.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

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
    // Reads the whole list, so the tests call free_scenery before they build and can then expect
    // exact counts.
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
    // 100 faces: 20 segments in two rings at two faces each make 80, and 20 more follow.
    EXPECT_EQ(night->faceCount, 20 * 2 * 2 + 20);
    // The second ring starts at face 40, after the 20 x 2 faces of the first. With two faces to a
    // segment, t = 7 reads face 54 and expects slot 7; the five pictures repeat four times round
    // the ring.
    for (int t = 0; t < 20; ++t)
        EXPECT_EQ(night->faces[40 + 2 * t].slot, 5 + t % 5);
    for (int i = 0; i < LINE_MODELS; ++i)
        ASSERT_NE(lk->scenery.lineModels[i], nullptr);
    EXPECT_EQ(lk->scenery.lineModels[0]->lineSegmentCount, 3);
    EXPECT_EQ(lk->scenery.lineModels[3]->lineSegmentCount, 4);
}

TEST_F(SceneryTest, TreeWallsNeedEnoughTreesOnLand) {
    // The ground must be land here, because wall columns over water hide their faces, as the end
    // of this test shows.
    flood(DEPTH_LAND);
    lk->free_scenery();
    const int32_t a = lk->area_containing(2000, 2000);
    // Nine trees stay one short of the number this kind needs, while four of kind 8 are already
    // enough for two walls.
    for (int i = 0; i < 9; ++i)
        place(0, 1500 + 100 * i, 2000);
    for (int i = 0; i < 4; ++i)
        place(8, 1500 + 100 * i, 2500);
    lk->build_tree_walls(true);
    EXPECT_EQ(walls(a), 2); // oaks only
    lk->free_scenery();
    // The tenth tree has another kind than the nine before it, so the two kinds must be counted
    // together to reach the limit.
    place(13, 1500, 3000); // the tenth pine
    lk->build_tree_walls(false);
    EXPECT_EQ(walls(a), 4);
    // Walls made from a file read once carry the file's model: its name,
    // faces, textures and render mode, as a model read from the file does.
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        const auto* made =
            static_cast<obj_3d*>(lk->areaLists[static_cast<size_t>(a)].meshListA.itemAt(w));
        // The name is needed to read the reference model on the next line, so an empty one ends
        // the test.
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
    // Freeing the scenery leaves the placed trees, so the same four walls come back without
    // placing any again.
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
    // Five small trees split by turns into one mesh of three and one of two. The object of kind 30
    // adds no mesh to this layer.
    ASSERT_EQ(layer.count, 2);
    const auto* even = static_cast<obj_3d*>(layer.itemAt(0));
    const auto* odd = static_cast<obj_3d*>(layer.itemAt(1));
    EXPECT_EQ(even->faceCount, 3 * tree->faceCount);
    EXPECT_EQ(odd->faceCount, 2 * tree->faceCount);
    // The first copy stands where the first tree is drawn.
    const objinfo* first = nullptr;
    List& placed = lk->areaLists[static_cast<size_t>(a)].placedObjects;
    // Searched by kind and x, as only the first of the five trees has x = 1500.
    for (int32_t i = 0; i < placed.count && !first; ++i) {
        const auto* o = static_cast<objinfo*>(placed.itemAt(i));
        if (o->kind == 0 && o->x == 1500) first = o;
    }
    ASSERT_NE(first, nullptr);
    obj_3d copy(tree->fileName);
    copy.scale(lk->models[0].scale, lk->models[0].scale, lk->models[0].scale);
    float m[16];
    // Lake coordinates turn into mesh coordinates: height becomes the negated second axis and lake
    // y the negated third.
    copy.compute_placement_matrix(first->x, -(first->z + first->heightOffset), -first->y,
                                  first->heading, first->tiltB, first->tiltA, m);
    // Checks a spread of vertices: 100 of them give a step of 14. The lower bound of 1 keeps the
    // loop moving when the model has fewer than seven.
    for (int32_t v = 0; v < copy.vertexCount; v += std::max(1, copy.vertexCount / 7)) {
        const obj_vertex& p = copy.vertices[v];
        const double x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
        const double y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
        const double z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
        // The first tree's vertices open the merged mesh, so index v means the same vertex in
        // both.
        EXPECT_NEAR(even->vertices[v].x, x, 1.5) << v;
        EXPECT_NEAR(even->vertices[v].y, y, 1.5) << v;
        EXPECT_NEAR(even->vertices[v].z, z, 1.5) << v;
    }
    lk->free_scenery();
    EXPECT_EQ(layer.count, 0);
}

// The height is the straight line between the ends less the sag: 0 - 0.05 x 3000 = -150 in the
// middle, and no sag at either end.
TEST(CableSag, FivePercentOfTheSpanInTheMiddle) {
    EXPECT_DOUBLE_EQ(cable_height(0, 0, 0.5, 3000), -150.0);
    EXPECT_DOUBLE_EQ(cable_height(100, 300, 0.0, 3000), 100.0);
    EXPECT_DOUBLE_EQ(cable_height(100, 300, 1.0, 3000), 300.0);
}

TEST_F(SceneryTest, PowerLinesHangBetweenTheirEndsAndIgnoreBadLinks) {
    PowerLine a, b, bad;
    a.x0 = 1000, a.y0 = 2000, a.x1 = 1200, a.y1 = 2200; // no pole: the centre on the ground
    // An index into powerLines. The centres are (1100, 2100) and (4100, 2100), so the span is
    // 3000.
    a.next = 1;
    b.x0 = 4000, b.y0 = 2000, b.x1 = 4200, b.y1 = 2200;
    b.next = 7; // outside the list
    bad = b;
    bad.next = -5;
    lk->powerLines = {a, b, bad};
    lk->build_power_lines();
    int32_t segments = 0;
    double lowest = 0;
    // The pieces of one cable may lie in the lists of several areas, so they are summed over all.
    for (const LakeAreaLists& lists : lk->areaLists) {
        const obj_3d* mesh = lists.powerLineMesh;
        segments += mesh->lineSegmentCount;
        for (int32_t i = 0; i < mesh->lineSegmentCount; ++i) {
            const obj_vertex& p = mesh->vertices[mesh->lineSegments[i].a];
            const obj_vertex& q = mesh->vertices[mesh->lineSegments[i].b];
            // No piece is longer than 1800 on the ground, which is why a span of 3000 needs two or
            // more.
            EXPECT_LE(std::hypot(q.x - p.x, q.y - p.y), 1800.0);
            lowest = std::max(lowest, static_cast<double>(p.z));
        }
    }
    EXPECT_GE(segments, 2);           // 3000 units: two pieces at least
    EXPECT_NEAR(lowest, 150.0, 10.0); // sagging below both ends (stored as -height)
    EXPECT_EQ(lk->powerLines[0].poleObject, -1);
}

} // namespace

// The enlarged map pictures: the map's frame grows 1.7 times, each pixel of
// it the bilinear sample of the original at its point, in pictures whose
// frame lies inside, reaches past the left edge or past the right and
// bottom edges (those pixels are cut).
TEST_F(BlankLakeTest, TheEnlargedMapFrameHoldsTheSamplesOfTheOriginal) {
    struct Case {
        VisualMapInfo frame;
        int32_t width, height;
    };
    // A 20 x 16 frame grows to 34 x 27 (27.2 cut down), so the 40 x 30 picture becomes 54 x 41.
    const Case cases[] = {
        {{4, 3, 20, 16}, 40, 30},
        {{-3, 2, 20, 16}, 30, 24},
        {{15, 12, 20, 16}, 30, 24},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        pcx* pictures[2];
        for (int k = 0; k < 2; ++k) {
            pictures[k] = new pcx;
            ASSERT_EQ(pictures[k]->create_virtual(c.width, c.height, "map", 16), 0);
            // The factor k + 1 gives the two pictures different pixels, 3090 and 6180 at (1, 1),
            // so swapping map and depth would show.
            for (int32_t y = 0; y < c.height; ++y)
                for (int32_t x = 0; x < c.width; ++x)
                    pictures[k]->set_data(x, y, static_cast<uint32_t>((x * 2113 + y * 977) * (k + 1)) & 0xFFFF);
        }
        const std::string name = "scaled_test_" + std::to_string(n++);
        // Lets go of the pictures from the lake or the previous case before their pointers are
        // overwritten.
        for (TextureWrapper** picture : {&lk->mapPicture, &lk->depthPicture})
            if (*picture) SurfaceHandler::release(*picture);
        // The samples below still read pictures[k], so the adopted pictures must stay alive until
        // the next case releases them.
        lk->mapPicture = SurfaceHandler::adopt((name + "_map").c_str(), pictures[0]);
        lk->depthPicture = SurfaceHandler::adopt((name + "_depth").c_str(), pictures[1]);
        lk->visualMap = c.frame;
        lk->build_scaled_maps();
        const VisualMapInfo& f = c.frame;
        const int32_t W = static_cast<int32_t>(1.7 * f.mapWidth),
                      H = static_cast<int32_t>(1.7 * f.mapHeight);
        TextureWrapper* scaled[2] = {lk->scaledMapPicture, lk->scaledDepthPicture};
        for (int k = 0; k < 2; ++k) {
            ASSERT_NE(scaled[k], nullptr);
            pcx* out = scaled[k]->picture;
            ASSERT_EQ(out->width, c.width + W - f.mapWidth);
            ASSERT_EQ(out->height, c.height + H - f.mapHeight);
            int32_t checked = 0, wrong = 0;
            for (int32_t j = 0; j < H; ++j)
                for (int32_t i = 0; i < W; ++i) {
                    const int32_t qx = f.mapX + i, qy = f.mapY + j;
                    if (qx < 0 || qy < 0 || qx >= out->width || qy >= out->height) continue;
                    // Column i = 17 of 34 samples 17 x 19 / 34 = 9.5 columns into the frame,
                    // halfway between two original pixels.
                    const uint32_t sample = pictures[k]->sample_bilinear_16(
                        f.mapX + static_cast<double>(i) * (f.mapWidth - 1) / W,
                        f.mapY + static_cast<double>(j) * (f.mapHeight - 1) / H);
                    ++checked;
                    wrong += out->get_data(qx, qy) != sample;
                }
            // Guards against passing with few pixels compared: the third case keeps 29 x 23 = 667
            // of 918, above the 459 asked for.
            EXPECT_GT(checked, W * H / 2);
            EXPECT_EQ(wrong, 0);
        }
    }
}
