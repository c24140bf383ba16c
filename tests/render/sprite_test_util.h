#pragma once
// Shared pieces of the sprite tests: sprite images made in code for the
// writer, and a check that a read sprite holds what was written.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/sprite.h"
#include "render/sprite_writer.h"

namespace sprite_test {

// frames x height x width pixels whose value is value(frame, x, y); 16-bit
// values are stored little-endian.
template <class Value>
SprImage make_image(int32_t frames, int32_t width, int32_t height, int bytesPerPixel, Value value) {
    SprImage image;
    image.frames = frames;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bytesPerPixel;
    for (int32_t f = 0; f < frames; ++f)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t v = value(f, x, y);
                image.pixels.push_back(static_cast<uint8_t>(v));
                if (bytesPerPixel == 2) image.pixels.push_back(static_cast<uint8_t>(v >> 8));
            }
    for (int i = 0; i < 256; ++i) {
        image.palette[i][0] = static_cast<uint8_t>(i);
        image.palette[i][1] = static_cast<uint8_t>(255 - i);
        image.palette[i][2] = static_cast<uint8_t>(i * 7);
    }
    return image;
}

// The read sprite holds the written image.
inline void expect_same(const sprite& read, const SprImage& image) {
    EXPECT_EQ(read.frames, image.frames);
    EXPECT_EQ(read.width, image.width);
    EXPECT_EQ(read.height, image.height);
    EXPECT_EQ(read.bytesPerPixel, image.bytesPerPixel);
    EXPECT_EQ(read.alphaMode, image.alphaMode);
    EXPECT_EQ(read.transparentValue, image.transparent);
    EXPECT_EQ(read.animated, image.frames > 1 ? 1 : 0);
    EXPECT_EQ(read.currentFrame, 1);
    EXPECT_EQ(read.pixels, image.pixels);
    std::vector<int16_t> widths = image.frameWidths;
    if (widths.empty())
        widths.assign(static_cast<size_t>(image.frames), static_cast<int16_t>(image.width));
    std::vector<int16_t> offsets = image.frameOffsets;
    if (offsets.empty()) offsets.assign(static_cast<size_t>(image.frames), 0);
    EXPECT_EQ(read.frameWidths, widths);
    EXPECT_EQ(read.frameOffsets, offsets);
    if (image.bytesPerPixel == 1) {
        int wrong = 0;
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                wrong += read.palette[i][c] != image.palette[i][c];
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace sprite_test
