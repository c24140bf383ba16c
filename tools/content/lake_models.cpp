// The lake's object files: the marks people leave on the ice (footprints,
// holes, blood, the blue mark, walk-target arrows), the obstacle marker, the
// route arrows and route and area lines, the distant tree walls, the parked
// car, the two glow discs, and the scenery models that objects.dat puts into
// the model table (trees, rocks, buildings, power poles, camp gear).
//
// Conventions the lake code relies on:
// - Ice marks lie flat at y = 0; the lake draws them without a depth test in
//   the order of their faces, so a hole's rim comes before its water.
// - Route arrows: vertices 0, 1, 2 are the arrow head (tip, left, right); the
//   lake outlines them 0-1, 1-2, 2-0 and turns the model by (180, -180, 0),
//   which keeps z: the tip points to -z, the way the arrows walk.
// - Route and area lines: exactly four vertices, outlined 0-1, 1-3, 3-2, 2-0;
//   the lake turns them by (0, -180, 0), so a piece runs from z = 0 to
//   z = -400 in the file: back from its point toward the line's start.
// - Tree walls: seven columns of two vertices (column c: vertex 2c on the
//   ground, 2c + 1 at the top) evenly over 7400 units of x, 12 faces, two per
//   gap, so the lake can hide or lower each column.
// - Power poles 57, 58 and 59 carry their wire points at the vertex numbers
//   the lake uses when a power line lists none: (47, 56, 37, 33, 65, 74),
//   (62, 66, 46, 71, 75, 45, 80, 84) and (23, 28, 33). Wire i of a line runs
//   between point i of its two poles.
// - Obstacles carry their footprint as triangle list 1 (ground rectangle).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generator.h"
#include "lake_mesh.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDashTexture = "gfx\\txt\\misc\\dashline.pcx";
constexpr const char* kLightTexture = "gfx\\txt/misc/light.pcx";

// ---- marks on the ice ----

LakeMesh footprint_mark(int side) {
    LakeMesh m;
    const int32_t x = side * 18;
    m.disc(x, 0, -14, 13, 24, 10, CELL_FOOTPRINT, 0.08, 3 + side); // sole
    m.disc(x, 0, 24, 11, 13, 8, CELL_FOOTPRINT, 0.08, 5 + side);   // heel
    return m;
}

// A hole: the drill spoil round it, the slush rim, then the water. The
// spoil of a drilled hole is the water that welled up the bore and soaked
// the snow into grey slush, a ragged patch some eight times the hole's
// radius, with the white chips the auger threw out heaped on it; a hole
// being drilled (chips) shows the fresh heap of chips round the auger, the
// wet only close in.
LakeMesh hole_mark(int32_t water, bool chips, int waterCell) {
    LakeMesh m;
    const uint32_t seed = static_cast<uint32_t>(water) * 7 + (chips ? 3 : 0);
    if (!chips) {
        // Damp snow fading out, the soaked slush nearer the bore.
        m.disc(0, 0, 0, water * 8, water * 7, 24, CELL_SLUSH, 0.14, seed);
        m.disc(0, 0, 0, water * 6, water * 11 / 2, 20, CELL_WET_SPOIL, 0.16, seed + 1);
    } else {
        m.disc(0, 0, 0, water * 3, water * 3, 16, CELL_WET_SPOIL, 0.15, seed + 1);
    }
    // The heap of chips round the hole, then lumps thrown further.
    m.ring(0, 0, 0, water * 3 / 2, water * (chips ? 4 : 3), 18, CELL_CHIPS, 0.22, seed + 2);
    const int lumps = chips ? 10 : 14;
    for (int i = 0; i < lumps; ++i) {
        const double a = 2 * kPi * (i + 0.7 * lake_noise(i, 1, seed)) / lumps;
        const double reach = chips ? 3.0 + 2.0 * lake_noise(i, 2, seed)
                                   : 2.8 + 3.4 * lake_noise(i, 2, seed);
        const int32_t r = static_cast<int32_t>(water * (0.6 + 0.6 * lake_noise(i, 3, seed)));
        m.disc(static_cast<int32_t>(std::cos(a) * water * reach), 0,
               static_cast<int32_t>(std::sin(a) * water * reach), r, r * 3 / 4, 7, CELL_CHIPS, 0.3,
               seed + 3 + i);
    }
    m.ring(0, 0, 0, water - 2, water * 17 / 10, 16, CELL_SLUSH, 0.12, water + 1);
    m.disc(0, 0, 0, water, water, 16, waterCell);
    return m;
}

LakeMesh splash_mark(int cell, int32_t r, uint32_t seed, int drops) {
    LakeMesh m;
    m.disc(0, 0, 0, r, r, 14, cell, 0.45, seed);
    for (int i = 0; i < drops; ++i) {
        const double a = 2 * kPi * lake_noise(i, 1, seed);
        const double d = r * (1.3 + 0.6 * lake_noise(i, 2, seed));
        const int32_t dr = 4 + static_cast<int32_t>(6 * lake_noise(i, 3, seed));
        m.disc(static_cast<int32_t>(std::cos(a) * d), 0, static_cast<int32_t>(std::sin(a) * d), dr,
               dr, 6, cell);
    }
    return m;
}

// The walk target: an arrow standing on the spot, pointing down at it (the
// lake shows it untilted), made of two crossed planes.
LakeMesh walk_target(int cell) {
    LakeMesh m;
    for (int plane = 0; plane < 2; ++plane) {
        auto at = [&](int32_t s, int32_t y) {
            return plane == 0 ? m.vertex(s, y, 0) : m.vertex(0, y, s);
        };
        const int tip = at(0, 0), hl = at(-16, -26), hr = at(16, -26);
        m.tri(tip, hl, hr, cell, CC_MID, CC_TL, CC_TR);
        const int s0 = at(-6, -26), s1 = at(6, -26), s2 = at(6, -62), s3 = at(-6, -62);
        m.quad(s3, s2, s1, s0, cell);
    }
    m.ring(0, 0, 0, 10, 16, 12, cell);
    return m;
}

// A five-pointed star of the challenge screens, 250 units from its centre
// to a point, 60 thick, facing the viewer (z toward the camera).
LakeMesh challenge_star(int cell) {
    LakeMesh m;
    int front[10], back[10];
    for (int i = 0; i < 10; ++i) {
        const double a = kPi * (i / 5.0) - kPi / 2;
        const double r = i % 2 ? 100 : 250;
        const auto x = static_cast<int32_t>(std::lround(r * std::cos(a)));
        const auto y = static_cast<int32_t>(std::lround(r * std::sin(a)));
        front[i] = m.vertex(x, y, -30);
        back[i] = m.vertex(x, y, 30);
    }
    const int cf = m.vertex(0, 0, -60), cb = m.vertex(0, 0, 60);
    for (int i = 0; i < 10; ++i) {
        const int j = (i + 1) % 10;
        m.tri(cf, front[i], front[j], cell, CC_MID, CC_TL, CC_TR);
        m.tri(cb, back[j], back[i], cell, CC_MID, CC_BL, CC_BR);
        m.quad(front[i], back[i], back[j], front[j], cell);
    }
    return m;
}

