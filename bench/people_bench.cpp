// The humans' update beside one empty frame's present on the same device:
// HumanList::updateAll for 6, 20, 50 and 100 computer fishermen walking
// and fishing on open water over one simulated minute at a 20 ms step.
// Goal: one frame's step of 100 humans within one empty-frame present.
#include "core/file_utils.h"
#include "core/game_clock.h"
#include "core/message_router.h"
#include "core/random.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"

#include "bench_device.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_PresentEmptyFrame(benchmark::State& state) {
    bench_present_empty_frames(state, true);
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond);

// Open water with n humans walking toward spots across it.
struct Crowd {
    explicit Crowd(int32_t n) {
        set_installation_folder(PV2_GAME_DIR);
        lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
        std::fill(lk->map->depthMap.pixels.begin(), lk->map->depthMap.pixels.end(), uint8_t{3});
        lk->map->buildWaterBlocks();
        pv_srand(7);
        g_gameTime = 100000;
        if (!g_gameTimer) g_gameTimer = new Timer();
        hier_anim_registry_create();
        list = std::make_unique<HumanList>();
        g_humanList = list.get();
        for (int32_t i = 0; i < n; ++i) {
            auto* h = new human(i % 60);
            list->add(h);
            h->join_lake(lk.get());
            h->set_position_and_heading(1000 + random_int(10000), 1000 + random_int(10000), 0);
            h->request_walk(1000 + random_int(10000), 1000 + random_int(10000));
            people.push_back(h);
        }
    }
    ~Crowd() {
        for (human* h : people) {
            h->leave_lake();
            delete h;
        }
        g_humanList = nullptr;
    }
    void frame(uint32_t ms) {
        g_gameTime += ms;
        list->updateAll(g_gameTime);
        hier_anim_tick();
        g_gameTimer->update(g_gameTime);
        message_router_dispatch();
    }
    std::unique_ptr<lake> lk;
    std::unique_ptr<HumanList> list;
    std::vector<human*> people;
};

void BM_HumanListMinute(benchmark::State& state) {
    Crowd crowd(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        for (int frame = 0; frame < 60000 / 20; ++frame)
            crowd.frame(20);
}
BENCHMARK(BM_HumanListMinute)->Arg(6)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_HumanListFrame100(benchmark::State& state) {
    Crowd crowd(100);
    for (auto _ : state)
        crowd.frame(20);
}
BENCHMARK(BM_HumanListFrame100)->Unit(benchmark::kMicrosecond);

} // namespace
