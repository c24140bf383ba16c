// Drilling a hole and the actions at it: the fishing command, the drilling
// stages with their waits, sounds and the turning auger, the finished hole,
// the bottom hit in shallow water, the augers, and taking the line up,
// resuming and leaving the hole.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "career/challenge/challenge_game.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/random.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "people/people_hud.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "tackle/tackle_box.h"

namespace {

// Carries a human through the work at an ice hole as a chain of numbered animation moves.
// begin_here or take_place_at_hole starts it with move 6 for a new hole or move 32 for an existing
// one. From then on action_step reads the current move and drives the sounds, the waits between
// drilling moves, the pose of the auger and the changes to the ice. drillStage, stageTime,
// drillPause and actionSoundStage carry the progress from one step to the next, so a new hole must
// begin with drillStage at 0. A network client asks the host and waits for its decision, while the
// host relays what it decides.
constexpr double kPi = 3.14159265358979323846;

// Sound event kinds of the lake's emitters.
constexpr int32_t SOUND_DRILLING = 4;
constexpr int32_t SOUND_LIFTING_AUGER = 5;
constexpr int32_t SOUND_HIT_BOTTOM = 13;

struct DrillModels {
    int32_t hole, mark, bottomHole;
    const char* carried;
    const char* shadow;
    const char* part17;
    const char* parts15_20_21;
};

const DrillModels kDrills[2] = {
    {ICE_HOLE_SMALL, ICE_HOLE_SMALL_CHIPS, ICE_HOLE_SMALL_SHALLOW, "gfx\\obj/hum/kokair2.obj",
     "gfx\\obj/hum/shad/kokair2.obj", "gfx\\obj/hum/kokair2.obj", "gfx\\obj/hum/kokair1.obj"},
    {ICE_HOLE_BIG, ICE_HOLE_BIG_CHIPS, ICE_HOLE_BIG_SHALLOW, "gfx\\obj/hum/kokair4.obj",
     "gfx\\obj/hum/shad/kokair2.obj", "gfx\\obj/hum/kokair4.obj", "gfx\\obj/hum/kokair3.obj"},
};

// Time factors of the drilling moves 9 to 17 for the big drill, indexed by move minus 9. Move 9
// gets 1.1 and move 17 gets 3.5, so the turns take longer the deeper the drill is.
const float kSixInchLengths[9] = {1.1f, 1.4f, 1.7f, 2.0f, 2.3f, 2.6f, 2.9f, 3.2f, 3.5f};

bool in_range(int32_t m, int32_t lo, int32_t hi) {
    return m >= lo && m <= hi;
}

// Null without a tackle box, for a number outside the slots or for an empty slot. Callers must
// expect that; drill_kind turns it into 0.
DrillSlot* selected_drill(const human* h) {
    if (!h->tackle) return nullptr;
    const int32_t n = h->tackle->selectedDrill;
    if (n < 0 || n >= DRILL_COUNT) return nullptr;
    return h->tackle->drills[n];
}

// Game time since the stage began, unsigned, one less when the clock has
// wrapped below the stage time.
uint32_t stage_elapsed(uint32_t stageTime) {
    // The clock is read once, so the subtraction and the comparison below work on the same value
    // even if it advances in between.
    const uint32_t now = g_gameTime.load();
    // Unsigned arithmetic carries the difference across a wrap: from stage time 4294967290 to a
    // clock of 5 it gives 11, which the next line lowers to 10.
    uint32_t e = now - stageTime;
    if (now < stageTime) e -= 1;
    return e;
}

void report_drilled_hole(human* h) {
    if (h == g_ownHuman && g_currentChallengeLevel) challenge_report_event(CHALLENGE_EVENT_HOLE_DRILLED, 0, nullptr, 0);
}

// The fraction is cut off first, and the C++ remainder keeps the sign, so a negative result is
// lifted: -30.7 becomes -30 and then 330, while 725 becomes 5.
int32_t wrap360(double v) {
    int32_t a = static_cast<int32_t>(v) % 360;
    return a < 0 ? a + 360 : a;
}

} // namespace

// ---- drills ----

int32_t human::drill_kind() const {
    const DrillSlot* d = selected_drill(this);
    return d ? d->size : 0;
}

int32_t human::hole_kind() const {
    // Any kind other than 1 falls back to row 0, which keeps the index inside the two rows.
    return kDrills[drill_kind() == 1 ? 1 : 0].hole;
}

