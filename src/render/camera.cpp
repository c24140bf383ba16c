/*
 * Turns a target, three angles and a viewing distance into Direct3D view and projection matrices.
 * The setters compare new input with the stored values and return early when nothing changed;
 * otherwise they store it and call the rebuild methods, which work from the stored members. Each
 * rebuild ends by taking a stamp from the counter shared by all cameras.
 */
#include "render/camera.h"

#include <cmath>

#include "render/matrix.h"

int32_t g_cameraStamp = 0;

namespace {

constexpr float PROJECTION_FAR = 1000000.0f;
// Lifts the picture by 1/12 of the viewport height.
constexpr float PROJECTION_LIFT = 0.16666667f;
constexpr float TENTH_DEGREE_TO_RADIANS = 3.14159265f / 1800.0f;

// Returns the value from before the advance; 999999 is followed by 0.
int32_t take_stamp() {
    const int32_t stamp = g_cameraStamp;
    g_cameraStamp = (stamp + 1) % CAMERA_STAMP_MODULUS;
    return stamp;
}

} // namespace

camera::camera() {
    viewStamp = take_stamp();
    projectionStamp = take_stamp();
    set_projection(640, 480, 800);
    for (int i = 0; i < 4; ++i)
        view.m[i][i] = 1.0f;
}

int camera::set_projection(int32_t width, int32_t height, int32_t dist) {
    if (width == viewportWidth && height == viewportHeight && dist == distance) return 0;
    viewportWidth = width;
    viewportHeight = height;
    distance = dist;
    rebuild_projection(false);
    // The view contains the distance too, so it goes stale together with the projection.
    rebuild_view();
    return 0;
}

void camera::rebuild_projection(bool noDepth) {
    const float d = static_cast<float>(distance);
    // At distance 800 and width 640 the near plane is 400 and m[0][0] is 1600 / 640 = 2.5, so x =
    // 320 at depth 800 lands on 1, the edge of the picture: one unit there covers one pixel.
    const float nearPlane = d / 2.0f;
    const float q = PROJECTION_FAR / (PROJECTION_FAR - nearPlane);
    D3DMATRIX p;
    // A zero viewport gives infinities, as the division would on the device.
    p.m[0][0] = nearPlane * 4.0f / static_cast<float>(viewportWidth);
    p.m[1][1] = nearPlane * 4.0f / static_cast<float>(viewportHeight);
    p.m[2][2] = noDepth ? 0.0f : q;
    p.m[2][3] = 1.0f;
    p.m[3][2] = noDepth ? 0.0f : -q * nearPlane;
    matrix_from_position_angles(&projection.m[0][0], &p.m[0][0], 0.0f, PROJECTION_LIFT, 0.0f, 0.0f,
                                0.0f, 0.0f, MATRIX_ORDER_ZYX_T);
    projectionStamp = take_stamp();
}

int camera::set_view(int32_t x, int32_t y, int32_t z, float a1, float a2, float a3) {
    if (x == targetX && y == targetY && z == targetZ && a1 == -angleA1 && a2 == -angleA2 &&
        a3 == -angleA3)
        return 1;
    targetX = x;
    targetY = y;
    targetZ = z;
    angleA1 = -a1;
    angleA2 = -a2;
    angleA3 = -a3;

    cosA1 = std::cos(a1 * TENTH_DEGREE_TO_RADIANS);
    sinA1 = std::sin(a1 * TENTH_DEGREE_TO_RADIANS);
    cosA2 = std::cos(a2 * TENTH_DEGREE_TO_RADIANS);
    sinA2 = std::sin(a2 * TENTH_DEGREE_TO_RADIANS);
    cosA3 = std::cos(a3 * TENTH_DEGREE_TO_RADIANS);
    sinA3 = std::sin(a3 * TENTH_DEGREE_TO_RADIANS);
    orientation_rows(cosA1, sinA1, cosA2, sinA2, cosA3, sinA3, orientation);

    rebuild_view();
    return 0;
}

void camera::rebuild_view() {
    float look[16];
    // Angles go in as fractions of a half turn: a given a1 of 900 is stored as -900 and becomes
    // 0.5, while an a3 of 900 becomes -0.5.
    matrix_from_position_angles(
        look, nullptr, static_cast<float>(-targetX), static_cast<float>(-targetY),
        static_cast<float>(-targetZ), angleA1 * (-1.0f / 1800.0f),
        (angleA2 + 1800.0f) * (-1.0f / 1800.0f), angleA3 * (1.0f / 1800.0f), MATRIX_ORDER_T_ZYX);
    float* v = &view.m[0][0];
    matrix_from_position_angles(v, look, 0.0f, 0.0f, static_cast<float>(-distance), 0.0f, 0.0f,
                                0.0f, MATRIX_ORDER_ZYX_T);
    matrix_flip_z(v);
    viewStamp = take_stamp();
}
