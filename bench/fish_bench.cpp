// The fish model's costly parts: building a population's weight tables,
// the bite check a host runs for each of 20 clients in a frame, and the fish
// cycle over 50 and 500 populations. BM_PresentEmptyFrame gives the frame in
// the same run: 20 bite checks must take less than one empty-frame present,
// and the cycle reports its slowest frame against the 20 ms budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "core/random.h"
#include "core/system.h"
#include "core/timer.h"
#include "lake/lake_fish.h"
#include "render/display_device.h"
#include "render/render_state.h"

#include "bench_device.h"

namespace {

// A lake of 60 x 60 blocks (6 x 6 areas), deeper toward the middle.
class BenchLakeMap : public FishLakeMap {
public:
    static constexpr int kBlocks = 60;
    int32_t depthOf(int32_t x, int32_t y) const {
        if (x < 600 || y < 600 || x >= (kBlocks - 1) * 600 || y >= (kBlocks - 1) * 600) return 0;
        const int cx = x / 600 - kBlocks / 2, cy = y / 600 - kBlocks / 2;
        return 900 - 20 * std::max(std::abs(cx), std::abs(cy));
    }
    bool isWater(int32_t x, int32_t y) const override { return depthOf(x, y) > 0; }
    int32_t depthAt(int32_t x, int32_t y) const override { return std::max(0, depthOf(x, y)); }
    int32_t blockWaterDepth(int32_t x, int32_t y) const override { return depthAt(x, y); }
    uint8_t bottomType(int32_t x, int32_t y) const override {
        return static_cast<uint8_t>((x / 600 + y / 600) % 4 << 3);
    }
    int32_t width() const override { return kBlocks * 600; }
    int32_t height() const override { return kBlocks * 600; }
    int32_t waterBlockCount() const override { return (kBlocks - 2) * (kBlocks - 2); }
    void waterBlockCentre(int32_t i, int32_t* x, int32_t* y) const override {
        *x = (1 + i % (kBlocks - 2)) * 600 + 300;
        *y = (1 + i / (kBlocks - 2)) * 600 + 300;
    }
};

struct BenchLake {
    explicit BenchLake(int populations) : fish(&map) {
        g_gameTimer = &timer;
        std::vector<FishArea> grid;
        const int n = BenchLakeMap::kBlocks / 10;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                FishArea a;
                a.x0 = c * 6000, a.x1 = (c + 1) * 6000, a.y0 = r * 6000, a.y1 = (r + 1) * 6000;
                grid.push_back(a);
            }
        fish.setAreaGrid(n, n, grid);
        fish.month = 3, fish.day = 12, fish.hour = 11.0;
        fish.simulationOn = true;
        pv_srand(17);
        for (int i = 0; i < populations; ++i) {
            auto p = std::make_unique<FishPopulation>();
            p->setBasics(1 + i % 32, 1500, -1, -1);
            p->setDefaultCount();
            p->setDefaultWeights();
            p->buildWeightTables();
            fish.add_population(std::move(p));
        }
    }
    ~BenchLake() { g_gameTimer = nullptr; }
    Timer timer;
    BenchLakeMap map;
    LakeFish fish;
    uint32_t now = 0;
};

void BM_BuildWeightTables5(benchmark::State& state) {
    FishPopulation p;
    p.weights[0] = {60, 20, 3};
    p.weights[1] = {180, 40, 2};
    p.weights[2] = {400, 90, 1};
    p.weights[3] = {900, 200, 0.5};
    p.weights[4] = {1500, 300, 0.2};
    for (auto _ : state)
        benchmark::DoNotOptimize(p.buildWeightTables());
}
BENCHMARK(BM_BuildWeightTables5)->Unit(benchmark::kMillisecond);

// One host frame's bite checks for 20 clients fishing around a lake of 100
// populations.
void BM_CheckBite20(benchmark::State& state) {
    BenchLake lake(100);
    LureTraits lure;
    lure.kind = 1;
    lure.weightClass = 6;
    lure.noise = 40;
    for (int s = 0; s < FISH_SPECIES_COUNT; ++s)
        lure.appeal[s] = 60;
    TackleSetup lines[20];
    for (int i = 0; i < 20; ++i) {
        lines[i].lure = &lure;
        lines[i].lineClass = 20;
        lines[i].x = 12000 + (i % 5) * 2500;
        lines[i].y = 12000 + (i / 5) * 2500;
        lines[i].depth = 300;
        lines[i].baitClass = BAIT_CLASS_MAGGOT;
        lines[i].baitLiveliness = 5;
        lines[i].jigStrength = 20;
    }
    for (auto _ : state) {
        for (TackleSetup& s : lines) {
            BiteResult r;
            lake.fish.check_bite(s, &r);
            benchmark::DoNotOptimize(r.curve);
        }
        lake.timer.update(lake.now += 20);
    }
}
BENCHMARK(BM_CheckBite20)->Unit(benchmark::kMillisecond);

// Whole fish cycles frame by frame (50 ms of game time a frame).
void BM_FishCycle(benchmark::State& state) {
    BenchLake lake(static_cast<int>(state.range(0)));
    uint32_t slowest = 0;
    for (auto _ : state) {
        do {
            lake.timer.update(lake.now += 50);
            const uint32_t start = millisecond_clock();
            lake.fish.fish_frame_update();
            slowest = std::max(slowest, millisecond_clock() - start);
        } while (lake.fish.cycleStep != 0);
        // Let the cycle timer run out so the next iteration starts a cycle.
        lake.timer.update(lake.now += FISH_CYCLE_LENGTH_MS);
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["budget_ms"] = 20;
}
BENCHMARK(BM_FishCycle)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_PresentEmptyFrame(benchmark::State& state) {
    bench_present_empty_frames(state);
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond);

} // namespace
