// obj_3d: the software-projected path. The vertices are turned and moved
// into camera space and projected on the CPU; single faces then go to the
// batch of pre-transformed triangles (20 per draw). The lake's terrain
// pieces, route markers and the pie indicator draw this way.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/camera.h"
#include "render/matrix.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/texture_wrapper.h"

namespace {

// Sines and cosines of the angles seen last, shared by every model (main
// thread only): most models of a frame share their angles.
struct SharedAngles {
    // NaN compares unequal to everything, so the first call computes all three pairs whatever
    // angles it is given.
    float angle[3] = {NAN, NAN, NAN};
    float c[3] = {1, 1, 1};
    float s[3] = {0, 0, 0};
};
SharedAngles g_projectedAngles;

} // namespace

// Fills screenPoints, and clipBytes when clipping by height, for draw_face_projected, so it has to
// run before faces are drawn. With a camera, worldVertices ends up holding camera-space points,
// and world coordinates return only with the next place. The result is the z of the last vertex,
// or 0 if there are no vertices, no usable camera, or a vertex behind the eye.
int32_t obj_3d::transform_and_project(int32_t x, int32_t y, int32_t z, float a1, float a2,
                                      float a3) {
    SharedAngles& sa = g_projectedAngles;
    const float given[3] = {a1, a2, a3};
    for (int i = 0; i < 3; ++i) {
        // Each angle is checked by itself, so a model that differs from the previous one in a
        // single angle costs one sine and one cosine.
        if (given[i] != sa.angle[i]) {
            sa.angle[i] = given[i];
            sa.c[i] = std::cos(given[i]);
            sa.s[i] = std::sin(given[i]);
        }
    }
    // The rotation of place.
    float r[3][3];
    orientation_rows(sa.c[0], sa.s[0], sa.c[1], sa.s[1], sa.c[2], sa.s[2], r);

    position = obj_vertex{x, y, z};
    angles[0] = a1;
    angles[1] = a2;
    angles[2] = a3;
    float m[3][3];
    float t[3];
    // The model's rotation and the camera's are multiplied once into m, and the offset from the
    // camera target is turned into t, so each vertex needs a single matrix. The differences are
    // taken in 64 bits since two int32 coordinates can lie further apart than an int32 holds.
    if (viewCamera) {
        const float(*o)[3] = viewCamera->orientation;
        const float p[3] = {static_cast<float>(int64_t{x} - viewCamera->targetX),
                            static_cast<float>(int64_t{y} - viewCamera->targetY),
                            static_cast<float>(int64_t{z} - viewCamera->targetZ)};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m[i][j] = o[i][0] * r[0][j] + o[i][1] * r[1][j] + o[i][2] * r[2][j];
            t[i] = o[i][0] * p[0] + o[i][1] * p[1] + o[i][2] * p[2];
        }
    } else {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = r[i][j];
        t[0] = static_cast<float>(x);
        t[1] = static_cast<float>(y);
        t[2] = static_cast<float>(z);
    }

    for (int32_t i = 0; i < vertexCount; ++i) {
        const float v[3] = {scaleX * static_cast<float>(vertices[i].x),
                            scaleY * static_cast<float>(vertices[i].y),
                            scaleZ * static_cast<float>(vertices[i].z)};
        int32_t out[3];
        for (int k = 0; k < 3; ++k)
            out[k] =
                truncate_clamped(m[k][0] * v[0] + m[k][1] * v[1] + m[k][2] * v[2] + t[k] + 0.5f);
        worldVertices[i] = obj_vertex{out[0], out[1], out[2]};
        // The height test uses the model rotation r, not m, because the plane lies in world space
        // and must not turn with the camera. With direction -1 and height 100, a vertex at y = 60
        // gives 40 and is kept; one at y = 150 gives -50 and is marked 1.
        if (clipByHeight) {
            const int64_t yy =
                int64_t{y} + truncate_clamped(r[1][0] * v[0] + r[1][1] * v[1] + r[1][2] * v[2]);
            // The rule of the device's clip plane (0, direction, 0, height):
            // kept where direction x y + height >= 0, so both paths cut alike
            // whichever side they keep.
            clipBytes[i] =
                static_cast<double>(clipDirection) * static_cast<double>(yy) + clipHeight >= 0.0
                    ? 0
                    : 1;
        }
    }

    const int32_t d = viewCamera ? viewCamera->distance : 800;
    const int32_t cx = g_viewport.x + g_viewport.width / 2;
    // The vertical centre lies at 5/12 of the height, above the middle: a viewport 600 high
    // starting at 0 has it at 250.
    const double cy = g_viewport.y + g_viewport.height * 0.4166666666666667;
    const int32_t halfWidth = g_viewport.width / 2;
    const int32_t halfHeight = g_viewport.height / 2;
    bool behind = false;
    for (int32_t i = 0; i < vertexCount; ++i) {
        const obj_vertex& w = worldVertices[i];
        obj_vertex& s = screenPoints[i];
        // Only vertices in front of the eye are divided; a sum of 0 or less would divide by zero
        // or mirror the point.
        if (int64_t{d} + w.z > 0) {
            // Without a camera (or one without a size) there is nothing to
            // project onto.
            if (!viewCamera || viewCamera->viewportWidth == 0 || viewCamera->viewportHeight == 0)
                return 0;
            // Perspective factor: at distance 800 a vertex with z = 0 keeps its size and one with
            // z = 800 is halved. For that second vertex, x = 100 with a camera width of 1000,
            // halfWidth 400 and cx 400 lands at 440.
            const double q = static_cast<double>(d) / (static_cast<double>(d) + w.z);
            s.x = truncate_clamped(w.x * q / viewCamera->viewportWidth * 2.0 * halfWidth + cx);
            s.y = truncate_clamped(w.y * q / viewCamera->viewportHeight * 2.0 * halfHeight + cy);
            s.z = w.z;
            if (screenClamp) {
                // The left edge applies from ten rows above its y limit downward and slants there
                // by one pixel a row. With a limit of 300 and an edge at 50, a point at y = 294
                // may reach x = 44, from y = 300 on only 50, and at y = 290 it isn't held at all.
                // The right edge mirrors this.
                if (screenClampLeftYLimit - 10 < s.y) {
                    const int64_t reach =
                        std::max<int64_t>(int64_t{screenClampLeftYLimit} - s.y, 0);
                    const int64_t least = screenClampLeftX - reach;
                    if (s.x < least) s.x = static_cast<int32_t>(least);
                }
                if (screenClampRightYLimit - 10 < s.y) {
                    const int64_t reach =
                        std::max<int64_t>(int64_t{screenClampRightYLimit} - s.y, 0);
                    const int64_t most = screenClampRightX + reach;
                    if (s.x > most) s.x = static_cast<int32_t>(most);
                }
            }
        } else {
            // A vertex behind the eye gets the centre point, so its entry doesn't keep a value
            // from an earlier call.
            s.x = cx;
            s.y = static_cast<int32_t>(cy);
            s.z = 0;
            behind = true;
        }
    }
    if (vertexCount == 0 || behind) return 0;
    return screenPoints[vertexCount - 1].z;
}

