#pragma once
// Where text of one colour stands in an RGB565 picture: the rows that hold
// it and the lines of text those rows make, for checking that a pane's
// lines stand whole inside it.
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace text_rows {

// The rows of the rectangle [x0, x1) x [y0, y1) of a picture `width` pixels
// wide that hold a pixel within 8 of the 8-bit colour, top down.
inline std::vector<int32_t> rows_with_colour(const std::vector<uint16_t>& pixels, int32_t width,
                                             int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                             uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    std::vector<int32_t> rows;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y) * width + x];
            if (std::abs(((p >> 11) << 3) - r) <= 8 &&
                std::abs((((p >> 5) & 0x3F) << 2) - g) <= 8 &&
                std::abs(((p & 0x1F) << 3) - b) <= 8) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

// The runs of consecutive rows: the lines of text they make.
inline int bands(const std::vector<int32_t>& rows) {
    int n = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] != rows[i - 1] + 1) ++n;
    return n;
}

} // namespace text_rows
