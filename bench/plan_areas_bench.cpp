// Planning the areas of a one-hour area game (six areas) on a lake where no
// spot passes the fish test, so every area runs through all its tries, and
// on the generated sea, the largest lake, where spots are there to find.
// BM_PlanAreasRatio plans on both in one run and reports how many times
// longer the lake without a good spot takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "core/file_utils.h"
#include "core/random.h"
#include "lake/lake.h"
#include "lake/lake_map.h"
#include "lake/start_area.h"
#include "session/game.h"

namespace {

// Open water of 100 x 100 blocks without a single fish, its start place in
// the middle.
std::unique_ptr<lake> fishless_lake() {
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    lk->map = std::make_unique<LakeMap>(100, 100);
    std::fill(lk->map->depthMap.pixels.begin(), lk->map->depthMap.pixels.end(), 3);
    lk->map->buildWaterBlocks();
    lk->create_areas(100, 100);
    StartArea area;
    area.x0 = area.y0 = 29000;
    area.x1 = area.y1 = 31000;
    StartArea zone = area;
    zone.kind = START_AREA_CLEARING;
    lk->startAreas = {area, zone};
    return lk;
}

lake* sea_lake() {
    static std::unique_ptr<lake> sea;
    if (!sea) {
        set_installation_folder(PV2_GAME_DIR);
        sea = std::make_unique<lake>((std::string(PV2_GAME_DIR) + "/lakes/Meri.ves").c_str(),
                                     nullptr, nullptr, nullptr, 0);
    }
    return sea.get();
}

// Seconds of one planning run of a one-hour game on the lake.
double plan_once(lake* lk) {
    Game game;
    game.setGameType(28, 0, 1);
    game.setLength(3600, 5, true);
    game.boundLake = lk;
    const auto began = std::chrono::steady_clock::now();
    game.planAreas();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    benchmark::DoNotOptimize(game.areas.count);
    game.boundLake = nullptr;
    return s;
}

void BM_PlanAreasNoGoodSpot(benchmark::State& state) {
    set_installation_folder(PV2_GAME_DIR);
    auto lk = fishless_lake();
    pv_srand(3);
    for (auto _ : state)
        plan_once(lk.get());
}
BENCHMARK(BM_PlanAreasNoGoodSpot)->Unit(benchmark::kMillisecond);

void BM_PlanAreasManySpots(benchmark::State& state) {
    lake* lk = sea_lake();
    pv_srand(3);
    for (auto _ : state)
        plan_once(lk);
}
BENCHMARK(BM_PlanAreasManySpots)->Unit(benchmark::kMillisecond);

void BM_PlanAreasRatio(benchmark::State& state) {
    set_installation_folder(PV2_GAME_DIR);
    auto none = fishless_lake();
    lake* many = sea_lake();
    pv_srand(3);
    double noneSeconds = 0, manySeconds = 0;
    for (auto _ : state) {
        noneSeconds += plan_once(none.get());
        manySeconds += plan_once(many);
    }
    state.counters["no_spot_over_many"] = manySeconds > 0 ? noneSeconds / manySeconds : 0.0;
}
BENCHMARK(BM_PlanAreasRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
