/*
 * Drives the fishing state machine through scripted frames and keeps what it did in two records:
 * the view's log of short lines and the fixture's list of states. FishingTest moves the clock,
 * hands the frame's input to FishingStates, and the machine calls back into FakeView, which
 * answers from plain public fields and logs many of the calls. Tests set those fields between
 * frames and read them afterwards, since depths, pose and line entry are handed out by reference.
 * A bite has to be armed before the machine asks for it, and one arming serves one ask.
 */
#pragma once
// A fake hole view for the fishing state machine: real depths, pose, line
// entry, tackle box, live bait and panels; the rest written to a log of
// short lines the traces check. The bite source answers what the test
// arms. Runs on the widget tests' recording device and game clock.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui/ui_test_util.h"
#include "career/challenge/challenge_game.h"
#include "core/random.h"
#include "icewin/depth_bar.h"
#include "icewin/fishing_states.h"
#include "icewin/fishing_view.h"
#include "icewin/tackle_panels.h"
#include "lake/bite_curve.h"
#include "netplay/game_client.h"
#include "tackle/live_bait.h"
#include "tackle/tackle_box.h"

namespace fishing_test {

// A game client that records what the machine sends.
class RecordingClient : public GameClient {
public:
    void sendBiteRequest(const int32_t values[BITE_REQUEST_VALUES]) override {
        // The range constructor copies BITE_REQUEST_VALUES numbers into a new vector, so a record
        // stays valid after the caller's array is gone.
        requests.emplace_back(values, values + BITE_REQUEST_VALUES);
    }
    std::vector<std::vector<int32_t>> requests;
};

// A live bait that answers a poke with five times its drag in x and
// records the curl it is given.
class RecordingBait : public LiveBait {
public:
    // The sign follows the horizontal drag: dx = -3 answers -15.0. The vertical drag has no name
    // because it has no effect on the answer.
    double poke(int32_t midX, int32_t midY, int32_t dx, int32_t) override {
        pokeX = midX;
        pokeY = midY;
        return dx * 5.0;
    }
    void addCurl(double amount) override {
        // The running total is kept beside the list of single amounts, so a test can check either
        // the final curl or the order of the steps.
        curl += amount;
        curls.push_back(amount);
    }
    int32_t pokeX = 0, pokeY = 0;
    std::vector<double> curls;
};

class FakeView : public FishingView {
public:
    FakeView() {
        box = std::make_unique<TackleBox>();
        place.base.height = -2320;
        place.base.turn = 14800;
        place.base.tilt = 5800;
        place.base.lure[1] = 430;
        place.rest.x = 650;
        place.rest.height = -1380;
        place.rest.turn = 14300;
        place.rest.tilt = 1000;
        // The copy has to come after the base pose is filled in. The current pose then differs
        // from it in one value, the lure's -1840 against 430, which leaves the machine a distance
        // to cover.
        place.current = place.base;
        place.current.lure[1] = -1840;
        depth.resetForHole(300);
    }

    void say(const std::string& line) { log.push_back(line); }
    // Compares whole lines, so "msg 1" does not match a logged "msg 12"; a test has to spell out
    // every number in the line.
    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    // The depths and the pose are returned by reference: the machine writes straight into the
    // view's fields, and a test sees the change without a getter.
    HoleDepths& depths() override { return depth; }
    FishingPose& pose() override { return place; }
    int32_t holeSize() override { return hole; }
    int32_t screenWidth() override { return width; }
    int32_t screenHeight() override { return height; }
    // The corner is fixed at the place for a 1024 wide screen. Setting width to another value does
    // not move it.
    int32_t viewLeft() override { return 46; }
    int32_t viewTop() override { return 80; }
    uint32_t gameTime() override { return g_gameTime; }

    int32_t inputMode() override { return held; }
    // A rebasing call leaves no line in the log, so counts of "rod moved" and "tip tension" cover
    // real moves alone.
    void moveRodByInput(bool rebase, bool tipTension) override {
        if (!rebase) say(tipTension ? "tip tension" : "rod moved");
    }
    int32_t jigPointY() override { return jigY; }
    int32_t jerkPeriod() override { return 420; }
    double rodWeightFactor(int32_t) override { return 1.0; }
    // Jigging keeps the lure at the view depth.
    void lureDepthFromRod() override { depth.lureDepth = depth.viewDepth; }
    // A fixed 500 plus 5 for each unit between lure and view depth, the same up or down: lure at 0
    // and view at 220 give 500 + 1100 = 1600.
    int32_t sinkTime() override { return 500 + std::abs(depth.viewDepth - depth.lureDepth) * 5; }
    int32_t rodReturnTime(bool doubled) override { return doubled ? 800 : 400; }
    double& lureWeight() override { return weight; }
    void setLureAnimation(int32_t kind) override { say("lure anim " + std::to_string(kind)); }
    void startRipple(int32_t direction) override { say("ripple " + std::to_string(direction)); }
    ScreenPoint lureLinePoint() override { return {200, 300}; }
    LineEntry& lineEntry() override { return line; }
    void updateLineEntry(int32_t, int32_t) override {}
    bool currentFishPose(int32_t* a, int32_t* b) override {
        *a = 10;
        *b = 170;
        return true;
    }
    bool isLegalSize(int32_t, int32_t grams) override { return grams >= legalGrams; }

