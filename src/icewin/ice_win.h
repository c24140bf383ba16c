#pragma once
// The ice-hole view: the player's own fishing at a hole. The framed picture
// of the hole with an underwater 3D scene of the lure, the live bait, the
// line, the hooked fish and the rod above it, the tackle icons of the HUD
// bar, the depth bar and the three tackle panels. There is one view, made
// with the HUD bar at start-up and freed with the graphics; mode 21 runs
// IceWin::update and ice_win_draw every frame, the lake view keeps it
// updated in the passive modes while the player's figure fishes.
//
// The view belongs to the main thread. Only its sidebar worker runs beside
// it: it builds the tackle models, icons and the hooked fish's model while
// the main thread draws; the main thread starts no second worker while one
// runs and waits for it before it uses what it built. A worker whose thread
// cannot start does its work on the calling thread at once, so nothing ever
// waits for a thread that does not exist.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/timer.h"
#include "icewin/bite_cycle.h"
#include "icewin/fishing_line.h"
#include "icewin/fishing_states.h"
#include "icewin/fishing_view.h"
#include "icewin/hole_scene.h"
#include "icewin/hole_view.h"
#include "icewin/jig_mechanics.h"
#include "lake/tackle_setup.h"
#include "tackle/tackle_box.h"

class BaitPanel;
class DepthBar;
class Hier_obj;
class HoleViewGame;
class HoleViewHud;
class LiveBait;
class LurePanel;
class RodModel;
class RodPanel;
class SurfaceMixer;
class ThreadTask;
class camera;
class human;
class lake;
class menu;
class menuitem;
class sprite;

constexpr int32_t FISH_MODEL_SLOTS = 8;
constexpr int32_t HOOK_SPRITES = 8;
constexpr int32_t LIVE_BAIT_OBJECTS = 5;

// States of the fishing machine the view itself looks at.
constexpr int32_t ICE_STATE_READY = 1;
constexpr int32_t ICE_STATE_FISHING = 2;
constexpr int32_t ICE_STATE_HOOKED = 12;
constexpr int32_t ICE_STATE_FIGHT = 13;
constexpr int32_t ICE_STATE_LANDING = 14;
constexpr int32_t ICE_STATE_LURE_PANEL = 20;
constexpr int32_t ICE_STATE_BAIT_PANEL = 22;
constexpr int32_t ICE_STATE_ROD_PANEL = 25;
constexpr int32_t ICE_STATE_BAITING = 30;
constexpr int32_t ICE_STATE_UNHOOKING = 32;

// Command bits of the input reader.
constexpr int32_t ICE_CMD_LIFT = 0x1;
constexpr int32_t ICE_CMD_ACTION = 0x2;
constexpr int32_t ICE_CMD_STRIKE = 0x4;
constexpr int32_t ICE_CMD_LURE_ICON = 0x8;
constexpr int32_t ICE_CMD_BAIT_ICON = 0x10;
constexpr int32_t ICE_CMD_ROD_ICON = 0x20;
constexpr int32_t ICE_CMD_POKE_BAIT = 0x40;
constexpr int32_t ICE_CMD_FRESH_BAIT = 0x80;
constexpr int32_t ICE_CMD_LAKE_MAP = 0x100;
constexpr int32_t ICE_CMD_DEPTH_MAP = 0x200;
constexpr int32_t ICE_CMD_HOLD_BEGAN = 0x400;
constexpr int32_t ICE_CMD_HOLD_DONE = 0x800;
constexpr int32_t ICE_CMD_LINE_BREAK = 0x1000;
constexpr int32_t ICE_CMD_CLOSE_PANEL = 0x2000;
constexpr int32_t ICE_CMD_CONTROLLER_BAIT = 0x4000;

// Sidebar worker modes.
constexpr int32_t SIDEBAR_FISH_MODEL = 0;
constexpr int32_t SIDEBAR_LURE = 1;
constexpr int32_t SIDEBAR_ROD = 2;
constexpr int32_t SIDEBAR_BAIT = 3;

// One cached species model.
struct FishModelSlot {
    int32_t species = 0; // 0 empty
    Hier_obj* model = nullptr;
    double scale[3] = {1.0, 1.0, 1.0};
    int32_t poseA = 0, poseB = 180;
    uint32_t lastUse = 0;
};

