#pragma once
// The orbit camera of every 3D view: a target point, three angles and a
// viewing distance, with the ready view and projection matrices for the
// device. Each rebuild takes a change stamp from g_cameraStamp, so a model
// that remembers the stamps it last used knows when to send new matrices.
// No locks: a camera belongs to the view that drives it.

#include <cstdint>

#include "platform/d3d/d3d_types.h"

using platform::D3DMATRIX;

// Shared by all cameras; every rebuild takes its value and advances it
// modulo CAMERA_STAMP_MODULUS.
extern int32_t g_cameraStamp;
constexpr int32_t CAMERA_STAMP_MODULUS = 1000000;

class camera {
public:
    // Target (1, 0, 0), no angles, a 640 x 480 viewport at distance 800.
    camera();
    camera(const camera&) = delete;
    camera& operator=(const camera&) = delete;

    // Stores the viewport and the distance and rebuilds the projection and
    // the view; nothing when all three are unchanged. Returns 0.
    int set_projection(int32_t width, int32_t height, int32_t distance);
    // Rebuilds the projection from the stored values. With noDepth every
    // point gets depth 0 (geometry drawn without depth).
    void rebuild_projection(bool noDepth);
    // Target in world units, angles in tenths of a degree (a1 turns about the
    // vertical axis, a2 tilts, a3 rolls). Returns 1 when nothing changed
    // (nothing rebuilt), else 0.
    int set_view(int32_t x, int32_t y, int32_t z, float a1, float a2, float a3);
    void rebuild_view();

    int32_t viewStamp;
    int32_t projectionStamp;
    // Of the angles last given to set_view.
    float cosA1 = 1.0f, cosA2 = 1.0f, sinA1 = 0.0f, sinA2 = 0.0f, cosA3 = 1.0f, sinA3 = 0.0f;
    // Rows of the basis of the angles (the same rows obj_3d::place turns by).
    float orientation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int32_t targetX = 1, targetY = 0, targetZ = 0;
    // Stored negated: the given tenths of a degree times -1.
    float angleA1 = 0.0f, angleA2 = 0.0f, angleA3 = 0.0f;
    int32_t viewportWidth = 0, viewportHeight = 0;
    int32_t distance = 0;
    D3DMATRIX view;
    D3DMATRIX projection;
};
