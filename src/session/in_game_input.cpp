/*
 * Turns one frame of wheel, key and pointer input into zoom, pan, bar actions, member selection
 * and walking orders. handle_game_input runs the steps in a fixed order, because earlier ones
 * decide whether a click is still free for the lake: the bar comes first, then team and spectator
 * clicks, the pan, the map and last the own human's walk. What must last between frames sits
 * mostly in g_view, while the wish to open the ice-hole view waits in a separate flag until
 * take_hole_view_request collects it. The drawing code at the end shows the endurance gauge and
 * also consumes the own human's endurance events.
 */
#include "session/in_game_input.h"

#include <algorithm>
#include <cmath>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/list.h"
#include "core/program_hooks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "render/primitives_2d.h"
#include "session/action_menu.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/in_game_view.h"
#include "session/lake_map_overlay.h"
#include "session/message_pane.h"
#include "tackle/tackle_box.h"
#include "ui/text/screen_keyboard.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

// Set by request_hole_view and cleared by take_hole_view_request, so several requests before one
// collection count as one.
uint8_t g_holeViewRequest = 0;

namespace {

constexpr uint32_t HUD_TEAL = 0x31696B;
// zoom_step multiplies these by 100: one wheel unit moves the zoom by 1000, or by 5000 with Ctrl.
constexpr int32_t ZOOM_STEP = 10, ZOOM_STEP_CTRL = 50;
constexpr int32_t ZOOM_GLIDE_MS = 200;
constexpr int32_t ZOOM_PER_TRAVEL = 40;
constexpr int32_t ZOOM_KEY_STEP = 100;
// A left release is a click only if it stays below both this travel and CLICK_MS; otherwise it was
// a drag or a long press.
constexpr float CLICK_TRAVEL = 20.0f;
constexpr uint32_t CLICK_MS = 500;
constexpr uint32_t RAPID_CLICK_MS = 500;
constexpr int32_t RAPID_CLICK_MAX = 4;
constexpr int32_t HOLE_RADIUS = 300;
constexpr int32_t MEMBER_RADIUS = 500;
constexpr int32_t OFFSET_RETURN_MS = 2000;
constexpr int32_t ICE_ENTRY_ZOOM = 2000;
constexpr int32_t ENDURANCE_MESSAGE_MS = 5000;

// ice_entry_step starts the zoom-in on these moves and holds the hole view back until they are
// over.
bool settling(int32_t a) {
    return a >= 21 && a <= 23;
}

// Without an own human the result is -1, which none of the move tests here accept, so callers can
// pass it on unchecked.
int32_t own_anim() {
    return g_ownHuman ? g_ownHuman->current_move() : -1;
}

void request_hole_view() {
    g_holeViewRequest = 1;
}

bool network_game() {
    return relay_host() || relay_client();
}

void hud_teal_line(int textId) {
    if (g_hud) g_hud->showRuleLine(get_text(textId));
}

// Step 1: the wheel and the pointer-tracking travel.
void zoom_step() {
    const int32_t w = g_mouseWheel;
    // The screen keyboard switches off only the pointer travel; the wheel keeps zooming.
    const int32_t p = g_screenKeyboardState != 0 ? 0 : g_pointerTravelDelta;
    if (w == 0 && p == 0) {
        // Handle 0 does not count as done, so this clears only a finished or stale glide and
        // leaves a running one alone.
        if (view_timer_done(g_view.zoomTimer)) view_timer_drop(&g_view.zoomTimer);
        return;
    }
    if (!g_hud) return;
    if (network_game() && g_hud->chatPaneView && g_hud->chatPaneView->isMouseOver()) return;
    const int32_t nearLimit = zoom_near_limit();
    if (w != 0) {
        const int32_t step = g_ctrlDown ? ZOOM_STEP_CTRL : ZOOM_STEP;
        // Positive wheel values move the camera away: from -8000 one unit without Ctrl aims at
        // -9000. The start is the height reached so far, so a turn during a glide does not add the
        // part still to come.
        const int32_t target = std::clamp(g_view.zoom - w * step * 100, ZOOM_FAR, nearLimit);
        // The old glide has to go first, or two Timer entries would write the same zoom and the
        // older handle would be lost.
        view_timer_drop(&g_view.zoomTimer);
        g_view.zoomTimer =
            view_glide(&g_view.zoom, g_view.zoom, target, ZOOM_GLIDE_MS, TIMER_CURVE_LINEAR);
        return;
    }
    // Pointer travel sets the zoom directly, so a glide still running would overwrite it.
    view_timer_drop(&g_view.zoomTimer);
    g_view.zoom = std::clamp(g_view.zoom + p * ZOOM_PER_TRAVEL, ZOOM_FAR, nearLimit);
}

// Step 2: the one key of this frame that the lake view takes.
void key_step() {
    if (g_keyQueue.count <= 0) return;
    const int key = key_queue_pop();
    switch (key) {
    case KEY_CODE_PAGE_UP:
        if (g_view.zoom + ZOOM_KEY_STEP < zoom_near_limit()) {
            view_timer_drop(&g_view.zoomTimer);
            g_view.zoom += ZOOM_KEY_STEP;
        }
        break;
    case KEY_CODE_PAGE_DOWN:
        // The step is taken only when it ends strictly inside the limit: at -19900 the sum would
        // be exactly -20000, so the zoom stays. Page Up treats the near limit the same way.
        if (g_view.zoom - ZOOM_KEY_STEP > ZOOM_FAR) {
            view_timer_drop(&g_view.zoomTimer);
            g_view.zoom -= ZOOM_KEY_STEP;
        }
        break;
    case KEY_CODE_F8:
        if (relay_host() || (g_currentCup && g_currentCup->cupType == CUP_TYPE_PERAJARVI) ||
            spectator_client()) {
            if (g_view.cameraMode == VIEW_MODE_BIRD)
                start_auto_spectator(-1);
            else
                toggle_view_mode();
        } else if (g_hud) {
            g_hud->showText(" ", HUD_TEAL);
            g_hud->showText(get_text(1434), HUD_TEAL);
        }
        break;
    case KEY_CODE_F9:
        if (g_view.cameraMode != VIEW_MODE_BIRD) follow_next_participant(true);
        break;
    default:
        // A key not handled here returns to the front of the queue, so other readers still get it
        // and in the right order.
        if (key != 0) key_queue_push_front(key);
        break;
    }
}

// Step 6: the drill change started at the start area completes when the
// clock's action overlay has filled.
void drill_change_step() {
    human* own = g_ownHuman;
    if (!own || !g_view.drillChangePending || !g_hud || !g_hud->overlayFinished()) return;
    // Cleared before anything else, so the change completes once, even when there is no tackle to
    // take a drill from.
    g_view.drillChangePending = 0;
    challenge_report_event(CHALLENGE_EVENT_DRILL_CHANGED, 0, nullptr, 0);
    if (!own->tackle) return;
    const int32_t next = own->tackle->nextDrill();
    const DrillSlot* slot = own->tackle->drill(next);
    // A missing slot counts as kind 0, which is still selected and shown on the icon.
    const int32_t kind = slot ? slot->size : 0;
    own->select_drill(kind, true);
    if (g_iceWin) g_iceWin->setDrillIcon(kind);
    hud_teal_line(kind == 1 ? 1381 : 1380);
    // Read again after select_drill, so the dullness warning concerns the drill now in use: 1
    // gives the first text, 2 or more the second.
    const DrillSlot* now = own->tackle->drill(own->tackle->selectedDrill);
    const int32_t dull = now ? now->dullness : 0;
    if (dull == 1) hud_teal_line(1382);
    if (dull >= 2) hud_teal_line(1383);
}

// Step 7: the walk mark follows what the own human does.
void walk_mark_step() {
    // holeTarget tells that the mark stands for a hole to reach. Movement modes 1 and 2 end that
    // in their own ways; in the other modes the mark is demoted to style 2 once the target no
    // longer passes as a hole spot.
    human* own = g_ownHuman;
    if (!own || !g_lake) return;
    const bool controlled = own_human_is_controlled();
    switch (own->movementMode) {
    case 1:
        if (g_view.holeTarget && own->fish_here() == 1) g_view.holeTarget = 0;
        break;
    case 2:
        g_lake->clear_target_mark();
        if (controlled) return_camera_offset(OFFSET_RETURN_MS);
        g_view.holeTarget = 0;
        break;
    default:
        if (g_view.holeTarget &&
            g_lake->check_hole_spot(own->targetX, own->targetY, own->hole) != 1) {
            g_view.holeTarget = 0;
            lake_set_target_mark_style(2);
        }
        break;
    }
    // Mode 1 leaves the mark alone in the switch, so a mark still set is removed here, and the
    // lead-ahead offset glides back if the own human is the one controlled.
    if ((own->movementMode == 1 || own->movementMode == 2) && g_lake->targetMark.state != 0) {
        if (controlled) return_camera_offset(OFFSET_RETURN_MS);
        g_lake->clear_target_mark();
    }
}

// The lake point under the pointer; false when the pointer is off the ice.
bool pointer_lake_point(int32_t* x, int32_t* y) {
    if (!g_lake) return false;
    // The pointer has to be stored before set_view and the picked point read after it. Both
    // outputs are written even when the pick misses, so callers must go by the return value.
    g_lake->view.pointerX = g_pointerX;
    g_lake->view.pointerY = g_pointerY;
    g_lake->set_view(in_game_camera());
    *x = g_lake->view.pickedX;
    *y = g_lake->view.pickedY;
    return g_lake->view.pickHit != 0;
}

// The bar menu holds a latched press (released when nothing is hovered and
// no button is held).
bool bar_latched() {
    if (!g_hudBar || g_hudBar->pressedIndex == -1) return false;
    // Asking can change the state: a latch left without hover or held button is released here. The
    // pan step calls the function for that effect alone.
    if (g_hudBar->item_under_mouse() == -1 && !g_leftHeld && !g_rightHeld) {
        g_hudBar->pressedIndex = -1;
        return false;
    }
    return true;
}

// A release over a bar item belongs to the bar, so the lake must not take it as a walk or a
// selection.
bool released_over_bar_item() {
    return g_hudBar && (g_leftButton.released || g_rightButton.released) &&
           g_hudBar->item_under_mouse() != -1;
}

// The rapid-click counter; false when the click is ignored.
bool accept_rapid_click() {
    const uint32_t now = g_gameTime.load();
    // Unsigned subtraction keeps the interval right when the game clock wraps.
    const bool quick = now - g_view.lastClickTime < RAPID_CLICK_MS;
    g_view.lastClickTime = now;
    // After a slow first click four quick ones pass and the fifth is ignored. Ignored clicks renew
    // the time too, so only a pause of 500 ms helps; the click after it passes and sets the
    // counter to 3, leaving room for one more quick click.
    if (g_view.rapidClicks >= RAPID_CLICK_MAX) {
        if (quick) return false;
        g_view.rapidClicks = RAPID_CLICK_MAX - 1;
        return true;
    }
    if (quick)
        ++g_view.rapidClicks;
    else if (g_view.rapidClicks > 0)
        --g_view.rapidClicks;
    return true;
}

// Needs a lake and a human; own_walk_step is reached only when both exist.
void drop_walk(human* own) {
    g_lake->clear_target_mark();
    g_view.holeTarget = 0;
    own->stop_walking();
    return_camera_offset(OFFSET_RETURN_MS);
}

// Step 13: the own human walks to the clicked point or hole.
void own_walk_step(bool rightPress) {
    human* own = g_ownHuman;
    // Counted before the pointer is looked up, so clicks off the ice use up the allowance as well.
    if (!accept_rapid_click()) return;
    int32_t px, py;
    if (!pointer_lake_point(&px, &py)) return;
    // The clicked hole itself is no obstacle here: an occupied one is
    // answered below, with its message.
    const int32_t hole = g_lake->find_hole(px, py);
    // The free-spot test applies only while the own human holds no hole. During a drill change any
    // accepted click on the ice cancels the walk instead of starting one.
    if (g_view.drillChangePending || (own->hole < 0 && !g_lake->is_free_spot(px, py, hole))) {
        drop_walk(own);
        return;
    }
    const bool occupied = hole != NO_HOLE && g_lake->hole_occupied(hole);
    const bool qualified = g_hud && g_hud->qualifiedShown;
    // With a game type other than 0, points outside the start area are refused while the countdown
    // is at or above this value. A walk already under way goes on.
    if (g_game && g_game->gameType != 0 && g_game->countdown >= COUNTDOWN_RUN_OUT &&
        !g_lake->in_start_area(g_game->startAreaIndex, px, py)) {
        hud_show_wait_for_start();
        return;
    }
    if (occupied) {
        if (own->hole < 0) g_view.holeTarget = 0;
        // A click on the own hole is ignored silently; only another's hole brings the message.
        if (hole != own->hole) hud_show_hole_reserved();
        return;
    }
    // A refused walk must leave no mark behind, since the mark promises a target the human is
    // heading for.
    if (own->request_walk(px, py) != 1) {
        g_view.holeTarget = 0;
        g_lake->clear_target_mark();
        return_camera_offset(OFFSET_RETURN_MS);
        return;
    }
    if (hole != NO_HOLE) {
        // The mark goes to the hole's own position, not to the clicked point beside it.
        int32_t hx = px, hy = py;
        g_lake->hole_position(hole, &hx, &hy);
        // Matches handle_game_input, which clears holeTarget in each frame while the qualified
        // state is shown.
        if (qualified) {
            g_lake->set_target_mark_alt(hx, hy);
            g_view.holeTarget = 0;
        } else {
            g_lake->set_target_mark(hx, hy);
            g_view.holeTarget = 1;
        }
    } else if (rightPress && g_lake->is_water(px, py)) {
        g_lake->set_target_mark(px, py);
        g_view.holeTarget = 1;
    } else {
        g_lake->set_target_mark_alt(px, py);
        g_view.holeTarget = 0;
    }
    // A return glide begun by an earlier stop would otherwise keep pulling the offset back during
    // the new walk.
    stop_camera_offset_glides();
}

// Step 14: the zoom-in once the own human reaches its hole, then the
// ice-hole view.
void ice_entry_step() {
    const int32_t a = own_anim();
    const bool atHole = anim_at_hole_or_taking_up(a);
    // True only in the first frame at the hole. The previous state is stored before any return, so
    // the edge cannot be seen twice.
    const bool rising = atHole && !g_view.atHolePrevious;
    g_view.atHolePrevious = atHole ? 1 : 0;
    const bool captain = g_game && g_game->teamCaptain;
    if (!g_view.iceEntryTimer) {
        if ((settling(a) || rising) && own_human_is_controlled() && g_ownHuman) {
            // With the view panned away the glide runs from 0 to 0: nothing zooms, but the entry
            // still counts the delay before the hole view.
            const bool panned = g_view.pan[0] != 0 || g_view.pan[1] != 0;
            g_view.zoomExtra = 0;
            g_view.iceEntryTimer = view_glide(&g_view.zoomExtra, 0, panned ? 0 : ICE_ENTRY_ZOOM,
                                              ICE_ENTRY_MS, TIMER_CURVE_SINE_IN_OUT);
            // Without a Timer nothing can count the zoom-in down.
            if (!g_view.iceEntryTimer) g_view.zoomExtra = 0;
            if (!captain) {
                g_ownHuman->show_marker(false);
                return;
            }
        } else if (captain && rising) {
            if (g_iceWin) g_iceWin->resetFishing(2, 2);
        }
        return;
    }
    // All conditions are tested again each frame, so a finished zoom-in waits until the settling
    // moves and any pending command are over.
    if (view_timer_done(g_view.iceEntryTimer) && !settling(a) && g_ownHuman &&
        g_ownHuman->pendingCommand == 0) {
        view_timer_drop(&g_view.iceEntryTimer);
        if (g_iceWin) g_iceWin->resetFishing(2, 2);
        // Checked again because a captain may have selected a teammate during the zoom-in.
        if (own_human_is_controlled()) request_hole_view();
    }
}

void endurance_messages() {
    human* own = g_ownHuman;
    if (!own) return;
    const int32_t kind = own->enduranceEvent;
    if (kind < 2 || kind > 4) return;
    // The event is used up even when there is no HUD to show it.
    own->enduranceEvent = 0;
    // Kind 4 keeps this text; kind 2 picks one of two at random and kind 3 one of three, 1355 to
    // 1357.
    int32_t id = 1358;
    if (kind == 2) id = pv_rand() % 2 == 0 ? 1353 : 1354;
    if (kind == 3) id = 1355 + pv_rand() % 3;
    if (!g_hud) return;
    g_hud->mainPane->fnt = hud_large_font();
    g_hud->mainPane->addText(get_text(id), HUD_TEAL);
    g_hud->showMessages(ENDURANCE_MESSAGE_MS);
}

} // namespace