int32_t human::drill_mark_kind() const {
    return kDrills[drill_kind() == 1 ? 1 : 0].mark;
}

int32_t human::bottom_hole_kind() const {
    return kDrills[drill_kind() == 1 ? 1 : 0].bottomHole;
}

// The stored pause is in milliseconds with 200 added unless it is zero: 3 seconds become 3200, and
// drill_pause_seconds turns 3200 back into 3. The limit of 100 seconds also rules out a negative
// pause, which stage_step would read as a huge unsigned number.
void human::set_drill_pause(int32_t seconds) {
    seconds = std::clamp(seconds, 0, 100);
    drillPause = seconds * 1000 + (seconds > 0 ? 200 : 0);
}

int32_t human::drill_pause_seconds() const {
    return drillPause == 0 ? 0 : (drillPause - 200) / 1000;
}

// Each point of dullness costs one second of pause, and action_step waits out that pause five
// times per hole.
void human::refresh_drill_pause() {
    const DrillSlot* d = selected_drill(this);
    set_drill_pause(d ? d->dullness : 0);
}

void human::select_drill(int32_t kind, bool announce) {
    if (!tackle) return;
    if (drill_kind() != kind) {
        tackle->selectDrill(kind);
        rebuild_gear_models();
        if (announce) {
            send_drill_selection(kind);
            relay_drill_selection(kind);
        }
    }
    // Read back from the tackle box and not taken from the argument, so the field follows what is
    // really selected. The pause is renewed even when the kind did not change, because dullness
    // may have.
    currentDrill = drill_kind();
    refresh_drill_pause();
}

void human::rebuild_gear_models() {
    // The auger leaves the lake before its models are destroyed. With the handle at -1,
    // action_step adds it again with the new models at the next auger move.
    if (onLake && augerHandle >= 0) onLake->mov_remove(augerHandle);
    augerHandle = -1;
    for (obj_3d** m : {&augerModel, &augerShadow}) {
        if (*m) (*m)->destroy();
        *m = nullptr;
    }
    const int32_t kind = drill_kind();
    if (kind != 0 && kind != 1) return;
    const DrillModels& d = kDrills[kind];
    augerModel = obj_3d::obj_3d_from_file(d.carried);
    augerShadow = obj_3d::obj_3d_from_file(d.shadow);
    augerModel->diffuseLevel = 0.6;
    augerModel->ambientLevel = 0.2;
    // The highest part replaced below is 21, so the figure needs at least 22 parts.
    if (model && model->partCount > 21) {
        model->load_part_model(1.0f, 17, d.part17);
        for (int32_t part : {15, 20, 21})
            model->load_part_model(1.0f, part, d.parts15_20_21);
        if (kind == 0) {
            model->set_light_levels(0.7, 0.3);
        } else {
            for (int32_t part : {17, 15, 20, 21})
                if (model->parts[part] && model->parts[part]->model) {
                    model->parts[part]->model->diffuseLevel = 0.6;
                    model->parts[part]->model->ambientLevel = 0.2;
                }
        }
    }
    set_drill_speeds(kind == 1);
}

// Sets the time factors of moves 9 to 17 and of move 20; the others keep theirs. With the small
// drill special character 4 gets 2.0 for the drilling moves, but still 1.0 for move 20. Current
// and pending factors are written together.
void human::set_drill_speeds(bool sixInch) {
    if (!model || !model->moves) return;
    Hier_moves* moves = model->moves;
    auto set = [moves](int32_t m, float f) {
        moves->timeScale[m] = f;
        moves->pendingTimeScale[m] = f;
    };
    for (int32_t m = 9; m <= 17; ++m)
        set(m, sixInch ? kSixInchLengths[m - 9] : (specialCharacter == 4 ? 2.0f : 1.0f));
    set(20, sixInch ? 1.1f : 1.0f);
}

// ---- spots ----

void human::auger_spot(int32_t* outX, int32_t* outY, bool beside) const {
    // Heading 0 points along +y. From there the spot ahead is (x, y + 75), and the spot beside,
    // turned by 85 degrees at radius 90, is (x + 89, y + 7) after truncation. Holes are found
    // again through this same calculation, so changing a radius or the rounding moves the place
    // where they are looked up.
    const double h = (beside ? heading + 85.0 : heading) * kPi / 180.0;
    const double r = beside ? 90.0 : 75.0;
    *outX = x + static_cast<int32_t>(r * std::sin(h));
    *outY = y + static_cast<int32_t>(r * std::cos(h));
}

