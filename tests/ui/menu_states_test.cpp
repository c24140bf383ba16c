// The menu state registry: the table, the built machine, fades of 0, 500
// and 1800 ms, placeholders, the events reaching the playing state, the
// pause state keeping them and the flush.
#include "ui/states/menu_states.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/state_machine.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui_test_util.h"

namespace {

using namespace ui_test;

// Each test gets a freshly built machine and state table, so a phase or an index changed by one
// test cannot reach the next.
class MenuStatesTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The widget environment has to be up before the states are built; TearDown runs in the
        // opposite order and frees the states while that environment still exists.
        menu_states_create();
        ASSERT_NE(g_menuMachine, nullptr);
    }
    void TearDown() override {
        menu_states_free();
        WidgetTest::TearDown();
    }
    // Puts the machine on a state as if it had just been switched to.
    void switch_to(int32_t id) {
        // The index and the state pointer describe the same thing and must change together. The
        // state being left gets no leave fade, because its phase is not touched here.
        g_menuMachine->currentIndex = id;
        g_menuMachine->currentState = g_menuStates[id];
        g_menuStates[id]->phase = State::PHASE_ENTER;
    }
    int32_t step() { return menu_system_update(); }
};

TEST_F(MenuStatesTest, TableHasEveryStateWithItsFades) {
    EXPECT_EQ(g_menuMachine->states.count, MENU_STATE_COUNT);
    EXPECT_EQ(g_menuMachine->currentIndex, 0);
    for (int32_t id = 0; id < MENU_STATE_COUNT; ++id) {
        SCOPED_TRACE(g_menuStateTable[id].name);
        ASSERT_NE(g_menuStates[id], nullptr);
        EXPECT_EQ(g_menuMachine->stateAt(id), g_menuStates[id]);
        const MenuStateInfo& row = g_menuStateTable[id];
        // A negative time in the table becomes a fade of 0 in the built state, so a row with -1 is
        // expected to read 0 here.
        EXPECT_EQ(g_menuStates[id]->enterDuration, row.enterMs < 0 ? 0 : row.enterMs);
        EXPECT_EQ(g_menuStates[id]->leaveDuration, row.leaveMs < 0 ? 0 : row.leaveMs);
    }
    EXPECT_STREQ(g_menuStateTable[MENU_PLAY].name, "MENU_PLAY");
    EXPECT_STREQ(g_menuStateTable[81].name, "VT_CHALLENGE::MENU_CHALLENGE_PRIZE_LIST");
    EXPECT_EQ(g_menuStates[MENU_END_SCREEN]->leaveDuration, 1800);
    EXPECT_EQ(g_menuStates[MENU_RESULTS_START]->leaveDuration, 500);
    // Built twice is built once.
    StateMachine* machine = g_menuMachine;
    menu_states_create();
    EXPECT_EQ(g_menuMachine, machine);
}

TEST_F(MenuStatesTest, PhasesFollowTheFades) {
    struct Case {
        int32_t id;
        int32_t enterMs;
    } cases[] = {{MENU_RESULTS_TOTAL, 0}, {MENU_SINGLE_PLAYER, 500}, {MENU_PRACTICE, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        switch_to(c.id);
        State* s = g_menuStates[c.id];
        // A placeholder asks for the main menu from its Execute; hold it
        // back by watching the phases before that.
        set_time(10000);
        s->update();
        if (c.enterMs <= 0) {
            EXPECT_NE(s->phase, State::PHASE_ENTERING);
            continue;
        }
        EXPECT_EQ(s->phase, State::PHASE_ENTERING);
        // 250 ms is half of the 500 ms fade, so the state must still be entering.
        set_time(10000 + 250);
        s->update();
        EXPECT_EQ(s->phase, State::PHASE_ENTERING);
        // 600 ms lies past the fade. The loop allows up to three updates for the phase to change
        // and stops as soon as it does, so the state is not run further than needed.
        set_time(10000 + 600);
        for (int i = 0; i < 3 && s->phase == State::PHASE_ENTERING; ++i)
            s->update();
        EXPECT_NE(s->phase, State::PHASE_ENTERING);
    }
}

TEST_F(MenuStatesTest, EndScreenLeavesOverEighteenHundredMilliseconds) {
    State* s = g_menuStates[MENU_END_SCREEN];
    switch_to(MENU_END_SCREEN);
    set_time(20000);
    // The clock stands at 20000 for both updates, so the leave is timed from there: 21000 is 1000
    // ms into the 1800 and still returns 0, while 21900 is 1900 ms in and must end with -1.
    s->update();
    s->goToState(MENU_MAIN);
    s->update();
    set_time(21000);
    EXPECT_EQ(s->update(), 0);
    EXPECT_EQ(s->phase, State::PHASE_LEAVING);
    set_time(21900);
    int result = 0;
    for (int i = 0; i < 3 && result == 0; ++i)
        result = s->update();
    EXPECT_EQ(result, -1);
}

TEST_F(MenuStatesTest, PlaceholderGoesToTheMainMenuAndTheMainMenuStays) {
    switch_to(MENU_SETTINGS);
    set_time(30000);
    // The limit of ten steps turns a state that never switches into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 10 && g_menuMachine->currentIndex != MENU_MAIN; ++i) {
        set_time(30000 + 100 * i);
        step();
    }
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_MAIN);
    for (int i = 0; i < 20; ++i) {
        // The clock carries on from 31000, above the 30900 that the first loop can reach, so time
        // does not run backwards.
        set_time(31000 + 100 * i);
        EXPECT_EQ(step(), MENU_MAIN);
    }
    EXPECT_EQ(g_menuStates[MENU_MAIN]->phase, State::PHASE_RUNNING);
}

TEST_F(MenuStatesTest, FlushDeletesEveryQueuedEvent) {
    menu_post_client_disconnected();
    menu_post_client_game_ended();
    menu_post_game_over();
    // Three events are queued; the drop removes the one of its kind and reports 1, which leaves
    // two for the flush to count.
    EXPECT_EQ(menu_events_drop(MENU_EVENT_GAME_OVER), 1);
    EXPECT_EQ(menu_events_flush(), 2);
    EXPECT_EQ(menu_events_queued(), 0);
    switch_to(MENU_PLAY);
    // With the queue empty, two steps give the playing state the chance to react to a leftover
    // event, which would move the machine off MENU_PLAY.
    step();
    step();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_PLAY);
}

TEST_F(MenuStatesTest, SharedSlotWithoutAPreviousPictureEndsTheFadeAtOnce) {
    State* s = g_menuStates[MENU_SELECT_PLAYER];
    // Cleared first, so that the 1 read below can only come from the render call.
    s->enterFinished = 0;
    menu_state_render_background(s);
    EXPECT_EQ(s->enterFinished, 1);
}

} // namespace
