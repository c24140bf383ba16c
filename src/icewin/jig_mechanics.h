#pragma once
// The hands-to-rod mechanics of the ice-hole view: how the pointer or the
// external rod moves the rod pose, how rod-tip travel and reel turns make
// the lure jerk, how the pull of a bite loads the rod tip, when a violent
// lift or a strike is read from the tip's travel, the chance of a hook and
// of a line break, and how a hooked weight is kept guarded. The view owns
// one of each; main thread only. Times are game-clock milliseconds, rod
// angles hundredths of a degree, screen positions pixels.

#include <cstdint>

#include "core/timer.h"

class BiteCurve;

// The hole view's screen scale: 1 below 1280 pixels of width, 1.55 from
// 1280, 2.325 from 1920.
double ice_win_screen_scale(int32_t screenWidth);

// How the rod is held this frame.
constexpr int32_t ROD_HELD_NOT = 0;
constexpr int32_t ROD_HELD_POINTER = 1;
constexpr int32_t ROD_HELD_TIP = 2;
constexpr int32_t ROD_HELD_CONTROLLER = 3;
constexpr int32_t ROD_HELD_CONTROLLER_TIP = 4;

struct RodInputFrame {
    bool buttonDown = false; // any pointer button
    int32_t pointerX = 0, pointerY = 0;
    int32_t tipEndX = 0, tipEndY = 0; // the rod model's tip end on screen
    int32_t tipKind = 0;              // the rod tip's kind; 1 flexible
    bool controllerActive = false;
    bool controllerButton2 = false;
    // Where the rod is drawn: the box around its screen points, inside the
    // view's frame. Without one the rod is taken where it stood at rest.
    bool rodBoxKnown = false;
    int32_t rodLeft = 0, rodTop = 0, rodRight = 0, rodBottom = 0;
};

// The input mode 0..4 of a frame; previous is the last frame's answer,
// which is kept while a button stays down on the rod.
int32_t ice_win_input_mode(const RodInputFrame& in, int32_t previous, int32_t ox, int32_t oy,
                           double s);

// The rod's pose: position x, height, z; turn, tilt and roll.
struct RodPose {
    int32_t x = 0, height = 0, z = 0;
    int32_t turn = 0, tilt = 0, roll = 0;
};

// Moves the pose by a hand delta. dragging: exactly one of the left button
// and the drag lock is on (and the right button is up).
void move_rod_pose(RodPose* pose, int32_t dx, int32_t dy, bool dragging, int32_t rodType);

// Film tips (rod types 0 and 7) and spring tips (1 and 4) keep a tension
// 0..100 each; other types answer 30 and ignore settings.
class TipTensions {
public:
    int32_t get(int32_t rodType) const;
    void set(int32_t rodType, int32_t value);

private:
    int32_t film_ = 30, spring_ = 30;
};

// The rod tip's motion and the load on it, every frame while fishing.
class JigMotion {
public:
    JigMotion() = default;
    ~JigMotion();
    JigMotion(const JigMotion&) = delete;
    JigMotion& operator=(const JigMotion&) = delete;

    // A new 150-ms window at now with nothing summed.
    void reset(uint32_t now);
    // One frame: the jig point's screen y, the reel angle in degrees and the
    // rod tip's jerk period (ms; 0 or below for no rod model).
    void update(uint32_t now, int32_t jigY, int32_t reelAngle, int32_t jerkPeriod);
    // The bite pull of the frame. curve may be null (no bite in play);
    // weightFactor the rod's factor for the hooked weight; factor 0..1000
    // the view's bite-pull factor; pull 0..1000.
    double computeBitePull(const BiteCurve* curve, int32_t sampleIndex, int32_t pull,
                           double weightFactor, int32_t factor);
    // (displacement + bite pull) x 10 + lure weight.
    double tipLoad(double lureWeight) const { return (displacement + bitePull) * 10 + lureWeight; }
    // The rumble pulse of the frame in ms, 0 for none: a rise of the
    // displacement through 0.2 while jigging a lure (the lure's weight class
    // + 15, at most 40), a strong pull in random pulses, or a pull rising
    // through 0.2.
    int32_t rumble(uint32_t now, bool jiggingLure, int32_t weightClass);
    // Removes both jerk timers.
    void stopJerks();

    double displacement = 0.0;
    double bitePull = 0.0;
    double speedChange = 0.0;
    // The two jerks: 0 negative, 1 positive.
    TimerHandle jerkTimer[2] = {0, 0};
    int32_t jerkValue[2] = {0, 0}; // 0..5400
    double jerkAmplitude[2] = {0.0, 0.0};

private:
    bool started_ = false;
    uint32_t windowStart_ = 0;
    double travel_ = 0.0;
    int32_t previousY_ = 0;
    int32_t previousReel_ = 0;
    double previousSpeed_ = 0.0;
    double previousDisplacement_ = 0.0;
    double previousBitePull_ = 0.0;
    uint32_t lastRumble_ = 0;
    int32_t rumbleInterval_ = 0;
};

// The tip's travel read as a strike: a window of 150 ms summing the jig
// point's y change (upwards is negative); the jig activity grows by
// |change| / 3 every frame, at most 120.
class StrikeWindow {
public:
    // One frame's change. Returns true for a violent lift (rod held and the
    // sum below -225/1080 of the screen height).
    bool add(uint32_t now, int32_t dy, bool rodHeld, int32_t screenHeight);
    // A strike (rod held, the sum below -50/1080 of the screen height); the
    // sum restarts at 0 when it answers true.
    bool strike(bool rodHeld, int32_t screenHeight);
    void addActivity(int32_t dy);

    double sum = 0.0;
    int32_t jigActivity = 0; // 0..120

private:
    bool started_ = false;
    uint32_t windowStart_ = 0;
};

// Percent chance per roll that a lure of that weight class breaks the line
// at full bend or in a violent lift. Only the light line (class 10) breaks
// this way; the chance is the bite model's extra for the line and lure.
int32_t line_break_chance(int32_t lineClass, int32_t weightClass);

// Rolls the line break at most once per 1000 ms: true when it breaks.
class LineBreakRoll {
public:
    bool roll(uint32_t now, int32_t lineClass, int32_t weightClass);

private:
    bool rolled_ = false;
    uint32_t last_ = 0;
};

// The hook chance of a strike at a sample of the curve: 0 past sample 253,
// else (77 - pull sample) x 6.25 truncated.
int32_t hook_chance(const BiteCurve& curve, int32_t sampleIndex);
// The threshold a strike must reach in a single game: the line class bonus
// + random 0..79.
int32_t hook_threshold(int32_t lineClass);

// The hooked fish's weight, kept in a masked form and two more copies in
// other forms among random guard words, so that a memory editor that
// changes one copy is noticed.
class HookedWeight {
public:
    HookedWeight();
    void set(int32_t grams);
    int32_t get() const;
    // True when every copy agrees; false logs which check failed first.
    bool agree() const;
    // Fills the guard words anew with random values (the copies are kept).
    void scramble();

    static constexpr int32_t GUARD_WORDS = 16;
    uint32_t guard[GUARD_WORDS] = {};
    int32_t slot = 3; // which guard word holds the second copy

private:
    uint32_t masked_ = 0;
    int32_t negated_ = 0;
};