    // Without a human the machine gets null here, although the box itself still exists and the
    // tests can reach it through the field.
    TackleBox* tackleBox() override { return human ? box.get() : nullptr; }
    LiveBait* activeLiveBait() override { return &bait; }
    // This panel and the three below are null until a test creates them, so by default the machine
    // runs with no panel open.
    LurePanel* lurePanel() override { return lures.get(); }
    BaitPanel* baitPanel() override { return baits.get(); }
    RodPanel* rodPanel() override { return rods.get(); }
    DepthBar* depthBar() override { return bar.get(); }
    void setLureIcon(int32_t g, int32_t i) override {
        say("lure icon " + std::to_string(g) + " " + std::to_string(i));
    }
    void setBaitIcon(int32_t n) override { say("bait icon " + std::to_string(n)); }
    void setRodIcon(int32_t r) override { say("rod icon " + std::to_string(r)); }
    void useBait() override {
        // With no active bait the pointer is null, and kind and variant both fall back to 0. The
        // live bait is changed before the line is logged.
        const BaitItem* b = box->activeBait();
        use_bait(box.get(), &bait, b ? b->kind : 0, b ? b->variant : 0);
        say("use bait");
    }
    void setLureChoice(int32_t flag) override { say("lure choice " + std::to_string(flag)); }
    void startSidebarWorker(int32_t m) override { say("worker " + std::to_string(m)); }
    // True by default, so a started worker counts as finished at once. Clear workerDone to hold
    // the machine in its waiting step.
    bool sidebarWorkerDone() override { return workerDone; }
    void finishSidebarUpdate() override { say("finish sidebar"); }

    bool hasIconMenu() override { return iconMenu; }
    void setIconItemShown(int32_t item, bool shown) override {
        say("icon " + std::to_string(item) + (shown ? " shown" : " hidden"));
    }
    void setIconItemEnabled(int32_t item, bool enabled) override {
        say("icon " + std::to_string(item) + (enabled ? " enabled" : " disabled"));
    }
    void showMessage(int32_t id, uint32_t, bool) override { say("msg " + std::to_string(id)); }
    void showHudText(int32_t id, uint32_t) override { say("text " + std::to_string(id)); }
    void startOverlay(int32_t face, int32_t ms) override {
        say("overlay " + std::to_string(face) + " " + std::to_string(ms));
        // The end is taken from the clock at the start: an overlay of 300 begun at 1000 is
        // unfinished at 1299 and finished at 1300. Before the first overlay the end is 0, which
        // counts as finished.
        overlayEnd = g_gameTime + ms;
    }
    bool overlayFinished() override { return g_gameTime >= overlayEnd; }
    bool depthDragAllowed() override { return true; }

    bool hasHuman() override { return human; }
    void humanSpeakHooked(const BiteResult&) override { say("speak hooked"); }
    void humanSpeakBait(int32_t n) override { say("speak bait " + std::to_string(n)); }
    void humanBeginTakeUp() override { say("begin take-up"); }
    void humanEndTakeUp() override { say("end take-up"); }
    void humanResumeFishing() override { say("resume fishing"); }
    void humanLureStolen(const BiteResult&) override { say("lure stolen"); }
    void humanFishGotAway(const BiteResult&) override { say("fish got away"); }
    void humanAddCatch(const BiteResult& b, int32_t grams) override {
        say("catch " + std::to_string(b.species) + " " + std::to_string(grams));
    }
    void announceCatch(const BiteResult&, int32_t grams) override {
        say("announce " + std::to_string(grams));
    }
    int32_t humanIndex() override { return 2; }
    void humanPosition(int32_t* x, int32_t* y) override {
        *x = 1000;
        *y = 2000;
    }

    bool hasLake() override { return lake; }
    void askBite(const TackleSetup& s, BiteResult* answer) override {
        // Counts unanswered asks too, so a test can tell "never asked" from "asked without a
        // bite". The setup of the latest ask is kept as a copy.
        ++asks;
        lastSetup = s;
        *answer = BiteResult();
        // Clearing the flag makes the bite a single shot. Later asks get the blank result assigned
        // above until a test arms the source again.
        if (armed) {
            *answer = bite;
            armed = false;
        }
    }
    // A borrowed pointer, null by default. The test that sets it owns the client and must keep it
    // alive while frames run.
    GameClient* gameClient() override { return client; }
    void sendCatch(int32_t id, int32_t hook, int32_t forced) override {
        say("send catch " + std::to_string(id) + " " + std::to_string(hook) + " " +
            std::to_string(forced));
    }
    void sendLureLost(int32_t g, int32_t i) override {
        say("send lure lost " + std::to_string(g) + " " + std::to_string(i));
    }
    void sendBaitUsage() override { say("send bait usage"); }
    bool holeOutsideArea() override { return outsideArea; }
    bool catchOutsideArea(int32_t, int32_t) override { return catchOutside; }
    ChallengeLevel* challengeLevel() override { return level; }
    void playSplash() override { say("splash"); }

