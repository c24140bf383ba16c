#pragma once
// Stand-in for the areas of area games until they are built: an area is a
// rectangle of the lake that is active over a stretch of the game's elapsed
// seconds. None are planned, so without areas every catch lies in one.

#include <cstdint>

class GameArea {
public:
    int32_t start = 0; // elapsed seconds
    int32_t end = 0;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // lake units, bounds included
};
