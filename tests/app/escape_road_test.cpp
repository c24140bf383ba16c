// Esc leaves the team screen and the results screens as they say, also when
// a key the screen does not use was typed before it in the same frame (a
// screen or a field puts such a key back in front of the queue); a Tab typed
// into a text field does not hold up the keys after it.

#include "../menus/cup_participants.h"
#include "career/cups/cup.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/team_captain.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "program_road.h"
#include "session/game.h"
#include "ui/text/text_area.h"

namespace {

class EscapeRoad : public ProgramRoad {
protected:
    void to_team_screen() {
        start_to_main_menu("1280x720");
        if (HasFatalFailure()) return;
        click_item(g_currentMenu, 1);
        run_until(MENU_SINGLE_PLAYER);
        click_item(g_currentMenu, SINGLE_ITEM_TEAM);
        run_until(MENU_TEAM_CAPTAIN_GAME);
        frames(3);
    }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            key_queue_push(static_cast<unsigned char>(*c), false);
    }
    // One frame in which the player typed the key and then Esc.
    void key_then_escape(int code) {
        key_queue_push(code, false);
        key_queue_push(27, false);
        frame();
    }
    // Frames in each of which the player types the key and then Esc, until
    // the screen asks for the state (bounded: a screen may take a few frames
    // of its own work, as saving the results, before it listens).
    void escape_behind(int code, int32_t id) {
        for (int i = 0; i < 300 && !HasFatalFailure(); ++i) {
            if (current() == id || g_menuMachine->currentState->nextState == id) return;
            key_then_escape(code);
        }
        if (current() != id && g_menuMachine->currentState->nextState != id)
            FAIL() << "Esc did not leave for " << id << "; at " << current();
    }
};

TEST_F(EscapeRoad, TheTeamScreenGoesBackOnEscTypedAfterAnotherKey) {
    to_team_screen();
    if (HasFatalFailure()) return;
    escape_behind('x', MENU_SINGLE_PLAYER);
}

TEST_F(EscapeRoad, TheResultsGoOnOnEscTypedAfterAnotherKey) {
    start_to_main_menu("1280x720");
    if (HasFatalFailure()) return;
    g_game = new Game();
    g_game->setGameType(1, 0, 1);
    join_with_catch(g_game, "Me", 900, true);
    join_with_catch(g_game, "Ahti", 800, false);
    g_resultsReady = 0;
    g_resultsReturnState = MENU_MAIN;
    g_menuMachine->currentState->goToState(MENU_RESULTS_START);
    run_until(MENU_RESULTS_START);
    // A special key (F5) the screen does not use, then Esc.
    escape_behind(KEY_SPECIAL_BASE + 116, MENU_RESULTS_TOTAL);
    run_until(MENU_RESULTS_TOTAL);
    frames(2);
    escape_behind('x', MENU_MAIN);
}

TEST_F(EscapeRoad, ATabInTheTeamNameBoxLetsTheKeysAfterItThrough) {
    to_team_screen();
    if (HasFatalFailure()) return;
    AdvancedTextBox* box = team_setup_name_box();
    ASSERT_NE(box, nullptr);
    int32_t x, y, w, h;
    ASSERT_TRUE(team_setup_table_rect(0, &x, &y, &w, &h));
    click_at(x + 40, y + 15); // the first team's name
    ASSERT_TRUE(box->shown);
    for (int i = 0; i < 120; ++i)
        key_queue_push(8, false);
    frame();
    ASSERT_STREQ(box->c_str(), "");
    type("Ha\tuet");
    frame();
    EXPECT_STREQ(box->c_str(), "Hauet");
    // Tab then Esc: the box closes and the screen stays.
    key_then_escape(9);
    EXPECT_FALSE(box->shown);
    frames(2);
    EXPECT_EQ(current(), MENU_TEAM_CAPTAIN_GAME);
    EXPECT_STRNE(team_setup_own_player(g_teamInfo)->teamName, "Hauet");
}

} // namespace
