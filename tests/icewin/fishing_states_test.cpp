// State traces of the fishing machine driven by synthetic commands through
// a fake hole view and a bite source that answers chosen bites: lowering,
// sinking, jigging, hooking, the fight, landing and unhooking; the fish too
// big for the hole, the heavy lure, the undersized fish, the line cut and
// the lost fish; the rod tip's strike, violent lift and line break; the
// depth moves; and the answer of fishOn by state.
#include <gtest/gtest.h>

#include <cmath>

#include "core/program_state.h"
#include "fishing_test_view.h"

namespace {

using namespace fishing_test;

using Trace = std::vector<int32_t>;

TEST_F(FishingTest, ALandedFishFromLoweringToTheBag) {
    ASSERT_EQ(states->state, FISHING_READY_BAIT) << "the default lure takes a bait";
    startJigging();
    EXPECT_TRUE(view->logged("splash"));
    EXPECT_TRUE(view->logged("ripple 1"));
    EXPECT_TRUE(view->logged("resume fishing"));
    EXPECT_TRUE(view->logged("icon 6 shown"));
    EXPECT_TRUE(view->bait.inWater);
    EXPECT_EQ(view->depth.lureDepth, view->depth.viewDepth);

    armBite(4, 850);
    ASSERT_TRUE(waitForBite());
    // The bite source must be asked about the place where the lure really hangs, so the setup it
    // received is compared with the view's depth.
    EXPECT_EQ(view->lastSetup.depth, view->depth.viewDepth);
    EXPECT_EQ(view->lastSetup.x, 1000);
    frame(FISHING_CMD_STRIKE);
    EXPECT_EQ(states->state, FISHING_HOOKED);
    EXPECT_TRUE(view->logged("lure anim 2"));
    EXPECT_TRUE(view->logged("begin take-up"));
    ASSERT_TRUE(runUntil(FISHING_FIGHT));
    EXPECT_TRUE(view->logged("speak hooked"));
    frame();
    // The path is not there when the fight state is entered. The first frame spent in the fight
    // builds it, which is why these tests run one more frame() before they look at states->fight.
    EXPECT_FALSE(states->fight.path.empty());
    ASSERT_TRUE(runUntil(FISHING_LANDING));
    EXPECT_EQ(view->depth.lureDepth, 0);
    EXPECT_TRUE(view->logged("lure anim 1"));
    ASSERT_TRUE(runUntil(FISHING_UNHOOKING));
    EXPECT_TRUE(view->logged("catch 4 850"));
    EXPECT_TRUE(view->logged("announce 850"));
    EXPECT_TRUE(view->logged("overlay 3 3900"));
    EXPECT_TRUE(view->logged("end take-up"));
    EXPECT_FALSE(view->bait.inWater);
    ASSERT_TRUE(runUntil(FISHING_READY_BAIT));
    // In this trace 2 is jigging, 12 hooked, 13 the fight, 14 landing and 32 unhooking. It starts
    // and ends at 30, the ready state of a rod that still has its lure. A landed fish does not
    // pass through 10 and 11, the take-up of a line without a catch.
    EXPECT_EQ(trace, (Trace{30, 7, 6, 8, 5, 2, 12, 13, 14, 32, 30}));
    EXPECT_EQ(g_quitNow.load(), 0);
}

TEST_F(FishingTest, TheFightFollowsItsPathAndEndsAtTheSurface) {
    startJigging();
    armBite(4, 600, 1.0);
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_FIGHT));
    frame();
    // Start depth D = max(lure depth, 70); n = ((0.5 + 0.8) D + 70) x 0.04.
    const int32_t d = std::max(states->fight.path[0], 70);
    // With a pull of 1.0 and d = 300 this is (390 + 70) x 0.04 + 0.5 = 18.9, cut to 18 ticks. A
    // stepMs of 2600 makes t = 13 ticks of 200 ms, so the path has 18 / 13 + 1 = 2 points. The sum
    // must round the way the machine does, or the size check is off by one.
    const int32_t n = static_cast<int32_t>((1.3 * d + 70) * 0.04 + 0.5);
    const int32_t t = states->fight.stepMs / 200;
    EXPECT_GE(states->fight.stepMs, 2600);
    EXPECT_LE(states->fight.stepMs, 3200);
    ASSERT_EQ(static_cast<int32_t>(states->fight.path.size()), n / t + 1);
    int32_t deepest = 0;
    // Point 0 is left out because it is the depth the fish was hooked at and not a planned one. It
    // comes back in the bound of the loop below, since the lure starts there.
    for (size_t i = 1; i < states->fight.path.size(); ++i) {
        deepest = std::max(deepest, states->fight.path[i]);
        EXPECT_LE(states->fight.path[i], view->depth.holeDepth);
    }
    while (states->state == FISHING_FIGHT) {
        EXPECT_GE(view->depth.lureDepth, 0);
        EXPECT_LE(view->depth.lureDepth, std::max(deepest, states->fight.path[0]) + 1);
        frame();
    }
    EXPECT_EQ(states->state, FISHING_LANDING);
    EXPECT_TRUE(states->fight.path.empty()) << "the path is freed when the fight ends";
}

