// The orbit camera: projection and view matrices against hand-computed
// values, the change stamps and when they move, the orientation basis.

#include <gtest/gtest.h>

#include <cmath>

#include "render/camera.h"

namespace {

struct Vec4 {
    float x, y, z, w;
};

Vec4 transform(const D3DMATRIX& m, float x, float y, float z) {
    const float v[4] = {x, y, z, 1.0f};
    float r[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            r[j] += v[i] * m.m[i][j];
    return {r[0], r[1], r[2], r[3]};
}

TEST(Camera, DefaultProjectionHasTheHandComputedTerms) {
    camera cam;
    EXPECT_EQ(cam.viewportWidth, 640);
    EXPECT_EQ(cam.viewportHeight, 480);
    EXPECT_EQ(cam.distance, 800);
    const D3DMATRIX& p = cam.projection;
    const float q = 1000000.0f / (1000000.0f - 400.0f);
    EXPECT_FLOAT_EQ(p.m[0][0], 2.5f);
    EXPECT_FLOAT_EQ(p.m[1][1], 3.3333333f);
    EXPECT_FLOAT_EQ(p.m[2][2], q);
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    EXPECT_FLOAT_EQ(p.m[3][2], -q * 400.0f);
    // The lift: clip y gains w / 6.
    EXPECT_FLOAT_EQ(p.m[2][1], 0.16666667f);
    EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);
    EXPECT_FLOAT_EQ(p.m[0][1], 0.0f);
    EXPECT_FLOAT_EQ(p.m[3][1], 0.0f);
    // The near plane (d / 2 = 400) maps to depth 0, far to depth 1.
    const Vec4 nearPoint = transform(p, 0, 0, 400);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-6f);
    const Vec4 farPoint = transform(p, 0, 0, 1000000);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
}

TEST(Camera, ConstructedViewHasAUnitDiagonal) {
    camera cam;
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(cam.view.m[i][i], 1.0f) << i;
    EXPECT_EQ(cam.targetX, 1);
    EXPECT_EQ(cam.targetY, 0);
    EXPECT_EQ(cam.targetZ, 0);
}

TEST(Camera, TargetSitsOnTheViewAxisAtTheDistance) {
    camera cam;
    cam.set_view(1000, -200, 3000, 0, 0, 0);
    const Vec4 target = transform(cam.view, 1000, -200, 3000);
    EXPECT_NEAR(target.x, 0, 1e-3f);
    EXPECT_NEAR(target.y, 0, 1e-3f);
    EXPECT_NEAR(target.z, 800, 1e-3f);
    // The world's y grows downwards; in view space it grows upwards.
    const Vec4 off = transform(cam.view, 1010, -180, 3030);
    EXPECT_NEAR(off.x, 10, 1e-3f);
    EXPECT_NEAR(off.y, -20, 1e-3f);
    EXPECT_NEAR(off.z, 830, 1e-3f);
    // At the target's depth the viewport width spans 640 world units.
    const D3DMATRIX& p = cam.projection;
    const Vec4 edge = transform(p, 320, 0, 800);
    EXPECT_NEAR(edge.x / edge.w, 1.0f, 1e-5f);
    // The picture sits 1/12 of the viewport higher: the axis lands at y 1/6.
    const Vec4 axis = transform(p, 0, 0, 800);
    EXPECT_NEAR(axis.y / axis.w, 1.0f / 6.0f, 1e-6f);
}

TEST(Camera, ViewAnglesTurnTiltAndRoll) {
    struct Case {
        float a1, a2, a3;
        float px, py, pz; // offset from the target
        float vx, vy, vz; // in view space
    };
    const Case cases[] = {
        // a1 turns about the vertical axis.
        {900, 0, 0, 1, 0, 0, 0, 0, 799},
        {900, 0, 0, 0, 0, 1, 1, 0, 800},
        // a2 tilts: a quarter tilt looks straight down the y axis.
        {0, 900, 0, 0, -1, 0, 0, 0, 801},
        {0, 900, 0, 0, 0, 1, 0, -1, 800},
        // a3 rolls about the view axis.
        {0, 0, 900, 1, 0, 0, 0, -1, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << " " << c.a2 << " " << c.a3);
        camera cam;
        cam.set_view(0, 0, 0, c.a1, c.a2, c.a3);
        const Vec4 v = transform(cam.view, c.px, c.py, c.pz);
        EXPECT_NEAR(v.x, c.vx, 1e-3f);
        EXPECT_NEAR(v.y, c.vy, 1e-3f);
        EXPECT_NEAR(v.z, c.vz, 1e-3f);
    }
}

