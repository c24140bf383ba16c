// The fish on the line: the strike's end, the fight along its random path
// of depths with the escapes drawn at its start, the forced pull-up, the
// landing, unhooking and putting an undersized fish back.

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "icewin/fishing_states.h"
#include "icewin/fishing_view.h"
#include "tackle/live_bait.h"

namespace {

// The strongest pull the bite model gives (the light line's cap).
constexpr double FISH_STRENGTH_MAX = 300.0;
// The lure risen into the hole with a landed fish.
constexpr int32_t LANDED_HEIGHT = -2200;

// Depth grows downwards, so 1 means sinking, -1 rising and 0 a level stretch.
int32_t direction_of(int32_t from, int32_t to) {
    return to > from ? 1 : (to < from ? -1 : 0);
}

// A level stretch on either side does not count as a turn.
bool is_turn(int32_t before, int32_t after) {
    return before != 0 && after != 0 && before != after;
}

} // namespace

// Gives one depth for each ticksPerStep ticks, the first being the lure's own depth; fightStep()
// adds the way from the last entry to the surface. With 40 ticks and 15 to a step there are 40 /
// 15 + 1 = 3 entries. The range of each draw is built on a speed of 25 cm a tick.
std::vector<int32_t> fight_path(int32_t lureDepth, int32_t startDepth, int32_t ticks,
                                int32_t ticksPerStep, int32_t holeDepth) {
    // Both are divisors below, so they are held to at least 1.
    const int32_t n = std::max(ticks, 1), t = std::max(ticksPerStep, 1);
    const int32_t count = n / t + 1;
    std::vector<int32_t> path(count);
    path[0] = lureDepth;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t j = i * t; // the first tick with j / t >= i
        const int32_t prev = path[i - 1];
        const int32_t ideal = std::max(0, startDepth - 25 * j);
        const int32_t lo = std::max(ideal, prev - 25 * t);
        const double goal = j >= n ? 0.0 : static_cast<double>(n - j) / n * startDepth;
        // The greatest depth from which the surface can still be reached at 25 cm a tick, or the
        // bottom if that is nearer. With n = 40 and a hole of 500 cm, tick 15 allows min(625, 500)
        // = 500 and tick 30 allows min(250, 500) = 250.
        const int32_t hi = std::max(std::min((n - j) * 25, holeDepth), ideal);
        const int32_t width = std::min(prev + 25 * t, hi) - lo;
        int32_t best = lo + random_int(width);
        // Of three draws the one nearest the straight way up wins, so the path wanders but tends
        // upwards. With a goal of 250, draws of 90, 310 and 480 give 310.
        for (int k = 0; k < 2; ++k) {
            const int32_t d = lo + random_int(width);
            if (std::abs(d - goal) < std::abs(best - goal)) best = d;
        }
        // Entries before the last stay 60 cm down, or at the bottom of a
        // shallower hole.
        if (i < count - 1) best = std::max(best, std::min(60, holeDepth));
        // Never below the bottom, where the start depth of 70 cm lies deeper
        // than the hole.
        if (holeDepth > 0) best = std::min(best, holeDepth);
        path[i] = best;
    }
    return path;
}

// ---- hooked and the fight ----

void FishingStates::hooked() {
    view_->lureDepthFromRod();
    // The state holds until the rod's own height, turn and tilt moves have ended; only then are
    // the rod and pull timers stopped and the fight entered.
    if (!running(ROD_HEIGHT) && !running(ROD_TURN) && !running(ROD_TILT)) {
        stopRod();
        stop(PULL);
        nextState = FISHING_FIGHT;
        view_->humanSpeakHooked(bite.record);
        lureToBase();
        pull = 0;
        jig.bitePull = 0.0;
    }
    lineEntryTail();
    updateJigMotion(false);
}

