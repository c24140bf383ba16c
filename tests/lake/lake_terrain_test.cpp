#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "lake/lake.h"
#include "lake_test_env.h"
#include "render/obj_3d.h"
#include "render/pcx.h"

namespace {

class LakeTerrainTest : public BlankLakeTest {
protected:
    // A map of the size with every sample the given byte.
    void useMap(int32_t w, int32_t h, uint8_t sample) {
        lk->map = std::make_unique<LakeMap>(w, h);
        std::fill(lk->map->depthMap.pixels.begin(), lk->map->depthMap.pixels.end(), sample);
        lk->create_areas(w, h);
    }
    int32_t facesOfArea(int32_t sx, int32_t sy, bool simpleWater) {
        obj_3d mesh(1);
        LakeArea area;
        lk->build_area_terrain(sx, sy, &mesh, &area, simpleWater);
        EXPECT_EQ(area.x0, 600 * sx);
        EXPECT_EQ(area.x1, 600 * sx + 7200);
        return mesh.faceCount;
    }
};

TEST_F(LakeTerrainTest, FaceCountsOfMergedAreas) {
    struct Case {
        uint8_t sample;
        bool simpleWater;
        int32_t faces;
    };
    const Case cases[] = {
        {0x03, true, 4 + 88},   // open water, normal ice: a centre and four triangles
        {0x03, false, 40 + 88}, // slippery ice: a fan over the 40 border vertices
        {0x12, true, 4 + 88},   // flat land is merged the same on every lake
        {0x12, false, 4 + 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        useMap(30, 30, c.sample);
        EXPECT_EQ(facesOfArea(0, 0, c.simpleWater), c.faces);
    }
    // The last area column and row get no terrain.
    useMap(20, 20, 0x03);
    EXPECT_EQ(facesOfArea(10, 0, true), 0);
    EXPECT_EQ(facesOfArea(0, 10, true), 0);
    lk->build_terrain(2);
    EXPECT_GT(lk->areaLists[0].terrain->faceCount, 0);
    for (int a = 1; a < 4; ++a)
        EXPECT_EQ(lk->areaLists[a].terrain->faceCount, 0);
}

TEST_F(LakeTerrainTest, SmallRunsAndRaisedRings) {
    // A 1 x 2 strip of land in water is merged block by block.
    useMap(30, 30, 0x03);
    lk->map->depthMap.pixels[5 * 30 + 5] = 0x10;
    int32_t withStrip = facesOfArea(0, 0, true);
    EXPECT_GT(withStrip, 92);
    // A level-3 plateau in level-0 land: its ring differs in height, so it
    // is taken only where it is narrower than three blocks, as a strip.
    useMap(30, 30, 0x10);
    for (int32_t j = 3; j <= 9; ++j)
        for (int32_t i = 3; i <= 4; ++i)
            lk->map->depthMap.pixels[static_cast<size_t>(j) * 30 + i] = 0x13;
    const int32_t plateau = facesOfArea(0, 0, true);
    EXPECT_GT(plateau, 0);
    EXPECT_LT(plateau, 288);
    EXPECT_EQ(sub_rectangle_count(3, 1), 6);
    EXPECT_EQ(sub_rectangle_count(3, 2), 18);
    EXPECT_EQ(sub_rectangle_count(3, 0), 0);
}

TEST_F(LakeTerrainTest, TransitionsTakeTheirTextures) {
    useMap(30, 30, 0x10);
    // Water and road next to snow; the area's single blocks use the bank
    // and the road-edge slots.
    for (int32_t j = 0; j < 30; ++j)
        for (int32_t i = 15; i < 30; ++i)
            lk->map->depthMap.pixels[static_cast<size_t>(j) * 30 + i] = 0x03;
    for (int32_t j = 0; j < 30; ++j)
        lk->map->typeMap.pixels[static_cast<size_t>(j) * 30 + 5] = 1;
    obj_3d mesh(1);
    LakeArea area;
    lk->build_area_terrain(10, 0, &mesh, &area, true);
    bool bank = false;
    for (int32_t f = 0; f < mesh.faceCount; ++f)
        bank = bank || mesh.faces[f].slot == lk->terrainSlots[8];
    EXPECT_TRUE(bank);
    obj_3d roads(1);
    lk->build_area_terrain(0, 0, &roads, &area, true);
    bool edge = false;
    for (int32_t f = 0; f < roads.faceCount; ++f)
        edge = edge || roads.faces[f].slot == lk->terrainSlots[9];
    EXPECT_TRUE(edge);
    EXPECT_NE(lk->terrainSlots[8], lk->terrainSlots[9]);
}

// The ground of an installed lake runs on across every edge of its terrain:
// each corner of a snow, road or ice face takes the texel of its map sample
// (64 texels a block, the texture repeating) whether the face belongs to a
// merged rectangle or a single block, and in whichever area, so no block
// shows its picture shifted against the next (the straight steps that drew
// the merged rectangles on the ice).
TEST_F(LakeTerrainTest, GroundTexturesRunOnAcrossMergedAndSingleBlocks) {
    for (const char* path : {"lakes\\Lehmilampi.ves", "lakes\\Meri.ves"}) {
        SCOPED_TRACE(path);
        lake lk(path, nullptr, nullptr, nullptr, 30);
        ASSERT_NE(lk.map, nullptr);
        const int32_t plain[] = {lk.terrainSlots[0], lk.terrainSlots[1], lk.terrainSlots[4]};
        int32_t checked = 0, shifted = 0, areasShifted = 0;
        for (int32_t a = 0; a < lk.area_count(); ++a) {
            const obj_3d* mesh = lk.areaLists[static_cast<size_t>(a)].terrain;
            ASSERT_NE(mesh, nullptr);
            int32_t shiftedHere = 0;
            for (int32_t f = 0; f < mesh->faceCount; ++f) {
                const obj_face& face = mesh->faces[f];
                if (std::find(std::begin(plain), std::end(plain), face.slot) == std::end(plain))
                    continue;
                // A block between two kinds without a transition picture of
                // their own (slot 0 again) keeps the transition corners.
                bool transition = false;
                for (int k = 0; k < 3; ++k)
                    transition = transition || (face.uv[k][0] & 0xFFFF) % 32 != 0 ||
                                 (face.uv[k][1] & 0xFFFF) % 32 != 0;
                if (transition) continue;
                const pcx* picture = mesh->textures[face.slot].image;
                ASSERT_NE(picture, nullptr);
                const int32_t size = picture->width;
                for (int k = 0; k < 3; ++k) {
                    const obj_vertex& v = mesh->vertices[face.corner[k]];
                    const int32_t u = face.uv[k][0] & 0xFFFF, w = face.uv[k][1] & 0xFFFF;
                    const int32_t wantU = 64 * v.x / LAKE_BLOCK_SIZE,
                                  wantV = 64 * v.y / LAKE_BLOCK_SIZE;
                    ++checked;
                    if ((u - wantU) % size != 0 || (w - wantV) % size != 0) ++shiftedHere;
                }
            }
            shifted += shiftedHere;
            areasShifted += shiftedHere > 0;
        }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(shifted, 0) << "corners off their sample's texel in " << areasShifted
                              << " areas";
    }
}

TEST(LakeBlockGrid, PlacementsCoverAndRings) {
    BlockGrid grid(10, 10);
    int32_t w, h, c, r;
    ASSERT_EQ(grid.place_rect(0, 7, &w, &h, &c, &r), 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    BlockGrid fresh(10, 10);
    ASSERT_EQ(fresh.place_rect(1, 5, &w, &h, &c, &r), 0); // the first 9 x 10
    EXPECT_EQ(w, 9);
    EXPECT_EQ(c, 0);
    ASSERT_EQ(fresh.place_rect(2, 5, &w, &h, &c, &r), 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(fresh.place_rect(100000, 5, &w, &h, &c, &r), -1);
    BlockGrid part(2, 2);
    part.cells = {5, 5, 5, 5};
    part.originX = 1;
    EXPECT_TRUE(fresh.covers(part));
    part.originX = 9;
    EXPECT_FALSE(fresh.covers(part));
    BlockGrid ring(4, 4);
    ring.fill_border(5);
    EXPECT_TRUE(fresh.ring_matches(ring, 2, 2));
    ring.fill_border(6);
    EXPECT_FALSE(fresh.ring_matches(ring, 2, 2));
}

} // namespace

// Every corner of an area's terrain is the first vertex at its point, as
// obj_3d::set_face finds it: the faces laid again through set_face, over
// the vertices the mesh held before, give the same vertices and faces. A
// map of many heights, kinds, diagonals and shores gives areas of several
// hundred vertices; one mesh already holds vertices when its area is built.
TEST_F(LakeTerrainTest, CornersAreTheFirstVertexAtTheirPoint) {
    useMap(40, 40, 0x03);
    for (int32_t j = 0; j < 40; ++j) {
        for (int32_t i = 0; i < 40; ++i) {
            const int32_t n = (i * 7 + j * 13 + i * j) % 23;
            uint8_t v = n < 6 ? 0x03 : static_cast<uint8_t>(0x10 | (n % 7));
            if (n % 3 == 0) v |= DEPTH_DIAGONAL;
            lk->map->depthMap.pixels[static_cast<size_t>(j) * 40 + i] = v;
            lk->map->typeMap.pixels[static_cast<size_t>(j) * 40 + i] =
                static_cast<uint8_t>((i + 2 * j) % 5 == 0 ? 1 : 0);
        }
    }
    // A few vertices held before the build: two on the area's points (one
    // twice), one away from them.
    const obj_vertex held[] = {{600 * 12, 600 * 11, -lk->map->sampleLandHeight(12, 11)},
                               {600 * 12, 600 * 11, -lk->map->sampleLandHeight(12, 11)},
                               {600 * 15, 600 * 10, -lk->map->sampleLandHeight(15, 10)},
                               {-1, -1, -1}};
    for (bool simpleWater : {true, false}) {
        for (const auto& origin : {std::pair{0, 0}, std::pair{10, 10}, std::pair{20, 10}}) {
            for (bool holding : {false, true}) {
                SCOPED_TRACE(testing::Message() << origin.first << "," << origin.second
                                                << (simpleWater ? " simple" : " fan")
                                                << (holding ? " holding" : ""));
                obj_3d mesh(1), replay(1);
                for (obj_3d* m : {&mesh, &replay})
                    if (holding)
                        for (const obj_vertex& p : held)
                            m->add_vertex(p.x, p.y, p.z);
                LakeArea area;
                lk->build_area_terrain(origin.first, origin.second, &mesh, &area, simpleWater);
                ASSERT_GT(mesh.faceCount, 100);
                EXPECT_GT(mesh.vertexCount, 130);
                replay.reserve_faces(mesh.faceCount);
                for (int32_t f = 0; f < mesh.faceCount; ++f) {
                    const obj_face& face = mesh.faces[f];
                    const int32_t uv[6] = {face.uv[0][0], face.uv[0][1], face.uv[1][0],
                                           face.uv[1][1], face.uv[2][0], face.uv[2][1]};
                    ASSERT_EQ(replay.set_face(f, mesh.vertices[face.corner[0]],
                                              mesh.vertices[face.corner[1]],
                                              mesh.vertices[face.corner[2]], face.slot, uv),
                              0);
                    replay.faces[f].flags = face.flags;
                    replay.faces[f].group = face.group;
                }
                ASSERT_EQ(replay.vertexCount, mesh.vertexCount);
                EXPECT_EQ(std::memcmp(replay.vertices, mesh.vertices,
                                      sizeof(obj_vertex) * static_cast<size_t>(mesh.vertexCount)),
                          0);
                EXPECT_EQ(std::memcmp(replay.faces, mesh.faces,
                                      sizeof(obj_face) * static_cast<size_t>(mesh.faceCount)),
                          0);
            }
        }
    }
}

// A block of an area's last two columns (rows) that the area to the right
// (below) draws alone in its first two is left out of the area's draw while
// that area is drawn: every face of those groups is a face of the later
// area's mesh, the same corners in the same order with the same slot and
// texture coordinates, so the later copy covers the same pixels at the same
// depth. Blocks of both shared columns and both shared rows are left out.
TEST_F(LakeTerrainTest, BlocksLeftOutAreDrawnTheSameByTheNextArea) {
    useMap(40, 40, 0x10);
    for (int32_t j = 0; j < 40; ++j) {
        for (int32_t i = 0; i < 40; ++i) {
            const int32_t n = (i * 5 + j * 11 + i * j) % 17;
            uint8_t v = n < 5 ? 0x03 : static_cast<uint8_t>(0x10 | (n % 4));
            if (n % 3 == 0) v |= DEPTH_DIAGONAL;
            lk->map->depthMap.pixels[static_cast<size_t>(j) * 40 + i] = v;
        }
    }
    auto same = [](const obj_3d& a, const obj_face& f, const obj_3d& b, const obj_face& g) {
        for (int k = 0; k < 3; ++k) {
            const obj_vertex &p = a.vertices[f.corner[k]], &q = b.vertices[g.corner[k]];
            if (p.x != q.x || p.y != q.y || p.z != q.z) return false;
        }
        return f.slot == g.slot && std::memcmp(f.uv, g.uv, sizeof f.uv) == 0;
    };
    for (bool simpleWater : {true, false}) {
        SCOPED_TRACE(simpleWater ? "simple water" : "fans");
        obj_3d here(1), right(1), lower(1);
        LakeArea area;
        lk->build_area_terrain(10, 10, &here, &area, simpleWater);
        lk->build_area_terrain(20, 10, &right, &area, simpleWater);
        lk->build_area_terrain(10, 20, &lower, &area, simpleWater);
        // Blocks left out by their column (block x from 0 to 11 in the area)
        // and row.
        bool columns[12] = {}, rows[12] = {};
        int32_t leftOut = 0;
        for (int32_t f = 0; f < here.faceCount; ++f) {
            const obj_face& face = here.faces[f];
            if (face.group == 0) continue;
            ++leftOut;
            const obj_3d& later = face.group == TERRAIN_GROUP_RIGHT_RING ? right : lower;
            ASSERT_TRUE(face.group == TERRAIN_GROUP_RIGHT_RING ||
                        face.group == TERRAIN_GROUP_LOWER_RING);
            bool found = false;
            for (int32_t g = 0; g < later.faceCount && !found; ++g)
                found = same(here, face, later, later.faces[g]);
            EXPECT_TRUE(found) << "face " << f << " of group " << int(face.group);
            int32_t x = here.vertices[face.corner[0]].x, y = here.vertices[face.corner[0]].y;
            for (int k = 1; k < 3; ++k) {
                x = std::min(x, here.vertices[face.corner[k]].x);
                y = std::min(y, here.vertices[face.corner[k]].y);
            }
            const int32_t column = x / 600 - 10, row = y / 600 - 10;
            ASSERT_TRUE(column >= 0 && column < 12 && row >= 0 && row < 12);
            if (face.group == TERRAIN_GROUP_RIGHT_RING) columns[column] = true;
            if (face.group == TERRAIN_GROUP_LOWER_RING) rows[row] = true;
        }
        EXPECT_GT(leftOut, 0);
        EXPECT_TRUE(columns[10] && columns[11]);
        EXPECT_TRUE(rows[10] && rows[11]);
        for (int32_t c = 0; c < 10; ++c)
            EXPECT_FALSE(columns[c]) << c;
        for (int32_t r = 0; r < 10; ++r)
            EXPECT_FALSE(rows[r]) << r;
    }
}
