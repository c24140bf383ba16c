// Computer fishermen through a whole game: they wait for the start, find a
// spot, walk there, drill, fish, move on and go home before the end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "people/ai_states.h"
#include "people_env.h"
#include "session/game.h"
#include "session/player.h"
#include "tackle/tackle_box.h"

namespace {

class ComputerFishermanTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        give_start_area(lk.get());
        game = new Game();
        game->gameType = 1;
        game->startAreaIndex = 0;
        game->boundLake = lk.get();
        lk->game = game;
        game->clock = kLengthSeconds * 100;
    }
    void TearDown() override {
        for (human* h : made)
            h->leave_lake();
        lk->game = nullptr;
        delete game;
        game = nullptr;
        PeopleTest::TearDown();
    }
    // A human of the game (the game frees it) standing at (x, y).
    human* participant(int32_t px, int32_t py, const char* team) {
        human* h = new human();
        g_humanList->add(h);
        h->join_lake(lk.get());
        h->set_position_and_heading(px, py, 0);
        h->game = game;
        h->startX = 1500;
        h->startY = 1500;
        std::snprintf(h->teamName, sizeof h->teamName, "%s", team);
        players.push_back(game->addHuman(h, 0, nullptr));
        return h;
    }
    static void go_to(human* h, int32_t state) {
        h->ai.currentState->goToState(state);
        h->ai.step();
        ASSERT_EQ(h->ai.currentIndex, state);
    }
    static double distance(const human* a, const human* b) {
        return std::hypot(a->x - b->x, a->y - b->y);
    }
    static constexpr int32_t kLengthSeconds = 600;
    std::vector<Player*> players;
    void step_for(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 50)
            step(50);
    }
    Game* game = nullptr;
};