// The carousel's page arrow of the challenge screens: a flat arrow 300
// units long pointing along +x, seen from the front once turned by its item.
LakeMesh menu_arrow(int cell) {
    LakeMesh m;
    const int tip = m.vertex(150, 0, 0), hu = m.vertex(30, -90, 0), hd = m.vertex(30, 90, 0);
    m.tri(tip, hu, hd, cell, CC_MID, CC_TL, CC_TR);
    const int s0 = m.vertex(-150, -40, 0), s1 = m.vertex(30, -40, 0), s2 = m.vertex(30, 40, 0),
              s3 = m.vertex(-150, 40, 0);
    m.quad(s0, s1, s2, s3, cell);
    return m;
}

LakeMesh obstacle_marker() {
    LakeMesh m;
    m.frustum(0, 0, 0, 14, 10, 260, 8, CELL_STRIPES, CELL_RED);
    m.disc(0, 0, 0, 40, 40, 8, CELL_BLACK);
    m.footprint_rect(-20, -20, 20, 20);
    return m;
}

// ---- route arrows and lines ----

void dash_uv(int cellRow, int32_t out[4][2]) {
    // Colour cells of the dash texture: 8-texel rows in its right half.
    const int32_t v0 = cellRow * 8 + 1, v1 = cellRow * 8 + 6;
    const int32_t uv[4][2] = {{34, v0}, {61, v0}, {61, v1}, {34, v1}};
    std::copy(&uv[0][0], &uv[0][0] + 8, &out[0][0]);
}

LakeMesh route_arrow(int cellRow) {
    LakeMesh m;
    m.textures = {kDashTexture};
    int32_t c[4][2];
    dash_uv(cellRow, c);
    const int tip = m.vertex(0, 0, -70), left = m.vertex(-42, 0, 10), right = m.vertex(42, 0, 10);
    const int32_t head[3][2] = {{c[0][0], c[0][1]}, {c[2][0], c[2][1]}, {c[3][0], c[3][1]}};
    m.tri_uv(tip, left, right, head);
    const int s0 = m.vertex(-14, 0, 10), s1 = m.vertex(14, 0, 10), s2 = m.vertex(14, 0, 70),
              s3 = m.vertex(-14, 0, 70);
    const int32_t q0[3][2] = {{c[0][0], c[0][1]}, {c[1][0], c[1][1]}, {c[2][0], c[2][1]}};
    const int32_t q1[3][2] = {{c[0][0], c[0][1]}, {c[2][0], c[2][1]}, {c[3][0], c[3][1]}};
    m.tri_uv(s0, s1, s2, q0);
    m.tri_uv(s0, s2, s3, q1);
    return m;
}

// A line piece: the dashed white strip (dashed) or a solid colour row.
LakeMesh line_piece(int32_t halfWidth, bool dashed, int cellRow) {
    LakeMesh m;
    m.textures = {kDashTexture};
    const int v0 = m.vertex(-halfWidth, 0, 0), v1 = m.vertex(halfWidth, 0, 0),
              v2 = m.vertex(-halfWidth, 0, -400), v3 = m.vertex(halfWidth, 0, -400);
    int32_t c[4][2];
    if (dashed) {
        // Left half of the dash texture: opaque along v 0..39, clear below.
        const int32_t d[4][2] = {{1, 0}, {30, 0}, {30, 63}, {1, 63}};
        std::copy(&d[0][0], &d[0][0] + 8, &c[0][0]);
    } else {
        dash_uv(cellRow, c);
    }
    const int32_t t0[3][2] = {{c[0][0], c[0][1]}, {c[1][0], c[1][1]}, {c[2][0], c[2][1]}};
    const int32_t t1[3][2] = {{c[0][0], c[0][1]}, {c[2][0], c[2][1]}, {c[3][0], c[3][1]}};
    m.tri_uv(v0, v1, v3, t0);
    m.tri_uv(v0, v3, v2, t1);
    return m;
}

// ---- tree walls ----

LakeMesh tree_wall(const std::string& texture) {
    LakeMesh m;
    m.textures = {texture};
    // Lower than the trees themselves, so that close by, where the wall
    // is seen edge on from above, it stays inside the forest under the
    // crowns rather than standing out of it.
    constexpr int32_t kWidth = 7400, kHeight = 1800;
    for (int c = 0; c < 7; ++c) {
        const int32_t x = -kWidth / 2 + kWidth * c / 6;
        m.vertex(x, 0, 0);
        m.vertex(x, -kHeight, 0);
    }
    for (int c = 0; c < 6; ++c) {
        const int b0 = 2 * c, t0 = 2 * c + 1, b1 = 2 * c + 2, t1 = 2 * c + 3;
        const int32_t uvA[3][2] = {{0, 63}, {255, 63}, {255, 0}};
        const int32_t uvB[3][2] = {{0, 63}, {255, 0}, {0, 0}};
        m.tri_uv(b0, b1, t1, uvA);
        m.tri_uv(b0, t1, t0, uvB);
    }
    return m;
}

// ---- the car and the glows ----

LakeMesh car() {
    LakeMesh m;
    m.box(0, -70, 0, 460, 180, 1100, CELL_CAR_BLUE, CELL_CAR_BLUE);
    m.box(0, -250, 60, 420, 160, 620, CELL_GLASS, CELL_CAR_BLUE);
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            m.box(sx * 215, 0, sz * 360, 60, 150, 150, CELL_TYRE, CELL_TYRE);
    for (int sx : {-1, 1})
        m.box(sx * 150, -150, -552, 90, 50, 6, CELL_LAMP, CELL_LAMP);
    m.footprint_rect(-240, -560, 240, 560);
    return m;
}

// A flat light disc on the snow; the lake gives it its light-circle texture.
LakeMesh glow_disc(int32_t radius) {
    LakeMesh m;
    m.textures = {kLightTexture};
    const int centre = m.vertex(0, -2, 0);
    constexpr int kSegments = 16;
    std::vector<int> rim;
    for (int i = 0; i < kSegments; ++i) {
        const double a = 2 * kPi * i / kSegments;
        rim.push_back(m.vertex(static_cast<int32_t>(std::lround(std::cos(a) * radius)), -2,
                               static_cast<int32_t>(std::lround(std::sin(a) * radius))));
    }
    for (int i = 0; i < kSegments; ++i) {
        const int j = (i + 1) % kSegments;
        const double a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * j / kSegments;
        const int32_t uv[3][2] = {{32, 32},
                                  {32 + static_cast<int32_t>(std::lround(std::cos(a0) * 31)),
                                   32 + static_cast<int32_t>(std::lround(std::sin(a0) * 31))},
                                  {32 + static_cast<int32_t>(std::lround(std::cos(a1) * 31)),
                                   32 + static_cast<int32_t>(std::lround(std::sin(a1) * 31))}};
        m.tri_uv(centre, rim[i], rim[j], uv);
    }
    return m;
}

