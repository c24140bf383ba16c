#pragma once
// Stand-in for the areas of area games until they are built: an area is a
// stretch of the game's elapsed seconds; none are planned, so every catch
// lies in an area.

#include <cstdint>

class GameArea {
public:
    int32_t start = 0; // elapsed seconds
    int32_t end = 0;
};
