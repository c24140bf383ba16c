#pragma once
// The player's fishing at a hole, one frame at a time: into the water,
// sinking, jigging, moving the lure between depths, bites, the strike, the
// fight along a random path, landing, unhooking and putting back, the
// lost fish and the lost lure, and the tackle changes while the lure is
// out of the water. The view (FishingView) owns one and runs it from its
// frame; everything of the view the machine touches goes through that
// interface. The animations run on the game Timer and write into the
// view's pose and depths; a state change takes effect at the end of the
// frame, and a state whose previous state differs runs its entry actions.
// Main thread only.
//
// The view's frame around update(): the viewport, the flashlight lock, the
// depth bar's input and lure marker, the icon menu, reading the commands
// (with addJigTravel and jigCommands for the rod tip's part), and after it
// the map toggles of commands 0x100 and 0x200.

#include <cstdint>
#include <vector>

#include "core/timer.h"
#include "icewin/bite_cycle.h"
#include "icewin/jig_mechanics.h"
#include "lake/tackle_setup.h"

class FishingView;

// States; 3, 27 and 31 are not used.
constexpr int32_t FISHING_READY = 1;
constexpr int32_t FISHING_JIGGING = 2;
constexpr int32_t FISHING_ROD_MOVING = 4;
constexpr int32_t FISHING_ROD_RETURNING = 5;
constexpr int32_t FISHING_SINKING = 6;
constexpr int32_t FISHING_INTO_WATER = 7;
constexpr int32_t FISHING_SETTLING = 8;
constexpr int32_t FISHING_LIFTING = 9;
constexpr int32_t FISHING_TAKING_UP = 10;
constexpr int32_t FISHING_OUT_OF_WATER = 11;
constexpr int32_t FISHING_HOOKED = 12;
constexpr int32_t FISHING_FIGHT = 13;
constexpr int32_t FISHING_LANDING = 14;
constexpr int32_t FISHING_LURE_LOST = 15;
constexpr int32_t FISHING_LINE_SNAPPED = 16;
constexpr int32_t FISHING_TIP_TENSION = 17;
constexpr int32_t FISHING_ZONE_MOVE = 18;
constexpr int32_t FISHING_DEPTH_MOVE = 19;
constexpr int32_t FISHING_LURE_PANEL = 20;
constexpr int32_t FISHING_LURE_CHANGE = 21;
constexpr int32_t FISHING_BAIT_PANEL = 22;
constexpr int32_t FISHING_FRESH_BAIT = 23;
constexpr int32_t FISHING_BAIT_CHANGE = 24;
constexpr int32_t FISHING_ROD_PANEL = 25;
constexpr int32_t FISHING_ROD_CHANGE = 26;
constexpr int32_t FISHING_POKE_POINTER = 28;
constexpr int32_t FISHING_POKE_CONTROLLER = 29;
constexpr int32_t FISHING_READY_BAIT = 30;
constexpr int32_t FISHING_UNHOOKING = 32;
constexpr int32_t FISHING_PUTTING_BACK = 33;
constexpr int32_t FISHING_FORCED_PULL = 34;
constexpr int32_t FISHING_HEAVY_LURE = 35;

// Command bits of a frame.
constexpr int32_t FISHING_CMD_LIFT = 0x1;
constexpr int32_t FISHING_CMD_ACTION = 0x2;
constexpr int32_t FISHING_CMD_STRIKE = 0x4;
constexpr int32_t FISHING_CMD_LURE_ICON = 0x8;
constexpr int32_t FISHING_CMD_BAIT_ICON = 0x10;
constexpr int32_t FISHING_CMD_ROD_ICON = 0x20;
constexpr int32_t FISHING_CMD_POKE_BAIT = 0x40;
constexpr int32_t FISHING_CMD_FRESH_BAIT = 0x80;
constexpr int32_t FISHING_CMD_LAKE_MAP = 0x100;
constexpr int32_t FISHING_CMD_DEPTH_MAP = 0x200;
constexpr int32_t FISHING_CMD_HOLD_BEGAN = 0x400;
constexpr int32_t FISHING_CMD_HOLD_DONE = 0x800;
constexpr int32_t FISHING_CMD_LINE_BREAK = 0x1000;
constexpr int32_t FISHING_CMD_CLOSE_PANEL = 0x2000;
constexpr int32_t FISHING_CMD_CONTROLLER_BAIT = 0x4000;

