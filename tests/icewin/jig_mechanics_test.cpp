// The rod, jig and bite mechanics of the hole view driven by scripted rod
// motion on a game Timer the test advances: how the rod is held, the pose
// limits, jerks from drags, the bite pull on the tip, strikes and violent
// lifts, line breaks, hook chances, the guarded weight and the bite cycle
// against a bite model that answers chosen bites, alone and as a client.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/program_state.h"
#include "core/random.h"
#include "core/timer.h"
#include "icewin/bite_cycle.h"
#include "icewin/jig_mechanics.h"
#include "lake/bite_curve.h"
#include "netplay/game_client.h"
#include "tackle/tackle_box.h"

namespace {

// Tests here fall into two groups. Plain tests call the rod, strike, line, hook and weight code
// directly with fixed numbers, while the fixtures built on this one install the global game timer
// that jerks and bite curves run on. The clock stands still until a test moves it, so a test sets
// up its motion or scripted bites, advances the time, and then reads the state the timer has
// written. The cycle tests go through one chain: a wait, a question, a running curve, then a
// strike whose outcome depends on the sample reached.
class ClockedTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gameTimer = new Timer();
        // The timer starts at the same zero as the fixture's own count; otherwise the first
        // advance would be a jump of unknown length.
        g_gameTimer->update(0);
        pv_srand(5);
        g_quitNow = 0;
    }
    void TearDown() override {
        delete g_gameTimer;
        g_gameTimer = nullptr;
        // The quit flag is global, so a test that raises it would leak it into the next one
        // without this reset.
        g_quitNow = 0;
    }

public:
    // Moves the fixture's count and the global timer together. Code under test that takes a time
    // argument gets the count, and running timers see the same moment.
    void advance(uint32_t ms) {
        now += ms;
        g_gameTimer->update(now);
    }
    uint32_t now = 0;
};

TEST(RodInput, ModeByPointerTipAndController) {
    const int32_t ox = 426, oy = 114;
    const double s = 1.55;
    const int32_t inX = ox + 400, inY = oy + 200;
    // The tip cases differ only in how far the tip is from the pointer and in the sixth field. At
    // 20,20 away the tip is taken when that field is 1 but not when it is 2, and at 50,0 away the
    // pointer holds the rod instead.
    struct Case {
        RodInputFrame in;
        int32_t previous, want;
    } cases[] = {
        {{true, inX, inY, 0, 0, 0, false, false}, 0, ROD_HELD_POINTER},
        {{true, inX, inY, inX + 20, inY + 20, 1, false, false}, 0, ROD_HELD_TIP},
        {{true, inX, inY, inX + 20, inY + 20, 2, false, false}, 0, ROD_HELD_POINTER},
        {{true, inX, inY, inX + 50, inY, 1, false, false}, 0, ROD_HELD_POINTER},
        // The edge of the rod area is outside it.
        {{true, static_cast<int32_t>(ox + 205 * s), inY, 0, 0, 0, false, false}, 0, ROD_HELD_NOT},
        // A button held since the rod was taken keeps the mode off the rod.
        {{true, 0, 0, 0, 0, 0, false, false}, ROD_HELD_TIP, ROD_HELD_TIP},
        {{false, inX, inY, 0, 0, 0, true, false}, 0, ROD_HELD_CONTROLLER},
        {{false, 0, 0, 0, 0, 1, true, true}, 0, ROD_HELD_CONTROLLER_TIP},
        {{false, 0, 0, 0, 0, 2, true, true}, 0, ROD_HELD_NOT},
        {{false, inX, inY, 0, 0, 0, false, false}, ROD_HELD_POINTER, ROD_HELD_NOT},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ice_win_input_mode(cases[i].in, cases[i].previous, ox, oy, s), cases[i].want);
    }
}

