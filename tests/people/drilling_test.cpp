// Drilling: the stages and their waits, the finished hole, the bottom hit
// in shallow water and the augers' speeds.
#include <gtest/gtest.h>

#include "people_env.h"
#include "render/hier_obj.h"
#include "session/game.h"
#include "session/game_area.h"
#include "tackle/tackle_box.h"

namespace {

// Puts a fisherman on the test lake with an auger of chosen dullness, starts it with fish_here or
// take_place_at_hole, and lets game time run until a move or drilling stage is reached. The timing
// tests go through driller and until_stage and compare the game ms of two fishermen, so only
// differences between runs count, not absolute times. Dullness acts through drillPause, which is
// why refresh_drill_pause follows a direct write to it. The pause table and the area check need no
// drilling and call the human's methods directly.
class DrillingTest : public PeopleTest {
protected:
    // The auger is selected before its dullness is written, because both the write and the refresh
    // concern the selected one. The wait for move 5 comes last: fish_here answers 2 instead of 1
    // while the human is in the walking move.
    human* driller(int32_t dullness, int32_t drill = 0) {
        human* h = person(4000, 4000);
        h->create_tackle_box(600);
        h->select_drill(drill, false);
        h->tackle->drills[h->tackle->selectedDrill]->dullness = dullness;
        h->refresh_drill_pause();
        run_until([&] { return h->current_move() == 5; }, 2000);
        return h;
    }
    // Runs until the drilling stage reaches the value; the game ms it took.
    uint32_t until_stage(human* h, int32_t stage, uint32_t maxMs = 120000) {
        const uint32_t from = g_gameTime;
        // Compared with >= so that a stage passed within one step still ends the wait.
        run_until([&] { return h->drillStage >= stage; }, maxMs, 20);
        return g_gameTime - from;
    }
};

TEST_F(DrillingTest, SharpAugerDrillsAHoleAndTheHumanSitsDownToFish) {
    human* h = driller(0);
    EXPECT_EQ(h->drillPause, 0);
    ASSERT_EQ(h->fish_here(), 1);
    EXPECT_EQ(h->posture, 2);
    ASSERT_TRUE(run_until([&] { return h->current_move() == 24; }, 120000, 20));
    EXPECT_EQ(h->drillStage, 10);
    EXPECT_EQ(h->posture, 2); // a single game decides nothing over the network
    ASSERT_GE(h->hole, 0);    // the hole was made and is held
    EXPECT_EQ(lk->hole_occupied(h->hole), 1);
    EXPECT_EQ(h->bigHole, 0);
    EXPECT_EQ(h->speechEnabled, 1);
}

TEST_F(DrillingTest, ADullAugerWaitsAtEveryStage) {
    human* sharp = driller(0);
    ASSERT_EQ(sharp->fish_here(), 1);
    const uint32_t sharpMs = until_stage(sharp, 10);
    human* dull = driller(3);
    // Dullness 3 gives 3 * 1000 + 200 = 3200 ms.
    EXPECT_EQ(dull->drillPause, 3200);
    ASSERT_EQ(dull->fish_here(), 1);
    const uint32_t dullMs = until_stage(dull, 10);
    // Five waiting stages of at least 3200 ms each.
    EXPECT_GE(dullMs, sharpMs + 5 * 3200 - 500);
}

TEST_F(DrillingTest, ShallowWaterStopsTheAugerAtTheBottom) {
    flood(0);
    human* h = driller(15);
    // One below the limit of 15, so that the first bottom hit shows as a step from 14 to 15. The
    // pause is refreshed to match.
    h->tackle->drills[h->tackle->selectedDrill]->dullness = 14;
    h->refresh_drill_pause();
    ASSERT_EQ(h->fish_here(), 1);
    EXPECT_EQ(h->shallowSpot, 1);
    ASSERT_TRUE(run_until([&] { return h->current_move() == 51; }, 200000, 20));
    step(20);
    EXPECT_EQ(h->tackle->drills[h->tackle->selectedDrill]->dullness, 15);
    for (int i = 0; i < 3; ++i) {
        // Clearing the sound stage lets action_step handle the hit again within the same move.
        h->actionSoundStage = 0; // a second and third hit cannot pass 15
        h->action_step();
    }
    EXPECT_EQ(h->tackle->drills[h->tackle->selectedDrill]->dullness, 15);
    // 15 * 1000 + 200. The test refreshed the pause at dullness 14 only, so the hit itself must
    // have brought it up to date.
    EXPECT_EQ(h->drillPause, 15200);
    ASSERT_TRUE(run_until([&] { return h->current_move() == 5; }, 60000, 20));
    EXPECT_EQ(h->hole, -1); // a hit-bottom hole is no hole to fish in
}

TEST_F(DrillingTest, TheSixInchAugerTurnsSlower) {
    human* small = driller(0, 0);
    ASSERT_EQ(small->fish_here(), 1);
    const uint32_t smallMs = until_stage(small, 10);
    human* big = driller(0, 1);
    ASSERT_EQ(big->drill_kind(), 1);
    EXPECT_EQ(big->hole_kind(), ICE_HOLE_BIG);
    EXPECT_EQ(big->drill_mark_kind(), ICE_HOLE_BIG_CHIPS);
    EXPECT_EQ(small->bottom_hole_kind(), ICE_HOLE_SMALL_SHALLOW);
    Hier_moves* s = small->model->moves;
    Hier_moves* b = big->model->moves;
    for (int32_t m = 9; m <= 17; ++m) {
        SCOPED_TRACE(m);
        // A larger time scale means a slower move. The ratio grows by 0.3 a move: 1.1 for move 9,
        // 2.0 for move 12 and 3.5 for move 17. It also shows that the two humans do not share one
        // move table.
        EXPECT_FLOAT_EQ(b->timeScale[m] / s->timeScale[m], 1.1f + 0.3f * (m - 9));
    }
    ASSERT_EQ(big->fish_here(), 1);
    const uint32_t bigMs = until_stage(big, 10);
    // Both augers have dullness 0 and so no pause; the extra time comes from the slower moves.
    EXPECT_GT(bigMs, smallMs);
}

TEST_F(DrillingTest, FishingCommandRefusals) {
    human* h = driller(0);
    h->switch_move(0); // walking
    step(20);
    EXPECT_EQ(h->fish_here(), 2);
    lake* none = h->onLake;
    // Having no lake is refused with the same 2 as walking. The pointer is put back so that
    // teardown finds the human on its lake.
    h->onLake = nullptr;
    EXPECT_EQ(h->check_spot_here(), 2);
    h->onLake = none;
}

TEST_F(DrillingTest, SittingDownAtAnExistingHoleLaysTheAugerBesideWithoutADrillMark) {
    human* h = driller(0);
    // The hole lies 75 ahead of the human at heading 0, just where its auger spot would be. Index
    // 0 means it is the lake's first hole.
    ASSERT_EQ(lk->add_hole(4000, 4075, ICE_HOLE_SMALL, -1), 0);
    List before;
    lk->list_ice_objects(&before);
    h->take_place_at_hole(4000, 4000, 0);
    ASSERT_GE(h->hole, 0);
    // Stage 0 shows that the human sits down without drilling.
    EXPECT_EQ(h->drillStage, 0);
    ASSERT_TRUE(run_until([&] { return h->current_move() == 24; }, 60000, 20));
    step(20);
    List after;
    lk->list_ice_objects(&after);
    EXPECT_EQ(after.count, before.count); // no drill mark
    ASSERT_GE(h->augerHandle, 0);
    objinfo* auger = lk->movable(h->augerHandle);
    ASSERT_NE(auger, nullptr);
    int32_t sx, sy;
    h->auger_spot(&sx, &sy, true);
    EXPECT_EQ(auger->x, sx);
    EXPECT_EQ(auger->y, sy);
}

TEST_F(DrillingTest, DrillPauseSeconds) {
    human* h = person(4000, 4000);
    struct Case {
        // The pause is seconds * 1000 + 200, but 0 stays 0. Input is held to 0..100, so 250 gives
        // 100200 and -4 gives 0. Reading back drops the extra 200 ms: 3200 is 3 seconds again.
        int32_t seconds, ms, back;
    } cases[] = {{0, 0, 0},          {1, 1200, 1},       {3, 3200, 3},
                 {100, 100200, 100}, {250, 100200, 100}, {-4, 0, 0}};
    for (const Case& c : cases) {
        h->set_drill_pause(c.seconds);
        EXPECT_EQ(h->drillPause, c.ms) << c.seconds;
        EXPECT_EQ(h->drill_pause_seconds(), c.back) << c.seconds;
    }
}

TEST_F(DrillingTest, InAnAreaGameTheAugerSpotMustLieInTheActiveArea) {
    human* h = person(4000, 4000);
    h->set_position_and_heading(4000, 4000, 0); // the auger spot is 75 ahead: (4000, 4075)
    EXPECT_TRUE(h->spot_ahead_in_area());       // no game
    Game g;
    h->game = &g;
    GameArea area; // the square 3000..4050 on both axes
    const int32_t corners[4][2] = {{3000, 3000}, {4050, 3000}, {4050, 4050}, {3000, 4050}};
    for (int i = 0; i < 4; ++i) {
        area.corners[i][0] = corners[i][0];
        area.corners[i][1] = corners[i][1];
    }
    g.currentArea = &area;
    g.gameType = 1; // not an area game: any spot
    EXPECT_TRUE(h->spot_ahead_in_area());
    for (int32_t type : {28, 29}) {
        SCOPED_TRACE(type);
        g.gameType = type;
        h->set_position_and_heading(4000, 4000, 0);
        EXPECT_FALSE(h->spot_ahead_in_area()); // 4075 is past the area's edge
        h->set_position_and_heading(4000, 4000, 180);
        // Turned round, the spot is (4000, 3925), inside the square. The human has not moved, so
        // the spot ahead is tested and not its own position.
        EXPECT_TRUE(h->spot_ahead_in_area());
    }
    // The game type is still 29 here, so the missing area alone lifts the limit.
    g.currentArea = nullptr; // no active area
    h->set_position_and_heading(4000, 4000, 0);
    EXPECT_TRUE(h->spot_ahead_in_area());
    // The game and its area are locals that end with this test, while the human lives on until
    // teardown.
    h->game = nullptr;
}

} // namespace