// How a fight ends before the fish is at the hole.
constexpr int32_t FIGHT_NO_ESCAPE = 0;
constexpr int32_t FIGHT_LINE_CUT = 1;
constexpr int32_t FIGHT_GOT_AWAY = 2;

// Challenge goal kinds the machine marks.
constexpr int32_t GOAL_STARTED_FISHING = 1;
constexpr int32_t GOAL_ROD_CHANGED = 11;
constexpr int32_t GOAL_LURE_CHANGED = 12;
constexpr int32_t GOAL_BAIT_CHANGED = 13;
constexpr int32_t GOAL_BAITS_COLLECTED = 15;

// One frame's input: the update mode (0 the hole view, 1 and 2 passive
// behind the lake view), the command bits and the depth bar's code
// (DEPTH_*; ignored in the passive modes).
struct FishingFrame {
    int32_t mode = 0;
    int32_t commands = 0;
    int32_t depthInput = 0;
};

// The values of a fight, kept while it runs.
struct FightValues {
    std::vector<int32_t> path; // lure depths, one per step; entry 0 the start
    int32_t stepMs = 0;
    int32_t ticksToGo = 0;  // 200-ms ticks
    int32_t escapeTick = 0; // 0 none
    int32_t escapeKind = FIGHT_NO_ESCAPE;
    int32_t forced = 0;
    int32_t pathPosition = 0;
    int32_t lastDirection = 0; // of the last segment started: -1 up, +1 down
    bool pathFinished = false;
};

// The fight path for a start depth, tick count, ticks per step and hole
// depth (the random depths drawn from the program's generator).
std::vector<int32_t> fight_path(int32_t lureDepth, int32_t startDepth, int32_t ticks,
                                int32_t ticksPerStep, int32_t holeDepth);

class FishingStates {
public:
    explicit FishingStates(FishingView* view);
    ~FishingStates();
    FishingStates(const FishingStates&) = delete;
    FishingStates& operator=(const FishingStates&) = delete;

    // One frame: the current state, then previous = state, state = next.
    void update(const FishingFrame& frame);
    // The view's reset for a hole: every animation removed, no bite in
    // play, pull 0 and the bite-check cycle restarted.
    void resetAnimations();
    // The same and the machine in its initial state, entry pending.
    void restart();
    // The view has another icon bar (a rebuilt HUD bar): its lure, bait and
    // rod icons are set for the current state at once.
    void iconMenuReplaced();
    // 30 when the active rod's lure takes a bait, else 1 (1 without a human).
    int32_t initialState();
    // Removes every animation the machine started.
    void removeTimers();
    // A fish is on the line (states 12..16 and 32..34; 10 and 11 repeat the
    // last answer).
    bool fishOn();

    // The rod tip's part of the frame's input. addJigTravel: the strike
    // window and the jig activity with the jig point's y change; true for a
    // violent lift. jigCommands: the heavy lure's line break (0x1000, at
    // most one roll a second at full bend or in a violent lift) or the
    // strike (0x4); 0 for neither.
    bool addJigTravel(int32_t dy, bool rodHeld);
    int32_t jigCommands(bool violentLift, bool rodHeld, bool fullBend);

    // ---- mechanics the states drive ----
    void checkBite();
    // With settle only a new jig window starts.
    void updateJigMotion(bool settle);
    bool strike(int32_t commands);
    bool tryHook();
    // The tamper test of the hooked weight; a failure sets the quit flag.
    bool checkWeightCopy();
    bool weightCopiesAgree();
    // The challenge goals of starting to fish, and of one kind.
    void markFishingGoals();
    void markGoalKind(int32_t kind);

    // ---- messages ----
    void showFishGotAway();
    void showNoBaitsLeft();
    void showNoBaitsSelectOther();
    void showTooSmallReleased();
    void showCaughtOutsideArea();
    void showWaitUnhooking();
    void showZoneChange(int32_t fromZone, int32_t toZone);
    void showOutsideAreaNotAllowed();
    void showSelectLureFirst();
    void showSelectingAnotherRod();
    void showDisconnectingLure();
    void showFishSnappedLine();
    void showLineSnappedLureLost();
    void showGotFishUp();
    void showLineWarnings();
    void showHoldToPullUp();
    void showPullingUp();
    void showTooBigForHole();
    void showLureTooHeavy();

    // ---- the fishing state ----
    int32_t state = FISHING_READY_BAIT;
    int32_t nextState = FISHING_READY_BAIT;
    int32_t previousState = -1;
    int32_t mode = 0;
    TackleSetup setup;
    LureTraits traits;
    // The bite answer with the hooked weight kept masked among its guards,
    // the curve in play and the bite-check cycle.
    BiteCycle bite;
    int32_t biteId = -1;
    int32_t hookValue = 0;
    FightValues fight;