bool human::spot_ahead_is_shallow() {
    if (!onLake) return false;
    int32_t ax, ay;
    auger_spot(&ax, &ay, false);
    return onLake->depth_at(ax, ay, true) < 30;
}

bool human::spot_ahead_in_area() {
    if (!game || !game->isAreaGame() || !game->currentArea) return true;
    int32_t ax, ay;
    auger_spot(&ax, &ay, false);
    return game->currentArea->contains(ax, ay);
}

// Callers go on with 1 and hand any other value back as the refusal. 2 also stands for a missing
// lake, and 3 means the spot lies in the start area of the game.
int human::check_spot_here() {
    if (!onLake) return 2;
    const int r = onLake->check_hole_spot(x, y, hole);
    if (r == 2) return 2;
    if (game && onLake->in_start_area(game->startAreaIndex, x, y)) return 3;
    return r;
}

// ---- the fishing command ----

int human::fish_here() {
    refresh_drill_pause();
    // A client starts nothing itself: it checks the spot and the standing move 5, then sends its
    // wish to the host. The 1 it returns means that the request went out, not that drilling has
    // begun.
    if (relay_client() && controlKind != HUMAN_CONTROL_REMOTE) {
        const int r = check_spot_here();
        if (r != 1) return r;
        if (current_move() != 5) return 2;
        send_drill_choice(0);
        return 1;
    }
    const bool toHole = walkingToHole != 0;
    const int r = begin_here();
    if (r != 1) return r;
    if (!toHole) human_say(this, 9, -1, -1); // "Making a new hole now."
    relay_spot_action(toHole ? 3 : 2);
    return 1;
}

int human::begin_here() {
    const int r = check_spot_here();
    if (r != 1) return r;
    if (current_move() != 5) return 2;
    commandX = x;
    commandY = y;
    commandTime = g_gameTime.load();
    shallowSpot = 0;
    if (walkingToHole) {
        request_move(32);
    } else {
        shallowSpot = spot_ahead_is_shallow() ? 1 : 0;
        leaveAfterDrilling = 0;
        // 2 stands for an open outcome. On the host end_of_drilling changes it to 0 for sitting
        // down or 1 for leaving, and a client waits there for as long as it is 2.
        posture = 2;
        request_move(6);
        // Needed for every new hole: a 10 left from the previous one would fail all stage tests in
        // action_step, and it would never ask for the next drilling move.
        drillStage = 0;
        stageTime = g_gameTime.load();
    }
    return 1;
}

int human::take_place_at_hole(int32_t hx, int32_t hy, double h) {
    fishingMode = 0;
    if (is_hole_anim()) {
        // A human already busy at exactly this position is left as it is. Otherwise the old hole
        // is abandoned before the position changes, because abandon_hole works out the spot ahead
        // from the present x, y and heading.
        if (hx == x && hy == y) return 0;
        abandon_hole();
    }
    set_position_and_heading(hx, hy, h);
    commandX = x;
    commandY = y;
    commandTime = g_gameTime.load();
    const int32_t found = onLake ? onLake->find_hole(hx, hy) : NO_HOLE;
    if (found < 0) {
        walkingToHole = 0;
    } else {
        walkingToHole = 1;
        hole = found;
        bigHole = onLake->hole_is_big(found) ? 1 : 0;
        onLake->mov_wait_for_hole(-1, figureHandle, nullptr, nullptr);
        onLake->occupy_hole(found);
    }
    // Must follow the change of position, since the depth is taken at the spot ahead of the new
    // place.
    shallowSpot = spot_ahead_is_shallow() ? 1 : 0;
    posture = 2;
    leaveAfterDrilling = 0;
    if (found < 0) {
        switch_move(6);
        drillStage = 0;
        stageTime = g_gameTime.load();
    } else {
        switch_move(32);
    }
    return 0;
}

