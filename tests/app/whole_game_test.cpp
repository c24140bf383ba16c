// A whole single competition of ten game minutes, headless: the loading of
// a generated lake, the countdown, five computer fishermen and the scripted
// player fishing, and the end of the game when its clock runs out.
#include <gtest/gtest.h>

#include "../lake/lake_test_env.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "people/pussi.h"
#include "platform/window.h"
#include "whole_game.h"

namespace {

class WholeGameTest : public LakeTest {
protected:
    void SetUp() override {
        LakeTest::SetUp();
        debug_log_init_paths();
    }
    void TearDown() override {
        game.release();
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        LakeTest::TearDown();
    }
    WholeGame game;
};

TEST_F(WholeGameTest, TenMinutesFromTheCountdownToTheEndOfTheClock) {
    ASSERT_TRUE(game.load("/Haukilahti.ves", 10, 2024));
    ASSERT_EQ(game.fishermen.size(), 5u);
    EXPECT_GT(g_game->countdown, 0);
    // Ten minutes of play, the countdown and the end messages' wait.
    EXPECT_TRUE(game.playToTheEnd((10 * 60 + 30) * 1000));
    EXPECT_EQ(g_quitNow.load(), 0);
    EXPECT_TRUE(game.countdownSeen);
    EXPECT_TRUE(game.playStarted);
    EXPECT_EQ(g_game->clock, 0);
    for (size_t i = 0; i < game.fishermen.size(); ++i)
        EXPECT_TRUE(game.fished[i]) << game.fishermen[i]->name << " never fished";
    // The player walked out, drilled and fished at its hole.
    EXPECT_GE(game.walkOrders, 1);
    EXPECT_GE(game.fishCommands, 1);
    EXPECT_EQ(game.playerStage, 2);
    EXPECT_GT(game.biteAsks, 0);

    // Every bag agrees with itself, and the standings with the bags.
    g_game->computeStandings(true, false);
    int32_t fish = 0;
    int32_t previousScore = INT32_MAX;
    int32_t expectedPlace = 1;
    ASSERT_EQ(g_game->standings.count, 6);
    for (int32_t i = 0; i < g_game->standings.count; ++i) {
        auto* p = static_cast<Player*>(g_game->standings.itemAt(i));
        SCOPED_TRACE(p->name());
        pussi* bag = p->catchBag();
        ASSERT_NE(bag, nullptr);
        EXPECT_TRUE(bag->is_consistent());
        EXPECT_EQ(p->score, g_game->bagValue(bag));
        EXPECT_LE(p->score, previousScore);
        if (p->score < previousScore) expectedPlace = i + 1;
        EXPECT_EQ(p->place, p->score == 0 ? 0 : expectedPlace);
        previousScore = p->score;
        fish += bag->counters[PUSSI_COUNTER_FISH];
    }
    EXPECT_GE(fish, game.playerCatches);

    // The computer fishermen fished for real: they landed fish, and their
    // scores count during play as at its end.
    int64_t botFish = 0, botGrams = 0;
    game.botCatches(&botFish, &botGrams);
    EXPECT_GT(botFish, 0);
    EXPECT_GT(botGrams, 0);
    EXPECT_GT(game.botScoreSeenInPlay, 0);
}

TEST_F(WholeGameTest, InAnAreaGameTheComputerFishermenFishInsideTheActiveArea) {
    ASSERT_TRUE(game.load("/Haukilahti.ves", 10, 2024, 28));
    ASSERT_TRUE(g_game->isAreaGame());
    ASSERT_EQ(game.fishermen.size(), 5u);
    EXPECT_TRUE(game.playToTheEnd((10 * 60 + 30) * 1000));
    EXPECT_EQ(g_quitNow.load(), 0);
    // They choose their spots in the area: every hole they start lies in
    // the area active then, and each of them gets to fish.
    EXPECT_GE(game.holesStarted, 5);
    EXPECT_EQ(game.holesOutsideArea, 0);
    for (size_t i = 0; i < game.fishermen.size(); ++i)
        EXPECT_TRUE(game.fished[i]) << game.fishermen[i]->name << " never fished";
    int64_t botFish = 0, botGrams = 0;
    game.botCatches(&botFish, &botGrams);
    EXPECT_GT(botFish, 0);
}

} // namespace
