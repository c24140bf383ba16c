#pragma once
// The review pictures of the widget tests, written with the program's own
// PNG encoder.

#include <fstream>
#include <string>
#include <vector>

#include "platform/png_encode.h"

namespace ui_test {

// rgb holds width x height x 3 bytes, row after row.
inline bool write_png(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgb) {
    const std::vector<uint8_t> out = platform::png_encode_rgb(width, height, rgb);
    if (out.empty()) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<long>(out.size()));
    return static_cast<bool>(file);
}

} // namespace ui_test
