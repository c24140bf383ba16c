#pragma once
// One behaviour run by a StateMachine: a menu screen, a walker, computer
// fisherman or animal state. A state goes through four phases: 0 waiting to
// enter, 1 entering (an optional fade-in on the real-time Timer), 2 running,
// 3 leaving (an optional fade-out), then back to 0 when the machine switches
// to the state it asked for. Fade values run 0..1000.

#include <cstdint>

#include "core/timer.h"

class List;

// An event posted to a machine: the event id, then four data words (data[0]
// is word 1 of the record), zeroed when made. A pointer payload (a walker's
// route List) travels in `pointer`; whoever takes the event owns it.
struct StateEvent {
    StateEvent() = default;
    explicit StateEvent(int32_t eventId) : id(eventId) {}
    virtual ~StateEvent() = default;

    int32_t id = 0;
    int32_t data[4] = {};
    void* pointer = nullptr;
};

// Appends one "%s%d" line (text-mode file, CRLF) to a state log: 0, or -1
// when the name is null or empty or the file cannot be written.
int state_log_write(const char* fileName, const char* text, int32_t number);

class State {
public:
    enum Phase { PHASE_ENTER = 0, PHASE_ENTERING = 1, PHASE_RUNNING = 2, PHASE_LEAVING = 3 };

    // No transitions: both durations 0.
    explicit State(void* owner = nullptr);
    // Enter and leave fades in ms (0 = none); no owner.
    State(int32_t enterMs, int32_t leaveMs);
    // Removes any transition timer that is still on the real-time Timer.
    virtual ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Resets the state as the two-duration constructor does.
    void initWithTransitions(int32_t enterMs, int32_t leaveMs);

    // Slot order of the behaviour.
    virtual void enter() {}
    virtual void enterTransition(); // every frame while entering; default: execute
    virtual void execute();         // every frame while running; default: drops one event
    virtual void leaveTransition(); // every frame while leaving; default: shown value, execute
    virtual void exit() {}

    // One frame of the phase driver: -1 when the state has finished leaving
    // (the machine must switch to nextState), else 0.
    int update();

    // Asks to leave for the state id: logs "Go to state: ", stores the id
    // and enters the leaving phase.
    void goToState(int32_t id);

    void startEnterTimer();
    void startLeaveTimer();
    bool enterTimerDone();
    bool leaveTimerDone();

    // Oldest event of the machine's queue (the caller deletes it) or null;
    // logged as "Event Consumed:" with its id.
    StateEvent* popEvent();

    // One "%s%d" line appended to the machine's log file: 0, or -1 when there
    // is no log file or it cannot be opened.
    int writeLog(const char* text, int32_t number);

    void* owner = nullptr;
    int32_t data[10] = {};
    int32_t phase = PHASE_ENTER;
    int32_t enterDuration = 0;  // ms
    int32_t leaveDuration = 0;  // ms
    TimerHandle enterTimer = 0; // on g_realTimer, 0 = none
    TimerHandle leaveTimer = 0;
    int32_t nextState = -1;
    int32_t transitionValue = 0; // written by the Timer
    int32_t shownValue = 0;      // what the transition slots draw with
    List* eventQueue = nullptr;  // the machine's, items are StateEvent*
    const char* logFileName = nullptr;
    int32_t enterFinished = 0; // a derived state sets it to end the fade-in at once
    int32_t leaveFinished = 0;

private:
    // One frame of a fade on timer (the enter or the leave one), drawn by
    // transition; true once the fade has ended and its timer is gone.
    bool fadeStep(TimerHandle& timer, int32_t durationMs, int32_t& finished,
                  void (State::*transition)());
    void startFadeTimer(TimerHandle& timer, int32_t durationMs);
    static bool fadeTimerDone(TimerHandle timer);
    void removeTimer(TimerHandle& handle);
};
