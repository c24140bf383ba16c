// The profiles' cost at start-up: reading a game.dat whose profile block
// holds 20 profiles (each with its challenge ladder of 59 race cups)
// against one with a single profile. BM_CampaignRatio reports the ratio of
// one run. Goal: 20 profiles within 40 single-profile loads (the fixed cost of a load is small, so
// about 20 to 35 is expected).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/game_data.h"
#include "core/random.h"

namespace {

double g_seconds[2] = {}; // 20 profiles, 1 profile

std::vector<uint8_t> game_dat_with(int profiles) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "pv2_campaign_bench";
    fs::create_directories(dir);
    GameData data;
    data.gameDataFile = (dir / "game.dat").string();
    data.gameDataTempFile = (dir / "~game.dat").string();
    pv_srand(20);
    for (int i = 0; i < profiles; ++i) {
        auto* p = new CampaignPlayer();
        p->id = i + 1;
        p->setName(("Pelaaja " + std::to_string(i)).c_str());
        for (int n = 0; n < 1 + i % 40; ++n)
            p->challenge->levelAt(n)->goalSets[n % 3].achieved = 1;
        data.campaignManager->addPlayer(p);
    }
    data.saveGameData();
    std::ifstream in(data.gameDataFile, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove_all(dir);
    return bytes;
}

void load(benchmark::State& state, int profiles, double* out) {
    const std::vector<uint8_t> file = game_dat_with(profiles);
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        GameData data;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = data.loadGameDataBytes(file.data(), file.size());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (!ok || data.campaignManager->profileCount() != profiles) {
            state.SkipWithError("game.dat did not load");
            return;
        }
    }
    *out = runs ? total / runs : 0.0;
}

void BM_GameDataLoad20Profiles(benchmark::State& state) {
    load(state, 20, &g_seconds[0]);
}
BENCHMARK(BM_GameDataLoad20Profiles)->Unit(benchmark::kMillisecond);

void BM_GameDataLoad1Profile(benchmark::State& state) {
    load(state, 1, &g_seconds[1]);
}
BENCHMARK(BM_GameDataLoad1Profile)->Unit(benchmark::kMillisecond);

void BM_CampaignRatio(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (g_seconds[1] > 0) state.counters["twenty_over_one"] = g_seconds[0] / g_seconds[1];
}
BENCHMARK(BM_CampaignRatio)->Iterations(1);

} // namespace