// Gives the z part of the triangle's unit normal, from -1 to 1, by the cross product of the edges
// a-b and a-c. The points (0,0,0), (10,0,0), (0,10,0) give 1; swapping the last two gives -1.
float screen_facing(const obj_vertex& a, const obj_vertex& b, const obj_vertex& c) {
    const int64_t ax = int64_t{b.x} - a.x, ay = int64_t{b.y} - a.y, az = int64_t{b.z} - a.z;
    const int64_t bx = int64_t{c.x} - a.x, by = int64_t{c.y} - a.y, bz = int64_t{c.z} - a.z;
    double k[3] = {static_cast<double>(ay) * bz - static_cast<double>(az) * by,
                   static_cast<double>(az) * bx - static_cast<double>(ax) * bz,
                   static_cast<double>(ax) * by - static_cast<double>(ay) * bx};
    // Three points on one line have no normal; the 1 makes draw_face_projected cull such a face
    // when it has no flags.
    if (k[0] == 0.0 && k[1] == 0.0 && k[2] == 0.0) return 1.0f;
    const double largest = std::max({std::fabs(k[0]), std::fabs(k[1]), std::fabs(k[2])});
    if (largest > 1000.0)
        for (double& v : k)
            v /= largest;
    return static_cast<float>(k[2] / std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]));
}

