#pragma once
// The .spr writer (used by the content tool): the inverse of the game's sprite
// reader (render/sprite.h has the layout), in all three compressions. Runs
// are cut at 255 values; compression 2 runs over the pixels column by
// column, each pixel through every frame.

#include <cstdint>
#include <vector>

struct SprImage {
    int32_t frames = 1;
    int32_t width = 0;                 // cell width, at most 65535
    int32_t height = 0;                // at most 65535
    int bytesPerPixel = 1;             // 1 palette index, 2 RGB565 (or ARGB4444 with alpha mode 1)
    uint8_t alphaMode = 0;             // header byte 3
    uint16_t transparent = 254;        // palette index or 16-bit value
    std::vector<int16_t> frameWidths;  // one per frame, 0..width; empty: all full width
    std::vector<int16_t> frameOffsets; // one per frame; empty: all 0
    // frames x height x width pixels of bytesPerPixel bytes (16-bit values
    // little-endian), frame after frame, row after row.
    std::vector<uint8_t> pixels;
    uint8_t palette[256][3] = {}; // written when bytesPerPixel is 1
    // Bytes of the extra block after the frame count (kept as they are).
    std::vector<uint8_t> extra;
    // Puts the frame count in the extra block even when it fits the header
    // byte (always done above 255 frames).
    bool countInExtra = false;
};

// The file bytes, or an empty buffer when the image cannot be written: no
// frames, a bad pixel size or compression, sizes that do not fit the format,
// tables or pixels of the wrong length, a frame wider than the cell.
std::vector<uint8_t> spr_encode(const SprImage& image, int compression);

// Writes the file; 0, or -1 when it cannot be encoded or written.
int spr_write(const char* path, const SprImage& image, int compression);
