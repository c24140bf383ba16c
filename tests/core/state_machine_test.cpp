/*
 * Drives StateMachine with scripted states and compares the exact order of their slot calls. The
 * fixture holds a manual clock, a Timer in g_realTimer and a shared trace; frame() advances the
 * clock, updates the Timer, steps the machine and returns the calls of that step as one line.
 * Fades read their progress from the Timer, so the update has to come before the step. The
 * remaining tests cover the event queue, the log file, a missing Timer and the removal of Timer
 * entries when a machine dies in mid-fade.
 */
#include "core/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug_log.h"
#include "core/timer.h"
#include "platform/clock.h"
#include "temp_home.h"

namespace {

// What a scripted state does and when; counts start at 1.
struct Script {
    int enterMs = 0;
    int leaveMs = 0;
    // -1 stands for no request, because 0 is a valid state id.
    int requestInEnter = -1;     // state id asked for from enter
    // 0 switches this off: the counter is raised before it is compared, so it is at least 1 by
    // then.
    int requestAtExecute = 0;    // ask for `target` at this execute call
    int requestAtEnterFrame = 0; // ask for `target` at this enter-transition call
    int target = 1;
    int finishEnterAtFrame = 0; // set the enter-finished flag at this call
    int finishLeaveAtFrame = 0;
    bool consumeEvents = false; // run the default execute (drops one event)
};

// A state that writes every slot call into a shared trace: "A.enter",
// "A.in(shown)", "A.exec", "A.out(shown)", "A.exit".
class ScriptedState : public State {
public:
    ScriptedState(std::string stateName, Script s, std::vector<std::string>* out)
        : State(s.enterMs, s.leaveMs), name(std::move(stateName)), script(s), trace(out) {}

    // Clears the fade counters but not executes. A requestAtExecute of 1 therefore fires once in
    // the state's life, while requestAtEnterFrame can fire again on each entry.
    void enter() override {
        note("enter");
        enterFrames = leaveFrames = 0;
        if (script.requestInEnter >= 0) goToState(script.requestInEnter);
    }
    void enterTransition() override {
        ++enterFrames;
        note("in(" + std::to_string(shownValue) + ")");
        // Sets the flag during the call, so its effect shows in the next frame: with
        // finishEnterAtFrame = 2 the trace goes in(0), in(200), in(1000) and never shows 400.
        if (enterFrames == script.finishEnterAtFrame) enterFinished = 1;
        if (enterFrames == script.requestAtEnterFrame) goToState(script.target);
    }
    void execute() override {
        ++executes;
        note("exec");
        // Comes before the request, so that a frame doing both logs "Event Consumed" ahead of "Go
        // to state".
        if (script.consumeEvents) State::execute();
        if (executes == script.requestAtExecute) goToState(script.target);
    }
    void leaveTransition() override {
        ++leaveFrames;
        note("out(" + std::to_string(shownValue) + ")");
        if (leaveFrames == script.finishLeaveAtFrame) leaveFinished = 1;
    }
    void exit() override { note("exit"); }

    int executes = 0;

private:
    void note(const std::string& what) { trace->push_back(name + "." + what); }

    std::string name;
    Script script;
    int enterFrames = 0;
    int leaveFrames = 0;
    // Not owned. It points at the fixture's trace, which outlives the machines and states that are
    // local to a test body.
    std::vector<std::string>* trace;
};

// A real-time Timer on the manual clock and a data folder for the logs.
class StateMachineTest : public ::testing::Test {
protected:
    // TempHome is a member and so is already built here, which puts the log paths inside the
    // temporary folder. The clock is made manual at 0 before the Timer is created, so no real time
    // enters the fades.
    void SetUp() override {
        debug_log_init_paths();
        platform::clock_set_manual(true, 0);
        g_realTimer = new Timer;
    }
    // Undoes the global state for the next test. g_logPath is cleared because it points into the
    // home folder, which TempHome removes after this.
    void TearDown() override {
        delete g_realTimer;
        g_realTimer = nullptr;
        platform::clock_set_manual(false);
        g_logPath.clear();
    }

