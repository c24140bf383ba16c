#pragma once
// Widget colours are 0xRRGGBB; the 2D primitives take RGB565.

#include <cstdint>

inline uint16_t ui_rgb565(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

inline uint16_t ui_rgb565(const uint8_t rgb[3]) {
    return ui_rgb565((uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2]);
}
