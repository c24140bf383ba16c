// The hole view's hands: how the pointer, the keys, the icon menu and the
// external rod are read into command bits every frame, how they move the
// rod, how the rod's motion jerks the lure and loads the tip, the bite
// cycle, the strike and the line's water-entry point; and the frame step
// around the fishing machine.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "icewin/depth_bar.h"
#include "icewin/external_controller.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "icewin/rod_model.h"
#include "lake/bite_curve.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/network_relay.h"
#include "render/hier_obj.h"
#include "render/render_state.h"
#include "tackle/live_bait.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

// Named keys reach the queue as KEY_SPECIAL_BASE plus a code, so the Space test in
// readFishingInput adds the two.
constexpr int32_t VK_SPACE = 0x20;
// How far round the drawn rod (pixels at the small screen's scale) a press
// still takes hold of it.
constexpr int32_t ROD_HOLD_REACH = 30;

// Gives -1 when there is no box or no rod in the active slot; move_rod_pose then falls through to
// the common tilt limit, because -1 matches none of its special types.
int32_t rod_type_of(TackleBox* box) {
    RodSlot* r = box ? box->rod(box->activeRod) : nullptr;
    return r ? r->rodType : -1;
}

int32_t line_class_of(TackleBox* box) {
    RodSlot* r = box ? box->rod(box->activeRod) : nullptr;
    return r ? r->lineClass : 0;
}

// The controller when one is connected and active, else null (no object
// is made just to ask).
ExternalController* active_controller() {
    ExternalController* c = g_externalController;
    if (!c) return nullptr;
    return c->buttons().active ? c : nullptr;
}

ScreenPoint screen_point(const RodPoint& p) {
    return {p.x, p.y};
}

} // namespace

// Gathers the pointer, the drawn rod and the controller into one frame and lets ice_win_input_mode
// decide. The answer is kept in lastInputMode and handed back on the next call, which is how a
// hold outlives the pointer leaving the rod; moveRodByInput also reads it to choose its source.
int32_t IceWin::inputMode() {
    RodInputFrame in;
    in.buttonDown = g_leftHeld || g_rightHeld;
    in.pointerX = g_pointerX;
    in.pointerY = g_pointerY;
    if (rod) {
        RodPoint tipEnd, guide, basePoint;
        rod->screenPoints(&tipEnd, &guide, &basePoint);
        in.tipEndX = tipEnd.x;
        in.tipEndY = tipEnd.y;
        in.tipKind = rod->tip ? rod->tip->kind : 0;
        // The rod is held where it is drawn: the box around its butt, guide
        // and tip with a hand's reach round them, cut to the view's frame.
        if (tipEnd.x || tipEnd.y) {
            // The reach grows with the screen: at a width of 1280 it is 30 * 1.55 = 46.5, cut to
            // 46 pixels.
            const int32_t reach =
                static_cast<int32_t>(ROD_HOLD_REACH * ice_win_screen_scale(screenWidth()));
            const int32_t xs[3] = {tipEnd.x, guide.x, basePoint.x};
            const int32_t ys[3] = {tipEnd.y, guide.y, basePoint.y};
            in.rodLeft = std::max(*std::min_element(xs, xs + 3) - reach, viewX);
            in.rodRight =
                std::min(*std::max_element(xs, xs + 3) + reach, viewX + pictures.viewWidth);
            in.rodTop = std::max(*std::min_element(ys, ys + 3) - reach, viewY);
            in.rodBottom =
                std::min(*std::max_element(ys, ys + 3) + reach, viewY + pictures.viewHeight);
            // Cutting to the frame can leave nothing of a rod drawn outside the view. The box then
            // counts as unknown and ice_win_input_mode uses its fixed rectangle instead.
            in.rodBoxKnown = in.rodLeft < in.rodRight && in.rodTop < in.rodBottom;
        }
    }
    if (ExternalController* c = active_controller()) {
        in.controllerActive = true;
        in.controllerButton2 = c->button2() != 0;
    }
    lastInputMode =
        ice_win_input_mode(in, lastInputMode, viewX, viewY, ice_win_screen_scale(screenWidth()));
    return lastInputMode;
}