TEST(RodInput, PoseMovesByTheSchemeAndStopsAtItsLimits) {
    RodPose p;
    p.height = -1500;
    p.turn = 15000;
    p.tilt = 0;
    // Without the scheme flag, 10 across turns by 20 each (15000 + 200) and 5 down raises the
    // height by 2 each (-1500 + 10). With the flag, as in the next call, the steps are 30 for
    // turn, 1 for height and 40 for tilt.
    move_rod_pose(&p, 10, 5, false, 1);
    EXPECT_EQ(p.turn, 15200);
    EXPECT_EQ(p.height, -1490);
    EXPECT_EQ(p.tilt, 0);
    move_rod_pose(&p, 1, 5, true, 1);
    EXPECT_EQ(p.turn, 15230);
    EXPECT_EQ(p.height, -1485);
    EXPECT_EQ(p.tilt, 200);
    // Height beyond -1262 stops there; turn below 13500 stops there.
    move_rod_pose(&p, -200, 1000, false, 1);
    EXPECT_EQ(p.height, -1262);
    // The move asks for 15230 - 200 x 20 = 11230, so the lower limit decides the result.
    EXPECT_EQ(p.turn, 13500);
    move_rod_pose(&p, 0, 100, true, 3);
    EXPECT_EQ(p.tilt, 1000); // heavy rods tilt less
    move_rod_pose(&p, 0, 100, true, 1);
    EXPECT_EQ(p.tilt, 1690);
    move_rod_pose(&p, 0, -5000, true, 1);
    EXPECT_EQ(p.height, -1817);
    EXPECT_EQ(p.tilt, -2000);
}

// A value written through one tip is read back through another: 0 with 7, 4 with 1, 2 with 5.
// Values are limited on the way: 140 becomes 100, -5 becomes 0, and the last pair holds 77 down to
// 30.
TEST(RodInput, TipTensionIsKeptPerTipFamily) {
    TipTensions t;
    t.set(0, 140);
    t.set(4, -5);
    t.set(2, 77);
    EXPECT_EQ(t.get(7), 100);
    EXPECT_EQ(t.get(1), 0);
    EXPECT_EQ(t.get(2), 30);
    EXPECT_EQ(t.get(5), 30);
}

class Jig : public ClockedTest {};

// Frames of 20 ms; the jig point moves dy per frame for the given frames.
void drag(Jig* test, JigMotion* jig, int32_t* y, int32_t dy, int frames, double* peak,
          uint32_t* peakAt) {
    for (int i = 0; i < frames; ++i) {
        test->advance(20);
        *y += dy;
        jig->update(test->now, *y, 0, 420);
        // The peak pointers are optional but go together: when peak is given, peakAt is written
        // too and must not be null.
        if (peak && jig->displacement > *peak) {
            *peak = jig->displacement;
            *peakAt = test->now;
        }
    }
}

TEST_F(Jig, AStillRodMakesNoJerk) {
    JigMotion jig;
    jig.reset(now);
    int32_t y = 300;
    drag(this, &jig, &y, 0, 50, nullptr, nullptr);
    EXPECT_EQ(jig.jerkTimer[0], 0u);
    EXPECT_EQ(jig.jerkTimer[1], 0u);
    EXPECT_EQ(jig.displacement, 0.0);
}

TEST_F(Jig, ALiftJerksTheLureUpAndRingsOut) {
    JigMotion jig;
    jig.reset(now);
    int32_t y = 300;
    drag(this, &jig, &y, 0, 10, nullptr, nullptr);
    double peak = 0.0;
    uint32_t peakAt = 0;
    const uint32_t liftAt = now;
    // Eight frames of -12 lift the point by 96 in 160 ms. Upward travel is negative, and it gives
    // a negative amplitude but a positive displacement.
    drag(this, &jig, &y, -12, 8, &peak, &peakAt);
    ASSERT_NE(jig.jerkTimer[0], 0u);
    // Read while the jerk still runs, because the checks after the ring-out need the amplitude
    // that shaped the peak.
    const double amplitude = jig.jerkAmplitude[0];
    EXPECT_LT(amplitude, -0.05);
    EXPECT_GE(amplitude, -0.1);
    drag(this, &jig, &y, 0, 40, &peak, &peakAt);
    // The jerk rises, peaks about a third into its period, then dies away.
    EXPECT_NEAR(peak, -4 * amplitude, 0.02);
    EXPECT_GT(peakAt, liftAt + 150);
    EXPECT_LT(peakAt, liftAt + 150 + 420);
    // A finished jerk gives its handle back as 0, which is how a free slot is told from a running
    // one.
    EXPECT_EQ(jig.jerkTimer[0], 0u);
    EXPECT_NEAR(jig.displacement, 0.0, 1e-9);
}

