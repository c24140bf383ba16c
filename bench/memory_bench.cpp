// The memory the game holds, read from the process (the program's own
// start-up and main loop run in this process as in the idle benchmarks,
// with a fresh data folder): at the start picture once the start-up loading
// has run out, and in a single game on the first lake of the list with the
// player and five computer fishermen, after a minute of play at the game's
// own pace of frames. "rss_mb" is the resident set then, "peak_mb" the
// highest it has been so far. Goal: at most 200 MB in a game. The cases run
// in the order of the road.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "game_road.h"

namespace {

// A field of /proc/self/status in MB, -1 when it cannot be read.
double status_mb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double mb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            mb = static_cast<double>(std::atol(line + n + 1)) / 1024.0;
            break;
        }
    std::fclose(f);
    return mb;
}

void report(benchmark::State& state) {
    state.counters["rss_mb"] = status_mb("VmRSS");
    state.counters["peak_mb"] = status_mb("VmHWM");
}

void BM_StartPictureMemory(benchmark::State& state) {
    GameRoad& r = game_road();
    if (!r.start() || !r.toStartPicture()) {
        state.SkipWithError("the start picture was not reached");
        return;
    }
    r.rest();
    for (auto _ : state)
        state.SetIterationTime(1);
    report(state);
}

void BM_GameMemory(benchmark::State& state) {
    GameRoad& r = game_road();
    if (!r.start() || !r.toGame()) {
        state.SkipWithError("the game on the ice was not reached");
        return;
    }
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end)
            if (!r.frame() || !r.running(MENU_PLAY)) {
                state.SkipWithError("the game did not go on");
                return;
            }
        state.SetIterationTime(60);
    }
    report(state);
}

} // namespace

BENCHMARK(BM_StartPictureMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GameMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