TEST(Camera, SetViewTwiceWithTheSameArgumentsChangesNothing) {
    camera cam;
    EXPECT_EQ(cam.set_view(10, 20, 30, 100.5f, -300.0f, 45.0f), 0);
    EXPECT_FLOAT_EQ(cam.angleA1, -100.5f);
    EXPECT_FLOAT_EQ(cam.angleA2, 300.0f);
    EXPECT_FLOAT_EQ(cam.angleA3, -45.0f);
    const int32_t stamp = cam.viewStamp;
    const int32_t global = g_cameraStamp;
    EXPECT_EQ(cam.set_view(10, 20, 30, 100.5f, -300.0f, 45.0f), 1);
    EXPECT_EQ(cam.viewStamp, stamp);
    EXPECT_EQ(g_cameraStamp, global);

    // Any one argument differing rebuilds.
    EXPECT_EQ(cam.set_view(10, 20, 30, 100.5f, -300.0f, 46.0f), 0);
    EXPECT_EQ(cam.viewStamp, global);
    EXPECT_EQ(cam.set_view(10, 21, 30, 100.5f, -300.0f, 46.0f), 0);
    // A fresh camera's own angles and target count as unchanged.
    camera fresh;
    EXPECT_EQ(fresh.set_view(1, 0, 0, 0, 0, 0), 1);
}

TEST(Camera, SetProjectionRebuildsBothOnlyWhenChanged) {
    camera cam;
    const int32_t view = cam.viewStamp, projection = cam.projectionStamp;
    const int32_t global = g_cameraStamp;
    EXPECT_EQ(cam.set_projection(640, 480, 800), 0);
    EXPECT_EQ(cam.viewStamp, view);
    EXPECT_EQ(cam.projectionStamp, projection);
    EXPECT_EQ(g_cameraStamp, global);

    EXPECT_EQ(cam.set_projection(1280, 720, 800), 0);
    EXPECT_EQ(cam.projectionStamp, global);
    EXPECT_EQ(cam.viewStamp, (global + 1) % CAMERA_STAMP_MODULUS);
    EXPECT_FLOAT_EQ(cam.projection.m[0][0], 1.25f);
    EXPECT_FLOAT_EQ(cam.projection.m[1][1], 2.2222222f);

    // The distance enters the view: the target moves to the new depth.
    cam.set_projection(1280, 720, 1000);
    const Vec4 target = transform(cam.view, 1, 0, 0);
    EXPECT_NEAR(target.z, 1000, 1e-3f);
}

TEST(Camera, NoDepthProjectionPutsEveryPointAtDepthZero) {
    camera cam;
    const int32_t view = cam.viewStamp;
    const int32_t global = g_cameraStamp;
    cam.rebuild_projection(true);
    EXPECT_EQ(cam.projectionStamp, global);
    EXPECT_EQ(cam.viewStamp, view);
    for (float z : {400.0f, 800.0f, 50000.0f}) {
        const Vec4 p = transform(cam.projection, 30, -40, z);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_FLOAT_EQ(p.w, z);
        EXPECT_FLOAT_EQ(p.x, 30 * 2.5f);
    }
    cam.rebuild_projection(false);
    EXPECT_GT(cam.projection.m[2][2], 1.0f);
}

TEST(Camera, StampsWrapToZero) {
    g_cameraStamp = CAMERA_STAMP_MODULUS - 1;
    camera cam;
    EXPECT_EQ(g_cameraStamp, 3);
    // 999999 and 0 were taken at construction, then 1 by the projection and
    // 2 by the view it rebuilt.
    EXPECT_EQ(cam.projectionStamp, 1);
    EXPECT_EQ(cam.viewStamp, 2);

    g_cameraStamp = CAMERA_STAMP_MODULUS - 1;
    cam.rebuild_view();
    EXPECT_EQ(cam.viewStamp, CAMERA_STAMP_MODULUS - 1);
    EXPECT_EQ(g_cameraStamp, 0);
    cam.rebuild_projection(false);
    EXPECT_EQ(cam.projectionStamp, 0);
    EXPECT_EQ(g_cameraStamp, 1);
}

TEST(Camera, OrientationBasisFollowsTheGivenAngles) {
    struct Case {
        float a1, a2, a3;
        float rows[3][3];
    };
    const Case cases[] = {
        {0, 0, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {900, 0, 0, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
        {0, 900, 0, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {0, 0, 900, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << " " << c.a2 << " " << c.a3);
        camera cam;
        cam.set_view(5, 5, 5, c.a1, c.a2, c.a3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(cam.orientation[i][j], c.rows[i][j], 1e-6f) << i << "," << j;
    }

    // Any mix of angles gives an orthonormal basis of determinant 1.
    camera cam;
    cam.set_view(0, 0, 0, 317, -1222, 95);
    const auto& o = cam.orientation;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float dot = o[i][0] * o[j][0] + o[i][1] * o[j][1] + o[i][2] * o[j][2];
            EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-5f);
        }
    const float det = o[0][0] * (o[1][1] * o[2][2] - o[1][2] * o[2][1]) -
                      o[0][1] * (o[1][0] * o[2][2] - o[1][2] * o[2][0]) +
                      o[0][2] * (o[1][0] * o[2][1] - o[1][1] * o[2][0]);
    EXPECT_NEAR(det, 1.0f, 1e-5f);
    EXPECT_NEAR(cam.cosA1, std::cos(317 * 3.14159265f / 1800), 1e-6f);
    EXPECT_NEAR(cam.sinA2, std::sin(-1222 * 3.14159265f / 1800), 1e-6f);
}

} // namespace