// Moves the rod by the difference between this call's position and the one stored by the last
// call. With reset set it only stores the positions, so the next call starts from here without a
// jump.
void IceWin::moveRodByInput(bool reset, bool tipTensionFromHands) {
    const bool controller =
        lastInputMode == ROD_HELD_CONTROLLER || lastInputMode == ROD_HELD_CONTROLLER_TIP;
    int32_t cx = 0, cy = 0;
    if (ExternalController* c = active_controller()) c->interpolatedXY(&cx, &cy);
    int32_t dx, dy;
    if (controller) {
        dx = cx - previousControllerX;
        dy = cy - previousControllerY;
    } else {
        dx = g_pointerX - previousPointerX;
        dy = g_pointerY - previousPointerY;
    }
    // Both sources are stored whichever one moved the rod, so a change between pointer and
    // controller does not apply travel that built up in the meantime. This has to come before the
    // reset return.
    previousControllerX = cx;
    previousControllerY = cy;
    previousPointerX = g_pointerX;
    previousPointerY = g_pointerY;
    if (reset) return;
    if (tipTensionFromHands || nextState == 17) {
        // Moving left tightens the tip by 2 for each pixel: from 50, a dx of -10 gives 70. The
        // range is 0 to 100, and the rod pose is left alone on this path.
        setTipTension(std::clamp(tipTension() - 2 * dx, 0, 100));
        if (rod) {
            rod->setTipTension(tipTension());
            rod->rebuild();
        }
        return;
    }
    // No drag lock in this input layer: dragging is the left button alone.
    const bool dragging = !g_rightHeld && g_leftHeld;
    RodPose p{pose.x, pose.height, pose.z, pose.turn, pose.tilt, pose.roll};
    move_rod_pose(&p, dx, dy, dragging, rod_type_of(tackle()));
    // Only these three are copied back, since move_rod_pose changes no other part of the pose.
    pose.height = p.height;
    pose.turn = p.turn;
    pose.tilt = p.tilt;
}

void IceWin::updateJigMotion(bool reset) {
    machine->updateJigMotion(reset);
}

void IceWin::rumble() {
    TackleBox* box = tackle();
    const Lure* lure = box ? box->activeLure() : nullptr;
    // The pulse is worked out even with no controller present, so that the interval kept inside
    // jig.rumble goes on advancing. A lure counts only in the fishing state, and the null lure is
    // covered by a weight class of 0.
    const int32_t pulse = jig.rumble(g_gameTime.load(), state == ICE_STATE_FISHING && lure,
                                     lure ? lure->weightClass : 0);
    if (pulse > 0 && g_externalController) g_externalController->rumble(pulse);
}

void IceWin::checkBite() {
    machine->checkBite();
}

bool IceWin::tryHook() {
    return machine->tryHook();
}

bool IceWin::strike(int32_t commands) {
    return machine->strike(commands);
}

// The icon under a left click this frame, -1 for none (the menu's click
// answer is the kind of click, not the item).
int32_t IceWin::iconClicked() {
    if (!iconMenu) return -1;
    return iconMenu->clicked() == 1 ? iconMenu->hovered : -1;
}

// Turns the pointer over the bait picture into one command, or 0. The order decides: a held left
// button on the live bait pokes it, then the pointer must be inside the picture, then the right
// button asks for fresh bait at once, and only then are left releases counted.
int32_t IceWin::baitInput(int32_t px, int32_t py) {
    const int32_t w = screenWidth();
    const int32_t bx = (w >= 1920 ? 720 : w >= 1280 ? 480 : 247) + sideOffset;
    const int32_t by = (w >= 1920 ? 214 : w >= 1280 ? 143 : 110) + (viewY - viewTop());
    LiveBait* live = activeLiveBait();
    if (g_leftHeld && live && live->hitTest(px - bx, py - by)) return ICE_CMD_POKE_BAIT;
    if (!(px > bx + 11 && px < bx + 178 && py > by + 11 && py < by + 140)) return 0;
    if (g_rightHeld) return ICE_CMD_FRESH_BAIT;
    if (!g_leftButton.released) return 0;
    // A dead live bait is replaced on a single release, without the count below.
    if (live && live->life() == 0) return ICE_CMD_FRESH_BAIT;
    const int32_t travel =
        std::abs(g_pointerX - previousPointerX) + std::abs(g_pointerY - previousPointerY);
    if (travel > 15) {
        baitReleaseCount = 0;
        return 0;
    }
    const uint32_t now = g_gameTime.load();
    // The 700 ms run from the first release, not from the latest one. Releases at 1000 and 1600
    // count as two; releases at 1000 and 1750 do not, and the second begins a new count at one.
    if (baitReleaseCount == 0 || now - baitFirstRelease > 700) {
        baitReleaseCount = 0;
        baitFirstRelease = now;
    }
    ++baitReleaseCount;
    TackleBox* box = tackle();
    const BaitItem* bait = lure_bait_of(box);
    // Bait kinds 0 to 4 are renewed by a double click. Any other kind, or no bait, needs 100
    // releases within the window, which in practice leaves the right button.
    const int32_t needed = bait && bait->kind >= 0 && bait->kind <= 4 ? 2 : 100;
    if (baitReleaseCount >= needed) {
        baitReleaseCount = 0;
        return ICE_CMD_FRESH_BAIT;
    }
    return 0;
}

