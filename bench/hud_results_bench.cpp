// The intermediate standings of a chatting cup: one results cycle (a
// scratch copy of the cup takes the 40 players' bags, the race game is
// built and scored, the top ten go into the chat pane) against one HUD
// frame on the device (its step, its panes drawn, the present). The cycle
// runs once every two minutes of play; BM_HudResultsRatio reports the ratio
// of this run's means. Goal: a cycle within 20 HUD frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench_device.h"
#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/random.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "people/pussi.h"
#include "session/game.h"
#include "session/game_hud.h"

namespace {

double g_seconds[2] = {}; // results cycle, HUD frame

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

// A race of a cup of type 13 with 40 players, 30 fish in each bag, and the
// HUD bound to it.
struct RaceWithHud {
    RaceWithHud() {
        pv_srand(40);
        if (!g_textTable) text_table_create();
        if (!g_gameTimer) g_gameTimer = new Timer();
        cup.cupType = CUP_TYPE_PERAJARVI;
        cup.addRace(3, 1, 2026, 9, 0, "Haukilahti", "Haukilahti.ves", 1.0, 1, 0);
        for (int p = 0; p < 40; ++p)
            cup.addPlayer(p == 0 ? "Pelaaja" : "Kilpailija", 1 + p % 20, p == 0, 5, 0, 0);
        cup.setRaceCountAll();
        g_currentCup = &cup;
        g_game = new Game();
        g_game->setGameType(1, 0, 1);
        g_game->setLength(900, 0, true);
        for (CupPlayer* p : cup.players) {
            bags.push_back(std::make_unique<pussi>());
            for (int f = 0; f < 30; ++f)
                bags.back()->add_catch(1 + random_int(12), 50 + random_int(2000), true);
            g_game->addCupPlayer(bags.back().get(), true, p->id, &cup);
        }
        g_hud = new GameHud();
        hud_start_game();
        hud_layout_chat();
    }
    ~RaceWithHud() {
        delete g_hud;
        g_hud = nullptr;
        delete g_game;
        g_game = nullptr;
        g_currentCup = nullptr;
    }
    Cup cup;
    std::vector<std::unique_ptr<pussi>> bags;
};

void BM_IntermediateResultsFortyPlayers(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    RaceWithHud race;
    g_seconds[0] = timed(state, [] {
        g_hud->computeIntermediateResults();
        g_hud->showIntermediateResults();
    });
}
BENCHMARK(BM_IntermediateResultsFortyPlayers)->Unit(benchmark::kMillisecond);

void BM_HudFrame(benchmark::State& state) {
    if (!bench_device_ready(true)) {
        state.SkipWithError("no display device");
        return;
    }
    RaceWithHud race;
    g_hud->showCatchList(race.bags[0].get());
    uint32_t now = 1000;
    g_seconds[1] = timed(state, [&] {
        now += 16;
        g_gameTime = now;
        g_gameTimer->update(now);
        device_begin_scene();
        clear_back_buffer(true);
        g_hud->update();
        g_hud->draw(g_hud->originX, g_hud->originY);
        device_end_scene();
        present_frame();
    });
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);

void BM_HudResultsRatio(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (g_seconds[1] > 0) state.counters["cycle_per_hud_frame"] = g_seconds[0] / g_seconds[1];
}
BENCHMARK(BM_HudResultsRatio)->Iterations(1);

} // namespace