TEST_F(ComputerFishermanTest, FiveFishermenThroughAWholeGame) {
    std::vector<human*> crew;
    for (int32_t i = 0; i < 5; ++i) {
        human* h = person(1000 + i * 300, 1500);
        std::snprintf(h->name, sizeof h->name, "Kalastaja %d", i + 1);
        h->skill = 2 * i;
        h->game = game;
        h->startX = h->x;
        h->startY = h->y;
        h->create_tackle_box(kLengthSeconds);
        ASSERT_EQ(h->set_control(HUMAN_CONTROL_COMPUTER), 0);
        h->choose_fishing_spot();
        crew.push_back(h);
    }
    std::vector<std::set<int32_t>> visited(crew.size());
    uint32_t played = 0;
    lk->playStarted = 1;
    while (game->clock > 0) {
        step(50);
        played += 50;
        game->clock =
            std::max<int32_t>(0, kLengthSeconds * 100 - static_cast<int32_t>(played / 10));
        for (size_t i = 0; i < crew.size(); ++i)
            visited[i].insert(crew[i]->ai.currentIndex);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    for (size_t i = 0; i < crew.size(); ++i) {
        SCOPED_TRACE(crew[i]->name);
        const std::set<int32_t>& v = visited[i];
        EXPECT_TRUE(v.count(AI_ID_FINDING_TARGET));
        EXPECT_TRUE(v.count(AI_ID_WALKING));
        EXPECT_TRUE(v.count(AI_ID_DRILLING));
        EXPECT_TRUE(v.count(AI_ID_FISHING));
        EXPECT_TRUE(v.count(AI_ID_GOING_HOME));
        EXPECT_TRUE(crew[i]->timeWarning);
    }
}

// What counts is what add_catch scores: in type 1 ruffe add nothing, so a
// ruffe is not counted, and two in a row send the fisherman elsewhere;
// a perch counts for the spot.
TEST_F(ComputerFishermanTest, AFishTheGameTypeDoesNotScoreIsNotCounted) {
    game->setGameType(1, 0, 1);
    human* h = participant(4000, 4000, "");
    h->create_tackle_box(kLengthSeconds);
    h->set_control(HUMAN_CONTROL_COMPUTER);
    auto land = [&](int32_t species, int32_t weight) {
        go_to(h, AI_ID_FISHING);
        go_to(h, AI_ID_FISH_TAKE_UP);
        h->biteResult = BiteResult();
        h->biteResult.species = species;
        h->biteResult.setWeight(weight);
        h->post_ai_event(AI_EVENT_STEP_TIMER);
        h->ai.step();
        h->ai.step();
    };
    land(2, 60);
    EXPECT_EQ(h->bag.undersized.count + h->bag.counted.count, 1);
    EXPECT_EQ(h->notCountedRun, 1);
    EXPECT_EQ(h->spotCount, 0);
    EXPECT_EQ(h->ai.currentIndex, AI_ID_FISH_TAKE_UP); // waits, then fishes on
    land(2, 60);
    EXPECT_EQ(h->notCountedRun, 0);
    EXPECT_EQ(h->ai.currentIndex, AI_ID_FINDING_TARGET);
    land(1, 200);
    EXPECT_EQ(h->spotCount, 1);
    EXPECT_EQ(h->spotTotal, 200);
    EXPECT_EQ(h->ai.currentIndex, AI_ID_FISH_TAKE_UP);
    EXPECT_EQ(players.back()->score, 200);
}

TEST_F(ComputerFishermanTest, ATeamMemberAtHomeWalksToItsCaptainAndWaitsThere) {
    game->teamCaptain = 1;
    human* captain = participant(9000, 9000, "Ahvenet");
    captain->followCaptain = 0; // the player leads the team
    players.back()->qualified = 1;
    human* member = participant(1500, 1500, "Ahvenet");
    human* stranger = participant(2000, 1500, "Hauet");
    for (human* h : {member, stranger}) {
        h->set_control(HUMAN_CONTROL_COMPUTER);
        go_to(h, AI_ID_AT_HOME_TEAM);
    }
    ASSERT_TRUE(run_until([&] { return member->ai.currentIndex == AI_ID_GOING_TO_CAPTAIN; }, 3000));
    // It arrives beside the captain (within 100..600 of it) and waits again.
    ASSERT_TRUE(run_until(
        [&] {
            return member->ai.currentIndex == AI_ID_AT_HOME_TEAM && member->current_move() == 5;
        },
        90000));
    EXPECT_LT(distance(member, captain), 700);
    // A fisherman of another team has no captain here and stays home.
    EXPECT_EQ(stranger->ai.currentIndex, AI_ID_AT_HOME_TEAM);
    EXPECT_LT(std::hypot(stranger->x - 2000, stranger->y - 1500), 1);
    // Close to the captain it stays where it is.
    const int32_t mx = member->x, my = member->y;
    step_for(5000);
    EXPECT_EQ(member->ai.currentIndex, AI_ID_AT_HOME_TEAM);
    EXPECT_EQ(member->x, mx);
    EXPECT_EQ(member->y, my);
    // A walking captain is not followed; neither is one a member may not follow.
    captain->set_position_and_heading(14000, 9000, 0);
    captain->switch_move(0);
    step_for(3000);
    EXPECT_EQ(member->ai.currentIndex, AI_ID_AT_HOME_TEAM);
    captain->switch_move(5);
    member->followCaptain = 0;
    step_for(3000);
    EXPECT_EQ(member->ai.currentIndex, AI_ID_AT_HOME_TEAM);
    member->followCaptain = 1;
    EXPECT_TRUE(run_until([&] { return member->ai.currentIndex == AI_ID_GOING_TO_CAPTAIN; }, 3000));
}

TEST_F(ComputerFishermanTest, SpecialCharactersFishAtTheirSpotAndLingerAtHome) {
    lk->specialPointX = 12000;
    lk->specialPointZ = 8000;
    human* zepo = participant(1500, 1500, "");
    zepo->specialCharacter = 1;
    zepo->create_tackle_box(kLengthSeconds);
    zepo->set_control(HUMAN_CONTROL_COMPUTER);
    EXPECT_EQ(zepo->choose_fishing_spot(), 0);
    EXPECT_EQ(zepo->ownTarget, 0);
    const double toSpot = std::hypot(zepo->orderedX - 12000, zepo->orderedY - 8000);
    EXPECT_TRUE(std::fabs(toSpot - 400) < 2 || std::fabs(toSpot - 800) < 2) << toSpot;
    // Going home it ends at home in its own state, not running any more.
    go_to(zepo, AI_ID_GOING_HOME);
    zepo->post_ai_event(AI_EVENT_END_OF_ROUTE);
    zepo->ai.step();
    zepo->ai.step();
    ASSERT_EQ(zepo->ai.currentIndex, AI_ID_ZEPO_SPECIAL_AT_HOME);
    EXPECT_EQ(zepo->noRun, 1);
    EXPECT_EQ(zepo->running, 0);
    // It fidgets there or sets off again, a while after each wait.
    std::set<int32_t> seen;
    for (int i = 0; i < 400 && seen.size() < 2; ++i) {
        step(50);
        seen.insert(zepo->ai.currentIndex);
        if (zepo->ai.currentIndex != AI_ID_ZEPO_SPECIAL_AT_HOME &&
            zepo->ai.currentIndex != AI_ID_ZEPO_SPECIAL_PUUHASTELU)
            break;
    }
    EXPECT_TRUE(seen.count(AI_ID_ZEPO_SPECIAL_PUUHASTELU) || seen.count(AI_ID_FINDING_TARGET));
    // An ordinary fisherman coming home is just at home.
    human* plain = participant(1600, 1600, "");
    plain->set_control(HUMAN_CONTROL_COMPUTER);
    go_to(plain, AI_ID_GOING_HOME);
    plain->post_ai_event(AI_EVENT_END_OF_ROUTE);
    plain->ai.step();
    plain->ai.step();
    EXPECT_EQ(plain->ai.currentIndex, AI_ID_AT_HOME);
}

TEST_F(ComputerFishermanTest, SpecialCharacterFourTakesTheSmallAugerAndFearsTheIce) {
    human* h = participant(1500, 1500, "");
    human* other = participant(1600, 1500, "");
    h->specialCharacter = 4;
    for (human* p : {h, other}) {
        p->create_tackle_box(kLengthSeconds);
        p->set_control(HUMAN_CONTROL_COMPUTER);
        p->select_drill(1, false);
    }
    h->choose_fishing_spot();
    EXPECT_EQ(h->drill_kind(), 0);
    // Its walk home counts every stretch over water as slow, as in fog.
    const int32_t far = 1500 + 30000;
    EXPECT_EQ(other->walk_home_seconds(far, 1500), 75);
    EXPECT_EQ(h->walk_home_seconds(far, 1500), 30000 / 300 + 10 + 5 + 10);
}

} // namespace
