#pragma once
// The walker machine of every human: a walk order becomes a route request to
// the lake, the answer a list of waypoints, and the states hand the
// waypoints one by one to the movement code until the last one is reached.

#include "core/state.h"

class human;

class HumanWalkerState : public State {
public:
    explicit HumanWalkerState(human* owner) : State(owner), who(owner) {}
    void execute() override;

protected:
    // Handles one event; true when the state kept its payload.
    virtual bool handle(StateEvent* event) = 0;
    human* who;
};

class HUM_STATE_IDLE : public HumanWalkerState {
public:
    using HumanWalkerState::HumanWalkerState;

protected:
    bool handle(StateEvent* event) override;
};

class HUM_STATE_WALKING_FINDING : public HumanWalkerState {
public:
    using HumanWalkerState::HumanWalkerState;

protected:
    bool handle(StateEvent* event) override;
};

class HUM_STATE_WALKING_ROUTE : public HumanWalkerState {
public:
    using HumanWalkerState::HumanWalkerState;

protected:
    bool handle(StateEvent* event) override;
};

// The walking heading of a route: from the waypoint before its last one (or
// from the human's position for a route of one point) to the last one.
double route_walking_heading(const List* route, int32_t fromX, int32_t fromY);
// Outstanding route requests, modulo 256.
int32_t outstanding_requests(int32_t requestId, int32_t answeredId);
