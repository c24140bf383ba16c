// Moving a human over the ice: the per-frame update, heading for waypoints,
// turning, stepping, stop moves, endurance, placement, labels and markers.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/random.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/network_relay.h"
#include "people/people_game.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "tackle/tackle_box.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// At this speed a 1000 ms step covers 340 units; running covers 725.
constexpr double kWalkSpeed = 0.34; // units per ms
constexpr double kRunSpeed = 0.725;
// Negative rates drain. Running empties a full 1000 in about 67 seconds, walking refills it in
// about 143 and any other move in about 67, while drilling leaves it unchanged.
constexpr double kRunningRate = -0.015; // endurance per ms
constexpr double kDrillingRate = 0.0;
constexpr double kWalkingRate = 0.007;
constexpr double kOtherRate = 0.015;

// Shared by all calls of label_text, so a returned label holds only until the next call.
char g_labelBuffer[256];

bool networked() {
    return relay_host() || relay_client();
}

// Both ends count as inside.
bool in_range(int32_t m, int32_t lo, int32_t hi) {
    return m >= lo && m <= hi;
}

double squared(double dx, double dy) {
    return dx * dx + dy * dy;
}

// The whole-degree heading toward an offset (dy = own y - aim y).
double aim_heading(double dx, double dy) {
    const double a =
        dx == 0 ? 90.0 : std::trunc(std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / kPi);
    double h;
    if (dx >= 0 && dy >= 0)
        h = a;
    else if (dx >= 0)
        h = -a;
    else if (dy < 0)
        h = a - 180;
    else
        h = 180 - a;
    // Turns the angle into a compass heading where 0 points to growing y and 90 to growing x,
    // matching the sine for x and cosine for y used when stepping. h lies between -180 and 180, so
    // adding 450 keeps the argument positive. A target straight along +x gives 0 + 450, which is
    // 90; one straight along +y gives -90 + 450, which is 0.
    return std::fmod(h + 450.0, 360.0);
}

double normalise(double h) {
    // fmod keeps the sign of its argument, so -30 stays -30 and needs the 360 added to become 330.
    h = std::fmod(h, 360.0);
    return h < 0 ? h + 360.0 : h;
}

