// The lake's block map, its areas of 10 x 10 blocks and the point look-ups.
#include <algorithm>
#include <cmath>

#include "lake/lake.h"
#include "render/obj_3d.h"
#include "render/surface_handler.h"

namespace {

// Turns a unit offset inside a block into a fraction for depth_at, so 150 units become 0.25.
constexpr double kFraction = 0.0016666666666666668; // 1 / 600

obj_3d* make_area_mesh(camera* view) {
    obj_3d* mesh = obj_3d::obj_3d_with_capacity(1);
    mesh->drawable = 1;
    mesh->diffuseLevel = 0.8;
    mesh->ambientLevel = 0.2;
    mesh->viewCamera = view;
    return mesh;
}

} // namespace

// width and height count only while no map exists yet, and each is raised to at least 20. A later
// call keeps the map object and loads into it. The extents and the area grid are taken after the
// load, so they follow the map as loaded rather than the arguments.
int lake::create_block_map(const char* depthFile, const char* typeFile, int32_t width,
                           int32_t height) {
    if (!map) map = std::make_unique<LakeMap>(std::max(width, 20), std::max(height, 20));
    if (depthFile) map->load(depthFile, typeFile);
    xExtent = map->xExtent;
    yExtent = map->yExtent;
    create_areas(map->width(), map->height());
    return 0;
}

// Tears down the area grid. The buffers go first, because free_area_buffers works by area index
// and the areas must still exist then.
void lake::free_areas() {
    if (!building_) workChanged_ = true;
    for (int32_t a = 0; a < area_count(); ++a)
        free_area_buffers(a);
    // The lists own their placed objects, ice objects and holes, so these are deleted one by one.
    // The casts must match what was stored, since delete picks the destructor by that type.
    // occupiedHoles and movables are only cleared, so what they refer to is not deleted here.
    for (LakeAreaLists& lists : areaLists) {
        while (lists.placedObjects.count > 0)
            delete static_cast<objinfo*>(lists.placedObjects.popBack());
        while (lists.iceObjects.count > 0)
            delete static_cast<objinfo*>(lists.iceObjects.popBack());
        while (lists.holes.count > 0)
            delete static_cast<LakeHole*>(lists.holes.popBack());
        lists.occupiedHoles.clear();
        lists.movables.clear();
        if (lists.terrain) lists.terrain->destroy();
        if (lists.powerLineMesh) lists.powerLineMesh->destroy();
        lists.terrain = lists.powerLineMesh = nullptr;
    }
    areaLists.clear();
    areas.clear();
    areasX = areasY = 0;
}

// Rebuilds the grid from nothing, so area indexes and pointers into areas or areaLists do not
// survive a call. The division drops the remainder: a width of 25 blocks gives 2 areas across, and
// anything under 10 still gives 1.
int lake::create_areas(int32_t mapWidth, int32_t mapHeight) {
    free_areas();
    areasX = std::max(mapWidth, 10) / 10;
    areasY = std::max(mapHeight, 10) / 10;
    const int32_t n = areasX * areasY;
    areas.assign(static_cast<size_t>(n), LakeArea());
    areaLists = std::vector<LakeAreaLists>(static_cast<size_t>(n));
    for (int32_t a = 0; a < n; ++a) {
        LakeAreaLists& lists = areaLists[static_cast<size_t>(a)];
        lists.distance = std::make_unique<MapBlockDistance>(a);
        lists.terrain = make_area_mesh(&viewCamera);
        lists.powerLineMesh = make_area_mesh(&viewCamera);
        for (int k = 0; k < LAKE_TERRAIN_TEXTURES; ++k) {
            // A user is registered on the surface before the mesh takes it, and released again if
            // the mesh has no slot for it, which keeps the user count balanced. A failed slot is
            // stored as 0. terrainSlots has one entry per texture, shared by all areas.
            if (!terrainSurfaces[k] || !SurfaceHandler::add_user(terrainSurfaces[k])) continue;
            const int slot = lists.terrain->add_texture(terrainSurfaces[k]);
            if (slot < 0) SurfaceHandler::release(terrainSurfaces[k]);
            terrainSlots[k] = std::max(slot, 0);
        }
    }
    return 0;
}

