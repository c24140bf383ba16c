#pragma once
// The lake's block map as the fish see it: water, depths, bottom types,
// water blocks and the lake's extent, answered by the lake.

#include "lake/lake_fish.h"

class lake;

class LakeFishMap : public FishLakeMap {
public:
    explicit LakeFishMap(const lake* owner) : owner_(owner) {}

    bool isWater(int32_t x, int32_t y) const override;
    int32_t depthAt(int32_t x, int32_t y) const override;
    int32_t blockWaterDepth(int32_t x, int32_t y) const override;
    uint8_t bottomType(int32_t x, int32_t y) const override;
    int32_t width() const override;
    int32_t height() const override;
    int32_t waterBlockCount() const override;
    void waterBlockCentre(int32_t index, int32_t* x, int32_t* y) const override;
    // Area -1 is the current area of the lake's game; no other is known.
    bool gameAreaCorners(int32_t area, FishPoint corners[4]) const override;

private:
    const lake* owner_;
};
