#pragma once
// What the fishing state machine needs of the ice-hole view: its depths
// and pose, its layout, the rod and pointer as the player holds them, the
// line's water-entry point, the tackle box, live bait, panels and depth
// bar, the sidebar worker, the icons, the HUD's messages and clock
// overlay, the player's human, the lake's bite model or the host, and the
// sound. The view implements it; the tests drive the machine through a
// fake. Main thread only.

#include <cstdint>

#include "icewin/fishing_line.h"
#include "icewin/hole_view.h"
#include "icewin/tackle_sidebar.h"

class BaitPanel;
class BiteResult;
class ChallengeLevel;
class DepthBar;
class ClientRelay;
class LiveBait;
class LurePanel;
class RodPanel;
class TackleBox;
struct TackleSetup;

// The pose values the machine animates with game timers and the view
// draws from. RodPlacement holds the rod's x, height, z, turn, tilt and
// roll (hundredths of a degree) and the lure placement (x, height value,
// z, three angles in degrees; smaller height values lie higher).
struct FishingPose {
    RodPlacement current;
    RodPlacement rest;
    RodPlacement base;
    // The hooked fish's own first angle while it swings at the hole.
    int32_t fishAngle = 0;
    // The slack line's sideways amplitude 0..1000 while the lure is lost.
    int32_t slack = 0;
};

// Message colours.
constexpr uint32_t FISHING_TEXT_GREEN = 0x106F10;
constexpr uint32_t FISHING_TEXT_RED = 0xFF3030;
constexpr uint32_t FISHING_TEXT_DARK_RED = 0x9F3030;

// Icon menu items the machine shows, hides or enables.
constexpr int32_t ICON_ITEM_BACK = 1;
constexpr int32_t ICON_ITEM_LURE = 2;
constexpr int32_t ICON_ITEM_BAIT = 3;
constexpr int32_t ICON_ITEM_ROD = 4;
constexpr int32_t ICON_ITEM_START = 5;
constexpr int32_t ICON_ITEM_TAKE_UP = 6;

class FishingView {
public:
    virtual ~FishingView() = default;

    // ---- depths, pose and layout ----
    virtual HoleDepths& depths() = 0;
    virtual FishingPose& pose() = 0;
    // 0 for a 4-inch hole, 1 for a 6-inch hole.
    virtual int32_t holeSize() = 0;
    virtual int32_t screenWidth() = 0;
    virtual int32_t screenHeight() = 0;
    virtual int32_t viewLeft() = 0;
    virtual int32_t viewTop() = 0;
    // The game clock in ms (the game Timer's time).
    virtual uint32_t gameTime() = 0;

    // ---- the rod in the player's hands and the lure ----
    // 0..4, how the rod is held this frame (ROD_HELD_*).
    virtual int32_t inputMode() = 0;
    // Applies the hands' motion since the last call to the rod pose, or
    // with tipTension to the active rod's tip tension; with rebase only
    // takes the current input as the reference.
    virtual void moveRodByInput(bool rebase, bool tipTension) = 0;
    // The rod's jig point on screen (0 without a rod model) and the rod
    // tip's jerk period in ms (0 or below without a rod model).
    virtual int32_t jigPointY() = 0;
    virtual int32_t jerkPeriod() = 0;
    // The rod's factor on the bite pull for a hooked fish of that weight.
    virtual double rodWeightFactor(int32_t grams) = 0;
    // The lure depth from the rod tip's height in the jigging states.
    virtual void lureDepthFromRod() = 0;
    // ms for the lure to travel between the lure depth and the view depth.
    virtual int32_t sinkTime() = 0;
    // ms for the rod to return to its rest pose (doubled when asked).
    virtual int32_t rodReturnTime(bool doubled) = 0;
    // The weight class of the lure on the line (0 once a heavy lure is
    // lost); the machine sets it to 0 when the line breaks.
    virtual double& lureWeight() = 0;
    // 0 moving, 1 still with the hooked fish (its model for the weight
    // becomes the shown fish), 2 still (restarts the sidebar worker in
    // mode 0 for the hooked fish's model).
    virtual void setLureAnimation(int32_t kind) = 0;
    // The ripple on the water: +1 the lure goes in, -1 it comes out.
    virtual void startRipple(int32_t direction) = 0;
    // The lure model's line point on screen.
    virtual ScreenPoint lureLinePoint() = 0;
    // The line's water-entry point and its two timers.
    virtual LineEntry& lineEntry() = 0;
    // One frame of the entry point's moves for the state the machine asks
    // for next.
    virtual void updateLineEntry(int32_t nextState, int32_t previousState) = 0;
    // The hooked fish's two swing angles of the fish model shown last;
    // false when none was shown yet (both 0).
    virtual bool currentFishPose(int32_t* a, int32_t* b) = 0;
    // Whether a fish of that species and weight reaches the legal minimum.
    virtual bool isLegalSize(int32_t species, int32_t grams) = 0;

