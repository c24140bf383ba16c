#pragma once
// The computer fisherman's machine: sixteen states on top of the walker
// machine and the walking, drilling and fishing operations. It waits for
// the start, chooses a spot, walks there, drills or takes a hole, fishes
// with timed jigging, takes fish up, moves on when nothing bites, goes home
// when the time runs short and in team games follows its captain.

#include "core/state.h"

class human;

// State ids in the order the human adds them.
enum AiStateId : int32_t {
    AI_ID_IDLE = 0,
    AI_ID_STANDING_PUUHASTELU,
    AI_ID_FINDING_TARGET,
    AI_ID_WALKING,
    AI_ID_DRILLING,
    AI_ID_FISHING,
    AI_ID_SITTING_PUUHASTELU,
    AI_ID_EMPTY_TAKE_UP,
    AI_ID_FISH_TAKE_UP,
    AI_ID_TARGET_LOST,
    AI_ID_GOING_HOME,
    AI_ID_AT_HOME,
    AI_ID_AT_HOME_TEAM,
    AI_ID_GOING_TO_CAPTAIN,
    AI_ID_ZEPO_SPECIAL_AT_HOME,
    AI_ID_ZEPO_SPECIAL_PUUHASTELU,
    AI_STATE_COUNT
};

class AiState : public State {
public:
    explicit AiState(human* owner) : State(owner), who(owner) {}
    void execute() override;

protected:
    virtual void handle(int32_t eventId) = 0;
    human* who;
};

// Adds the sixteen states to the human's AI machine.
void ai_add_states(human* h);

// Timer durations the states start (ms).
int32_t ai_jig_timer_ms(int32_t skill, int32_t random);
int32_t ai_landing_wait_ms(int32_t skill);
// Judges the spot after its fifth counted fish: true keeps it.
bool ai_spot_keeps(int32_t total, int32_t largest);
