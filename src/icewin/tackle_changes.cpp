// The tackle changes at the hole while the lure is out of the water: the
// lure, bait and rod panels, a fresh bait on the hook and handling the
// live bait with the pointer or the external controller. The changes
// themselves run on the view's sidebar worker behind the HUD clock's
// action overlay; these states only wait for both before they finish.

#include <algorithm>

#include "career/challenge/challenge_game.h"
#include "icewin/fishing_states.h"
#include "icewin/fishing_view.h"
#include "icewin/tackle_panels.h"
#include "tackle/live_bait.h"
#include "tackle/tackle_box.h"

namespace {

// Overlay faces and lengths of the changes.
constexpr int32_t FACE_LURE = 0, FACE_BAIT = 1, FACE_ROD = 2;
// The overlay length is the least time a change takes, because the change states wait for it even
// when the worker is done sooner. A lure taken off another rod gets 10 s instead of 7.
constexpr int32_t LURE_CHANGE_MS = 7000, LURE_FROM_ROD_MS = 10000;
constexpr int32_t BAIT_CHANGE_MS = 4000, ROD_CHANGE_MS = 2500;

// The live bait's picture origin relative to the view's corner.
void bait_picture_origin(int32_t screenWidth, int32_t* x, int32_t* y) {
    // Tested from the widest down, so a width between two steps takes the lower one's origin: 1600
    // gives (480, 143).
    if (screenWidth >= 1920) {
        *x = 720;
        *y = 214;
    } else if (screenWidth >= 1280) {
        *x = 480;
        *y = 143;
    } else {
        *x = 247;
        *y = 110;
    }
}

} // namespace

// ---- challenge goals ----

// The tackle goals of the level being played, reported as challenge events.
void FishingStates::markGoalKind(int32_t kind) {
    ChallengeLevel* level = view_->challengeLevel();
    if (!level) return;
    const int32_t code = kind == GOAL_LURE_CHANGED   ? CHALLENGE_EVENT_LURE_CHANGED
                         : kind == GOAL_BAIT_CHANGED ? CHALLENGE_EVENT_BAIT_CHANGED
                         : kind == GOAL_ROD_CHANGED  ? CHALLENGE_EVENT_ROD_CHANGED
                                                     : CHALLENGE_EVENT_FISHING_STARTED;
    level->reportEvent(code, 0, nullptr, 0);
}

// Reports the start of fishing and then, as a second event, the number of the bait in use. The
// second needs a level, a tackle box and an active bait whose kind is not negative.
void FishingStates::markFishingGoals() {
    markGoalKind(GOAL_STARTED_FISHING);
    ChallengeLevel* level = view_->challengeLevel();
    TackleBox* box = view_->tackleBox();
    const BaitItem* bait = box ? box->activeBait() : nullptr;
    if (!level || !bait || bait->kind < 0) return;
    level->reportEvent(CHALLENGE_EVENT_BAIT_TRIED, bait->number, nullptr, 0);
}

// ---- panels ----

// A chosen item starts its change on the worker behind the clock's overlay.
void FishingStates::startChange(int32_t* result, int32_t face, int32_t ms, int32_t workerMode,
                                int32_t next) {
    view_->startOverlay(face, ms);
    *result = PANEL_NOTHING;
    // The mode picks the worker's job: 1 comes with lure changes, 2 with rods and 3 with baits.
    // nextState names the state that waits for it.
    view_->startSidebarWorker(workerMode);
    nextState = next;
}

void FishingStates::closePanel(int32_t* result) {
    *result = PANEL_NOTHING;
    goInitial();
}

// Turns the panel's result into a lure change, a switch of rods or a return. The paths that act
// break out to the line clearing the result, so one choice starts one change.
void FishingStates::lurePanelOpen() {
    if (tackleIcons(FISHING_CMD_LURE_ICON)) return;
    LurePanel* panel = view_->lurePanel();
    TackleBox* box = view_->tackleBox();
    if (!panel || !box) return;
    const int32_t group = panel->shownTab, index = panel->chosenLure;
    const int32_t carrier = box->rodOfLure(group, index);
    switch (panel->result) {
    case LURE_PANEL_PUT_ON:
    case LURE_PANEL_MIRRORED:
        view_->setLureChoice(panel->result == LURE_PANEL_PUT_ON ? 1 : 0);
        if (carrier < 0) {
            view_->startOverlay(FACE_LURE, LURE_CHANGE_MS);
        } else {
            showDisconnectingLure();
            view_->startOverlay(FACE_LURE, LURE_FROM_ROD_MS);
        }
        view_->startSidebarWorker(1);
        nextState = FISHING_LURE_CHANGE;
        break;
    case LURE_PANEL_TO_ROD:
        if (carrier < 0) {
            goInitial();
            break;
        }
        showSelectingAnotherRod();
        view_->startOverlay(FACE_ROD, ROD_CHANGE_MS);
        // The carrier's button becomes the chosen one before the worker starts, as if the player
        // had picked that rod in the rod panel.
        if (RodPanel* rods = view_->rodPanel()) rods->selectRod(carrier);
        view_->startSidebarWorker(2);
        nextState = FISHING_ROD_CHANGE;
        break;
    case LURE_PANEL_CLOSE:
        goInitial();
        break;
    default:
        return; // 3 and 4 are no result
    }
    panel->result = PANEL_NOTHING;
}

