/*
 * Turns hand movement into fishing quantities: how the rod is held and posed, how its motion jerks
 * the lure, and when a lift counts as a strike. JigMotion and StrikeWindow each gather vertical
 * travel over 150 ms windows, the first to start timed jerks, the second to compare with
 * screen-height thresholds. Screen y grows downwards, so lifts are negative. The remaining parts
 * give the odds of a line break or a hook-up and keep the hooked weight in copies that can be
 * compared.
 */
#include "icewin/jig_mechanics.h"

#include <algorithm>
#include <cmath>

#include "core/debug_log.h"
#include "core/random.h"
#include "lake/bite_curve.h"
#include "lake/tackle_setup.h"
#include "tackle/tackle_box.h"

namespace {

constexpr double kPi = 3.14159265;
constexpr int32_t WINDOW_MS = 150;
// A jerk counts from 0 to 5400, three times the peak value, which update maps to angles from -pi
// to 2 pi with the peak at 0.
constexpr int32_t JERK_TOP = 5400;
constexpr int32_t JERK_PEAK = 1800;
constexpr int32_t NO_ROD_JERK_PERIOD = 420;
constexpr uint32_t kWeightMask = 0x5bd1e995u;

} // namespace

double ice_win_screen_scale(int32_t screenWidth) {
    if (screenWidth >= 1920) return 2.325;
    if (screenWidth >= 1280) return 1.55;
    return 1.0;
}

int32_t ice_win_input_mode(const RodInputFrame& in, int32_t previous, int32_t ox, int32_t oy,
                           double s) {
    // A hold that has begun lasts until the button is up, wherever the pointer goes, and does not
    // change between rod and tip.
    if (in.buttonDown && (previous == ROD_HELD_POINTER || previous == ROD_HELD_TIP))
        return previous;
    if (in.buttonDown) {
        const double x = in.pointerX, y = in.pointerY;
        const bool onRod =
            in.rodBoxKnown
                ? x > in.rodLeft && x < in.rodRight && y > in.rodTop && y < in.rodBottom
                : x > ox + 205 * s && x < ox + 435 * s && y > oy + 100 * s && y < oy + 310 * s;
        if (onRod) {
            const double dx = x - in.tipEndX, dy = y - in.tipEndY;
            if (in.tipKind == 1 && std::sqrt(dx * dx + dy * dy) <= 30 * s) return ROD_HELD_TIP;
            return ROD_HELD_POINTER;
        }
    }
    if (in.controllerActive) {
        if (!in.controllerButton2) return ROD_HELD_CONTROLLER;
        // With button 2 down the controller works the tip, which only tip kind 1 has; on other
        // rods it holds nothing.
        return in.tipKind == 1 ? ROD_HELD_CONTROLLER_TIP : ROD_HELD_NOT;
    }
    return ROD_HELD_NOT;
}

void move_rod_pose(RodPose* pose, int32_t dx, int32_t dy, bool dragging, int32_t rodType) {
    if (dragging) {
        pose->height += dy;
        pose->turn += 30 * dx;
        pose->tilt += 40 * dy;
    } else {
        pose->turn += 20 * dx;
        pose->height += 2 * dy;
    }
    // Limits apply after the move, so overshoot is lost: dragging by dy 2 from a tilt of 1680
    // gives 1760, cut to 1690, or to 1000 for rod types 3 and 6.
    pose->height = std::clamp(pose->height, -1817, -1262);
    pose->turn = std::clamp(pose->turn, 13500, 16730);
    const int32_t tiltTop = rodType == 3 || rodType == 6 ? 1000 : 1690;
    pose->tilt = std::clamp(pose->tilt, -2000, tiltTop);
}

// Types 0 and 7 share one stored value, and 1 and 4 another. The rest always read 30, and set
// ignores them.
int32_t TipTensions::get(int32_t rodType) const {
    if (rodType == 0 || rodType == 7) return film_;
    if (rodType == 1 || rodType == 4) return spring_;
    return 30;
}

void TipTensions::set(int32_t rodType, int32_t value) {
    value = std::clamp(value, 0, 100);
    if (rodType == 0 || rodType == 7) film_ = value;
    if (rodType == 1 || rodType == 4) spring_ = value;
}