int32_t IceWin::controllerInput() {
    ExternalController* c = active_controller();
    if (!c) return 0;
    const ControllerButtons b = c->buttons();
    // Only the change from up to down counts, so holding button 1 gives one lift and not one on
    // each frame.
    const bool newly1 = b.button1 && !controllerButton1Was;
    controllerButton1Was = b.button1;
    if (b.button3) {
        c->recentre();
        // Recentring shifts the reported position, so the new one is taken as the starting point;
        // otherwise the rod would jump by the shift.
        moveRodByInput(true);
    }
    // The pair is tested before button 2 alone, which would otherwise answer for both.
    if (b.button1 && b.button2) return ICE_CMD_FRESH_BAIT;
    if (b.button2) return ICE_CMD_CONTROLLER_BAIT;
    if (newly1) return ICE_CMD_LIFT | ICE_CMD_ACTION;
    return 0;
}

// Returns the commands of the first source that has any, so the order of the steps is their
// priority and a return skips everything below it. Flashlight clicks and requested modes are side
// effects, not command bits.
int32_t IceWin::readFishingInput() {
    // 1: the passive modes.
    if (updateMode == 1) return ICE_CMD_LIFT;
    if (updateMode == 2) {
        menuitem* bite = iconMenu ? iconMenu->get_item(HOLE_BAR_BITE) : nullptr;
        return g_leftButton.released && bite && bite->hit_test() && state == ICE_STATE_FISHING
                   ? ICE_CMD_LIFT
                   : 0;
    }
    // 2: the jig point.
    RodPoint jp;
    if (rod) rod->jigPoint(&jp);
    // The first reading has nothing to compare with and counts as no movement, so the rod's
    // starting position is not taken for a lift.
    const int32_t dy = jigYKnown ? jp.y - previousJigY : 0;
    previousJigY = jp.y;
    jigYKnown = true;
    // 3: the hold gesture on the action icons.
    const bool gestureButton = g_pointerUnseen ? g_leftHeld != 0 : g_rightHeld && !g_leftHeld;
    const int32_t hovered = iconMenu ? iconMenu->item_under_mouse() : -1;
    if (gestureButton && (hovered == HOLE_BAR_HOLE_ACTION || hovered == HOLE_BAR_BITE)) {
        if (!holdLatched) {
            // The first frame of the hold starts a 3000 ms timer and reports HOLD_BEGAN. HOLD_DONE
            // follows once when it finishes, and holdLatched then blocks a second round until the
            // button is let go.
            if (!holdTimer && g_gameTimer) {
                holdTimer = g_gameTimer->addLocked(0, 1, 3000, nullptr, TIMER_KEEP);
                return ICE_CMD_HOLD_BEGAN;
            }
            if (holdTimer && g_gameTimer && g_gameTimer->isFinished(holdTimer)) {
                holdLatched = true;
                removeTimer(&holdTimer);
                return ICE_CMD_HOLD_DONE;
            }
        }
    } else if (!gestureButton) {
        removeTimer(&holdTimer);
        holdLatched = false;
    }
    // 4, 5: the team captain's view, then the icons.
    HoleViewGame* game = gameLink;
    const bool captainAway =
        game && game->isTeamCaptainGame() && hudLink && hudLink->selectedMember() > 0;
    if (captainAway) {
        // While another member is selected the icons are not read at all, and the request is
        // repeated on each frame that gets this far.
        requestedMode = 20;
    } else {
        const int32_t item = iconClicked();
        switch (item) {
        case HOLE_BAR_HOLE:
            // In these states the hole icon asks for mode 20 through requestedMode and sends no
            // command; in 20, 22 and 25 it closes the panel, and elsewhere it does nothing.
            if (state == 1 || state == 2 || state == 30 || state == 31) {
                requestedMode = 20;
                return 0;
            }
            if (state == 20 || state == 22 || state == 25) return ICE_CMD_CLOSE_PANEL;
            return 0;
        case HOLE_BAR_LURE:
            return ICE_CMD_LURE_ICON;
        case HOLE_BAR_BAIT:
            return ICE_CMD_BAIT_ICON;
        case HOLE_BAR_ROD:
            return ICE_CMD_ROD_ICON;
        case HOLE_BAR_HOLE_ACTION:
        case HOLE_BAR_BITE:
            return ICE_CMD_LIFT | ICE_CMD_ACTION;
        case HOLE_BAR_FLASHLIGHT:
            // The switch is complete here, so the code breaks out and the strike, the keys and the
            // controller are still read in this frame.
            if (g_settings) g_settings->flashLightOn = !g_settings->flashLightOn;
            break;
        case HOLE_BAR_LAKE_MAP:
            return ICE_CMD_LAKE_MAP;
        case HOLE_BAR_DEPTH_MAP:
            return ICE_CMD_DEPTH_MAP;
        default:
            break;
        }
    }
    // 6, 7: the strike window and a violent lift.
    const bool held = inputMode() != ROD_HELD_NOT;
    // The travel has to be added before jigCommands runs below, which is given this frame's
    // verdict on a violent lift.
    const bool violent = machine->addJigTravel(dy, held);
    // 8: Space.
    if (!(hudLink && hudLink->chatShown())) {
        // While chat is shown the queue is left untouched. Otherwise one key is taken, and any key
        // but Space goes back to the front so that other readers get it in its old order.
        const int key = key_queue_pop();
        if (key == KEY_SPECIAL_BASE + VK_SPACE || key == ' ') return ICE_CMD_LIFT | ICE_CMD_ACTION;
        if (key) key_queue_push_front(key);
    }
    // 9, 10: the light line breaks under a heavy lure; the strike.
    if (const int32_t tip = machine->jigCommands(violent, held, fullBend != 0)) return tip;
    // 11: the bait on the hook.
    if (state == ICE_STATE_BAITING) {
        const int32_t b = baitInput(g_pointerX, g_pointerY);
        if (b) return b;
    }
    // 12: the external rod.
    return controllerInput();
}

