#pragma once
// Stand-in for the start-place test of the lake's life until it is built:
// the point lies strictly inside the start area of the place (inside the
// ellipse of a round one). Whether the spot is on land or on the ice the
// area allows is not tested yet.

#include <cstdint>

class lake;

bool lake_in_start_area(const lake* lk, int32_t place, int32_t x, int32_t y);