JigMotion::~JigMotion() {
    stopJerks();
}

// The timers hold pointers into jerkValue, so they must be removed before this object goes away.
void JigMotion::stopJerks() {
    for (int i = 0; i < 2; ++i) {
        if (g_gameTimer && jerkTimer[i]) g_gameTimer->remove(jerkTimer[i]);
        jerkTimer[i] = 0;
        jerkValue[i] = 0;
    }
}

// Restarts the measuring window only; running jerks and the last speed are kept.
void JigMotion::reset(uint32_t now) {
    windowStart_ = now;
    travel_ = 0.0;
    started_ = false;
}

void JigMotion::update(uint32_t now, int32_t jigY, int32_t reelAngle, int32_t jerkPeriod) {
    reelAngle %= 360;
    if (!started_) {
        // The first frame after a reset only takes the positions.
        started_ = true;
        previousY_ = jigY;
        previousReel_ = reelAngle;
    }
    const uint32_t since = now - windowStart_;
    if (since < WINDOW_MS + 1) {
        travel_ += jigY - previousY_;
    } else {
        const double reel =
            reelAngle == previousReel_
                ? 0.0
                : std::trunc((previousReel_ - reelAngle) / 360.0 * 2 * 3.141592 * -100);
        // Advances by whole windows to keep the rhythm after a slow frame: from 1000, at time
        // 1400, the start becomes 1300.
        while (now - windowStart_ > WINDOW_MS)
            windowStart_ += WINDOW_MS;
        const double speed = (reel + travel_) * 0.2 * (1.0 / 150.0);
        speedChange = speed - previousSpeed_;
        previousSpeed_ = speed;
        travel_ = 0.0;
        previousReel_ = reelAngle;
    }
    previousY_ = jigY;

    const int32_t period = jerkPeriod > 0 ? jerkPeriod : NO_ROD_JERK_PERIOD;
    // A still rod makes no jerk: only a change beyond the dead band starts
    // one, so that a real jerk right after a pause is not missed.
    if (g_gameTimer) {
        // Each direction has one timer, so a running jerk is not restarted. A travel of -150 from
        // rest gives a speed of -0.2, whose jerk is capped at -0.1.
        if (speedChange < -0.005 && !jerkTimer[0]) {
            jerkAmplitude[0] = std::max(speedChange, -0.1);
            jerkTimer[0] = g_gameTimer->add(0, JERK_TOP, period, &jerkValue[0], TIMER_KEEP);
        } else if (speedChange > 0.005 && !jerkTimer[1]) {
            jerkAmplitude[1] = std::min(speedChange, 0.4);
            jerkTimer[1] = g_gameTimer->add(0, JERK_TOP, period, &jerkValue[1], TIMER_KEEP);
        }
    }
    previousDisplacement_ = displacement;
    displacement = 0.0;
    for (int i = 0; i < 2; ++i) {
        if (!jerkTimer[i]) continue;
        // At exactly the peak m would be 0 and the division below 0/0, so the value is moved one
        // step on.
        const int32_t v = jerkValue[i] == JERK_PEAK ? JERK_PEAK + 1 : jerkValue[i];
        const double m = v / static_cast<double>(JERK_PEAK) * kPi - kPi;
        // The wave sin(m)/m reaches 1 at the peak, so an amplitude of -0.1 displaces the lure by
        // about 0.4.
        displacement -= std::sin(m) / m * jerkAmplitude[i] * 4;
        if (g_gameTimer->isFinished(jerkTimer[i])) {
            g_gameTimer->remove(jerkTimer[i]);
            jerkTimer[i] = 0;
            jerkValue[i] = 0;
        }
    }
}

double JigMotion::computeBitePull(const BiteCurve* curve, int32_t sampleIndex, int32_t pull,
                                  double weightFactor, int32_t factor) {
    previousBitePull_ = bitePull;
    bitePull = pull * 0.001;
    if (curve) {
        const int32_t i = std::clamp(sampleIndex, 0, BITE_CURVE_SAMPLES - 1);
        // A sample of 24 is neutral. A sample of 44 with pull 100 gives 1.0 + 0.1 = 1.1 before the
        // two factors, which apply only when there is a curve.
        bitePull = (curve->first[i] - 24) * 5 * 0.01 + pull * 0.001;
        bitePull *= weightFactor;
        bitePull *= factor * 0.001;
    }
    return bitePull;
}