// Lower edges belong to an area and upper edges do not, so a point on the border of two neighbours
// goes to the one with the higher coordinates. Returns -1 when no area matches.
int32_t lake::area_at(int32_t x, int32_t y) const {
    for (size_t a = 0; a < areas.size(); ++a) {
        const LakeArea& r = areas[a];
        if (r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1) return static_cast<int32_t>(a);
    }
    return -1;
}

// Mirror of area_at at the edges: here the upper edges belong and the lower ones do not, so a
// border point goes to the neighbour with the lower coordinates. The two are not interchangeable
// for points on a border.
int32_t lake::area_containing(int32_t x, int32_t y) const {
    for (size_t a = 0; a < areas.size(); ++a) {
        const LakeArea& r = areas[a];
        if (r.x0 < x && x <= r.x1 && r.y0 < y && y <= r.y1) return static_cast<int32_t>(a);
    }
    return -1;
}

int lake::is_water(int32_t x, int32_t y) const {
    if (!map) return 0;
    const int32_t i = x / LAKE_BLOCK_SIZE, j = y / LAKE_BLOCK_SIZE;
    const int32_t fx = x % LAKE_BLOCK_SIZE, fy = y % LAKE_BLOCK_SIZE;
    // Packs the four corner samples into one number: 8 for (i, j), 4 for (i + 1, j), 2 for (i + 1,
    // j + 1), 1 for (i, j + 1). The shoreline then runs between the midpoints of the block's
    // sides. With only (i, j + 1) wet the shape is 1, and offset (100, 450) is water because 450 -
    // 100 exceeds 300.
    const int shape = 8 * map->isWaterSample(i, j) + 4 * map->isWaterSample(i + 1, j) +
                      2 * map->isWaterSample(i + 1, j + 1) + map->isWaterSample(i, j + 1);
    switch (shape) {
    case 1:
        return fy - fx > 300;
    case 2:
        return fx >= 300 && fy >= 300 && fx + fy > 900;
    case 3:
        return fy > 300;
    case 4:
        return fx >= 300 && fy <= 300 && fx - fy > 300;
    case 6:
        return fx > 300;
    // Each shape with three wet corners is the exact complement of the shape whose single wet
    // corner is the dry one here: 7 with 8, 11 with 4, 13 with 2, 14 with 1. Change the
    // comparisons in pairs, or points on the slanted line change sides unevenly.
    case 7:
        return fx > 300 || fy > 300 || fx + fy >= 300;
    case 8:
        return fx <= 300 && fy <= 300 && fx + fy < 300;
    case 9:
        return fx < 300;
    case 11:
        return fx < 300 || fy > 300 || fx - fy <= 300;
    case 12:
        return fy < 300;
    case 13:
        return fx < 300 || fy < 300 || fx + fy <= 900;
    case 14:
        return fx > 300 || fy < 300 || fy - fx <= 300;
    case 15:
        return 1;
    default:
        return 0; // none, or two opposite corners
    }
}

// Answers for the whole block, not the exact point: it is shore when one to three of the corners
// are wet. Two opposite wet corners count too, although is_water reports no water in such a block.
int lake::is_shore(int32_t x, int32_t y) const {
    if (!map) return 0;
    const int32_t i = x / LAKE_BLOCK_SIZE, j = y / LAKE_BLOCK_SIZE;
    const int water = map->isWaterSample(i, j) + map->isWaterSample(i + 1, j) +
                      map->isWaterSample(i + 1, j + 1) + map->isWaterSample(i, j + 1);
    return water != 0 && water != 4;
}

