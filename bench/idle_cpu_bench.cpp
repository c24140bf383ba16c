// The CPU the game takes while a player looks at a screen and nothing is
// touched: the program's own start-up and main loop run in this process on
// the offscreen video driver with a fresh data folder, led by injected clicks
// and keys along the menus (the start picture, the main menu, a single game
// on the ice and its pause menu), left to settle at each stop, and the
// process's processor time (every thread: the game, its sound, its workers)
// read over ten seconds. "cores" is that time divided by the ten seconds;
// goal: at most half a core at each stop. The cases run in the order of
// the road, each going on from where the last one stopped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "game_road.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The processor time over ten seconds of frames, in cores; -1 when the
// program left the screen on the way.
double measure(GameRoad& r, int32_t screen) {
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::seconds(10);
    while (Clock::now() < end)
        if (!r.frame()) return -1;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!r.running(screen)) return -1;
    return (cpu_seconds() - cpu0) / wall;
}

void idle_case(benchmark::State& state, int32_t screen, bool (GameRoad::*reach)()) {
    GameRoad& r = game_road();
    if (!r.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    if (!(r.*reach)()) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    r.rest();
    for (auto _ : state) {
        const double cores = measure(r, screen);
        if (cores < 0) {
            state.SkipWithError("the screen did not stay");
            break;
        }
        state.SetIterationTime(10);
        state.counters["cores"] = cores;
    }
}

void BM_IdleStartPictureCpu(benchmark::State& state) {
    idle_case(state, MENU_START_SCREEN, &GameRoad::toStartPicture);
}
void BM_IdleMainMenuCpu(benchmark::State& state) {
    idle_case(state, MENU_MAIN, &GameRoad::toMainMenu);
}
void BM_IdlePauseMenuCpu(benchmark::State& state) {
    idle_case(state, MENU_PAUSE, &GameRoad::toPauseMenu);
}

} // namespace

BENCHMARK(BM_IdleStartPictureCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleMainMenuCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdlePauseMenuCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
