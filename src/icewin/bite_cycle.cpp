/*
 * Alternates a wait with a bite curve, both run by the shared game timer, and settles the player's
 * strike against the curve. check (single player) or checkNetwork (client) is meant to be called
 * repeatedly: each does nothing new until the running timer has finished. The timers are given the
 * addresses of waitValue and sampleIndex, so they have to be removed before the object goes, which
 * the destructor does through stop.
 */
#include "icewin/bite_cycle.h"

#include <algorithm>

#include "core/program_state.h"
#include "lake/bite_curve.h"
#include "people/network_relay.h"
#include "tackle/live_bait.h"
#include "tackle/tackle_box.h"

void fill_tackle_setup(TackleSetup* setup, LureTraits* traits, const TackleBox* box,
                       LiveBait* liveBait, int32_t x, int32_t y, int32_t lureDepth,
                       int32_t bigHole) {
    // Neutral values go in first, so a missing box, lure, rod or bait leaves "none" behind and not
    // the values of an earlier check.
    setup->reset();
    setup->lure = nullptr;
    setup->lureId = -1;
    setup->lineClass = 0;
    setup->baitClass = BAIT_CLASS_NONE;
    setup->baitVariant = 0;
    if (box) {
        const Lure* lure = box->activeLure();
        if (lure) {
            lure_traits_of(*lure, traits);
            setup->lure = traits;
            setup->lureId = lure->id;
        }
        if (RodSlot* rod = const_cast<TackleBox*>(box)->rod(box->activeRod))
            setup->lineClass = rod->lineClass;
        if (const BaitItem* bait = box->activeBait()) {
            setup->baitClass = bait->kind; // -1 for "no bait"
            setup->baitVariant = bait->variant;
        }
    }
    setup->x = x;
    setup->y = y;
    setup->depth = lureDepth;
    if (liveBait) {
        setup->baitLiveliness = liveBait->life();
        setup->baitColourState = liveBait->state();
        setup->larvaWear = liveBait->activity();
    }
    setup->bigHole = bigHole;
}

BiteCycle::~BiteCycle() {
    stop();
}

void BiteCycle::startWait() {
    if (!g_gameTimer) return;
    // Held over removal and adding, so no other holder of the lock finds the wait missing in
    // between.
    std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
    if (waitTimer) g_gameTimer->remove(waitTimer);
    waitTimer = g_gameTimer->add(0, 1000, 1000, &waitValue, TIMER_KEEP);
}

void BiteCycle::stop() {
    if (g_gameTimer) {
        if (waitTimer) g_gameTimer->remove(waitTimer);
        if (curveTimer) g_gameTimer->remove(curveTimer);
    }
    waitTimer = curveTimer = 0;
    curve = nullptr;
    sampleIndex = 0;
}

bool BiteCycle::waitRunning() {
    // A finished timer keeps its handle (TIMER_KEEP), so a non-zero handle alone does not mean
    // that it still runs.
    return waitTimer && g_gameTimer && !g_gameTimer->isFinished(waitTimer);
}

bool BiteCycle::curveRunning() {
    return curveTimer && g_gameTimer && !g_gameTimer->isFinished(curveTimer);
}

void BiteCycle::countIdle() {
    if (waitRunning() || curveRunning()) return;
    const int32_t activity = jigActivity ? *jigActivity : 0;
    // Counted only between timers. Five calls in a row without jigging give 1, 2, 3, 4, 5 and set
    // idle; one call with activity returns the count to 0 and clears it.
    idleCount = activity == 0 ? std::min(idleCount + 1, 5) : 0;
    idle = idleCount >= 5;
}

void BiteCycle::startCurve(const BiteCurve* c, int32_t durationMs) {
    curve = c;
    if (!g_gameTimer) return;
    if (curveTimer) g_gameTimer->remove(curveTimer);
    curveTimer = g_gameTimer->add(0, c->count, durationMs, &sampleIndex, TIMER_KEEP);
}

bool BiteCycle::weightAgrees() {
    if (weight.agree()) return true;
    g_quitNow = 1;
    return false;
}

