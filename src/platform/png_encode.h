#pragma once
// A small PNG encoder: 8-bit RGB rows in stored (uncompressed) deflate
// blocks, which every reader accepts. Used for the clipboard's pictures and
// the review pictures of the tests.

#include <cstdint>
#include <vector>

namespace platform {

// rgb holds width x height x 3 bytes, row after row. Empty for a size of 0
// or a buffer that is too short.
std::vector<uint8_t> png_encode_rgb(int width, int height, const std::vector<uint8_t>& rgb);
// 32-bit pixels (0xAARRGGBB, alpha ignored), row after row.
std::vector<uint8_t> png_encode_argb(int width, int height, const uint32_t* pixels);

} // namespace platform
