// A whole single competition of sixty game minutes on a generated lake,
// headless, at the game's fixed 50 ms step: the load of the lake and the
// participants, then the countdown, five computer fishermen and the
// scripted player until the clock has run out. Goal: at least 1,500 times
// faster than real time (the sixty minutes in under 2.4 s), as a headless
// host serving many games needs. The counters give the load and the play
// apart, the speed-up over real time, and the fish and grams the computer
// fishermen landed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../tests/app/whole_game.h"
#include "../tests/core/temp_home.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "platform/window.h"

namespace {

void BM_WholeGameSixtyMinutes(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempHome home;
    set_installation_folder(PV2_GAME_DIR);
    content_path_cache_clear();
    debug_log_init_paths();
    platform::message_box_set_answer(platform::IDOK);
    double loadSeconds = 0, playSeconds = 0;
    int64_t frames = 0, botFish = 0, botGrams = 0;
    bool ended = true;
    for (auto _ : state) {
        WholeGame game;
        const auto t0 = std::chrono::steady_clock::now();
        if (!game.load("/Haukilahti.ves", 60, 2024)) {
            state.SkipWithError("the game did not load");
            break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        ended = game.playToTheEnd((60 * 60 + 30) * 1000) && ended;
        const auto t2 = std::chrono::steady_clock::now();
        const double load = std::chrono::duration<double>(t1 - t0).count();
        const double play = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(load + play);
        loadSeconds += load;
        playSeconds += play;
        frames += game.frames;
        int64_t fish = 0, grams = 0;
        game.botCatches(&fish, &grams);
        botFish += fish;
        botGrams += grams;
        game.release();
    }
    if (!ended) state.SkipWithError("the game did not end with its clock");
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["load_s"] = loadSeconds / n;
        state.counters["play_s"] = playSeconds / n;
        state.counters["frames"] = static_cast<double>(frames) / n;
        state.counters["x_real_time"] = 3600.0 * n / (loadSeconds + playSeconds);
        state.counters["x_real_time_play"] = 3600.0 * n / playSeconds;
        // What the five computer fishermen landed in the game, together.
        state.counters["bot_fish"] = static_cast<double>(botFish) / n;
        state.counters["bot_grams"] = static_cast<double>(botGrams) / n;
    }
    delete g_humanList;
    g_humanList = nullptr;
    delete g_gameTimer;
    g_gameTimer = nullptr;
    platform::message_box_set_answer(0);
    set_installation_folder(nullptr);
}
BENCHMARK(BM_WholeGameSixtyMinutes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

} // namespace