    // One frame as the program runs it: the clock step updates the
    // real-time Timer, then the machine steps. Returns that frame's calls.
    std::string frame(StateMachine& machine, int ms = 100) {
        // The clock takes microseconds, so 100 ms becomes 100000; widening ms to 64 bits first
        // keeps the product from overflowing an int.
        platform::clock_advance_us(int64_t{ms} * 1000);
        g_realTimer->update(platform::clock_tick_ms());
        // Dropped just before the step, so the returned line holds the calls of this step alone.
        trace.clear();
        machine.step();
        std::string calls;
        for (const std::string& call : trace)
            calls += (calls.empty() ? "" : " ") + call;
        return calls;
    }

    // The machine takes ownership, so the returned pointer is valid only as long as the machine
    // lives. States get ids in the order they are added: the first is 0, the second 1.
    ScriptedState* add(StateMachine& machine, const char* name, Script s) {
        auto* state = new ScriptedState(name, s, &trace);
        machine.addState(state);
        return state;
    }

    std::vector<std::string> trace;
    TempHome home;
};

struct PhaseCase {
    const char* name;
    Script a; // state 0; its request goes to state 1
    Script b;
    std::vector<std::string> frames; // the calls of each 100 ms frame
    // Not zero when the frames stop in the middle of a fade: the case ending at B.in(200) still
    // has B's entry on the Timer.
    int timersLeft = 0;              // entries on the real-time Timer after the last frame
};

TEST_F(StateMachineTest, PhasesRunInOrderWithAndWithoutFades) {
    // Fade values run from 0 to 1000 whatever the duration. At 100 ms a frame, a 500 ms fade moves
    // by 1000 * 100 / 500 = 200, and a 300 ms fade shows 333 and 666 because fractions are cut
    // off. The frame that shows 1000 is still a fade frame; execute or exit follows in the next
    // step.
    const PhaseCase cases[] = {
        {"no fades: enter and run at once, switch on the next step",
         {.requestAtExecute = 1},
         {},
         {"A.enter A.exec", "A.exit B.enter B.exec", "B.exec"}},
        {"500 ms fade-in: rises to 1000, one frame at 1000, then runs",
         {.enterMs = 500, .requestAtExecute = 1},
         {},
         {"A.enter A.in(0)", "A.in(200)", "A.in(400)", "A.in(600)", "A.in(800)", "A.in(1000)",
          "A.exec", "A.exit B.enter B.exec"}},
        {"500 ms fade-out: exits and switches in the step after the frame at 1000",
         {.leaveMs = 500, .requestAtExecute = 1},
         {},
         {"A.enter A.exec", "A.out(0)", "A.out(200)", "A.out(400)", "A.out(600)", "A.out(800)",
          "A.out(1000)", "A.exit B.enter B.exec", "B.exec"}},
        {"both fades",
         {.enterMs = 500, .leaveMs = 500, .requestAtExecute = 2},
         {},
         {"A.enter A.in(0)", "A.in(200)", "A.in(400)", "A.in(600)", "A.in(800)", "A.in(1000)",
          "A.exec", "A.exec", "A.out(0)", "A.out(200)", "A.out(400)", "A.out(600)", "A.out(800)",
          "A.out(1000)", "A.exit B.enter B.exec"}},
        {"the new state's enter and first fade frame run in the switching step",
         {.requestAtExecute = 1},
         {.enterMs = 500},
         {"A.enter A.exec", "A.exit B.enter B.in(0)", "B.in(200)"},
         1},
        {"enter-finished flag: one frame at 1000, then runs",
         {.enterMs = 500, .finishEnterAtFrame = 2},
         {},
         {"A.enter A.in(0)", "A.in(200)", "A.in(1000)", "A.exec", "A.exec"}},
        {"leave-finished flag: one frame at 1000, then exits",
         {.leaveMs = 500, .requestAtExecute = 1, .finishLeaveAtFrame = 1},
         {},
         {"A.enter A.exec", "A.out(0)", "A.out(1000)", "A.exit B.enter B.exec"}},
        {"a request made in enter is kept and carried out on the next step",
         {.requestInEnter = 1},
         {},
         {"A.enter", "A.exit B.enter B.exec", "B.exec"}},
        {"a request made during the fade-in ends it and starts the fade-out",
         {.enterMs = 500, .leaveMs = 300, .requestAtEnterFrame = 2},
         {},
         {"A.enter A.in(0)", "A.in(200)", "A.out(0)", "A.out(333)", "A.out(666)", "A.out(1000)",
          "A.exit B.enter B.exec"}},
        {"leaving to itself enters again",
         {.requestAtExecute = 1, .target = 0},
         {},
         {"A.enter A.exec", "A.exit A.enter A.exec", "A.exec"}},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block destroys the machine before the last count is taken, which must then
            // be 0 even for a case that stopped in mid-fade.
            StateMachine machine;
            add(machine, "A", c.a);
            add(machine, "B", c.b);
            for (size_t i = 0; i < c.frames.size(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i + 1));
                // One frame may hold calls of two states, as in "A.exit B.enter B.exec": the
                // switch and the new state's first work share a step.
                EXPECT_EQ(frame(machine), c.frames[i]);
            }
            // Every finished fade has taken its entry off the Timer.
            EXPECT_EQ(g_realTimer->usedCount(), c.timersLeft);
        }
        EXPECT_EQ(g_realTimer->usedCount(), 0);
    }
}

