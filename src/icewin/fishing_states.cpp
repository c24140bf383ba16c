/*
 * Runs the hole view's fishing as a state machine: once a frame update() stores the input, runs
 * the handler of the current state and then takes over whatever nextState the handler left. The
 * handlers seldom wait by counting; they start timers in numbered slots that write straight into
 * the pose, the depths and the line's entry point, and later frames ask running() or ended()
 * whether to move on. A usual round goes from ready through placing, sinking and settling to
 * jigging, and from there by strike() to a hooked fish, an empty take-up or a lost lure. Slots are
 * shared between states, so a handler has to stop its timers before another one relies on them.
 */
#include "icewin/fishing_states.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/debug_log.h"
#include "core/program_state.h"
#include "core/random.h"
#include "icewin/depth_bar.h"
#include "icewin/fishing_view.h"
#include "icewin/tackle_panels.h"
#include "people/network_relay.h"
#include "tackle/live_bait.h"
#include "tackle/tackle_box.h"

namespace {

// Used for the reel ratio: 360 / (15 pi) is about 7.64 degrees per cm, so 100 cm of line turns the
// reel a little over two full turns.
constexpr double kPi = 3.14159265358979;
// One turn of the reel takes up 15 pi cm of line.
constexpr double kReelDegreesPerCm = 360.0 / (15.0 * kPi);
} // namespace

// The pointer and the callback tie bite to the address of this object; a copied or moved
// FishingStates would have a bite still working on the old one.
FishingStates::FishingStates(FishingView* view) : view_(view) {
    bite.jigActivity = &strikeWindow.jigActivity;
    bite.onLureMoves = [this] { view_->setLureAnimation(0); };
}

// The timers hold raw pointers to fields such as pull and reelAngle, so they have to go before
// those fields do.
FishingStates::~FishingStates() {
    removeTimers();
    bite.stop();
}

// ---- animations ----

void FishingStates::start(Anim a, int32_t from, int32_t to, int32_t ms, int32_t* out,
                          int32_t curve) {
    // A slot holds one timer at a time. Removing the old one first keeps two timers from writing
    // the same value and keeps its handle from being lost.
    stop(a);
    // Without a game timer the value jumps to its target and the slot stays 0, so running() and
    // ended() are both false afterwards.
    if (!g_gameTimer) {
        if (out) *out = to;
        return;
    }
    // The handle stays in its slot after the move has finished. That is how ended() tells a
    // finished move from one that was not started.
    anims_[a] = g_gameTimer->add(from, to, ms, out, curve | TIMER_KEEP);
}

void FishingStates::loop(Anim a, int32_t from, int32_t to, int32_t ms, int32_t* out) {
    // Unlike start(), a loop leaves *out as it was when there is no game timer, since a motion to
    // and fro has no end value to jump to.
    stop(a);
    if (g_gameTimer)
        anims_[a] = g_gameTimer->add(from, to, ms, out, TIMER_CURVE_PULSE | TIMER_RESTART);
}

bool FishingStates::running(Anim a) {
    return anims_[a] && g_gameTimer && !g_gameTimer->isFinished(anims_[a]);
}

bool FishingStates::ended(Anim a) {
    // Stays true on later frames until stop() or a new start() on the slot, so a caller that wants
    // to act once has to clear the slot itself, as intoWater() does with SPLASH.
    return anims_[a] && !running(a);
}

void FishingStates::stop(Anim a) {
    // Zeroing the handle makes both running() and ended() false, so "stopped" reads the same as
    // "not started".
    if (anims_[a] && g_gameTimer) g_gameTimer->remove(anims_[a]);
    anims_[a] = 0;
}

void FishingStates::stopRod() {
    stop(ROD_X);
    stop(ROD_HEIGHT);
    stop(ROD_TURN);
    stop(ROD_TILT);
}

void FishingStates::removeTimers() {
    // Walks the slots by number, so the Anim values have to run from 0 without gaps up to
    // ANIM_COUNT.
    for (int32_t a = 0; a < ANIM_COUNT; ++a)
        stop(static_cast<Anim>(a));
    jig.stopJerks();
}

void FishingStates::resetAnimations() {
    // The timers go first; one still running on pull or bitePullFactor could otherwise write over
    // the values set below.
    removeTimers();
    bite.stop();
    bite.startWait();
    pull = 0;
    jig.bitePull = 0.0;
    bitePullFactor = 1000;
    fight = FightValues();
}

void FishingStates::restart() {
    resetAnimations();
    // Both fields are set, so the next frame runs the ready handler itself. A previousState of -1
    // equals no real state, so nothing looks like a continuation of the old round.
    state = nextState = initialState();
    previousState = -1;
    // A restart may come with another icon menu: the next frame sets the
    // icons afresh.
    tackleIconsShown_ = -1;
}

int32_t FishingStates::initialState() {
    // Without a human, a tackle box or an active lure the answer is the plain ready state; a
    // baitClass above 0 gives the one where bait can be poked or renewed.
    TackleBox* box = view_->hasHuman() ? view_->tackleBox() : nullptr;
    const Lure* lure = box ? box->activeLure() : nullptr;
    return lure && lure->baitClass > 0 ? FISHING_READY_BAIT : FISHING_READY;
}

void FishingStates::goInitial() {
    nextState = initialState();
}

bool FishingStates::fishOn() {
    // The answer has a memory. Taking up and coming out of the water happen with and without a
    // fish, so in those two states the last answer given in another state is repeated. The ranges
    // depend on the numeric order of the states.
    if ((state >= FISHING_HOOKED && state <= FISHING_LINE_SNAPPED) ||
        (state >= FISHING_UNHOOKING && state <= FISHING_FORCED_PULL))
        fishOnAnswer_ = true;
    else if (state != FISHING_TAKING_UP && state != FISHING_OUT_OF_WATER)
        fishOnAnswer_ = false;
    return fishOnAnswer_;
}

bool FishingStates::networkClient() {
    return view_->gameClient() != nullptr;
}

int32_t FishingStates::activeLineClass() {
    TackleBox* box = view_->tackleBox();
    // A missing box or rod gives class 0, so the break roll and the line warnings still have a
    // number to work with.
    RodSlot* rod = box ? box->rod(box->activeRod) : nullptr;
    return rod ? rod->lineClass : 0;
}

