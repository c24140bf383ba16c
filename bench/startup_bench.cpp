// Start-up to the start picture: the program's own start-up and main loop
// run in this process as a player starts it (a fresh data folder, the
// offscreen video driver), timed from the start of the program's
// initialisation to the first frame on which the start picture runs
// ("to_picture_s"), and on until the start-up loading behind it has run out
// ("to_loaded_s"). Goal: the start picture within 0.2 s. One start a
// process: run the program again for another figure. "x_reference" is the
// time to the start picture over the reference of the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_reference.h"
#include "game_road.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartUpToStartPicture(benchmark::State& state) {
    for (auto _ : state) {
        GameRoad& r = game_road();
        const auto t0 = Clock::now();
        if (!r.start() || !r.runUntil(MENU_START_SCREEN)) {
            state.SkipWithError("the start picture was not reached");
            return;
        }
        const double toPicture = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!r.toStartPicture()) {
            state.SkipWithError("the start-up loading did not run out");
            return;
        }
        const double toLoaded = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(toPicture);
        state.counters["to_picture_s"] = toPicture;
        state.counters["to_loaded_s"] = toLoaded;
        state.counters["reference_s"] = reference_seconds();
        state.counters["x_reference"] = toPicture / reference_seconds();
    }
}

} // namespace

BENCHMARK(BM_StartUpToStartPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