// ---- power poles ----

// Moves the given vertices to fixed vertex numbers (the wire points),
// filling the numbers below the highest with the other vertices in order
// and, when the mesh has too few, with extra points inside the pole.
LakeMesh with_fixed_vertices(const LakeMesh& in, const std::vector<int>& tips,
                             const std::vector<int>& numbers) {
    int needed = static_cast<int>(in.vertices.size());
    for (int n : numbers)
        needed = std::max(needed, n + 1);
    std::vector<int> newIndex(in.vertices.size(), -1);
    std::vector<int> order(needed, -1); // new number -> old index, -1 filler
    for (size_t i = 0; i < tips.size(); ++i) {
        order[numbers[i]] = tips[i];
        newIndex[tips[i]] = numbers[i];
    }
    int next = 0;
    for (int old = 0; old < static_cast<int>(in.vertices.size()); ++old) {
        if (newIndex[old] >= 0) continue;
        while (order[next] != -1)
            ++next;
        order[next] = old;
        newIndex[old] = next;
    }
    LakeMesh out = in;
    out.vertices.clear();
    for (int n = 0; n < needed; ++n) {
        if (order[n] >= 0)
            out.vertices.push_back(in.vertices[order[n]]);
        else
            out.vertices.push_back({0, -1000 - 10 * n, 0}); // on the pole's axis, hidden
    }
    for (obj_face& f : out.faces)
        for (int32_t& c : f.corner)
            c = newIndex[c];
    return out;
}

// An insulator on top of (or hanging under) an arm; returns its tip vertex.
int insulator(LakeMesh& m, int32_t x, int32_t y, int32_t z, int dir) {
    m.frustum(x, y, z, 9, 5, dir * 40, 6, CELL_WHITE);
    return m.vertex(x, y - dir * 55, z);
}

LakeMesh pole_wood(int32_t height, int arms, int32_t spacing, std::vector<int>& tips) {
    LakeMesh m;
    m.frustum(0, 0, 0, 28, 20, height, 8, CELL_BARK_DARK, CELL_WOOD_BROWN);
    for (int a = 0; a < arms; ++a) {
        const int32_t y = -height + 120 + a * 360;
        m.box(0, y, 30, spacing * 2 + 160, 40, 40, CELL_WOOD_BROWN, CELL_WOOD_BROWN);
        for (int k = -1; k <= 1; ++k)
            tips.push_back(insulator(m, k * spacing, y - 40, 30, 1));
    }
    m.footprint_rect(-40, -40, 40, 40);
    return m;
}

LakeMesh pylon(std::vector<int>& tips) {
    LakeMesh m;
    constexpr int32_t kHeight = 4000;
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) {
            // Each leg leans in toward the top.
            const int b = m.vertex(sx * 300, 0, sz * 300), t = m.vertex(sx * 60, -kHeight, sz * 60);
            const int b2 = m.vertex(sx * 300 - sx * 40, 0, sz * 300),
                      t2 = m.vertex(sx * 60 - sx * 20, -kHeight, sz * 60);
            m.quad(t, t2, b2, b, CELL_METAL);
        }
    for (int a = 0; a < 2; ++a) {
        const int32_t y = -kHeight + 300 + a * 700;
        m.box(0, y, 0, 2100, 60, 80, CELL_METAL, CELL_METAL);
        for (int32_t x : {-950, -500, 500, 950})
            tips.push_back(insulator(m, x, y - 60, 0, -1));
    }
    m.box(0, -kHeight + 40, 0, 160, 200, 160, CELL_METAL, CELL_METAL);
    m.footprint_rect(-320, -320, 320, 320);
    return m;
}

// ---- scenery ----

enum TreeKind { PINE, SPRUCE, BIRCH, OAK };

// A cone whose rim alternates long and short branch tips, the long ones
// drooping a little below the base: one whorl of a spruce.
void branch_whorl(LakeMesh& m, int32_t y0, int32_t r, int32_t rise, int segments, int cell,
                  double turn) {
    const int tip = m.vertex(0, y0 - rise, 0);
    std::vector<int> rim;
    for (int i = 0; i < segments; ++i) {
        const double a = turn + 2 * kPi * i / segments;
        const bool longTip = i % 2 == 0;
        const double k = longTip ? 1.0 : 0.78;
        rim.push_back(m.vertex(static_cast<int32_t>(std::lround(std::cos(a) * r * k)),
                               y0 + (longTip ? r / 9 : 0),
                               static_cast<int32_t>(std::lround(std::sin(a) * r * k))));
    }
    for (int i = 0; i < segments; ++i)
        m.tri(rim[i], rim[(i + 1) % segments], tip, cell, CC_BL, CC_BR, CC_TL);
}

// A limb from (x0, y0, z0) to (x1, y1, z1), r0 thick at its root and r1 at
// its end, with the given number of sides.
void limb(LakeMesh& m, const double from[3], const double to[3], double r0, double r1, int sides,
          int cell) {
    double axis[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double& v : axis)
        v /= len;
    // Two directions across the axis.
    double u[3] = {axis[2], 0, -axis[0]};
    double ul = std::sqrt(u[0] * u[0] + u[2] * u[2]);
    if (ul < 1e-6) {
        u[0] = 1;
        u[2] = 0;
        ul = 1;
    }
    for (double& v : u)
        v /= ul;
    const double w[3] = {axis[1] * u[2] - axis[2] * u[1], axis[2] * u[0] - axis[0] * u[2],
                         axis[0] * u[1] - axis[1] * u[0]};
    std::vector<int> a, b;
    for (int i = 0; i < sides; ++i) {
        const double t = 2 * kPi * i / sides, c = std::cos(t), s = std::sin(t);
        auto ring = [&](const double* p, double r) {
            return m.vertex(static_cast<int32_t>(std::lround(p[0] + r * (c * u[0] + s * w[0]))),
                            static_cast<int32_t>(std::lround(p[1] + r * (c * u[1] + s * w[1]))),
                            static_cast<int32_t>(std::lround(p[2] + r * (c * u[2] + s * w[2]))));
        };
        a.push_back(ring(from, r0));
        b.push_back(ring(to, r1));
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        m.quad(b[i], b[j], a[j], a[i], cell);
    }
}