int32_t FishingStates::activeWeightClass() {
    TackleBox* box = view_->tackleBox();
    const Lure* lure = box ? box->activeLure() : nullptr;
    return lure ? lure->weightClass : 0;
}

// ---- pose moves ----

void FishingStates::lureToBase() {
    FishingPose& p = view_->pose();
    std::copy(std::begin(p.base.lure), std::end(p.base.lure), std::begin(p.current.lure));
}

void FishingStates::lureRestInHole() {
    FishingPose& p = view_->pose();
    lureToBase();
    // Has to follow lureToBase(), which copies the whole placement and would overwrite this
    // height. The big hole puts the lure 30 units lower.
    p.current.lure[PLACE_HEIGHT] = p.base.lure[PLACE_HEIGHT] - (view_->holeSize() ? 2270 : 2240);
}

void FishingStates::rodToBase() {
    FishingPose& p = view_->pose();
    // Halts the rod's x as well, but starts no new x move. strike() begins this move, and lift()
    // waits for the three parts started here.
    stopRod();
    start(ROD_HEIGHT, p.current.height, p.base.height, 800, &p.current.height, TIMER_CURVE_SINE_IN);
    start(ROD_TURN, p.current.turn, p.base.turn, 800, &p.current.turn, TIMER_CURVE_SINE_IN);
    start(ROD_TILT, p.current.tilt, p.base.tilt, 700, &p.current.tilt, TIMER_CURVE_SINE_IN);
}

void FishingStates::rodToRest(int32_t ms, bool withX) {
    FishingPose& p = view_->pose();
    // Each part starts from the present value, so a rod caught in the middle of another move goes
    // on without a jump. withX also takes back the single units that poseSteps() has added to x.
    stopRod();
    start(ROD_HEIGHT, p.current.height, p.rest.height, ms, &p.current.height);
    start(ROD_TURN, p.current.turn, p.rest.turn, ms, &p.current.turn);
    start(ROD_TILT, p.current.tilt, p.rest.tilt, ms, &p.current.tilt);
    if (withX) start(ROD_X, p.current.x, p.rest.x, ms, &p.current.x);
}

// Two short moves of the rod used as a pause: x and height one unit on.
void FishingStates::poseSteps(int32_t ms) {
    FishingPose& p = view_->pose();
    // The movement hardly shows; what counts is its length. intoWater() and settling() wait until
    // neither ROD_X nor ROD_HEIGHT runs, 800 ms after startFishing() and 200 ms after sinking().
    stopRod();
    start(ROD_X, p.current.x, p.current.x + 1, ms, &p.current.x);
    start(ROD_HEIGHT, p.current.height, p.current.height + 1, ms, &p.current.height);
}

// Once the lure's placement move has ended it bobs on the water, x 55
// units and its height value 15 back and forth.
void FishingStates::bobAfterPlacement(int32_t xMs, int32_t heightMs) {
    // Called on each frame of the placement. Stopping both slots below makes this test fail from
    // then on, so the bobbing loops are started once and not restarted every frame.
    if (!ended(LURE_X) && !ended(LURE_HEIGHT)) return;
    FishingPose& p = view_->pose();
    stop(LURE_X);
    stop(LURE_HEIGHT);
    int32_t* x = &p.current.lure[PLACE_X];
    int32_t* height = &p.current.lure[PLACE_HEIGHT];
    loop(BOB_X, *x, *x - 55, xMs, x);
    loop(BOB_HEIGHT, *height, *height + 15, heightMs, height);
}

void FishingStates::sway() {
    FishingPose& p = view_->pose();
    // The target is taken around the base turn, not the current one, so a long series of sways
    // does not wander off to one side.
    start(ROD_TURN, p.current.turn, p.base.turn + random_int(500) - 250, 200, &p.current.turn);
}

void FishingStates::fishSwing() {
    // These stand as the swing's limits unless currentFishPose() changes them.
    int32_t a = 0, b = 180;
    view_->currentFishPose(&a, &b);
    FishingPose& p = view_->pose();
    // Set directly as well, so the fish has a valid angle even when there is no game timer to
    // drive the swing.
    p.fishAngle = a;
    stop(FISH_SWING);
    if (g_gameTimer)
        anims_[FISH_SWING] = g_gameTimer->add(a, b, 500 + random_int(500), &p.fishAngle,
                                              TIMER_CURVE_PULSE | TIMER_RESTART);
}

// The lure depth to a target: down over the sink time x factor (curve 4),
// up over whole 300-ms reel steps; the reel turns with it.
void FishingStates::animateDepth(int32_t target, double sinkFactor, double reelShare) {
    HoleDepths& d = view_->depths();
    // Positive means down. Raising by 110 cm gives 2 + 4.4 = 6.4, cut to 6 steps or 1800 ms, with
    // the reel turning back 840 degrees at a share of 1. A change of 0 still takes 600 ms.
    const int32_t change = target - d.lureDepth;
    int32_t ms = 0, curve = TIMER_CURVE_LINEAR;
    if (change > 0) {
        ms = static_cast<int32_t>(view_->sinkTime() * sinkFactor);
        curve = TIMER_CURVE_FAST_THEN_SINE;
    } else {
        ms = static_cast<int32_t>(2 + std::abs(change) * 0.04) * 300;
    }
    // Depth and reel get the same duration and curve, which keeps them in step; reelShare alters
    // only how far the reel turns.
    start(LURE_DEPTH, d.lureDepth, target, ms, &d.lureDepth, curve);
    const int32_t turn = static_cast<int32_t>(change * kReelDegreesPerCm * reelShare);
    start(REEL, reelAngle, reelAngle + turn, ms, &reelAngle, curve);
}

// The sinking lure stops 20 cm above the view depth, never above the ice.
int32_t FishingStates::jigStartDepth() {
    // A view depth of 100 gives 80, one of 15 gives 0. sinking() keeps the same gap the other way
    // round when the sinking is cut short.
    return std::max(0, view_->depths().viewDepth - 20);
}