void FishingStates::lureChange() {
    // Polled step by step until both are over, since either the worker or the overlay may finish
    // last.
    if (!view_->sidebarWorkerDone() || !view_->overlayFinished()) return;
    markGoalKind(GOAL_LURE_CHANGED);
    if (networkClient()) view_->sendBaitUsage();
    view_->finishSidebarUpdate();
    TackleBox* box = view_->tackleBox();
    if (LurePanel* panel = view_->lurePanel())
        view_->setLureIcon(panel->shownTab, panel->chosenLure);
    view_->setBaitIcon(box ? box->activeBaitNumber() : -1);
    goInitial();
}

// ---- baits ----

void FishingStates::baitPanelOpen() {
    if (tackleIcons(FISHING_CMD_BAIT_ICON)) return;
    BaitPanel* panel = view_->baitPanel();
    if (!panel) return;
    if (panel->result == BAIT_PANEL_CHOSEN) {
        view_->humanSpeakBait(panel->chosenBait());
        startChange(&panel->result, FACE_BAIT, BAIT_CHANGE_MS, 3, FISHING_BAIT_CHANGE);
    } else if (panel->result == BAIT_PANEL_CLOSE) {
        closePanel(&panel->result);
    }
}

void FishingStates::freshBait() {
    // No worker check here, unlike in the change states: the overlay alone holds back the fresh
    // bait.
    if (!view_->overlayFinished()) return;
    view_->useBait();
    if (networkClient()) view_->sendBaitUsage();
    view_->finishSidebarUpdate();
    goInitial();
}

void FishingStates::baitChange() {
    if (!view_->sidebarWorkerDone() || !view_->overlayFinished()) return;
    markGoalKind(GOAL_BAIT_CHANGED);
    TackleBox* box = view_->tackleBox();
    BaitPanel* panel = view_->baitPanel();
    // A missing panel gives -1, and so does a chosen item without a bait; then no bait is
    // selected, yet useBait below still runs.
    const int32_t chosen = panel ? panel->chosenBait() : -1;
    if (box && chosen >= 0 && chosen != box->activeBaitNumber()) {
        box->selectBait(chosen);
        view_->setBaitIcon(chosen);
    }
    // The same bait again is not selected anew, but a fresh one goes on.
    view_->useBait();
    if (networkClient()) view_->sendBaitUsage();
    view_->finishSidebarUpdate();
    goInitial();
}

// ---- rods ----

void FishingStates::rodPanelOpen() {
    if (tackleIcons(FISHING_CMD_ROD_ICON)) return;
    RodPanel* panel = view_->rodPanel();
    if (!panel) return;
    if (panel->result == ROD_PANEL_CHOSEN)
        startChange(&panel->result, FACE_ROD, ROD_CHANGE_MS, 2, FISHING_ROD_CHANGE);
    else if (panel->result == ROD_PANEL_CLOSE)
        closePanel(&panel->result);
}

void FishingStates::rodChange() {
    if (!view_->sidebarWorkerDone() || !view_->overlayFinished()) return;
    markGoalKind(GOAL_ROD_CHANGED);
    view_->finishSidebarUpdate();
    // A rod brings its own lure and bait, so all three icons are read anew from the box.
    if (TackleBox* box = view_->tackleBox()) {
        view_->setRodIcon(box->activeRod);
        view_->setLureIcon(box->activeLureGroup(), box->activeLureIndex());
        view_->setBaitIcon(box->activeBaitNumber());
    }
    goInitial();
}

// ---- the live bait in the hand ----

void FishingStates::pokeWithPointer() {
    int32_t ox = 0, oy = 0, x = 0, y = 0;
    bait_picture_origin(view_->screenWidth(), &ox, &oy);
    view_->pointerPosition(&x, &y);
    x -= view_->viewLeft() + ox;
    y -= view_->viewTop() + oy;
    // The position on entry is the start of the stroke. Both ends are relative to the bait
    // picture, so the first step finds no movement and waits.
    if (entering()) {
        pokeX_ = x;
        pokeY_ = y;
    }
    if (!view_->pointerButtonHeld()) {
        goInitial();
        return;
    }
    if (x == pokeX_ && y == pokeY_) return;
    if (LiveBait* liveBait = view_->activeLiveBait()) {
        // The bait is poked at the middle of the stroke, with the vector pointing back to its
        // start: from (100, 60) to (110, 64) that is (105, 62) and (-10, -4). The curl is held
        // within 30 either way.
        const double curl =
            liveBait->poke((x + pokeX_) / 2, (y + pokeY_) / 2, pokeX_ - x, pokeY_ - y);
        liveBait->addCurl(std::clamp(curl, -30.0, 30.0));
    }
    goInitial();
}

void FishingStates::pokeWithController() {
    if (!view_->controllerActive()) {
        goInitial();
        return;
    }
    // The reading on entry is the zero point, so what counts is the change since then and not the
    // controller's absolute position.
    if (entering()) controllerStart_ = view_->controllerReading();
    // The curl is added on every step while the state lasts, a tenth of the change in reading: 150
    // gives 15, and from 300 on a step adds no more than 30.
    if (LiveBait* liveBait = view_->activeLiveBait())
        liveBait->addCurl(
            std::clamp((view_->controllerReading() - controllerStart_) * 0.1, -30.0, 30.0));
    if (!(commands_ & FISHING_CMD_CONTROLLER_BAIT)) goInitial();
}