TEST_F(Jig, ReelTurnsJerkLikeTipTravel) {
    JigMotion jig;
    jig.reset(now);
    int32_t angle = 0;
    for (int i = 0; i < 20; ++i) {
        advance(20);
        angle += 30;
        jig.update(now, 300, angle, 420);
    }
    // The tip stays at 300, so only the reel angle can have caused the jerk. Either of the two
    // slots may hold it.
    EXPECT_TRUE(jig.jerkTimer[0] || jig.jerkTimer[1]);
}

TEST_F(Jig, APeakValueOfTheJerkTimerIsNoDivisionByZero) {
    JigMotion jig;
    jig.reset(now);
    jig.jerkAmplitude[0] = -0.1;
    // The timer is set up by hand to hold the value at the jerk's peak, a moment that frame steps
    // could easily skip. The displacement there is -4 times the amplitude: -4 x -0.1 = 0.4.
    jig.jerkTimer[0] = g_gameTimer->add(1800, 1800, 1000, &jig.jerkValue[0], TIMER_KEEP);
    jig.update(now, 0, 0, 420);
    EXPECT_TRUE(std::isfinite(jig.displacement));
    EXPECT_NEAR(jig.displacement, 0.4, 1e-3);
}

TEST_F(Jig, BitePullAndTipLoad) {
    JigMotion jig;
    BiteCurve curve;
    curve.first[10] = 44; // (44 - 24) x 5 x 0.01 = 1.0
    // With no curve only the load counts: 500 of 1000 gives 0.5.
    EXPECT_DOUBLE_EQ(jig.computeBitePull(nullptr, 10, 500, 1.0, 1000), 0.5);
    EXPECT_DOUBLE_EQ(jig.computeBitePull(&curve, 10, 0, 1.0, 1000), 1.0);
    EXPECT_DOUBLE_EQ(jig.computeBitePull(&curve, 10, 200, 0.5, 500), 0.3);
    EXPECT_DOUBLE_EQ(jig.tipLoad(7.0), 10.0);
    // The pull rising through 0.2 gives one rumble pulse.
    jig.computeBitePull(nullptr, 0, 0, 1.0, 1000);
    // The call before set the pull to 0, so this one, at 300 / 1000 = 0.3, crosses the mark from
    // below. Starting above it would give no pulse.
    jig.computeBitePull(nullptr, 0, 300, 1.0, 1000);
    const int32_t v = jig.rumble(now, false, 0);
    EXPECT_GE(v, 20);
    EXPECT_LT(v, 70);
    // The pull stays at 0.3 and crosses nothing, so the pulse is not repeated.
    jig.computeBitePull(nullptr, 0, 300, 1.0, 1000);
    EXPECT_EQ(jig.rumble(now, false, 0), 0);
}

TEST(Strike, ARiseOfExactlyFiftyIsNoStrikeALittleMoreIs) {
    for (int32_t rise : {50, 51}) {
        StrikeWindow w;
        // Upward travel is negative, hence the minus sign. The return value of add reports a
        // violent lift, which is separate from a strike and needs far more travel.
        EXPECT_FALSE(w.add(0, -rise, true, 1080));
        EXPECT_EQ(w.strike(true, 1080), rise > 50) << rise;
    }
    StrikeWindow w;
    w.add(0, -60, false, 1080);
    EXPECT_FALSE(w.strike(false, 1080)); // the rod is not held
    // The window restarts after 150 ms: travel does not add up across it.
    StrikeWindow slow;
    slow.add(0, -30, true, 1080);
    // Together the two moves make 60, enough for a strike, but the second falls 151 ms after the
    // first and starts a new window with only 30.
    slow.add(151, -30, true, 1080);
    EXPECT_FALSE(slow.strike(true, 1080));
    StrikeWindow violent;
    EXPECT_FALSE(violent.add(0, -200, true, 1080));
    // A lift of 200 is not yet violent, but 230 within the same window is. Activity grows by a
    // third of each move in whole numbers: 200 / 3 = 66, then 30 / 3 = 10.
    EXPECT_TRUE(violent.add(20, -30, true, 1080));
    EXPECT_EQ(violent.jigActivity, 66 + 10);
    StrikeWindow capped;
    capped.addActivity(1000);
    // Activity stops at 120 however much is added.
    EXPECT_EQ(capped.jigActivity, 120);
}