// A rounded clump of crown around (cx, cz): bands of an upright ellipsoid
// from y = bottom up to y = bottom - height, the top bands in topCell.
void crown_clump(LakeMesh& m, int32_t cx, int32_t bottom, int32_t cz, int32_t wide, int32_t height,
                 int bands, int segments, int cell, int topCell, double turn) {
    auto radius = [&](int k) {
        const double t = -1.0 + 2.0 * k / bands;
        return static_cast<int32_t>(std::lround(wide * std::sqrt(std::max(0.0, 1 - t * t)))) +
               (k == 0 ? wide / 8 : 0);
    };
    for (int k = 0; k < bands; ++k) {
        const int32_t y0 = bottom + static_cast<int32_t>(std::lround(-1.0 * height * k / bands));
        const int32_t h = static_cast<int32_t>(std::lround(1.0 * height / bands));
        m.frustum(cx, y0, cz, radius(k), k + 1 == bands ? 0 : radius(k + 1), h, segments,
                  k + 1 >= bands - (bands > 3 ? 1 : 0) ? topCell : cell, -1, turn + 0.4 * k);
    }
}

// A pine's tuft of needles round (cx, y0, cz): a dark rounded underside
// rising to a ragged rim of alternating long and short shoots, then a dome
// to the top in topCell; about as deep as it is wide, so that a crown of
// them looks full from the side as well as from above.
void needle_clump(LakeMesh& m, int32_t cx, int32_t y0, int32_t cz, int32_t r, int topCell,
                  double turn) {
    constexpr int kShoots = 6;
    const int bottom = m.vertex(cx, y0 + r * 4 / 10, cz), top = m.vertex(cx, y0 - r * 8 / 10, cz);
    std::vector<int> rim;
    for (int i = 0; i < kShoots; ++i) {
        const double a = turn + 2 * kPi * i / kShoots;
        const double k = i % 2 ? 0.74 : 1.0 + 0.1 * std::sin(3.0 * i + turn);
        rim.push_back(m.vertex(cx + static_cast<int32_t>(std::lround(std::cos(a) * r * k)),
                               y0 - r / 10 + (i % 2 ? -r / 6 : r / 8),
                               cz + static_cast<int32_t>(std::lround(std::sin(a) * r * k))));
    }
    for (int i = 0; i < kShoots; ++i) {
        const int j = (i + 1) % kShoots;
        m.tri(bottom, rim[j], rim[i], CELL_SPRUCE, CC_MID, CC_BR, CC_BL);
        m.tri(rim[i], rim[j], top, topCell, CC_BL, CC_BR, CC_TL);
    }
}

LakeMesh tree(TreeKind kind, bool snowy) {
    LakeMesh m;
    switch (kind) {
    case PINE: {
        // A Finnish shore pine: a straight trunk, grey and furrowed low,
        // warm orange-brown higher up, bare for its lower third; above it
        // an irregular crown of needle tufts on the branches, broadest a
        // little above its middle and rounded on top.
        m.frustum(0, 0, 0, 60, 46, 950, 6, CELL_BARK_DARK);
        m.frustum(0, -950, 0, 46, 22, 1900, 6, CELL_BARK_PINE, -1, 0.3);
        const int crown = snowy ? CELL_NEEDLES_SNOW : CELL_NEEDLES;
        struct Clump {
            int32_t x, z, y, r;
        };
        const Clump clumps[] = {{0, 0, -2700, 500},     {-300, 160, -2400, 440},
                                {330, -170, -2300, 450}, {470, 190, -1900, 420},
                                {-470, -240, -1750, 430}, {-300, 380, -1330, 380},
                                {400, -330, -1200, 350}};
        for (int i = 0; i < 7; ++i) {
            const Clump& c = clumps[i];
            if (i > 1 && i != 2) {
                const double from[3] = {0, c.y + 200.0, 0},
                             to[3] = {c.x * 0.85, c.y - 20.0, c.z * 0.85};
                limb(m, from, to, 22, 12, 3, CELL_BARK_DARK);
            }
            needle_clump(m, c.x, c.y, c.z, c.r, crown, 0.9 * i);
        }
        m.footprint_rect(-62, -62, 62, 62);
        break;
    }
    case SPRUCE: {
        // A narrow dark cone to the ground: whorls of drooping branches,
        // each a little narrower than the one under it, over a short trunk.
        m.frustum(0, 0, 0, 60, 40, 500, 6, CELL_BARK_DARK);
        const int whorl = snowy ? CELL_SPRUCE_SNOW : CELL_SPRUCE;
        constexpr int kWhorls = 7;
        for (int k = 0; k < kWhorls; ++k) {
            const double t = static_cast<double>(k) / kWhorls;
            const int32_t base = -180 - static_cast<int32_t>(std::lround(k * 400.0));
            const int32_t r = static_cast<int32_t>(std::lround(760 * (1 - t) + 90));
            const int32_t rise = k + 1 == kWhorls ? 900 : 720;
            branch_whorl(m, base, r, rise, 10, k % 2 ? CELL_SPRUCE : whorl, 0.6 * k);
        }
        m.footprint_rect(-70, -70, 70, 70);
        break;
    }
    case BIRCH: {
        // A slim white trunk forking into a light, open crown of fine
        // twigs with the sky between them: see-through cards, three
        // crossed through the stem for the whole crown and eight boughs
        // leaning out round it at rising heights, their outer twigs
        // hanging down; a few white limbs show through the gaps.
        for (int k = 0; k < 3; ++k)
            m.frustum(0, -800 * k, 0, 50 - 9 * k, 41 - 9 * k, 800, 6, CELL_BARK_BIRCH, -1,
                      0.9 * k);
        for (int k = 0; k < 4; ++k) {
            const double a = 2 * kPi * k / 4 + 0.4;
            const double y = -1400.0 - 260 * k, reach = 380 - 40 * k;
            const double from[3] = {0, y, 0},
                         to[3] = {std::cos(a) * reach, y - 620, std::sin(a) * reach};
            limb(m, from, to, 20, 9, 3, CELL_BARK_BIRCH);
        }
        m.textures.push_back(snowy ? "gfx\\txt/obj/koivu_latva_sn.pcx"
                                   : "gfx\\txt/obj/koivu_latva.pcx");
        auto card = [&](const double p0[3], const double across[3], const double up[3], int u0,
                        int v0, int w, int h) {
            auto at = [&](double s, double t) {
                return m.vertex(static_cast<int32_t>(std::lround(p0[0] + across[0] * s + up[0] * t)),
                                static_cast<int32_t>(std::lround(p0[1] + across[1] * s + up[1] * t)),
                                static_cast<int32_t>(std::lround(p0[2] + across[2] * s + up[2] * t)));
            };
            const int b0 = at(0, 0), b1 = at(1, 0), t1 = at(1, 1), t0 = at(0, 1);
            const int32_t uvA[3][2] = {{u0, v0 + h}, {u0 + w, v0 + h}, {u0 + w, v0}};
            const int32_t uvB[3][2] = {{u0, v0 + h}, {u0 + w, v0}, {u0, v0}};
            m.tri_uv(b0, b1, t1, uvA, 1);
            m.tri_uv(b0, t1, t0, uvB, 1);
        };
        for (int k = 0; k < 3; ++k) {
            const double a = kPi * k / 3 + 0.2;
            const double p0[3] = {-std::cos(a) * 760, -1150, -std::sin(a) * 760};
            const double across[3] = {std::cos(a) * 1520, 0, std::sin(a) * 1520};
            const double up[3] = {0, -2050, 0};
            card(p0, across, up, 0, 0, 127, 255);
        }
        for (int k = 0; k < 8; ++k) {
            const double a = 2 * kPi * (k + 0.35 * lake_noise(k, 1, 44)) / 8;
            const double tilt = 0.75 + 0.25 * lake_noise(k, 2, 44); // from upright
            const double out[3] = {std::cos(a), 0, std::sin(a)};
            const double side[3] = {-std::sin(a), 0, std::cos(a)};
            const double reach = 900 - 25 * k, rise = 1050 - 20 * k;
            const double p0[3] = {out[0] * 60, -1450.0 - 150 * k, out[2] * 60};
            const double across[3] = {out[0] * reach, 0, out[2] * reach};
            const double up[3] = {side[0] * std::sin(tilt) * rise, -std::cos(tilt) * rise,
                                  side[2] * std::sin(tilt) * rise};
            card(p0, across, up, 128, 128 * (k % 2), 127, 127);
        }
        m.footprint_rect(-45, -45, 45, 45);
        break;
    }
    case OAK: {
        m.frustum(0, 0, 0, 95, 70, 1400, 8, CELL_BARK_DARK);
        const int crown = snowy ? CELL_TWIGS_SNOW : CELL_OAK_LEAVES;
        m.frustum(0, -1300, 0, 380, 900, 650, 10, CELL_OAK_LEAVES);
        m.frustum(0, -1950, 0, 900, 0, 700, 10, crown, -1, 0.2);
        m.footprint_rect(-100, -100, 100, 100);
        break;
    }
    }
    return m;
}