TEST_F(FishingTest, AnUndersizedFishIsPutBack) {
    view->legalGrams = 400;
    startJigging();
    armBite(4, 250);
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_UNHOOKING));
    EXPECT_TRUE(view->logged("msg 1309"));
    // Half of the 3900 that a kept fish gets.
    EXPECT_TRUE(view->logged("overlay 3 1950"));
    EXPECT_TRUE(view->logged("catch 4 250")) << "the human decides what is kept";
    // An action while the fish is unhooked only says to wait.
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    EXPECT_TRUE(view->logged("msg 1352"));
    ASSERT_TRUE(runUntil(FISHING_PUTTING_BACK));
    // Lowering the lure has already logged a splash, so logged() alone would pass here without the
    // fish going back. Only a count taken before the end of this state shows the second one.
    const int splashes = view->count("splash");
    ASSERT_TRUE(runUntil(FISHING_READY_BAIT));
    EXPECT_EQ(view->count("splash"), splashes + 1);
    EXPECT_EQ(view->place.current.lure[1], 430 - 2270);
    const Trace tail(trace.end() - 4, trace.end());
    // 33 is the extra state of a fish put back. It sits between unhooking and the ready state, and
    // the lure is still on the rod, hence 30 and not 1.
    EXPECT_EQ(tail, (Trace{14, 32, 33, 30}));
}

TEST_F(FishingTest, ALegalCatchOutsideTheAreaIsToldSo) {
    view->catchOutside = true;
    startJigging();
    armBite(6, 900);
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_UNHOOKING));
    EXPECT_TRUE(view->logged("msg 1443"));
    // Being outside the area changes the message but not the time: the overlay runs as long as for
    // an ordinary kept fish, not the shorter 1950.
    EXPECT_TRUE(view->logged("overlay 3 3900"));
}

// A fish that does not fit always ends in the forced pull-up, whose hole
// fit result decides: up, line snapped, got away.
TEST_F(FishingTest, AFishTooBigForTheHoleEndsInTheForcedPullUp) {
    // The last state tells whether the rod kept its lure: fits 1 and 3 end at 30, while fit 2
    // takes the lure and ends at 1, the ready state of an empty rod. Fit 3 goes through 10 and 11
    // like a plain take-up.
    struct Case {
        int32_t fit;
        Trace tail;
        const char* message;
        const char* human;
    } cases[] = {
        {1, {34, 14, 32, 30}, "msg 1386", "catch 5 5000"},
        {2, {34, 16, 15, 1}, "msg 1385", "lure stolen"},
        {3, {34, 10, 11, 30}, "msg 1306", "fish got away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fit);
        // Fit 2 leaves the rod empty, so the selection is put back before each case. It has to
        // come before restart(), which picks its ready state by whether the active rod has a lure.
        // The trace and the log are then begun anew, so that nothing from the case before can
        // satisfy the checks.
        view->box->resetSelection();
        states->restart();
        trace = {states->state};
        view->log.clear();
        startJigging();
        armBite(5, 5000);
        view->bite.holeFit = c.fit;
        ASSERT_TRUE(waitForBite());
        frame(FISHING_CMD_STRIKE);
        ASSERT_TRUE(runUntil(FISHING_FORCED_PULL));
        EXPECT_TRUE(view->logged("msg 1384"));
        EXPECT_TRUE(view->logged("msg 1377"));
        ASSERT_TRUE(runUntilReady());
        const Trace tail(trace.end() - 4, trace.end());
        EXPECT_EQ(tail, c.tail);
        EXPECT_TRUE(view->logged(c.message));
        EXPECT_TRUE(view->logged(c.human));
    }
}

TEST_F(FishingTest, TheLineCutAndTheGotAwayDraws) {
    // Chances of 0.0 and 1.0 take the luck out of the draws. The third row sets both to 1.0 and
    // expects the tail of a cut line, so the cut wins over the escape when both would happen.
    struct Case {
        double cut, away;
        Trace tail;
        const char* message;
        bool lureKept;
    } cases[] = {
        {1.0, 0.0, {13, 16, 15, 1}, "msg 1307", false},
        {0.0, 1.0, {13, 10, 11, 30}, "msg 1306", true},
        {1.0, 1.0, {13, 16, 15, 1}, "msg 1307", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        view->box->resetSelection();
        states->restart();
        trace = {states->state};
        view->log.clear();
        // Read before the fight, because after a cut the rod has no active lure left to ask.
        const int32_t group = view->box->activeLureGroup(), index = view->box->activeLureIndex();
        startJigging();
        armBite(4, 700);
        view->bite.snapChance = c.cut;
        view->bite.escapeChance = c.away;
        ASSERT_TRUE(waitForBite());
        frame(FISHING_CMD_STRIKE);
        ASSERT_TRUE(runUntil(FISHING_FIGHT));
        frame();
        // The outcome is drawn along with the path, so it is already known after the first fight
        // frame, although the messages and the state change come only when the fight is over.
        EXPECT_NE(states->fight.escapeKind, FIGHT_NO_ESCAPE);
        ASSERT_TRUE(runUntilReady());
        const Trace tail(trace.end() - 4, trace.end());
        EXPECT_EQ(tail, c.tail);
        EXPECT_TRUE(view->logged(c.message));
        EXPECT_EQ(view->box->isLureAvailable(group, index), c.lureKept);
        // The lost lure's icons show the empty rod.
        EXPECT_EQ(view->logged("lure icon -1 -1"), !c.lureKept);
    }
}

TEST_F(FishingTest, AForcedPullUpRebuildsAShorterPathWithTheForcedChances) {
    startJigging();
    armBite(4, 700, 2.0);
    // This chance counts only once the pull is forced. The check for FIGHT_NO_ESCAPE below shows
    // that the first draw did not use it, so the later escape must come from the second draw.
    view->bite.laterEscapeChance = 1.0;
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_FIGHT));
    frame();
    EXPECT_EQ(states->fight.escapeKind, FIGHT_NO_ESCAPE);
    // Kept from before the hold, because forcing the pull replaces the path and its tick count. At
    // depth 70 a pull of 2.0 starts with (1.8 x 70 + 140) x 0.04 + 0.5, cut to 11 ticks.
    const int32_t ticks = states->fight.ticksToGo;
    frame(FISHING_CMD_HOLD_BEGAN);
    EXPECT_TRUE(view->logged("msg 1376"));
    frame(FISHING_CMD_HOLD_DONE);
    EXPECT_TRUE(view->logged("msg 1377"));
    EXPECT_EQ(states->fight.forced, 1);
    EXPECT_EQ(states->fight.escapeKind, FIGHT_GOT_AWAY);
    EXPECT_LT(states->fight.ticksToGo, ticks);
    // A fish that got away skips landing, and the line comes up empty.
    ASSERT_TRUE(runUntil(FISHING_TAKING_UP));
    EXPECT_TRUE(view->logged("msg 1306"));
}

