// A crow's flight plan (take-off, climb, cruise and descent, each segment
// simulated in 20 ms steps) beside one 20 ms update of one walking human,
// on the generated Haukilahti; the ratio of the two shows what a scare
// costs in frames of people. Also a crow's walk plan and its per-frame
// update.
#include "core/file_utils.h"
#include "core/game_clock.h"
#include "core/message_router.h"
#include "core/random.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "people/bird.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Each benchmark builds its own crow and lake before its timed loop, so loading is not measured.
// The constructor overwrites the global clock and human list, so two of these must not be alive at
// once.
struct CrowLake {
    CrowLake() {
        set_installation_folder(PV2_GAME_DIR);
        lk = std::make_unique<lake>((std::string(PV2_GAME_DIR) + "/lakes/Haukilahti.ves").c_str(),
                                    nullptr, nullptr, nullptr, 0);
        // The fixed seed comes before the bird is made, so its random draws start from the same
        // point in each benchmark.
        pv_srand(11);
        g_gameTime = 100000;
        if (!g_gameTimer) g_gameTimer = new Timer();
        hier_anim_registry_create();
        list = std::make_unique<HumanList>();
        g_humanList = list.get();
        bird = std::make_unique<Bird>();
        bird->joinLake(lk.get());
        startX = bird->x;
        startY = bird->y;
    }
    // The bird goes first, while the global list and the lake still exist; the global is then
    // cleared before the list it points to is freed with the members.
    ~CrowLake() {
        bird.reset();
        g_humanList = nullptr;
    }
    std::unique_ptr<lake> lk;
    std::unique_ptr<HumanList> list;
    std::unique_ptr<Bird> bird;
    float startX = 0, startY = 0;
};

void BM_BirdFlightPlan(benchmark::State& state) {
    CrowLake c;
    int32_t heading = 0;
    for (auto _ : state) {
        // Back to the start each time, so that only the heading differs between plans. It runs 0,
        // 37, ... 333, 10, and as 37 and 360 share no factor, all 360 whole degrees come up before
        // one repeats.
        c.bird->placeAt(c.startX, c.startY, 0, 0);
        benchmark::DoNotOptimize(c.bird->planFlight(static_cast<float>(heading)));
        heading = (heading + 37) % 360;
    }
    state.counters["segments"] = c.bird->route.count;
}
BENCHMARK(BM_BirdFlightPlan)->Unit(benchmark::kMicrosecond);

void BM_BirdWalkPlan(benchmark::State& state) {
    CrowLake c;
    for (auto _ : state) {
        c.bird->placeAt(c.startX, c.startY, 0, 0);
        benchmark::DoNotOptimize(c.bird->planWalk());
    }
}
BENCHMARK(BM_BirdWalkPlan)->Unit(benchmark::kMicrosecond);

void BM_BirdUpdate(benchmark::State& state) {
    CrowLake c;
    c.bird->planWalk();
    for (auto _ : state) {
        // A used-up route is planned anew inside the timed loop, so the figure includes those
        // plans.
        if (c.bird->route.count == 0) c.bird->planWalk();
        g_gameTime += 20;
        c.bird->update(20);
        g_gameTimer->update(g_gameTime);
    }
}
BENCHMARK(BM_BirdUpdate)->Unit(benchmark::kMicrosecond);

void BM_HumanUpdate(benchmark::State& state) {
    CrowLake c;
    auto* h = new human(0);
    c.list->add(h);
    h->join_lake(c.lk.get());
    h->set_position_and_heading(static_cast<int32_t>(c.startX), static_cast<int32_t>(c.startY), 0);
    h->request_walk(static_cast<int32_t>(c.startX) + 3000, static_cast<int32_t>(c.startY));
    for (auto _ : state) {
        g_gameTime += 20;
        h->update(20);
        hier_anim_tick();
        g_gameTimer->update(g_gameTime);
        message_router_dispatch();
    }
    // Done by hand while the fixture still holds the lake the human is leaving.
    h->leave_lake();
    delete h;
}
BENCHMARK(BM_HumanUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