LakeMesh bush(bool juniper, bool snowy) {
    LakeMesh m;
    if (juniper) {
        m.frustum(0, 0, 0, 180, 0, 750, 8, snowy ? CELL_NEEDLES_SNOW : CELL_NEEDLES, CELL_NEEDLES);
    } else {
        m.frustum(0, 0, 0, 120, 330, 380, 8, CELL_TWIGS);
        m.frustum(0, -380, 0, 330, 0, 300, 8, snowy ? CELL_TWIGS_SNOW : CELL_TWIGS);
    }
    m.footprint_rect(-90, -90, 90, 90);
    return m;
}

LakeMesh rock(int32_t r, int32_t h, int cell, int pieces) {
    LakeMesh m;
    for (int i = 0; i < pieces; ++i) {
        const int32_t x = i == 0 ? 0 : (i == 1 ? r : -r * 3 / 4);
        const int32_t z = i == 0 ? 0 : (i == 1 ? r / 2 : r * 2 / 3);
        const int32_t k = i == 0 ? 1 : 2;
        m.frustum(x, 0, z, r / k, r * 3 / 5 / k, h / k, 6, cell, CELL_SNOW, i * 0.7);
    }
    m.footprint_rect(-r, -r, r, r);
    return m;
}

LakeMesh stump() {
    LakeMesh m;
    m.frustum(0, 0, 0, 80, 65, 130, 7, CELL_BARK_DARK, CELL_WOOD_BROWN);
    m.footprint_rect(-70, -70, 70, 70);
    return m;
}

// A winter reed bed: tufts of dry straw stalks of uneven height, each blade
// narrowing to a soft tip and leaning a little.
LakeMesh reeds() {
    LakeMesh m;
    for (int i = 0; i < 9; ++i) {
        const double a = kPi * i / 9 + 0.37 * (i % 3);
        const int32_t ox = static_cast<int32_t>(std::cos(2.1 * i) * 170),
                      oz = static_cast<int32_t>(std::sin(2.1 * i) * 170);
        const int32_t w = 30 + 8 * (i % 3), h = 260 + 55 * ((i * 5) % 4);
        const int32_t dx = static_cast<int32_t>(std::cos(a) * w),
                      dz = static_cast<int32_t>(std::sin(a) * w);
        const int32_t lean = 40 + 20 * (i % 2);
        const int b0 = m.vertex(ox - dx, 0, oz - dz), b1 = m.vertex(ox + dx, 0, oz + dz),
                  t1 = m.vertex(ox + dx / 4 + lean, -h, oz + dz / 4),
                  t0 = m.vertex(ox - dx / 4 + lean, -h, oz - dz / 4);
        m.quad(t0, t1, b1, b0, CELL_REED);
    }
    return m;
}

LakeMesh fallen_log() {
    LakeMesh m;
    m.box(0, 0, 0, 130, 120, 1700, CELL_BARK_DARK, CELL_SNOW);
    m.footprint_rect(-70, -850, 70, 850);
    return m;
}

LakeMesh sign_post() {
    LakeMesh m;
    m.box(0, 0, 0, 24, 520, 24, CELL_WOOD_GREY, CELL_WOOD_GREY);
    m.box(90, -380, 0, 320, 110, 12, CELL_WHITE, CELL_WOOD_GREY);
    m.footprint_rect(-20, -20, 20, 20);
    return m;
}

// A log building: walls, gable roof, a door, windows and a chimney.
LakeMesh building(int32_t w, int32_t h, int32_t d, int wall, int windows, bool snowy, bool chimney,
                  int32_t rise) {
    LakeMesh m;
    m.box(0, 0, 0, w, h, d, wall, -1);
    m.gable(0, -h, 0, w + 120, d + 120, rise, snowy ? CELL_ROOF_SNOW : CELL_ROOF_DARK, wall);
    const int32_t front = -d / 2 - 4;
    m.box(-w / 4, 0, front, 200, 420, 8, CELL_DOOR, CELL_DOOR);
    if (windows >= 0) {
        m.box(w / 5, -h / 2 + 120, front, 220, 200, 8, windows, windows);
        m.box(w / 2 + 4, -h / 2 + 120, 0, 8, 200, 220, windows, windows);
        m.box(-w / 2 - 4, -h / 2 + 120, 0, 8, 200, 220, windows, windows);
    }
    if (chimney) m.box(w / 4, -h - rise / 2, d / 5, 130, rise / 2 + 250, 130, CELL_STONE, CELL_ASH);
    m.footprint_rect(-w / 2 - 20, -d / 2 - 20, w / 2 + 20, d / 2 + 20);
    return m;
}

LakeMesh pier() {
    LakeMesh m;
    m.box(0, -60, 0, 600, 50, 2400, CELL_WOOD_GREY, CELL_SNOW);
    for (int sx : {-1, 1})
        for (int k = 0; k < 4; ++k)
            m.box(sx * 270, 0, -1100 + k * 730, 40, 70, 40, CELL_WOOD_BROWN, CELL_WOOD_BROWN);
    m.footprint_rect(-310, -1210, 310, 1210);
    return m;
}