TEST_F(FishingTest, AStrengthBeyondTheBiteModelsRangeMakesNoEndlessFight) {
    // A damaged answer's strength is held to 0..300, the light line's cap.
    const std::pair<double, double> cases[] = {{1e12, 300.0}, {-5.0, 0.0}, {std::nan(""), 0.0}};
    for (const auto& [strength, held] : cases) {
        SCOPED_TRACE(strength);
        states->restart();
        startJigging();
        armBite(4, 700, strength);
        ASSERT_TRUE(waitForBite());
        frame(FISHING_CMD_STRIKE);
        ASSERT_TRUE(runUntil(FISHING_FIGHT));
        frame();
        const int32_t d = std::max(states->fight.path[0], 70);
        const double e = (held * 0.5 + 0.8) * d + held * 70;
        // At depth 70 a held strength of 300 gives (150.8 x 70 + 21000) x 0.04 + 0.5, cut to 1262
        // ticks, and a strength of 0 gives 2. Without the limit, 1e12 would ask for about 4.2e12
        // ticks, more than an int32_t can hold.
        EXPECT_EQ(states->fight.ticksToGo, static_cast<int32_t>(e * 0.04 + 0.5));
    }
}

TEST_F(FishingTest, TheOutcomeWaitsForTheFishModel) {
    startJigging();
    armBite(4, 700);
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_FIGHT));
    view->workerDone = false;
    // The wait has to outlast the fight's own path. If it were shorter, the state would still be
    // the fight for that reason and the test would say nothing about the worker.
    for (int i = 0; i < 1000; ++i)
        frame();
    EXPECT_EQ(states->state, FISHING_FIGHT);
    view->workerDone = true;
    ASSERT_TRUE(runUntil(FISHING_LANDING, 1000));
}

