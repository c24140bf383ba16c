#pragma once
// Pixel helpers shared by the pcx sources: colour-word conversions, 16-bit
// loads and stores, and the neighbour search that gives transparent pixels
// the colour of an opaque neighbour (so filtered edges do not fade to black).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "render/pcx.h"

namespace pcx_pixels {

// Bytes of one pixel for 8, 16, 24 or 32 bits; 0 for any other count.
inline int bytes_per_pixel(int bits) {
    switch (bits) {
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// The colour word 0xAARRGGBB in the 16-bit layouts: the top bits of each
// channel. ARGB1555 takes its alpha from bit 27, so only alpha bytes with that
// bit set (0xFF does, 0x80 does not) are opaque.
inline uint16_t to_argb1555(uint32_t c) {
    return static_cast<uint16_t>(((c >> 27) & 1) << 15 | ((c >> 19) & 0x1F) << 10 |
                                 ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F));
}
inline uint16_t to_rgb565(uint32_t c) {
    return static_cast<uint16_t>(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 |
                                 ((c >> 3) & 0x1F));
}
inline uint16_t to_argb4444(uint32_t c) {
    return static_cast<uint16_t>((c >> 28) << 12 | ((c >> 20) & 0xF) << 8 | ((c >> 12) & 0xF) << 4 |
                                 ((c >> 4) & 0xF));
}

inline uint16_t load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void store16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// True when the image has pixels and its buffer holds width x height pixels
// of its bit count.
inline bool holds_picture(const pcx& image) {
    const int bpp = bytes_per_pixel(image.bits);
    if (image.pixels.empty() || bpp == 0 || image.width <= 0 || image.height <= 0) return false;
    return image.pixels.size() >= static_cast<uint64_t>(image.pixel_count()) * bpp;
}

// The neighbour whose colour a transparent pixel at (x, y) takes: in the
// window of columns x - 2 to x + 1 and rows y - 2 to y + 1, clipped to w x h,
// each column's first qualifying pixel from the top, the last column that
// has one winning. The pixel index, or -1 when none qualifies.
template <class Qualifies>
int64_t bleed_neighbour(int32_t w, int32_t h, int32_t x, int32_t y, Qualifies qualifies) {
    const int32_t x0 = std::max(x - 2, 0), x1 = std::min(x + 1, w - 1);
    const int32_t y0 = std::max(y - 2, 0), y1 = std::min(y + 1, h - 1);
    // The last column wins: looked at from the right, the first column with
    // a qualifying pixel is the answer.
    for (int32_t cx = x1; cx >= x0; --cx)
        for (int32_t cy = y0; cy <= y1; ++cy) {
            const int64_t at = static_cast<int64_t>(cy) * w + cx;
            if (qualifies(at)) return at;
        }
    return -1;
}

} // namespace pcx_pixels