double signed_difference(double d) {
    // Picks the shorter way round: from 10 to 350 the difference 340 becomes -20, a small turn
    // back instead of nearly a full circle.
    while (d > 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

// Footprint kind of a move once t has passed its threshold; -1 none.
int32_t footprint_kind(int32_t move, int32_t t, int32_t lastFootprint) {
    // -1 means the move can leave a print but not yet, while -2 means it is no print move at all;
    // update treats the two differently for move 5.
    switch (move) {
    case 0:
    case 2:
        return t > 280 ? 0 : -1;
    case 1:
        return t > 280 ? 1 : -1;
    case 3:
        return t > 350 ? 0 : -1;
    case 4:
        return t > 350 ? 1 : -1;
    case 30:
        return t > 200 ? 0 : -1;
    case 31:
        return t > 200 ? 1 : -1;
    case 5:
        // lastFootprint is a move number, not a kind. Coming to rest after stop move 3 or 4 adds
        // the print of the opposite kind, which closes the pair.
        return lastFootprint == 3 ? 1 : (lastFootprint == 4 ? 0 : -1);
    default:
        return -2; // no footprint move
    }
}

bool foggy(const PeopleGame* g) {
    return g && g->weather.fog != 0;
}

} // namespace

// ---- the figure's moves ----

int32_t human::current_move() const {
    return model ? model->currentMove : -1;
}

int32_t human::pending_move() const {
    return model ? model->pendingMove : -1;
}

int32_t human::move_count() const {
    return model && model->moves ? model->moves->moveCount : 0;
}

int32_t human::move_length() const {
    const int32_t m = current_move();
    // Without a current move or move table, 1000 stands in as the length.
    if (m < 0 || !model->moves) return 1000;
    return model->moves->scaled_length(m);
}

int32_t human::move_time() const {
    if (!model || current_move() < 0) return 0;
    // Held one below the length so that the time stays inside the move; a length of 0 gives 0.
    return std::min(model->elapsed, std::max(0, move_length() - 1));
}

void human::request_move(int32_t move) {
    // Only notes the move as pending, and a later request replaces an earlier one. switch_move
    // sets its move at once. Without a model move_count is 0 and both do nothing.
    if (model && move >= 0 && move < move_count()) model->pendingMove = move;
}

void human::switch_move(int32_t move) {
    if (model && move >= 0 && move < move_count()) model->set_move(move);
}

bool human::is_walking_anim() const {
    const int32_t m = current_move();
    return in_range(m, 0, 4) || m == 30 || m == 31;
}

bool human::is_standing_anim() const {
    const int32_t m = current_move();
    return m == 5 || m == 35 || in_range(m, 42, 44);
}

bool human::is_hole_anim() const {
    // The pending move counts as well, so a human whose hole move is requested but not yet begun
    // is already treated as busy.
    for (int32_t m : {current_move(), pending_move()})
        if (in_range(m, 6, 23) || in_range(m, 46, 51)) return true;
    return false;
}

bool human::is_hole_action_anim() const {
    const int32_t m = current_move();
    return m == 24 || m == 36 || m == 39 || m == 40;
}

bool human::is_sitting_down() const {
    return in_range(current_move(), 32, 34) || in_range(pending_move(), 32, 34);
}

bool human::is_finishing_drill() const {
    return in_range(current_move(), 18, 20) || in_range(pending_move(), 18, 20);
}

bool human::is_drilling_anim() const {
    // Of the pending moves only 6, the first of the range, counts as drilling here.
    return drillStage < 10 && (in_range(current_move(), 6, 17) || pending_move() == 6);
}

bool human::is_leaving_hole_anim() const {
    const int32_t m = current_move();
    return in_range(m, 25, 29) || m == 45;
}

bool human::is_ending_take_up() const {
    const int32_t m = current_move();
    return m == 39 || m == 40;
}

void human::place_figure() {
    if (onLake && figureHandle >= 0)
        onLake->mov_update(figureHandle, x, y, z, static_cast<int32_t>(heading), 0, 180);
}

// ---- the per-frame update ----

int human::update(int32_t ms) {
    idle_speech_tick();
    // Read before walker.step(), whose handling may change the moves. Speed, turning, stop slides
    // and the endurance rate below all go by this value, so one frame is treated as one kind of
    // move throughout.
    const int32_t moveAtStart = current_move();
    walker.step();

    // Footprints.
    const int32_t now = current_move();
    lastMove = now;
    // A move leaves at most one print: its number is stored once the print is made, and nothing
    // more happens until the current move differs from it.
    if (now != lastFootprintMove && onLake) {
        const int32_t kind = footprint_kind(now, move_time(), lastFootprintMove);
        if (kind >= 0) {
            onLake->add_ice_object(x, y, static_cast<int32_t>(heading), 0, 180, kind, true,
                                   nullptr);
            lastFootprintMove = now;
        } else if (kind == -1 && now == 5) {
            // Coming to rest with no closing print due still records move 5, so the check ends
            // here while the human stands and the next walking move counts as new.
            lastFootprintMove = now;
        }
    }

    // Walking and running exchange.
    const int32_t pending = pending_move();
    // A queued stop move must not be overwritten by the change between walking and running. The
    // change crosses over, 0 to 31 and 1 to 30, so that print kinds 0 and 1 keep alternating.
    if (pending != 3 && pending != 4) {
        if (running) {
            if (moveAtStart == 0) request_move(31);
            if (moveAtStart == 1) request_move(30);
        } else {
            if (moveAtStart == 30) request_move(1);
            if (moveAtStart == 31) request_move(0);
        }
    }

    // In a network game a queued stop freezes turning and stepping, since the stop move itself
    // slides the human to the waypoint. A human heading for a hole keeps moving.
    const bool hold = networked() && !walkingToHole && (pending == 3 || pending == 4);

    // Following the waypoint.
    const bool walking = in_range(moveAtStart, 0, 2);
    const bool runningMove = moveAtStart == 30 || moveAtStart == 31;
    if (walking || runningMove) {
        // The waypoint of a hole walk lies 90 units short of the hole, so a network game steers by
        // the hole itself.
        int32_t aimX = waypointX, aimY = waypointY;
        if (networked() && walkingToHole) {
            aimX = holeTargetX;
            aimY = holeTargetY;
        }
        // dy is own y minus aim y, the reverse of dx, because aim_heading expects it that way.
        const double dx = static_cast<double>(aimX) - x, dy = static_cast<double>(y) - aimY;
        const double toTarget =
            squared(static_cast<double>(targetX) - x, static_cast<double>(targetY) - y);
        if (walking) {
            // 360000 is 600 squared; comparing squares avoids the root.
            if (toTarget > 360000.0)
                atFinalTarget = 0;
            else
                movementMode = 1;
        }
        // 32400 is 180 squared: within 180 units the waypoint counts as reached and the heading is
        // left alone.
        const bool far = squared(dx, dy) >= 32400.0;
        if (far) {
            waypointReached = 0;
            if (walking) turn_toward(ms, dx, dy, hold);
        } else if (!waypointReached) {
            // Set before posting so that the event goes out once per waypoint, not in each frame
            // spent inside the radius. Getting 180 or more units away from the aim arms it again.
            waypointReached = 1;
            post_walk(new StateEvent(WALK_EVENT_WAYPOINT));
        }
        if (runningMove) {
            // The last 600 units are walked. Clearing running makes the exchange above ask for a
            // walking move in a later frame, and set_endurance does not start a run inside the
            // same radius.
            if (toTarget < 360000.0) {
                movementMode = 1;
                running = 0;
                atFinalTarget = 1;
            } else {
                atFinalTarget = 0;
                if (far) turn_toward(ms, dx, dy, hold);
            }
        }
        if (!hold) {
            if (walking)
                step_walk(ms);
            else
                step_run(ms);
        }
    }

    // Pending commands.
    if (pendingCommand == 1 && moveAtStart == 5) {
        // Cleared before the call, because walk_toward with a command still pending would only
        // store the point again and return.
        pendingCommand = 0;
        walk_toward(pendingX, pendingY, pendingLast != 0);
    } else if (pendingCommand == 2) {
        // Command 2 waits for the line to be taken up, seen by move 39 or 40 or by the finished
        // timer. It then stands the human up and becomes command 1, so the walk starts from
        // standing.
        const int32_t m = current_move();
        if (m == 39 || m == 40 ||
            (takeUpTimer && g_gameTimer && g_gameTimer->isFinished(takeUpTimer))) {
            if (takeUpTimer && g_gameTimer) g_gameTimer->remove(takeUpTimer);
            takeUpTimer = 0;
            if (relay_host() && controlKind == HUMAN_CONTROL_COMPUTER) end_take_up();
            stand_up_from_hole();
            pendingCommand = 1;
        }
    }

    // Stop moves.
    if (moveAtStart == 3 || moveAtStart == 4) {
        const int32_t t = move_time();
        int32_t aimX = waypointX, aimY = waypointY;
        // The first 270 ms face the waypoint; after that a human bound for a hole turns to the
        // hole itself.
        if (t >= 270 && walkingToHole) {
            aimX = holeTargetX;
            aimY = holeTargetY;
        }
        const double aim =
            networked() ? receivedHeading
                        : aim_heading(static_cast<double>(aimX) - x, static_cast<double>(y) - aimY);
        double d = signed_difference(aim - heading);
        if (d != 0) {
            // Below 100 ms only a share of the turn is made: 20 ms of a 30 degree difference gives
            // 6 degrees. From 100 ms on the whole difference is taken at once.
            if (ms < 100) d *= 0.01 * ms;
            if (walkingToHole || networked()) {
                // Whole degrees only, so a share below one degree changes nothing in this frame.
                heading = normalise(heading + std::trunc(d));
                headingSin = std::sin(heading * kPi / 180.0);
                headingCos = std::cos(heading * kPi / 180.0);
            }
        }
        const bool slides = networked() || walkingToHole;
        // Slides spread the way to the waypoint over 270 ms: at 135 ms the human is 50 percent
        // along. Without a network game or a hole it simply walks on for that time and then stays
        // put.
        if (t < 270) {
            if (slides)
                slide_toward(t * 100 / 270);
            else
                step_walk(ms);
        } else if (slides) {
            slide_toward(100);
        }
    }

    action_step();
    if (in_range(current_move(), 21, 23)) movementMode = 1;
    // Uses the move from the start of the frame, so the time just spent is charged at the rate of
    // what was done during it.
    update_endurance(ms, moveAtStart);

    if (controlKind == HUMAN_CONTROL_COMPUTER) {
        // The computer player decides after movement and endurance, and so sees this frame's
        // position.
        ai_tick();
        ai.step();
    }
    if (markerShown || ringShown) update_markers();
    if (showCatch) update_shown_fish();

    const int32_t after = current_move();
    // Taken last, so these flags hold the move this frame ended with.
    wasMove24 = after == 24;
    wasMove5 = after == 5;
    wasMove53 = after == 53;
    wasPlayStarted = onLake ? onLake->playStarted : 0;
    return 0;
}

void human::turn_toward(int32_t ms, double dx, double dy, bool hold) {
    // No time passed means no turn, and the heading is not even normalised.
    if (ms == 0) return;
    const double aim = aim_heading(dx, dy);
    heading = normalise(heading);
    // Differences below one degree are dropped, which keeps the heading from jittering around the
    // aim.
    const double d = signed_difference(std::trunc(aim - heading));
    if (d == 0 || hold) return;
    // From 200 ms on the turn is completed at once; below that each ms takes 0.5 percent, so 40 ms
    // of a 50 degree difference turns 10 degrees.
    heading = normalise(ms >= 200 ? heading + d : heading + d * 0.005 * ms);
}

namespace {

void step_at(human* h, int32_t ms, double speed) {
    // Ordinary steps forget any slide start, so the next slide_toward begins from where the human
    // then is.
    h->slideStartX = h->slideStartY = -1;
    h->headingSin = std::sin(h->heading * kPi / 180.0);
    h->headingCos = std::cos(h->heading * kPi / 180.0);
    h->lastStep = ms * speed;
    // px and py keep the fractions that x and y cut off. A 16 ms walking step is 5.44 units, and
    // working in whole numbers would lose the 0.44 each time. Only the lower edge is held, at 0.
    h->px = std::max(0.0, h->px + h->headingSin * h->lastStep);
    h->py = std::max(0.0, h->py + h->headingCos * h->lastStep);
    h->x = static_cast<int32_t>(h->px);
    h->y = static_cast<int32_t>(h->py);
    h->z = h->onLake && h->onLake->map ? h->onLake->map->landHeightAt(h->x, h->y) : 0;
    h->pz = h->z;
    h->place_figure();
}

} // namespace

void human::step_walk(int32_t ms) {
    step_at(this, ms, kWalkSpeed);
}

void human::step_run(int32_t ms) {
    step_at(this, ms, kRunSpeed);
}

void human::slide_toward(int32_t percent) {
    percent = std::clamp(percent, 0, 100);
    headingSin = std::sin(heading * kPi / 180.0);
    headingCos = std::cos(heading * kPi / 180.0);
    // -1 in both means no slide is under way. The first call records the start and later calls
    // measure from it; measuring from the current position would apply the percentage again to
    // what is left.
    if (slideStartX == -1 && slideStartY == -1) {
        // A slide that begins at its end first brings x and y in line with px and py. It has to
        // come before the start is stored, because stepping resets the start to -1.
        if (percent == 100) step_walk(0);
        slideStartX = x;
        slideStartY = y;
    }
    // The product is formed in 64 bits so that a long offset times 100 cannot overflow. From 100
    // to a waypoint at 300, 50 percent gives 200.
    x = slideStartX +
        static_cast<int32_t>(static_cast<int64_t>(waypointX - slideStartX) * percent / 100);
    y = slideStartY +
        static_cast<int32_t>(static_cast<int64_t>(waypointY - slideStartY) * percent / 100);
    px = x;
    py = y;
    // The slide is over; the next one records its own start.
    if (percent == 100) slideStartX = slideStartY = -1;
    z = onLake && onLake->map ? onLake->map->landHeightAt(x, y) : 0;
    pz = z;
    place_figure();
}

// ---- endurance ----

void human::update_endurance(int32_t ms, int32_t moveAtStart) {
    // Moves 5 to 8 and the others outside the ranges below recover at this rate.
    double rate = kOtherRate;
    if (in_range(moveAtStart, 0, 4))
        rate = kWalkingRate;
    else if (in_range(moveAtStart, 9, 17))
        rate = kDrillingRate;
    else if (moveAtStart == 30 || moveAtStart == 31)
        rate = kRunningRate;
    // Fog matters only while the human is over water.
    auto fog_now = [&] { return foggy(game) && onLake && onLake->is_water(x, y); };
    if (!relay_client()) {
        set_endurance(endurance + ms * rate, fog_now());
        return;
    }
    // fogOnIceCopy can only add fog: when unset, the local check still decides.
    const bool fog = fogOnIceCopy ? true : fog_now();
    set_endurance(predictedEndurance, fog);
    const bool full = rate == kRunningRate || rate == kDrillingRate;
    // A client applies the prediction one frame later. Gains are counted at 60 percent while the
    // running loss counts in full: 100 ms of rest adds 0.9 instead of 1.5.
    predictedEndurance = endurance + ms * rate * (full ? 1.0 : 0.6);
}

void human::set_endurance(double value, bool fog) {
    // Both crossing tests below compare the old value with the new one before it is limited to 0
    // to 1000.
    previousEndurance = endurance;
    endurance = value;
    bool send = false;
    // Event 1 marks rising past the threshold, 2 running empty, 3 the forced end of running and 4
    // entering fog. Fog is tested last and replaces the others.
    if (previousEndurance < enduranceThreshold && endurance >= enduranceThreshold) {
        enduranceEvent = 1;
        send = true;
    }
    if (previousEndurance > 0 && endurance <= 0) {
        enduranceEvent = 2;
        send = true;
    }
    if (endurance > 1000) endurance = 1000;
    // Strictly below 0, so an exact 0 does not yet stop the run. From 0.2, running for 20 ms gives
    // -0.1: event 2 is set above, becomes 3 here, and the value returns to 0. Further drain from 0
    // raises no new event.
    if (endurance < 0) {
        running = 0;
        if (enduranceEvent == 2) {
            enduranceEvent = 3;
            send = true;
        }
        endurance = 0;
    }
    if (fog && !fogOnIce) {
        enduranceEvent = 4;
        running = 0;
        send = true;
    } else if (enduranceEvent == 4) {
        // Event 4 lasts for one call, whether or not the fog goes on.
        enduranceEvent = 1;
    }
    fogOnIce = fog ? 1 : 0;
    const bool atTarget =
        squared(static_cast<double>(targetX) - x, static_cast<double>(targetY) - y) < 360000.0;
    // Running starts by itself once endurance is above the threshold, the target is at least 600
    // units off and there is no fog. This holds while standing too, and the flag then takes effect
    // once a walking move plays.
    if (!noRun && !running && endurance > enduranceThreshold && !atTarget && !fog) {
        running = 1;
        send = true;
    } else if (!send && controlKind == HUMAN_CONTROL_REMOTE &&
               std::fabs(endurance - lastEnduranceSent) > 20) {
        send = true;
    }
    // Only a host sends. For a remotely controlled human a drift of more than 20 since the last
    // sent value is enough, without an event.
    if (send && relay_host() && !relay_client()) {
        relay_host()->relayEndurance(index(), fogOnIce, static_cast<int32_t>(endurance));
        lastEnduranceSent = endurance;
    }
}

// ---- walking commands ----

int human::request_walk(int32_t tx, int32_t ty) {
    // Returns 1 when a walk was posted and 0 when it was refused. Sitting down also drops any
    // stored command, while finishing a drill leaves it in place.
    if (is_sitting_down()) {
        pendingCommand = 0;
        return 0;
    }
    if (is_finishing_drill()) return 0;
    if (is_hole_anim()) {
        // During hole work a walk is accepted only when no hole is held yet, the spot is free and
        // humanAt finds nobody there with 300.
        const bool acceptable = hole < 0 && onLake && onLake->is_free_spot(tx, ty, -1) &&
                                !(game && game->humanAt(tx, ty, 300));
        // A client reports only changes of the choice: a first good target is sent, a second one
        // is not, and a bad target afterwards withdraws it.
        if (leaveAfterDrilling && !acceptable && relay_client()) send_drill_choice(0);
        if (!leaveAfterDrilling && acceptable && relay_client())
            relay_client()->sendPlayerAction(index(), 11, 0, hole, tx, ty,
                                             static_cast<int32_t>(heading), -1);
        if (!acceptable) {
            leaveAfterDrilling = 0;
            if (pendingCommand) stop_walking();
            movementMode = 1;
            pendingCommand = 0;
            return 0;
        }
        // Lets walk_toward store the point during the hole moves instead of ignoring it.
        leaveAfterDrilling = 1;
    }
    movementMode = 0;
    auto* e = new StateEvent(WALK_EVENT_WALK_TO);
    e->data[0] = tx;
    e->data[1] = ty;
    post_walk(e);
    return 1;
}

int human::post_walk_event(int32_t wx, int32_t wy, int32_t h, List* given) {
    auto* e = new StateEvent(WALK_EVENT_GIVEN_ROUTE);
    e->data[0] = wx;
    e->data[1] = wy;
    e->data[2] = h;
    e->pointer = given;
    post_walk(e);
    return 0;
}

int human::walk_toward(int32_t wx, int32_t wy, bool last) {
    // A move switched to this frame and not yet begun counts as the move:
    // a waypoint reached as the drilling was set must not start a walk.
    const int32_t m = current_move() >= 0 ? current_move() : pending_move();
    // At the hole the human cannot walk at once, so the point is stored and played back by update
    // when the human stands again. With fishingMode 1 the line has to come up first, hence command
    // 2.
    if (m == 24 || in_range(m, 36, 40)) {
        pendingX = wx;
        pendingY = wy;
        pendingLast = last ? 1 : 0;
        if (fishingMode == 1) {
            pendingCommand = 2;
            begin_take_up();
            if (controlKind == HUMAN_CONTROL_COMPUTER && g_gameTimer) {
                // Removing the old timer keeps one take-up timer per human.
                if (takeUpTimer) g_gameTimer->remove(takeUpTimer);
                // Deeper fishing waits longer: a depth of 100 gives (7 - 1) * 200 = 1200.
                const int32_t wait = (static_cast<int32_t>(fishingDepth * 0.04 + 3) - 1) * 200;
                takeUpTimer = g_gameTimer->add(0, 1000, wait, nullptr, TIMER_KEEP);
            }
        } else {
            stand_up_from_hole();
            pendingCommand = 1;
        }
        return 0;
    }
    if (in_range(m, 6, 23) || in_range(m, 46, 51)) {
        // Moves 18 to 23 take no new target, nor does drilling unless leaving was chosen in
        // request_walk.
        if (in_range(m, 18, 20) || in_range(m, 21, 23) || !leaveAfterDrilling) return 0;
        pendingX = wx;
        pendingY = wy;
        pendingLast = last ? 1 : 0;
        pendingCommand = 1;
        return 0;
    }
    if (pendingCommand) {
        // With a command already waiting, only its target changes; the newest point wins.
        pendingX = wx;
        pendingY = wy;
        pendingLast = last ? 1 : 0;
        return 0;
    }
    // The point belongs to the hole the human already holds, so there is nowhere to go.
    if (hole >= 0 && onLake && onLake->find_hole(wx, wy) == hole) return 0;
    // Walking starts with move 2. If already under way, the request is the partner move (0 with 1,
    // 30 with 31), which keeps the stride and replaces a queued stop. A stop move already playing
    // is finished first, with the point stored as command 1.
    if (m == 5 || m == 35 || in_range(m, 42, 44) || m < 0) {
        request_move(2);
    } else if (m == 0) {
        request_move(1);
    } else if (m == 1) {
        request_move(0);
    } else if (m == 30) {
        request_move(31);
    } else if (m == 31) {
        request_move(30);
    } else if (m == 3 || m == 4) {
        pendingX = wx;
        pendingY = wy;
        pendingLast = last ? 1 : 0;
        pendingCommand = 1;
        return 0;
    }
    waypointX = wx;
    waypointY = wy;
    // Any hole still held is given up before a new one is looked for, even if the new target then
    // turns out to be taken.
    if (hole >= 0 && onLake) onLake->release_hole(hole);
    hole = -1;
    walkingToHole = 0;
    if (last && onLake) {
        // Only the last point of a route can be a hole, and only when its centre lies within 300
        // units of that point.
        const int32_t found = onLake->find_hole(wx, wy);
        int32_t hx = 0, hy = 0;
        if (found >= 0 && onLake->hole_position(found, &hx, &hy) == 0 &&
            squared(static_cast<double>(hx) - wx, static_cast<double>(hy) - wy) <= 300.0 * 300.0) {
            if (onLake->hole_occupied(found)) {
                on_target_hole_taken();
                return 0;
            }
            walkingToHole = 1;
            holeTargetX = hx;
            holeTargetY = hy;
            onLake->mov_wait_for_hole(
                found, figureHandle,
                [](void* who) { static_cast<human*>(who)->on_target_hole_taken(); }, this);
            const double ddx = static_cast<double>(hx) - x, ddy = static_cast<double>(hy) - y;
            const double len = std::sqrt(squared(ddx, ddy));
            // Stops 90 units short of the centre on the line from the human. From 0, 0 to a hole
            // at 300, 400 the length is 500, and the waypoint becomes 246, 328. A length of 0
            // leaves the waypoint as given and avoids dividing by zero.
            if (len > 0) {
                waypointX = hx - static_cast<int32_t>(90.0 * ddx / len);
                waypointY = hy - static_cast<int32_t>(90.0 * ddy / len);
            }
        }
    }
    return 0;
}

void human::on_target_hole_taken() {
    // Cleared before end_walk, which would otherwise change the hole wait while this may be
    // running as that wait's callback.
    walkingToHole = 0;
    end_walk(false);
    post_ai_event(AI_EVENT_HOLE_TAKEN);
}

int human::stop_walking() {
    movementMode = 2;
    post_walk(new StateEvent(WALK_EVENT_STOP));
    if (pendingCommand) {
        // A stored walk is redirected to the present position, so that playing it back later leads
        // nowhere else.
        pendingX = x;
        pendingY = y;
        pendingLast = 1;
        if (relay_client())
            send_walk_segment(true);
        else if (relay_host())
            relay_walk_segment(true);
    }
    return 0;
}

int human::end_walk(bool reserve) {
    if (escape) {
        escape = 0;
        debug_log_write("ESCAPE AND STOP\n");
    }
    if (networked() && !reserve) {
        // With the waypoint on the human itself, the slide of the stop move stays in place.
        // Marking it as reached keeps a waypoint event from following.
        waypointX = x;
        waypointY = y;
        waypointReached = 1;
        send_stop();
    }
    const int32_t m = current_move();
    // The stop move continues the stride: 0 and 30 end with 4, the others with 3.
    if (m == 0 || m == 30) request_move(4);
    if (m == 1 || m == 31 || m == 2) request_move(3);
    if (walkingToHole && onLake) onLake->mov_wait_for_hole(-1, figureHandle, nullptr, nullptr);
    if (reserve && walkingToHole && onLake) {
        const int32_t found = onLake->find_hole(holeTargetX, holeTargetY);
        // The hole may have gone or been taken during the walk. Only occupy_hole returning 0 makes
        // it this human's; otherwise hole is -1 and the human stops without one.
        if (found >= 0 && onLake->occupy_hole(found) == 0) {
            hole = found;
            bigHole = onLake->hole_is_big(found) ? 1 : 0;
        } else {
            debug_log_write("Reserve hole failed - not available anymore\n");
            hole = -1;
        }
    }
    return 0;
}

int human::walk_to(int32_t wx, int32_t wy, int32_t h) {
    if (is_hole_anim()) abandon_hole();
    // Placed before ending the walk, because in a network game end_walk takes the waypoint and the
    // sent position from x and y.
    set_position_and_heading(wx, wy, h);
    end_walk(false);
    stop_walking();
    return 0;
}

void human::send_stop() {
    // Stops of remotely controlled humans are not sent on from here, and the client connection is
    // looked at first.
    if (relay_client()) {
        if (controlKind != HUMAN_CONTROL_REMOTE)
            relay_client()->sendPlayerAction(index(), 2, 0, -1, x, y, static_cast<int32_t>(heading),
                                             -1);
    } else if (relay_host() && controlKind != HUMAN_CONTROL_REMOTE) {
        relay_host()->relayPlayerAction(index(), 2, 0, -1, x, y, static_cast<int32_t>(heading), -1);
    }
}

namespace {

// Puts the pending point (when asked) and the position in front of the
// route for one send, then takes them off again.
template <class Send> void with_segment_front(human* h, bool withPending, Send send) {
    RouteWaypoint pending{h->pendingX, h->pendingY, 0};
    RouteWaypoint here{h->x, h->y, 0};
    // Pushed in reverse order, so the route reads position, pending point, then the rest. The
    // removals at index 0 restore the route afterwards; callers have checked that it is not null.
    if (withPending) h->route->pushFront(&pending);
    h->route->pushFront(&here);
    send();
    h->route->removeAt(0);
    if (withPending) h->route->removeAt(0);
}

} // namespace

void human::relay_walk_segment(bool withPending) {
    if (!relay_host() || !route) return;
    with_segment_front(this, withPending, [&] {
        const int32_t e =
            controlKind == HUMAN_CONTROL_COMPUTER && !running ? 0 : static_cast<int32_t>(endurance);
        // e is 0 for a computer player that is not running, else the endurance without its
        // fraction.
        relay_host()->relayWalk(index(), hole, static_cast<int32_t>(heading), route, fogOnIce, e);
    });
}

void human::send_walk_segment(bool withPending) {
    if (!relay_client() || controlKind == HUMAN_CONTROL_REMOTE || !route) return;
    with_segment_front(this, withPending, [&] {
        relay_client()->sendWalk(index(), hole, static_cast<int32_t>(heading), route);
    });
}

// ---- placement ----

int human::set_position_and_heading(int32_t wx, int32_t wy, double h) {
    heading = normalise(h);
    headingSin = std::sin(heading * kPi / 180.0);
    headingCos = std::cos(heading * kPi / 180.0);
    return set_position(wx, wy);
}

int human::set_position(int32_t wx, int32_t wy) {
    x = wx;
    y = wy;
    // A human put somewhere has no walk target elsewhere (the view leads
    // ahead toward the target); a route taken after this sets its own.
    targetX = wx;
    targetY = wy;
    z = onLake && onLake->map ? onLake->map->landHeightAt(x, y) : 0;
    place_figure();
    // The exact position has to follow, or the next step would continue from the old place.
    px = x;
    py = y;
    pz = z;
    return 0;
}

int human::join_game(PeopleGame* g, int32_t cupPlayerIndex, Cup* cup) {
    game = g;
    if (g) g->addHuman(this, cupPlayerIndex, cup);
    int32_t sx = 0, sy = 0;
    // Needs game set above and onLake from join_lake; lacking either, the start is a random point.
    pick_start_position(&sx, &sy);
    set_position(sx, sy);
    // Remembered as home for walk_home_seconds.
    startX = sx;
    startY = sy;
    if (onLake && g && g->startHour > 18) onLake->mov_set_light(figureHandle);
    return 0;
}

int human::join_lake(lake* lk) {
    onLake = lk;
    if (!lk) return 0;
    figureHandle = lk->mov_add(nullptr, nullptr, model, 170);
    // A marker or ring is added only if shown, given a model and not yet on a lake.
    if (markerShown && markerModel && markerHandle < 0)
        markerHandle = lk->mov_add(markerModel, nullptr, nullptr, 0);
    if (ringShown && ringModel && ringHandle < 0)
        ringHandle = lk->mov_add(ringModel, nullptr, nullptr, 0);
    char line[64];
    std::snprintf(line, sizeof line, "%s %d\n", "Joining: ", figureHandle);
    debug_log_write(line);
    switch_move(5);
    // Zero time moves nothing, but it takes the ground height of the new lake and places the
    // figure.
    step_walk(0);
    startSignalDelay = -1;
    // Everyone on one lake shares its lure curves (in a network game the
    // host's): without them every lure's appeal stays 0 and nothing bites.
    if (tackle) tackle->setLureCurves(lk->lurePercentages);
    return 0;
}

int human::leave_lake() {
    if (!onLake) return 0;
    stop_action_sound();
    if (speechSound >= 0) onLake->soundEmitters.stop(speechSound);
    speechSound = -1;
    // Walks over the fields themselves, so each handle returns to -1 and join_lake can add the
    // marker and ring again.
    for (int32_t* handle : {&figureHandle, &markerHandle, &ringHandle, &augerHandle,
                            &backpackHandle, &shownFishHandle}) {
        if (*handle >= 0) onLake->mov_remove(*handle);
        *handle = -1;
    }
    // Has to happen while onLake is still set, as do the removals above.
    if (hole >= 0) onLake->release_hole(hole);
    hole = -1;
    onLake = nullptr;
    return 0;
}

int human::pick_start_position(int32_t* outX, int32_t* outY) {
    if (onLake && game) {
        LakePoint p;
        int32_t h = static_cast<int32_t>(heading);
        if (onLake->random_start_spot(game->startAreaIndex, &p, &h) == 0) {
            *outX = p.x;
            *outY = p.y;
            heading = normalise(h);
            return 0;
        }
    }
    *outX = random_int(500);
    *outY = random_int(500);
    return 0;
}

bool human::is_in_start_area() {
    // A human that has not joined a game or lake is judged by the current game and its bound lake.
    PeopleGame* g = game ? game : (g_currentPeopleGame ? g_currentPeopleGame() : nullptr);
    if (!g) return false;
    lake* where = onLake ? onLake : g->boundLake;
    return where && where->in_start_area(g->startAreaIndex, x, y);
}

int32_t human::index() const {
    // Looked up in the list on each call; -1 without a list or when not listed.
    return g_humanList ? g_humanList->indexOf(this) : -1;
}

const char* human::label_text(int32_t* lineCount, bool withName, bool withTeam) {
    g_labelBuffer[0] = 0;
    int32_t count = 0;
    if (withName) {
        std::snprintf(g_labelBuffer, sizeof g_labelBuffer, "%s", name);
        count = 1;
    }
    if (withTeam && teamName[0]) {
        char copy[256];
        // Copied first because snprintf must not read from the buffer it writes to. Labels that
        // are too long are cut at 255 characters.
        std::snprintf(copy, sizeof copy, "%s", g_labelBuffer);
        if (count)
            std::snprintf(g_labelBuffer, sizeof g_labelBuffer, "%s\n%s", copy, teamName);
        else
            std::snprintf(g_labelBuffer, sizeof g_labelBuffer, "%s", teamName);
        ++count;
    }
    // The extra line appears only together with the name, so name, team and extra make three
    // lines.
    if (withName && extraLabel[0]) {
        char copy[256];
        std::snprintf(copy, sizeof copy, "%s", g_labelBuffer);
        if (copy[0])
            std::snprintf(g_labelBuffer, sizeof g_labelBuffer, "%s\n[%s]", copy, extraLabel);
        else
            std::snprintf(g_labelBuffer, sizeof g_labelBuffer, "[%s]", extraLabel);
        ++count;
    }
    if (lineCount) *lineCount = count;
    return g_labelBuffer;
}

int32_t human::walk_home_seconds(int32_t fromX, int32_t fromY) {
    const double dx = static_cast<double>(startX) - fromX, dy = static_cast<double>(startY) - fromY;
    const double d = std::sqrt(squared(dx, dy));
    double e;
    if (!foggy(game) && specialCharacter != 4) {
        // Counts 600 units per second plus 10. For 30000 units that is 50 + 10, then 5 below and
        // 10 for the full 10000 beyond 20000: 75 in all.
        e = d / 600 + 10;
    } else {
        // Samples the straight way home every 6000 units, beginning at the start point, and counts
        // the water share at half speed. For 12000 units with one of two samples on water this
        // gives 10 + 10 + 20, and with the 5 below 45. Ways under 6000 units take no sample and
        // count as land.
        const int32_t samples = static_cast<int32_t>(d / 6000);
        int32_t water = 0;
        for (int32_t i = 0; i < samples && onLake; ++i) {
            const double f = d > 0 ? i * 6000.0 / d : 0;
            if (onLake->is_water(fromX + static_cast<int32_t>(dx * f),
                                 fromY + static_cast<int32_t>(dy * f)))
                ++water;
        }
        const double w = samples > 0 ? static_cast<double>(water) / samples : 0.0;
        e = d / 600 * (1 - w) + 10 + d / 300 * w;
    }
    e += 5;
    if (d > 20000) e += 10 * std::trunc((d - 20000) / 10000);
    return static_cast<int32_t>(e);
}

void human::update_markers() {
    if (onLake && markerHandle >= 0) {
        int32_t offset = 0;
        if (markerBobs && markerModel) {
            // p runs from 0 to 2 every 5000 ms, one full sine wave. The marker floats between
            // about 560 and 680 above the ground while its scale swings between 0.52 and 0.68.
            const double p = (g_gameTime.load() % 5000) * 0.0002 * 2;
            offset = static_cast<int32_t>(std::sin(p * 3.14159) * 60 - 80 + 0.5);
            const float s = static_cast<float>(std::sin(p * kPi) * 0.08 + 0.6);
            if (s != markerScale) {
                markerScale = s;
                markerModel->scaleX = markerModel->scaleY = markerModel->scaleZ = s;
                markerModel->scaleFlag = s != 1.0f ? 1 : 0;
            }
        }
        // The flat arrow leans 45 degrees toward the bird view (camera turn
        // 0). Turned with the camera, it keeps facing a view that orbits the
        // human instead of showing its edge.
        int32_t turn = static_cast<int32_t>(std::lround(onLake->cameraYaw / 10.0));
        // The remainder of a negative number is negative, so 360 is added and taken again: a yaw
        // of -900 gives -90 and then 270.
        turn = (turn % 360 + 360) % 360;
        onLake->mov_update(markerHandle, x, y, z + 700 + offset, turn, 0, 45);
    }
    if (onLake && ringHandle >= 0) onLake->mov_update(ringHandle, x, y, z + 10, 0, 0, 0);
}

int32_t human_animation_state(const human* person) {
    return person ? person->current_move() : -1;
}