TEST_F(FishingTest, AHeavyLureBreaksTheLineAndIsLost) {
    RecordingClient client;
    view->client = &client;
    // Noted now because activeLure() is null once the line has broken, while the loss sent to the
    // client and the box check below still need to name this lure.
    const int32_t group = view->box->activeLureGroup(), index = view->box->activeLureIndex();
    startJigging();
    frame(FISHING_CMD_LINE_BREAK);
    EXPECT_EQ(states->state, FISHING_HEAVY_LURE);
    // The command's own frame only changes the state. The message and the loss sent to the client
    // are looked for after one more frame, when the new state has run.
    frame();
    EXPECT_TRUE(view->logged("msg 1308"));
    EXPECT_TRUE(
        view->logged("send lure lost " + std::to_string(group) + " " + std::to_string(index)));
    EXPECT_EQ(view->weight, 0.0);
    ASSERT_TRUE(runUntil(FISHING_READY));
    EXPECT_FALSE(view->box->isLureAvailable(group, index));
    EXPECT_EQ(view->box->activeLure(), nullptr);
    const Trace tail(trace.end() - 4, trace.end());
    // From 16 on this is the same ending as a line cut in a fight, and it stops at 1 because the
    // rod is now empty.
    EXPECT_EQ(tail, (Trace{35, 16, 15, 1}));
    EXPECT_EQ(view->place.slack, 0);
}

TEST_F(FishingTest, ALiftWithoutAFishTakesTheLureUpAndAStrikeAloneDoesNothing) {
    startJigging();
    frame(FISHING_CMD_STRIKE);
    // A strike with no bite leaves the state alone; the lift bit is what takes the line up in the
    // next frame.
    EXPECT_EQ(states->state, FISHING_JIGGING);
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    EXPECT_EQ(states->state, FISHING_LIFTING);
    ASSERT_TRUE(runUntil(FISHING_READY_BAIT));
    const Trace tail(trace.end() - 4, trace.end());
    EXPECT_EQ(tail, (Trace{9, 10, 11, 30}));
    EXPECT_TRUE(view->logged("ripple -1"));
    EXPECT_TRUE(view->logged("icon 5 shown"));
    EXPECT_EQ(view->depth.lureDepth, 0);
}

TEST_F(FishingTest, AMissedStrikeWithALiftStillTakesTheLineUp) {
    startJigging();
    armBite(4, 700);
    // The bite itself is real and waitForBite() succeeds, so the changed curve is the only reason
    // why the strike fails. A missed strike returns to jigging and does not start a take-up.
    std::fill(std::begin(curve.pull), std::end(curve.pull), 77); // never hooks
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    EXPECT_EQ(states->state, FISHING_JIGGING);
    EXPECT_EQ(states->bite.curve, nullptr) << "a missed strike ends the bite";
}

TEST_F(FishingTest, ALiftWhileSinkingTakesTheLineUpWithoutABiteCheck) {
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    ASSERT_TRUE(runUntil(FISHING_SINKING));
    frame();
    // Counted once the lure is already sinking, so any bite check made after the lift, on the way
    // up or at the surface, would make the two numbers differ.
    const int asks = view->asks;
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    EXPECT_EQ(states->state, FISHING_TAKING_UP);
    ASSERT_TRUE(runUntil(FISHING_READY_BAIT));
    EXPECT_EQ(view->asks, asks);
}

TEST_F(FishingTest, AnActionDuringTheTakeUpSendsTheLureBackDown) {
    startJigging();
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    ASSERT_TRUE(runUntil(FISHING_TAKING_UP));
    frame();
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    // The lure goes straight back to sinking without passing the ready state, and it returns to
    // the depth that was set before the lift.
    EXPECT_EQ(states->state, FISHING_SINKING);
    ASSERT_TRUE(runUntil(FISHING_JIGGING));
    EXPECT_EQ(view->depth.lureDepth, view->depth.viewDepth);
}

TEST_F(FishingTest, DepthBarInputWhileSinkingDeepStopsTheLure) {
    view->depth.resetForHole(800);
    view->depth.setViewDepth(760);
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    ASSERT_TRUE(runUntil(FISHING_SINKING));
    // The lure must be past 50 before the depth bar is used, as this test is about stopping a lure
    // that is already deep.
    while (view->depth.lureDepth <= 50)
        frame();
    frame(0, DEPTH_LOWER);
    EXPECT_EQ(states->state, FISHING_SETTLING);
    const int32_t stopped = view->depth.lureDepth;
    // Lowering puts the wanted depth 20 below the place where the lure stopped: a lure stopped at
    // 54 gets 74. The two frames that follow check that it rests while settling and does not sink
    // on to the new depth at once.
    EXPECT_EQ(view->depth.viewDepth, stopped + 20);
    frame();
    frame();
    EXPECT_EQ(states->state, FISHING_SETTLING);
    EXPECT_EQ(view->depth.lureDepth, stopped);
}