bool anim_fishing_at_hole(int32_t a) {
    return a == 24 || a == 36 || a == 39 || a == 40;
}

bool anim_at_hole_or_taking_up(int32_t a) {
    return anim_fishing_at_hole(a) || a == 37 || a == 38;
}

bool take_hole_view_request() {
    const bool requested = g_holeViewRequest != 0;
    g_holeViewRequest = 0;
    return requested;
}

bool own_human_is_controlled() {
    if (!g_game || !g_game->teamCaptain) return true;
    // Both 0, the own human, and a negative value, no selection, leave the own human in control.
    return !g_hud || g_hud->selectedMember <= 0;
}

human* hud_selected_member() {
    if (!g_hud || !g_game || !g_ownHuman || g_hud->selectedMember < 0) return nullptr;
    if (g_hud->selectedMember == 0) return g_ownHuman;
    List mates;
    g_game->collectTeammates(&mates, g_ownHuman);
    // Teammates start at 1, so selection 2 is item 1 of the list. An index beyond the current list
    // gives null.
    const int32_t k = g_hud->selectedMember - 1;
    return k < mates.count ? static_cast<human*>(mates.itemAt(k)) : nullptr;
}

void enter_hole_view_if_seated() {
    human* subject = g_ownHuman;
    if (g_hud && g_hud->selectedMember >= 0) {
        human* m = hud_selected_member();
        if (m && m != g_ownHuman) return;
        if (m) subject = m;
    }
    if (!subject) return;
    const int32_t a = subject->current_move();
    // While the entry timer runs, ice_entry_step makes the request itself once the zoom-in ends.
    if (anim_at_hole_or_taking_up(a) && subject->movementMode != 0 &&
        subject->pendingCommand == 0 && !g_view.iceEntryTimer)
        request_hole_view();
}

