// Pictures drawn through the texture wrapper on the OpenGL device (SDL's
// offscreen driver): a 1280 x 720 tiled background over the whole screen,
// then 500 textured 64 x 64 quads, one draw each, and the frame presented.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/app_lifecycle.h"
#include "app/main_window.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/settings.h"
#include "platform/d3d/direct_draw.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// The device on a hidden main window, with a data folder of its own.
class Screen {
public:
    bool open() {
        char pattern[] = "/tmp/pv2_texture_bench_XXXXXX";
        if (!mkdtemp(pattern)) return false;
        home_ = pattern;
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ + "/share").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Frames are stepped as fast as they draw: the cost is what is measured.
        platform::set_present_pacing(false);
        folders_reset();
        debug_log_init_paths();
        g_settings = new Settings();
        if (!platform::video_init()) return false;
        register_main_window_class();
        if (!create_main_window()) return false;
        reinit_directx();
        return g_d3dDevice != nullptr;
    }

    void close() {
        SurfaceHandler::free_all();
        release_directx();
        if (g_mainWindow) platform::window_destroy(g_mainWindow);
        g_mainWindow = nullptr;
        delete g_settings;
        g_settings = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

private:
    std::string home_;
};

// A cached 16-bit picture whose pixels follow their position.
TextureWrapper* picture(int32_t w, int32_t h, uint32_t format, bool tiled) {
    auto* image = new pcx;
    image->create_virtual(w, h, "bench", 16);
    image->format = format;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->set_pixel_at(int64_t{y} * w + x,
                                0x8000u | ((x * 31 / w) << 10) | ((y * 31 / h) << 5) | 12);
    TextureWrapper* surface = SurfaceHandler::load("", image, 0, 0, 0, tiled ? 1 : 0, 1, 1);
    surface->ownsPicture = 1;
    return surface;
}

void BM_BackgroundAndQuads(benchmark::State& state) {
    Screen screen;
    if (!screen.open()) {
        state.SkipWithError("no OpenGL device on the offscreen driver");
        screen.close();
        return;
    }
    TextureWrapper* background = picture(1280, 720, PCX_FORMAT_RGB565, true);
    TextureWrapper* quad = picture(64, 64, PCX_FORMAT_ARGB1555, false);
    const int32_t quads = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        device_begin_scene();
        g_inScene = 1;
        background->draw(0, 0, 1280, 720, 0, 0, 1280, 720);
        for (int32_t i = 0; i < quads; ++i) {
            // Every fourth quad half transparent, so blending states change.
            quad->set_alpha(i % 4 == 0 ? 0.5f : 1.0f);
            quad->draw(0, 0, 64, 64, (i * 37) % 1216, (i * 53) % 656, 64, 64);
        }
        g_inScene = 0;
        device_end_scene();
        present_frame();
    }
    state.SetItemsProcessed(state.iterations() * (quads + 1));
    screen.close();
}
BENCHMARK(BM_BackgroundAndQuads)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