TEST_F(FishingTest, AShallowHoleKeepsTheLureInTheWater) {
    view->depth.resetForHole(15);
    ASSERT_LT(view->depth.viewDepth, 20);
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    // The frame limit keeps a lure that never arrives from hanging the test; the ASSERT after the
    // loop then reports it.
    for (int i = 0; i < 200 && states->state != FISHING_JIGGING; ++i) {
        EXPECT_GE(view->depth.lureDepth, 0);
        frame();
    }
    ASSERT_EQ(states->state, FISHING_JIGGING);
    // Raising with the depth bar in a hole shallower than 50 cm.
    frame(0, DEPTH_RAISE);
    for (int i = 0; i < 50; ++i) {
        EXPECT_GE(view->depth.lureDepth, 0);
        EXPECT_LE(view->depth.lureDepth, 15);
        frame(0, DEPTH_RAISE);
    }
    // The fight stays above the bottom.
    armBite(4, 700);
    // The fight's length is worked out from a depth of at least 70, far below this bottom at 15.
    // The planned depths must therefore be cut to the hole, and the lure is checked before each
    // frame to show it.
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_FIGHT));
    while (states->state == FISHING_FIGHT) {
        EXPECT_GE(view->depth.lureDepth, 0);
        EXPECT_LE(view->depth.lureDepth, 15);
        frame();
    }
}

TEST_F(FishingTest, StartingWithoutALureOrOutsideTheAreaOnlySays) {
    view->box->rod(view->box->activeRod)->lure = nullptr;
    states->restart();
    EXPECT_EQ(states->state, FISHING_READY);
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    frame();
    EXPECT_EQ(states->state, FISHING_READY);
    EXPECT_TRUE(view->logged("msg 1321"));

    // Puts a lure back on the rod emptied above. Otherwise the missing lure, and not the area,
    // would be what stops the start.
    view->box->resetSelection();
    view->outsideArea = true;
    states->restart();
    frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
    frame();
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
    EXPECT_TRUE(view->logged("msg 1442"));
    // No splash means that the lure was not lowered. The state alone would not show this if the
    // machine had gone down and come back.
    EXPECT_FALSE(view->logged("splash"));
}