bool select_clicked_team_member(int32_t x, int32_t y) {
    if (!g_lake || !g_game || !g_ownHuman || !g_hud) return false;
    human* h = g_game->humanAt(x, y, MEMBER_RADIUS);
    if (!h) return false;
    List members;
    // The own human goes first so that the list index equals selectedMember, the numbering
    // hud_selected_member relies on.
    members.append(g_ownHuman);
    g_game->collectTeammates(&members, g_ownHuman);
    const int32_t k = members.indexOf(h);
    // Clicking the member already selected returns false, which lets the caller try its other uses
    // of the click.
    if (k < 0 || k == g_hud->selectedMember) return false;
    g_hud->selectTeamMember(k);
    return true;
}

bool order_team_member_walk(human* who, int32_t x, int32_t y) {
    if (!who || !g_lake) return false;
    const int32_t hole = g_lake->find_hole(x, y);
    if (hole != NO_HOLE) {
        if (g_lake->hole_occupied(hole)) return false;
        // The target snaps to the hole's position, and the hole is then passed to the free-spot
        // test, as in own_walk_step.
        g_lake->hole_position(hole, &x, &y);
    }
    if (!g_lake->is_free_spot(x, y, hole)) return false;
    who->order_walk_to(x, y);
    return true;
}

int handle_game_input(bool hudClaimsPointer, bool teammateSelected) {
    zoom_step();
    key_step();

    const bool qualified = g_hud && g_hud->qualifiedShown;
    if (qualified) {
        g_view.holeTarget = 0;
        lake_set_target_mark_style(2);
    }
    // Read before the bar acts, so a map opened by this frame's bar click is not closed in step 12
    // by the same release.
    const bool mapShown = lake_map_shown();

    bool consumed = false;
    bool ownWalking = true;
    if (!teammateSelected && g_hudBar) {
        g_hudBar->update();
        const int item = g_hudBar->hovered;
        const bool clicked = g_hudBar->clicked() == 1;
        // In a frame with a release this is true only if the bar took the click, which leaves
        // other releases free for the map step.
        consumed = clicked || !(g_leftButton.released || g_rightButton.released);
        if (clicked) {
            ownWalking = false;
            // A nonzero result ends the frame at once; the remaining steps, including the pan and
            // the ice entry, are skipped.
            if (run_bar_action(item)) return 0;
        }
    }

    drill_change_step();
    walk_mark_step();

    // The right button acts when pressed, the left one when released.
    bool rightPress = g_rightButton.pressed && !hud_is_cursor_on_panes();
    // The chat pane's scroll bar or text being dragged, or the pointer on
    // its thumb or scroll button.
    const bool busyWithChat =
        g_hud && (g_hud->chatPaneView->held || g_hud->chatPaneView->isMouseOverControls());
    bool click =
        g_leftButton.released && g_dragDistance < CLICK_TRAVEL && left_press_duration() < CLICK_MS;
    const bool lakeInput =
        !hudClaimsPointer && g_screenKeyboardState == 0 && !busyWithChat && !mapShown;
    // Turned into a click, the right press gives the teammate an order in step 9 and cannot also
    // send the own human off as a right press.
    if (teammateSelected && rightPress) {
        click = true;
        rightPress = false;
    }

    // Step 9: team and spectator clicks.
    if (g_hud && click && lakeInput) {
        if (g_hud->selectedMember >= 0) {
            ownWalking = ownWalking && g_hud->selectedMember == 0;
            const int r = g_hud->teamMenuResult;
            if (r == 3 || r == 4) {
                ownWalking = false;
            } else if (!bar_latched() && !released_over_bar_item()) {
                int32_t px, py;
                if (pointer_lake_point(&px, &py)) {
                    // Selecting and following come before ordering, so a click on another member
                    // switches to him instead of sending the present one there.
                    if (select_clicked_team_member(px, py) || follow_clicked_participant(px, py)) {
                        consumed = true;
                        ownWalking = false;
                    } else if (teammateSelected) {
                        order_team_member_walk(hud_selected_member(), px, py);
                    }
                }
            }
        } else if (spectator_client()) {
            const int r = g_hud->spectatorMenuResult;
            if (r == 5 || r == 6) {
                ownWalking = false;
            } else if (!bar_latched() && !released_over_bar_item()) {
                int32_t px, py;
                if (pointer_lake_point(&px, &py) && follow_clicked_participant(px, py)) {
                    consumed = true;
                    ownWalking = false;
                }
            }
        }
    }

    // Step 10: the pan.
    if (g_view.cameraMode == VIEW_MODE_BIRD) {
        bool active = false;
        if (teammateSelected) {
            int kind = 0;
            active = hud_command_menu_press_state(&kind) == 0 && kind != 1;
        } else if (lakeInput) {
            if (g_hudBar && g_hudBar->pressedIndex != -1) {
                bar_latched();
            } else {
                // A drag that passes over the bar keeps panning; only the frame of a release on an
                // item is left out.
                active = !g_hudBar || g_hudBar->item_under_mouse() == -1 ||
                         !(g_leftButton.released || g_rightButton.released);
            }
        }
        update_pan(active);
    } else {
        int kind = 0;
        hud_spectator_menu_press_state(&kind);
        if (kind == 1) ownWalking = false;
    }

    if (g_lake)
        update_map_drag();
    else
        g_view.mapDragState = 0;

    // Step 12: a click beside the shown map closes it.
    if (!consumed && !hudClaimsPointer && (g_leftButton.released || g_rightButton.released) &&
        g_view.mapDragState == 0 && mapShown) {
        // With a valid target under the pointer the followed human is sent there and the map stays
        // open.
        human* followed = followed_human();
        if (g_lakeMapPointerTarget.valid && followed)
            followed->order_walk_to(g_lakeMapPointerTarget.x, g_lakeMapPointerTarget.y);
        else
            close_lake_maps();
    }

    // Step 13: own walking.
    if (g_ownHuman && g_lake && lakeInput && ownWalking && (click || rightPress) &&
        !bar_latched() && !released_over_bar_item())
        own_walk_step(rightPress);

    ice_entry_step();
    return 0;
}

