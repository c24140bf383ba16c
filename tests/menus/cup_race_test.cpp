// A cup from its generation to its standings, headless, through the game's
// own path: the cup is generated over the installed lakes, its first race
// is loaded as the loading screen loads it (the race's game, lake and
// participants), the fishers catch and walk back to the start area, the
// results screens' store puts the results into the cup and the standings
// are recomputed from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "../session/game_fixture.h"
#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/random.h"
#include "lake/lake_file.h"
#include "menus/results/results_standings.h"
#include "platform/window.h"
#include "render/hier_anim_registry.h"
#include "session/lake_content_load.h"
#include "session/player.h"

namespace {

class CupRaceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        debug_log_init_paths();
        content_path_cache_clear();
        platform::message_box_set_answer(platform::IDOK);
        hier_anim_registry_create();
        g_lakeBuildBody = lake_build_task;
        pv_srand(2024);
    }
    void TearDown() override {
        for (int i = 0; i < 400 && (g_lakeLoadTask || g_participantsTask); ++i)
            load_lake_content(nullptr, 30);
        platform::message_box_take_shown();
        platform::message_box_set_answer(0);
        delete g_game;
        g_game = nullptr;
        g_currentCup = nullptr;
        GameTest::TearDown();
        content_path_cache_clear();
    }
    TempHome home;
};

} // namespace

TEST_F(CupRaceTest, AGeneratedCupRaceIsLoadedPlayedStoredAndScored) {
    Cup cup;
    cup.cupType = 4; // total weight: 8 races of all species
    cup.difficulty = 1;
    cup.addPlayer("Oma Pelaaja", 3, true, 5, 0, 0);
    g_currentCup = &cup;
    cup.generatePlayers();
    ASSERT_EQ(cup.players.size(), 10u);
    int32_t progress = 0;
    for (int i = 0; i < 4000 && progress < 100; ++i) {
        progress = cup_generation_step(CupLakeSource{});
        if (progress < 100 && cup.generationTask) cup.generationTask->waitDone(1, 20);
    }
    ASSERT_EQ(progress, 100);
    ASSERT_EQ(cup.raceCount(), 8);
    for (const CupPlayer* p : cup.players)
        ASSERT_EQ(p->raceCount(), 8);

    // The loading screen's cup race: the race's game on the race's lake.
    CupRace* race = cup.nextRace();
    ASSERT_EQ(race, cup.race(0));
    g_game = cup.createRaceGame(0, false);
    ASSERT_NE(g_game, nullptr);
    EXPECT_EQ(g_game->gameType, 3);
    EXPECT_EQ(g_game->seasonMonth, cup_game_month(race->month));
    g_selectedLakePath = lakes_path((std::string("/") + race->lakeFileName).c_str());
    int percent = 0;
    for (int i = 0; i < 4000 && percent < 100; ++i)
        percent = load_lake_content(g_game, 30);
    ASSERT_EQ(percent, 100);
    start_loaded_game();
    ASSERT_EQ(g_game->joinOrder.count, 10);

    // Everyone catches a different weight and walks back to the start area.
    std::vector<std::pair<int32_t, int32_t>> grams; // (grams, cup player id)
    for (int32_t i = 0; i < g_game->joinOrder.count; ++i) {
        auto* p = static_cast<Player*>(g_game->joinOrder.itemAt(i));
        ASSERT_NE(p->person, nullptr);
        const int32_t weight = 200 + 37 * ((i * 7) % 10);
        p->person->bag.add_catch(5, weight, true);
        int32_t x = 0, y = 0;
        p->person->pick_start_position(&x, &y);
        p->person->set_position(x, y);
        grams.push_back({weight, p->cupPlayerIndex});
    }
    g_game->qualifyOnStartArea();

    results_compute_and_store();
    EXPECT_EQ(race->finished, 1);
    EXPECT_EQ(cup.countFinishedRaces(), 1);
    for (const CupPlayer* p : cup.players) {
        EXPECT_EQ(p->result(0)->state[0], 0) << p->name;
        EXPECT_EQ(p->result(0)->bags[0]->counted.count, 1) << p->name;
    }

    cup_recompute_standings();
    std::sort(grams.rbegin(), grams.rend());
    ASSERT_EQ(cup.players.size(), grams.size());
    for (size_t i = 0; i < grams.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cup.players[i]->id, grams[i].second);
        EXPECT_GT(cup.players[i]->total, 0);
        EXPECT_EQ(cup.players[i]->result(0)->placing, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(cup_player_rank(cup.players[i]), static_cast<int32_t>(i) + 1);
    }
    delete g_game;
    g_game = nullptr;
}