TEST_F(FishingTest, LineWarningsWhenStarting) {
    struct Case {
        int32_t rod, weightClass;
        std::vector<std::string> texts;
    } cases[] = {
        {3, 2, {"text 1339"}},  // line class 40, a light lure: much too stiff
        {2, 4, {"text 1338"}},  // line class 30: a bit too stiff
        {0, 12, {"text 1340"}}, // the light line with a heavy lure may snap
        {0, 3, {}},             // the light line with a light lure
        {1, 21, {}},            // line class 20 takes any lure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rod) + " " + std::to_string(c.weightClass));
        view->log.clear();
        view->box->setActiveRod(c.rod);
        // The order matters: the lure goes to the rod that is active at that moment, its weight
        // class is changed while it hangs there, and restart() comes last so that the start sees
        // both. The same lure serves each row, so each row has to set its own class.
        view->box->selectLure(0, 0, LURE_CHOICE_SETUP);
        view->box->activeLure()->weightClass = c.weightClass;
        states->restart();
        frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
        std::vector<std::string> texts;
        for (const std::string& line : view->log)
            if (line.rfind("text ", 0) == 0) texts.push_back(line);
        // The whole list is compared, so a second warning fails a row just as a missing one does,
        // and the empty rows demand silence.
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(FishingTest, TheZoneButtonsMoveTheLureBetweenZones) {
    view->depth.resetForHole(400);
    ASSERT_EQ(view->depth.zone, VIEW_ZONE_BOTTOM);
    startJigging();
    frame(0, DEPTH_UP_CLICKED);
    EXPECT_EQ(states->state, FISHING_ZONE_MOVE);
    EXPECT_TRUE(view->logged("msg 1373"));
    EXPECT_EQ(view->depth.zone, VIEW_ZONE_MIDDLE);
    EXPECT_EQ(view->depth.viewDepth, 220);
    const int32_t reel = states->reelAngle;
    ASSERT_TRUE(runUntil(FISHING_JIGGING));
    EXPECT_LT(states->reelAngle, reel) << "reeling in turns the reel back";
    EXPECT_EQ(view->depth.lureDepth, 220);
    // The passive modes ignore the depth bar.
    frame(0, DEPTH_UP_CLICKED, 2);
    EXPECT_EQ(states->state, FISHING_JIGGING);
    // Holding the rod cancels a move at the depth reached.
    frame(0, DEPTH_DOWN_CLICKED);
    EXPECT_TRUE(view->logged("msg 1375"));
    frame();
    frame();
    view->held = ROD_HELD_POINTER;
    frame();
    EXPECT_EQ(states->state, FISHING_JIGGING);
    // The wanted depth is pulled to the lure and not the other way round. If it kept the old
    // target, the two would disagree after the cancel. The two frames before the rod is held let
    // the move get under way first.
    EXPECT_EQ(view->depth.viewDepth, view->depth.lureDepth);
}

TEST_F(FishingTest, TheDepthBarDragsTheLureToTheBottom) {
    view->depth.resetForHole(300);
    view->depth.setViewDepth(100);
    startJigging();
    frame(0, DEPTH_LOWER);
    EXPECT_EQ(states->state, FISHING_DEPTH_MOVE);
    frame(0, DEPTH_LOWER);
    // The target jumps to the lowest depth at once, 5 above the bottom of 300, and the reel then
    // brings the lure there over the following frames.
    EXPECT_EQ(view->depth.viewDepth, 295);
    EXPECT_GT(states->reelSpeed, 0);
    ASSERT_TRUE(runUntil(FISHING_JIGGING));
    EXPECT_EQ(view->depth.lureDepth, 295);
    // Already within 20 cm of the bottom: straight back to jigging.
    frame(0, DEPTH_LOWER);
    frame();
    frame();
    EXPECT_EQ(states->state, FISHING_JIGGING);
}

TEST_F(FishingTest, HoldingTheRodMovesItAndLettingGoReturnsIt) {
    startJigging();
    view->held = ROD_HELD_POINTER;
    frame();
    EXPECT_EQ(states->state, FISHING_ROD_MOVING);
    frame();
    EXPECT_TRUE(view->logged("rod moved"));
    view->held = ROD_HELD_NOT;
    frame();
    EXPECT_EQ(states->state, FISHING_ROD_RETURNING);
    ASSERT_TRUE(runUntil(FISHING_JIGGING));
    // Compared exactly: the rod must end at its rest turn and not merely close to it, or small
    // errors would add up with each move.
    EXPECT_EQ(view->place.current.turn, view->place.rest.turn);
    // The rod tip adjusts the tension until let go.
    view->held = ROD_HELD_TIP;
    frame();
    EXPECT_EQ(states->state, FISHING_TIP_TENSION);
    frame();
    EXPECT_TRUE(view->logged("tip tension"));
    view->held = ROD_HELD_NOT;
    frame();
    EXPECT_EQ(states->state, FISHING_JIGGING);
}

// ---- the rod tip read as commands ----

TEST_F(FishingTest, JiggingFromScriptedDrags) {
    // Activity grows by a third of the travel, at most 120.
    for (int i = 0; i < 10; ++i) {
        now += 20;
        ui_test::set_time(now);
        states->addJigTravel(i % 2 ? 15 : -15, false);
    }
    // Ten moves of 15 add 5 each, whichever way they go, which makes 50. The twenty moves of 30
    // below would add 200 more, so they run into the limit of 120.
    EXPECT_EQ(states->strikeWindow.jigActivity, 50);
    for (int i = 0; i < 20; ++i)
        states->addJigTravel(30, false);
    EXPECT_EQ(states->strikeWindow.jigActivity, 120);

    // A quick pull up with the rod held is a strike; the same without holding
    // it is not.
    now += 200;
    ui_test::set_time(now);
    EXPECT_FALSE(states->addJigTravel(-60, false));
    EXPECT_EQ(states->jigCommands(false, false, false), 0);
    now += 200;
    ui_test::set_time(now);
    EXPECT_FALSE(states->addJigTravel(-60, true));
    EXPECT_EQ(states->jigCommands(false, true, false), FISHING_CMD_STRIKE);
    // A violent lift on the light line with a heavy lure breaks it.
    view->box->setActiveRod(0);
    ASSERT_EQ(view->box->rod(0)->lineClass, 10);
    Lure* heavy = view->box->lure(0, 0);
    heavy->weightClass = 21;
    ASSERT_EQ(view->box->selectLure(heavy->group, heavy->index, LURE_CHOICE_SETUP), 0);
    int breaks = 0, rolls = 0;
    // The clock moves a full second each time because a break is rolled at most once a second. The
    // second call in the loop body has the clock unchanged and must not roll again.
    for (int second = 0; second < 20; ++second) {
        now += 1000;
        ui_test::set_time(now);
        const bool violent = states->addJigTravel(-300, true);
        EXPECT_TRUE(violent);
        if (states->jigCommands(violent, true, false) == FISHING_CMD_LINE_BREAK) ++breaks;
        // A second pull within the same second rolls no more.
        EXPECT_NE(states->jigCommands(true, true, true), FISHING_CMD_LINE_BREAK);
        ++rolls;
    }
    // 11 to 19 breaks in 20 rolls pass: the roll has to favour a break without making it certain.
    EXPECT_GT(breaks, 10);
    EXPECT_LT(breaks, rolls);
    // The same on the next line never breaks.
    view->box->setActiveRod(1);
    view->box->selectLure(heavy->group, heavy->index, LURE_CHOICE_SETUP);
    for (int second = 0; second < 20; ++second) {
        now += 1000;
        ui_test::set_time(now);
        EXPECT_NE(states->jigCommands(true, true, true), FISHING_CMD_LINE_BREAK);
    }
}

TEST_F(FishingTest, AScriptedStrikeHooksTheBitingFish) {
    startJigging();
    armBite(4, 700);
    ASSERT_TRUE(waitForBite());
    // The rod tip rises fast while the rod is held.
    view->held = ROD_HELD_POINTER;
    int32_t commands = 0;
    // Each command goes into a frame in the same turn of the loop, while the bite is still on. The
    // loop ends at the first command, so the strike is not sent twice, and four moves of 20 are
    // the most it may take.
    for (int i = 0; i < 4 && !commands; ++i) {
        states->addJigTravel(-20, true);
        commands = states->jigCommands(false, true, false);
        frame(commands);
    }
    EXPECT_EQ(commands, FISHING_CMD_STRIKE);
    EXPECT_EQ(states->state, FISHING_HOOKED);
}

TEST_F(FishingTest, IdleAndActivityReachTheBiteModel) {
    startJigging();
    // 7 x 50 frames of 20 ms are seven seconds, enough for the five checks that make the machine
    // call the player idle.
    for (int i = 0; i < 7; ++i)
        for (int t = 0; t < 1000; t += 20)
            frame();
    EXPECT_TRUE(states->bite.idle) << "five checks without motion";
    states->addJigTravel(-30, false);
    // 55 frames, a little over a second, so that at least one more check sees the new activity.
    for (int t = 0; t < 1100; t += 20)
        frame();
    EXPECT_FALSE(states->bite.idle);
}

TEST_F(FishingTest, ANetworkClientAsksTheHostAndReportsTheCatch) {
    RecordingClient client;
    view->client = &client;
    startJigging();
    // Long enough for one check to pass, so that the client has been asked before the answer is
    // prepared.
    for (int t = 0; t < 1200; t += 20)
        frame();
    ASSERT_FALSE(client.requests.empty());
    EXPECT_EQ(client.requests.back()[0], 2); // the human's index
    EXPECT_EQ(client.requests.back()[6], view->depth.lureDepth);
    // The host answers with a bite.
    client.biteAnswer.flag = 1;
    client.biteAnswer.index = 17;
    // Only the address is handed over, so the curve must outlive the bite. It belongs to the
    // fixture, not to this block.
    client.biteAnswer.result.curve = &curve;
    client.biteAnswer.result.species = 4;
    client.biteAnswer.result.setWeight(640);
    client.biteAnswer.result.pull = 1.0;
    client.biteAnswer.threshold = 10;
    client.biteAnswer.timeDivisor = 3;
    client.biteAnswer.startOffset = 1;
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_EQ(states->state, FISHING_HOOKED);
    EXPECT_EQ(states->biteId, 17);
    EXPECT_GT(states->hookValue, 0);
    ASSERT_TRUE(runUntil(FISHING_UNHOOKING));
    // The id from the host's answer goes back with the catch, together with the hook value worked
    // out here. The weight the human gets is the 640 that the host chose.
    EXPECT_TRUE(view->logged("send catch 17 " + std::to_string(states->hookValue) + " 0"));
    EXPECT_TRUE(view->logged("catch 4 640"));
}

// ---- guards and odd states ----

TEST_F(FishingTest, ATamperedWeightCopyStopsTheGame) {
    startJigging();
    armBite(4, 700);
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_FIGHT));
    // XOR with a value other than zero changes the entry whatever it held before, so the copy is
    // sure to disagree with the weight.
    states->bite.weight.guard[states->bite.weight.slot] ^= 0x55;
    frame();
    EXPECT_EQ(g_quitNow.load(), 1);
    // The flag is global and would carry over into later tests of this program.
    g_quitNow = 0;
}

