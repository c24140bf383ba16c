#pragma once
// The lake view's state kept in the lake: the pick mode and sky view the
// on-ice view sets each frame, the picked ground point, the camera of the
// last full update, the guide arrows and the night layer's light cone.

#include <cstdint>
#include <vector>

#include "render/primitives_2d.h"

constexpr int32_t PICK_ICE = 0;     // intersect with the ground, stopping on water
constexpr int32_t PICK_BOTTOM = 1;  // down to the lake bottom
constexpr int32_t PICK_PLANE = 2;   // the ice plane only
constexpr int32_t PICK_TERRAIN = 3; // march along the ray over the terrain (sky view)

// The points of the view frame object (the lake's viewLines).
constexpr int32_t VIEW_FRAME_NEAR = 0; // four near corners
constexpr int32_t VIEW_FRAME_EYE = 4;
constexpr int32_t VIEW_FRAME_POINTER = 5;
constexpr int32_t VIEW_FRAME_FAR = 6; // four far corners
constexpr int32_t VIEW_FRAME_POINTS = 10;

struct LakeViewState {
    int32_t pickMode = PICK_ICE;
    uint8_t skyView = 0;
    int32_t pointerX = 0, pointerY = 0; // pixels
    int32_t pickedX = 0, pickedY = 0;
    uint8_t pickHit = 0;
    int32_t iceBounds[4] = {-20000, -20000, 2147483647, 2147483647}; // min x, min y, max x, max y
    float lastAngles[3] = {-1.0f, -1.0f, -1.0f};
    int32_t lastStamp = -1;
    uint8_t valid = 0;
    int32_t cableGrey = 0;
    // The flashlight cone: its inputs and the pre-transformed fan.
    float coneAlpha = -1.0f;
    int32_t coneRadius = -1, coneSegments = -1;
    std::vector<BatchVertex> cone;
    std::vector<uint16_t> coneIndices;
    int32_t glowStamp = 0;
    // Where the last glow was placed: position, angles (degrees) and the
    // stamp of the placement (0..999999, wrapping).
    int32_t glowPlace[3] = {0, 0, 0};
    int32_t glowAngles[3] = {0, 0, 0};
};

// The offset of a glow carried by an animated figure: the hands' pose values
// (parts 7 and 8) push the light out along the heading (radians) and turn it.
class Hier_obj;
struct GlowOffset {
    int32_t dx = 0, dy = 0;
    float extraHeading = 0.0f;
};
GlowOffset glow_offset(const Hier_obj* figure, double heading);
// The heading (degrees) a placed object's ground shadow is drawn with: the
// light's, turned back by the mean turn of a figure's hands (parts 7 and 8)
// so that an animated model's shadow follows its pose.
float placed_shadow_heading(int32_t lightHeading, const Hier_obj* figure);

// Whether mesh i of an area's distant layer shows for the area's direction
// flags: seen along one axis only every other mesh stands out.
bool distant_mesh_shown(int32_t directionFlags, int32_t index);

// A team member's route shown as arrows: from, to in lake units.
struct LakeRouteSlot {
    uint8_t shown = 0;
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
};

// The arrows that lead the player toward the game area.
struct LakeAreaPointer {
    uint8_t shown = 0;
    int32_t from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
};

// The four dome weights of the sky blend: dome index (row x 3 + column) and
// alpha; a weight of 0 is not drawn.
struct SkyBlend {
    int32_t dome[4] = {0, 0, 0, 0};
    double weight[4] = {0, 0, 0, 0};
};
// cloud kinds 0..2 (the next one and the ms to its change, -1 none) and the
// daylight level 0.2..1.0.
SkyBlend sky_blend(int32_t cloudKind, int32_t nextCloudKind, int32_t msToChange, double light);

// The picked ground point (x, y) and its hit flag, read by the on-ice input.
extern int32_t g_pickedGround[3];

// The on-ice view's call: draws the current lake for the camera.
class camera;
void lake_draw(camera* view, const int32_t* lightPosition, const int32_t* lightDirection,
               bool lightSpot, int32_t spotX, int32_t spotY, void (*after)(void*), void* data);
// The area pointer of the current lake (points x, y, z, or null).
void lake_set_area_pointer(bool shown, const int32_t* from, const int32_t* to);
// Marks every terrain and cable mesh changed (after a display reset).
void lake_mark_meshes_changed();
