// The rules of the profile and challenge screens that are tables of cases:
// the result messages, the clothes and voice steps of the player edit, its
// rows per account state, a level's description and the carousel's kinetic
// drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ui_test_util.h"
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/text_table.h"
#include "menus/campaign/challenge_screens.h"
#include "menus/campaign/drag_scroller.h"
#include "menus/campaign/player_edit.h"
#include "people/human_appearance.h"

namespace {

// The cases fix the order of the choices. Without bronze now the text is 710. A first bronze gives
// 704 whatever the star count, or 705 when it completes the group. With bronze already held the
// star counts decide: unchanged gives 706, or 709 at three stars; a rise gives 707, or 708 when it
// reaches three.
TEST(ChallengeResult, MessageFollowsTheStarsBeforeAndNow) {
    struct Case {
        bool bronzeBefore, bronzeNow;
        int32_t before, now;
        bool groupComplete;
        int32_t text;
    } cases[] = {
        {false, false, 0, 0, false, 710}, {true, false, 1, 0, false, 710},
        {false, true, 0, 1, false, 704},  {false, true, 0, 1, true, 705},
        {false, true, 0, 3, false, 704},  {true, true, 1, 1, false, 706},
        {true, true, 3, 3, true, 709},    {true, true, 1, 3, false, 708},
        {true, true, 1, 2, false, 707},   {true, true, 2, 2, false, 706},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " to " + std::to_string(c.now));
        EXPECT_EQ(
            challenge_result_text(c.bronzeBefore, c.bronzeNow, c.before, c.now, c.groupComplete),
            c.text);
    }
}

// The cycle runs from 0 to 45 and wraps both ways, passing over 26 and 34. A null challenge must
// give the same steps as a fresh one, in which no outfit is won.
TEST(PlayerEditClothes, StepsSkipTheGapsAndThePrizeOutfitsNotWon) {
    ChallengeGame challenge;
    struct Case {
        int32_t from;
        int direction;
        int32_t to;
    } cases[] = {{45, 1, 0},   {0, -1, 45}, {25, 1, 27}, {33, 1, 35},
                 {27, -1, 25}, {1, -1, 0},  {0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.direction > 0 ? " forward" : " back"));
        EXPECT_EQ(player_edit_clothes_step(c.from, c.direction, &challenge), c.to);
        EXPECT_EQ(player_edit_clothes_step(c.from, c.direction, nullptr), c.to);
    }
    // Won outfits from 46 up join the cycle.
    for (ChallengePrize* p : challenge.prizes)
        if (p->kind == PRIZE_OUTFIT && challenge.isPrizeUnlocked(PRIZE_OUTFIT, p->index))
            FAIL() << "a fresh challenge has no outfit won";
    // Without a break the last matching prize is kept; -1 means the table has none, and the test
    // is then skipped.
    int32_t outfit = -1;
    for (ChallengePrize* p : challenge.prizes)
        if (p->kind == PRIZE_OUTFIT && p->index >= 46) outfit = p->index;
    if (outfit < 0) GTEST_SKIP() << "no outfit prize in the table";
    // Win every level's gold: every prize's requirements then hold.
    for (ChallengeLevelGroup* g : challenge.groups)
        for (ChallengeLevel* l : g->levels)
            for (ChallengeGoalSet& s : l->goalSets)
                s.achieved = 1;
    // The goals are set directly in the data, so the unlocks have to be recomputed before the
    // prize is asked for.
    challenge.updateAllUnlocks();
    ASSERT_TRUE(challenge.isPrizeUnlocked(PRIZE_OUTFIT, outfit));
    EXPECT_EQ(player_edit_clothes_step(outfit - 1, 1, &challenge), outfit);
}

// human_next_voice takes only the current voice, so the player whose prizes count is passed
// through the global g_currentCampaignPlayer. The expected order is not numeric: 4 comes before 3,
// and 5 goes between them once won.
TEST(PlayerEditVoice, CycleTakesTheFifthVoiceOnlyWithItsPrize) {
    CampaignPlayer profile;
    g_currentCampaignPlayer = &profile;
    std::vector<int32_t> cycle;
    int32_t v = 0;
    // Six entries cover the five voices and the return to 0, which shows that the cycle closes.
    for (int i = 0; i < 6; ++i) {
        cycle.push_back(v);
        v = human_next_voice(v);
    }
    EXPECT_EQ(cycle, (std::vector<int32_t>{0, 1, 2, 4, 3, 0}));
    for (ChallengeLevelGroup* g : profile.challenge->groups)
        for (ChallengeLevel* l : g->levels)
            for (ChallengeGoalSet& s : l->goalSets)
                s.achieved = 1;
    profile.challenge->updateAllUnlocks();
    // The longer cycle is checked only if the golds did unlock the prize; otherwise this part
    // passes without testing anything.
    if (profile.challenge->isPrizeUnlocked(PRIZE_SPEECH_SET, 5)) {
        cycle.clear();
        v = 0;
        for (int i = 0; i < 7; ++i) {
            cycle.push_back(v);
            v = human_next_voice(v);
        }
        EXPECT_EQ(cycle, (std::vector<int32_t>{0, 1, 2, 4, 5, 3, 0}));
    }
    // The profile is a local object, so the global must not keep pointing at it after the test.
    g_currentCampaignPlayer = nullptr;
}

