#pragma once
// Shared pieces of the texture, surface-cache and mixer tests: the display
// fixture with the installation folder of the build, pictures made in memory
// or written as files, and readers of texture and back-buffer pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_utils.h"
#include "display_test_util.h"
#include "render/pcx.h"
#include "render/pcx_pixels.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace surface_test {

using Pixels16 = std::vector<uint16_t>;

// A 16-bit picture made in memory whose pixel (x, y) is colour(x, y).
template <class Colour>
pcx* make_picture16(int32_t w, int32_t h, uint32_t format, const char* name, Colour colour) {
    auto* image = new pcx;
    image->create_virtual(w, h, name, 16);
    image->format = format;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->set_pixel_at(int64_t{y} * w + x, colour(x, y));
    return image;
}

// Rows of a 16-bit surface (a texture or one of its mip levels), pitch removed.
inline Pixels16 surface_pixels(platform::DirectDrawSurface* surface) {
    Pixels16 out;
    platform::DDSURFACEDESC2 desc;
    if (!surface ||
        surface->Lock(nullptr, &desc, platform::DDLOCK_WAIT, nullptr) != platform::DD_OK)
        return out;
    for (uint32_t y = 0; y < desc.dwHeight; ++y)
        for (uint32_t x = 0; x < desc.dwWidth; ++x)
            out.push_back(pcx_pixels::load16(static_cast<const uint8_t*>(desc.lpSurface) +
                                             int64_t{y} * desc.lPitch + x * 2));
    surface->Unlock(nullptr);
    return out;
}

// The w x h block at (x, y) of a 16-bit picture.
inline Pixels16 picture_block(const pcx& image, int32_t x, int32_t y, int32_t w, int32_t h) {
    Pixels16 out;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            out.push_back(
                pcx_pixels::load16(image.data() + (int64_t{y + j} * image.width + x + i) * 2));
    return out;
}

// The w x h block at (x, y) of a texture's pixel rows of side `side`.
inline Pixels16 texture_block(const Pixels16& texture, int32_t side, int32_t x, int32_t y,
                              int32_t w, int32_t h) {
    Pixels16 out;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            out.push_back(texture[static_cast<size_t>((y + j) * side + x + i)]);
    return out;
}

// RGB565 pieces as 8-bit channels.
inline int red_of(uint16_t p) {
    return (p >> 11) << 3;
}
inline int green_of(uint16_t p) {
    return ((p >> 5) & 0x3F) << 2;
}
inline int blue_of(uint16_t p) {
    return (p & 0x1F) << 3;
}

// True when an RGB565 pixel is within `tolerance` of the 8-bit colour.
inline bool near_colour(uint16_t p, int r, int g, int b, int tolerance = 12) {
    return std::abs(red_of(p) - r) <= tolerance && std::abs(green_of(p) - g) <= tolerance &&
           std::abs(blue_of(p) - b) <= tolerance;
}

inline std::string describe(uint16_t p) {
    return "(" + std::to_string(red_of(p)) + ", " + std::to_string(green_of(p)) + ", " +
           std::to_string(blue_of(p)) + ")";
}

class SurfaceTest : public display_test::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        set_installation_folder(PV2_GAME_DIR);
        content_path_cache_clear();
        folder = home.path + "/pictures";
        std::filesystem::create_directories(folder);
        g_inScene = 0;
    }

    void TearDown() override {
        SurfaceHandler::free_all();
        surface_cache_init();
        g_inScene = 0;
        set_installation_folder(nullptr);
        content_path_cache_clear();
        DisplayTest::TearDown();
    }

    // The recording device (memory surfaces, recorded calls, no window).
    void open_recording() {
        use_recording();
        reinit_directx();
        ASSERT_NE(g_d3dDevice, nullptr);
    }

    // The OpenGL device on the hidden main window, cleared to a colour.
    void open_gl() {
        open_window();
        reinit_directx();
        ASSERT_NE(g_d3dDevice, nullptr);
    }

    // An 8-bit picture file (with the program's marker) whose pixel (x, y) is
    // index(x, y); palette entry i is (i, 255 - i, 3 i) unless set.
    template <class Index>
    std::string write_picture8(const std::string& name, int32_t w, int32_t h, Index index) {
        pcx image;
        image.create_virtual(w, h, "file", 8);
        for (int i = 0; i < 256; ++i) {
            image.palette[i][0] = static_cast<uint8_t>(i);
            image.palette[i][1] = static_cast<uint8_t>(255 - i);
            image.palette[i][2] = static_cast<uint8_t>(3 * i);
        }
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                image.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(index(x, y));
        const std::string path = folder + "/" + name;
        EXPECT_EQ(image.write(path.c_str()), 0);
        return path;
    }

    // The whole back buffer, RGB565 rows.
    Pixels16 back_buffer(int32_t* width = nullptr) {
        void* memory = nullptr;
        int32_t pitch = 0, w = 0, h = 0;
        Pixels16 out;
        if (!lock_back_buffer(&memory, &pitch, &w, &h)) return out;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                out.push_back(pcx_pixels::load16(static_cast<const uint8_t*>(memory) +
                                                 int64_t{y} * pitch + x * 2));
        unlock_back_buffer();
        if (width) *width = w;
        return out;
    }

    // Clears the back buffer to 0x00RRGGBB and the z-buffer to 1.0.
    void clear_to(uint32_t rgb) {
        g_d3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER,
                           0xFF000000u | rgb, 1.0f, 0);
    }

    std::string folder;
};

} // namespace surface_test