int lake::depth_at(int32_t x, int32_t y, bool interpolate) const {
    if (!map || !is_water(x, y)) return 0;
    const int32_t fxUnits = x % LAKE_BLOCK_SIZE, fyUnits = y % LAKE_BLOCK_SIZE;
    // On a block corner there is nothing to blend, so the table value is used directly, as it is
    // without interpolation.
    if (!interpolate || (fxUnits == 0 && fyUnits == 0))
        return depthTable[std::clamp(map->depthIndexAt(x, y), 0, DEPTH_TABLE_SIZE - 1)];
    const int32_t i = x / LAKE_BLOCK_SIZE, j = y / LAKE_BLOCK_SIZE;
    auto depth = [&](int32_t ci, int32_t cj) {
        return static_cast<double>(depthTable[map->sampleDepthIndex(ci, cj)]);
    };
    const double d0 = depth(i, j), d1 = depth(i + 1, j), d2 = depth(i + 1, j + 1),
                 d3 = depth(i, j + 1);
    const double fx = fxUnits * kFraction, fy = fyUnits * kFraction;
    // The block is split along the diagonal fx = fy and each half is a plane through three
    // corners. With d0 = 100, d1 = 200, d2 = 400, fx = 0.5 and fy = 0.25 the result is 100 + 50 +
    // 50 = 200. Both formulas agree on the diagonal, so the depth has no step there.
    const double r = fx >= fy ? d0 + (d1 - d0) * fx + (d2 - d1) * fy
                              : d2 + (d3 - d2) * (1 - fx) + (d0 - d3) * (1 - fy);
    return static_cast<int>(r);
}

int lake::update_area_visibility() {
    // Map y runs against camera z, hence the sign change. Yaw counts 1800 to a half turn; yaw 0
    // looks towards negative y and yaw 900 towards positive x.
    const double px = cameraX, py = -static_cast<double>(cameraZ);
    const double yaw = cameraYaw * 3.14159265358979323846 / 1800.0;
    const double viewX = std::sin(yaw), viewY = -std::cos(yaw);
    for (size_t a = 0; a < areas.size(); ++a) {
        LakeArea& area = areas[a];
        MapBlockDistance& node = *areaLists[a].distance;
        const double mx = (static_cast<double>(area.x0) + area.x1) / 2.0;
        const double my = (static_cast<double>(area.y0) + area.y1) / 2.0;
        const double dx = mx - px, dy = my - py;
        const double l = std::sqrt(dx * dx + dy * dy);
        node.area = static_cast<int32_t>(a);
        // With this much pitch either way the view angle test is skipped, and only the viewBounds
        // test below decides visibility.
        if (std::abs(cameraPitch) >= 430) {
            area.directionFlags = 0;
            node.distance = 0.0f;
            if (sortedDrawing) {
                node.distance = static_cast<float>(l);
                if (l >= 30000) area.directionFlags = AREA_FAR;
            }
        } else {
            const double ux = l > 0 ? dx / l : 0.0, uy = l > 0 ? dy / l : 0.0;
            int32_t flags = 0;
            // An axis flag is set when the direction lies within 60 degrees of that axis, so a
            // diagonal sets two: (0.7, 0.7) gives 2 | 4 = 6. The flags are kept only for areas at
            // 30000 or more.
            if (ux > 0.5) flags |= 2;
            if (ux < -0.5) flags |= 1;
            if (uy < -0.5) flags |= 8;
            if (uy > 0.5) flags |= 4;
            bool anyInView = true;
            // Areas with their centre within 12000 count as in view without a test. Farther ones
            // need at least one corner inside the half field of view plus a margin of about 10
            // degrees.
            if (l > 12000) {
                anyInView = false;
                const double corners[4][2] = {
                    {static_cast<double>(area.x0), static_cast<double>(area.y0)},
                    {static_cast<double>(area.x0), static_cast<double>(area.y1)},
                    {static_cast<double>(area.x1), static_cast<double>(area.y0)},
                    {static_cast<double>(area.x1), static_cast<double>(area.y1)}};
                for (const auto& c : corners) {
                    const double cx = c[0] - px, cy = c[1] - py;
                    const double cl = std::sqrt(cx * cx + cy * cy);
                    // The camera stands on this corner, so there is no direction to divide out.
                    if (cl == 0) {
                        anyInView = true;
                        break;
                    }
                    // Rounding can push the quotient just past 1, where acos gives NaN and the
                    // comparison would fail.
                    const double cosine = std::clamp((cx * viewX + cy * viewY) / cl, -1.0, 1.0);
                    if (std::acos(cosine) < halfFieldOfView + 0.17453294) {
                        anyInView = true;
                        break;
                    }
                }
            }
            node.distance = static_cast<float>(l);
            area.directionFlags = l >= 30000 ? (flags | AREA_FAR) : 0;
            if (!anyInView) {
                if (area.visible) free_area_buffers(static_cast<int32_t>(a));
                area.visible = 0;
                continue;
            }
        }
        // viewBounds holds minimum x, minimum y, maximum x, maximum y; touching edges still
        // overlap. A newly visible area gets 2, which refresh_visible_areas turns into 1 once it
        // builds the buffers. An area already at 1 keeps its buffers.
        if (viewBounds[2] < area.x0 || area.x1 < viewBounds[0] || viewBounds[3] < area.y0 ||
            area.y1 < viewBounds[1]) {
            if (area.visible) free_area_buffers(static_cast<int32_t>(a));
            area.visible = 0;
        } else if (area.visible == 0) {
            area.visible = 2;
        }
    }
    return 0;
}

