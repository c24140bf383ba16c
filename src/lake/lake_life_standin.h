#pragma once
// Stand-in for the lake's life until the later lake issues replace it: the
// scenery built at load (sky, trees, ambience, power-line wires), weather
// particles, route finding and the view's per-area render batches. Nothing
// here draws or moves; the lake calls these at the points where the real
// services run.

#include <cstdint>

class Game;
class lake;
class ThreadTask;

// Precipitation: off at build, its timer entry removed at teardown, set from
// the game when the game is attached.
void lake_precipitation_off(lake* target);
void lake_precipitation_remove_timer(lake* target);
void lake_set_precipitation(lake* target);

// The view's area batches.
void lake_view_release_batches(lake* target, int32_t area);
// Object visibility of an area: fills two 22-entry change arrays.
void lake_view_object_visibility(lake* target, int32_t area, uint8_t changedA[22],
                                 uint8_t changedB[22]);
void lake_view_rebuild_batches(lake* target, int32_t area, int32_t level);