// ---- the line's water-entry point ----

void FishingStates::moveLineToLurePoint(int32_t ms) {
    LineEntry& e = view_->lineEntry();
    // The entry point's own timers write the same x and y, so they have to stop before the LINE
    // slots take over.
    e.stop();
    // The target is read once, here; the move does not follow the lure point if that shifts later.
    const ScreenPoint p = view_->lureLinePoint();
    start(LINE_X, e.x, p.x, std::max(ms, 0), &e.x);
    start(LINE_Y, e.y, p.y, std::max(ms, 0), &e.y);
}

bool FishingStates::lineToPointRunning() {
    return running(LINE_X) || running(LINE_Y);
}

// The entry point's own moves for the state asked for, unless a move to the
// lure's line point is under way.
void FishingStates::lineEntryTail() {
    // Two owners move the entry point and this test keeps them apart. Since nextState is passed
    // on, it matters where a handler calls this: a state chosen after the call is not seen until
    // the next frame.
    if (lineToPointRunning()) return;
    stop(LINE_X);
    stop(LINE_Y);
    view_->updateLineEntry(nextState, previousState);
}

// ---- mechanics ----

void FishingStates::checkBite() {
    // A network client describes its tackle in a request and works on the answer held by the
    // relay; otherwise the setup is filled in here and the lake is asked through a callback.
    TackleBox* box = view_->tackleBox();
    LiveBait* liveBait = view_->activeLiveBait();
    HoleDepths& d = view_->depths();
    int32_t x = 0, y = 0;
    view_->humanPosition(&x, &y);
    if (ClientRelay* client = view_->gameClient()) {
        if (!view_->hasLake()) return;
        BiteRequest request;
        request.humanIndex = view_->humanIndex();
        if (const Lure* lure = box ? box->activeLure() : nullptr) {
            request.lureGroup = lure->group;
            request.lureIndex = lure->index;
        }
        request.x = x;
        request.y = y;
        request.lureDepth = d.lureDepth;
        request.lineClass = activeLineClass();
        const int32_t baitNumber = box ? box->activeBaitNumber() : -1;
        // No bait is sent as 255 instead of a negative number.
        request.baitNumber = baitNumber >= 0 ? baitNumber : 255;
        if (liveBait) {
            request.baitLife = liveBait->life();
            request.baitState = liveBait->state();
            request.baitActivity = liveBait->activity();
        }
        request.bigHole = view_->holeSize();
        // Read before checkNetwork() gets the client, so biteId comes from the answer as it stood
        // before that call. Without the flag the index is -1.
        const int32_t answerIndex = client->biteAnswer.flag ? client->biteAnswer.index : -1;
        if (bite.checkNetwork(client, request, liveBait)) biteId = answerIndex;
        return;
    }
    // Without a lake the callback stays empty, yet bite.check() is still called and the bite cycle
    // goes on.
    BiteCycle::BiteAsk ask;
    if (view_->hasLake())
        ask = [this](const TackleSetup& s, BiteResult* r) { view_->askBite(s, r); };
    // The setup is a member because tryHook() later takes the line class from it.
    fill_tackle_setup(&setup, &traits, box, liveBait, x, y, d.lureDepth, view_->holeSize());
    bite.check(ask, setup, liveBait);
}

void FishingStates::updateJigMotion(bool settle) {
    const uint32_t now = view_->gameTime();
    // While the rod settles, the jig motion restarts from the present time on each frame, and no
    // bite pull is computed.
    if (settle) {
        jig.reset(now);
        return;
    }
    jig.update(now, view_->jigPointY(), reelAngle, view_->jerkPeriod());
    // A null curve tells computeBitePull() that no bite is running.
    const BiteCurve* curve = bite.curveRunning() ? bite.curve : nullptr;
    jig.computeBitePull(curve, bite.sampleIndex, pull, view_->rodWeightFactor(bite.weight.get()),
                        bitePullFactor);
}

bool FishingStates::tryHook() {
    const int32_t r =
        bite.tryHook(setup.lineClass, networkClient(), mode == 1, view_->activeLiveBait());
    if (r != HOOK_HOOKED) return false;
    // Kept because sendCatchIfClient() sends this value together with biteId later, when the catch
    // is reported.
    hookValue = bite.catchProof;
    view_->setLureAnimation(2);
    return true;
}

bool FishingStates::strike(int32_t commands) {
    // True means the next state is settled and the handler should return. A line break outranks
    // everything. A lift or a strike tries to hook the fish; if that fails, a lift takes up the
    // empty lure while a strike has no effect.
    if (!(commands & FISHING_CMD_LINE_BREAK)) {
        if (!(commands & (FISHING_CMD_LIFT | FISHING_CMD_STRIKE))) return false;
        if (tryHook()) {
            nextState = FISHING_HOOKED;
            // The hooked fish's pull builds up over half a second while the bite's own share fades
            // to 0 below, so the load passes from one to the other without a jerk.
            start(PULL, pull, 1000, 500, &pull);
            view_->lineEntry().stop();
            rodToBase();
            start(FACTOR, bitePullFactor, 0, 800, &bitePullFactor, TIMER_CURVE_SINE_IN);
            view_->humanBeginTakeUp();
            return true;
        }
        if (!(commands & FISHING_CMD_LIFT)) return false;
        nextState = FISHING_LIFTING;
    } else {
        nextState = FISHING_HEAVY_LURE;
    }
    // Shared by the empty lift and the line break. Both next states run lift(), which waits for
    // the rod moves started here.
    view_->moveRodByInput(true, false);
    stop(FACTOR);
    rodToBase();
    view_->humanBeginTakeUp();
    return true;
}

bool FishingStates::weightCopiesAgree() {
    return bite.weight.agree();
}

bool FishingStates::checkWeightCopy() {
    // A mismatch sets g_quitNow and so ends the game; code that changes the weight has to keep all
    // its copies equal.
    if (weightCopiesAgree()) return true;
    g_quitNow = 1;
    return false;
}

bool FishingStates::addJigTravel(int32_t dy, bool rodHeld) {
    return strikeWindow.add(view_->gameTime(), dy, rodHeld, view_->screenHeight());
}