// An icon item of the HUD bar and the values it was built for.
struct IconCache {
    menuitem* item = nullptr;
    int32_t a = -1, b = -1;
};

class IceWin {
public:
    IceWin();
    // A worker still running on its thread is waited for in 20 ms sleeps; a
    // worker that never got a thread has already done its work.
    virtual ~IceWin();
    IceWin(const IceWin&) = delete;
    IceWin& operator=(const IceWin&) = delete;

    // ---- life and attachment ----
    // One-time scene set-up of g_iceWin.
    static void initScene();
    void setUpScene();
    void attachLake(lake* where);
    void attachHuman(human* who);
    // kind 2 also restarts the state machine; (3, 3) from the rod rebuild.
    void resetFishing(int32_t kind, int32_t mode);
    virtual void createTacklePanels(TackleBox* box, ThreadTask* task, double progressFrom,
                                    double progressTo);
    // Empties every panel that shows the box, before the box is deleted.
    void forgetTackleBox(const TackleBox* box);
    void loadGraphics();
    // One frame: mode 0 interactive, 1 and 2 passive behind the lake view.
    int update(int mode);

    // ---- fish models ----
    Hier_obj* fishModel(int32_t species, int32_t a, int32_t b, double sx, double sy, double sz);
    Hier_obj* fishModelForWeight(int32_t weight, int32_t species);
    int currentFishPose(int32_t* a, int32_t* b) const;
    void freeFishModels();

    // ---- sidebar worker ----
    void startSidebarWorker(int32_t mode);
    bool sidebarWorkerDone();
    void finishSidebarUpdate();
    static int32_t sidebarWorkerMain(ThreadTask* task);
    // The worker's body for the stored mode: it builds models and touches
    // nothing the frame reads. The tackle box, the live baits, the panels and
    // the icons change on the main thread, before the worker starts and once
    // it is done (completeSidebarWork).
    void runSidebarWork();
    void prepareSidebarWork();
    void completeSidebarWork();
    // A worker runs on its thread.
    bool workerBusy() const;
    // It replaces the lure or the rod: neither is drawn or read meanwhile.
    bool modelsBusy() const;

    // ---- operations of the machine and the mechanics ----
    LiveBait* activeLiveBait();
    // The hook sprite for the active bait and the frame to show (0: none).
    sprite* hookSprite(int32_t* frame);
    bool activeRodHasNoLure() const;
    bool holePosition(int32_t* x, int32_t* y) const;
    void setViewDepth(int32_t depth);
    void viewFollowLure();
    int32_t zoneUp(int32_t zone) const;
    int32_t zoneDown(int32_t zone) const;
    int32_t sinkTime() const;
    int32_t rodReturnTime(bool doubled) const;
    void lureDepthFromRod();
    void startRipple(int32_t direction);
    bool isLegalSize() const;
    void markFishingGoals();
    bool checkWeightCopy();
    bool weightCopiesAgree() const;
    void removeTimers();
    int32_t viewLeft() const;
    int32_t viewTop() const;
    bool sideAreaFree() const;
    void updateSideOffset(bool atOnce);
    void applyLight();
    int32_t initialState() const;

    // ---- hands, rod, bites and the line ----
    int32_t inputMode();
    // With tipTension the hands set the active rod's tip tension instead.
    void moveRodByInput(bool reset, bool tipTension = false);
    void updateJigMotion(bool reset);
    void checkBite();
    bool tryHook();
    bool strike(int32_t commands);
    int32_t readFishingInput();
    void updateLineEntry(int32_t forState, int32_t fromState);
    // The lure model's line point on screen, (0, 0) unknown.
    ScreenPoint lureLinePoint() const;
    // Where the lure is drawn in the scene: its placement, moved to where
    // the view looks while it is down on the line.
    ScenePoint lureScenePoint() const;
    // The scene point moved sideways at its depth until the view sees it
    // inside the hole's water disc, reach pixels clear of its edge
    // (unchanged when it already is).
    ScenePoint keepInWaterDisc(const ScenePoint& at, double reach) const;
    // The line's water-entry point on screen held inside the water disc.
    ScreenPoint entryInWaterDisc(ScreenPoint p) const;
    // How far the lure as just drawn at the point spans on screen from it.
    void measureLureReach(const ScenePoint& at);
    // The rumble pulse of the frame for the external rod.
    void rumble();
    void drawLine(int32_t state);
    int32_t lineEntryMaxY() const;
    int32_t tipTension() const;
    void setTipTension(int32_t value);

