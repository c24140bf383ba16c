/*
 * Turns simple shape parameters into indexed, textured triangles on a LakeMesh. The solids and
 * flat shapes first create their corner points with vertex(), keep the returned indices, then pass
 * them to quad(), tri() or tri_uv(), so points must exist before the faces that use them. Texture
 * positions are given per face corner, which lets neighbouring faces share a point yet show
 * different atlas cells. footprint_rect() stands apart: it fills a separate triangle list and adds
 * neither points nor faces.
 */
#include "lake_mesh.h"

#include <cmath>
#include <vector>

namespace {

// Rounds to nearest, halves away from zero, so opposite points of a circle stay symmetric; a plain
// cast would pull every point toward zero.
int32_t round_to_int(double v) {
    return static_cast<int32_t>(std::lround(v));
}

} // namespace

// Keeps the low 24 bits and divides by their maximum, so the range includes 1.0 as well as 0.
double lake_noise(uint32_t x, uint32_t y, uint32_t seed) {
    return (content_hash(x, y, seed) & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

void atlas_cell_uv(int cell, CellCorner corner, int32_t out[2]) {
    const int x0 = (cell % kAtlasCells) * kAtlasCellSize + 2;
    const int y0 = (cell / kAtlasCells) * kAtlasCellSize + 2;
    // The far edge is 27 texels on, leaving two spare on each side: cell 10 covers x 64..95 and y
    // 32..63, and gives x 66..93 and y 34..61.
    const int x1 = x0 + kAtlasCellSize - 5;
    const int y1 = y0 + kAtlasCellSize - 5;
    switch (corner) {
    case CC_TL:
        out[0] = x0, out[1] = y0;
        break;
    case CC_TR:
        out[0] = x1, out[1] = y0;
        break;
    case CC_BR:
        out[0] = x1, out[1] = y1;
        break;
    case CC_BL:
        out[0] = x0, out[1] = y1;
        break;
    default:
        out[0] = (x0 + x1) / 2, out[1] = (y0 + y1) / 2;
        break;
    }
}

void LakeMesh::tri(int a, int b, int c, int cell, CellCorner ca, CellCorner cb, CellCorner cc) {
    int32_t uv[3][2];
    atlas_cell_uv(cell, ca, uv[0]);
    atlas_cell_uv(cell, cb, uv[1]);
    atlas_cell_uv(cell, cc, uv[2]);
    tri_uv(a, b, c, uv);
}

void LakeMesh::quad(int a, int b, int c, int d, int cell) {
    tri(a, b, c, cell, CC_TL, CC_TR, CC_BR);
    // Both halves use the same texels along the shared edge a-c, so the picture continues across
    // it.
    tri(a, c, d, cell, CC_TL, CC_BR, CC_BL);
}

void LakeMesh::box(int32_t cx, int32_t y0, int32_t cz, int32_t w, int32_t h, int32_t d,
                   int sideCell, int topCell) {
    // Halves truncate: an odd width of 25 gives 12 on each side, a box 24 wide.
    const int32_t x0 = cx - w / 2, x1 = cx + w / 2, z0 = cz - d / 2, z1 = cz + d / 2;
    const int32_t yb = y0, yt = y0 - h;
    const int b0 = vertex(x0, yb, z0), b1 = vertex(x1, yb, z0), b2 = vertex(x1, yb, z1),
              b3 = vertex(x0, yb, z1);
    const int t0 = vertex(x0, yt, z0), t1 = vertex(x1, yt, z0), t2 = vertex(x1, yt, z1),
              t3 = vertex(x0, yt, z1);
    // The upper edge is passed first, so the top of the cell's picture lies at the top of each
    // wall.
    quad(t0, t1, b1, b0, sideCell);
    quad(t1, t2, b2, b1, sideCell);
    quad(t2, t3, b3, b2, sideCell);
    quad(t3, t0, b0, b3, sideCell);
    // A negative topCell leaves the box open above; the underside has no face in either case.
    if (topCell >= 0) quad(t0, t3, t2, t1, topCell);
}

// h may be negative, as insulator() uses it: the rt end then lies below y0.
void LakeMesh::frustum(int32_t cx, int32_t y0, int32_t cz, int32_t rb, int32_t rt, int32_t h,
                       int segments, int sideCell, int capCell, double turn) {
    std::vector<int> bottom, topRing;
    for (int i = 0; i < segments; ++i) {
        const double a = turn + 2 * kPi * i / segments;
        bottom.push_back(
            vertex(cx + round_to_int(std::cos(a) * rb), y0, cz + round_to_int(std::sin(a) * rb)));
    }
    // A cone gets one shared apex, so topRing holds a single index and must not be read past 0.
    const bool cone = rt <= 0;
    if (cone) {
        topRing.push_back(vertex(cx, y0 - h, cz));
    } else {
        for (int i = 0; i < segments; ++i) {
            const double a = turn + 2 * kPi * i / segments;
            topRing.push_back(vertex(cx + round_to_int(std::cos(a) * rt), y0 - h,
                                     cz + round_to_int(std::sin(a) * rt)));
        }
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        if (cone) {
            tri(bottom[i], bottom[j], topRing[0], sideCell, CC_BL, CC_BR, CC_TL);
        } else {
            quad(topRing[i], topRing[j], bottom[j], bottom[i], sideCell);
        }
    }
    // Fans from corner 0, segments - 2 triangles per cap: 8 segments give 6. The same cell closes
    // the bottom and, unless it is a cone, the top.
    if (capCell >= 0) {
        for (int i = 1; i + 1 < segments; ++i) {
            tri(bottom[0], bottom[i], bottom[i + 1], capCell, CC_TL, CC_TR, CC_BR);
            if (!cone) tri(topRing[0], topRing[i], topRing[i + 1], capCell, CC_TL, CC_TR, CC_BR);
        }
    }
}

void LakeMesh::gable(int32_t cx, int32_t y0, int32_t cz, int32_t w, int32_t d, int32_t rise,
                     int roofCell, int endCell) {
    const int32_t x0 = cx - w / 2, x1 = cx + w / 2, z0 = cz - d / 2, z1 = cz + d / 2;
    const int e0 = vertex(x0, y0, z0), e1 = vertex(x1, y0, z0), e2 = vertex(x1, y0, z1),
              e3 = vertex(x0, y0, z1);
    const int r0 = vertex(cx, y0 - rise, z0), r1 = vertex(cx, y0 - rise, z1);
    // Both slopes put the cell's top edge on the ridge and its bottom edge on the eaves; the
    // underside stays open.
    quad(r0, r1, e3, e0, roofCell);
    quad(r1, r0, e1, e2, roofCell);
    tri(e0, e1, r0, endCell, CC_BL, CC_BR, CC_TL);
    tri(e2, e3, r1, endCell, CC_BL, CC_BR, CC_TL);
}

void LakeMesh::disc(int32_t cx, int32_t y, int32_t cz, int32_t rx, int32_t rz, int segments,
                    int cell, double wobble, uint32_t seed) {
    int32_t mid[2];
    atlas_cell_uv(cell, CC_MID, mid);
    // 32 / 2 - 3 = 13 texels, which keeps the round map within the cell's inset.
    const double texR = kAtlasCellSize / 2 - 3;
    const int centre = vertex(cx, y, cz);
    std::vector<int> rim;
    std::vector<std::array<int32_t, 2>> rimUv;
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * kPi * i / segments;
        // Scales by 1 - wobble to 1 + wobble, so 0.08 gives 0.92 to 1.08. Using one factor for x
        // and z moves the point along its own spoke.
        const double k = 1.0 + wobble * (lake_noise(i, 7, seed) * 2 - 1);
        rim.push_back(vertex(cx + round_to_int(std::cos(a) * rx * k), y,
                             cz + round_to_int(std::sin(a) * rz * k)));
        // Leaves out k, so a wobbling rim stretches the picture instead of reading from a
        // neighbouring cell.
        rimUv.push_back(
            {mid[0] + round_to_int(std::cos(a) * texR), mid[1] + round_to_int(std::sin(a) * texR)});
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        const int32_t uv[3][2] = {
            {mid[0], mid[1]}, {rimUv[i][0], rimUv[i][1]}, {rimUv[j][0], rimUv[j][1]}};
        tri_uv(centre, rim[i], rim[j], uv);
    }
}

void LakeMesh::ring(int32_t cx, int32_t y, int32_t cz, int32_t r0, int32_t r1, int segments,
                    int cell, double wobble, uint32_t seed) {
    std::vector<int> inner, outer;
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * kPi * i / segments;
        // Applies to the outer edge only; the inner one stays regular. r1 * (1 - wobble) should
        // stay above r0, or the edges can cross.
        const double k = 1.0 + wobble * (lake_noise(i, 11, seed) * 2 - 1);
        inner.push_back(
            vertex(cx + round_to_int(std::cos(a) * r0), y, cz + round_to_int(std::sin(a) * r0)));
        outer.push_back(vertex(cx + round_to_int(std::cos(a) * r1 * k), y,
                               cz + round_to_int(std::sin(a) * r1 * k)));
    }
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % segments;
        quad(inner[i], inner[j], outer[j], outer[i], cell);
    }
}

void LakeMesh::footprint_rect(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    ObjTriangle a, b;
    const int32_t p0[3] = {x0, 0, z0}, p1[3] = {x1, 0, z0}, p2[3] = {x1, 0, z1},
                  p3[3] = {x0, 0, z1};
    for (int i = 0; i < 3; ++i) {
        // First index is the corner, second the axis. The rectangle splits along p0-p2, and
        // repeated calls add further rectangles.
        a.p[0][i] = p0[i], a.p[1][i] = p1[i], a.p[2][i] = p2[i];
        b.p[0][i] = p0[i], b.p[1][i] = p2[i], b.p[2][i] = p3[i];
    }
    lists[0].push_back(a);
    lists[0].push_back(b);
}