// A and B each ask for the other on their first execute. A fades in over 200 ms, so its value
// moves by 500 a frame.
TEST_F(StateMachineTest, StateFadesAgainOnEveryEntry) {
    StateMachine machine;
    ScriptedState* a = add(machine, "A", {.enterMs = 200, .requestAtExecute = 1});
    add(machine, "B", {.requestAtExecute = 1, .target = 0});
    const std::vector<std::string> frames = {
        "A.enter A.in(0)", "A.in(500)", "A.in(1000)", "A.exec", "A.exit B.enter B.exec",
        // A's data and counters survive; its fade starts again from 0.
        "B.exit A.enter A.in(0)", "A.in(500)", "A.in(1000)", "A.exec"};
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(frame(machine), frames[i]);
    }
    // The count carried over from the first visit: the second execute no longer matches
    // requestAtExecute = 1, so A stays current.
    EXPECT_EQ(a->executes, 2);
    EXPECT_EQ(machine.currentIndex, 0);
    EXPECT_EQ(machine.currentState, a);
}

TEST_F(StateMachineTest, FirstAddedStateIsCurrentAndEmptyMachineDoesNothing) {
    StateMachine machine;
    // -1 marks a machine without states; adding the first one moves it to 0.
    EXPECT_EQ(machine.currentIndex, -1);
    machine.step(); // no state: nothing happens
    EXPECT_EQ(machine.currentState, nullptr);

    ScriptedState* a = add(machine, "A", {});
    ScriptedState* b = add(machine, "B", {});
    EXPECT_EQ(machine.currentIndex, 0);
    EXPECT_EQ(machine.currentState, a);
    EXPECT_EQ(machine.stateAt(1), b);
    // An id one past the last state gives null, not a read beyond the list.
    EXPECT_EQ(machine.stateAt(2), nullptr);
    machine.addState(a); // already there: not added again (nor deleted twice)
    machine.addState(nullptr);
    EXPECT_EQ(machine.states.count, 2);
    // The states share the machine's own queue by pointer, so an event posted to the machine can
    // be taken by whichever state is running.
    EXPECT_EQ(a->eventQueue, &machine.events);
    EXPECT_EQ(b->eventQueue, &machine.events);
    EXPECT_EQ(a->logFileName, nullptr);
}

