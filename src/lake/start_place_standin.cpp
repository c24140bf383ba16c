/*
 * Answers false for a null lake or a place without a start area.
 */
#include "lake/start_place_standin.h"

#include "lake/lake.h"
#include "lake/start_area.h"

bool lake_in_start_area(const lake* lk, int32_t place, int32_t x, int32_t y) {
    if (!lk) return false;
    const StartArea* area = lk->startArea(place);
    return area && start_area_contains(*area, x, y);
}
