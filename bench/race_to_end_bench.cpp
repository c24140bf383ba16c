// A race ended early from the pause menu is played out 500 ms of game time
// a frame. One such step of a team-captain race of sixteen fishermen (the
// lake, the countdown and the game step, as the screen runs them) beside
// one menu frame (the background drawn and presented) on the same device:
// step_per_frame tells how many steps would fit the time of a frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/app_lifecycle.h"
#include "core/game_clock.h"
#include "game_road.h"
#include "render/display_device.h"
#include "session/game.h"
#include "session/in_game_view.h"

namespace {

using Clock = std::chrono::steady_clock;
double g_seconds[2] = {}; // one step, one menu frame

template <class Fn> double timed(benchmark::State& state, Fn fn) {
    int64_t n = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        fn();
        ++n;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return n > 0 ? seconds / n : 0.0;
}

void BM_RaceToEndStep(benchmark::State& state) {
    GameRoad& r = game_road();
    if (!r.start() || !r.toTeamGame() || !g_game) {
        state.SkipWithError("the team game did not start");
        return;
    }
    state.counters["fishermen"] = g_game->joinOrder.count;
    g_seconds[0] = timed(state, [] {
        g_fixedStepMode = 1;
        g_fixedStepMs = 500;
        advance_frame_time(false);
        update_lake_and_listener();
        g_game->updateCountdown();
        benchmark::DoNotOptimize(g_game->update());
    });
    g_fixedStepMode = 0;
    g_fixedStepMs = 0;
}
BENCHMARK(BM_RaceToEndStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuFrameBesideTheRace(benchmark::State& state) {
    GameRoad& r = game_road();
    if (!r.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    menu_background_enter("pause");
    g_seconds[1] = timed(state, [] {
        device_begin_scene();
        clear_back_buffer(true);
        menu_background_draw();
        device_end_scene();
        present_frame();
    });
}
BENCHMARK(BM_MenuFrameBesideTheRace)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ratio of this run's means.
void BM_RaceToEndRatio(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (g_seconds[0] > 0) state.counters["steps_per_frame"] = g_seconds[1] / g_seconds[0];
}
BENCHMARK(BM_RaceToEndRatio)->Iterations(1);

} // namespace
