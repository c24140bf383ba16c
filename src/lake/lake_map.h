#pragma once
// The lake's block map: two 8-bit pictures with one byte per map sample, 600
// lake units apart. Depth-map byte: bit 0x10 land; low 4 bits the land level
// (the land stands 250 units per level above the ice) or the water's depth
// index; bit 0x20 the diagonal of the block that begins at the sample. Type
// map byte: the low 3 bits are the ground kind (1 road).

#include <cstdint>
#include <memory>
#include <vector>

#include "render/pcx.h"

constexpr int32_t LAKE_BLOCK_SIZE = 600;
constexpr int32_t LAKE_LEVEL_HEIGHT = 250;
constexpr uint8_t DEPTH_LAND = 0x10;
constexpr uint8_t DEPTH_DIAGONAL = 0x20;
constexpr uint8_t DEPTH_INDEX_MASK = 0x0F;
constexpr uint8_t DEPTH_BLANK_SAMPLE = 0x30; // land of level 0 with the diagonal flag
constexpr int32_t LAKE_FALLBACK_MAP_SIZE = 22;
// Lake files come from other machines: a map larger than this a side (10000
// areas) is refused like an unreadable one, so a small file cannot make the
// lake allocate areas without end.
constexpr int32_t LAKE_MAX_MAP_SIDE = 1000;

struct LakePoint {
    int32_t x = 0, y = 0;
};

class LakeMap {
public:
    // A blank map: every depth sample 0x30, every type 0.
    LakeMap(int32_t width, int32_t height);
    LakeMap(const LakeMap&) = delete;
    LakeMap& operator=(const LakeMap&) = delete;

    // Replaces both pictures from files (type file may be null); always 0.
    // An unreadable depth picture (or one above LAKE_MAX_MAP_SIDE) becomes a
    // 22 x 22 map of water of depth index 0; the map is then widened to whole 10 x 10-sample areas.
    int load(const char* depthFile, const char* typeFile);
    int buildWaterBlocks();

    int isWaterSample(int32_t i, int32_t j) const;
    int sampleLandHeight(int32_t i, int32_t j) const;
    int sampleDepthIndex(int32_t i, int32_t j) const;
    int depthIndexAt(int32_t x, int32_t y) const;
    int landHeightAt(int32_t x, int32_t y) const;
    // The raw bytes with the clamped sample access.
    uint8_t depthByte(int32_t i, int32_t j) const;
    uint8_t groundKind(int32_t i, int32_t j) const;
    // The whole type byte (the bottom the fish see: kind bits 0..2 and 3..5).
    uint8_t typeByte(int32_t i, int32_t j) const;

    int32_t width() const { return depthMap.width; }
    int32_t height() const { return depthMap.height; }

    pcx depthMap;
    pcx typeMap;
    int32_t xExtent = 0;
    int32_t yExtent = 0;
    int32_t waterBlockCount = 0;
    std::vector<LakePoint> waterBlocks; // block centres

private:
    int32_t clampColumn(int32_t i) const;
    int32_t clampRow(int32_t j) const;
    void setExtents();
};
