#pragma once
// The 3D scene in the hole: its fixed camera and the one conversion of the
// pose's values (rod position, lure and fish placement) into scene units.
//
// The camera looks down at the hole: the water's surface on the hole's
// axis, (0, 250, 0) (the lure's and fish's clip height), falls on the
// line's water-entry box, and the base set's lure placement (0, 430, 0)
// lies just under it. The pose measures positions at five times the
// scene's scale, about the base set: the lure at rest (2270 pose units
// above its base) hangs a little above the water. The rod's position is
// where its tip stands: at the reset's pose it holds the lure at rest, so
// a full-size rod reaches in from the view's side at any angle while the
// jig's travel keeps the tip over the hole.

#include <cstdint>

#include "icewin/tackle_sidebar.h"

class Hier_obj;
class RodModel;

// The camera: its target, angles (tenths of a degree) and projection.
constexpr int32_t HOLE_CAMERA_X = 359, HOLE_CAMERA_Y = -1615, HOLE_CAMERA_Z = -1450;
constexpr int32_t HOLE_CAMERA_TURN = 49, HOLE_CAMERA_TILT = -474, HOLE_CAMERA_ROLL = 0;
constexpr int32_t HOLE_PROJECTION_W = 444, HOLE_PROJECTION_H = 375, HOLE_PROJECTION_D = 800;
// Scene units per pose unit.
constexpr double HOLE_POSE_SCALE = 0.2;
// Where the water's surface lies on the hole's axis (scene height).
constexpr int32_t HOLE_WATER_LEVEL = 250;
// The merged rod's draw scale: long enough to reach in over the hole from
// the view's edge.
constexpr float HOLE_ROD_SCALE = 0.6f;
// The view is a close look into the hole: the lure and a hooked fish are
// drawn this much larger than their models, so that the lure at the view
// depth is seen whole and a 30 cm perch hangs about a third of the hole's
// width long.
constexpr double HOLE_LURE_SCALE = 3.0;
constexpr double HOLE_FISH_SCALE = 1.2;
// The fish at the hole lies across the view, its nose to the left (its body
// over the hole's water from the hook at its mouth) and its back up: turned
// by this many degrees about the line of sight from hanging straight down.
// Its own first angle turns it about its length: at 90 its side faces a
// level view (so the record pictures hang it on their scale and a
// fisherman holds it up), but the hole's camera looks down into the hole
// at 47 degrees, so the angle is turned by HOLE_FISH_TURN to face the
// camera: through the whole swing (49..135 for a small fish, 64..84 for a
// big one) it shows its side, belly down, from a little below to well from
// above, and never its bare back or belly.
constexpr int32_t HOLE_FISH_ACROSS = 90;
constexpr int32_t HOLE_FISH_TURN = -135;
// The flashlight's spot in the hole view, its radius by the view's width:
// lit as on the ice, it fades into the night at twice the radius, so that
// it lights a part of the hole and the rest of the view stays in the night.
constexpr double HOLE_FLASHLIGHT_SPOT = 0.16;

struct ScenePoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A lure or fish placement (x, height value, z) in the scene.
ScenePoint hole_scene_lure(const int32_t placement[3], const RodPlacement& base);
// The lure at rest for this base set: its height value 2270 (6-inch hole)
// or 2240 (4-inch hole) above the base.
ScenePoint hole_scene_lure_at_rest(const RodPlacement& base, int32_t holeSize);

// Where the rod's tip stands for the current pose: the pose places the
// tip, so that a full-size rod reaches in over the hole from the view's
// side whatever its angles; at the reset's pose (rest x and z, base height)
// it holds the lure at rest, and the jig's lift moves it up and down there.
ScenePoint hole_scene_rod_tip(const RodPlacement& current, const RodPlacement& rest,
                              const RodPlacement& base, int32_t holeSize);
// The rod model's place for the current pose and angles: its tip on
// hole_scene_rod_tip. Leaves the model placed at the origin (the next draw
// places it again).
ScenePoint hole_scene_rod(RodModel* rod, const RodPlacement& current, const RodPlacement& rest,
                          const RodPlacement& base, int32_t holeSize);

// ---- under the water ----
// The lure and fish are drawn twice: the part under the water's surface
// seen through the water (dimmed and tinted by it), then the part above it
// in the open light. A lure down on the line sits where the view looks: at
// its placement when it is at the view depth, higher when shallower, a
// little lower when deeper, always under the surface.

// Scene height per centimetre of lure depth off the view depth.
constexpr double HOLE_DEPTH_UNITS_PER_CM = 3.0;
// The shallowest a lure on the line is drawn: far enough under the surface
// that none of it pokes through.
constexpr int32_t HOLE_UNDER_WATER_TOP = HOLE_WATER_LEVEL + 80;
// How far under its placement a lure deeper than the view depth may go
// (the hole's rim hides anything lower).
constexpr int32_t HOLE_UNDER_WATER_REACH = 30;

// Where a lure or fish at placement `at` is drawn for the lure depth and the
// view depth (cm): unchanged at the surface (depth 0) or out of the water.
ScenePoint hole_scene_in_water(const ScenePoint& at, int32_t lureDepth, int32_t viewDepth);
// How clearly the water lets the lure be seen, 0.25..1: fully near the
// surface and at the view depth, less the farther it is from both.
double hole_water_clarity(int32_t lureDepth, int32_t viewDepth);
// Which side of the surface a model keeps: the water side (under) or the
// open side. Every part and the merged mesh take it.
void hole_model_keep_side(Hier_obj* model, bool underWater);
// Draws a lure or fish model at the point with the angles: under the water
// through it (clarity), then above it; the model keeps the open side after.
void hole_draw_through_water(Hier_obj* model, const ScenePoint& at, const float angles[3],
                             const int32_t light[3], double clarity);

// The line's colour (5-6-5) under the water: faded into the water's blue,
// less where the water is clear.
uint16_t hole_line_under_water(uint16_t colour565, double clarity);

// The opacity of the snow in the hole: the view's snow level against heavy
// snow in full daylight (0.1); full without a game.
float hole_snow_opacity(bool gameRuns, float snowLevel);
