#include "core/state.h"

#include <cstdio>

#include "core/folders.h"
#include "core/list.h"

namespace {

constexpr int32_t FADE_FULL = 1000;

} // namespace

int state_log_write(const char* fileName, const char* text, int32_t number) {
    if (!fileName || !*fileName) return -1;
    FILE* file = file_open(fileName, "a");
    if (!file) return -1;
    int written = std::fprintf(file, "%s%d\n", text ? text : "", number);
    int closed = file_close(file);
    return written < 0 || closed != 0 ? -1 : 0;
}

State::State(void* stateOwner) : owner(stateOwner) {}

State::State(int32_t enterMs, int32_t leaveMs) {
    initWithTransitions(enterMs, leaveMs);
}

State::~State() {
    removeTimer(enterTimer);
    removeTimer(leaveTimer);
}

void State::initWithTransitions(int32_t enterMs, int32_t leaveMs) {
    removeTimer(enterTimer);
    removeTimer(leaveTimer);
    owner = nullptr;
    for (int32_t& word : data)
        word = 0;
    phase = PHASE_ENTER;
    enterDuration = enterMs;
    leaveDuration = leaveMs;
    nextState = -1;
    transitionValue = 0;
    shownValue = 0;
    eventQueue = nullptr;
    logFileName = nullptr;
    enterFinished = 0;
    leaveFinished = 0;
}

void State::enterTransition() {
    execute();
}

void State::execute() {
    delete popEvent();
}

void State::leaveTransition() {
    shownValue = transitionValue;
    execute();
}

int State::update() {
    if (phase == PHASE_ENTER) {
        // Cleared before enter, so that a state which asks to leave from its
        // enter keeps that request; it is carried out on the next update.
        nextState = -1;
        enter();
        if (phase == PHASE_LEAVING) return 0;
        phase = PHASE_ENTERING;
    }

    if (phase == PHASE_ENTERING) {
        // Without a real-time Timer (before start-up, after shut-down) there
        // is nothing to fade with.
        if (enterDuration > 0 && g_realTimer &&
            !fadeStep(enterTimer, enterDuration, enterFinished, &State::enterTransition))
            return 0;
        enterTimer = 0;
        phase = PHASE_RUNNING;
        execute();
        return 0;
    }

    if (phase == PHASE_RUNNING) {
        execute();
        return 0;
    }

    if (phase == PHASE_LEAVING) {
        // A state may ask to leave while it is still fading in: its enter
        // timer would otherwise keep writing the transition value during the
        // fade-out and make the next entry skip its fade.
        if (enterTimer != 0) {
            removeTimer(enterTimer);
            enterFinished = 0;
        }
        if (leaveDuration > 0 && g_realTimer &&
            !fadeStep(leaveTimer, leaveDuration, leaveFinished, &State::leaveTransition))
            return 0;
        leaveTimer = 0;
        exit();
        phase = PHASE_ENTER;
        return -1;
    }
    return 0;
}

void State::goToState(int32_t id) {
    writeLog("Go to state: ", id);
    nextState = id;
    phase = PHASE_LEAVING;
}

bool State::fadeStep(TimerHandle& timer, int32_t durationMs, int32_t& finished,
                     void (State::*transition)()) {
    if (timer == 0) {
        startFadeTimer(timer, durationMs);
        shownValue = transitionValue;
        (this->*transition)();
        return false;
    }
    if (!fadeTimerDone(timer) && !finished) {
        shownValue = transitionValue;
        (this->*transition)();
        return false;
    }
    if (shownValue != FADE_FULL) {
        // One last frame at the full value, whatever the timer reached.
        transitionValue = FADE_FULL;
        shownValue = FADE_FULL;
        (this->*transition)();
        return false;
    }
    finished = 0;
    removeTimer(timer);
    return true;
}

void State::startFadeTimer(TimerHandle& timer, int32_t durationMs) {
    shownValue = 0;
    removeTimer(timer);
    if (!g_realTimer) return;
    timer = g_realTimer->addLocked(0, FADE_FULL, durationMs, &transitionValue,
                                   TIMER_CURVE_LINEAR | TIMER_KEEP);
}

bool State::fadeTimerDone(TimerHandle timer) {
    return !g_realTimer || g_realTimer->isFinished(timer);
}

void State::startEnterTimer() {
    startFadeTimer(enterTimer, enterDuration);
}

void State::startLeaveTimer() {
    startFadeTimer(leaveTimer, leaveDuration);
}

bool State::enterTimerDone() {
    return fadeTimerDone(enterTimer);
}

bool State::leaveTimerDone() {
    return fadeTimerDone(leaveTimer);
}

StateEvent* State::popEvent() {
    if (!eventQueue || eventQueue->count == 0) return nullptr;
    StateEvent* event = static_cast<StateEvent*>(eventQueue->itemAt(0));
    eventQueue->removeAt(0);
    if (event) writeLog("Event Consumed:", event->id);
    return event;
}

int State::writeLog(const char* text, int32_t number) {
    return state_log_write(logFileName, text, number);
}

void State::removeTimer(TimerHandle& handle) {
    if (handle != 0 && g_realTimer) g_realTimer->remove(handle);
    handle = 0;
}