namespace {

// The backpack as a seat 20 units ahead of the human.
void place_backpack(human* h) {
    if (!h->onLake) return;
    if (h->backpackHandle < 0)
        h->backpackHandle = h->onLake->mov_add(h->backpackModel, h->backpackShadow, nullptr, 80);
    h->backpackX = h->x + static_cast<int32_t>(20 * h->headingSin);
    h->backpackY = h->y + static_cast<int32_t>(20 * h->headingCos);
    h->backpackZ = h->z;
    h->onLake->mov_update(h->backpackHandle, h->backpackX, h->backpackY, h->backpackZ,
                          static_cast<int32_t>(h->heading + 180), 0, 180);
}

// Resets the caller's handle through the reference, even without a lake, so a second call removes
// nothing.
void remove_object(lake* lk, int32_t& handle) {
    if (lk && handle >= 0) lk->mov_remove(handle);
    handle = -1;
}

// Makes the hole of the drill at the spot ahead unless one lies there.
void make_hole_ahead(human* h) {
    int32_t ax, ay;
    h->auger_spot(&ax, &ay, false);
    // With a hole already there nothing is added and nothing reported, so a challenge does not
    // count the same hole twice.
    if (h->onLake->find_hole(ax, ay) >= 0) return;
    h->onLake->remove_ice_object(ax, ay, h->drill_mark_kind());
    h->onLake->add_ice_object(ax, ay, 0, 0, 180, h->hole_kind(), true, nullptr);
    report_drilled_hole(h);
}

void take_hole_at(human* h, int32_t ax, int32_t ay) {
    const int32_t found = h->onLake->find_hole(ax, ay);
    if (found < 0) return;
    h->hole = found;
    h->bigHole = h->onLake->hole_is_big(found) ? 1 : 0;
    h->onLake->occupy_hole(found);
}

} // namespace

// Ends the hole work at once, wherever in the chain the human is. A half-drilled spot gets its
// final hole, the shallow kind or the normal one, then the auger and backpack are removed and the
// occupied hole is released before its index is lost.
void human::abandon_hole() {
    if (!is_hole_anim()) return;
    if (onLake) {
        int32_t ax, ay;
        auger_spot(&ax, &ay, false);
        if (shallowSpot)
            onLake->add_ice_object(ax, ay, 0, 0, 180, bottom_hole_kind(), true, nullptr);
        else
            make_hole_ahead(this);
        remove_object(onLake, augerHandle);
        remove_object(onLake, backpackHandle);
        if (hole >= 0) onLake->release_hole(hole);
    }
    hole = -1;
    switch_move(5);
    drillStage = 0;
    actionSoundStage = 0;
    stop_action_sound();
}

void human::set_up_at_hole() {
    if (!is_hole_anim()) return;
    if (onLake) {
        // The hole has to exist before take_hole_at below can find and occupy it, so this comes
        // first.
        make_hole_ahead(this);
        int32_t sx, sy;
        auger_spot(&sx, &sy, true);
        place_backpack(this);
        if (augerHandle < 0) augerHandle = onLake->mov_add(augerModel, augerShadow, nullptr, 0);
        onLake->mov_update(augerHandle, sx, sy, z, 0, 0, 0);
        int32_t ax, ay;
        auger_spot(&ax, &ay, false);
        take_hole_at(this, ax, ay);
    }
    switch_move(24);
    drillStage = 0;
    actionSoundStage = 0;
    stop_action_sound();
}

// From move 24 or 36 to 38 the human rises with move 25, from 39 or 40 with move 45. In any other
// move the call changes nothing, and the speech goes on.
void human::stand_up_from_hole() {
    const int32_t m = current_move();
    if (m == 24 || in_range(m, 36, 38))
        request_move(25);
    else if (m == 39 || m == 40)
        request_move(45);
    else
        return;
    stageTime = g_gameTime.load();
    drillStage = 0;
    speechEnabled = 0;
    if (speechSound >= 0 && onLake) onLake->soundEmitters.stop(speechSound);
    speechSound = -1;
}

// ---- hole actions ----

namespace {

bool walks_or_stands_up(int32_t m) {
    return in_range(m, 0, 4) || in_range(m, 25, 31) || m == 45;
}

// An action of an own human told to the host, or by the host to everyone.
void announce_action(human* h, int32_t code) {
    if (relay_client()) {
        if (h->controlKind != HUMAN_CONTROL_REMOTE)
            relay_client()->sendPlayerAction(h->index(), code, 0, -1, 0, 0, 0, -1);
    } else if (relay_host()) {
        relay_host()->relayPlayerAction(h->index(), code, 0, -1, 0, 0, 0, -1);
    }
}

} // namespace

void human::leave_hole() {
    request_move(36);
    if (relay_host()) relay_host()->relayPlayerAction(index(), 20, 0, -1, 0, 0, 0, -1);
}