int32_t FishingStates::jigCommands(bool violentLift, bool rodHeld, bool fullBend) {
    // The roll is made only under a full bend or a violent lift, as the && skips it otherwise. It
    // comes before the strike test, so a broken line wins over a strike in the same frame.
    if ((fullBend || violentLift) &&
        lineBreak.roll(view_->gameTime(), activeLineClass(), activeWeightClass()))
        return FISHING_CMD_LINE_BREAK;
    if (strikeWindow.strike(rodHeld, view_->screenHeight())) return FISHING_CMD_STRIKE;
    return 0;
}

void FishingStates::sendCatchIfClient(int32_t forced) {
    // biteId was stored by checkBite() and hookValue by tryHook(); in a local game nothing is
    // sent.
    if (networkClient()) view_->sendCatch(biteId, hookValue, forced);
}

// ---- the frame ----

void FishingStates::update(const FishingFrame& frame) {
    mode = frame.mode;
    commands_ = frame.commands;
    // In modes other than 0 the depth input is replaced by 0.
    depthInput_ = mode == 0 ? frame.depthInput : 0;
    // The press is followed in every state, so that one held while a change
    // ran does not count as a new one, nor a new one go unseen.
    const bool freshBait = (commands_ & FISHING_CMD_FRESH_BAIT) != 0;
    // Has to be worked out before freshBaitHeld_ is updated. A button read as 0, 1, 1, 0, 1 over
    // five frames gives presses 0, 1, 0, 0, 1.
    freshBaitPress_ = freshBait && !freshBaitHeld_;
    freshBaitHeld_ = freshBait;
    if (!view_->hasIconMenu()) {
        debug_log_line("PANIC! ICE WIN lacks ICON MENU!");
        g_quitNow = 1;
        return;
    }
    // The two states left out make this call in their own handlers, with flags that depend on how
    // the rod is held.
    if (state != FISHING_ROD_MOVING && state != FISHING_TIP_TENSION)
        view_->moveRodByInput(true, false);
    runState();
    // Catches every way out of the fight in one place. TICK is also the clock of reelIn(), so a
    // leftover tick must not reach the next state.
    if (nextState != FISHING_FIGHT && state == FISHING_FIGHT) {
        stop(STEP);
        stop(TICK);
        fight.path.clear();
        // clear() alone keeps the vector's capacity; this asks for the memory to be given back.
        fight.path.shrink_to_fit();
    }
    // The order matters: previousState needs the old state before it is overwritten. The two
    // differ for one frame after a change, and a handler that leaves nextState alone stays where
    // it is.
    previousState = state;
    state = nextState;
    showTackleIcons();
}

void FishingStates::iconMenuReplaced() {
    // -1 matches neither shown nor hidden, so the call below sets the icons of the new menu even
    // if the state has not changed.
    tackleIconsShown_ = -1;
    showTackleIcons();
}

void FishingStates::showTackleIcons() {
    // The second test is a numeric range, so a state numbered between the lure panel and the
    // controller poke gets the icons too.
    const bool out = state == FISHING_READY || state == FISHING_READY_BAIT ||
                     (state >= FISHING_LURE_PANEL && state <= FISHING_POKE_CONTROLLER);
    // Runs every frame, but touches the icon menu only when the answer changes.
    if (tackleIconsShown_ == (out ? 1 : 0)) return;
    tackleIconsShown_ = out ? 1 : 0;
    for (int32_t item : {ICON_ITEM_LURE, ICON_ITEM_BAIT, ICON_ITEM_ROD})
        view_->setIconItemEnabled(item, out);
}

void FishingStates::runState() {
    // One handler runs per frame, chosen by state and not by nextState, so a change made in a
    // handler takes effect on the next frame.
    switch (state) {
    case FISHING_READY:
    case FISHING_READY_BAIT:
        ready();
        break;
    case FISHING_JIGGING:
        jigging();
        break;
    case FISHING_ROD_MOVING:
        rodMoving();
        break;
    case FISHING_ROD_RETURNING:
        rodReturning();
        break;
    case FISHING_SINKING:
        sinking();
        break;
    case FISHING_INTO_WATER:
        intoWater();
        break;
    case FISHING_SETTLING:
        settling();
        break;
    case FISHING_LIFTING:
        // An empty lift and a lure too heavy for the line share lift() and differ in the state
        // that follows.
        lift(FISHING_TAKING_UP);
        break;
    case FISHING_TAKING_UP:
        takingUp();
        break;
    case FISHING_OUT_OF_WATER:
        outOfWater();
        break;
    case FISHING_HOOKED:
        hooked();
        break;
    case FISHING_FIGHT:
        fighting();
        break;
    case FISHING_LANDING:
        landing();
        break;
    case FISHING_LURE_LOST:
        lureLost();
        break;
    case FISHING_LINE_SNAPPED:
        lineSnapped();
        break;
    case FISHING_TIP_TENSION:
        tipTension();
        break;
    case FISHING_ZONE_MOVE:
        zoneMove();
        break;
    case FISHING_DEPTH_MOVE:
        depthMove();
        break;
    case FISHING_LURE_PANEL:
        lurePanelOpen();
        break;
    case FISHING_LURE_CHANGE:
        lureChange();
        break;
    case FISHING_BAIT_PANEL:
        baitPanelOpen();
        break;
    case FISHING_FRESH_BAIT:
        freshBait();
        break;
    case FISHING_BAIT_CHANGE:
        baitChange();
        break;
    case FISHING_ROD_PANEL:
        rodPanelOpen();
        break;
    case FISHING_ROD_CHANGE:
        rodChange();
        break;
    case FISHING_POKE_POINTER:
        pokeWithPointer();
        break;
    case FISHING_POKE_CONTROLLER:
        pokeWithController();
        break;
    case FISHING_UNHOOKING:
        unhooking();
        break;
    case FISHING_PUTTING_BACK:
        puttingBack();
        break;
    case FISHING_FORCED_PULL:
        forcedPull();
        break;
    case FISHING_HEAVY_LURE:
        heavyLure();
        break;
    default:
        // -1 and the unused numbers: a state no frame could leave.
        debug_log_line("ERROR! Icewin state is invalid!");
        nextState = FISHING_READY;
        break;
    }
}

