#include "core/state_machine.h"

#include <cstring>

#include "core/debug_log.h"

StateMachine::StateMachine() = default;

StateMachine::~StateMachine() {
    // Each state takes its own timers off the real-time Timer as it goes.
    for (int32_t i = 0; i < states.count; ++i)
        delete static_cast<State*>(states.itemAt(i));
    states.clear();
    for (int32_t i = 0; i < events.count; ++i)
        delete static_cast<StateEvent*>(events.itemAt(i));
    events.clear();
    currentState = nullptr;
    currentIndex = -1;
}

void StateMachine::addState(State* state) {
    // A state in the list twice would be deleted twice.
    if (!state || states.indexOf(state) >= 0) return;
    states.append(state);
    state->eventQueue = &events;
    state->logFileName = logFileName[0] ? logFileName : nullptr;
    if (states.count == 1) {
        currentIndex = 0;
        currentState = state;
    }
}

void StateMachine::postEvent(StateEvent* event) {
    if (!event) return;
    logInputEvent(event->id);
    events.append(event);
}

void StateMachine::logInputEvent(int32_t id) {
    state_log_write(logFileName, "Input Event. id:", id);
}

void StateMachine::step() {
    if (!currentState) return;
    while (currentState->update() == -1) {
        int32_t next = currentState->nextState;
        State* target = stateAt(next);
        if (!target) {
            // The leaving state has exited; it stays current and enters again
            // on the next step.
            debug_log_text_int("StateMachine: no state with id", next);
            return;
        }
        currentIndex = next;
        currentState = target;
    }
}

void StateMachine::setLogFile(const char* name) {
    std::memset(logFileName, 0, sizeof logFileName);
    if (name) std::strncpy(logFileName, name, sizeof logFileName - 1);
    const char* shared = logFileName[0] ? logFileName : nullptr;
    for (int32_t i = 0; i < states.count; ++i)
        static_cast<State*>(states.itemAt(i))->logFileName = shared;
}

State* StateMachine::stateAt(int32_t id) {
    if (id < 0 || id >= states.count) return nullptr;
    return static_cast<State*>(states.itemAt(id));
}