// Runs when the fight is entered and again when the player has held long enough to force the
// pull-up. The second run throws away the old path and escape and draws new ones from the lure's
// present depth.
void FishingStates::setUpFight(bool forced) {
    HoleDepths& d = view_->depths();
    fight = FightValues();
    fight.forced = forced ? 1 : 0;
    // A path step lasts 13 to 16 ticks of 200 ms, that is 2600 to 3200 ms.
    fight.stepMs = (random_int(4) + 13) * 200;
    const int32_t t = fight.stepMs / 200;
    const int32_t depth = std::max(d.lureDepth, 70);
    // The strength may come from the host: held to the bite model's range so
    // that a damaged answer cannot make an endless fight.
    double s = bite.record.pull;
    // Written as a negated test so that NaN, like a negative strength, becomes 0.
    if (!(s >= 0.0)) s = 0.0;
    s = std::min(s, FISH_STRENGTH_MAX);
    // The length of the fight in ticks follows from strength and depth. Strength 2 at 200 cm gives
    // 1.8 * 200 + 140 = 500, so 20 ticks or 4 s. Forced from the same depth it is 150, so 6 ticks;
    // that is shorter than one path step, and the path then holds only the starting depth.
    const double e = forced ? depth * 0.75 : (s * 0.5 + 0.8) * depth + s * 70;
    const int32_t n = std::max(1, static_cast<int32_t>(e * 0.04 + 0.5));
    fight.path = fight_path(d.lureDepth, depth, n, t, d.holeDepth);
    fight.ticksToGo = n;

    const double cutChance = forced ? bite.record.laterSnapChance : bite.record.snapChance;
    const double awayChance = forced ? bite.record.laterEscapeChance : bite.record.escapeChance;
    // Chances are fractions resolved to one in 10000: 0.25 passes for draws 0 to 2499.
    if (random_int(10000) < cutChance * 10000) {
        fight.escapeKind = FIGHT_LINE_CUT;
        // ticksToGo counts down to escapeTick, so a higher value means an earlier escape.
        fight.escapeTick = random_int(n);
        // In two cases of three this cuts the line at the first tick, since the countdown starts
        // at n.
        if (bite.record.species == 3 && bite.weight.get() > 1000 && random_int(3) < 2)
            fight.escapeTick = n;
    }
    // When both draws pass, the outcome stays a line cut but its tick is drawn anew.
    if (random_int(10000) < awayChance * 10000) {
        fight.escapeTick = random_int(n);
        if (fight.escapeKind == FIGHT_NO_ESCAPE) fight.escapeKind = FIGHT_GOT_AWAY;
    }
    // Without an escape the countdown runs to 0 and the fish reaches the surface.
    if (fight.escapeKind == FIGHT_NO_ESCAPE) fight.escapeTick = 0;
    // With no step running, fighting() starts the first segment of the new path in the same call.
    stop(STEP);
    start(TICK, 0, 1, 200, nullptr);
}

// The next segment of the path, or the last way up to the surface.
void FishingStates::fightStep() {
    HoleDepths& d = view_->depths();
    const int32_t count = static_cast<int32_t>(fight.path.size());
    const int32_t k = fight.pathPosition;
    if (k + 1 < count) {
        const int32_t from = fight.path[k], to = fight.path[k + 1];
        const int32_t dir = direction_of(from, to);
        // After the last entry the fish heads for the surface, so the look-ahead uses depth 0
        // there.
        const int32_t after =
            k + 2 < count ? direction_of(to, fight.path[k + 2]) : direction_of(to, 0);
        // Bit 1 is set when the segment begins at a turn and bit 2 when it ends at one.
        int32_t curve = 0;
        if (k > 0 && is_turn(fight.lastDirection, dir)) curve |= 1;
        if (is_turn(dir, after)) curve |= 2;
        start(STEP, from, to, fight.stepMs, &d.lureDepth, curve);
        // A level segment leaves the direction alone, so sinking, level, rising still counts as a
        // turn when the rise begins.
        if (dir != 0) fight.lastDirection = dir;
        fight.pathPosition = k + 1;
        return;
    }
    const int32_t from = count > 0 ? fight.path[count - 1] : d.lureDepth;
    const int32_t dir = direction_of(from, 0);
    const int32_t curve = is_turn(fight.lastDirection, dir) ? TIMER_CURVE_SINE_IN : 0;
    // One tick longer than the countdown, so the depth is still moving when the last tick falls
    // due: 6 ticks to go give 1400 ms.
    start(STEP, from, 0, (fight.ticksToGo + 1) * 200, &d.lureDepth, curve);
    fight.pathFinished = true;
}