    // ---- tackle shown ----
    void setLureIcon(int32_t group, int32_t index, bool cacheOnly);
    void setBaitIcon(int32_t baitNumber, bool cacheOnly);
    void setRodIcon(int32_t rodNumber, bool cacheOnly);
    void setDrillIcon(int32_t drillSize);
    void rebuildTackleIcons();
    // Without an icon menu, takes the HUD's icon bar (a new one after the bar
    // was rebuilt), seats the tackle's icons in it and lets the fishing
    // machine set whether they can be chosen.
    void takeIconBar();
    // The icons of the active lure, its bait, the rod and the drill.
    void seatTackleIcons();
    void setLureAnimation(int32_t kind);
    void setRodLayout(int32_t rodType);
    void saveLiveBait();
    void restoreLiveBait();
    void spendLiveBait();
    void useBait();
    void buildRodModel();
    void buildLureModel();
    void drawBaitAmount(int32_t x, int32_t y);
    void drawOverlay();
    // The lines of a landed fish; returns how many were shown.
    int32_t announceCatch(const BiteResult& bite);

    // ---- view and hole picture ----
    void depthBarPosition(int32_t* x, int32_t* y, bool leftEdge) const;
    void holePictureOrigin(int32_t* x, int32_t* y) const;
    void drawHolePicture();
    void layoutHoleFrame();
    void drawIcePicture();
    void drawScene();
    void updateFlashlight();
    // The whole drawing pass; barOnly places and draws the depth bar alone.
    void draw(bool barOnly);

    // The screen size the view lays itself out for.
    static int32_t screenWidth();
    static int32_t screenHeight();
    TackleBox* tackle() const;

    // ---- kept for the program level ----
    uint8_t fishOn = 0; // the last answer of ice_win_fish_on
    human* attachedHuman = nullptr;
    HoleViewGame* gameLink = nullptr;
    int32_t panelSelection[3] = {0, 0, 0}; // lures, baits, rods
    LurePanel* lurePanel = nullptr;
    BaitPanel* baitPanel = nullptr;
    RodPanel* rodPanel = nullptr;

    // ---- links (not owned) ----
    lake* lakeLink = nullptr;
    // Answers the bite checks in place of the lake's bite model when set
    // (a practice hole without a lake, the scripted sessions of the tests).
    std::function<void(const TackleSetup&, BiteResult*)> biteSource;
    menu* iconMenu = nullptr;
    HoleViewHud* hudLink = nullptr;

    // ---- the fishing machine and what it keeps for the view ----
    // The machine reaches the view through this side of it (declared
    // before the machine, which is made with it).
    std::unique_ptr<FishingView> fishingSide;
    std::unique_ptr<FishingStates> machine;
    int32_t& state;
    int32_t& nextState;
    int32_t& previousState;
    BiteCycle& bites;
    JigMotion& jig;
    StrikeWindow& strikeWindow;
    LineBreakRoll& lineBreak;
    int32_t& pull;
    int32_t& bitePullFactor;
    int32_t& reelAngle;
    int32_t& hookValue;
    int32_t updateMode = 0;
    // The application mode the view asks for (20: back to the lake), read
    // and cleared by the mode machine; 0 none.
    int32_t requestedMode = 0;
    int32_t baitMenuItem = -1; // the bait held by the bait menu (states 21, 26)

    // ---- depths ----
    HoleDepths depths;

    // ---- layout ----
    int32_t viewX = 46, viewY = 80;
    int32_t sideOffset = 0, previousSideOffset = 0, sideTarget = 0;
    TimerHandle sideTimer = 0;
    int32_t lightX = 0, lightY = 0;
    uint8_t lightLocked = 0, lightHintShown = 0, ctrlWasDown = 0;