// Lengths grow as endurance falls. With endurance 500, threshold 750 and height 80, la is 40 and
// lb is 20: grey covers 20 and red runs from 20 to 40. Red appears only past the threshold, and
// never without grey.
EnduranceGauge endurance_gauge_lengths(double endurance, double threshold, int32_t height) {
    const double a = (1000.0 - endurance) * 0.001, b = (1000.0 - threshold) * 0.001;
    const int32_t la = a > 0 ? static_cast<int32_t>(height * a) : 0;
    const int32_t lb = b > 0 ? static_cast<int32_t>(height * b) : 0;
    EnduranceGauge g;
    g.grey = std::min(la, lb);
    if (g.grey != 0 && la > lb) {
        g.redFrom = lb;
        g.redTo = la;
    }
    return g;
}

void draw_endurance_gauge() {
    human* own = g_ownHuman;
    if (!own) return;
    const bool teammate = g_hud && g_hud->selectedMember > 0;
    if (!teammate && g_hudBar) {
        menuitem* item = g_hudBar->get_item(HUD_BAR_DRILL);
        if (item) {
            // The gauge starts 14 pixels inside the item's lower right corner and grows upwards;
            // the full height leaves 14 pixels at the top too.
            int32_t x = g_hudBarX + item->x + item->width() - 14;
            int32_t y = g_hudBarY + item->y + item->height() - 14;
            const int32_t fullHeight = item->height() - 28;
            // Shifts the gauge by one pixel while the drill item is latched.
            if (bar_latched() && g_hudBar->pressedIndex == HUD_BAR_DRILL) {
                ++x;
                ++y;
            }
            // A triangle wave over 2000 ms of game time: 165 at 0, down to 140 at 1000, then up
            // again.
            const int32_t c =
                140 + static_cast<int32_t>(
                          std::abs(static_cast<int32_t>(g_gameTime.load() % 2000) - 1000) * 0.025);
            // Clamps each channel before packing it into 5, 6 and 5 bits, so an overflow cannot
            // spill into its neighbour.
            auto to565 = [](int r, int g, int bl) {
                r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), bl = std::clamp(bl, 0, 255);
                return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (bl >> 3));
            };
            const uint16_t grey = to565(c, c, c), red = to565(c + 40, c - 50, c - 50);
            const EnduranceGauge g =
                endurance_gauge_lengths(own->endurance, own->enduranceThreshold, fullHeight);
            if (g.grey != 0)
                for (int32_t col = 0; col < 3; ++col) {
                    draw_line_rgb565(x + col, y, x + col, y - g.grey, grey);
                    if (g.redTo > g.redFrom)
                        draw_line_rgb565(x + col, y - g.redFrom, x + col, y - g.redTo, red);
                }
        }
    }
    // Runs even when no gauge was drawn, so events are also shown with a teammate selected or
    // without a bar.
    endurance_messages();
}

void draw_hole_view_overlay() {
    const int32_t shift = g_iceWin ? g_iceWin->sideOffset : 0;
    if (g_hudBar)
        for (int i = 0; i < HUD_BAR_ITEMS; ++i)
            if (menuitem* item = g_hudBar->get_item(i)) {
                // Set from the fixed table each time, so the side shift does not add up from frame
                // to frame.
                item->x = g_hudBarPositions[i][0] + shift;
                item->y = g_hudBarPositions[i][1];
            }
    ice_win_draw(false);
    // Has to follow the placing of the items, because the gauge takes its position from the drill
    // item.
    draw_endurance_gauge();
    if (!g_pointerUnseen && g_screenKeyboardState == 0) program_draw_pointer();
    program_draw_save_failure_warning();
}