// A result of 0,0 means there is no point: the worker is busy, there is no lure model, or the
// model has no such position.
ScreenPoint IceWin::lureLinePoint() const {
    double at[3] = {};
    if (modelsBusy()) return {}; // the worker may be replacing the lure
    if (lureModel && lureModel->get_point_position(-2, -2, at, 2) == 0)
        return {static_cast<int32_t>(at[0]), static_cast<int32_t>(at[1])};
    return {};
}

void IceWin::updateLineEntry(int32_t forState, int32_t fromState) {
    const double s = ice_win_screen_scale(screenWidth());
    const LineEntryBox box = line_entry_box(viewX, viewY, s);
    RodPoint tipEnd, guide, basePoint;
    if (rod) rod->screenPoints(&tipEnd, &guide, &basePoint);
    ScreenPoint tip = screen_point(tipEnd);
    // The tip is lowered by 50 scaled pixels, 77 at a width of 1280. A tip at 0,0 means it is
    // unknown and must stay so, hence the test.
    if (tip.x || tip.y) tip.y += static_cast<int32_t>(50 * s);
    lineEntry.update(forState, fromState, box, tip, lureLinePoint(), sideOffset);
}

// The lowest screen row for the line's entry, counted from the view's top: 220 scaled pixels,
// which is 511 at a width of 1920.
int32_t IceWin::lineEntryMaxY() const {
    return viewY + static_cast<int32_t>(220 * ice_win_screen_scale(screenWidth()));
}