void FishingStates::fighting() {
    checkWeightCopy();
    if (entering()) setUpFight(false);
    if (commands_ & FISHING_CMD_HOLD_BEGAN) showHoldToPullUp();
    if (commands_ & FISHING_CMD_HOLD_DONE) {
        showPullingUp();
        stop(STEP);
        stop(TICK);
        setUpFight(true);
    }
    // Comes after the forced set-up above, which clears pathFinished and stops the step timer.
    if (!fight.pathFinished && !running(STEP)) fightStep();
    if (ended(TICK)) {
        if (fight.ticksToGo > fight.escapeTick) {
            sway();
            fight.ticksToGo = std::max(fight.ticksToGo - 1, fight.escapeTick);
            // The line starts towards the lure two ticks before the outcome, and its 500 ms
            // outlast them by 100 ms; the wait below covers the rest.
            if (fight.ticksToGo == fight.escapeTick + 2) moveLineToLurePoint(500);
        }
        // Tested after the decrement, so the outcome can come in the same call as the last count.
        if (fight.ticksToGo <= fight.escapeTick) {
            stop(ROD_TURN);
            if (lineToPointRunning() || !view_->sidebarWorkerDone())
                start(TICK, 0, 1, 200, nullptr); // the outcome waits a tick
            else
                fightOutcome();
        } else {
            start(TICK, 0, 1, 200, nullptr);
        }
    }
    // Skipped once an outcome has picked the next state, because fightOutcome() may just have
    // stopped the line entry.
    if (nextState == FISHING_FIGHT) lineEntryTail();
    updateJigMotion(false);
}

void FishingStates::fightOutcome() {
    stop(TICK);
    FishingPose& p = view_->pose();
    switch (fight.escapeKind) {
    case FIGHT_LINE_CUT:
        view_->humanLureStolen(bite.record);
        sendCatchIfClient(fight.forced);
        showFishSnappedLine();
        nextState = FISHING_LINE_SNAPPED;
        break;
    case FIGHT_GOT_AWAY:
        showFishGotAway();
        view_->humanFishGotAway(bite.record);
        sendCatchIfClient(fight.forced);
        nextState = FISHING_TAKING_UP;
        break;
    default:
        if (bite.record.holeFit == 0) {
            // The step timer writes lureDepth, so it must stop before the depth is set to 0.
            stop(STEP);
            view_->depths().lureDepth = 0;
            sendCatchIfClient(fight.forced);
            view_->playSplash();
            nextState = FISHING_LANDING;
            view_->setLureAnimation(1);
            start(LURE_HEIGHT, p.current.lure[PLACE_HEIGHT], LANDED_HEIGHT, 1800,
                  &p.current.lure[PLACE_HEIGHT]);
            fishSwing();
        } else {
            showTooBigForHole();
            nextState = FISHING_FORCED_PULL;
            // forcedPull() waits for these 3 s and for the line to arrive.
            start(DELAY, 0, 1, 3000, nullptr);
            return; // the line keeps its way to the lure
        }
        break;
    }
    stop(LINE_X);
    stop(LINE_Y);
    view_->lineEntry().stop();
}

// ---- landing, unhooking, putting back ----