// Id 7 does not exist in a machine with one state. The request is found to be bad only after exit
// has run, so A stays current but has left, and the next step enters it afresh instead of just
// executing it.
TEST_F(StateMachineTest, UnknownNextStateKeepsTheLeavingStateAndIsLogged) {
    StateMachine machine;
    ScriptedState* a = add(machine, "A", {.requestAtExecute = 1, .target = 7});
    EXPECT_EQ(frame(machine), "A.enter A.exec");
    EXPECT_EQ(frame(machine), "A.exit");
    EXPECT_EQ(machine.currentState, a);
    // A's second execute makes no new request, so it keeps running from here.
    EXPECT_EQ(frame(machine), "A.enter A.exec");
    // Goes to the general debug log, not to the machine's own log file, which is not set here.
    EXPECT_NE(read_file_bytes(g_logPath).find("StateMachine: no state with id 7\r\n"),
              std::string::npos);
}

TEST_F(StateMachineTest, DestroyingMachineMidFadeTakesTimersOffTheRealTimer) {
    {
        // Two frames bring the 500 ms fade-in to 200, so its entry is still on the Timer when the
        // block ends. The destructor has to remove it, or a later update would write through a
        // dangling pointer.
        StateMachine machine;
        add(machine, "A", {.enterMs = 500});
        frame(machine);
        frame(machine);
        EXPECT_EQ(g_realTimer->usedCount(), 1);
    }
    EXPECT_EQ(g_realTimer->usedCount(), 0);
    // The Timer runs on without writing into the freed state.
    g_realTimer->update(platform::clock_tick_ms() + 1000);

    {
        // The same for a fade-out: the first frame executes and asks to leave, the second starts
        // the fade and its Timer entry.
        StateMachine machine;
        add(machine, "A", {.leaveMs = 500, .requestAtExecute = 1});
        frame(machine);
        frame(machine);
        EXPECT_EQ(g_realTimer->usedCount(), 1);
    }
    EXPECT_EQ(g_realTimer->usedCount(), 0);
}

// With g_realTimer null, the 500 ms durations are skipped rather than waited for: no in or out
// call appears, and the flow is that of a state without fades.
TEST_F(StateMachineTest, WithoutRealTimeTimerStatesSwitchWithoutFading) {
    delete g_realTimer;
    g_realTimer = nullptr;
    StateMachine machine;
    add(machine, "A", {.enterMs = 500, .leaveMs = 500, .requestAtExecute = 1});
    add(machine, "B", {});
    // frame() cannot be used here because it updates g_realTimer, so the machine is stepped
    // directly and the calls of both steps collect in the trace.
    trace.clear();
    machine.step();
    machine.step();
    const std::vector<std::string> expected = {"A.enter", "A.exec", "A.exit", "B.enter", "B.exec"};
    EXPECT_EQ(trace, expected);
    g_realTimer = new Timer; // for TearDown
}

// Ids 4, 1, 3 are out of numeric order, to show that arrival decides. The first frame drops 4,
// popEvent hands out 1, and the second frame drops 3.
TEST_F(StateMachineTest, EventsAreConsumedOldestFirstOnePerExecute) {
    StateMachine machine;
    ScriptedState* a = add(machine, "A", {.consumeEvents = true});
    for (int id : {4, 1, 3})
        machine.postEvent(new StateEvent(id));
    machine.postEvent(nullptr); // ignored
    EXPECT_EQ(machine.events.count, 3);

    frame(machine);
    EXPECT_EQ(machine.events.count, 2);
    // The popped event leaves the queue and belongs to the caller, hence the delete below.
    StateEvent* next = a->popEvent(); // a derived state takes events itself
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, 1);
    delete next;
    frame(machine);
    EXPECT_EQ(machine.events.count, 0);
    frame(machine); // empty queue: the default execute does nothing
    EXPECT_EQ(a->popEvent(), nullptr);

    // A new event is zeroed; events still queued are freed with the machine.
    auto* event = new StateEvent;
    EXPECT_EQ(event->id, 0);
    for (int32_t word : event->data)
        EXPECT_EQ(word, 0);
    EXPECT_EQ(event->pointer, nullptr);
    machine.postEvent(event);
    machine.postEvent(new StateEvent(2));
}

