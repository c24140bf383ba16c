// The lake view's costs beside one empty frame's present on the same device:
// route searches to a reachable, an unreachable and a boxed-in target among
// 200 and 2000 obstacles (occupied holes) and set_view with object
// visibility over 2000 objects for a turning camera. Goals: set_view within
// one empty-frame present, the worst route search within 30. (The whole
// in-game frames are measured in game_frame_bench.)
#include "core/random.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "render/camera.h"

#include "bench_device.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void BM_PresentEmptyFrame(benchmark::State& state) {
    bench_present_empty_frames(state, true);
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond);

// A blank lake of open water with obstacles scattered over it and, for the
// boxed-in case, a ring of holes round the start.
std::unique_ptr<lake> obstacle_lake(int32_t obstacles) {
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    std::fill(lk->map->depthMap.pixels.begin(), lk->map->depthMap.pixels.end(), uint8_t{3});
    lk->map->buildWaterBlocks();
    pv_srand(5);
    for (int32_t i = 0; i < obstacles; ++i) {
        const int32_t x = 1000 + random_int(9000), y = 1000 + random_int(9000);
        if (std::abs(x - 2000) < 900 && std::abs(y - 2000) < 900) continue;
        if (std::abs(x - 9000) < 600 && std::abs(y - 9000) < 600) continue;
        lk->add_hole(x, y, ICE_HOLE_SMALL, -1);
        lk->occupy_hole(lk->find_hole(x, y));
    }
    return lk;
}

void ring(lake& lk, int32_t cx, int32_t cy, int32_t radius) {
    const int32_t n = static_cast<int32_t>(2 * 3.14159 * radius / 250) + 1;
    for (int32_t i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265 * i / n;
        const int32_t x = cx + static_cast<int32_t>(radius * std::sin(a));
        const int32_t y = cy + static_cast<int32_t>(radius * std::cos(a));
        lk.add_hole(x, y, ICE_HOLE_SMALL, -1);
        lk.occupy_hole(lk.find_hole(x, y));
    }
}

// range(0): obstacles; range(1): 0 reachable, 1 unreachable (fenced target), 2 boxed in.
void BM_RouteSearch(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    auto lk = obstacle_lake(static_cast<int32_t>(state.range(0)));
    const int64_t kind = state.range(1);
    if (kind == 1) ring(*lk, 9000, 9000, 1200);
    if (kind == 2) ring(*lk, 2000, 2000, 600);
    for (auto _ : state) {
        ThreadTask task(route_task_body);
        task.args[ROUTE_ARG_IGNORE_HOLE] = NO_HOLE;
        task.args[ROUTE_ARG_DETOUR] = 1;
        List* route = lk->find_route({2000, 2000, 0}, {9000, 9000, 0}, &task, 0);
        benchmark::DoNotOptimize(route->count);
        delete_list_and_items(route);
    }
}
BENCHMARK(BM_RouteSearch)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({200, 2})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({2000, 2})
    ->Unit(benchmark::kMillisecond);

void BM_SetViewTurningCamera(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    pv_srand(9);
    for (int32_t i = 0; i < 2000; ++i)
        lk->add_ice_object(600 + random_int(10000), 600 + random_int(10000), 0, 0, 0, ICE_BLOOD,
                           false, nullptr);
    camera cam;
    cam.set_projection(1280, 720, 800);
    int32_t yaw = 0;
    for (auto _ : state) {
        yaw = (yaw + 37) % 3600;
        cam.set_view(5700, -600, -5700, static_cast<float>(yaw), 150.0f, 0.0f);
        lk->set_view(&cam);
    }
}
BENCHMARK(BM_SetViewTurningCamera)->Unit(benchmark::kMillisecond);

} // namespace
