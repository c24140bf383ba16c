#include "icewin/hole_scene.h"

#include <algorithm>

#include "icewin/rod_model.h"

namespace {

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
    const int32_t rest[3] = {base.lure[0], base.lure[1] - (holeSize == 0 ? 2240 : 2270),
                             base.lure[2]};
    return hole_scene_lure(rest, base);
}

ScenePoint hole_scene_rod(const RodPlacement& current, const RodPlacement& rest,
                          const RodPlacement& base, const ScenePoint& anchor) {
    return about(current.x, current.height, current.z, rest.x, base.height, rest.z, anchor);
}

ScenePoint hole_scene_rod_anchor(RodModel* rod, const RodPlacement& base, int32_t holeSize) {
    const ScenePoint lure = hole_scene_lure_at_rest(base, holeSize);
    double tip[3] = {};
    if (!rod) return lure;
    const int32_t light[3] = {0, 50, -100};
    rod->draw(0, 0, 0, light, 1, base.turn * 0.01, base.tilt * 0.01, base.roll * 0.01);
    if (!rod->tipEndWorld(tip)) return lure;
    return {lure.x - tip[0], lure.y - tip[1], lure.z - tip[2]};
}

float hole_snow_opacity(bool gameRuns, float snowLevel) {
    if (!gameRuns) return 1.0f;
    return std::clamp(snowLevel / 0.1f, 0.0f, 1.0f);
}