// Draws one face from the screenPoints of the last transform_and_project. The depth test is off,
// so faces cover each other in call order. A filled face may still be waiting in the batch on
// return. The result is 0 in every case.
int obj_3d::draw_face_projected(float alpha, int32_t index) {
    if (index < 0 || index >= faceCount) return 0;
    const obj_face& face = faces[index];
    for (int32_t c : face.corner)
        if (c < 0 || c >= vertexCount) return 0;
    if (face.hidden) return 0;
    // One clipped corner drops the whole face; it isn't cut at the plane.
    if (clipByHeight)
        for (int32_t c : face.corner)
            if (clipBytes[c]) return 0;
    set_render_switch(RENDER_SWITCH_Z_TEST, 0);
    set_render_switch(RENDER_SWITCH_Z_WRITE, 0);
    if (!drawable) return 0;

    const obj_vertex& p0 = screenPoints[face.corner[0]];
    const obj_vertex& p1 = screenPoints[face.corner[1]];
    const obj_vertex& p2 = screenPoints[face.corner[2]];
    // Untextured faces are never filled, as on the indexed path.
    const bool fill =
        !(face.flags & OBJ_FACE_NOT_FILLED) && face.slot >= 0 && face.slot < OBJ_MAX_TEXTURES;
    // Only faces without any flag are culled; a face with an edge flag is filled from both sides.
    const bool culled = face.flags == 0 && screen_facing(p0, p1, p2) > 0.0f;
    if (fill && !culled) {
        const int32_t slot = face.slot;
        TextureWrapper* held = slot < heldSurfaceCount ? heldSurfaces[slot] : nullptr;
        // The slot remembered from this model's last face says nothing of
        // what other drawing has bound since (a frame later the rod's or
        // the ice's picture), so the bound texture is checked as well.
        if (slot != currentProjectedSlot || (held ? held->texture : nullptr) != g_currentTexture) {
            // Triangles already waiting belong to the old texture and must be drawn before another
            // is bound.
            if (g_polyBatchCount > 0) flush_poly_3d();
            currentProjectedSlot = slot;
            set_texture_cached(held);
        }
        // A corner nearer than this skips the fill only; the edges below are still drawn.
        if (p0.z >= -700 && p1.z >= -700 && p2.z >= -700) {
            RealColour colour{1.0f, 1.0f, 1.0f, alpha};
            if (lit && g_lightLevel < 1.0) {
                const float level = static_cast<float>(g_lightColour.r);
                colour = RealColour{level, level, level, alpha};
            }
            // Stored texture coordinates are divided by the slot's scale: 32 at scale 64 gives
            // 0.5. Without a positive scale, 32 is assumed, so 32 gives 1.0.
            const int32_t scale = slot < textureSlotCount ? textures[slot].texelScale : 0;
            const float k = scale > 0 ? 1.0f / static_cast<float>(scale) : 0.03125f;
            const Point2D points[3] = {{p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}};
            TexCoord uv[3];
            for (int c = 0; c < 3; ++c)
                uv[c] = TexCoord{static_cast<float>(face.uv[c][0]) * k,
                                 static_cast<float>(face.uv[c][1]) * k};
            if (add_poly_3d(points, uv, colour) == 1) {
                flush_poly_3d();
                // No face that gets this far has slot -1, so the next filled one binds its texture
                // again.
                currentProjectedSlot = -1;
            }
        }
    }

    if (face.flags & (OBJ_FACE_EDGE_01 | OBJ_FACE_EDGE_12 | OBJ_FACE_EDGE_20)) {
        // Waiting fills go out before the lines, or they would later be drawn over these edges.
        if (g_polyBatchCount > 0) flush_poly_3d();
        currentProjectedSlot = -1;
        const obj_vertex* p[3] = {&p0, &p1, &p2};
        for (int e = 0; e < 3; ++e) {
            if (!(face.flags & OBJ_FACE_EDGES[e])) continue;
            // Edge e runs from corner e to the next one, and the modulo closes the triangle: edge
            // 2 joins corners 2 and 0.
            const obj_vertex& a = *p[e];
            const obj_vertex& b = *p[(e + 1) % 3];
            draw_line_rgb565(a.x, a.y, b.x, b.y, 0, a.x == b.x || a.y == b.y);
        }
    }
    return 0;
}