    // ---- scene ----
    camera* view = nullptr;
    Hier_obj* lureModel = nullptr;
    double lureScreenReach = 0; // of the lure's last draw, in pixels
    Hier_obj* hookedFish = nullptr;
    RodModel* rod = nullptr;
    LiveBait* liveBaits[LIVE_BAIT_OBJECTS] = {};
    sprite* hookSprites[HOOK_SPRITES] = {};
    DepthBar* depthBar = nullptr;
    SurfaceMixer* fade = nullptr;
    SurfaceMixer* pullIndicator = nullptr;
    sprite* baitBox = nullptr;
    HolePictures pictures;
    FishModelSlot fishSlots[FISH_MODEL_SLOTS];
    int32_t shownFishSlot = -1;
    int32_t iceKind = 0;
    int32_t holeSize = 1; // 0 the 4-inch, 1 the 6-inch hole
    uint8_t visible = 0;  // ice_win_show_scene has run
    uint8_t lureChoiceClick = 1;
    uint8_t tackleChanged = 0;

    // ---- pose: the current one, the rest and the base sets ----
    FishingPose poses;
    RodPlacement& pose;
    RodPlacement& rest;
    RodPlacement& base;
    int32_t fishPlacement[6] = {};
    double lureWeight = 10.0; // the lure weight copy
    uint16_t lineColour = 0x05F8;
    double rippleStrength = 1.0, rippleDirection = 1.0;
    int32_t rippleValue = 0;
    TimerHandle rippleTimer = 0;
    int32_t fullBend = 0;
    TimerHandle poseTimers[4] = {};
    TimerHandle depthTimer = 0;
    TimerHandle overlayTimer = 0;

    // ---- mechanics ----
    TipTensions tipTensions;
    LineEntry lineEntry;
    int32_t lastInputMode = 0;
    int32_t previousPointerX = 0, previousPointerY = 0;
    int32_t previousControllerX = 0, previousControllerY = 0;
    int32_t previousJigY = 0;
    bool jigYKnown = false;
    TimerHandle holdTimer = 0;
    bool holdLatched = false;
    int32_t baitReleaseCount = 0;
    uint32_t baitFirstRelease = 0;
    uint8_t controllerButton1Was = 0;

    // ---- guard data ----
    uint32_t guardBlock[32] = {};

    // ---- sidebar worker ----
    ThreadTask* worker = nullptr;
    int32_t workerMode = 0;
    int32_t workerBait = -1;
    // What the worker changes, taken from the panels when it starts: the
    // lure to put on and how (a mode of TackleBox::selectLure), the rod.
    int32_t workerLureGroup = -1;
    int32_t workerLureIndex = -1;
    int32_t workerLureChoice = LURE_CHOICE_ORDINARY;
    int32_t workerRod = -1;
    IconCache lureIcon, baitIcon, rodIcon;
    // A rod rebuilt on the worker asks the main thread for the view's reset.
    uint8_t rodResetPending = 0;
    // The main thread's part after the worker is still to run.
    uint8_t sidebarCompletionPending = 0;

private:
    // Waits for a worker that runs on its thread, then frees it.
    void endWorker();
    void removeTimer(TimerHandle* handle);
    void placeDepthBar();
    void drawPanels();
    void drawBaitCloseUp();
    // The hook sprite of the active bait centred in the close-up's box.
    void drawHookCloseUp(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawHud();
    int32_t iconClicked();
    int32_t baitInput(int32_t pointerX, int32_t pointerY);
    int32_t controllerInput();
    void seatIcon(IconCache* cache, int32_t slot, int32_t a, int32_t b, bool cacheOnly);
};

extern IceWin* g_iceWin;

// The view's side that the fishing machine talks to.
std::unique_ptr<FishingView> make_fishing_side(IceWin* view);

// The bait on the active rod's lure, null without a lure or a bait.
BaitItem* lure_bait_of(const TackleBox* box);

// Makes the models of the view ready to draw.
void ice_win_show_scene();
// The drawing pass of the one view.
void ice_win_draw(bool barOnly);
// A fish is on the line: states 12..16 and 32..34; 10 and 11 repeat the
// last answer.
bool ice_win_fish_on();
float ice_win_snow_level();
float ice_win_bite_pull();
void ice_win_draw_pull_indicator();