// Expects update_area_visibility to have set the visible states. Object visibility is updated
// before any buffer is built, and on the first call for hidden areas as well.
int lake::refresh_visible_areas() {
    const bool first = !viewSet;
    for (size_t a = 0; a < areas.size(); ++a) {
        LakeArea& area = areas[a];
        if (!first && !area.visible) continue;
        uint8_t changedA[22], changedB[22];
        const auto n = static_cast<int32_t>(a);
        update_object_visibility(activeCamera ? activeCamera : &viewCamera, n, false, changedA,
                                 changedB);
        if (area.visible == 2 || (first && area.visible)) {
            area.visible = 1;
            create_area_buffers(n, 0);
            create_area_buffers(n, 2);
            create_area_buffers(n, 1);
            continue;
        }
        const bool a0 = std::any_of(changedA, changedA + 22, [](uint8_t v) { return v != 0; });
        const bool b0 = std::any_of(changedB, changedB + 22, [](uint8_t v) { return v != 0; });
        // An area already shown rebuilds only what changed: the first set of flags drives buffers
        // 0 and 2, the second drives buffer 1.
        if (a0) {
            create_area_buffers(n, 0);
            create_area_buffers(n, 2);
        }
        if (b0) create_area_buffers(n, 1);
    }
    viewSet = 1;
    return 0;
}

// ---- on the current lake ----

bool lake_is_road_spot(int32_t x, int32_t y) {
    if (!g_lake || !g_lake->map) return false;
    const LakeMap& m = *g_lake->map;
    const int32_t i = x / LAKE_BLOCK_SIZE, j = y / LAKE_BLOCK_SIZE;
    // One hit is enough: ground kind 1 at either corner on row j, or water at either corner on row
    // j + 1.
    if (m.groundKind(i, j) == 1 || m.groundKind(i + 1, j) == 1) return true;
    return m.isWaterSample(i + 1, j + 1) || m.isWaterSample(i, j + 1);
}

