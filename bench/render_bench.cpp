// The cost of one empty frame through the display device on the offscreen
// video driver (EGL + llvmpipe): begin the scene, clear, end it and present
// the 1280 x 720 back buffer to the main window, windowed and in windowed
// full screen with its letterbox bars.
#include "bench_device.h"
#include "core/settings.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "render/render_state.h"

#include <benchmark/benchmark.h>

namespace {

void present_empty_frames(benchmark::State& state, bool windowedFullScreen, int clientHeight) {
    if (!bench_device_ready()) {
        state.SkipWithError("no display device");
        return;
    }
    g_settings->WindowedFullScreen = windowedFullScreen ? 1 : 0;
    g_settings->Resolution = windowedFullScreen ? 2 : 0;
    platform::window_set_pos(g_mainWindow, platform::ZOrder::Keep, 0, 0, 1280, clientHeight,
                             platform::SWP_NOZORDER);
    for (auto _ : state) {
        device_begin_scene();
        clear_back_buffer(true);
        device_end_scene();
        present_frame();
    }
    g_settings->Resolution = 0;
}

void BM_PresentEmptyFrameWindowed(benchmark::State& state) {
    present_empty_frames(state, false, 720);
}
BENCHMARK(BM_PresentEmptyFrameWindowed)->Unit(benchmark::kMillisecond);

void BM_PresentEmptyFrameWithLetterboxBars(benchmark::State& state) {
    present_empty_frames(state, true, 720);
}
BENCHMARK(BM_PresentEmptyFrameWithLetterboxBars)->Unit(benchmark::kMillisecond);

} // namespace
