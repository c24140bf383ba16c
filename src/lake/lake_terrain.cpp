// Terrain meshes: per area the ice, snow, road and shore surface of its
// blocks, runs of equal blocks merged into large rectangles, transition
// textures chosen from the corners' ground kinds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lake/lake.h"
#include "render/display_device.h"
#include "render/obj_3d.h"

namespace {

// Blocks along one side of an area's grid. Areas start 10 blocks apart, so the last two columns
// and rows are also the first two of the next area.
constexpr int32_t kGrid = 12;
// Fills half of a block code when the block's corners disagree in that half, or when the block is
// already taken by a rectangle.
constexpr uint32_t kNoPart = 0xFFFF;
// Faces of blocks that a neighbouring area draws too.
constexpr uint8_t TERRAIN_FACE_OVERLAP = OBJ_FACE_KEPT_32;

// Rectangle shapes of the merger, largest first; 1 x 2 and 2 x 1 are skipped.
const int32_t kShapes[][2] = {{10, 10}, {9, 10}, {10, 9}, {9, 9}, {8, 9}, {9, 8}, {8, 8},
                              {7, 8},   {8, 7},  {7, 7},  {6, 7}, {7, 6}, {6, 6}, {5, 6},
                              {6, 5},   {5, 5},  {4, 5},  {5, 4}, {4, 4}, {3, 4}, {4, 3},
                              {3, 3},   {2, 3},  {3, 2},  {2, 2}, {1, 2}, {2, 1}, {1, 1}};

// [other code][corner-0 code]
int8_t transition(int other, int corner0) {
    // The size of the result picks the texture slot (7 + size) and its sign tells how the corner
    // pattern is read. Codes 0 and 1 are land, 4 is water of kind 0; a pair not listed gives 0.
    if (other == 0 && corner0 == 1) return 2;
    if (other == 0 && corner0 == 4) return 1;
    if (other == 1 && corner0 == 0) return -2;
    if (other == 4 && corner0 == 0) return -1;
    return 0;
}

struct CornerUv {
    int pattern; // f0 f1 f2 f3 as binary digits
    int32_t uv[4][2];
};
// A 1 marks a corner with the higher code of a known pair, the first digit being corner 0. Each
// entry gives the texture point of corners 0 to 3.
const CornerUv kTransitionUv[] = {
    {0b1101, {{127, 0}, {255, 78}, {127, 177}, {0, 78}}},
    {0b1100, {{64, 64}, {191, 64}, {64, 191}, {191, 191}}},
    {0b1110, {{0, 78}, {127, 0}, {255, 78}, {127, 177}}},
    {0b1001, {{191, 64}, {64, 191}, {191, 191}, {64, 64}}},
    {0b1000, {{127, 78}, {255, 177}, {127, 255}, {0, 177}}},
    {0b0001, {{255, 177}, {127, 255}, {0, 177}, {127, 78}}},
    {0b0011, {{64, 191}, {191, 191}, {64, 64}, {191, 64}}},
    {0b0010, {{127, 255}, {0, 177}, {127, 78}, {255, 177}}},
    {0b0111, {{127, 177}, {0, 78}, {127, 0}, {255, 78}}},
    {0b0110, {{191, 191}, {64, 64}, {191, 64}, {64, 191}}},
    {0b0100, {{0, 177}, {127, 78}, {255, 177}, {127, 255}}},
};
// Used for every pattern without an entry: 1011 and the two diagonal ones, 0101 and 1010.
const int32_t kOtherUv[4][2] = {{255, 78}, {127, 177}, {0, 78}, {127, 0}};

const int32_t (*transition_uv(int pattern))[2] {
    for (const CornerUv& c : kTransitionUv)
        if (c.pattern == pattern) return c.uv;
    return kOtherUv;
}

// Ground kinds beyond 3 are treated as their low two bits.
int corner_code(const LakeMap& map, int32_t i, int32_t j) {
    const int kind = map.groundKind(i, j) & 3;
    // Land gives 0 to 3 and water 4 to 7, so a code below 4 means land.
    return map.isWaterSample(i, j) ? 4 + kind : kind;
}

// Heights are negated: ground at height 50 lies at z = -50.
obj_vertex sample_vertex(const LakeMap& map, int32_t i, int32_t j) {
    return {LAKE_BLOCK_SIZE * i, LAKE_BLOCK_SIZE * j, -map.sampleLandHeight(i, j)};
}

} // namespace