bool BiteCycle::check(const BiteAsk& ask, const TackleSetup& setup, LiveBait* liveBait) {
    // Has to run before the activity is zeroed further down, or each check would look idle.
    countIdle();
    if (!ask || waitRunning()) return false;
    // Stricter than curveRunning: with a curve handle but no game timer this refuses to ask, where
    // curveRunning would say false.
    if (curveTimer && !(g_gameTimer && g_gameTimer->isFinished(curveTimer))) return false;
    if (!weightAgrees()) return false;
    ask(setup, &record);
    // The old weight was compared above, before the model overwrote the record; from here the
    // guarded copy follows the new one.
    weight.set(record.weight());
    if (jigActivity) *jigActivity = 0;
    weight.scramble();
    if (onLureMoves) onLureMoves();
    bool bite = false;
    if (!record.curve) {
        curve = nullptr;
        startWait();
    } else {
        if (liveBait) liveBait->onBite();
        startCurve(record.curve, record.curve->durationMs());
        bite = true;
    }
    // Compares again after the scramble. The result is not needed here, since a mismatch has
    // already raised the quit flag.
    weightAgrees();
    return bite;
}

bool BiteCycle::checkNetwork(ClientRelay* client, BiteRequest request, LiveBait* liveBait) {
    if (!client) return false;
    countIdle();
    bool bite = false;
    // An answer that arrives while a curve still runs stays in the slot until that curve has
    // finished.
    if (!curveRunning() && client->biteAnswer.flag) {
        ClientRelay::BiteAnswer& slot = client->biteAnswer;
        const BiteResult answer = slot.result;
        hostThreshold = slot.threshold;
        hostDivisor = slot.timeDivisor;
        hostOffset = slot.startOffset;
        // Everything needed has been copied out by now; clearing the flag keeps the same answer
        // from starting a second bite.
        slot.flag = 0;
        slot.index = -1;
        if (answer.curve) {
            record = answer;
            if (liveBait) liveBait->onBite();
            startCurve(answer.curve, answer.curve->count * 1000 / BITE_CURVE_SAMPLE_RATE);
            weight.set(answer.weight());
            bite = true;
        }
    }
    // A bite started just above makes curveRunning true, so no new request goes out until its
    // curve is over.
    if (!waitRunning() && !curveRunning()) {
        request.jigActivity = jigActivity ? *jigActivity : 0;
        request.idle = idle ? 1 : 0;
        const int32_t values[BITE_REQUEST_VALUES] = {request.humanIndex,
                                                     request.lureGroup,
                                                     request.lureIndex,
                                                     request.x,
                                                     request.y,
                                                     request.jigActivity,
                                                     request.lureDepth,
                                                     request.idle,
                                                     request.lineClass,
                                                     request.baitNumber,
                                                     request.baitLife,
                                                     request.baitState,
                                                     request.baitActivity,
                                                     request.bigHole};
        client->sendBiteRequest(values);
        if (jigActivity) *jigActivity = 0;
        if (onLureMoves) onLureMoves();
        startWait();
    }
    return bite;
}

int32_t BiteCycle::tryHook(int32_t lineClass, bool networkClient, bool passive,
                           LiveBait* liveBait) {
    if (liveBait) liveBait->onStrike();
    const int32_t threshold = networkClient ? hostThreshold : hook_threshold(lineClass);
    if (curveRunning() && !passive) {
        // A passive strike drops the curve but leaves its timer running, so a later strike can
        // arrive here with no curve to read.
        if (!curve) {
            if (onLureMoves) onLureMoves();
            return HOOK_NO_BITE;
        }
        // Stops the index from moving on before it is read for the hook chance.
        if (g_gameTimer) g_gameTimer->remove(curveTimer);
        curveTimer = 0;
        const int32_t i = sampleIndex;
        if (hook_chance(*curve, i) >= threshold) {
            // Example: divisor 3, index 40 and offset 5 give 135. Single player stores 0. The
            // curve stays set after a hook, unlike after a miss.
            catchProof = networkClient ? hostDivisor * (i + hostOffset) : 0;
            return HOOK_HOOKED;
        }
        curve = nullptr;
        if (onLureMoves) onLureMoves();
        return HOOK_MISSED;
    }
    // Reached by a passive strike or with no timer running. A curve that has run out still counts
    // as a missed bite, once.
    const bool hadCurve = curve != nullptr;
    curve = nullptr;
    if (onLureMoves) onLureMoves();
    return hadCurve ? HOOK_MISSED : HOOK_NO_BITE;
}

float BiteCycle::hudPull(double bitePull) {
    // Both tests are needed: the pointer outlives a finished timer, and the timer outlives a
    // passive strike.
    if (!curve || !curveRunning()) return 0.0f;
    return static_cast<float>(std::clamp(bitePull, 0.0, 1.0));
}
