// Lake loading costs: the whole load of the largest generated lake (the
// 300 x 300-sample sea), and the terrain build of a 100 x 100 and a 300 x 300
// sample map with its render data on the display device, beside one empty
// frame's present on the same device for scale. Goals: the 100 x 100 build
// within 20 empty-frame presents, the 300 x 300 build within 12 times the
// 100 x 100 one; the load below.
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "lake/lake.h"
#include "render/obj_3d.h"

#include "bench_device.h"
#include "bench_reference.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// The data folder the loads write their caches into: the benchmark home's
// own, or a new one for each load.
enum class LoadFolder { New, Kept, Warm };

std::string use_data_folder(const std::string& folder) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    folders_reset();
    return folder;
}

double timed_load() {
    const auto t0 = std::chrono::steady_clock::now();
    auto lk = std::make_unique<lake>("lakes\\Meri.ves", nullptr, nullptr, nullptr, 30);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(lk->area_count());
    return seconds;
}

// The whole load of Meri: in a new data folder (nothing cached on disk or in
// the process: a player's first game), the first of a process in a kept
// data folder (what the process holds is forgotten: a later start of the
// game), and warm (again in the same process). Goals: warm at most 0.1 s,
// new at most 0.5 s; "x_reference" is the load over the reference.
void load_case(benchmark::State& state, LoadFolder kind) {
    if (!device_ready()) {
        state.SkipWithError("no display device");
        return;
    }
    const std::string home = getenv("XDG_DATA_HOME");
    const std::string kept = home + "/kept";
    if (kind != LoadFolder::New) {
        use_data_folder(kept);
        timed_load(); // fills the caches of the kept folder
    }
    int fresh = 0;
    double total = 0.0;
    for (auto _ : state) {
        std::string folder;
        if (kind == LoadFolder::New)
            folder = use_data_folder(home + "/new" + std::to_string(fresh++));
        if (kind != LoadFolder::Warm) lake_load_forget_process_caches();
        const double seconds = timed_load();
        if (g_quitNow) state.SkipWithError("the lake did not load cleanly");
        state.SetIterationTime(seconds);
        total += seconds;
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    }
    use_data_folder(home);
    std::error_code ec;
    std::filesystem::remove_all(kept, ec);
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["seconds"] = mean;
    state.counters["reference_s"] = reference_seconds();
    state.counters["x_reference"] = mean / reference_seconds();
}

void BM_LoadLargestLake(benchmark::State& state) {
    load_case(state, static_cast<LoadFolder>(state.range(0)));
}
BENCHMARK(BM_LoadLargestLake)
    ->ArgName("new0_kept1_warm2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