// A terrain mesh's vertices by position: a face's corner is the first vertex
// at its point, as obj_3d::set_face finds it, without a search through all
// the vertices of the area (a few hundred, for each of its ~600 corners).
class TerrainPoints {
public:
    // The vertices the mesh holds already are found too; the table stays at
    // most half full.
    explicit TerrainPoints(obj_3d* mesh) : mesh_(mesh) {
        // The size must stay a power of two, because mask_ picks slots with its low bits. A mesh
        // of 300 vertices needs 602 slots and gets 1024.
        size_t size = 256;
        while (size < 2 * (static_cast<size_t>(std::max(mesh_->vertexCount, 0)) + 1))
            size *= 2;
        rehash(size);
    }

    // The vertex at p, appended when there is none; -1 when it cannot grow.
    int32_t index_of(const obj_vertex& p) {
        // Walks on from the hashed slot until it meets the point or an empty slot. The table is
        // never full, so the walk ends.
        for (size_t k = slot_of(p);; k = (k + 1) & mask_) {
            const int32_t i = slots_[k];
            if (i < 0) break;
            const obj_vertex& v = mesh_->vertices[i];
            if (v.x == p.x && v.y == p.y && v.z == p.z) return i;
        }
        if (mesh_->vertexCount >= mesh_->vertexCapacity &&
            mesh_->reserve_vertices(mesh_->vertexCount + 20) != 0)
            return -1;
        const int32_t i = mesh_->vertexCount++;
        mesh_->vertices[i] = p;
        // The new vertex is already counted, so a rehash enters it with the others. With 256 slots
        // this happens at vertex 129.
        if (static_cast<size_t>(mesh_->vertexCount) * 2 > slots_.size())
            rehash(slots_.size() * 2);
        else
            insert_new(i);
        return i;
    }

