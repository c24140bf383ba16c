#include "lake/lake_map.h"

#include <algorithm>

#include "core/debug_log.h"

namespace {

// A picture widened (or heightened) to the next multiple of 10.
void pad_to_tens(pcx& image, uint8_t fill) {
    if (!image.data()) return;
    if (image.width % 10) image.set_width((image.width / 10 + 1) * 10, fill);
    if (image.height % 10) image.set_height((image.height / 10 + 1) * 10, fill);
}

// A blank W x H type picture with the overlapping part of another copied in.
void copy_overlap(pcx& target, int32_t w, int32_t h, const pcx* from) {
    target.create_virtual(w, h, "typemap", 8);
    if (!from || !from->data() || !target.data()) return;
    const int32_t cw = std::min(w, from->width), ch = std::min(h, from->height);
    for (int32_t y = 0; y < ch; ++y)
        std::copy_n(from->data() + static_cast<int64_t>(y) * from->width, cw,
                    target.data() + static_cast<int64_t>(y) * w);
}

} // namespace

LakeMap::LakeMap(int32_t width, int32_t height) {
    if (depthMap.create_virtual(width, height, "depthmap", 8) != 0 || !depthMap.data()) {
        debug_log_line("depthmap pcx create failed:");
        return;
    }
    std::fill(depthMap.pixels.begin(), depthMap.pixels.end(), DEPTH_BLANK_SAMPLE);
    typeMap.create_virtual(width, height, "typemap", 8);
    setExtents();
    buildWaterBlocks();
}

void LakeMap::setExtents() {
    xExtent = depthMap.width > 0 ? (depthMap.width - 1) * LAKE_BLOCK_SIZE : 0;
    yExtent = depthMap.height > 0 ? (depthMap.height - 1) * LAKE_BLOCK_SIZE : 0;
}

int LakeMap::load(const char* depthFile, const char* typeFile) {
    depthMap.free_pixels();
    pcx oldType;
    oldType.pixels.swap(typeMap.pixels);
    oldType.width = typeMap.width;
    oldType.height = typeMap.height;
    oldType.bits = typeMap.bits;
    typeMap.free_pixels();

    if (depthFile) depthMap.load(depthFile);
    if (typeFile) typeMap.load(typeFile);
    if (!depthMap.data() || depthMap.bits != 8 || depthMap.width > LAKE_MAX_MAP_SIDE ||
        depthMap.height > LAKE_MAX_MAP_SIDE) {
        debug_log_line("depthmap failed! Name:");
        debug_log_line(depthFile ? depthFile : "");
        depthMap.free_pixels();
        depthMap.create_virtual(LAKE_FALLBACK_MAP_SIZE, LAKE_FALLBACK_MAP_SIZE, "depthmap", 8);
    }
    // Padded after the fallback, so the areas tile every map.
    pad_to_tens(depthMap, DEPTH_BLANK_SAMPLE);
    pad_to_tens(typeMap, 0);
    setExtents();

    const int32_t w = depthMap.width, h = depthMap.height;
    if (!typeMap.data() || typeMap.bits != 8) {
        pcx blank;
        copy_overlap(blank, w, h, &oldType);
        typeMap.pixels.swap(blank.pixels);
        typeMap.width = w;
        typeMap.height = h;
        typeMap.bits = 8;
    } else if (typeMap.width != w || typeMap.height != h) {
        pcx resized;
        copy_overlap(resized, w, h, &typeMap);
        typeMap.pixels.swap(resized.pixels);
        typeMap.width = w;
        typeMap.height = h;
    }
    buildWaterBlocks();
    return 0;
}

int LakeMap::buildWaterBlocks() {
    waterBlocks.clear();
    waterBlockCount = 0;
    const int32_t w = width(), h = height();
    if (w - 8 <= 2) return -1;
    for (int32_t i = 2; i < w - 8; ++i) {
        for (int32_t j = 2; j < h - 8; ++j) {
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            bool water = true, deep = false;
            for (const auto& c : corners) {
                water = water && isWaterSample(c[0], c[1]);
                deep = deep || sampleDepthIndex(c[0], c[1]) > 0;
            }
            if (water && deep)
                waterBlocks.push_back({LAKE_BLOCK_SIZE * i + 300, LAKE_BLOCK_SIZE * j + 300});
        }
    }
    waterBlockCount = static_cast<int32_t>(waterBlocks.size());
    return waterBlocks.empty() ? -1 : 0;
}

int32_t LakeMap::clampColumn(int32_t i) const {
    if (i < 1) return 0;
    return std::min(i, std::max(width() - 1, 0));
}

int32_t LakeMap::clampRow(int32_t j) const {
    if (j < 1) return 0;
    return std::min(j, std::max(height() - 1, 0));
}

uint8_t LakeMap::depthByte(int32_t i, int32_t j) const {
    if (!depthMap.data()) return DEPTH_BLANK_SAMPLE;
    return depthMap.data()[static_cast<int64_t>(clampRow(j)) * width() + clampColumn(i)];
}

uint8_t LakeMap::typeByte(int32_t i, int32_t j) const {
    if (!typeMap.data() || typeMap.width != width() || typeMap.height != height()) return 0;
    return typeMap.data()[static_cast<int64_t>(clampRow(j)) * width() + clampColumn(i)];
}

uint8_t LakeMap::groundKind(int32_t i, int32_t j) const {
    return typeByte(i, j) & 7;
}

int LakeMap::isWaterSample(int32_t i, int32_t j) const {
    return (depthByte(i, j) & DEPTH_LAND) ? 0 : 1;
}

int LakeMap::sampleLandHeight(int32_t i, int32_t j) const {
    const uint8_t b = depthByte(i, j);
    return (b & DEPTH_LAND) ? LAKE_LEVEL_HEIGHT * (b & DEPTH_INDEX_MASK) : 0;
}

int LakeMap::sampleDepthIndex(int32_t i, int32_t j) const {
    const uint8_t b = depthByte(i, j);
    return (b & DEPTH_LAND) ? 0 : (b & DEPTH_INDEX_MASK);
}

int LakeMap::depthIndexAt(int32_t x, int32_t y) const {
    return sampleDepthIndex(x / LAKE_BLOCK_SIZE, y / LAKE_BLOCK_SIZE);
}

int LakeMap::landHeightAt(int32_t x, int32_t y) const {
    const int32_t i = x / LAKE_BLOCK_SIZE, j = y / LAKE_BLOCK_SIZE;
    const int32_t ox = x % LAKE_BLOCK_SIZE, oy = y % LAKE_BLOCK_SIZE;
    if (ox == 0 && oy == 0) return sampleLandHeight(i, j);
    const double h0 = sampleLandHeight(i, j), h1 = sampleLandHeight(i + 1, j);
    const double h2 = sampleLandHeight(i + 1, j + 1), h3 = sampleLandHeight(i, j + 1);
    const double fx = ox * 0.0016666666666666668, fy = oy * 0.0016666666666666668;
    double r;
    if (!(depthByte(i, j) & DEPTH_DIAGONAL)) {
        if (fx >= fy)
            r = h0 + (h1 - h0) * fx + (h2 - h1) * fy;
        else
            r = h2 + (h3 - h2) * (1 - fx) + (h0 - h3) * (1 - fy);
    } else if (1 - fx >= fy) {
        r = h3 + (h0 - h3) * (1 - fy) + (h1 - h0) * fx;
    } else {
        r = h1 + (h2 - h1) * fy + (h3 - h2) * (1 - fx);
    }
    return static_cast<int>(r);
}
