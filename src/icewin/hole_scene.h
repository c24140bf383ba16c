#pragma once
// The 3D scene in the hole: its fixed camera and the one conversion of the
// pose's values (rod position, lure and fish placement) into scene units.
//
// The camera looks down at the hole: the water's surface on the hole's
// axis, (0, 250, 0) (the lure's and fish's clip height), falls on the
// line's water-entry box, and the base set's lure placement (0, 430, 0)
// lies just under it. The pose measures positions at five times the
// scene's scale (the rod model's own 0.2), about the base set: the lure
// at rest (2270 pose units above its base) hangs a little above the water,
// and the rod's jig travel keeps the tip over the hole. The rod stands
// where its tip, at the base set's angles, holds the lure at rest.

#include <cstdint>

#include "icewin/tackle_sidebar.h"

class RodModel;

// The camera: its target, angles (tenths of a degree) and projection.
constexpr int32_t HOLE_CAMERA_X = 359, HOLE_CAMERA_Y = -1615, HOLE_CAMERA_Z = -1450;
constexpr int32_t HOLE_CAMERA_TURN = 49, HOLE_CAMERA_TILT = -474, HOLE_CAMERA_ROLL = 0;
constexpr int32_t HOLE_PROJECTION_W = 444, HOLE_PROJECTION_H = 375, HOLE_PROJECTION_D = 800;
// Scene units per pose unit.
constexpr double HOLE_POSE_SCALE = 0.2;
// Where the water's surface lies on the hole's axis (scene height).
constexpr int32_t HOLE_WATER_LEVEL = 250;
// The merged rod's draw scale: the pose's own unit, so that the rod's jig
// travel (rest and base sets) keeps its tip over the hole.
constexpr float HOLE_ROD_SCALE = 0.2f;

struct ScenePoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A lure or fish placement (x, height value, z) in the scene.
ScenePoint hole_scene_lure(const int32_t placement[3], const RodPlacement& base);
// The lure at rest for this base set: its height value 2270 (6-inch hole)
// or 2240 (4-inch hole) above the base.
ScenePoint hole_scene_lure_at_rest(const RodPlacement& base, int32_t holeSize);

// The rod's place in the scene for the current pose. anchor: where the pose
// of the reset (rest x and z, base height) puts the rod.
ScenePoint hole_scene_rod(const RodPlacement& current, const RodPlacement& rest,
                          const RodPlacement& base, const ScenePoint& anchor);
// The anchor for a rod model: placed at the origin with the base set's
// angles, its tip end at the lure at rest. Leaves the model placed there
// (the next draw places it again).
ScenePoint hole_scene_rod_anchor(RodModel* rod, const RodPlacement& base, int32_t holeSize);

// The opacity of the snow in the hole: the view's snow level against heavy
// snow in full daylight (0.1); full without a game.
float hole_snow_opacity(bool gameRuns, float snowLevel);