void human::begin_take_up() {
    if (fishingMode == 2) {
        if (walks_or_stands_up(current_move())) return;
        fishingMode = 1;
    }
    request_move(37);
    announce_action(this, 21);
}

void human::end_take_up() {
    // Unlike begin_take_up, mode 2 is cleared here even when the human is already walking or
    // standing up; just the move and the message are left out then.
    if (fishingMode == 2) {
        fishingMode = 0;
        if (walks_or_stands_up(current_move())) return;
    }
    fishingMode = 0;
    announce_action(this, 22);
    request_move(39);
}

void human::resume_fishing() {
    announce_action(this, 23);
    fishingMode = 1;
    const int32_t m = current_move();
    // From the fishing move 24 or the take-up moves 37 and 38 the human goes straight to 24. From
    // any other move it gets there by way of move 41.
    request_move(m == 24 || m == 37 || m == 38 ? 24 : 41);
}

void human::set_next_anim(int32_t n) {
    if (n >= 0 && n < move_count()) request_move(n);
    if (relay_host()) relay_host()->relayPlayerAction(index(), 50, n, -1, 0, 0, 0, -1);
}

int human::play_idle_move() {
    if (is_hole_action_anim()) return -1;
    static const int32_t kFidgets[4] = {35, 42, 43, 44};
    request_move(kFidgets[random_int(4)]);
    return 0;
}

// ---- senders ----

void human::send_drill_choice(int32_t leave) {
    if (!relay_client() || (leave != 0 && leave != 1)) return;
    relay_client()->sendPlayerAction(index(), leave ? 11 : 12, 0, hole, x, y,
                                     static_cast<int32_t>(heading), -1);
}

void human::relay_spot_action(int32_t which) {
    if (!relay_host()) return;
    // The outcomes 0 and 1 travel as codes 12 (sit down) and 11 (leave), the beginnings 2 and 3 as
    // 13 (new hole) and 14 (existing hole). The pause goes along in whole seconds.
    const int32_t code = which == 1 ? 11 : which == 2 ? 13 : which == 3 ? 14 : 12;
    relay_host()->relayPlayerAction(index(), code, 0, hole, x, y, static_cast<int32_t>(heading),
                                    drill_pause_seconds());
}

void human::send_drill_selection(int32_t kind) {
    if (!relay_client() || controlKind == HUMAN_CONTROL_REMOTE) return;
    relay_client()->sendPlayerAction(index(), kind == 1 ? 41 : 40, 0, -1, x, y,
                                     static_cast<int32_t>(heading), -1);
}

void human::relay_drill_selection(int32_t kind) {
    if (!relay_host()) return;
    relay_host()->relayPlayerAction(index(), kind == 1 ? 41 : 40, 0, -1, x, y,
                                    static_cast<int32_t>(heading), -1);
}

// ---- the per-frame drilling and hole step ----

namespace {

void play_action_sound(human* h, int32_t kind) {
    if (!h->onLake) return;
    h->actionSound = h->onLake->soundEmitters.playAt(kind, h->x, h->y, 0);
}

void stop_sound_only(human* h) {
    if (h->actionSound >= 0 && h->onLake) h->onLake->soundEmitters.stop(h->actionSound);
    h->actionSound = -1;
}

// Advances a drilling stage: on entering (stage at most enter) the waiting
// stage begins; once the pause has passed the next move is asked for.
void stage_step(human* h, int32_t enter, int32_t nextMove) {
    // With enter 2, a stage of 2 or less becomes 3 and the time is noted; after the pause it
    // becomes 4 and the next move is requested. That 4 is what the following call with enter 4
    // accepts. The test for at most enter also picks up a stage that lags behind the move, and
    // with no pause both steps happen in one call.
    if (h->drillStage <= enter) {
        h->drillStage = enter + 1;
        h->stageTime = g_gameTime.load();
    }
    if (h->drillStage == enter + 1 &&
        stage_elapsed(h->stageTime) >= static_cast<uint32_t>(h->drillPause)) {
        h->drillStage = enter + 2;
        h->request_move(nextMove);
    }
}

void end_of_drilling(human* h) {
    if (relay_client()) {
        // The host has not decided yet. drillStage stays at 9, so action_step calls again at its
        // next step.
        if (h->posture == 2) return;
        if (h->posture == 0) {
            h->leaveAfterDrilling = 0;
        } else {
            h->leaveAfterDrilling = 1;
            if (!h->pendingCommand) h->send_stop();
        }
    }
    if (h->shallowSpot) {
        h->request_move(51);
        // 10 lies beyond all stage tests, so this outcome is chosen once per hole.
        h->drillStage = 10;
        if (relay_host()) {
            h->relay_spot_action(1);
            h->posture = 1;
        }
    } else if (h->leaveAfterDrilling) {
        h->request_move(49);
        h->drillStage = 10;
        if (relay_host()) {
            h->relay_spot_action(1);
            h->posture = 1;
        }
        if (relay_client() && h->pendingCommand) h->send_walk_segment(true);
    } else {
        h->request_move(18);
        h->drillStage = 10;
        if (relay_host()) {
            h->relay_spot_action(0);
            h->posture = 0;
        }
    }
}

} // namespace