// ---- ready, starting to fish ----

void FishingStates::ready() {
    // The order sets the priority when several commands come together: start fishing, then the
    // tackle icons, then poking the bait, then fresh bait.
    if (commands_ & FISHING_CMD_ACTION) {
        startFishing();
        return;
    }
    if (tackleIcons(0)) return;
    if (state != FISHING_READY_BAIT) return;
    if (commands_ & FISHING_CMD_POKE_BAIT) {
        nextState = FISHING_POKE_POINTER;
    } else if (commands_ & FISHING_CMD_CONTROLLER_BAIT) {
        nextState = FISHING_POKE_CONTROLLER;
    } else if (freshBaitPress_) {
        freshBaitAsked();
    }
}

void FishingStates::freshBaitAsked() {
    TackleBox* box = view_->tackleBox();
    const Lure* lure = box ? box->activeLure() : nullptr;
    const BaitItem* bait = lure ? lure->bait : nullptr;
    // A bait that is not null implies a box, so the box is not tested again. No usable bait at all
    // gives one message; a bait out of stock while another kind is usable gives the other.
    if (!bait || bait->kind < 0 || box->firstUsableBait() < 0) {
        showNoBaitsLeft();
    } else if (!bait->hasStock()) {
        showNoBaitsSelectOther();
    } else {
        view_->startOverlay(1, 4000);
        nextState = FISHING_FRESH_BAIT;
    }
}

// The three tackle icons of states 1, 30, 20, 22 and 25; own is the icon
// that closes the open panel (0 in the ready states). True when one acted.
bool FishingStates::tackleIcons(int32_t own) {
    TackleBox* box = view_->tackleBox();
    // Action and close work like the panel's own icon. goInitial() chooses the ready state anew,
    // because the lure or bait may have changed while the panel was open.
    if (own && (commands_ & (own | FISHING_CMD_ACTION | FISHING_CMD_CLOSE_PANEL))) {
        goInitial();
        return true;
    }
    if (commands_ & FISHING_CMD_BAIT_ICON) {
        const Lure* lure = box ? box->activeLure() : nullptr;
        // Without a lure there is nothing to bait; false lets the caller go on as if no icon had
        // been pressed.
        if (!lure) return false;
        if (BaitPanel* panel = view_->baitPanel()) panel->updateButtons(lure);
        nextState = FISHING_BAIT_PANEL;
        return true;
    }
    if (commands_ & FISHING_CMD_LURE_ICON) {
        if (LurePanel* panel = view_->lurePanel(); panel && box)
            panel->selectTab(box->activeLureGroup());
        nextState = FISHING_LURE_PANEL;
        return true;
    }
    if (commands_ & FISHING_CMD_ROD_ICON) {
        nextState = FISHING_ROD_PANEL;
        return true;
    }
    return false;
}

void FishingStates::startFishing() {
    if (ClientRelay* client = view_->gameClient()) {
        // Clears an answer left from the last round, which checkBite() could otherwise take for a
        // new bite.
        client->biteAnswer.flag = 0;
        client->biteAnswer.index = -1;
    }
    TackleBox* box = view_->tackleBox();
    // The refusals return without touching nextState, so the view stays ready.
    if (!box || !box->activeLure()) {
        showSelectLureFirst();
        return;
    }
    if (view_->holeOutsideArea()) {
        showOutsideAreaNotAllowed();
        return;
    }
    markFishingGoals();
    FishingPose& p = view_->pose();
    // These moves form a timeline: the splash at 500 ms, the end of the placement and the start of
    // the bobbing at 600 ms, and the end of this pause, which begins the sinking, at 800 ms.
    poseSteps(800);
    start(LURE_X, p.base.lure[PLACE_X] + 200, p.base.lure[PLACE_X], 600, &p.current.lure[PLACE_X]);
    start(LURE_HEIGHT, p.current.lure[PLACE_HEIGHT] + 150, p.base.lure[PLACE_HEIGHT], 600,
          &p.current.lure[PLACE_HEIGHT]);
    // No output value: the slot serves purely as a delay.
    start(SPLASH, 0, 1, 500, nullptr);
    nextState = FISHING_INTO_WATER;
    view_->setIconItemShown(ICON_ITEM_TAKE_UP, true);
    view_->setIconItemShown(ICON_ITEM_START, false);
    bite.stop();
    bite.startWait();
    // state still holds the ready state left behind, since update() moves on to nextState only
    // after the handler.
    if (state == FISHING_READY_BAIT) {
        if (LiveBait* liveBait = view_->activeLiveBait()) liveBait->setInWater(true);
    }
    showLineWarnings();
    view_->humanResumeFishing();
}

// ---- into the water, sinking, settling ----

void FishingStates::intoWater() {
    bobAfterPlacement(600, 420);
    // Stopping the slot at once makes splash and ripple happen a single time.
    if (ended(SPLASH)) {
        stop(SPLASH);
        view_->playSplash();
        view_->startRipple(1);
    }
    // The pause from startFishing() has run out. The bobbing loops repeat until stopped, so they
    // have to be ended here or they would go on moving the lure.
    if (!running(ROD_X) && !running(ROD_HEIGHT)) {
        stopRod();
        stop(LURE_X);
        stop(LURE_HEIGHT);
        stop(BOB_X);
        stop(BOB_HEIGHT);
        stop(SPLASH);
        HoleDepths& d = view_->depths();
        d.lureDepth = 0;
        start(LURE_DEPTH, 0, jigStartDepth(), view_->sinkTime(), &d.lureDepth);
        nextState = FISHING_SINKING;
    }
    lineEntryTail();
}