void FishingStates::landing() {
    // The live bait leaves the water once, on the first call, while the fish is still rising.
    if (entering()) {
        if (LiveBait* liveBait = view_->activeLiveBait()) {
            liveBait->setInWater(false);
            liveBait->onFishLanded();
        }
    }
    if (!running(LURE_HEIGHT)) {
        stop(LURE_HEIGHT);
        view_->humanEndTakeUp();
        resetIconMenu();
        view_->setLureAnimation(0);
        checkWeightCopy();
        const int32_t grams = bite.weight.get();
        view_->humanAddCatch(bite.record, grams);
        view_->announceCatch(bite.record, grams);
        // Kept in a member because unhooking() needs the answer after the overlay has finished.
        legalCatch = view_->isLegalSize(bite.record.species, grams);
        if (legalCatch) {
            if (view_->catchOutsideArea(bite.record.lureX, bite.record.lureY))
                showCaughtOutsideArea();
            view_->startOverlay(3, 3900);
        } else {
            showTooSmallReleased();
            view_->startOverlay(3, 1950);
        }
        nextState = FISHING_UNHOOKING;
    }
    lineEntryTail();
    checkWeightCopy();
}

void FishingStates::unhooking() {
    if (commands_ & FISHING_CMD_ACTION) showWaitUnhooking();
    if (!view_->overlayFinished()) return;
    // A legal fish is kept and the hole returns to its initial state; an undersized one goes on to
    // the putting-back moves.
    if (legalCatch) {
        removeTimers();
        goInitial();
        return;
    }
    FishingPose& p = view_->pose();
    start(LURE_X, p.base.lure[PLACE_X] + 200, p.base.lure[PLACE_X], 1000, &p.current.lure[PLACE_X],
          TIMER_CURVE_SINE_IN_OUT);
    start(LURE_HEIGHT, p.current.lure[PLACE_HEIGHT] + 150, p.base.lure[PLACE_HEIGHT] + 900, 1000,
          &p.current.lure[PLACE_HEIGHT], TIMER_CURVE_SINE_IN_OUT);
    // The moves take 1000 ms: the splash sounds 100 ms before their end and the state finishes 200
    // ms after it.
    start(DELAY, 0, 1, 1200, nullptr);
    start(SPLASH, 0, 1, 900, nullptr);
    nextState = FISHING_PUTTING_BACK;
}

void FishingStates::puttingBack() {
    bobAfterPlacement(1000, 820);
    if (ended(SPLASH)) {
        // Stopped at once so that the splash plays a single time.
        stop(SPLASH);
        view_->playSplash();
    }
    if (ended(DELAY)) {
        removeTimers();
        lureRestInHole();
        goInitial();
    }
}

void FishingStates::forcedPull() {
    // Both the 3 s pause and the line's move must be over. Then holeFit decides: 2 loses the lure,
    // 1 brings the fish up, anything else lets it go.
    if (!running(DELAY) && !lineToPointRunning()) {
        stop(DELAY);
        FishingPose& p = view_->pose();
        switch (bite.record.holeFit) {
        case 2:
            view_->humanLureStolen(bite.record);
            sendCatchIfClient(0);
            showLineSnappedLureLost();
            nextState = FISHING_LINE_SNAPPED;
            break;
        case 1:
            showGotFishUp();
            sendCatchIfClient(0);
            view_->playSplash();
            nextState = FISHING_LANDING;
            view_->setLureAnimation(1);
            // Slower than the 1800 ms of a fish that fits the hole straight away.
            start(LURE_HEIGHT, p.current.lure[PLACE_HEIGHT], LANDED_HEIGHT, 2300,
                  &p.current.lure[PLACE_HEIGHT]);
            fishSwing();
            break;
        default:
            // 3, and any value the bite model does not give: the fish is gone.
            showFishGotAway();
            view_->humanFishGotAway(bite.record);
            sendCatchIfClient(0);
            nextState = FISHING_TAKING_UP;
            break;
        }
        stop(LINE_X);
        stop(LINE_Y);
        view_->lineEntry().stop();
        return;
    }
    lineEntryTail();
}
