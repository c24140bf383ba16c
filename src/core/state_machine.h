#pragma once
// Runs exactly one current State out of a list and switches, within the same
// step, to the state the leaving one asked for. A state's id is its index in
// the list. All states share the machine's event queue. With a log file name
// set, the states and the machine append their trace lines to that file.

#include <cstdint>

#include "core/list.h"
#include "core/state.h"

class StateMachine {
public:
    StateMachine();
    // Takes every state's timers off the real-time Timer, deletes the states
    // and every queued event.
    ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Appends the state (the machine owns it from then on) and hands it the
    // queue and the log name; the first state added becomes current.
    void addState(State* state);

    // Logs "Input Event. id:" with the id, then queues the event; the machine
    // owns it from then on. Null is ignored.
    void postEvent(StateEvent* event);
    // The "Input Event. id:" line alone.
    void logInputEvent(int32_t id);

    // One frame of the current state, with every switch it leads to.
    void step();

    // Sets the log file (at most 99 characters kept); null or empty: no log.
    void setLogFile(const char* name);

    State* stateAt(int32_t id); // null when out of range

    int32_t currentIndex = -1;
    State* currentState = nullptr;
    List states; // items are State*
    List events; // items are StateEvent*
    char logFileName[100] = {};
};
