#pragma once
// Stand-in for the game's weather record until the game session replaces
// it: the integer fields the lake reads.

#include <cstdint>

struct WeatherState {
    int32_t windSpeed = 0;
    int32_t windDirection = 0; // 0..7
    int32_t cloudKind = 0;     // 0 cloudy, 1 half, 2 clear
    int32_t precipitation = 0; // 0 none, 1 light snow, 2 heavy snow
    int32_t snow = 0;          // snow on the ground; 1 and 2 load the snowy scenery
    int32_t iceKind = 0;       // 1 slippery ice
};
