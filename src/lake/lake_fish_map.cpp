/*
 * Answers the fish code's terrain questions by passing them on to the owning lake, and turns game
 * areas into corner points for the random-point search. Both depth queries share one lake call,
 * whose last argument chooses between the interpolated depth and the block's own. Until the lake
 * has a map, the block queries answer 0.
 */
#include "lake/lake_fish_map.h"

#include "lake/lake.h"
#include "lake/lake_game.h"

bool LakeFishMap::isWater(int32_t x, int32_t y) const {
    return owner_->is_water(x, y) != 0;
}

int32_t LakeFishMap::depthAt(int32_t x, int32_t y) const {
    return owner_->depth_at(x, y, true);
}

int32_t LakeFishMap::blockWaterDepth(int32_t x, int32_t y) const {
    return owner_->depth_at(x, y, false);
}

uint8_t LakeFishMap::bottomType(int32_t x, int32_t y) const {
    // Negative coordinates are refused before the division, because integer division rounds
    // towards zero and x = -1 would otherwise count as column 0.
    if (!owner_->map || x < 0 || y < 0) return 0;
    return owner_->map->typeByte(x / LAKE_BLOCK_SIZE, y / LAKE_BLOCK_SIZE);
}

int32_t LakeFishMap::width() const {
    return owner_->xExtent;
}

int32_t LakeFishMap::height() const {
    return owner_->yExtent;
}

int32_t LakeFishMap::waterBlockCount() const {
    return owner_->map ? static_cast<int32_t>(owner_->map->waterBlocks.size()) : 0;
}

void LakeFishMap::waterBlockCentre(int32_t index, int32_t* x, int32_t* y) const {
    if (!owner_->map || index < 0 ||
        static_cast<size_t>(index) >= owner_->map->waterBlocks.size()) {
        *x = *y = 0;
        return;
    }
    const LakePoint& p = owner_->map->waterBlocks[static_cast<size_t>(index)];
    *x = p.x;
    *y = p.y;
}

namespace {

void area_corners(const int32_t (*area)[2], FishPoint corners[4]) {
    for (int k = 0; k < 4; ++k)
        corners[k] = FishPoint{area[k][0], area[k][1], 0};
}

} // namespace

bool LakeFishMap::gameAreaCorners(int32_t area, FishPoint corners[4]) const {
    int32_t current[4][2];
    if (area != -1 || !owner_->game || !owner_->game->currentAreaCorners(current)) return false;
    area_corners(current, corners);
    return true;
}

// A null area is passed on as -1, the one id that gameAreaCorners answers, with the running game's
// current area.
int lake::random_point_in_game_area(FishPoint* point, const int32_t (*area)[2]) const {
    if (!area) return fish.random_point_in_game_area(point, -1);
    FishPoint corners[4];
    area_corners(area, corners);
    return fish.random_point_in_corners(point, corners);
}
