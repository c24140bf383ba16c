// The first challenge level played headless on the game's own path: a
// profile made and chosen, its level 1 begun, the own human walking out and
// drilling its hole as the game drives it, the lowered lure reported as the
// hole view reports it; the bronze set is achieved, saved with game.dat at
// once, and there again after game.dat is read back.
#include <gtest/gtest.h>

#include "../lake/lake_test_env.h"
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/settings.h"
#include "whole_game.h"

namespace {

class ChallengeLevelTest : public LakeTest {
protected:
    void SetUp() override {
        LakeTest::SetUp();
        debug_log_init_paths();
        settings = new Settings();
        g_settings = settings;
    }
    void TearDown() override {
        g_currentChallengeLevel = nullptr;
        game.release();
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        g_settings = nullptr;
        delete settings;
        g_currentCampaignPlayer = nullptr;
        LakeTest::TearDown();
    }
    Settings* settings = nullptr;
    WholeGame game;
};

TEST_F(ChallengeLevelTest, LevelOneBronzeIsMarkedSavedAtOnceAndThereAfterReload) {
    CampaignManager* profiles = settings->campaignManager;
    CampaignPlayer* profile = profiles->createPlayer();
    profile->setName("Ahti");
    profiles->selectPlayer(profile);
    ASSERT_TRUE(settings->commit());
    ChallengeLevel* level = profile->challenge->levelAt(0);
    ASSERT_EQ(level->introTextId, 713);
    const ChallengeGoalSet& bronze = level->goalSets[0];
    ASSERT_EQ(bronze.goals[0].kind, CHALLENGE_GOAL_HOLE_DRILLED);
    ASSERT_EQ(bronze.goals[1].kind, CHALLENGE_GOAL_STARTED_FISHING);
    level->beginAttempt();
    g_currentChallengeLevel = level;

    const CupRace* race = level->race->race(0);
    ASSERT_TRUE(game.load("/Lehmilampi.ves", 10, 713, race->gameType));
    // Until the own human has drilled its hole and stands at it.
    for (int i = 0; i < 4 * 60 * 20 && game.playerStage < 2; ++i)
        game.frame();
    for (int i = 0; i < 30 * 20 && !bronze.goals[0].done; ++i)
        game.frame();
    ASSERT_EQ(game.playerStage, 2);
    EXPECT_TRUE(bronze.goals[0].done) << "the drilled hole";
    EXPECT_FALSE(bronze.achieved) << "the lure is not in the water yet";
    EXPECT_FALSE(level->goalSets[1].achieved);

    // The lure lowered into the hole completes the bronze set.
    challenge_report_event(CHALLENGE_EVENT_FISHING_STARTED, 0, nullptr, 0);
    EXPECT_TRUE(bronze.achieved);
    EXPECT_TRUE(bronze.newlyAchieved);
    EXPECT_FALSE(level->goalSets[1].achieved);
    EXPECT_FALSE(profiles->needsSave()) << "saved at once";
    ASSERT_TRUE(file_exists(settings->gameDataFile.c_str()));

    GameData reloaded;
    reloaded.gameDataFile = settings->gameDataFile;
    reloaded.gameDataTempFile = settings->gameDataTempFile;
    ASSERT_TRUE(reloaded.loadGameData());
    CampaignPlayer* again = reloaded.campaignManager->findPlayerById(profile->id);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->name, "Ahti");
    EXPECT_EQ(reloaded.campaignManager->savedCurrentId, profile->id);
    ASSERT_NE(again->challenge, nullptr);
    EXPECT_TRUE(again->challenge->levelAt(0)->goalSets[0].achieved);
    EXPECT_FALSE(again->challenge->levelAt(0)->goalSets[1].achieved);
    EXPECT_TRUE(again->challenge->levelAt(1)->unlocked) << "the next level opens";
    EXPECT_EQ(again->challenge->countMedals(), 1);
}

} // namespace