TEST(LineBreak, OnlyTheLightLineBreaksAndByTheLuresWeight) {
    // Neighbouring weights pin the steps: 21 gives 80 but 20 gives 70, 19 still gives 70 but 18
    // gives 60, and 9 drops straight from 20 to 0.
    struct Case {
        int32_t line, weight, chance;
    } cases[] = {{10, 21, 80}, {10, 20, 70}, {10, 19, 70}, {10, 18, 60}, {10, 16, 50}, {10, 14, 40},
                 {10, 13, 30}, {10, 10, 20}, {10, 9, 0},   {20, 25, 0},  {30, 25, 0},  {40, 25, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(line_break_chance(c.line, c.weight), c.chance) << c.line << " " << c.weight;
}

TEST(LineBreak, RollsAtMostOncePerSecond) {
    pv_srand(11);
    LineBreakRoll roll;
    int breaks = 0, rolls = 0;
    // The roll is called 5000 times, but only 100 of those calls fall on a full second. At a
    // chance of 80 about 80 breaks are expected; a roll on each call would give thousands.
    for (uint32_t t = 0; t < 100000; t += 20) {
        if (roll.roll(t, 10, 21)) ++breaks;
        if (t % 1000 == 0) ++rolls;
    }
    EXPECT_NEAR(breaks, rolls * 0.8, rolls * 0.1);
    LineBreakRoll heavy;
    for (uint32_t t = 0; t < 20000; t += 1000)
        EXPECT_FALSE(heavy.roll(t, 40, 30));
}

TEST(Hook, ChanceFromThePullSample) {
    BiteCurve curve;
    curve.pull[5] = 45; // (77 - 45) x 6.25 = 200
    curve.pull[6] = 77;
    curve.pull[7] = 90;
    EXPECT_EQ(hook_chance(curve, 5), 200);
    EXPECT_EQ(hook_chance(curve, 6), 0);
    // A pull above 77 makes the chance negative and it is not raised to 0, which matters because
    // thresholds for the heavy line can be negative too.
    EXPECT_LT(hook_chance(curve, 7), 0);
    EXPECT_EQ(hook_chance(curve, 254), 0);
    pv_srand(2);
    for (int i = 0; i < 200; ++i) {
        const int32_t light = hook_threshold(10), heavy = hook_threshold(40);
        EXPECT_GE(light, 5);
        EXPECT_LE(light, 84);
        EXPECT_GE(heavy, -20);
        EXPECT_LE(heavy, 59);
    }
}

TEST(HookedWeight, CopiesAgreeUntilOneIsChanged) {
    pv_srand(4);
    HookedWeight w;
    w.set(1234);
    w.scramble();
    EXPECT_EQ(w.get(), 1234);
    EXPECT_TRUE(w.agree());
    // Flipping a single bit in the copy now in use must be enough to break the agreement.
    w.guard[w.slot] ^= 1;
    EXPECT_FALSE(w.agree());
}

// A bite model that answers the queued results in turn.
struct ScriptedBites {
    // Answers in order of asking. A null entry, or running past the end, means no bite.
    std::vector<const BiteCurve*> curves;
    int32_t weight = 800;
    int asked = 0;
    TackleSetup lastSetup;
    BiteCycle::BiteAsk ask() {
        // The returned function keeps a pointer to this object, so the script must outlive its use
        // by the cycle.
        return [this](const TackleSetup& s, BiteResult* r) {
            lastSetup = s;
            *r = BiteResult();
            r->curve = asked < static_cast<int>(curves.size()) ? curves[asked] : nullptr;
            r->species = 2;
            r->setWeight(weight);
            ++asked;
        };
    }
};

class Cycle : public ClockedTest {
protected:
    void SetUp() override {
        ClockedTest::SetUp();
        curve.count = 100;
        // A pull of 77 gives a hook chance of 0, which leaves sample 40 as the only one in the
        // curve that can hook.
        for (uint8_t& p : curve.pull)
            p = 77;
        curve.pull[40] = 20; // a hard pull: chance 356
        // The cycle works on the fixture's own counter through this pointer and clears it, so
        // tests can both feed activity in and see it used up.
        cycle.jigActivity = &activity;
        cycle.onLureMoves = [this] { ++moves; };
    }
    BiteCurve curve;
    BiteCycle cycle;
    int32_t activity = 0;
    int moves = 0;
    ScriptedBites bites;
    TackleSetup setup;
};

TEST_F(Cycle, AsksOncePerSecondAndSetsIdleAfterFiveStillChecks) {
    // The wait starts at 0 and checks come every 500 ms, so questions fall at 1000, 2000, 3000,
    // 4000 and 5000; the checks at 0 and at the half seconds ask nothing.
    cycle.startWait();
    for (int i = 0; i < 5; ++i) {
        cycle.check(bites.ask(), setup, nullptr);
        advance(500);
        cycle.check(bites.ask(), setup, nullptr);
        advance(500);
    }
    cycle.check(bites.ask(), setup, nullptr);
    EXPECT_EQ(bites.asked, 5);
    EXPECT_TRUE(cycle.idle);
    activity = 30;
    advance(1000);
    cycle.check(bites.ask(), setup, nullptr);
    EXPECT_FALSE(cycle.idle);
    EXPECT_EQ(activity, 0); // the check uses the activity up
    // The lure callback runs once per question: five still ones and the one with activity.
    EXPECT_EQ(moves, 6);
}

TEST_F(Cycle, ABiteRunsItsCurveAndAHardPullHooks) {
    bites.curves = {nullptr, &curve};
    cycle.startWait();
    advance(1000);
    EXPECT_FALSE(cycle.check(bites.ask(), setup, nullptr));
    advance(1000);
    EXPECT_TRUE(cycle.check(bites.ask(), setup, nullptr));
    EXPECT_EQ(cycle.weight.get(), 800);
    EXPECT_TRUE(cycle.weight.agree());
    EXPECT_TRUE(cycle.curveRunning());
    // No new question while the curve runs.
    advance(500);
    cycle.check(bites.ask(), setup, nullptr);
    EXPECT_EQ(bites.asked, 2);
    // 40 samples at 49 a second.
    now = 2000;
    g_gameTimer->update(now + 40 * 1000 / 49 + 1);
    EXPECT_EQ(cycle.sampleIndex, 40);
    EXPECT_GT(cycle.hudPull(0.5), 0.0f);
    EXPECT_EQ(cycle.tryHook(10, false, false, nullptr), HOOK_HOOKED);
    EXPECT_EQ(cycle.catchProof, 0);
}

TEST_F(Cycle, AStrikeAtAQuietSampleMissesAndOneWithoutBiteOnlyMovesTheLure) {
    bites.curves = {&curve};
    cycle.startWait();
    advance(1000);
    ASSERT_TRUE(cycle.check(bites.ask(), setup, nullptr));
    advance(200);
    EXPECT_EQ(cycle.tryHook(10, false, false, nullptr), HOOK_MISSED);
    // A miss ends the bite by dropping the curve, which is why the same strike right after it
    // finds no bite.
    EXPECT_EQ(cycle.curve, nullptr);
    EXPECT_EQ(cycle.tryHook(10, false, false, nullptr), HOOK_NO_BITE);
    EXPECT_FLOAT_EQ(cycle.hudPull(0.9), 0.0f);
}

TEST_F(Cycle, TamperedWeightRaisesTheQuitFlag) {
    cycle.startWait();
    advance(1000);
    cycle.weight.guard[cycle.weight.slot] += 7;
    cycle.check(bites.ask(), setup, nullptr);
    EXPECT_EQ(g_quitNow.load(), 1);
    // The weight is compared before the bite model is asked, so a mismatch stops the check
    // although the second is up.
    EXPECT_EQ(bites.asked, 0);
}

TEST_F(Cycle, SetupDescribesTheActiveLineAndBait) {
    TackleBox box;
    LureTraits traits;
    fill_tackle_setup(&setup, &traits, &box, nullptr, 1200, -300, 140, 1);
    const Lure* lure = box.activeLure();
    ASSERT_NE(lure, nullptr);
    // The setup keeps the address of the traits, not a copy, so the traits must live as long as
    // the setup is used.
    EXPECT_EQ(setup.lure, &traits);
    EXPECT_EQ(setup.lureId, lure->id);
    EXPECT_EQ(traits.weightClass, lure->weightClass);
    // The appeal table is shifted by one against the lure's species list: entry 1 comes from
    // species 0.
    EXPECT_EQ(traits.appeal[1], lure->species[0].appeal);
    EXPECT_EQ(setup.lineClass, box.rod(box.activeRod)->lineClass);
    EXPECT_EQ(setup.baitClass, box.activeBait() ? box.activeBait()->kind : BAIT_CLASS_NONE);
    EXPECT_EQ(setup.x, 1200);
    EXPECT_EQ(setup.depth, 140);
    EXPECT_EQ(setup.bigHole, 1);
}

struct RecordingClient : GameClient {
    void sendBiteRequest(const int32_t values[BITE_REQUEST_VALUES]) override {
        // The values arrive as a bare array, so they are copied here to be read after the call.
        sent.assign(values, values + BITE_REQUEST_VALUES);
        ++requests;
    }
    std::vector<int32_t> sent;
    int requests = 0;
};

TEST_F(Cycle, AClientAsksTheHostAndTakesItsAnswerFromTheSlot) {
    RecordingClient client;
    BiteRequest request;
    request.humanIndex = 3;
    request.lureGroup = 1;
    request.lureIndex = 4;
    request.lineClass = 20;
    activity = 45;
    // No wait was started, so the first call sends its request at once.
    cycle.checkNetwork(&client, request, nullptr);
    ASSERT_EQ(client.requests, 1);
    EXPECT_EQ(client.sent[0], 3);
    EXPECT_EQ(client.sent[1], 1);
    EXPECT_EQ(client.sent[2], 4);
    // The request itself carried no activity; the cycle fills it in from its counter and then
    // clears the counter.
    EXPECT_EQ(client.sent[5], 45);
    EXPECT_EQ(client.sent[8], 20);
    EXPECT_EQ(activity, 0);
    // The wait runs: no second request yet.
    advance(500);
    cycle.checkNetwork(&client, request, nullptr);
    EXPECT_EQ(client.requests, 1);
    client.biteAnswer.flag = 1;
    client.biteAnswer.index = 9;
    client.biteAnswer.result.curve = &curve;
    client.biteAnswer.result.setWeight(2100);
    client.biteAnswer.threshold = 30;
    client.biteAnswer.timeDivisor = 3;
    client.biteAnswer.startOffset = 7;
    // The answer is taken although only half the wait has passed: the wait holds back new
    // requests, not answers.
    EXPECT_TRUE(cycle.checkNetwork(&client, request, nullptr));
    // Taking the answer empties the slot, so the next check cannot start the same bite again.
    EXPECT_EQ(client.biteAnswer.flag, 0);
    EXPECT_EQ(client.biteAnswer.index, -1);
    EXPECT_EQ(cycle.weight.get(), 2100);
    g_gameTimer->update(now + 40 * 1000 / 49 + 1);
    EXPECT_EQ(cycle.tryHook(20, true, false, nullptr), HOOK_HOOKED);
    // For a client the proof is built from the host's numbers: divisor 3 times the sum of sample
    // 40 and start offset 7, which is 141. Outside network play it stayed 0.
    EXPECT_EQ(cycle.catchProof, 3 * (40 + 7));
}

} // namespace
