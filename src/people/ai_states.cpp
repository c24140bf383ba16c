/*
 * Runs the computer fisherman as states driven by events: each execute() takes one event and
 * passes its id to handle(), which acts on the human and may choose the next state. A state
 * typically starts a walk, a body move or a timer and then waits for the event that follows. Flags
 * in data[] hold back requests that must wait, such as going home during drilling. The timer
 * handles sit on the human and several states share them, so a state that starts one removes it on
 * leaving, in exit() or just before the transition.
 */
#include "people/ai_states.h"

#include <algorithm>
#include <cstdio>

#include "core/random.h"
#include "core/text_table.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/people_hud.h"

namespace {

constexpr int32_t kNotCountedText = 1315; // "Wrong kind of fish."
constexpr int32_t kTooSmallText = 1316;   // "Too small fish."
constexpr int32_t kChangingText = 1317;   // "I'm changing place."
constexpr int32_t kFishOnText = 120;      // "I have a fish on, I'll take it up first."

// The earlier timer is removed first, so one handle does not come to stand for two running timers.
void restart(TimerHandle& handle, int32_t ms) {
    if (!g_gameTimer) return;
    if (handle) g_gameTimer->remove(handle);
    handle = g_gameTimer->add(0, 1000, ms, nullptr, TIMER_KEEP);
}

void remove(TimerHandle& handle) {
    if (handle && g_gameTimer) g_gameTimer->remove(handle);
    handle = 0;
}

void say(human* h, int32_t kind) {
    if (h->announce && people_hud()) human_say(h, kind, -1, -1);
}

// One text, or two joined by a blank, in quotes under the speaker line, as
// the HUD shows the speech kinds 13..16 and 20.
void say_texts(human* h, int32_t first, int32_t second) {
    if (!h->announce || !people_hud()) return;
    char line[600];
    // A second text number of 0 means one text alone.
    if (second)
        std::snprintf(line, sizeof line, "\"%s %s\"", get_text(first), get_text(second));
    else
        std::snprintf(line, sizeof line, "\"%s\"", get_text(first));
    people_hud()->showSpeakerLine(h->name, line);
}

void disable_running(human* h) {
    h->noRun = 1;
    h->enduranceThreshold = 1000;
    h->running = 0;
}

// The target starts as the human's own position, which is what gets requested if
// choose_next_spot() leaves it unchanged. The answer comes later as a route-found or no-route
// event.
void choose_and_walk(human* h) {
    int32_t tx = h->x, ty = h->y;
    h->choose_next_spot(&tx, &ty);
    h->request_walk(tx, ty);
}

void walk_home(human* h) {
    int32_t hx = h->x, hy = h->y;
    h->pick_start_position(&hx, &hy);
    h->request_walk(hx, hy);
}

bool special(const human* h) {
    return h->specialCharacter == 1 || h->specialCharacter == 2;
}

// The base is 60 s in fog and 35 s otherwise, plus a random part; without a game it counts as no
// fog.
int32_t move_on_ms(const human* h) {
    const bool fog = h->game && h->game->weather.fog;
    return fog ? 60000 + random_int(10000) : 35000 + random_int(5000);
}

void start_fishing_timers(human* h) {
    restart(h->jigTimer, ai_jig_timer_ms(h->skill, pv_rand()));
    restart(h->moveOnTimer, move_on_ms(h));
    restart(h->biteTimer, 1000);
    // From 2.0 to 11.9 s in steps of 0.1 s: a draw of 137 gives (37 + 20) * 100 = 5700 ms.
    restart(h->waitTimer, (pv_rand() % 100 + 20) * 100);
}

// Call this before a transition out of fishing, because exit() there removes the bite timer alone.
// A wait timer left running would reach the next state, and walking uses the same handle.
void remove_fishing_timers(human* h) {
    remove(h->jigTimer);
    remove(h->moveOnTimer);
    remove(h->biteTimer);
    remove(h->waitTimer);
}

// ---- the states ----

class AI_STATE_IDLE : public AiState {
public:
    using AiState::AiState;
    // After a random wait comes an idle move; AI_STATE_STANDING_PUUHASTELU then waits for the
    // standing move and returns here, so the two alternate until a start or new-target event.
    void enter() override { restart(who->waitTimer, random_int(4000)); }
    void exit() override { remove(who->waitTimer); }

protected:
    void handle(int32_t e) override {
        if (e == AI_EVENT_START) {
            // With placeOrder 3 and ownTarget 1 the start event is ignored, and a new-target event
            // is needed to set off.
            if (!(who->placeOrder == 3 && who->ownTarget == 1)) goToState(AI_ID_FINDING_TARGET);
        } else if (e == AI_EVENT_WAIT_TIMER) {
            who->play_idle_move();
            goToState(AI_ID_STANDING_PUUHASTELU);
        } else if (e == AI_EVENT_NEW_TARGET) {
            goToState(AI_ID_FINDING_TARGET);
        }
    }
};

class AI_STATE_STANDING_PUUHASTELU : public AiState {
public:
    using AiState::AiState;

protected:
    void handle(int32_t e) override {
        if (e == AI_EVENT_START) {
            if (!(who->placeOrder == 3 && who->ownTarget == 1)) goToState(AI_ID_FINDING_TARGET);
        } else if (e == AI_EVENT_STANDING_MOVE) {
            goToState(AI_ID_IDLE);
        } else if (e == AI_EVENT_NEW_TARGET) {
            goToState(AI_ID_FINDING_TARGET);
        }
    }
};

// Waits for the answer to a walk request. If the time to go home comes meanwhile, data[0] only
// notes it; the state still waits for the answer and then goes home whether or not a route was
// found.
class AI_STATE_FINDING_TARGET : public AiState {
public:
    using AiState::AiState;
    void enter() override {
        data[0] = 0;
        choose_and_walk(who);
    }
    void exit() override { data[0] = 0; }

protected:
    void handle(int32_t e) override {
        switch (e) {
        case AI_EVENT_ROUTE_FOUND:
            goToState(data[0] ? AI_ID_GOING_HOME : AI_ID_WALKING);
            break;
        // A failed route leads to another choice of spot without a limit on tries; the going-home
        // flag ends the retries.
        case AI_EVENT_NO_ROUTE:
            if (data[0])
                goToState(AI_ID_GOING_HOME);
            else
                choose_and_walk(who);
            break;
        case AI_EVENT_NEW_TARGET:
            choose_and_walk(who);
            break;
        case AI_EVENT_TIME_TO_GO_HOME:
            data[0] = 1;
            break;
        default:
            break;
        }
    }
};

// Walks to the chosen spot and decides there what to do. Arrival takes two events: the end of the
// route sets data[0], and the standing move after it starts a 500 ms step timer whose event brings
// the decision.
class AI_STATE_WALKING : public AiState {
public:
    using AiState::AiState;
    void enter() override {
        restart(who->waitTimer, 2000);
        data[0] = 0;
    }
    void exit() override {
        data[0] = 0;
        remove(who->waitTimer);
        remove(who->stepTimer);
    }

protected:
    void handle(int32_t e) override {
        switch (e) {
        case AI_EVENT_END_OF_ROUTE:
            if (special(who) && who->spot_ahead_is_shallow())
                goToState(AI_ID_ZEPO_SPECIAL_AT_HOME);
            else
                data[0] = 1;
            break;
        case AI_EVENT_STANDING_MOVE:
            if (data[0]) restart(who->stepTimer, 500);
            break;
        case AI_EVENT_STEP_TIMER:
            // Time is checked first, with 25 s in reserve: with 100 s left and a walk home of 80
            // s, 75 < 80 sends the fisherman home instead of starting a hole.
            if (who->seconds_left() - 25 < who->walk_home_seconds(who->x, who->y))
                goToState(AI_ID_GOING_HOME);
            else if (!who->spot_ahead_is_shallow() && who->spot_ahead_in_area() &&
                     who->fish_here() == 1)
                goToState(AI_ID_DRILLING);
            else if (who->placeOrder != 0 && who->is_in_start_area())
                goToState(AI_ID_IDLE);
            else {
                who->spotAlternation = std::max(0, who->spotAlternation - 1);
                goToState(AI_ID_FINDING_TARGET);
            }
            break;
        case AI_EVENT_WAIT_TIMER:
            if (who->current_move() == 5) goToState(AI_ID_FINDING_TARGET);
            break;
        case AI_EVENT_HOLE_TAKEN:
            goToState(AI_ID_TARGET_LOST);
            break;
        case AI_EVENT_TIME_TO_GO_HOME:
            remove(who->stepTimer);
            goToState(AI_ID_GOING_HOME);
            break;
        case AI_EVENT_NEW_TARGET:
            goToState(AI_ID_FINDING_TARGET);
            break;
        default:
            break;
        }
    }
};

// Drilling is not broken off: going-home and new-target events set flags, which are read when a
// fishing or standing move is reported.
class AI_STATE_DRILLING : public AiState {
public:
    using AiState::AiState;
    void enter() override {
        // The tallies belong to one drilled spot, so they are cleared here and not on entry to
        // fishing, which happens again after a landed fish.
        who->spotCount = who->spotTotal = who->spotLargest = 0;
        data[0] = data[1] = 0; // time flag, new-target flag
    }
    void exit() override { data[0] = data[1] = 0; }

protected:
    void handle(int32_t e) override {
        switch (e) {
        case AI_EVENT_FISHING_MOVE:
            who->resume_fishing();
            if (data[0]) {
                goToState(AI_ID_GOING_HOME);
            } else if (data[1]) {
                who->leaveAfterDrilling = 0;
                goToState(AI_ID_FINDING_TARGET);
            } else {
                say(who, 10);
                goToState(AI_ID_FISHING);
            }
            break;
        case AI_EVENT_STANDING_MOVE:
            // A standing move matters only after a new target; with the going-home flag alone the
            // state waits on for the fishing move.
            if (data[1]) {
                who->leaveAfterDrilling = 0;
                goToState(data[0] ? AI_ID_GOING_HOME : AI_ID_FINDING_TARGET);
            }
            break;
        case AI_EVENT_TIME_TO_GO_HOME:
            data[0] = 1;
            break;
        case AI_EVENT_NEW_TARGET:
            who->leaveAfterDrilling = 1;
            data[1] = 1;
            break;
        default:
            break;
        }
    }
};

class AI_STATE_FISHING : public AiState {
public:
    using AiState::AiState;
    void enter() override { start_fishing_timers(who); }
    void exit() override { remove(who->biteTimer); }

protected:
    void handle(int32_t e) override {
        switch (e) {
        case AI_EVENT_WAIT_TIMER:
        case AI_EVENT_JIG_TIMER:
            // The wait timer, at most 11.9 s, gives an early first turn and is not renewed here;
            // each turn starts the jig timer over.
            who->leave_hole();
            restart(who->jigTimer, ai_jig_timer_ms(who->skill, pv_rand()));
            break;
        case AI_EVENT_MOVE_ON_TIMER:
            remove_fishing_timers(who);
            if (who->placeOrder != 3) {
                say(who, 6);
                goToState(AI_ID_FINDING_TARGET);
            } else {
                who->leave_hole();
                start_fishing_timers(who);
                say(who, 5);
            }
            break;
        case AI_EVENT_BITE_MISSED:
            // The elapsed time must be read before start_fishing_timers() replaces moveOnTimer, or
            // it would count from zero. The restart also means that a missed bite prolongs the
            // stay.
            if (g_gameTimer && g_gameTimer->elapsed(who->moveOnTimer) >= 30000) say(who, 4);
            start_fishing_timers(who);
            who->leave_hole();
            break;
        case AI_EVENT_FISH_ON:
            remove_fishing_timers(who);
            goToState(AI_ID_FISH_TAKE_UP);
            break;
        case AI_EVENT_TIME_TO_GO_HOME:
            remove_fishing_timers(who);
            goToState(AI_ID_GOING_HOME);
            break;
        case AI_EVENT_NEW_TARGET:
            remove_fishing_timers(who);
            goToState(AI_ID_FINDING_TARGET);
            break;
        default:
            break;
        }
    }
};

// States no transition leads to; they only go home when the time runs short.
class AI_STATE_SITTING_PUUHASTELU : public AiState {
public:
    using AiState::AiState;

protected:
    void handle(int32_t e) override {
        if (e == AI_EVENT_TIME_TO_GO_HOME) goToState(AI_ID_GOING_HOME);
    }
};

// Inherits the whole handler; its own entry in the machine keeps the later state ids at their
// places.
class AI_STATE_EMPTY_TAKE_UP : public AI_STATE_SITTING_PUUHASTELU {
public:
    using AI_STATE_SITTING_PUUHASTELU::AI_STATE_SITTING_PUUHASTELU;
};

// Takes a fish up in three phases paced by the step timer: phase 0 lasts 5 s and ends in landed(),
// phase 1 is the pause that depends on skill, and phase 2 lasts 3 s and returns to fishing.
// Going-home and new-target events only set flags, read when the step timer fires, so the bite is
// settled before the fisherman leaves.
class AI_STATE_FISH_TAKE_UP : public AiState {
public:
    using AiState::AiState;
    // data[0] phase, data[1] time flag, data[2] new-target flag
    void enter() override {
        restart(who->stepTimer, 5000);
        who->begin_take_up();
        data[0] = data[1] = data[2] = 0;
    }
    void exit() override {
        remove(who->stepTimer);
        data[0] = data[1] = data[2] = 0;
    }

protected:
    void handle(int32_t e) override {
        if (e == AI_EVENT_TIME_TO_GO_HOME) {
            data[1] = 1;
            return;
        }
        if (e == AI_EVENT_NEW_TARGET) {
            if (data[0] == 0) say_texts(who, kFishOnText, 0);
            data[2] = 1;
            return;
        }
        if (e != AI_EVENT_STEP_TIMER) return;
        if (data[0] == 0) {
            landed();
        } else if (data[2]) { // a new target waited for the landing
            who->notCountedRun = 0;
            goToState(AI_ID_FINDING_TARGET);
        } else if (data[1]) {
            goToState(AI_ID_GOING_HOME);
        } else if (data[0] == 1) {
            restart(who->stepTimer, 3000);
            data[0] = 2;
            who->resume_fishing();
        } else {
            data[0] = 0;
            goToState(AI_ID_FISHING);
        }
    }

private:
    // Settles the bite as lost or caught, then decides between leaving and staying. Only the
    // staying path reaches the end, where phase 1 starts.
    void landed() {
        HumanBiteRecord record;
        record.bite = who->biteResult;
        record.catchX = who->x;
        record.catchY = who->y;
        record.catchDepth = who->fishingDepth;
        bool counted = false;
        bool lost = false;
        const BiteResult& b = who->biteResult;
        // Only species 3 can be lost here. The chances are fractions scaled to 10000, so a
        // snapChance of 0.02 loses on draws below 200. The escape draw is made only when the snap
        // draw has spared the fish.
        if (b.species == 3 && random_int(10000) < static_cast<int32_t>(b.snapChance * 10000)) {
            who->on_lure_stolen(&record);
            lost = true;
        } else if (b.species == 3 &&
                   random_int(10000) < static_cast<int32_t>(b.escapeChance * 10000)) {
            who->on_fish_got_away(&record);
            lost = true;
        } else {
            // Counted is what raised the score: a fish of a kind the game
            // type does not score, or one outside the area, does not.
            counted = who->add_catch(&record, nullptr) > 0;
        }
        // The uncounted branch below then sets the run to 1. A lost fish therefore does not itself
        // cause a change of place, but an uncounted one right after it can.
        if (lost) who->notCountedRun = 0;
        if (data[1]) {
            goToState(AI_ID_GOING_HOME);
            return;
        }
        if (data[2]) {
            who->notCountedRun = 0;
            goToState(AI_ID_FINDING_TARGET);
            return;
        }
        if (!counted) {
            // The first uncounted fish only sets the run to 1. The second in a row resets it and
            // moves the fisherman on, or with placeOrder 3 brings just the remark.
            if (who->notCountedRun > 0) {
                who->notCountedRun = 0;
                if (who->placeOrder != 3) {
                    say_texts(who, kNotCountedText, kChangingText);
                    goToState(AI_ID_FINDING_TARGET);
                    return;
                }
                say_texts(who, kNotCountedText, 0);
            } else {
                who->notCountedRun = 1;
            }
        } else {
            who->notCountedRun = 0;
            const int32_t weight = b.weight();
            ++who->spotCount;
            who->spotTotal += weight;
            who->spotLargest = std::max(who->spotLargest, weight);
            // The spot is judged after every five counted fish, and the tallies then start over.
            // Weights of 20, 30, 25, 40 and 60 keep it: the total of 175 gives a mean of 35, and
            // the largest is 60.
            if (who->spotCount >= 5) {
                const bool keeps = ai_spot_keeps(who->spotTotal, who->spotLargest);
                who->spotCount = who->spotTotal = who->spotLargest = 0;
                if (!keeps) {
                    if (who->placeOrder != 3) {
                        say_texts(who, kTooSmallText, kChangingText);
                        goToState(AI_ID_FINDING_TARGET);
                        return;
                    }
                    say_texts(who, kTooSmallText, 0);
                }
            }
            // Each counted fish after which the fisherman stays lowers the value by one, down to
            // 0; one above 100 clears it at once.
            who->spotAlternation = std::max(0, who->spotAlternation - 1);
            if (weight > 100) who->spotAlternation = 0;
        }
        restart(who->stepTimer, ai_landing_wait_ms(who->skill));
        who->end_take_up();
        data[0] = 1;
    }
};

// A pause of 1.5 s after the hole was taken, before a new spot is sought; a fishing move ends it
// sooner.
class AI_STATE_TARGET_LOST : public AiState {
public:
    using AiState::AiState;
    void enter() override { restart(who->stepTimer, 1500); }
    void exit() override { remove(who->stepTimer); }

protected:
    void handle(int32_t e) override {
        if (e == AI_EVENT_FISHING_MOVE || e == AI_EVENT_STEP_TIMER)
            goToState(AI_ID_FINDING_TARGET);
        else if (e == AI_EVENT_TIME_TO_GO_HOME)
            goToState(AI_ID_GOING_HOME);
    }
};

// Repeats the walk until is_in_start_area() holds, whether a route failed, a hole was taken or the
// walk stopped short; only then is a home state chosen.
class AI_STATE_GOING_HOME : public AiState {
public:
    using AiState::AiState;
    void enter() override {
        data[0] = 0;
        walk_home(who);
    }
    void exit() override { data[0] = 0; }

protected:
    void handle(int32_t e) override {
        switch (e) {
        case AI_EVENT_END_OF_ROUTE:
        case AI_EVENT_STANDING_MOVE:
            // The team state needs the end-of-route event as well as a teamCaptain and a team
            // name; a standing move leads to AI_STATE_AT_HOME even in a team game.
            if (!who->is_in_start_area())
                walk_home(who);
            else if (special(who))
                goToState(AI_ID_ZEPO_SPECIAL_AT_HOME);
            else if (e == AI_EVENT_END_OF_ROUTE && who->game && who->game->teamCaptain &&
                     who->teamName[0])
                goToState(AI_ID_AT_HOME_TEAM);
            else
                goToState(AI_ID_AT_HOME);
            break;
        case AI_EVENT_ROUTE_FOUND:
            data[0] = 1;
            break;
        case AI_EVENT_NO_ROUTE:
        case AI_EVENT_HOLE_TAKEN:
            walk_home(who);
            break;
        default:
            break;
        }
    }
};

// Rests until an event arrives. Whatever it is, it leads back to AI_STATE_GOING_HOME, which asks
// for the walk again and then picks a home state anew.
class AI_STATE_AT_HOME : public AiState {
public:
    using AiState::AiState;
    void enter() override { disable_running(who); }
    void exit() override { remove(who->waitTimer); }

protected:
    void handle(int32_t) override { goToState(AI_ID_GOING_HOME); }
};

// Looks for a place near the captain once a second. data[0] counts these ticks, and every seventh
// may bring an idle move.
class AI_STATE_AT_HOME_TEAM : public AiState {
public:
    using AiState::AiState;
    void enter() override {
        restart(who->waitTimer, 1000);
        data[0] = 0;
    }
    void exit() override { remove(who->waitTimer); }

protected:
    void handle(int32_t e) override {
        if (e != AI_EVENT_WAIT_TIMER) return;
        ++data[0];
        int32_t cx, cy;
        // The coordinates found are not kept: AI_STATE_GOING_TO_CAPTAIN asks again on entry, so a
        // failure is still possible there.
        if (who->followCaptain && who->spot_near_captain(&cx, &cy)) {
            remove(who->waitTimer);
            goToState(AI_ID_GOING_TO_CAPTAIN);
            return;
        }
        if (data[0] % 7 == 0 && who->current_move() == 5) who->play_idle_move();
        restart(who->waitTimer, 1000);
    }
};

// Makes one walk to a spot near the captain. Arrival, or finding no spot, leads back to
// AI_STATE_AT_HOME_TEAM, which may start the next walk.
class AI_STATE_GOING_TO_CAPTAIN : public AiState {
public:
    using AiState::AiState;
    void enter() override {
        data[0] = 0;
        if (!walk_near_captain()) goToState(AI_ID_AT_HOME_TEAM);
    }
    void exit() override { data[0] = 0; }

protected:
    void handle(int32_t e) override {
        switch (e) {
        case AI_EVENT_END_OF_ROUTE:
            goToState(AI_ID_AT_HOME_TEAM);
            break;
        case AI_EVENT_ROUTE_FOUND:
            data[0] = 1;
            break;
        case AI_EVENT_NO_ROUTE:
        case AI_EVENT_HOLE_TAKEN:
            data[0] = 0;
            if (!walk_near_captain()) goToState(AI_ID_AT_HOME_TEAM);
            break;
        default:
            break;
        }
    }

private:
    bool walk_near_captain() {
        int32_t cx, cy;
        if (!who->spot_near_captain(&cx, &cy)) return false;
        who->request_walk(cx, cy);
        return true;
    }
};

// Rests 3 s, then draws between move 52, an idle move and a new spot. If the place is not free, a
// new spot is sought at once.
class AI_STATE_ZEPO_SPECIAL_AT_HOME : public AiState {
public:
    using AiState::AiState;
    void enter() override {
        disable_running(who);
        restart(who->waitTimer, 3000);
        if (who->onLake && !who->onLake->is_free_spot(who->x, who->y, -1))
            goToState(AI_ID_FINDING_TARGET);
    }
    void exit() override { remove(who->waitTimer); }

protected:
    void handle(int32_t e) override {
        if (e != AI_EVENT_WAIT_TIMER) return;
        const int32_t r = random_int(6);
        if (r == 0) {
            who->request_move(52);
            goToState(AI_ID_ZEPO_SPECIAL_PUUHASTELU);
        } else if (r <= 4) {
            who->play_idle_move();
            goToState(AI_ID_ZEPO_SPECIAL_PUUHASTELU);
        } else {
            goToState(AI_ID_FINDING_TARGET);
        }
    }
};

// Waits out the move begun in AI_STATE_ZEPO_SPECIAL_AT_HOME and returns there on the standing
// move. Entry starts no timer and the state before removed its own, so a wait timer here is one
// started after move 53.
class AI_STATE_ZEPO_SPECIAL_PUUHASTELU : public AiState {
public:
    using AiState::AiState;
    void exit() override { remove(who->waitTimer); }

protected:
    void handle(int32_t e) override {
        switch (e) {
        case AI_EVENT_STANDING_MOVE:
            goToState(AI_ID_ZEPO_SPECIAL_AT_HOME);
            break;
        case AI_EVENT_WAIT_TIMER:
            who->request_move(54);
            break;
        case AI_EVENT_MOVE_53:
            // One outcome holds for 3 s or more before the wait timer asks for move 54; the other
            // asks for move 55 directly.
            if (random_int(2) == 0)
                restart(who->waitTimer, 3000 + random_int(3000));
            else
                who->request_move(55);
            break;
        case AI_EVENT_NEW_TARGET:
            goToState(AI_ID_FINDING_TARGET);
            break;
        default:
            break;
        }
    }
};

} // namespace