void FishingStates::sinking() {
    HoleDepths& d = view_->depths();
    // Hooking a fish fades this factor to 0; put back here, it lets the next bite bend the rod
    // again.
    bitePullFactor = 1000;
    // The rod is not lifted first here: the lure is set to its base place at once and the take-up
    // starts directly.
    if (commands_ & FISHING_CMD_LIFT) {
        stop(LURE_DEPTH);
        nextState = FISHING_TAKING_UP;
        lureToBase();
        view_->humanBeginTakeUp();
    } else if (!running(LURE_DEPTH)) {
        stop(LURE_DEPTH);
        poseSteps(200);
        // The 200 ms pose move just started is the pause that settling() waits for.
        nextState = FISHING_SETTLING;
    } else if (depthInput_ != DEPTH_NOTHING && d.lureDepth > 50) {
        stop(LURE_DEPTH);
        // Depth input stops the sinking early, but only below 50 cm. Stopped at 80 cm, the view
        // depth becomes 100, the same gap of 20 as in jigStartDepth().
        d.setViewDepth(d.lureDepth + 20);
        poseSteps(200);
        nextState = FISHING_SETTLING;
    }
    lineEntryTail();
}

void FishingStates::settling() {
    view_->moveRodByInput(true, false);
    if (!running(ROD_X) && !running(ROD_HEIGHT)) {
        rodToRest(view_->rodReturnTime(true), true);
        view_->moveRodByInput(true, false);
        // A pause in the curve's slot: no bite is checked before it ends.
        if (g_gameTimer) {
            // The old entry is removed before its handle is overwritten, as nothing could remove
            // it afterwards.
            if (bite.curveTimer) g_gameTimer->remove(bite.curveTimer);
            bite.curve = nullptr;
            bite.curveTimer = g_gameTimer->add(0, 1, 1500, nullptr, TIMER_KEEP);
        }
        nextState = FISHING_ROD_RETURNING;
    }
    updateJigMotion(true);
    lineEntryTail();
}

// ---- jigging ----

void FishingStates::jigging() {
    // Comes first so that the bite check below works with the depth that follows from the rod's
    // present pose.
    view_->lureDepthFromRod();
    const int32_t held = view_->inputMode();
    if (mode == 0) {
        if (held == ROD_HELD_TIP || held == ROD_HELD_CONTROLLER_TIP)
            nextState = FISHING_TIP_TENSION;
        else if (held == ROD_HELD_POINTER || held == ROD_HELD_CONTROLLER)
            nextState = FISHING_ROD_MOVING;
    }
    // Overrules the hold chosen above, and leaves before a new bite can be checked in the same
    // frame.
    if (strike(commands_)) return;
    checkBite();
    lineEntryTail();
    updateJigMotion(false);
    HoleDepths& d = view_->depths();
    if (depthInput_ == DEPTH_UP_CLICKED || depthInput_ == DEPTH_DOWN_CLICKED) {
        const int32_t zone =
            depthInput_ == DEPTH_UP_CLICKED ? d.zoneUp(d.zone) : d.zoneDown(d.zone);
        // At the top or bottom zone the step gives the same zone, and the click does nothing.
        if (zone != d.zone) {
            // The message is made before setViewDepth(), so it gets the old zone even if that call
            // moves d.zone on.
            showZoneChange(d.zone, zone);
            d.setViewDepth(ice_win_zone_view_depth(d.holeDepth, zone));
            nextState = FISHING_ZONE_MOVE;
        }
    } else if ((depthInput_ == DEPTH_RAISE || depthInput_ == DEPTH_LOWER) &&
               view_->depthDragAllowed()) {
        // Remembered because depthInput_ is replaced every frame, while depthMove() needs the
        // direction it began with.
        depthDirection_ = depthInput_;
        nextState = FISHING_DEPTH_MOVE;
    }
}

void FishingStates::rodMoving() {
    view_->lureDepthFromRod();
    if (strike(commands_)) return;
    const int32_t held = view_->inputMode();
    // Letting go, or changing to the controller's tip hold, sends the rod back to rest; any other
    // hold keeps it following the input.
    if (held == ROD_HELD_NOT || held == ROD_HELD_CONTROLLER_TIP) {
        rodToRest(view_->rodReturnTime(false), false);
        view_->moveRodByInput(true, false);
        nextState = FISHING_ROD_RETURNING;
    } else {
        view_->moveRodByInput(false, false);
    }
    checkBite();
    updateJigMotion(false);
    lineEntryTail();
}

void FishingStates::rodReturning() {
    view_->lureDepthFromRod();
    if (strike(commands_)) return;
    if (!running(ROD_HEIGHT) && !running(ROD_TURN) && !running(ROD_TILT)) {
        stopRod();
        nextState = FISHING_JIGGING;
    }
    // Tested after the arrival, so taking hold with the pointer wins in the same frame. Other
    // holds wait until jigging() sees them.
    if (view_->inputMode() == ROD_HELD_POINTER) {
        stopRod();
        nextState = FISHING_ROD_MOVING;
    }
    checkBite();
    lineEntryTail();
    updateJigMotion(false);
}

void FishingStates::tipTension() {
    const int32_t held = view_->inputMode();
    // strike() is not called in this state, so lift and strike commands take effect only after the
    // return to jigging.
    if (held == ROD_HELD_NOT || held == ROD_HELD_CONTROLLER) {
        nextState = FISHING_JIGGING;
        view_->moveRodByInput(true, false);
    } else {
        view_->moveRodByInput(false, true);
    }
    checkBite();
    lineEntryTail();
}

// ---- moving the lure ----

void FishingStates::zoneMove() {
    HoleDepths& d = view_->depths();
    // The target was set by jigging() before the change of state; the move is started once, on the
    // first frame.
    if (entering()) animateDepth(d.viewDepth, 1.3, 1.0);
    checkBite();
    lineEntryTail();
    updateJigMotion(false);
    if (view_->inputMode() != ROD_HELD_NOT) {
        stop(LURE_DEPTH);
        stop(REEL);
        stop(REEL_SPEED);
        nextState = FISHING_JIGGING;
        // Taking the rod breaks the move off where the lure is, so the view depth is brought to
        // that depth instead of the zone's.
        d.setViewDepth(d.lureDepth);
    } else if (depthInput_ == DEPTH_RAISE || depthInput_ == DEPTH_LOWER) {
        stop(LURE_DEPTH);
        stop(REEL);
        depthDirection_ = depthInput_;
        nextState = FISHING_DEPTH_MOVE;
    } else if (!running(LURE_DEPTH)) {
        stop(LURE_DEPTH);
        stop(REEL);
        nextState = FISHING_JIGGING;
    }
}

