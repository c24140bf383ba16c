// The challenge upload from the current profile: its account and progress
// reach the records double, and the reply's owner, server values and
// account block come back into that profile; a profile without an account
// or a program without a records address sends nothing.
#include "menus/online/challenge_upload.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "../net/net_test_support.h"
#include "../online/service_double.h"
#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_player.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "online/challenge_updater.h"

namespace {

class ChallengeUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = g_settings;
        savedProfile = g_currentCampaignPlayer;
        g_settings = &settings;
        text_table_create();
        profile.mail = "pilkki@example.org";
        profile.accountPassword = "pala";
        g_currentCampaignPlayer = &profile;
    }
    void TearDown() override {
        challenge_updater_free();
        g_currentCampaignPlayer = savedProfile;
        text_table_free();
        g_settings = savedSettings;
    }
    Settings* savedSettings = nullptr;
    CampaignPlayer* savedProfile = nullptr;
    Settings settings;
    CampaignPlayer profile;
};

} // namespace

TEST_F(ChallengeUploadTest, TheProfilesProgressGoesUpAndTheReplyComesBackIntoIt) {
    ServiceDouble service("ok", 1.0, {"--account", "pilkki@example.org,pala,Ahven"});
    ASSERT_GT(service.port, 0);
    EXPECT_FALSE(challenge_upload_start()); // no records address yet
    EXPECT_EQ(g_challengeUpdater, nullptr);
    std::snprintf(settings.services.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    settings.services.netRecordsPort = service.port;
    ASSERT_NE(profile.challenge, nullptr);
    profile.challenge->setSyncValue(5);
    EXPECT_TRUE(challenge_upload_start());
    challenge_updater_free();

    // As the challenge screens do: the factory's updater on opening, started
    // once a result improved; the progress is taken when it starts.
    challenge_upload_install();
    ASSERT_NE(g_challengeUpdaterFactory, nullptr);
    g_challengeUpdater = g_challengeUpdaterFactory(&profile);
    ASSERT_NE(g_challengeUpdater, nullptr);
    profile.challenge->setSyncValue(6);
    g_challengeUpdater->retries = 0;
    g_challengeUpdater->state = CHALLENGE_UPDATE_START;
    ASSERT_TRUE(wait_until(
        [] {
            g_challengeUpdater->step();
            return g_challengeUpdater->state >= CHALLENGE_UPDATE_DONE &&
                   g_challengeUpdater->state != CHALLENGE_UPDATE_RETRY_WAIT;
        },
        5000));
    EXPECT_EQ(g_challengeUpdater->state, CHALLENGE_UPDATE_DONE) << g_challengeUpdater->statusText;
    ASSERT_EQ(service.count("login_ext2"), 1u);
    EXPECT_NE(service.requests()[1].find("&t=6&"), std::string::npos);
    EXPECT_EQ(profile.challenge->ownerLogin, "pilkki@example.org");
    EXPECT_EQ(profile.challenge->syncValue, 0);
    EXPECT_TRUE(profile.account.valid);
    EXPECT_TRUE(profile.serverGrantsCatchView());
    EXPECT_EQ(profile.signInTexts[0].size(), 16u); // the session
}

TEST_F(ChallengeUploadTest, AProfileWithoutAnAccountSendsNothing) {
    std::snprintf(settings.services.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    profile.mail.clear();
    EXPECT_FALSE(challenge_upload_start());
    g_currentCampaignPlayer = nullptr;
    EXPECT_FALSE(challenge_upload_start());
    EXPECT_EQ(g_challengeUpdater, nullptr);
}