int32_t JigMotion::rumble(uint32_t now, bool jiggingLure, int32_t weightClass) {
    // Fires only on the frame that crosses 0.2, not while the displacement stays above it; weight
    // class 10 gives a pulse of 25.
    if (previousDisplacement_ < 0.2 && displacement >= 0.2)
        return jiggingLure ? std::min(weightClass + 15, 40) : 0;
    if (bitePull > 0.7) {
        if (now - lastRumble_ < static_cast<uint32_t>(rumbleInterval_)) return 0;
        const int32_t v = 20 + random_int(30);
        lastRumble_ = now;
        // A strong pull repeats, but the wait is twice the pulse: 30 is followed by 60 of silence.
        rumbleInterval_ = 2 * v;
        return v;
    }
    if (previousBitePull_ < 0.2 && bitePull >= 0.2) return 20 + random_int(50);
    return 0;
}

bool StrikeWindow::add(uint32_t now, int32_t dy, bool rodHeld, int32_t screenHeight) {
    if (!started_ || now - windowStart_ > WINDOW_MS) {
        started_ = true;
        sum = 0.0;
        windowStart_ = now;
    }
    sum += dy;
    addActivity(dy);
    // The limit scales with the screen: -225 at a height of 1080, -150 at 720.
    return rodHeld && sum < -225.0 / 1080.0 * screenHeight;
}

bool StrikeWindow::strike(bool rodHeld, int32_t screenHeight) {
    if (!rodHeld || !(sum < -50.0 / 1080.0 * screenHeight)) return false;
    // Clearing the sum keeps one lift from striking twice.
    sum = 0.0;
    return true;
}

void StrikeWindow::addActivity(int32_t dy) {
    // Whole-number division drops movements under 3 pixels; 10 adds 3.
    jigActivity = std::min(120, jigActivity + std::abs(dy) / 3);
}

int32_t line_break_chance(int32_t lineClass, int32_t weightClass) {
    int32_t extra = 0;
    line_lure_weight_factor(lineClass, weightClass, &extra);
    return extra;
}

bool LineBreakRoll::roll(uint32_t now, int32_t lineClass, int32_t weightClass) {
    // One roll a second at most, so the odds do not depend on the frame rate.
    if (rolled_ && now - last_ < 1000) return false;
    rolled_ = true;
    last_ = now;
    return random_int(100) < line_break_chance(lineClass, weightClass);
}

int32_t hook_chance(const BiteCurve& curve, int32_t sampleIndex) {
    if (sampleIndex > 253) return 0;
    return curve.pullAt(std::max(sampleIndex, 0));
}

int32_t hook_threshold(int32_t lineClass) {
    return line_class_bonus(lineClass) + random_int(80);
}

HookedWeight::HookedWeight() {
    scramble();
    set(0);
}

void HookedWeight::scramble() {
    // The live word is carried to its new slot, so the weight survives a scramble.
    const uint32_t kept = guard[slot];
    for (uint32_t& word : guard)
        word =
            static_cast<uint32_t>(random_int(1 << 30)) ^ (static_cast<uint32_t>(pv_rand()) << 17);
    slot = random_int(GUARD_WORDS);
    guard[slot] = kept;
}

void HookedWeight::set(int32_t grams) {
    masked_ = static_cast<uint32_t>(grams) ^ kWeightMask;
    guard[slot] = static_cast<uint32_t>(grams) * 2654435761u;
    negated_ = -grams;
}

int32_t HookedWeight::get() const {
    return static_cast<int32_t>(masked_ ^ kWeightMask);
}

// Checks the masked value against the other two copies; it logs and reports a difference but
// repairs nothing.
bool HookedWeight::agree() const {
    const int32_t w = get();
    if (guard[slot] != static_cast<uint32_t>(w) * 2654435761u) {
        debug_log_line("ICE_WIN: hooked weight: the guard copy differs");
        return false;
    }
    if (negated_ != -w) {
        debug_log_line("ICE_WIN: hooked weight: the negated copy differs");
        return false;
    }
    return true;
}