    void pointerPosition(int32_t* x, int32_t* y) override {
        *x = pointerX;
        *y = pointerY;
    }
    bool pointerButtonHeld() override { return button; }
    bool controllerActive() override { return controller; }
    int32_t controllerReading() override { return reading; }

    HoleDepths depth;
    FishingPose place;
    LineEntry line;
    std::unique_ptr<TackleBox> box;
    RecordingBait bait;
    std::unique_ptr<LurePanel> lures;
    std::unique_ptr<BaitPanel> baits;
    std::unique_ptr<RodPanel> rods;
    std::unique_ptr<DepthBar> bar;
    std::vector<std::string> log;
    int32_t hole = 1, width = 1024, height = 1080;
    int32_t held = ROD_HELD_NOT;
    int32_t jigY = 0;
    double weight = 10.0;
    // At 0 any weight of zero or more passes as legal. Raise it above a fish's grams to test an
    // undersized catch.
    int32_t legalGrams = 0;
    bool workerDone = true, iconMenu = true, human = true, lake = true;
    bool outsideArea = false, catchOutside = false;
    uint32_t overlayEnd = 0;
    ChallengeLevel* level = nullptr;
    GameClient* client = nullptr;
    int32_t pointerX = 0, pointerY = 0;
    bool button = false, controller = false;
    int32_t reading = 0;
    // The bite source.
    bool armed = false;
    BiteResult bite;
    int asks = 0;
    TackleSetup lastSetup;
};

// The machine with its fake view on the widget tests' clock; frames are
// 20 ms apart.
class FishingTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The fixed seed makes the random draws repeat from run to run. It is set before the
        // machine exists, so draws made during its construction or restart are covered too.
        pv_srand(7);
        view = std::make_unique<FakeView>();
        // A curve whose pull samples hook at every strike.
        curve.count = 200;
        std::fill(std::begin(curve.pull), std::end(curve.pull), 0);
        std::fill(std::begin(curve.first), std::end(curve.first), 44);
        states = std::make_unique<FishingStates>(view.get());
        states->restart();
        // Seeds the trace with the state after the restart, so its first entry is the starting
        // point and not the first change.
        trace = {states->state};
    }
    void TearDown() override {
        // The machine goes first because it was built on a raw pointer to the view.
        states.reset();
        view.reset();
        WidgetTest::TearDown();
    }

    // Arms the bite source with a fish.
    void armBite(int32_t species, int32_t grams, double strength = 1.0) {
        BiteResult b;
        // Armed bites point at the fixture's one curve and do not copy it, so editing the curve
        // also changes a bite that is already armed.
        b.curve = &curve;
        b.species = species;
        b.setWeight(grams);
        b.pull = strength;
        view->bite = b;
        view->armed = true;
    }
    void frame(int32_t commands = 0, int32_t depthInput = 0, int32_t mode = 0) {
        // Time moves before the update, so the first frame of a test runs at 20 and the machine
        // never sees the same time twice.
        now += 20;
        ui_test::set_time(now);
        // The input takes the mode first, though it is the last parameter here because most
        // callers leave it out.
        states->update({mode, commands, depthInput});
        // Records the state once per change and after the update: ten frames in one state add one
        // entry, and a state entered and left within a single update does not appear.
        if (trace.empty() || trace.back() != states->state) trace.push_back(states->state);
    }
    // Frames without commands until the state is reached; false after
    // limitMs.
    bool runUntil(int32_t state, int32_t limitMs = 30000) {
        for (int32_t t = 0; t < limitMs; t += 20) {
            // Checked before the frame, so a machine already in the state returns true with no
            // time passed. The check after the loop catches a state reached in the last frame.
            if (states->state == state) return true;
            frame();
        }
        return states->state == state;
    }
    // Until the machine is back in a ready state (1 or 30).
    bool runUntilReady(int32_t limitMs = 30000) {
        for (int32_t t = 0; t < limitMs; t += 20) {
            // Here the frame comes first. A machine that is ready and stays ready therefore
            // returns true after one frame, so the action under test must be started before this
            // call.
            frame();
            if (states->state == FISHING_READY || states->state == FISHING_READY_BAIT) return true;
        }
        return false;
    }
    // From ready to jigging in state 2.
    void startJigging() {
        frame(FISHING_CMD_LIFT | FISHING_CMD_ACTION);
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on
        // unless it checks for a fatal failure itself.
        ASSERT_TRUE(runUntil(FISHING_JIGGING));
    }
    // Waits in state 2 for the armed bite to start its curve.
    bool waitForBite(int32_t limitMs = 5000) {
        for (int32_t t = 0; t < limitMs; t += 20) {
            // The curve pointer is tested first, since a blank bite may have none and curveRunning
            // is asked about a bite that has one.
            if (states->bite.curve && states->bite.curveRunning()) return true;
            frame();
        }
        return false;
    }

    uint32_t now = 0;
    BiteCurve curve;
    std::unique_ptr<FakeView> view;
    std::unique_ptr<FishingStates> states;
    std::vector<int32_t> trace;
};

} // namespace fishing_test