void FishingStates::depthMove() {
    HoleDepths& d = view_->depths();
    if (entering()) {
        // Lowering in a hole 300 cm deep aims at 295 and raising at 50. In a hole of 40 cm raising
        // aims at 35, and in one of 3 cm both aim at 0.
        const bool lowering = depthDirection_ == DEPTH_LOWER;
        // Within the hole, also where it is shallower than 50 cm.
        const int32_t target =
            std::clamp(lowering ? d.holeDepth - 5 : 50, 0, std::max(0, d.holeDepth - 5));
        // With 20 cm or less to go there is no move, and the view depth stays as it was.
        if (std::abs(d.lureDepth - target) <= 20) {
            nextState = FISHING_JIGGING;
            return;
        }
        d.setViewDepth(target);
        animateDepth(target, 1.3, lowering ? 0.78 : 1.0);
        // The reel speed dies away from 200 in 200 ms, the start value serving as the duration as
        // well.
        start(REEL_SPEED, 200, 0, 200, &reelSpeed);
    }
    checkBite();
    lineEntryTail();
    updateJigMotion(false);
    // While the same button is held and more than 20 cm remain, each finished decay is followed by
    // another, starting from 400 at the most.
    if (ended(REEL_SPEED) && depthInput_ == depthDirection_ &&
        std::abs(d.lureDepth - d.viewDepth) > 20) {
        const int32_t from = std::min(reelSpeed + 200, 400);
        start(REEL_SPEED, from, 0, from, &reelSpeed);
    }
    if (!running(LURE_DEPTH)) {
        stop(LURE_DEPTH);
        stop(REEL);
        stop(REEL_SPEED);
        // A decay stopped part-way could leave a speed above 0.
        reelSpeed = 0;
        nextState = FISHING_JIGGING;
        d.setViewDepth(d.lureDepth);
    }
}

// ---- taking up ----

// States 9 and 35: the rod's lift to the base set, then the take-up.
void FishingStates::lift(int32_t then) {
    view_->lureDepthFromRod();
    // Waits for the three moves of rodToBase(); only then is the lure put to its base place and
    // the reeling state entered.
    if (!running(ROD_HEIGHT) && !running(ROD_TURN) && !running(ROD_TILT)) {
        stopRod();
        lureToBase();
        nextState = then;
    }
    lineEntryTail();
}

// Reeling the line in: its entry point goes to the lure's line point, the
// lure depth to 0 over ms, and a reel step is taken every 200 ms.
void FishingStates::startReeling(int32_t steps, int32_t ms) {
    HoleDepths& d = view_->depths();
    reelSteps_ = steps;
    // The entry point takes 10 ms per cm, separately from ms, so it can arrive before or after the
    // lure.
    moveLineToLurePoint(d.lureDepth * 10);
    start(LURE_DEPTH, d.lureDepth, 0, ms, &d.lureDepth);
    start(TICK, 0, 1, 200, nullptr);
}

// One frame of reeling, the rod swaying at each step; true once the last
// step is taken and the lure is at the surface.
bool FishingStates::reelIn() {
    // Ticks are noticed once a frame and restarted by hand, so a step lasts 200 ms plus whatever
    // is left of the frame.
    if (ended(TICK)) {
        sway();
        --reelSteps_;
        start(TICK, 0, 1, 200, nullptr);
    }
    if (reelSteps_ > 0) return false;
    stop(TICK);
    stop(LURE_DEPTH);
    // The step count decides the end, not the depth timer, so the depth is set to exactly 0 here.
    view_->depths().lureDepth = 0;
    return true;
}

void FishingStates::takingUp() {
    HoleDepths& d = view_->depths();
    // Action breaks off the take-up and lets the lure sink again from where it is. The tick and
    // the line moves must stop, or lineEntryTail() would leave the entry point to them.
    if (commands_ & FISHING_CMD_ACTION) {
        stop(TICK);
        stop(LINE_X);
        stop(LINE_Y);
        start(LURE_DEPTH, d.lureDepth, jigStartDepth(), view_->sinkTime(), &d.lureDepth);
        view_->humanResumeFishing();
        nextState = FISHING_SINKING;
        return;
    }
    if (entering()) {
        // From 110 cm this gives 4.4 + 3, cut to 7 steps. The depth reaches 0 after 1200 ms, one
        // step before the seventh tick ends.
        const int32_t steps = static_cast<int32_t>(d.lureDepth * 0.04 + 3);
        startReeling(steps, (steps - 1) * 200);
    }
    if (reelIn()) {
        // Ends the last sway, which could otherwise still be turning the rod.
        stop(ROD_TURN);
        view_->playSplash();
        FishingPose& p = view_->pose();
        start(LURE_HEIGHT, p.current.lure[PLACE_HEIGHT], view_->holeSize() ? -2270 : -2240, 1000,
              &p.current.lure[PLACE_HEIGHT]);
        view_->startRipple(-1);
        nextState = FISHING_OUT_OF_WATER;
    }
}

void FishingStates::outOfWater() {
    if (entering()) {
        // Undoes the setting made in startFishing().
        if (LiveBait* liveBait = view_->activeLiveBait()) liveBait->setInWater(false);
        view_->setLureAnimation(0);
    }
    // The lure's rise, started at the end of takingUp(), is the clock of this state.
    if (!running(LURE_HEIGHT)) {
        removeTimers();
        goInitial();
        view_->humanEndTakeUp();
        if (mode == 0) resetIconMenu();
    }
}

// The take-up button back to the start button, the way back open.
void FishingStates::resetIconMenu() {
    view_->setIconItemShown(ICON_ITEM_TAKE_UP, false);
    view_->setIconItemShown(ICON_ITEM_START, true);
    view_->setIconItemEnabled(ICON_ITEM_BACK, true);
}

// ---- losses ----