    // The rod and reel mechanics: jerks and tip load, the strike window with
    // the jig activity, the heavy lure's roll.
    JigMotion jig;
    StrikeWindow strikeWindow;
    LineBreakRoll lineBreak;
    int32_t pull = 0;              // 0..1000
    int32_t bitePullFactor = 1000; // 0..1000
    int32_t reelAngle = 0;         // degrees
    int32_t reelSpeed = 0;         // 0..400 while the depth bar moves the lure

    // The hooked fish passed the legal size at the landing.
    bool legalCatch = false;

private:
    // Lure placement values: x, height value; then z and three angles.
    static constexpr int32_t PLACE_X = 0;
    static constexpr int32_t PLACE_HEIGHT = 1;

    enum Anim : int32_t {
        ROD_X,
        ROD_HEIGHT,
        ROD_TURN,
        ROD_TILT,
        LURE_X,
        LURE_HEIGHT,
        BOB_X,
        BOB_HEIGHT,
        LURE_DEPTH,
        REEL,
        REEL_SPEED,
        SPLASH,
        DELAY,
        TICK,
        STEP,
        PULL,
        FACTOR,
        LINE_X,
        LINE_Y,
        SLACK,
        FISH_SWING,
        ANIM_COUNT
    };

    void start(Anim a, int32_t from, int32_t to, int32_t ms, int32_t* out, int32_t curve = 0);
    void loop(Anim a, int32_t from, int32_t to, int32_t ms, int32_t* out);
    bool running(Anim a);
    // Started and now finished.
    bool ended(Anim a);
    void stop(Anim a);
    void stopRod();

    bool entering() const { return previousState != state; }
    bool networkClient();
    int32_t activeLineClass();
    int32_t activeWeightClass();
    void lineEntryTail();
    void moveLineToLurePoint(int32_t ms);
    bool lineToPointRunning();
    void lureToBase();
    void lureRestInHole();
    void resetIconMenu();
    // The lure, bait and rod icons can be chosen only while the lure is out
    // of the water; while it is down they show as not available.
    void showTackleIcons();
    void rodToBase();
    void rodToRest(int32_t ms, bool withX);
    void poseSteps(int32_t ms);
    void bobAfterPlacement(int32_t xMs, int32_t heightMs);
    void sway();
    void startReeling(int32_t steps, int32_t ms);
    bool reelIn();
    void fishSwing();
    int32_t jigStartDepth();
    void animateDepth(int32_t target, double sinkFactor, double reelShare);
    void sendCatchIfClient(int32_t forced);
    void goInitial();

    void runState();
    void ready();
    void startFishing();
    void freshBaitAsked();
    bool tackleIcons(int32_t own);
    void intoWater();
    void sinking();
    void settling();
    void jigging();
    void rodMoving();
    void rodReturning();
    void tipTension();
    void zoneMove();
    void depthMove();
    void lift(int32_t then);
    void takingUp();
    void outOfWater();
    void hooked();
    void setUpFight(bool forced);
    void fightStep();
    void fightOutcome();
    void fighting();
    void landing();
    void unhooking();
    void puttingBack();
    void forcedPull();
    void heavyLure();
    void lineSnapped();
    void lureLost();
    // The tackle changes (tackle_changes.cpp).
    void lurePanelOpen();
    void lureChange();
    void baitPanelOpen();
    void freshBait();
    void baitChange();
    void rodPanelOpen();
    void rodChange();
    void pokeWithPointer();
    void pokeWithController();
    void startChange(int32_t* result, int32_t face, int32_t ms, int32_t workerMode, int32_t next);
    void closePanel(int32_t* result);

    FishingView* view_;
    TimerHandle anims_[ANIM_COUNT] = {};
    int32_t commands_ = 0;
    int32_t depthInput_ = 0;
    int32_t depthDirection_ = 0; // 3 raise, 4 lower
    int32_t reelSteps_ = 0;
    bool freshBaitHeld_ = false, freshBaitPress_ = false;
    int32_t tackleIconsShown_ = -1; // -1 before the first frame, else 0 or 1
    bool fishOnAnswer_ = false;
    int32_t pokeX_ = 0, pokeY_ = 0;
    int32_t controllerStart_ = 0;
    int32_t lineTargetX_ = 0, lineTargetY_ = 0;
};