LakeMesh rowboat() {
    LakeMesh m;
    m.box(0, 0, 0, 320, 140, 900, CELL_WOOD_BROWN, CELL_WOOD_RED);
    m.frustum(0, 0, -450, 160, 0, 140, 4, CELL_WOOD_BROWN, -1, kPi / 4);
    m.footprint_rect(-170, -600, 170, 460);
    return m;
}

LakeMesh hut(int wall, bool snowy) {
    LakeMesh m;
    m.box(0, 0, 0, 520, 620, 520, wall, -1);
    m.box(0, -620, 0, 600, 40, 600, CELL_ROOF_DARK, snowy ? CELL_SNOW : CELL_ROOF_DARK);
    m.box(0, 0, -264, 200, 450, 8, CELL_DOOR, CELL_DOOR);
    m.footprint_rect(-280, -280, 280, 280);
    return m;
}

LakeMesh fence() {
    LakeMesh m;
    for (int32_t x : {-600, 0, 600})
        m.box(x, 0, 0, 30, 330, 30, CELL_WOOD_GREY, CELL_SNOW);
    m.box(0, -120, 0, 1220, 30, 16, CELL_WOOD_GREY, CELL_WOOD_GREY);
    m.box(0, -260, 0, 1220, 30, 16, CELL_WOOD_GREY, CELL_SNOW);
    m.footprint_rect(-615, -20, 615, 20);
    return m;
}

LakeMesh bench() {
    LakeMesh m;
    m.box(0, -120, 0, 640, 30, 160, CELL_WOOD_BROWN, CELL_SNOW);
    for (int sx : {-1, 1})
        m.box(sx * 280, 0, 0, 30, 120, 140, CELL_WOOD_GREY, CELL_WOOD_GREY);
    m.footprint_rect(-330, -90, 330, 90);
    return m;
}

LakeMesh lean_to(bool snowy) {
    LakeMesh m;
    m.box(0, 0, 300, 1300, 40, 700, CELL_WOOD_BROWN, CELL_WOOD_BROWN); // floor
    const int a = m.vertex(-650, -760, 620), b = m.vertex(650, -760, 620),
              c = m.vertex(650, -300, -120), d = m.vertex(-650, -300, -120);
    m.quad(a, b, c, d, snowy ? CELL_ROOF_SNOW : CELL_ROOF_DARK);
    m.box(0, 0, 640, 1300, 760, 40, CELL_WOOD_BROWN, -1);
    for (int sx : {-1, 1}) {
        const int g0 = m.vertex(sx * 650, 0, 640), g1 = m.vertex(sx * 650, -760, 620),
                  g2 = m.vertex(sx * 650, -300, -120), g3 = m.vertex(sx * 650, 0, -120);
        m.quad(g0, g1, g2, g3, CELL_WOOD_BROWN);
    }
    m.footprint_rect(-660, -130, 660, 660);
    return m;
}

LakeMesh flag_pole() {
    LakeMesh m;
    m.frustum(0, 0, 0, 22, 14, 2200, 6, CELL_WHITE, CELL_WHITE);
    const int a = m.vertex(20, -2150, 0), b = m.vertex(460, -2150, 0), c = m.vertex(460, -1860, 0),
              d = m.vertex(20, -1860, 0);
    m.quad(a, b, c, d, CELL_BLUE_MARK);
    m.footprint_rect(-30, -30, 30, 30);
    return m;
}

LakeMesh notice_board() {
    LakeMesh m;
    for (int sx : {-1, 1})
        m.box(sx * 300, 0, 0, 30, 900, 30, CELL_WOOD_GREY, CELL_WOOD_GREY);
    m.box(0, -450, -20, 700, 400, 20, CELL_WOOD_BROWN, CELL_SNOW);
    m.box(0, -500, -32, 560, 300, 4, CELL_WHITE, CELL_WHITE);
    m.footprint_rect(-330, -30, 330, 30);
    return m;
}

LakeMesh marker_pole() {
    LakeMesh m;
    m.frustum(0, 0, 0, 10, 8, 340, 6, CELL_WOOD_GREY);
    m.frustum(0, -340, 0, 30, 0, 80, 6, CELL_ORANGE);
    return m;
}

LakeMesh tower() {
    LakeMesh m;
    for (int sx : {-1, 1})
        for (int sz : {-1, 1})
            m.box(sx * 300, 0, sz * 300, 50, 2600, 50, CELL_WOOD_BROWN, -1);
    m.box(0, -2600, 0, 800, 60, 800, CELL_WOOD_BROWN, CELL_WOOD_BROWN);
    m.box(0, -2660, 0, 800, 250, 800, CELL_WOOD_GREY, -1);
    m.frustum(0, -3200, 0, 620, 0, 400, 4, CELL_ROOF_DARK, -1, kPi / 4);
    m.footprint_rect(-330, -330, 330, 330);
    return m;
}

LakeMesh woodpile() {
    LakeMesh m;
    m.box(0, 0, 0, 900, 320, 260, CELL_WOOD_BROWN, CELL_SNOW);
    m.footprint_rect(-460, -140, 460, 140);
    return m;
}

LakeMesh well() {
    LakeMesh m;
    m.frustum(0, 0, 0, 170, 160, 160, 8, CELL_STONE, CELL_HOLE_WATER);
    for (int sx : {-1, 1})
        m.box(sx * 150, -160, 0, 25, 450, 25, CELL_WOOD_BROWN, -1);
    m.gable(0, -610, 0, 420, 360, 160, CELL_ROOF_DARK, CELL_WOOD_BROWN);
    m.footprint_rect(-180, -180, 180, 180);
    return m;
}

LakeMesh barrel() {
    LakeMesh m;
    m.frustum(0, 0, 0, 75, 70, 210, 8, CELL_RUST, CELL_METAL);
    m.footprint_rect(-75, -75, 75, 75);
    return m;
}

LakeMesh snowman() {
    LakeMesh m;
    const int32_t r[3] = {170, 125, 85};
    int32_t y = 0, headMiddle = 0;
    for (int i = 0; i < 3; ++i) {
        m.frustum(0, y, 0, r[i] * 7 / 10, r[i], r[i], 8, CELL_SNOW);
        m.frustum(0, y - r[i], 0, r[i], r[i] * 7 / 10, r[i], 8, CELL_SNOW, CELL_SNOW);
        headMiddle = y - r[i];
        y -= 2 * r[i] - 20;
    }
    m.box(0, headMiddle + 12, -r[2] - 30, 24, 24, 70, CELL_ORANGE, CELL_ORANGE); // nose
    m.footprint_rect(-170, -170, 170, 170);
    return m;
}