// The id is copied and the event deleted before handle() runs, so the handlers can return early
// without freeing anything. One event is taken per call; an empty queue does nothing.
void AiState::execute() {
    StateEvent* e = popEvent();
    if (!e) return;
    const int32_t id = e->id;
    delete e;
    handle(id);
}

// The order must follow AiStateId, because goToState() is given those ids while addState() is
// given none. A new state needs its place in both.
void ai_add_states(human* h) {
    StateMachine& m = h->ai;
    m.addState(new AI_STATE_IDLE(h));
    m.addState(new AI_STATE_STANDING_PUUHASTELU(h));
    m.addState(new AI_STATE_FINDING_TARGET(h));
    m.addState(new AI_STATE_WALKING(h));
    m.addState(new AI_STATE_DRILLING(h));
    m.addState(new AI_STATE_FISHING(h));
    m.addState(new AI_STATE_SITTING_PUUHASTELU(h));
    m.addState(new AI_STATE_EMPTY_TAKE_UP(h));
    m.addState(new AI_STATE_FISH_TAKE_UP(h));
    m.addState(new AI_STATE_TARGET_LOST(h));
    m.addState(new AI_STATE_GOING_HOME(h));
    m.addState(new AI_STATE_AT_HOME(h));
    m.addState(new AI_STATE_AT_HOME_TEAM(h));
    m.addState(new AI_STATE_GOING_TO_CAPTAIN(h));
    m.addState(new AI_STATE_ZEPO_SPECIAL_AT_HOME(h));
    m.addState(new AI_STATE_ZEPO_SPECIAL_PUUHASTELU(h));
}

// Skill shortens the wait and narrows its spread: for draws of 0 and up, skill 0 gives 20 to 30 s
// and skill 10 exactly 10 s. Skill 4 with a draw of 9 gives 9 % 7 = 2, then 2 - 4 + 20 = 18 s.
int32_t ai_jig_timer_ms(int32_t skill, int32_t random) {
    // Skill is held to 0..10 so that the draw never divides by zero.
    const int32_t s = std::clamp(skill, 0, 10);
    return (random % (11 - s) - s + 20) * 1000;
}

// From 14 s at skill 0 down to 4 s at skill 10; skill 3 waits 11 s.
int32_t ai_landing_wait_ms(int32_t skill) {
    return 14000 - 1000 * std::clamp(skill, 0, 10);
}

// Both tests must pass. The division drops the remainder, so a total of 149 gives 29 and fails
// while 150 passes. Five fish of 45 fail on the largest although their mean is enough.
bool ai_spot_keeps(int32_t total, int32_t largest) {
    return largest >= 50 && total / 5 >= 30;
}
