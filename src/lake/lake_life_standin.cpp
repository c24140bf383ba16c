#include "lake/lake_life_standin.h"

#include <cstring>

#include "lake/lake.h"

void lake_precipitation_off(lake* target) {
    target->precipitation = 0;
}

void lake_precipitation_remove_timer(lake*) {}

void lake_set_precipitation(lake*) {}


void lake_view_release_batches(lake*, int32_t) {}

void lake_view_object_visibility(lake*, int32_t, uint8_t changedA[22], uint8_t changedB[22]) {
    std::memset(changedA, 0, 22);
    std::memset(changedB, 0, 22);
}

void lake_view_rebuild_batches(lake*, int32_t, int32_t) {}
