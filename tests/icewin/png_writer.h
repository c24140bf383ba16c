#pragma once
// Writes RGB565 screen pixels as a PNG, for the pictures the drawing tests
// keep under the build folder for review.

#include <cstdint>
#include <string>
#include <vector>

#include "../ui/png_writer.h"

namespace png_test {

// True when the file was written.
inline bool write_png565(const std::string& path, const std::vector<uint16_t>& pixels,
                         int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return false;
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        const uint16_t p = pixels[i];
        rgb.push_back(static_cast<uint8_t>(((p >> 11) & 31) * 255 / 31));
        rgb.push_back(static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63));
        rgb.push_back(static_cast<uint8_t>((p & 31) * 255 / 31));
    }
    return ui_test::write_png(path, width, height, rgb);
}

} // namespace png_test
