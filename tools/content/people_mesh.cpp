#include "people_mesh.h"

#include <cmath>

void PeopleMesh::quad(int a, int b, int c, int d, const UvRect& r, int8_t slot) {
    const int32_t uv1[3][2] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    const int32_t uv2[3][2] = {{r.x0, r.y0}, {r.x1, r.y1}, {r.x1, r.y0}};
    tri_uv(a, b, c, uv1, slot);
    tri_uv(a, c, d, uv2, slot);
}

void PeopleMesh::tri(int a, int b, int c, const UvRect& r, int8_t slot) {
    const int32_t uv[3][2] = {{(r.x0 + r.x1) / 2, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    tri_uv(a, b, c, uv, slot);
}

void PeopleMesh::box(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1,
                     const UvRect& side, const UvRect& cap, int8_t slot) {
    // Corners: bit 0 x, bit 1 y, bit 2 z.
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = vertex(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
    // Each face listed counter-clockwise seen from outside, top edge first.
    quad(v[6], v[4], v[5], v[7], side, slot); // z1 (front)
    quad(v[3], v[1], v[0], v[2], side, slot); // z0 (back)
    quad(v[7], v[5], v[1], v[3], side, slot); // x1
    quad(v[2], v[0], v[4], v[6], side, slot); // x0
    quad(v[2], v[6], v[7], v[3], cap, slot);  // y1 (top)
    quad(v[4], v[0], v[1], v[5], cap, slot);  // y0 (bottom)
}

void PeopleMesh::lathe(const std::vector<Ring>& rings, int sides, const UvRect& side,
                       const UvRect& front, bool useFront, const UvRect& cap, int8_t slot,
                       int32_t cx) {
    std::vector<std::vector<int>> ring(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s < sides; ++s) {
            // Side 0 starts at the front (+z) and the sides go round towards +x.
            const double a = 2 * kPi * (s + 0.5) / sides;
            ring[r].push_back(vertex(
                cx + static_cast<int32_t>(std::lround(std::sin(a) * rings[r].rx)), rings[r].y,
                rings[r].cz + static_cast<int32_t>(std::lround(std::cos(a) * rings[r].rz))));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const bool up = rings[r + 1].y > rings[r].y;
        for (int s = 0; s < sides; ++s) {
            const int n = (s + 1) % sides;
            const bool isFront = useFront && (s == sides - 1 || s == 0 ||
                                              (sides >= 8 && (s == 1 || s == sides - 2)));
            const UvRect& rect = isFront ? front : side;
            // Rectangle per side: split the texture width over the sides.
            UvRect part = rect;
            if (!isFront) {
                const int32_t w = rect.x1 - rect.x0;
                part.x0 = rect.x0 + w * s / sides;
                part.x1 = rect.x0 + w * (s + 1) / sides;
            }
            const int top = up ? r + 1 : r, bottom = up ? r : r + 1;
            // Outward winding with y up: top-right, bottom-right, bottom-left, top-left
            // seen from outside, where "right" is the next side (towards -x from the front).
            quad(ring[top][s], ring[bottom][s], ring[bottom][n], ring[top][n], part, slot);
        }
    }
    // Caps as fans around the ring's own first vertex.
    const size_t last = rings.size() - 1;
    for (int s = 1; s + 1 < sides; ++s) {
        const bool firstIsBottom = rings[last].y > rings[0].y;
        const auto& b = firstIsBottom ? ring[0] : ring[last];
        const auto& t = firstIsBottom ? ring[last] : ring[0];
        tri(t[0], t[s + 1], t[s], cap, slot);
        tri(b[0], b[s], b[s + 1], cap, slot);
    }
}