void FishingStates::heavyLure() {
    if (entering()) {
        // The lure is reported now, while the box still names it as active; lureLost() removes it
        // later.
        if (networkClient()) {
            TackleBox* box = view_->tackleBox();
            view_->sendLureLost(box ? box->activeLureGroup() : -1,
                                box ? box->activeLureIndex() : -1);
        }
        showLureTooHeavy();
        if (DepthBar* bar = view_->depthBar()) bar->showMarker = false;
        // lureWeight() gives access to the value itself, so this sets the weight to 0 from here
        // on.
        view_->lureWeight() = 0.0;
    }
    lift(FISHING_LINE_SNAPPED);
}

void FishingStates::lineSnapped() {
    HoleDepths& d = view_->depths();
    if (entering()) {
        if (DepthBar* bar = view_->depthBar()) bar->showMarker = false;
        // Quicker than a normal take-up: 110 cm gives 3.08, cut to 3 steps with the depth at 0
        // after 400 ms. At the surface there is still one step, so that reelIn() has a tick to
        // finish on.
        const int32_t steps = std::max(1, static_cast<int32_t>(d.lureDepth * 0.04 * 0.7));
        startReeling(steps, steps * 200 - 200);
    }
    if (reelIn()) {
        nextState = FISHING_LURE_LOST;
        if (DepthBar* bar = view_->depthBar()) bar->showMarker = true;
        return;
    }
    lineEntryTail();
}

void FishingStates::lureLost() {
    FishingPose& p = view_->pose();
    LineEntry& e = view_->lineEntry();
    if (entering()) {
        stop(LINE_X);
        stop(LINE_Y);
        // As in moveLineToLurePoint(), the entry point's own timers must not work against the LINE
        // slots.
        e.stop();
        start(LINE_X, e.x, e.x + random_int(200) - 100, 3300, &e.x);
        start(LINE_Y, e.y, e.y - 400, 3300, &e.y);
        // The loose line end drifts up while the slack grows. All three moves take 3300 ms, and
        // this one is the clock tested below.
        start(SLACK, 0, 1000, 3300, &p.slack);
    }
    if (running(SLACK)) return;
    lureRestInHole();
    TackleBox* box = view_->tackleBox();
    if (box) {
        // The panel and icons are updated after the removal, so they show what the box names as
        // active now.
        box->removeLure(box->activeLureGroup(), box->activeLureIndex());
        if (LurePanel* panel = view_->lurePanel()) panel->refresh(box);
        view_->setLureIcon(box->activeLureGroup(), box->activeLureIndex());
        view_->setBaitIcon(box->activeBaitNumber());
    }
    p.slack = 0;
    removeTimers();
    // Follows the removal too, because the ready state depends on the lure that is active now.
    goInitial();
    view_->humanEndTakeUp();
    if (LiveBait* liveBait = view_->activeLiveBait()) liveBait->setInWater(false);
    if (mode == 0) resetIconMenu();
    view_->setLureAnimation(0);
}

// ---- messages ----

void FishingStates::showFishGotAway() {
    // These helpers tie one event to its text number, colour and flag, so the handlers need to
    // name only the event.
    view_->showMessage(1306, FISHING_TEXT_DARK_RED, false);
}
void FishingStates::showNoBaitsLeft() {
    view_->showMessage(1325, FISHING_TEXT_GREEN, true);
}
void FishingStates::showNoBaitsSelectOther() {
    view_->showMessage(1324, FISHING_TEXT_GREEN, true);
}
void FishingStates::showTooSmallReleased() {
    view_->showMessage(1309, FISHING_TEXT_GREEN, false);
}
void FishingStates::showCaughtOutsideArea() {
    view_->showMessage(1443, FISHING_TEXT_GREEN, false);
}
void FishingStates::showWaitUnhooking() {
    view_->showMessage(1352, FISHING_TEXT_GREEN, false);
}
void FishingStates::showOutsideAreaNotAllowed() {
    view_->showMessage(1442, FISHING_TEXT_GREEN, false);
}
void FishingStates::showSelectLureFirst() {
    view_->showMessage(1321, FISHING_TEXT_GREEN, false);
}
void FishingStates::showSelectingAnotherRod() {
    view_->showMessage(1322, FISHING_TEXT_GREEN, false);
}
void FishingStates::showDisconnectingLure() {
    view_->showMessage(1323, FISHING_TEXT_GREEN, false);
}
void FishingStates::showFishSnappedLine() {
    view_->showMessage(1307, FISHING_TEXT_RED, false);
}
void FishingStates::showLineSnappedLureLost() {
    view_->showMessage(1385, FISHING_TEXT_RED, false);
}
void FishingStates::showGotFishUp() {
    view_->showMessage(1386, FISHING_TEXT_GREEN, false);
}
void FishingStates::showHoldToPullUp() {
    view_->showMessage(1376, FISHING_TEXT_GREEN, true);
}
void FishingStates::showPullingUp() {
    view_->showMessage(1377, FISHING_TEXT_GREEN, true);
}
void FishingStates::showTooBigForHole() {
    view_->showMessage(1384, FISHING_TEXT_GREEN, true);
    // The second message uses the same text as showPullingUp().
    view_->showMessage(1377, FISHING_TEXT_GREEN, true);
}
void FishingStates::showLureTooHeavy() {
    view_->showMessage(1308, FISHING_TEXT_RED, true);
}

void FishingStates::showZoneChange(int32_t fromZone, int32_t toZone) {
    if (fromZone == toZone) return;
    int32_t text = 1375;
    if (toZone == VIEW_ZONE_UPPER)
        text = 1372;
    else if (toZone == VIEW_ZONE_MIDDLE)
        text = fromZone == VIEW_ZONE_BOTTOM ? 1373 : 1374;
    view_->showMessage(text, FISHING_TEXT_GREEN, false);
}

void FishingStates::showLineWarnings() {
    int32_t extra = 0;
    const double factor = line_lure_weight_factor(activeLineClass(), activeWeightClass(), &extra);
    // A factor of 1 or more gives no warning, 0.7 gives 1338 and 0.5 gives 1339. The extra value
    // is judged separately, so two warnings can appear together.
    if (factor < 1.0) view_->showHudText(factor >= 0.65 ? 1338 : 1339, FISHING_TEXT_RED);
    if (extra > 0) view_->showHudText(1340, FISHING_TEXT_RED);
}
