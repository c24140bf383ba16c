#pragma once
// Shared pieces of the pcx tests: files built byte by byte (independent of
// the writer), images made in memory, and a fixture with a fresh data folder
// whose debug.log the tests read.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "core/debug_log.h"
#include "render/pcx.h"
#include "render/pcx_marker.h"

namespace pcx_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

inline void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t get16(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8;
}

// A header built byte by byte, independent of the writer.
inline Bytes make_header(int planeBits, int planes, uint32_t xmax, uint32_t ymax, bool marked) {
    Bytes h(PCX_HEADER_SIZE, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<uint8_t>(planeBits);
    put16(h, 8, xmax);
    put16(h, 10, ymax);
    h[65] = static_cast<uint8_t>(planes);
    put16(h, 66, (xmax + 2) & ~1u);
    if (marked) h[PCX_MARKER_OFFSET] = PCX_OWN_MARKER;
    return h;
}

// A marked header that keeps its size the program's way.
inline Bytes hidden_header(int planeBits, int planes, uint32_t xmax, uint32_t ymax) {
    Bytes h = make_header(planeBits, planes, 0, 0, true);
    put32(h, PCX_HIDDEN_XMAX_OFFSET, pcx_hide_size(xmax, PCX_HIDDEN_XMAX_KEY));
    put32(h, PCX_HIDDEN_YMAX_OFFSET, pcx_hide_size(ymax, PCX_HIDDEN_YMAX_KEY));
    return h;
}

// Palette entry i = (i, 255 - i, i * 7) unless given.
inline Bytes palette_bytes() {
    Bytes p(PCX_PALETTE_SIZE);
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = static_cast<uint8_t>(i);
        p[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        p[i * 3 + 2] = static_cast<uint8_t>(i * 7);
    }
    return p;
}

// Plane values as run-length data: values of 192 and more as runs of one.
inline Bytes rle_of(const Bytes& values) {
    Bytes out;
    for (uint8_t v : values) {
        if (v >= 0xC0) out.push_back(0xC1);
        out.push_back(v);
    }
    return out;
}

inline Bytes make_file(const Bytes& header, const Bytes& data, bool withPalette) {
    Bytes f = header;
    f.insert(f.end(), data.begin(), data.end());
    if (withPalette) {
        f.push_back(12);
        Bytes p = palette_bytes();
        f.insert(f.end(), p.begin(), p.end());
    }
    return f;
}

// An image of the given format and pixels, made in memory.
inline void make_image(pcx& image, int32_t w, int32_t h, int32_t bits, uint32_t format,
                       const Pixels& values) {
    ASSERT_EQ(image.create_virtual(w, h, "test", bits), 0);
    image.format = format;
    for (size_t i = 0; i < values.size(); ++i)
        image.set_pixel_at(static_cast<int64_t>(i), values[i]);
}

inline Pixels pixels_of(pcx& image) {
    Pixels out;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            out.push_back(image.get_data(x, y));
    return out;
}

inline size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Palette colours the alpha and layout cases use.
inline void set_test_palette(pcx& image) {
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        image.palette[i][0] = r;
        image.palette[i][1] = g;
        image.palette[i][2] = b;
    };
    set(0x35, 0x88, 0x44, 0x22);
    set(254, 0x10, 0x20, 0x30);
    set(255, 0xFF, 0x80, 0x08);
}

class PcxTest : public ::testing::Test {
protected:
    void SetUp() override {
        debug_log_init_paths();
        folder = home.path + "/pictures";
        fs::create_directories(folder);
    }
    std::string put(const std::string& name, const Bytes& bytes) {
        const std::string path = folder + "/" + name;
        write_file_bytes(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    std::string log() { return read_file_bytes(g_logPath); }

    TempHome home;
    std::string folder;
};

} // namespace pcx_test
