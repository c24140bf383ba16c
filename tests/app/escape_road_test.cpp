// Esc leaves the team screen and the results screens as they say, also when
// a key the screen does not use was typed before it in the same frame (a
// screen or a field puts such a key back in front of the queue).

#include "../menus/cup_participants.h"
#include "menus/frontend/main_menus.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "program_road.h"
#include "session/game.h"

namespace {

class EscapeRoad : public ProgramRoad {
protected:
    void to_main_menu() {
        start_program("1280x720");
        if (HasFatalFailure()) return;
        frame();
        key(27);
        run_until(74); // the terms of use
        click_item(g_currentMenu, 0);
        run_until(MENU_MAIN);
    }
    // One frame in which the player typed the key and then Esc.
    void key_then_escape(int code) {
        key_queue_push(code, false);
        key_queue_push(27, false);
        frame();
    }
    // The screen asked for the state within a few frames.
    void leaves_for(int32_t id) {
        for (int i = 0; i < 3 && current() != id; ++i) {
            if (g_menuMachine->currentState->nextState == id) return;
            frame();
        }
        if (current() != id) FAIL() << "Esc did not leave for " << id << "; at " << current();
    }
};

TEST_F(EscapeRoad, TheTeamScreenGoesBackOnEscTypedAfterAnotherKey) {
    to_main_menu();
    if (HasFatalFailure()) return;
    click_item(g_currentMenu, 1);
    run_until(MENU_SINGLE_PLAYER);
    click_item(g_currentMenu, SINGLE_ITEM_TEAM);
    run_until(MENU_TEAM_CAPTAIN_GAME);
    frames(3);
    key_then_escape('x');
    leaves_for(MENU_SINGLE_PLAYER);
}

TEST_F(EscapeRoad, TheResultsGoOnOnEscTypedAfterAnotherKey) {
    to_main_menu();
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
    key_then_escape(KEY_SPECIAL_BASE + 116);
    leaves_for(MENU_RESULTS_TOTAL);
    run_until(MENU_RESULTS_TOTAL);
    frames(2);
    key_then_escape('x');
    leaves_for(MENU_MAIN);
}

} // namespace
