// One frame of the ice-hole view at 1280 x 720 on the offscreen device (the
// view's step, the frame, hole, ice rim, rod, line, icon bar, panels and
// HUD, then the present) beside one empty frame's present in the same run.
// Goal: the hole-view frame within 8 empty-frame presents.
#include <memory>

#include "app/graphics_startup.h"
#include "core/game_clock.h"
#include "core/random.h"
#include "core/timer.h"
#include "icewin/ice_win.h"
#include "people/human.h"
#include "render/hier_anim_registry.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "tackle/tackle_box.h"

#include "bench_device.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PresentEmptyFrame(benchmark::State& state) {
    bench_present_empty_frames(state, true);
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_HoleViewFrame(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    if (!g_gameTimer) g_gameTimer = new Timer();
    hier_anim_registry_create();
    if (init_graph() != 0 || load_hud_bar_sprites(nullptr) != 0 || !g_iceWin) {
        state.SkipWithError("no hole view");
        return;
    }
    pv_srand(5);
    auto fisher = std::make_unique<human>();
    fisher->tackle = new TackleBox();
    fisher->tackle->resetSelection();
    g_iceWin->attachHuman(fisher.get());
    uint32_t now = 100000;
    for (auto _ : state) {
        now += 20;
        g_gameTime = now;
        g_gameTimer->update(now);
        g_iceWin->update(0);
        device_begin_scene();
        clear_back_buffer(true);
        ice_win_draw(false);
        device_end_scene();
        present_frame();
    }
    g_iceWin->attachHuman(nullptr);
}
BENCHMARK(BM_HoleViewFrame)->Unit(benchmark::kMillisecond);

} // namespace