LakeMesh kota() {
    LakeMesh m;
    m.frustum(0, 0, 0, 700, 80, 1400, 8, CELL_WOOD_GREY, -1);
    m.frustum(0, -1400, 0, 80, 140, 200, 8, CELL_BARK_DARK);
    m.box(0, 0, -640, 240, 500, 60, CELL_DOOR, CELL_DOOR);
    m.footprint_rect(-660, -660, 660, 660);
    return m;
}

LakeMesh tent(int cell) {
    LakeMesh m;
    m.frustum(0, 0, 0, 460, 0, 560, 4, cell, -1, kPi / 4);
    m.footprint_rect(-330, -330, 330, 330);
    return m;
}

LakeMesh snowmobile() {
    LakeMesh m;
    m.box(0, -50, 0, 460, 140, 1050, CELL_RED, CELL_RED);
    m.box(0, -190, 180, 300, 90, 460, CELL_BLACK, CELL_BLACK);
    m.box(0, -190, -280, 360, 160, 20, CELL_GLASS, CELL_GLASS);
    for (int sx : {-1, 1})
        m.box(sx * 190, 0, -380, 60, 50, 420, CELL_METAL, CELL_METAL);
    m.box(0, 0, 250, 380, 60, 520, CELL_TYRE, CELL_TYRE);
    m.footprint_rect(-240, -600, 240, 540);
    return m;
}

LakeMesh sled() {
    LakeMesh m;
    m.box(0, 0, 0, 380, 110, 950, CELL_ORANGE, CELL_CANVAS_GREEN);
    m.frustum(0, 0, -475, 190, 0, 110, 4, CELL_ORANGE, -1, kPi / 4);
    m.footprint_rect(-190, -620, 190, 480);
    return m;
}

LakeMesh windbreak() {
    LakeMesh m;
    m.box(0, -20, 0, 1250, 380, 16, CELL_CANVAS_GREEN, CELL_CANVAS_GREEN);
    for (int sx : {-1, 1})
        m.box(sx * 630, 0, 0, 24, 440, 24, CELL_WOOD_GREY, CELL_WOOD_GREY);
    m.footprint_rect(-640, -30, 640, 30);
    return m;
}

LakeMesh fishing_box() {
    LakeMesh m;
    m.box(0, 0, 0, 270, 260, 380, CELL_WHITE, CELL_BLUE_MARK);
    m.box(0, -260, 0, 40, 40, 300, CELL_BLACK, CELL_BLACK);
    m.footprint_rect(-140, -195, 140, 195);
    return m;
}

LakeMesh campfire() {
    LakeMesh m;
    m.disc(0, 0, 0, 170, 170, 10, CELL_ASH, 0.1, 9);
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * kPi * i / 8;
        m.box(static_cast<int32_t>(std::cos(a) * 190), 0, static_cast<int32_t>(std::sin(a) * 190),
              70, 60, 70, CELL_STONE, CELL_SNOW);
    }
    m.box(0, 0, 0, 300, 40, 40, CELL_BARK_DARK, CELL_ASH);
    m.box(0, -40, 0, 40, 40, 300, CELL_BARK_DARK, CELL_ASH);
    for (int plane = 0; plane < 3; ++plane) {
        const double a = kPi * plane / 3;
        const int32_t dx = static_cast<int32_t>(std::cos(a) * 110),
                      dz = static_cast<int32_t>(std::sin(a) * 110);
        const int b0 = m.vertex(-dx, -30, -dz), b1 = m.vertex(dx, -30, dz),
                  t = m.vertex(0, -330, 0);
        m.tri(b0, b1, t, CELL_FLAME, CC_BL, CC_BR, CC_MID);
    }
    m.footprint_rect(-220, -220, 220, 220);
    return m;
}

LakeMesh kick_sled() {
    LakeMesh m;
    for (int sx : {-1, 1}) {
        m.box(sx * 200, 0, 200, 20, 20, 1500, CELL_METAL, CELL_METAL);
        m.box(sx * 200, -20, 850, 24, 900, 24, CELL_WOOD_BROWN, -1);
    }
    m.box(0, -400, -100, 440, 30, 380, CELL_WOOD_BROWN, CELL_WOOD_BROWN);
    m.box(0, -920, 850, 460, 30, 30, CELL_WOOD_BROWN, CELL_WOOD_BROWN);
    m.footprint_rect(-220, -560, 220, 960);
    return m;
}

LakeMesh bucket() {
    LakeMesh m;
    m.frustum(0, 0, 0, 95, 120, 260, 8, CELL_YELLOW, CELL_BLACK);
    m.footprint_rect(-110, -110, 110, 110);
    return m;
}

LakeMesh street_lamp() {
    LakeMesh m;
    m.frustum(0, 0, 0, 30, 18, 1600, 6, CELL_METAL);
    m.box(120, -1600, 0, 260, 20, 30, CELL_METAL, CELL_METAL);
    m.box(240, -1520, 0, 110, 80, 110, CELL_LAMP, CELL_METAL);
    m.footprint_rect(-35, -35, 35, 35);
    return m;
}