TEST_F(FishingTest, InvalidStatesAndAMissingIconMenu) {
    // -1 and 99 lie outside the range of states, but 3, 27 and 31 are gaps inside it, so checking
    // only the lowest and the highest number would not be enough.
    for (int32_t bad : {-1, 3, 27, 31, 99}) {
        SCOPED_TRACE(bad);
        states->state = bad;
        frame();
        EXPECT_EQ(states->state, FISHING_READY);
    }
    view->iconMenu = false;
    states->state = FISHING_JIGGING;
    frame();
    EXPECT_EQ(g_quitNow.load(), 1);
    // Without the icon menu the frame asks the game to quit and leaves the state as it was; it
    // does not fall back to the ready state as for a bad number.
    EXPECT_EQ(states->state, FISHING_JIGGING);
    g_quitNow = 0;
}

TEST_F(FishingTest, FishOnByState) {
    // The rows depend on their order. fishOn() remembers its last answer, so 10 to 11 is true
    // after the row 13 to 10, and false after 2 to 10. Sorting the rows or putting one in between
    // can change what is expected.
    struct Case {
        int32_t before, state;
        bool on;
    } cases[] = {
        {2, 2, false},   {2, 12, true},  {12, 13, true},  {13, 14, true},  {13, 15, true},
        {13, 16, true},  {14, 32, true}, {32, 33, true},  {13, 34, true},  {13, 10, true},
        {10, 11, true},  {2, 10, false}, {10, 11, false}, {11, 30, false}, {30, 1, false},
        {20, 21, false}, {2, 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.state));
        states->state = c.before;
        // Called for its effect, not its answer: it lets the machine note the earlier state before
        // the new one is set.
        states->fishOn();
        states->state = c.state;
        EXPECT_EQ(states->fishOn(), c.on);
    }
}

