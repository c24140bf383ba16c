// The looks and voices tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_player.h"
#include "people/ai_states.h"
#include "people/human.h"
#include "people/human_appearance.h"

namespace {

// Pins the lookup tables and small rules behind a fisherman: how a type number becomes a figure,
// skin, head accessory and body shape, how voices are cycled and sampled, and how computer players
// time and judge their fishing. The appearance tests are table driven, passing each row's type to
// the lookups and comparing the results. The voice tests instead depend on two globals,
// g_currentCampaignPlayer and g_voiceSampleCounter, which they set before calling, since the
// answers change with them.
struct AppearanceCase {
    int32_t type;
    const char* model;
    const char* texture;
    int32_t accessory;
};

// The rows sit at the borders between ranges. From 56 to 57 the skins move from the hum folder to
// hum2, and from 65 to 66 the accessory drops from 13 to 0. Type -3 expects the same as 0, and 75
// and 2001 share one figure and skin.
const AppearanceCase kAppearances[] = {
    {0, "gfx\\3ds/human.3ds", "gfx\\txt/hum/hum_tex16.pcx", 1},
    {-3, "gfx\\3ds/human.3ds", "gfx\\txt/hum/hum_tex16.pcx", 1},
    {1, "gfx\\3ds/human.3ds", "gfx\\txt/hum/hum_tex3.pcx", 1},
    {2, "gfx\\3ds/human.3ds", "gfx\\txt/hum/hum_tex2.pcx", 1},
    {3, "gfx\\3ds/human.3ds", "gfx\\txt/hum/hum_tex5.pcx", 1},
    {56, "gfx\\3ds/human.3ds", "gfx\\txt/hum/hum_tex58.pcx", 1},
    {57, "gfx\\3ds/human2_t_f.3ds", "gfx\\txt/hum2/new_hum57.pcx", 8},
    {58, "gfx\\3ds/human2_t.3ds", "gfx\\txt/hum2/new_hum58.pcx", 9},
    {65, "gfx\\3ds/human2_m.3ds", "gfx\\txt/hum2/new_hum65.pcx", 13},
    {66, "gfx\\3ds/human2_t.3ds", "gfx\\txt/hum2/new_hum66.pcx", 0},
    {68, "gfx\\3ds/human2_t_f.3ds", "gfx\\txt/hum2/new_hum68.pcx", 0},
    {69, "gfx\\3ds/human2.3ds", "gfx\\txt/hum2/new_hum69.pcx", 1},
    {75, "gfx\\3ds/human2.3ds", "gfx\\txt/hum/hum_tex16.pcx", 1},
    {2001, "gfx\\3ds/human2.3ds", "gfx\\txt/hum/hum_tex16.pcx", 1},
    {100, "gfx\\3ds/human.3ds", "gfx\\txt/hum/add_hum_00.pcx", 1},
    {140, "gfx\\3ds/human_add_01.3ds", "gfx\\txt/hum/add_hum_00.pcx", 1},
    {2000, "gfx\\3ds/human_add_47.3ds", "gfx\\txt/hum/add_hum_20.pcx", 1},
};

TEST(HumanAppearance, ModelTextureAndAccessoryByType) {
    for (const AppearanceCase& c : kAppearances) {
        SCOPED_TRACE(c.type);
        EXPECT_STREQ(human_model_file(c.type), c.model);
        char* texture = human_texture_file(c.type);
        EXPECT_STREQ(texture, c.texture);
        // The texture name is a new[] array that the caller owns, unlike the model name.
        // EXPECT_STREQ does not leave the test on a mismatch, so the array is freed either way.
        delete[] texture;
        EXPECT_EQ(human_accessory_index(c.type), c.accessory);
    }
}

TEST(HumanAppearance, AccessoryModelsScalesAndTextures) {
    // One variable receives every scale, so each scale check has to follow its own model call: it
    // holds 0.207 after index 3 and 0.216 after index 8.
    float scale = 0;
    EXPECT_EQ(human_accessory_model_file(0, &scale), nullptr);
    EXPECT_EQ(human_accessory_model_file(1, &scale), nullptr);
    EXPECT_STREQ(human_accessory_model_file(3, &scale), "gfx\\obj/hum2/a_karva.obj");
    EXPECT_FLOAT_EQ(scale, 0.207f);
    EXPECT_STREQ(human_accessory_texture_file(3), "gfx\\txt/hum2/a_karva2.pcx");
    EXPECT_STREQ(human_accessory_model_file(8, &scale), "gfx\\obj/hum2/a_lippis1.obj");
    EXPECT_FLOAT_EQ(scale, 0.216f);
    EXPECT_STREQ(human_accessory_model_file(13, &scale), "gfx\\obj/hum2/a_hattu.obj");
    EXPECT_EQ(human_accessory_texture_file(13), nullptr); // keeps the model's texture
    EXPECT_EQ(human_accessory_model_file(14, &scale), nullptr);
}

TEST(HumanAppearance, BodyShapes) {
    struct Case {
        int32_t type, part;
        float x, y, z;
    } cases[] = {
        {48, 5, 0.9f, 1, 0.9f},    {48, 20, 1, 1, 1},          {51, 7, 1.2f, 1, 1.4f},
        {51, 8, 1, 1.1f, 1},       {52, 8, 0.6f, 0.94f, 0.6f}, {53, 3, 0.7f, 1, 0.7f},
        {55, 7, 1.2f, 1.2f, 1.2f}, {56, 0, 1.2f, 1, 1.2f},     {56, 3, 1, 1, 1},
        {57, 14, 1.15f, 1, 1.2f},  {57, 3, 1, 1, 1},           {67, 0, 1.3f, 1, 1.3f},
        {21, 0, 1, 1, 1},          {51, 21, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " part " << c.part);
        // Left uninitialised on purpose of the check below: the rows of 1, 1, 1 pass only if the
        // function writes all three factors even for a part it does not reshape.
        float f[3];
        human_body_shape_factors(c.type, c.part, f);
        EXPECT_FLOAT_EQ(f[0], c.x);
        EXPECT_FLOAT_EQ(f[1], c.y);
        EXPECT_FLOAT_EQ(f[2], c.z);
    }
}

TEST(HumanVoices, CycleSkipsThePrizeVoiceUntilItIsWon) {
    // The fifth voice is the prize of reaching the fourth challenge group.
    CampaignPlayer profile;
    // The global points at a local object, so it must be set back to null before the test returns.
    g_currentCampaignPlayer = &profile;
    EXPECT_EQ(human_next_voice(3), 0); // wraps
    // The cycle is not in numeric order: 4 leads to 3, and 3 closes the round to 0. Once won,
    // voice 5 goes between 4 and 3, which changes the successor of 4 and the predecessor of 3.
    EXPECT_EQ(human_next_voice(4), 3);
    EXPECT_EQ(human_previous_voice(0), 3);
    EXPECT_EQ(human_previous_voice(3), 4);
    EXPECT_EQ(human_next_voice(7), 0); // not in the cycle
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(human_random_voice(), 5);
    // Groups 0 to 2 are the three before the fourth; achieving the first goal set of their levels
    // is enough to win the voice.
    for (int32_t g = 0; g < 3; ++g)
        for (ChallengeLevel* level : profile.challenge->groups[g]->levels)
            level->goalSets[0].achieved = 1;
    // Must come after the flags are set and before the voices are asked again, as it works out the
    // unlocks from them.
    profile.challenge->updateAllUnlocks();
    EXPECT_EQ(human_next_voice(4), 5);
    EXPECT_EQ(human_previous_voice(3), 5);
    bool five = false;
    // Stops drawing after the first 5. If six voices were equally likely, 200 draws would all miss
    // it with a chance of about 1 in 10^16.
    for (int i = 0; i < 200; ++i)
        five = five || human_random_voice() == 5;
    EXPECT_TRUE(five);
    g_currentCampaignPlayer = nullptr;
}

TEST(HumanVoices, SampleSounds) {
    g_voiceSampleCounter = 0;
    EXPECT_EQ(human_voice_sample_sound(0), 22);
    g_voiceSampleCounter = 2;
    EXPECT_EQ(human_voice_sample_sound(5), 161);
    g_voiceSampleCounter = 1;
    EXPECT_EQ(human_voice_sample_sound(3), 107);
    EXPECT_EQ(human_voice_sample_sound(6), -1);
    // Counters 0 to 2 gave fixed sounds above; at 9 the sound is random, so any of voice 1's three
    // is accepted.
    g_voiceSampleCounter = 9; // drawn
    const int32_t s = human_voice_sample_sound(1);
    EXPECT_TRUE(s == 44 || s == 52 || s == 49);
}

// Species 12 is the one whose minimum depends on the version: 90 for 1.7.1 and 1.7.2, but 0 for
// 1.7.3 or a null version.
TEST(HumanFishing, MinimumWeights) {
    struct Case {
        int32_t species;
        const char* version;
        int32_t minimum;
    } cases[] = {{4, nullptr, 400}, {6, nullptr, 650}, {10, nullptr, 650}, {11, nullptr, 175},
                 {12, nullptr, 0},  {12, "1.7.2", 90}, {12, "1.7.1", 90},  {12, "1.7.3", 0},
                 {3, nullptr, 0},   {1, "1.0.0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        EXPECT_EQ(minimum_catch_weight(c.species, c.version), c.minimum);
    }
}

TEST(ComputerFisherman, TimersAndSpotJudgement) {
    // Skill 0: 20..30 s, skill 1: 19..28 s, skill 10 always 10 s; skill
    // beyond 10 is held at 10 instead of dividing by zero.
    for (int32_t r : {0, 5, 10, 32767}) {
        // The spread shrinks with skill: 10 s at skill 0, 9 s at skill 1 and none at 10, where
        // every draw must give the same time.
        EXPECT_GE(ai_jig_timer_ms(0, r), 20000);
        EXPECT_LE(ai_jig_timer_ms(0, r), 30000);
        EXPECT_GE(ai_jig_timer_ms(1, r), 19000);
        EXPECT_LE(ai_jig_timer_ms(1, r), 28000);
        EXPECT_EQ(ai_jig_timer_ms(10, r), 10000);
        EXPECT_EQ(ai_jig_timer_ms(11, r), 10000);
        // Skill below 0 is held at 0, so the same draw gives the same time.
        EXPECT_EQ(ai_jig_timer_ms(-3, r), ai_jig_timer_ms(0, r));
    }
    // One second less for each skill step: 14 - 10 = 4 s at skill 10.
    EXPECT_EQ(ai_landing_wait_ms(0), 14000);
    EXPECT_EQ(ai_landing_wait_ms(1), 13000);
    EXPECT_EQ(ai_landing_wait_ms(10), 4000);
    // The first argument is the sum of five catches, the second the largest. A total of 200 is
    // given up while 160 with one fish of 60 is kept, so the total alone does not decide.
    EXPECT_FALSE(ai_spot_keeps(5 * 40, 40));                // 40 g each: elsewhere
    EXPECT_TRUE(ai_spot_keeps(20 + 20 + 20 + 60 + 40, 60)); // average 32, largest 60
}

} // namespace