int write_lake_models(const fs::path& root) {
    std::vector<std::pair<std::string, LakeMesh>> models;
    auto add = [&](const std::string& path, LakeMesh mesh) {
        models.emplace_back(path, std::move(mesh));
    };

    // Ice marks and the fixed models of the model table.
    add("gfx/obj/ice/footpr1.obj", footprint_mark(-1));
    add("gfx/obj/ice/footpr2.obj", footprint_mark(1));
    add("gfx/obj/ice/hole_c1.obj", hole_mark(26, false, CELL_HOLE_WATER));
    add("gfx/obj/ice/hole_ic1.obj", hole_mark(26, true, CELL_HOLE_WATER));
    add("gfx/obj/ice/hole_c2.obj", hole_mark(30, false, CELL_HOLE_WATER));
    add("gfx/obj/ice/hole_ic2.obj", hole_mark(30, true, CELL_HOLE_WATER));
    add("gfx/obj/ice/hole_b1.obj", hole_mark(26, true, CELL_MUD_WATER));
    add("gfx/obj/ice/hole_b2.obj", hole_mark(30, true, CELL_MUD_WATER));
    add("gfx/obj/ice/blood.obj", splash_mark(CELL_BLOOD, 34, 21, 5));
    add("gfx/obj/ice/bluemark.obj", splash_mark(CELL_BLUE_MARK, 36, 33, 3));
    add("gfx/obj/ice/arrow_g.obj", walk_target(CELL_GREEN));
    add("gfx/obj/ice/arrow_r.obj", walk_target(CELL_RED));
    add("gfx/obj/misc/este.obj", obstacle_marker());
    // The challenge screens' stars (won, not won, not won on the results)
    // and the carousel's arrow.
    add("gfx/obj/misc/star1.obj", challenge_star(CELL_YELLOW));
    add("gfx/obj/misc/star1_dis.obj", challenge_star(CELL_STONE));
    add("gfx/obj/misc/star1_dis2.obj", challenge_star(CELL_ASH));
    add("gfx/obj/misc/arrow_g.obj", menu_arrow(CELL_GREEN));

    // Route arrows (yellow, blue, light red rows of the dash texture) and lines.
    add("gfx/obj/ice/RouteArrow.obj", route_arrow(1));
    add("gfx/obj/ice/RouteArrowBlue.obj", route_arrow(2));
    add("gfx/obj/ice/RouteArrowLightRed.obj", route_arrow(3));
    add("gfx/obj/ice/RouteLine.obj", line_piece(12, true, 0));
    add("gfx/obj/ice/AreaLine1.obj", line_piece(18, true, 0));
    add("gfx/obj/ice/AreaLine2.obj", line_piece(24, false, 5));

    // Distant tree walls, plain and snowy.
    for (const char* name : {"w_manty", "w_kuusi", "w_koivu", "w_tammi"}) {
        add(std::string("gfx/obj/misc/") + name + ".obj",
            tree_wall(std::string("gfx\\txt/misc/") + name + ".pcx"));
        add(std::string("gfx/obj/misc/") + name + "_sn.obj",
            tree_wall(std::string("gfx\\txt/misc/") + name + "_sn.pcx"));
    }

    add("gfx/obj/cars/car5.obj", car());
    add("gfx/obj/misc/valo_cir.obj", glow_disc(260));
    add("gfx/obj/misc/valo_humCir.obj", glow_disc(170));

    // Power poles with their wire points at fixed vertex numbers.
    {
        std::vector<int> tips;
        LakeMesh m = pole_wood(2700, 2, 380, tips);
        add("gfx/obj/lake/pylvas1.obj", with_fixed_vertices(m, tips, {47, 56, 37, 33, 65, 74}));
    }
    {
        std::vector<int> tips;
        LakeMesh m = pylon(tips);
        add("gfx/obj/lake/pylvas2.obj",
            with_fixed_vertices(m, tips, {62, 66, 46, 71, 75, 45, 80, 84}));
    }
    {
        std::vector<int> tips;
        LakeMesh m = pole_wood(2300, 1, 360, tips);
        add("gfx/obj/lake/pylvas3.obj", with_fixed_vertices(m, tips, {23, 28, 33}));
    }

    // Scenery of the objects file; trees and a few others also snowy.
    for (int snowy = 0; snowy < 2; ++snowy) {
        const std::string sn = snowy ? "_sn" : "";
        add("gfx/obj/lake/manty1" + sn + ".obj", tree(PINE, snowy));
        add("gfx/obj/lake/kuusi1" + sn + ".obj", tree(SPRUCE, snowy));
        add("gfx/obj/lake/koivu1" + sn + ".obj", tree(BIRCH, snowy));
        add("gfx/obj/lake/tammi1" + sn + ".obj", tree(OAK, snowy));
        add("gfx/obj/lake/kataja" + sn + ".obj", bush(true, snowy));
        add("gfx/obj/lake/pensas" + sn + ".obj", bush(false, snowy));
        add("gfx/obj/lake/mokki" + sn + ".obj",
            building(1600, 900, 1200, CELL_WOOD_BROWN, CELL_WINDOW_DARK, snowy, true, 520));
        add("gfx/obj/lake/mokki_valo" + sn + ".obj",
            building(1600, 900, 1200, CELL_WOOD_BROWN, CELL_WINDOW_LIT, snowy, true, 520));
        add("gfx/obj/lake/sauna" + sn + ".obj",
            building(1000, 700, 900, CELL_WOOD_GREY, CELL_WINDOW_DARK, snowy, true, 380));
        add("gfx/obj/lake/aitta" + sn + ".obj",
            building(800, 700, 700, CELL_WOOD_RED, -1, snowy, false, 360));
        add("gfx/obj/lake/venevaja" + sn + ".obj",
            building(1200, 700, 1800, CELL_WOOD_GREY, -1, snowy, false, 420));
        add("gfx/obj/lake/talo" + sn + ".obj",
            building(2000, 1100, 1400, CELL_WOOD_RED, CELL_WINDOW_DARK, snowy, true, 620));
        add("gfx/obj/lake/lato" + sn + ".obj",
            building(2200, 1000, 1500, CELL_WOOD_GREY, -1, snowy, false, 800));
        add("gfx/obj/lake/koppi" + sn + ".obj", hut(CELL_WOOD_RED, snowy));
        add("gfx/obj/lake/huussi" + sn + ".obj", hut(CELL_WOOD_GREY, snowy));
        add("gfx/obj/lake/laavu" + sn + ".obj", lean_to(snowy));
    }
    add("gfx/obj/lake/kivi1.obj", rock(300, 260, CELL_STONE, 1));
    add("gfx/obj/lake/kivi2.obj", rock(700, 620, CELL_ROCK_DARK, 1));
    add("gfx/obj/lake/kivi3.obj", rock(260, 220, CELL_STONE, 3));
    add("gfx/obj/lake/kanto.obj", stump());
    add("gfx/obj/lake/kaislikko.obj", reeds());
    add("gfx/obj/lake/kelo.obj", fallen_log());
    add("gfx/obj/lake/viitta.obj", sign_post());
    add("gfx/obj/lake/laituri.obj", pier());
    add("gfx/obj/lake/vene.obj", rowboat());
    add("gfx/obj/lake/aita.obj", fence());
    add("gfx/obj/lake/penkki.obj", bench());
    add("gfx/obj/lake/lippu.obj", flag_pole());
    add("gfx/obj/lake/taulu.obj", notice_board());
    add("gfx/obj/lake/merkki.obj", marker_pole());
    add("gfx/obj/lake/torni.obj", tower());
    add("gfx/obj/lake/halkopino.obj", woodpile());
    add("gfx/obj/lake/kaivo.obj", well());
    add("gfx/obj/lake/tynnyri.obj", barrel());
    add("gfx/obj/lake/lumiukko.obj", snowman());
    add("gfx/obj/lake/kota.obj", kota());
    add("gfx/obj/lake/teltta.obj", tent(CELL_CANVAS_ORANGE));
    add("gfx/obj/lake/teltta2.obj", tent(CELL_CANVAS_GREEN));
    add("gfx/obj/lake/moottorikelkka.obj", snowmobile());
    add("gfx/obj/lake/ahkio.obj", sled());
    add("gfx/obj/lake/tuulensuoja.obj", windbreak());
    add("gfx/obj/lake/pilkkilaatikko.obj", fishing_box());
    add("gfx/obj/lake/nuotio.obj", campfire());
    add("gfx/obj/lake/potkukelkka.obj", kick_sled());
    add("gfx/obj/lake/ampari.obj", bucket());
    add("gfx/obj/lake/lyhty.obj", street_lamp());
    add("gfx/obj/lake/tyhja.obj", LakeMesh{}); // no faces: leaves its slot empty

    for (const auto& [path, mesh] : models)
        if (write_object_file(root, path, mesh) != 0) return 1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("lake_models", write_lake_models);