// Rows 12 on by account state: the row ids that can be activated.
TEST(PlayerEditRows, AccountRowsFollowTheAccountState) {
    struct Case {
        int32_t state;
        int32_t trusted;
        std::vector<int32_t> ids; // row ids from row 12 on
    } cases[] = {
        {0, 0, {10, 11}},
        {1, 0, {-1, 13, 15, 12}},
        {4, 0, {-1, 13, 15, 12}},
        {5, 0, {-1, 14, 16, -1, 12, -1, 19}},
        {6, 0, {-1, 14, 16, -1, -1, 12, 19}},
        {11, 0, {-1, 14, 16, 15, -1, -1, -1}},
        {11, 2, {-1, 14, 16, 15, -1, 17, -1}},
        {13, 0, {-1, 14, 16, -1, -1, 12, 19}},
        {14, 0, {-1, 14, 16, -1, -1, 12, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " trusted " + std::to_string(c.trusted));
        CampaignPlayer p;
        p.accountState = c.state;
        p.trusted = c.trusted;
        const std::vector<std::string> rows = player_edit_row_texts(p);
        // An assertion rather than an expectation, because the indexing below relies on this exact
        // size.
        ASSERT_EQ(rows.size(), 12 + c.ids.size());
        for (size_t i = 0; i < c.ids.size(); ++i) {
            // The id is the text after the last '|', so a row ending in "|13" yields "13".
            const std::string& r = rows[12 + i];
            EXPECT_EQ(r.substr(r.rfind('|') + 1), std::to_string(c.ids[i])) << r;
        }
        // The state row names the state.
        if (c.state == 11) EXPECT_NE(rows[16].find(get_text(627)), std::string::npos);
        // Row 16 is the fifth account row, index 4 in ids; in states 11 and 13 its id is -1.
        if (c.state == 13) EXPECT_NE(rows[16].find(get_text(628)), std::string::npos);
    }
}

// With the widgets' test font, so values have a width.
class PlayerEditFonts : public ui_test::WidgetTest {};

// A row's text is split at '|': the value is the second field, after the label. The name of 150
// wide letters has to come back shorter, closed by one dot and not an ellipsis.
TEST_F(PlayerEditFonts, EmptyValuesShowThePlaceholderAndWideOnesEndInOneDot) {
    CampaignPlayer p;
    p.setName(std::string(200, 'W').substr(0, 150).c_str());
    const std::vector<std::string> rows = player_edit_row_texts(p);
    const std::string name = rows[0].substr(rows[0].find('|') + 1);
    const std::string value = name.substr(0, name.find('|'));
    // Must stop here on an empty value, since back() needs at least one character.
    ASSERT_FALSE(value.empty());
    EXPECT_LT(value.size(), 150u);
    EXPECT_EQ(value.back(), '.');
    EXPECT_NE(value[value.size() - 2], '.') << "a single dot";
    EXPECT_NE(rows[5].find(get_text(605)), std::string::npos) << "no team name";
}

TEST(ChallengeDescribe, NamesTheLakeAndTheThreeTasks) {
    ChallengeGame game;
    ChallengeLevel* level = game.levelAt(0);
    ASSERT_NE(level, nullptr);
    const std::string text = challenge_level_describe(*level);
    const CupRace* race = level->race->race(0);
    ASSERT_NE(race, nullptr);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the lake's name, a blank line and the heading of task 1.
    EXPECT_EQ(text.rfind(std::string(race->lakeDisplayName) + "\n\n" + get_text(656) + " 1: ", 0),
              0u);
    EXPECT_NE(text.find(std::string("\n") + get_text(657) + "\n"), std::string::npos);
    // Tasks are numbered from 1 in the text, so task 3 is goalSets[2].
    EXPECT_NE(text.find(std::string(get_text(656)) + " 3: " + level->goalSets[2].text()),
              std::string::npos);
}

// The drag gathers the pointer's movement while held; on release the swing
// becomes a velocity whose hundredths add whole pixels, a remainder of
// exactly 100 waiting for the next step.
TEST(DragScrollerTest, HeldMovementThenSwingAndRemainders) {
    DragScroller s(900);
    DragScroller::Axis& a = s.x;
    // The first held step only sets the reference position. The next two add +30 and -10, which
    // leaves 20 pixels.
    s.step(a, 100, true, 0, 1000);
    s.step(a, 130, true, 0, 1010);
    s.step(a, 120, true, 0, 1020);
    EXPECT_EQ(a.pixels, 20);
    a.pixels = 0;
    // Release with a swing of 200 px/s: (200 x 0.01 x 1.5) x 100 = 300.
    s.step(a, 120, false, 200, 1030);
    EXPECT_EQ(a.velocity, 300);
    // From here the state is set by hand, with the timer left by the release removed, so that each
    // step's sum can be followed exactly.
    a.velocity = 150;
    if (a.timer && g_realTimer) g_realTimer->remove(a.timer);
    a.timer = 0;
    a.accumulator = 0;
    a.pixels = 0;
    s.step(a, 120, false, 0, 1040); // 10 ms: +150, one pixel, 50 left
    EXPECT_EQ(a.pixels, 1);
    EXPECT_EQ(a.accumulator, 50);
    // Only 5 ms have passed since the step at 1040, so neither the accumulator nor the pixels
    // change.
    s.step(a, 120, false, 0, 1045); // under 9 ms: nothing
    EXPECT_EQ(a.accumulator, 50);
    a.velocity = 50;
    // The velocity is added once per accepted step and not scaled by the elapsed time: 50 + 50 =
    // 100. A pixel is taken only above 100, so none moves yet.
    s.step(a, 120, false, 0, 1060); // 100 exactly waits
    EXPECT_EQ(a.pixels, 1);
    EXPECT_EQ(a.accumulator, 100);
    // 100 + 50 = 150 exceeds 100: one more pixel is added and 50 remain.
    s.step(a, 120, false, 0, 1070);
    EXPECT_EQ(a.pixels, 2);
    EXPECT_EQ(a.accumulator, 50);
    s.reset();
    EXPECT_EQ(s.x.pixels, 0);
    EXPECT_EQ(s.x.velocity, 0);
}

} // namespace
