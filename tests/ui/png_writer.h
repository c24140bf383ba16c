#pragma once
// The review pictures of the widget tests, written with the program's own
// PNG encoder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/png_encode.h"

namespace ui_test {

// The folder of the review pictures: the one PV2_REVIEW_PICTURES names, else
// "review-pictures" under the build folder; made when missing.
inline std::string review_picture_folder() {
    const char* named = std::getenv("PV2_REVIEW_PICTURES");
    const std::filesystem::path folder =
        named && *named ? std::filesystem::path(named)
                        : std::filesystem::path(PV2_BINARY_DIR) / "review-pictures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder.string();
}

// Where a test keeps a picture for review.
inline std::string review_picture_path(const std::string& name) {
    return (std::filesystem::path(review_picture_folder()) / name).string();
}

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
