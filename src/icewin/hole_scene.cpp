/*
 * Turns pose values into scene points and draws the lure or fish as seen through the water.
 * Placements are scaled about the base set's lure point, and the rod tip is hung from the resting
 * lure, so both share one anchor. Scene height grows downwards, so a larger y lies deeper. The
 * drawing runs in two clipped passes split at the water level, the first under temporarily changed
 * global light.
 */
#include "icewin/hole_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "icewin/rod_model.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/render_state.h"

namespace {

// Maps the pivot (ox, oy, oz) exactly onto at; other points keep a fifth of their offset from it.
ScenePoint about(double x, double y, double z, double ox, double oy, double oz,
                 const ScenePoint& at) {
    return {at.x + (x - ox) * HOLE_POSE_SCALE, at.y + (y - oy) * HOLE_POSE_SCALE,
            at.z + (z - oz) * HOLE_POSE_SCALE};
}

} // namespace

ScenePoint hole_scene_lure(const int32_t placement[3], const RodPlacement& base) {
    const ScenePoint origin{static_cast<double>(base.lure[0]), static_cast<double>(base.lure[1]),
                            static_cast<double>(base.lure[2])};
    return about(placement[0], placement[1], placement[2], origin.x, origin.y, origin.z, origin);
}

ScenePoint hole_scene_lure_at_rest(const RodPlacement& base, int32_t holeSize) {
    // Subtracting raises the lure: with a base height of 430 and the 6-inch hole, 2270 * 0.2 = 454
    // units up gives scene y -24, above the water at 250.
    const int32_t rest[3] = {base.lure[0], base.lure[1] - (holeSize == 0 ? 2240 : 2270),
                             base.lure[2]};
    return hole_scene_lure(rest, base);
}

ScenePoint hole_scene_rod_tip(const RodPlacement& current, const RodPlacement& rest,
                              const RodPlacement& base, int32_t holeSize) {
    // The pivot mixes two poses, x and z from rest but height from base, so lifting from the base
    // height moves the tip off the resting lure.
    return about(current.x, current.height, current.z, rest.x, base.height, rest.z,
                 hole_scene_lure_at_rest(base, holeSize));
}

ScenePoint hole_scene_rod(RodModel* rod, const RodPlacement& current, const RodPlacement& rest,
                          const RodPlacement& base, int32_t holeSize) {
    const ScenePoint tipAt = hole_scene_rod_tip(current, rest, base, holeSize);
    double tip[3] = {};
    if (!rod) return tipAt;
    const int32_t light[3] = {0, 50, -100};
    // Drawn at the origin first, so the tip position read back is the tip's offset for these
    // angles; subtracting it below puts the tip on tipAt.
    rod->draw(0, 0, 0, light, 1, current.turn * 0.01, current.tilt * 0.01, current.roll * 0.01);
    if (!rod->tipEndWorld(tip)) return tipAt;
    return {tipAt.x - tip[0], tipAt.y - tip[1], tipAt.z - tip[2]};
}

ScenePoint hole_scene_in_water(const ScenePoint& at, int32_t lureDepth, int32_t viewDepth) {
    if (lureDepth <= 0 || at.y <= HOLE_WATER_LEVEL) return at;
    ScenePoint out = at;
    // Keeps the lower clamp bound from passing the upper one when the placement lies less than 50
    // units above HOLE_UNDER_WATER_TOP.
    const double top = std::min<double>(HOLE_UNDER_WATER_TOP, at.y);
    out.y = std::clamp(at.y + (lureDepth - viewDepth) * HOLE_DEPTH_UNITS_PER_CM, top,
                       at.y + HOLE_UNDER_WATER_REACH);
    return out;
}

double hole_water_clarity(int32_t lureDepth, int32_t viewDepth) {
    if (lureDepth <= 0) return 1.0;
    // The nearer of surface and view depth counts: lure 60, view 100 gives 40 and clarity 0.6.
    const int32_t off = std::min(std::abs(lureDepth - viewDepth), lureDepth);
    return std::clamp(1.0 - off / 100.0, 0.25, 1.0);
}

void hole_model_keep_side(Hier_obj* model, bool underWater) {
    if (!model) return;
    // The clip plane keeps direction x height + offset >= 0.
    auto keep = [&](obj_3d* m) {
        if (!m) return;
        m->clipByHeight = 1;
        // Under water the test is y - 250 >= 0, otherwise 250 - y >= 0.
        m->clipDirection = underWater ? 1.0f : -1.0f;
        m->clipHeight = underWater ? -HOLE_WATER_LEVEL : HOLE_WATER_LEVEL;
    };
    for (Hier_part* part : model->parts)
        if (part) keep(part->model);
    keep(model->mergedMesh);
}

namespace {

// The light seen through the water: the day's colour shifted to the water's
// blue-green and dimmed by the clarity, for the draws under the surface.
class WaterLight {
public:
    // Saves the global light before the body changes it; the destructor puts it back.
    explicit WaterLight(double clarity) : colour_(g_lightColour), level_(g_lightLevel) {
        const double k = 0.55 + 0.45 * std::clamp(clarity, 0.0, 1.0);
        g_lightColour.r = colour_.r * 0.65 * k;
        g_lightColour.g = colour_.g * 0.9 * k;
        g_lightColour.b = colour_.b * k;
        // The light takes its colour only below full daylight.
        g_lightLevel = std::min(level_, 0.999);
    }
    ~WaterLight() {
        g_lightColour = colour_;
        g_lightLevel = level_;
    }
    WaterLight(const WaterLight&) = delete;
    WaterLight& operator=(const WaterLight&) = delete;

private:
    LightColour colour_;
    double level_;
};

} // namespace

void hole_draw_through_water(Hier_obj* model, const ScenePoint& at, const float angles[3],
                             const int32_t light[3], double clarity) {
    if (!model) return;
    const float x = static_cast<float>(at.x), y = static_cast<float>(at.y),
                z = static_cast<float>(at.z);
    {
        // The inner block ends this light before the open-air pass.
        const WaterLight water(clarity);
        hole_model_keep_side(model, true);
        model->draw(x, y, z, angles[0], angles[1], angles[2], light);
    }
    hole_model_keep_side(model, false);
    model->draw(x, y, z, angles[0], angles[1], angles[2], light);
}

uint16_t hole_line_under_water(uint16_t colour565, double clarity) {
    // The line keeps 35 to 75 percent of its own colour.
    const double k = 0.35 + 0.4 * std::clamp(clarity, 0.0, 1.0);
    // Towards the water's deep blue (0x103070) by the clarity.
    const auto mix = [&](int32_t line, int32_t water) {
        return static_cast<int32_t>(line * k + water * (1.0 - k));
    };
    // The shifts cut the 8-bit water channels to 5-6-5 widths; a white line's red at clarity 1
    // becomes 31 * 0.75 + 2 * 0.25, cut to 23.
    const int32_t r = mix((colour565 >> 11) & 31, 0x10 >> 3);
    const int32_t g = mix((colour565 >> 5) & 63, 0x30 >> 2);
    const int32_t b = mix(colour565 & 31, 0x70 >> 3);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

float hole_snow_opacity(bool gameRuns, float snowLevel) {
    if (!gameRuns) return 1.0f;
    // A level of 0.05 gives half opacity.
    return std::clamp(snowLevel / 0.1f, 0.0f, 1.0f);
}