void human::action_step() {
    const int32_t m = current_move();
    const int32_t t = move_time();
    // The length is a divisor below, hence at least 1, and 1000 stands in when no move is playing.
    const int32_t len = m < 0 ? 1000 : std::max(1, move_length());

    // Sounds.
    if (in_range(m, 9, 17)) {
        // One sound runs through all drilling moves, since it starts only when none is held. The
        // stage set to 0 arms the lifting or bottom sound that follows.
        if (actionSound < 0) play_action_sound(this, SOUND_DRILLING);
        actionSoundStage = 0;
    } else if ((m == 18 || m == 49) && actionSoundStage == 0) {
        stop_sound_only(this);
        play_action_sound(this, SOUND_LIFTING_AUGER);
        actionSoundStage = 1;
    } else if (m == 51) {
        if (actionSoundStage == 0) {
            stop_sound_only(this);
            play_action_sound(this, SOUND_HIT_BOTTOM);
            actionSoundStage = 1;
            // Hitting the bottom dulls the drill by one point, up to 15, and the longer pause
            // applies at once: dullness 3 becomes 4 and the pause 4200 ms.
            if (DrillSlot* d = selected_drill(this)) d->dullness = std::min(15, d->dullness + 1);
            refresh_drill_pause();
            if (this == g_ownHuman && game && people_hud()) people_hud()->showDrillHitBottom();
        } else if (actionSoundStage == 1 && t > 1500) {
            stop_sound_only(this);
            actionSoundStage = 2;
            play_action_sound(this, SOUND_LIFTING_AUGER);
        }
    } else if (m == 20) {
        if (actionSoundStage == 1 || actionSoundStage == -1) {
            play_action_sound(this, SOUND_DRILLING);
            actionSoundStage = 2;
        } else if (actionSoundStage == 2 && t > 1500) {
            actionSoundStage = 3;
            stop_sound_only(this);
        }
    } else if (in_range(m, 21, 44) && actionSoundStage != -1) {
        stop_sound_only(this);
        actionSoundStage = -1;
        if (!relay_client()) speechEnabled = 1;
    } else if (m <= 5 && actionSoundStage != -1) {
        stop_sound_only(this);
        actionSoundStage = -1;
    }

    // Drilling stages.
    switch (m) {
    case 9:
        stage_step(this, 0, 10);
        break;
    case 10:
    case 11:
        stage_step(this, 2, 12);
        break;
    case 12:
    case 13:
        stage_step(this, 4, 14);
        break;
    case 14:
    case 15:
        stage_step(this, 6, 16);
        break;
    case 16:
    case 17:
        if (drillStage <= 8) {
            drillStage = 9;
            stageTime = g_gameTime.load();
        }
        // The last wait ends when the pause is over, or earlier as soon as posture holds a
        // decision.
        if (drillStage == 9 &&
            (stage_elapsed(stageTime) >= static_cast<uint32_t>(drillPause) || posture != 2))
            end_of_drilling(this);
        break;
    default:
        break;
    }

    if (!onLake) return;

    // The auger on the ice.
    const bool augerMove = in_range(m, 9, 18) || in_range(m, 20, 24) || m == 49 || m == 51;
    if (augerMove) {
        auger_spot(&augerX, &augerY, in_range(m, 20, 24));
        const double k = in_range(m, 10, 17) ? 30.0 / len : 0.03;
        const int32_t spin = wrap360(std::trunc(t * 360.0 / len) + 270 - heading);
        if (m == 9) {
            augerBias = 230;
            augerAngle = spin;
        } else if (in_range(m, 10, 17)) {
            // augerBias falls by 30 per pair of moves, gliding in the even move and resting in the
            // odd one. Halfway through move 12 it is 230 - 30 - 15 = 185, during move 13 it is
            // 170, and in move 17 it is 110, where moves 18, 49 and 51 take over.
            const int32_t n = (m - 10) / 2;
            if (m % 2 == 0)
                augerBias = static_cast<int32_t>(230 - n * len * k - std::trunc(t * k));
            else
                augerBias = static_cast<int32_t>(230 - (n + 1) * len * k);
            augerAngle = spin;
        } else if (m == 18 || m == 49) {
            // Dips from 110 to about 50 in the first 200 ms and then climbs by 0.84 per ms,
            // reaching 218 at 400 ms.
            augerBias = t < 200 ? 110 - static_cast<int32_t>(0.3 * t)
                                : 50 + static_cast<int32_t>(0.84 * (t - 200));
            augerAngle = static_cast<int32_t>(270 - heading);
        } else if (m == 51) {
            augerBias = t < 1500   ? 110
                        : t < 2000 ? static_cast<int32_t>(110 + 0.24 * (t - 1500))
                                   : 230;
            augerAngle = static_cast<int32_t>(270 - heading);
        } else if (m == 20) {
            augerBias = 230;
            // 0.48 degrees per ms for 1500 ms makes 720, two full turns, so the angle runs into
            // its resting value without a jump.
            augerAngle = t < 1500 ? wrap360(530 - heading + 0.48 * t) : wrap360(530 - heading);
        } else {
            augerBias = 230;
            augerAngle = wrap360(530 - heading);
        }
        if (m == 23 || m == 24) place_backpack(this);
        bool placed = false;
        if (augerHandle < 0) {
            augerHandle = onLake->mov_add(augerModel, augerShadow, nullptr, 0);
            // A human that sat down at an existing hole first shows its auger
            // in the fishing move: it is laid beside the human once, without
            // a drill mark, since move 24 never moves it.
            if (m == 24)
                placed = true;
            else
                onLake->add_ice_object(augerX, augerY, 0, 0, 180, drill_mark_kind(), m != 20,
                                       nullptr);
        }
        if (m != 24 || placed) onLake->mov_update(augerHandle, augerX, augerY, z, augerAngle, 0, 0);
    }

    // The finished hole.
    if (m == 19) {
        // The handle doubles as a once-only guard, because it is removed at the end of this block
        // while move 19 may last for several steps. augerX and augerY still hold the spot of the
        // last auger move, as move 19 does not renew them.
        if (augerHandle >= 0) {
            onLake->remove_ice_object(augerX, augerY, drill_mark_kind());
            onLake->add_ice_object(augerX, augerY, 0, 0, 180, hole_kind(), true, nullptr);
            report_drilled_hole(this);
            const int32_t found = onLake->find_hole(augerX, augerY);
            if (found < 0) {
                char line[400];
                int32_t ax, ay;
                auger_spot(&ax, &ay, false);
                std::snprintf(
                    line, sizeof line,
                    "HOLE CREATION FAILED! %s\n(%d, %d, %d)\n(%d, %d, %d)\n(%d, %d, %d)\n", name,
                    augerX, augerY, 0, x, y, 0, ax, ay, 0);
                debug_log_write(line);
            } else {
                take_hole_at(this, augerX, augerY);
            }
            remove_object(onLake, augerHandle);
        }
        remove_object(onLake, backpackHandle);
    } else if (m == 50 && augerHandle >= 0) {
        onLake->remove_ice_object(augerX, augerY, drill_mark_kind());
        // A shallow spot gets its own kind of hole, which is neither reported nor occupied. A
        // normal hole is taken, and walkingToHole is set so that begin_here treats the spot as an
        // existing hole.
        if (shallowSpot) {
            onLake->add_ice_object(augerX, augerY, static_cast<int32_t>(heading), 0, 180,
                                   bottom_hole_kind(), true, nullptr);
        } else {
            onLake->add_ice_object(augerX, augerY, 0, 0, 180, hole_kind(), true, nullptr);
            report_drilled_hole(this);
            take_hole_at(this, augerX, augerY);
            walkingToHole = 1;
        }
        remove_object(onLake, augerHandle);
    } else if (in_range(m, 26, 29)) {
        remove_object(onLake, backpackHandle);
        // The backpack goes at the first of these moves, but the auger stays on the ice until move
        // 29.
        if (m == 29) remove_object(onLake, augerHandle);
    }
}