void IceWin::drawLine(int32_t forState) {
    RodPoint tipEnd, guide, basePoint;
    if (rod) rod->screenPoints(&tipEnd, &guide, &basePoint);
    const ScreenPoint linePoint = lureLinePoint();
    // With the lure in the water the line enters it inside the opening.
    ScreenPoint entry = depths.lureDepth > 0 ? entryInWaterDisc({lineEntry.x, lineEntry.y})
                                             : ScreenPoint{lineEntry.x, lineEntry.y};
    const std::vector<LineSegment> segments =
        line_segments(forState, screen_point(tipEnd), screen_point(guide), screen_point(basePoint),
                      &entry, linePoint, lineEntryMaxY(), poses.slack);
    // line_segments gets the entry by pointer and may move it, so the point is stored back and the
    // next frame goes on from where the line was really drawn.
    lineEntry.x = entry.x;
    lineEntry.y = entry.y;
    const bool lowDetail = g_settings && g_settings->Details3D <= 1;
    const int32_t type = rod_type_of(tackle());
    for (const LineSegment& seg : segments)
        draw_line_segment(seg, lineColour, type, lowDetail);
}

// Runs one frame in a fixed order: viewport, finished worker jobs, icon menu, depth bar, commands,
// machine, rumble, maps. Commands are read once and shared by the machine and the map switches.
int IceWin::update(int mode) {
    updateMode = mode;
    // 1, 2: the view's viewport, the flashlight spot before the pointer moves.
    const int32_t w = screenWidth();
    const int32_t b = ice_win_frame_border(w);
    viewX = viewLeft();
    viewY = viewTop();
    set_viewport(viewX + b, viewY + b, pictures.viewWidth - 2 * b, pictures.viewHeight - 2 * b);
    if (g_pointerUnseen && g_leftHeld) {
        lightX = viewX + static_cast<int32_t>(0.4 * pictures.viewWidth);
        lightY = viewY + static_cast<int32_t>(0.4 * pictures.viewHeight);
        lightLocked = 1;
    }
    // A finished worker's main-thread part, then a rebuilt rod's reset.
    if (worker && !workerBusy()) completeSidebarWork();
    // buildRodModel leaves this reset pending when it runs on the worker. It waits until the
    // worker is idle, because the reset touches what this thread draws and steps.
    if (rodResetPending && !workerBusy()) {
        rodResetPending = 0;
        resetFishing(3, 3);
    }
    // 3: the icon menu.
    takeIconBar();
    if (!hudLink && g_holeViewHud && g_holeViewHud->hasHud()) hudLink = g_holeViewHud;
    if (!iconMenu) {
        debug_log_line("PANIC! ICE WIN lacks ICON MENU!");
        g_quitNow = 1;
        // The full-screen viewport is put back on this early exit too, so later drawing is not cut
        // to the view.
        set_viewport(0, 0, w, screenHeight());
        return 0;
    }
    // 4: the depth bar.
    int32_t h = 0;
    if (depthBar) {
        h = depthBar->input();
        // The bar is still polled in the other modes, but its answer is dropped, so only mode 0
        // can change the depth from it.
        if (mode != 0) h = 0;
        if (attachedHuman) attachedHuman->fishingDepth = depths.lureDepth;
        // The bar shows hundredths of the lure depth, held to its range: 250 becomes 2.5, or 2 on
        // a bar whose range is 2.
        depthBar->depth = std::min(depthBar->range, depths.lureDepth / 100.0);
    }
    // 5: the commands.
    iconMenu->update();
    // Outside states 4 and 17 the positions are stored without moving the rod, so it does not leap
    // by old pointer travel when one of those states begins.
    if (state != 4 && state != 17) moveRodByInput(true);
    const int32_t commands = readFishingInput();
    // 6, 7: the machine runs the state and moves to the next one.
    FishingFrame frame;
    frame.mode = mode;
    frame.commands = commands;
    frame.depthInput = h;
    machine->update(frame);
    // Rumble and fishOn come after the machine's step, so that they follow the state it has just
    // reached.
    rumble();
    fishOn = machine->fishOn() ? 1 : 0;
    // 8: the maps.
    if (gameLink) {
        if (commands & ICE_CMD_LAKE_MAP) gameLink->toggleMap(0);
        if (commands & ICE_CMD_DEPTH_MAP) gameLink->toggleMap(1);
    }
    // 9.
    set_viewport(0, 0, w, screenHeight());
    return 0;
}

bool ice_win_fish_on() {
    IceWin* w = g_iceWin;
    if (!w) return false;
    // Asks the machine afresh and updates the stored flag, so the answer does not wait for the
    // next frame.
    w->fishOn = w->machine->fishOn() ? 1 : 0;
    return w->fishOn != 0;
}

float ice_win_bite_pull() {
    IceWin* w = g_iceWin;
    return w ? w->bites.hudPull(w->jig.bitePull) : 0.0f;
}
