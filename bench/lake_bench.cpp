// Lake loading costs: the whole load of the largest generated lake (the
// 300 x 300-sample sea), and the terrain build of a 100 x 100 and a 300 x 300
// sample map with its render data on the display device, beside one empty
// frame's present on the same device for scale. Goals: the 100 x 100 build
// within 20 empty-frame presents, the 300 x 300 build within 12 times the
// 100 x 100 one.
#include "core/program_state.h"
#include "lake/lake.h"
#include "render/obj_3d.h"

#include "bench_device.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

bool device_ready() {
    return bench_device_ready(true);
}

// A lake basin in the middle of a size x size map, land rising around it.
void draw_basin(LakeMap& map) {
    const int32_t n = map.width();
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            const double dx = (i - n / 2.0) / (n * 0.4), dy = (j - n / 2.0) / (n * 0.33);
            const double r =
                std::sqrt(dx * dx + dy * dy) + 0.08 * std::sin(i * 0.7) * std::cos(j * 0.5);
            uint8_t v;
            if (r < 1.0)
                v = static_cast<uint8_t>(std::min(12.0, (1.0 - r) * 20.0));
            else
                v = static_cast<uint8_t>(0x10 | std::min(6, static_cast<int>((r - 1.0) * 12.0)));
            if ((i * 7 + j * 3) % 5 == 0) v |= 0x20;
            map.depthMap.pixels[static_cast<size_t>(j) * n + i] = v;
        }
    }
}

void BM_PresentEmptyFrame(benchmark::State& state) {
    bench_present_empty_frames(state, true);
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_TerrainBuild(benchmark::State& state) {
    if (!device_ready()) {
        state.SkipWithError("no display device");
        return;
    }
    const int32_t n = static_cast<int32_t>(state.range(0));
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    lk->map = std::make_unique<LakeMap>(n, n);
    draw_basin(*lk->map);
    lk->create_areas(n, n);
    for (auto _ : state) {
        state.PauseTiming();
        for (LakeAreaLists& lists : lk->areaLists) {
            lists.terrain->release_render_data();
            lists.terrain->renderDataPresent = 0;
        }
        state.ResumeTiming();
        lk->build_terrain(2);
    }
}
BENCHMARK(BM_TerrainBuild)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_LoadLargestLake(benchmark::State& state) {
    if (!device_ready()) {
        state.SkipWithError("no display device");
        return;
    }
    for (auto _ : state) {
        auto lk = std::make_unique<lake>("lakes\\Meri.ves", nullptr, nullptr, nullptr, 30);
        benchmark::DoNotOptimize(lk->area_count());
        if (g_quitNow) state.SkipWithError("the lake did not load cleanly");
    }
}
BENCHMARK(BM_LoadLargestLake)->Unit(benchmark::kMillisecond);

} // namespace