    obj_3d* mesh() const { return mesh_; }

private:
    size_t slot_of(const obj_vertex& p) const {
        // The casts let negative coordinates wrap to well-defined values. The final shift brings
        // high bits down, since the mask keeps only low ones.
        uint64_t h = static_cast<uint32_t>(p.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint32_t>(p.y) * 0xC2B2AE3D27D4EB4Full;
        h ^= static_cast<uint32_t>(p.z) * 0x165667B19E3779F9ull;
        return static_cast<size_t>(h ^ (h >> 29)) & mask_;
    }

    // Vertex i goes in unless an earlier vertex holds its point.
    void insert_new(int32_t i) {
        // The mesh may already hold the same point twice. The earlier index keeps the slot, so
        // later faces all share that vertex.
        const obj_vertex& p = mesh_->vertices[i];
        size_t k = slot_of(p);
        for (; slots_[k] >= 0; k = (k + 1) & mask_) {
            const obj_vertex& v = mesh_->vertices[slots_[k]];
            if (v.x == p.x && v.y == p.y && v.z == p.z) return;
        }
        slots_[k] = i;
    }

    void rehash(size_t size) {
        // Every slot is emptied and all vertices are entered again in rising order, which makes
        // the lowest index win for a repeated point.
        slots_.assign(size, -1);
        mask_ = size - 1;
        for (int32_t i = 0; i < mesh_->vertexCount; ++i)
            insert_new(i);
    }

    // Not owned. While this table is in use, vertices have to be added through index_of, or it
    // will not find them.
    obj_3d* mesh_;
    // Vertex indices, with -1 for an empty slot.
    std::vector<int32_t> slots_;
    size_t mask_ = 0;
};

namespace {

void add_face(TerrainPoints& points, int32_t* faces, const obj_vertex& a, const obj_vertex& b,
              const obj_vertex& c, int32_t slot, const int32_t ua[2], const int32_t ub[2],
              const int32_t uc[2], uint8_t flags = 0, uint8_t group = 0) {
    obj_3d* mesh = points.mesh();
    // Growth may fail, so the capacity is tested again below and the face is left out if there is
    // still no room.
    if (*faces >= mesh->faceCapacity) mesh->reserve_faces(*faces + 50);
    const int32_t uv[6] = {obj_texcoord(ua[0]), obj_texcoord(ua[1]), obj_texcoord(ub[0]),
                           obj_texcoord(ub[1]), obj_texcoord(uc[0]), obj_texcoord(uc[1])};
    if (*faces >= mesh->faceCapacity) return;
    // Corners at equal points share one vertex. Vertices appended here stay in the mesh even if
    // the face is then dropped.
    int32_t corners[3] = {points.index_of(a), points.index_of(b), points.index_of(c)};
    if (corners[0] < 0 || corners[1] < 0 || corners[2] < 0) return;
    mesh->set_face_corners(*faces, corners, slot, uv);
    mesh->faces[*faces].flags = flags;
    mesh->faces[*faces].group = group;
    // Counted only once the face is complete, so a dropped face leaves no gap. The mesh's own
    // faceCount is set later by build_area_terrain.
    ++*faces;
}

} // namespace

// How an area's blocks are drawn: the merged rectangles (in the order they
// are emitted, with their fill kind) and the blocks they cover; the other
// blocks present are drawn one by one.
struct TerrainPlan {
    // Column and row count from the area's first block, not from the map's.
    struct Rect {
        int32_t column, row, width, height;
        // Chooses the triangles in emit_merged_rect: 1 is a fan over the four corners, 2 a fan
        // over every edge sample, 3 a strip without a centre.
        int kind;
    };
    bool built = false; // the area has terrain (the map reaches past it)
    // Height part in the high 16 bits, kind part in the low 16. Filled only when built is true.
    uint32_t codes[kGrid][kGrid];
    bool present[kGrid][kGrid] = {};
    bool covered[kGrid][kGrid] = {};
    std::vector<Rect> rects;
};

// Finds the level, uniform blocks of one area and covers them greedily with rectangles, the
// largest shapes first. It reads only the map, so neighbouring areas can be planned in any order.
TerrainPlan plan_area_terrain(const LakeMap& m, int32_t sx, int32_t sy, bool simpleWater) {
    TerrainPlan plan;
    const int32_t W = m.width(), H = m.height();
    plan.built = W >= sx + 12 && H >= sy + 11;
    if (!plan.built) return plan;
    // Block codes: height part << 16 | kind part.
    std::vector<uint32_t> mergeable;
    for (int32_t r = 0; r < kGrid; ++r) {
        for (int32_t c = 0; c < kGrid; ++c) {
            // A block past the map keeps this code. Its height part equals no level block's, so a
            // rectangle beside it counts as having uneven surroundings.
            plan.codes[r][c] = kNoPart << 16 | kNoPart;
            const int32_t i = sx + c, j = sy + r;
            // A block needs the samples to its right and below, so the map's last sample column
            // and row start none.
            if (j >= H - 1 || i >= W - 1) continue;
            plan.present[r][c] = true;
            // The corners go round the block: 0 at its own sample, 1 to the right, 2 diagonally
            // across, 3 below.
            const int32_t ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            int32_t heights[4];
            int land[4], kinds[4];
            for (int k = 0; k < 4; ++k) {
                heights[k] = m.sampleLandHeight(ci[k], cj[k]);
                land[k] = !m.isWaterSample(ci[k], cj[k]);
                kinds[k] = m.groundKind(ci[k], cj[k]);
            }
            const bool sameHeight =
                std::all_of(heights, heights + 4, [&](int32_t h) { return h == heights[0]; });
            const bool uniform =
                std::all_of(land, land + 4, [&](int l) { return l == land[0]; }) &&
                std::all_of(kinds, kinds + 4, [&](int k) { return k == kinds[0]; });
            // The 1 added keeps a height of 0 apart from an empty part: height 50 gives 51.
            const uint32_t heightPart =
                sameHeight ? static_cast<uint32_t>(std::abs(heights[0]) + 1) : kNoPart;
            // Land kinds are moved up four bits to tell them from water: land of kind 2 gives
            // 0x30, water of kind 2 gives 3. With height 50 the land block's code is 0x00330030.
            const uint32_t kindPart = uniform ? (land[0] ? static_cast<uint32_t>(kinds[0] + 1) * 16
                                                         : static_cast<uint32_t>(kinds[0] + 1))
                                              : kNoPart;
            plan.codes[r][c] = heightPart << 16 | kindPart;
            // Only blocks level and uniform at all four corners may merge. Each distinct code is
            // listed once.
            if (uniform && sameHeight &&
                std::find(mergeable.begin(), mergeable.end(), plan.codes[r][c]) == mergeable.end())
                mergeable.push_back(plan.codes[r][c]);
        }
    }

    for (const auto& shape : kShapes) {
        const int32_t w = shape[0], h = shape[1];
        if ((w == 1 && h == 2) || (w == 2 && h == 1)) continue;
        // Rows and columns 0 and 11 are left out, so the area's outer blocks are drawn singly and
        // a neighbour can match them triangle for triangle.
        for (int32_t r0 = 1; r0 + h <= 11; ++r0) {
            for (int32_t c0 = 1; c0 + w <= 11; ++c0) {
                for (uint32_t code : mergeable) {
                    bool fits = true;
                    // Blocks already covered fail here too, as their kind part no longer equals
                    // that of any mergeable code.
                    for (int32_t r = r0; r < r0 + h && fits; ++r)
                        for (int32_t c = c0; c < c0 + w && fits; ++c)
                            fits = plan.present[r][c] && plan.codes[r][c] == code;
                    if (!fits) continue;
                    bool ring = true;
                    // Looks at the blocks around the rectangle and compares heights only, so a
                    // change of ground kind beside it does not count.
                    for (int32_t r = r0 - 1; r <= r0 + h && ring; ++r) {
                        for (int32_t c = c0 - 1; c <= c0 + w && ring; ++c) {
                            if (r >= r0 && r < r0 + h && c >= c0 && c < c0 + w) continue;
                            if (r < 0 || c < 0 || r >= kGrid || c >= kGrid) continue;
                            ring = (plan.codes[r][c] >> 16) == (code >> 16);
                        }
                    }
                    // A large rectangle must have level surroundings; otherwise smaller shapes get
                    // their turn. In a 5 x 5 plateau with other heights all round, only the 3 x 3
                    // in the middle passes, and narrow shapes take what they can of the rest.
                    if (!ring && w >= 3 && h >= 3) continue;
                    for (int32_t r = r0; r < r0 + h; ++r) {
                        for (int32_t c = c0; c < c0 + w; ++c) {
                            plan.covered[r][c] = true;
                            // Sets the kind part to kNoPart but keeps the height, which later ring
                            // tests still need: 0x00330030 becomes 0x0033FFFF.
                            plan.codes[r][c] |= kNoPart;
                        }
                    }
                    // Water kinds sit in the low four bits and land kinds above them.
                    const bool water = (code & 0xF0) == 0;
                    plan.rects.push_back(
                        {c0, r0, w, h, !ring ? 3 : (water && !simpleWater ? 2 : 1)});
                    // The blocks here are now taken, so no other code can fit at this position.
                    break;
                }
            }
        }
    }
    return plan;
}

// The number of ways to place a rectangle of any size inside w x h: the column ranges times the
// row ranges. For 3 x 2 that is 6 * 3 = 18.
int32_t sub_rectangle_count(int32_t w, int32_t h) {
    if (h < 1) return 0;
    if (h == 1) return w * (w + 1) / 2;
    return (w * (w + 1) / 2) * (h * (h + 1) / 2);
}

// Numbers all placements of all shapes, shape by shape and then row by row, and fills the one with
// this index. On a 3 x 3 grid index 0 is the whole grid; index 2 is the 2 x 3 shape at column 1,
// row 0. A negative or too large index gives -1 and changes neither the grid nor the outputs.
int BlockGrid::place_rect(int32_t index, int32_t value, int32_t* w, int32_t* h, int32_t* column,
                          int32_t* row) {
    if (index < 0) return -1;
    for (const auto& shape : kShapes) {
        const int32_t sw = shape[0], sh = shape[1];
        if (sw > width || sh > height) continue;
        const int32_t placements = (width - sw + 1) * (height - sh + 1);
        // Skips this shape's placements, leaving the index relative to the next shape.
        if (index >= placements) {
            index -= placements;
            continue;
        }
        *w = sw;
        *h = sh;
        *row = index / (width - sw + 1);
        *column = index % (width - sw + 1);
        for (int32_t r = 0; r < sh; ++r)
            for (int32_t c = 0; c < sw; ++c)
                at(*column + c, *row + r) = value;
        return 0;
    }
    return -1;
}

// True when each cell of the other grid, moved by its origin, lies inside this grid and holds the
// same value. An empty grid is covered.
bool BlockGrid::covers(const BlockGrid& other) const {
    for (int32_t r = 0; r < other.height; ++r) {
        for (int32_t c = 0; c < other.width; ++c) {
            const int32_t x = other.originX + c, y = other.originY + r;
            if (x < 0 || y < 0 || x >= width || y >= height) return false;
            if (at(x, y) != other.at(c, r)) return false;
        }
    }
    return true;
}

bool BlockGrid::ring_matches(const BlockGrid& ring, int32_t column, int32_t row) const {
    // The ring grid is the rectangle plus one block around it; its border
    // cells must equal this grid's cells where they lie inside.
    for (int32_t r = 0; r < ring.height; ++r) {
        for (int32_t c = 0; c < ring.width; ++c) {
            if (r != 0 && r != ring.height - 1 && c != 0 && c != ring.width - 1) continue;
            // The ring starts one block up and left, so its cell (1, 1) lies on (column, row).
            const int32_t x = column - 1 + c, y = row - 1 + r;
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            if (at(x, y) != ring.at(c, r)) return false;
        }
    }
    return true;
}

// A grid only one or two cells wide or high is filled completely.
void BlockGrid::fill_border(int32_t value) {
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            if (r == 0 || c == 0 || r == height - 1 || c == width - 1) at(c, r) = value;
}

int lake::build_terrain(int mode) {
    if (!map) return 0;
    xExtent = map->xExtent;
    yExtent = map->yExtent;
    const int32_t n = area_count();
    if (!building_) workChanged_ = true;
    // Kept meshes are taken over only when the number of areas agrees, since they are matched by
    // index.
    if (building_ && kept_ && kept_->terrainKept && kept_->areas.size() == static_cast<size_t>(n)) {
        // The same file's terrain, meshes and render data as built before.
        for (int32_t a = 0; a < n; ++a) {
            LakeKeptWork::Area& kept = kept_->areas[static_cast<size_t>(a)];
            LakeAreaLists& lists = areaLists[static_cast<size_t>(a)];
            if (lists.terrain) lists.terrain->destroy();
            lists.terrain = kept.terrain;
            // The mesh now belongs to this lake alone; the old owner must not keep the pointer.
            kept.terrain = nullptr;
            // The kept mesh has to follow this lake's camera.
            lists.terrain->viewCamera = &viewCamera;
            LakeArea& area = areas[static_cast<size_t>(a)];
            area.x0 = kept.x0, area.x1 = kept.x1, area.y0 = kept.y0, area.y1 = kept.y1;
            area.directionFlags = 0;
            set_progress(20.0 + 30.0 * (a + 1) / n);
        }
        // The kept meshes have been handed out, so another build must make its own.
        kept_->terrainKept = false;
        return 0;
    }
    // Each area's plan is needed by its own build and by the areas left of
    // and above it.
    std::vector<TerrainPlan> plans(static_cast<size_t>(n));
    // Areas are numbered row by row: with 5 areas across, area 7 is column 2, row 1 and starts at
    // block (20, 10).
    for (int32_t a = 0; a < n; ++a)
        plans[static_cast<size_t>(a)] =
            plan_area_terrain(*map, 10 * (a % areasX), 10 * (a / areasX), mode == 2);
    auto plan_of = [&](int32_t a) { return a < n ? &plans[static_cast<size_t>(a)] : nullptr; };
    for (int32_t a = 0; a < n; ++a) {
        obj_3d* mesh = areaLists[static_cast<size_t>(a)].terrain;
        // The last area of a row has no right neighbour, although a + 1 is a valid index there: it
        // names the first area of the next row.
        build_area_terrain(10 * (a % areasX), 10 * (a / areasX), mesh,
                           &areas[static_cast<size_t>(a)], mode == 2, plan_of(a),
                           a % areasX + 1 < areasX ? plan_of(a + 1) : nullptr, plan_of(a + areasX));
        // Geometry is released only after the render data is made. Without a device it stays, and
        // lake::build_render_data can convert it later.
        if (!mesh->renderDataPresent && mesh->faceCount > 0 && g_d3dDevice &&
            mesh->build_render_data()) {
            mesh->renderDataPresent = 1;
            mesh->free_geometry();
        }
        // Ground texture coordinates grow by 64 a block with the map position and run past the
        // texture's edge, so the texture has to repeat.
        mesh->textureWrap = 1;
        set_progress(20.0 + 30.0 * (a + 1) / n);
    }
    return 0;
}

// Builds a single area by planning it and both neighbours afresh. A neighbour past the map gets a
// plan with built false, which counts as no neighbour.
int lake::build_area_terrain(int32_t sx, int32_t sy, obj_3d* mesh, LakeArea* area,
                             bool simpleWater) {
    const TerrainPlan plan = plan_area_terrain(*map, sx, sy, simpleWater);
    const TerrainPlan right = plan_area_terrain(*map, sx + 10, sy, simpleWater);
    const TerrainPlan lower = plan_area_terrain(*map, sx, sy + 10, simpleWater);
    return build_area_terrain(sx, sy, mesh, area, simpleWater, &plan, &right, &lower);
}

int lake::build_area_terrain(int32_t sx, int32_t sy, obj_3d* mesh, LakeArea* area, bool simpleWater,
                             const TerrainPlan* planned, const TerrainPlan* right,
                             const TerrainPlan* lower) {
    // The bounds are set even when the map is too small for terrain here and the mesh stays empty.
    area->x0 = LAKE_BLOCK_SIZE * sx;
    area->x1 = area->x0 + LAKE_AREA_SPAN;
    area->y0 = LAKE_BLOCK_SIZE * sy;
    area->y1 = area->y0 + LAKE_AREA_SPAN;
    area->directionFlags = 0;
    // Drawn one by one, 12 x 12 blocks take 288 faces. Merged rectangles can need more, and
    // add_face then grows the mesh.
    mesh->reserve_faces(300);
    mesh->reserve_vertices(310);
    mesh->faceCount = 0;
    mesh->groupedFaces = 1;
    const LakeMap& m = *map;
    const int32_t W = m.width(), H = m.height();
    if (W < sx + 12 || H < sy + 11) return 0;

    // Must be given whenever the map reaches past the area; the neighbours' plans may be null.
    const TerrainPlan& plan = *planned;
    TerrainPoints points(mesh);
    int32_t faces = 0;
    // Grid positions become map positions here, and the far ends are inclusive: a width of 3 from
    // column 1 ends at column 3.
    for (const TerrainPlan::Rect& rect : plan.rects)
        emit_merged_rect(&points, &faces, sx + rect.column, sx + rect.column + rect.width - 1,
                         sy + rect.row, sy + rect.row + rect.height - 1, rect.kind);
    // A block on the last two columns or rows is drawn again by the area to
    // the right or below, after this one: where that area draws it alone
    // too (the same two triangles), this copy is left out while that area
    // is drawn.
    if (right && !right->built) right = nullptr;
    if (lower && !lower->built) lower = nullptr;
    for (int32_t r = 0; r < kGrid; ++r) {
        for (int32_t c = 0; c < kGrid; ++c) {
            if (!plan.present[r][c] || plan.covered[r][c]) continue;
            const int32_t i = sx + c, j = sy + r;
            const int32_t ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            int k[4];
            obj_vertex v[4];
            for (int n = 0; n < 4; ++n) {
                k[n] = corner_code(m, ci[n], cj[n]);
                v[n] = sample_vertex(m, ci[n], cj[n]);
            }
            int32_t slot = 0;
            int32_t uv[4][2];
            // Equal codes mean one ground texture, though the block may slope. Land kinds 2 and 3
            // share the slot of kind 1, and all water kinds share slot 4.
            if (k[0] == k[1] && k[1] == k[2] && k[2] == k[3]) {
                if (k[0] < 4)
                    slot = k[0] <= 1 ? terrainSlots[k[0]] : terrainSlots[1];
                else
                    slot = terrainSlots[4];
                // The sample's own column and row, as the merged rectangles
                // take them, so that the ground runs on across every edge.
                const int32_t u = 64 * i, vv = 64 * j;
                const int32_t corners[4][2] = {
                    {u, vv}, {u + 64, vv}, {u + 64, vv + 64}, {u, vv + 64}};
                std::copy(&corners[0][0], &corners[0][0] + 8, &uv[0][0]);
            } else {
                // The first code that differs from corner 0. Any third code makes the block too
                // mixed for a pair's transition.
                int other = k[1] != k[0] ? k[1] : (k[2] != k[0] ? k[2] : k[3]);
                bool threeCoded = false;
                for (int n = 1; n < 4; ++n)
                    threeCoded = threeCoded || (k[n] != k[0] && k[n] != other);
                const int8_t q = transition(other, k[0]);
                // Kind 0 land against kind 0 water uses slot 8, kind 0 against kind 1 land slot 9,
                // other pairs slot 7. Blocks with three codes use slot 8 as well.
                slot = threeCoded ? terrainSlots[8] : terrainSlots[7 + std::abs(q)];
                int pattern = 0;
                for (int n = 0; n < 4; ++n) {
                    // The sign turns the test round so that 1 marks the same ground whichever
                    // corner comes first. Codes 1 0 0 1 give q = 2 and pattern 1001; codes 0 1 1 0
                    // give q = -2 and pattern 0110.
                    const bool f = q >= 0 ? k[n] == k[0] : k[n] != k[0];
                    pattern = pattern << 1 | (f ? 1 : 0);
                }
                const int32_t(*table)[2] = transition_uv(pattern);
                std::copy(&table[0][0], &table[0][0] + 8, &uv[0][0]);
            }
            const uint8_t flags =
                (r == 0 || c == 0 || r == kGrid - 1 || c == kGrid - 1) ? TERRAIN_FACE_OVERLAP : 0;
            // The last two columns are the right area's first two, the last
            // two rows the lower area's: a block drawn alone there (as the
            // first column and row always are) is the same two triangles.
            uint8_t group = 0;
            // Negative except on the last two columns or rows: column 11 here is column 1 of the
            // right area, in the same row.
            const int32_t rightColumn = c - (kGrid - 2), lowerRow = r - (kGrid - 2);
            // The right area is asked first, so a block both neighbours draw alone goes into the
            // right group. A block the neighbour has merged stays out of both groups, because its
            // triangles differ.
            if (rightColumn >= 0 && right && right->present[r][rightColumn] &&
                !right->covered[r][rightColumn])
                group = TERRAIN_GROUP_RIGHT_RING;
            else if (lowerRow >= 0 && lower && lower->present[lowerRow][c] &&
                     !lower->covered[lowerRow][c])
                group = TERRAIN_GROUP_LOWER_RING;
            // The flag makes the cut run from corner 1 to corner 3 instead of 0 to 2. Both cuts
            // list their corners in the same turning direction, so the faces point the same way.
            if (m.depthByte(i, j) & DEPTH_DIAGONAL) {
                add_face(points, &faces, v[1], v[0], v[3], slot, uv[1], uv[0], uv[3], flags, group);
                add_face(points, &faces, v[3], v[2], v[1], slot, uv[3], uv[2], uv[1], flags, group);
            } else {
                add_face(points, &faces, v[2], v[1], v[0], slot, uv[2], uv[1], uv[0], flags, group);
                add_face(points, &faces, v[0], v[3], v[2], slot, uv[0], uv[3], uv[2], flags, group);
            }
        }
    }
    // Only now does the mesh take the new faces into its count.
    mesh->faceCount = faces;
    return 0;
}

int lake::emit_merged_rect(obj_3d* mesh, int32_t* faces, int32_t x0, int32_t x1, int32_t y0,
                           int32_t y1, int kind) {
    // Enters the vertices the mesh already has, so the rectangle joins onto them. For many
    // rectangles the overload taking a table avoids doing this each time.
    TerrainPoints points(mesh);
    return emit_merged_rect(&points, faces, x0, x1, y0, y1, kind);
}

// Gathers the samples round the rectangle's edge and joins them into triangles according to kind.
// The block range is inclusive, so the edge reaches samples x1 + 1 and y1 + 1.
int lake::emit_merged_rect(TerrainPoints* points, int32_t* faces, int32_t x0, int32_t x1,
                           int32_t y0, int32_t y1, int kind) {
    const LakeMap& m = *map;
    const int32_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<obj_vertex> ring;
    std::vector<std::array<int32_t, 2>> ringUv;
    auto push = [&](int32_t i, int32_t j) {
        ring.push_back(sample_vertex(m, i, j));
        ringUv.push_back({64 * i, 64 * j});
    };
    // Each side leaves out its last corner, which the next side begins with, so no sample appears
    // twice. A 3 x 2 rectangle gives 10 samples.
    for (int32_t i = x0; i < x1 + 1; ++i)
        push(i, y0);
    for (int32_t j = y0; j < y1 + 1; ++j)
        push(x1 + 1, j);
    for (int32_t i = x1 + 1; i > x0; --i)
        push(i, y1 + 1);
    for (int32_t j = y1 + 1; j > y0; --j)
        push(x0, j);
    const int32_t n = static_cast<int32_t>(ring.size());

    // The first sample stands for all, since planned rectangles have one ground kind throughout.
    const int kindOfGround = m.groundKind(x0, y0) & 3;
    const bool water = m.isWaterSample(x0, y0);
    int32_t slot = water ? terrainSlots[4 + kindOfGround] : terrainSlots[kindOfGround];
    // A slot of 0 falls back to the texture of kind 0.
    if (slot == 0) slot = water ? terrainSlots[4] : terrainSlots[0];

    // For an odd width the centre lies between samples: columns 1 to 3 put it at 2.5 while the
    // height comes from sample 2. The rectangle is level, so that makes no difference.
    const int32_t ci = (x0 + x1 + 1) / 2, cj = (y0 + y1 + 1) / 2;
    const obj_vertex centre = {static_cast<int32_t>(LAKE_BLOCK_SIZE * (x0 + x1 + 1) / 2.0),
                               static_cast<int32_t>(LAKE_BLOCK_SIZE * (y0 + y1 + 1) / 2.0),
                               -m.sampleLandHeight(ci, cj)};
    const int32_t centreUv[2] = {static_cast<int32_t>(64 * (x0 + x1 + 1) / 2.0),
                                 static_cast<int32_t>(64 * (y0 + y1 + 1) / 2.0)};
    auto tri = [&](int32_t a, int32_t b, int32_t c) {
        add_face(*points, faces, ring[a], ring[b], ring[c], slot, ringUv[a].data(), ringUv[b].data(),
                 ringUv[c].data());
    };
    auto fan = [&](int32_t a, int32_t b) {
        add_face(*points, faces, ring[a], centre, ring[b], slot, ringUv[a].data(), centreUv,
                 ringUv[b].data());
    };
    // Places of the four corners in the ring: 0, 3, 5 and 8 for a 3 x 2 rectangle.
    const int32_t b0 = 0, bw = w, bwh = w + h, b2wh = 2 * w + h;
    switch (kind) {
    case 1:
        // Four triangles, one a side, meet in the centre. The samples between the corners are
        // skipped, which fits because the surrounding blocks are at the same height.
        fan(b0, bw);
        fan(bw, bwh);
        fan(bwh, b2wh);
        fan(b2wh, b0);
        break;
    case 2:
        // One triangle for each step along the edge, 2 * (w + h) in all; the last one closes back
        // to sample 0.
        for (int32_t i = 0; i < n; ++i)
            fan(i, (i + 1) % n);
        break;
    case 3: {
        // Zigzags between both ends of the ring until they meet, making n - 2 triangles. Every
        // edge sample becomes a corner, so sloping neighbours join without gaps. Plans use it only
        // for shapes with a side below 3; a single block gives (0, 3, 1) and (2, 1, 3).
        int32_t front = 0, back = n - 1;
        for (int32_t t = 0; t < n - 2; ++t) {
            if (t % 2 == 0) {
                tri(front, back, front + 1);
                ++front;
            } else {
                tri(back - 1, front, back);
                --back;
            }
        }
        break;
    }
    default:
        tri(b0, bw, bwh);
        tri(bwh, b2wh, b0);
        break;
    }
    return 0;
}

void lake::build_render_data() {
    renderReady = 1;
    auto build = [](obj_3d* model) {
        // Models already converted are passed over, so this can be called again. A failed
        // conversion keeps the geometry for another try.
        if (!model || model->renderDataPresent) return;
        if (model->build_render_data()) {
            model->renderDataPresent = 1;
            model->free_geometry();
        }
    };
    for (LakeModelSlot& slot : models)
        build(slot.model);
    for (GroundShadowEntry& e : groundShadows) {
        build(e.shadow);
        if (e.shadow) {
            // Shadows are hidden by what stands in front of them but leave no depth of their own,
            // so they cannot hide things drawn later.
            e.shadow->zTest = 1;
            e.shadow->zWrite = 0;
            e.shadow->lineZTest = 1;
        }
    }
    for (LakeAreaLists& lists : areaLists) {
        build(lists.terrain);
        // Unlike the other models, the cable mesh keeps its geometry after conversion. Areas
        // without cables are skipped.
        if (lists.powerLineMesh && !lists.powerLineMesh->renderDataPresent &&
            lists.powerLineMesh->faceCount > 0 && lists.powerLineMesh->build_render_data())
            lists.powerLineMesh->renderDataPresent = 1;
        // Puts objects with the same model next to each other. The bounds are inclusive, so an
        // empty list gives 0 to -1.
        object_list_sort_by_model(&lists.placedObjects, 0, lists.placedObjects.count - 1);
    }
}
