#pragma once
// The lake's scenery built once at load: the nine sky domes, the route
// arrows and route and area lines, the distant tree walls (in each area's
// tree list) and the power-line cables (in each area's cable mesh).

#include <cstdint>

class obj_3d;

constexpr int32_t SKY_DOMES = 9;   // row x 3 + column; rows day, dusk, night
constexpr int32_t LINE_MODELS = 6; // three arrows, the route line, two area lines
constexpr int32_t SKY_RADIUS = 200000;
constexpr int32_t SKY_BELOW_ICE = 30000;

struct LakeScenery {
    uint8_t built = 0;
    obj_3d* skyDomes[SKY_DOMES] = {};
    obj_3d* lineModels[LINE_MODELS] = {};
};

// Tree groups of the distant walls.
constexpr int32_t TREE_GROUPS = 4; // pine, spruce, birch, oak
// The tree group of an object kind; -1 for other kinds.
int32_t tree_group_of_kind(int32_t kind);
// The height of a cable at relative position u along a wire from height a to
// height b over the horizontal span: the straight line sagging 5 % of the
// span in the middle.
double cable_height(double a, double b, double u, double span);