// A state can be used without a machine: its queue and log pointers are then null, popEvent gives
// null and writeLog gives -1.
TEST_F(StateMachineTest, StateOutsideMachineHasNoQueueAndNoLog) {
    ScriptedState loose("L", {}, &trace);
    EXPECT_EQ(loose.popEvent(), nullptr);
    EXPECT_EQ(loose.writeLog("Go to state: ", 1), -1);
    EXPECT_EQ(loose.phase, 0);
    EXPECT_EQ(loose.nextState, -1);
    // With no fade durations, a single update goes from phase 0 past enter to the running phase.
    EXPECT_EQ(loose.update(), 0);
    EXPECT_EQ(loose.phase, State::PHASE_RUNNING);
}

// "Input Event" is written when an event is posted, so both such lines precede the first "Event
// Consumed". "Go to state" is written at the request, not at the switch: it stands before the line
// for 12, which is logged before the frame that enters B.
TEST_F(StateMachineTest, LogFileGetsTheTraceLinesExactly) {
    const std::string logFile = home.path + "/machine.log";
    StateMachine machine;
    machine.setLogFile(logFile.c_str());
    add(machine, "A", {.requestAtExecute = 2, .target = 1, .consumeEvents = true});
    add(machine, "B", {});

    machine.postEvent(new StateEvent(5));
    machine.postEvent(new StateEvent(-2));
    frame(machine); // consumes 5
    frame(machine); // consumes -2, then goes to state 1
    machine.logInputEvent(12);
    frame(machine);

    // The lines end in CR LF on every platform, and the file is read in binary so that the
    // comparison sees both bytes.
    EXPECT_EQ(read_file_bytes(logFile), "Input Event. id:5\r\n"
                                        "Input Event. id:-2\r\n"
                                        "Event Consumed:5\r\n"
                                        "Event Consumed:-2\r\n"
                                        "Go to state: 1\r\n"
                                        "Input Event. id:12\r\n");
}

TEST_F(StateMachineTest, WithoutLogFileNothingIsWritten) {
    StateMachine machine;
    // Turns logging off just as null does; events are still queued and consumed.
    machine.setLogFile(""); // empty name: no log
    ScriptedState* a = add(machine, "A", {.consumeEvents = true});
    machine.postEvent(new StateEvent(3));
    EXPECT_EQ(machine.events.count, 1); // queued all the same
    EXPECT_EQ(a->writeLog("Go to state: ", 1), -1);
    frame(machine);
    EXPECT_EQ(machine.events.count, 0);

    // Naming a file later reaches the states already added; clearing it again
    // stops the writing.
    const std::string logFile = home.path + "/later.log";
    // A was added before the name was set, yet its writeLog now succeeds, so a state must follow
    // the machine's current name and not the one from the time it was added.
    machine.setLogFile(logFile.c_str());
    EXPECT_EQ(a->writeLog("Go to state: ", 4), 0);
    machine.setLogFile(nullptr);
    EXPECT_EQ(a->writeLog("Go to state: ", 5), -1);
    EXPECT_EQ(read_file_bytes(logFile), "Go to state: 4\r\n");
}

// The folder in the path does not exist, so the file cannot be opened. writeLog reports that with
// -1, and postEvent queues the event regardless of the failed log line.
TEST_F(StateMachineTest, UnwritableLogFileReportsFailure) {
    StateMachine machine;
    machine.setLogFile((home.path + "/no/such/folder/machine.log").c_str());
    ScriptedState* a = add(machine, "A", {});
    EXPECT_EQ(a->writeLog("Go to state: ", 1), -1);
    machine.postEvent(new StateEvent(1)); // still queued
    EXPECT_EQ(machine.events.count, 1);
}

TEST_F(StateMachineTest, LongLogFileNameIsCutTo99Characters) {
    StateMachine machine;
    const std::string longName(150, 'x');
    machine.setLogFile(longName.c_str());
    // 150 characters go in and 99 come out, with a terminator after them. Nothing is logged here,
    // so no file of that name is created.
    EXPECT_EQ(std::string(machine.logFileName), longName.substr(0, 99));
}

} // namespace