    // ---- tackle ----
    // Null without a human.
    virtual TackleBox* tackleBox() = 0;
    // The live bait of the active lure's bait kind (the larva without one).
    virtual LiveBait* activeLiveBait() = 0;
    // The view draws the open panel (states 20, 22 and 25), which sets its
    // result; the machine acts on the result and clears it.
    virtual LurePanel* lurePanel() = 0;
    virtual BaitPanel* baitPanel() = 0;
    virtual RodPanel* rodPanel() = 0;
    virtual DepthBar* depthBar() = 0;
    virtual void setLureIcon(int32_t group, int32_t index) = 0;
    virtual void setBaitIcon(int32_t baitNumber) = 0;
    virtual void setRodIcon(int32_t rod) = 0;
    // A fresh bait on the hook, one unit of its stock used. The machine
    // reports the usage to the host right after it.
    virtual void useBait() = 0;
    // 1: the chosen lure uses a unit of bait; 0: it does not.
    virtual void setLureChoice(int32_t flag) = 0;
    virtual void startSidebarWorker(int32_t mode) = 0;
    virtual bool sidebarWorkerDone() = 0;
    virtual void finishSidebarUpdate() = 0;

    // ---- icon menu, HUD and messages ----
    virtual bool hasIconMenu() = 0;
    virtual void setIconItemShown(int32_t item, bool shown) = 0;
    virtual void setIconItemEnabled(int32_t item, bool enabled) = 0;
    // A text of the text table in the HUD's message area for 5000 ms and
    // in its message pane, with an empty line after it when blankLine.
    virtual void showMessage(int32_t textId, uint32_t colour, bool blankLine) = 0;
    // A text of the text table through the HUD's text line, an empty line
    // in the same colour after it.
    virtual void showHudText(int32_t textId, uint32_t colour) = 0;
    // The HUD clock's action overlay (faces 0..3).
    virtual void startOverlay(int32_t face, int32_t durationMs) = 0;
    virtual bool overlayFinished() = 0;
    // False without a HUD or while the pointer is over its chat pane.
    virtual bool depthDragAllowed() = 0;

    // ---- the player's human ----
    virtual bool hasHuman() = 0;
    virtual void humanSpeakHooked(const BiteResult& bite) = 0;
    virtual void humanSpeakBait(int32_t baitNumber) = 0;
    virtual void humanBeginTakeUp() = 0;
    virtual void humanEndTakeUp() = 0;
    virtual void humanResumeFishing() = 0;
    virtual void humanLureStolen(const BiteResult& bite) = 0;
    virtual void humanFishGotAway(const BiteResult& bite) = 0;
    // human::add_catch with the bite (the weight unmasked by the caller).
    virtual void humanAddCatch(const BiteResult& bite, int32_t grams) = 0;
    // The landed-fish lines, the records rank and the challenge catch goals.
    virtual void announceCatch(const BiteResult& bite, int32_t grams) = 0;
    // The human's index in the human list and its position.
    virtual int32_t humanIndex() = 0;
    virtual void humanPosition(int32_t* x, int32_t* y) = 0;

    // ---- lake, game, host ----
    virtual bool hasLake() = 0;
    // lake::check_bite with the line's set-up.
    virtual void askBite(const TackleSetup& setup, BiteResult* answer) = 0;
    // The game client when the program is a network client, else null.
    virtual ClientRelay* gameClient() = 0;
    virtual void sendCatch(int32_t biteId, int32_t hookValue, int32_t forced) = 0;
    virtual void sendLureLost(int32_t group, int32_t index) = 0;
    virtual void sendBaitUsage() = 0;
    // An area game whose hole position is known and lies outside the
    // active area.
    virtual bool holeOutsideArea() = 0;
    // An area game with no active area or the catch position outside it.
    virtual bool catchOutsideArea(int32_t x, int32_t y) = 0;
    // The running challenge level, null when none runs; a goal set that
    // completes saves the settings itself.
    virtual ChallengeLevel* challengeLevel() = 0;
    // The splash sound (sound 9) on the lake's emitters.
    virtual void playSplash() = 0;

    // ---- pointer and external controller (bait handling) ----
    virtual void pointerPosition(int32_t* x, int32_t* y) = 0;
    virtual bool pointerButtonHeld() = 0;
    virtual bool controllerActive() = 0;
    // The controller's first reading (its smoothed x).
    virtual int32_t controllerReading() = 0;
};
