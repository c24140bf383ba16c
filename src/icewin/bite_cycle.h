#pragma once
// The hole view's bite cycle: a wait timer runs 0..1000 over 1000 ms and
// each time it has finished the bite model is asked once with the line's
// set-up; a bite starts its curve, whose sample index a second timer runs
// over the curve's length. A network client asks the host instead and
// takes the host's answer from the client's bite-answer slot. The hook
// attempt reads the curve at the index when the player strikes. Main
// thread only; the timers are game-Timer entries.

#include <cstdint>
#include <functional>

#include "core/timer.h"
#include "icewin/jig_mechanics.h"
#include "lake/tackle_setup.h"

class BiteCurve;
class ClientRelay;
class LiveBait;
class TackleBox;

// The line's description for one bite check: the active rod's lure, line
// class and bait, the live bait's life, state and activity, the place and
// lure depth and the hole size flag. traits receives the lure's values and
// must outlive the set-up.
void fill_tackle_setup(TackleSetup* setup, LureTraits* traits, const TackleBox* box,
                       LiveBait* liveBait, int32_t x, int32_t y, int32_t lureDepth,
                       int32_t bigHole);

// What a network client asks the host, in the order of the request.
struct BiteRequest {
    int32_t humanIndex = 0;
    int32_t lureGroup = 255, lureIndex = 255;
    int32_t x = 0, y = 0;
    int32_t jigActivity = 0;
    int32_t lureDepth = 0;
    int32_t idle = 0;
    int32_t lineClass = 0;
    int32_t baitNumber = 255;
    int32_t baitLife = 0, baitState = 0, baitActivity = 0;
    int32_t bigHole = 0;
};

// Hook attempt results.
constexpr int32_t HOOK_NO_BITE = 0; // no bite curve runs: the lure just moves
constexpr int32_t HOOK_MISSED = 1;
constexpr int32_t HOOK_HOOKED = 2;

class BiteCycle {
public:
    using BiteAsk = std::function<void(const TackleSetup&, BiteResult*)>;

    BiteCycle() = default;
    ~BiteCycle();
    BiteCycle(const BiteCycle&) = delete;
    BiteCycle& operator=(const BiteCycle&) = delete;

    // Restarts the wait: a timer 0..1000 over 1000 ms, kept when finished.
    void startWait();
    // Removes the wait and the bite-curve timers; no curve in play.
    void stop();
    bool waitRunning();
    bool curveRunning();

    // One single-player cycle step. ask is the bite model (empty without a
    // lake). Returns true when a new bite started. A failed weight check
    // raises the quit flag.
    bool check(const BiteAsk& ask, const TackleSetup& setup, LiveBait* liveBait);
    // One network-client step: takes the host's answer from the client's
    // slot and, when idle, sends the next request (jig activity and idle
    // flag filled in here).
    bool checkNetwork(ClientRelay* client, BiteRequest request, LiveBait* liveBait);
    // A strike: HOOK_HOOKED when the curve at the sample index reaches the
    // threshold (the host's on a client, else the line's own draw).
    // passive: the view runs behind the lake view while the line comes up.
    int32_t tryHook(int32_t lineClass, bool networkClient, bool passive, LiveBait* liveBait);

    // 0..1 for the HUD while a curve runs, else 0.
    float hudPull(double bitePull);

    BiteResult record;
    HookedWeight weight;
    const BiteCurve* curve = nullptr; // in play; null while no bite runs
    int32_t sampleIndex = 0;
    TimerHandle waitTimer = 0;
    TimerHandle curveTimer = 0;
    int32_t waitValue = 0;
    int32_t idleCount = 0; // 0..5
    bool idle = false;
    int32_t catchProof = 0;
    // The host's answer on a client: threshold, time divisor, start offset.
    int32_t hostThreshold = 0, hostDivisor = 0, hostOffset = 0;
    // Set by the caller every frame from the strike window.
    int32_t* jigActivity = nullptr;
    // Called when a check puts the lure into its moving animation.
    std::function<void()> onLureMoves;

private:
    void countIdle();
    void startCurve(const BiteCurve* c, int32_t durationMs);
    bool weightAgrees();
};