// Points outside the world are clamped to its edge. Returns false with the outputs untouched when
// the world or map has no size.
bool visual_map_world_to_map(const VisualMapFrame& frame, int32_t x, int32_t y, int32_t* px,
                             int32_t* py, bool scaled) {
    const VisualMapInfo& f = frame.info;
    const double ww = static_cast<double>(f.worldXMax) - f.worldXMin;
    const double wh = static_cast<double>(f.worldYMax) - f.worldYMin;
    if (ww <= 0 || wh <= 0 || f.mapWidth <= 0 || f.mapHeight <= 0) return false;
    x = std::clamp(x, f.worldXMin, f.worldXMax);
    y = std::clamp(y, f.worldYMin, f.worldYMax);
    double u = (x - static_cast<double>(f.worldXMin)) / ww;
    double v = (y - static_cast<double>(f.worldYMin)) / wh;
    if (scaled) {
        u *= frame.scaleX;
        v *= frame.scaleY;
    }
    // The scale acts on the size but not on the map's offset, and 0.5 rounds to the nearest pixel.
    // For a world of 0 to 60000, mapWidth 300 and mapX 10, x = 15000 gives 75 + 10 = 85.
    if (px) *px = static_cast<int32_t>(f.mapWidth * u + f.mapX + 0.5);
    if (py) *py = static_cast<int32_t>(f.mapHeight * v + f.mapY + 0.5);
    return true;
}

namespace {

VisualMapFrame current_frame() {
    VisualMapFrame frame;
    if (!g_lake) return frame;
    frame.info = g_lake->visualMap;
    frame.scaleX = g_lake->mapScaleX;
    frame.scaleY = g_lake->mapScaleY;
    return frame;
}

} // namespace

bool lake_world_to_map(int32_t x, int32_t y, int32_t* px, int32_t* py, bool scaled) {
    if (!g_lake) return false;
    return visual_map_world_to_map(current_frame(), x, y, px, py, scaled);
}

// Inverse of lake_world_to_map, for the same value of scaled. Results are cut to whole units, so a
// round trip can differ slightly.
bool lake_map_to_world(int32_t px, int32_t py, bool scaled, int32_t* x, int32_t* y) {
    if (!g_lake) return false;
    const VisualMapFrame frame = current_frame();
    const VisualMapInfo& f = frame.info;
    const double ww = static_cast<double>(f.worldXMax) - f.worldXMin;
    const double wh = static_cast<double>(f.worldYMax) - f.worldYMin;
    if (ww <= 0 || wh <= 0 || f.mapWidth <= 0 || f.mapHeight <= 0) return false;
    int32_t w = f.mapWidth, h = f.mapHeight;
    if (scaled) {
        w = static_cast<int32_t>(w * frame.scaleX);
        h = static_cast<int32_t>(h * frame.scaleY);
    }
    // A small scale can cut the size to 0, which would divide by zero below.
    if (w <= 0 || h <= 0) return false;
    px = std::clamp(px, f.mapX, f.mapX + w);
    py = std::clamp(py, f.mapY, f.mapY + h);
    const float rx =
        static_cast<float>(px - f.mapX) / static_cast<float>(w) * static_cast<float>(ww);
    const float ry =
        static_cast<float>(py - f.mapY) / static_cast<float>(h) * static_cast<float>(wh);
    if (x) *x = f.worldXMin + static_cast<int32_t>(rx);
    if (y) *y = f.worldYMin + static_cast<int32_t>(ry);
    return true;
}

void lake_visual_map_size(int32_t* width, int32_t* height, bool scaled) {
    const VisualMapFrame frame = current_frame();
    const double sx = scaled ? frame.scaleX : 1.0, sy = scaled ? frame.scaleY : 1.0;
    // The small addition keeps a product such as 99.9999 from being cut to 99.
    if (width) *width = static_cast<int32_t>(frame.info.mapWidth * sx + 0.001);
    if (height) *height = static_cast<int32_t>(frame.info.mapHeight * sy + 0.001);
}

// Null outputs are skipped. Each output needs room for three floats, the third being 0.
bool lake_view_corners(float* a, float* b, float* c, float* d) {
    float* outs[4] = {d, c, b, a}; // a gets the fourth stored corner
    for (int i = 0; i < 4; ++i) {
        if (!outs[i]) continue;
        const LakePoint p = g_lake ? g_lake->viewCorners[i] : LakePoint();
        outs[i][0] = static_cast<float>(p.x);
        outs[i][1] = static_cast<float>(p.y);
        outs[i][2] = 0.0f;
    }
    return true;
}