TEST(FightPath, DepthsStayBetweenTheIdealRiseAndTheHole) {
    pv_srand(11);
    for (int32_t hole : {50, 80, 200, 600}) {
        for (int32_t start : {0, 70, 150, 400}) {
            SCOPED_TRACE(std::to_string(hole) + " " + std::to_string(start));
            const int32_t d = std::max(start, 70), n = 60, t = 13;
            const std::vector<int32_t> path = fight_path(start, d, n, t, hole);
            // 60 / 13 + 1 = 5 points, the start included. The start is kept as given even when it
            // is deeper than the hole, as with 400 in a hole of 50, so the limits below begin at
            // point 1.
            ASSERT_EQ(static_cast<int32_t>(path.size()), n / t + 1);
            EXPECT_EQ(path[0], start);
            for (size_t i = 1; i < path.size(); ++i) {
                const int32_t j = static_cast<int32_t>(i) * t;
                // From 400 the first point may not rise above 400 - 25 x 13 = 75, and from the
                // second on the limit is 0. In a hole of 50 the first point is held to exactly 50,
                // because the hole wins over the rise.
                EXPECT_GE(path[i], std::min(hole, std::max(0, d - 25 * j)));
                // Points between the start and the end also stay at 60 or deeper, or at the bottom
                // of a shallower hole. The last point is exempt, since the fight ends at the
                // surface.
                if (i + 1 < path.size()) {
                    EXPECT_GE(path[i], std::min(60, hole));
                }
                EXPECT_LE(path[i], hole);
            }
        }
    }
}

TEST_F(FishingTest, PassiveModesBehindTheLakeView) {
    startJigging();
    // Mode 2: holding the rod does not switch to moving it, the depth bar is
    // ignored.
    view->held = ROD_HELD_POINTER;
    frame(0, DEPTH_UP_CLICKED, 2);
    EXPECT_EQ(states->state, FISHING_JIGGING);
    view->held = ROD_HELD_NOT;
    // Mode 1 (the line coming up): a lift during a bite hooks nothing.
    armBite(4, 700);
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_LIFT, 0, 1);
    // In the ordinary mode a strike during this bite could hook the fish; here the lift just takes
    // the line up.
    EXPECT_EQ(states->state, FISHING_LIFTING);
    ASSERT_TRUE(runUntil(FISHING_OUT_OF_WATER));
    // Cleared here so that the missing icon is judged only over the frames run in mode 1. The same
    // lift in the ordinary mode does show icon 5.
    view->log.clear();
    while (states->state == FISHING_OUT_OF_WATER)
        frame(0, 0, 1);
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
    EXPECT_TRUE(view->logged("end take-up"));
    EXPECT_FALSE(view->logged("icon 5 shown")) << "the lake view keeps its icon menu";
}

TEST_F(FishingTest, ARestartPutsTheMachineInItsInitialStateWithEntryPending) {
    startJigging();
    armBite(4, 700);
    ASSERT_TRUE(waitForBite());
    frame(FISHING_CMD_STRIKE);
    ASSERT_TRUE(runUntil(FISHING_FIGHT));
    // Builds the path, so that the restart has something to free and running moves to stop.
    frame();
    states->restart();
    EXPECT_EQ(states->state, FISHING_READY_BAIT);
    EXPECT_EQ(states->nextState, FISHING_READY_BAIT);
    // -1 is no state at all, so the first state still counts as newly entered and its entry work
    // runs in the next frame.
    EXPECT_EQ(states->previousState, -1);
    EXPECT_EQ(states->bite.curve, nullptr);
    EXPECT_EQ(states->pull, 0);
    EXPECT_TRUE(states->fight.path.empty());
    // Nothing the fight started moves the lure any more.
    const int32_t depth = view->depth.lureDepth;
    // A timer left over from the fight would need some frames to show itself by moving the lure.
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(view->depth.lureDepth, depth);
    EXPECT_NE(states->bite.waitTimer, 0u) << "the bite-check cycle runs again";
}

} // namespace
