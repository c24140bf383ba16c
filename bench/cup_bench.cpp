// The cups' costs: Settings::commit writing game.dat with 30 played hard
// cups (15 players, 10 races, 50 fish a bag) against the same commit with
// one new cup, and cup_recompute_standings of one such cup (a game built
// and scored per finished race) against one empty frame's present. The
// ratios of one run are reported by BM_CupRatios. Goals: the 30-cup commit
// within 40 one-cup commits; the standings within 30 empty frames (they
// run once per results screen, not per frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench_device.h"
#include "career/cups/cup.h"
#include "core/random.h"
#include "core/settings.h"
#include "people/pussi.h"
#include "played_cup.h"

namespace {

double g_seconds[4] = {}; // commit 30, commit 1, standings, empty frame

template <class Fn> double timed(benchmark::State& state, Fn fn) {
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    return runs ? total / runs : 0.0;
}

void commit_with(benchmark::State& state, int cups, double* out) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    g_settings->freeCups();
    for (int i = 0; i < cups; ++i)
        g_settings->addCup(cups == 1 ? new Cup() : played_hard_cup(i + 1));
    Cup* first = static_cast<Cup*>(g_settings->cups.itemAt(0));
    *out = timed(state, [&] {
        first->changed = 1;
        if (!g_settings->commit()) state.SkipWithError("game.dat could not be written");
    });
    g_settings->freeCups();
}

void BM_CommitThirtyPlayedHardCups(benchmark::State& state) {
    commit_with(state, 30, &g_seconds[0]);
}
BENCHMARK(BM_CommitThirtyPlayedHardCups)->Unit(benchmark::kMillisecond);

void BM_CommitOneNewCup(benchmark::State& state) {
    commit_with(state, 1, &g_seconds[1]);
}
BENCHMARK(BM_CommitOneNewCup)->Unit(benchmark::kMillisecond);

void BM_CupRecomputeStandings(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    Cup* cup = played_hard_cup(7);
    g_currentCup = cup;
    g_seconds[2] = timed(state, [] { cup_recompute_standings(); });
    g_currentCup = nullptr;
    delete cup;
}
BENCHMARK(BM_CupRecomputeStandings)->Unit(benchmark::kMillisecond);

void BM_PresentEmptyFrame(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    g_seconds[3] = timed(state, [] {
        device_begin_scene();
        clear_back_buffer(true);
        device_end_scene();
        present_frame();
    });
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond);

// The ratios of this run's means.
void BM_CupRatios(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (g_seconds[1] > 0) state.counters["commit30_per_commit1"] = g_seconds[0] / g_seconds[1];
    if (g_seconds[3] > 0) state.counters["standings_per_frame"] = g_seconds[2] / g_seconds[3];
}
BENCHMARK(BM_CupRatios)->Iterations(1);

} // namespace
