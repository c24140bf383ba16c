/*
 * Waits for the events of a running game and turns each into a change of state. When a network
 * game breaks off, the game is paused and its clock frozen, a question is set up with an answer
 * callback, and that callback stores the catches, frees the session and lets the clock run again.
 * The seconds seen by the pause test are kept in a file variable, because the test compares two
 * calls.
 */
#include "menus/frontend/play_state.h"

#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/text_table.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/pussi.h"
#include "session/game.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_states.h"

namespace {

// The seconds left at the previous call of pause_game_ending_soon; -1 before the first.
int32_t g_lastSecondsLeft = -1;

// A fixed step of 0 ms makes game time stand still until g_fixedStepMode is set back to 0.
void freeze_game_clock() {
    g_fixedStepMode = 1;
    g_fixedStepMs = 0;
}

void pause_and_freeze() {
    game_pause();
    freeze_game_clock();
}

// The own human has fish in its bag, counted or undersized.
bool own_bag_holds_fish() {
    return g_ownHuman && (g_ownHuman->bag.counters[PUSSI_COUNTER_FISH] > 0 ||
                          g_ownHuman->bag.undersized.count > 0);
}

// What both answers do; the connection-lost answer also stores the client's
// block as the entries' value.
void end_network_game(bool blockAsValue) {
    // The catches must be stored before the session is freed, as they are read from the game. With
    // a recordsBlock of 7 and fish in the bag, a lost connection passes 1, 7, 7 and a stopped host
    // 1, 7, 0; with an empty bag both last values are 0.
    freeze_game_clock();
    if (g_game) {
        const int32_t block = g_gameClient && own_bag_holds_fish() ? g_gameClient->recordsBlock : 0;
        g_game->storeCatchesInRecords(1, block, blockAsValue ? block : 0);
    }
    program_free_game_session();
    // Without settings the music counts as enabled.
    if (g_soundSystem && g_menuMusicInstance > 0 && (!g_settings || g_settings->MusicEnabled))
        g_soundSystem->fadeIn(g_menuMusicInstance, 2000);
}

int answer_connection_lost(int, void*) {
    question_answer_connection_lost();
    return 1;
}

int answer_host_stopped(int, void*) {
    question_answer_host_stopped();
    return 1;
}

// An OK question over the pause picture whose answer ends the network game.
void ask_network_end(int32_t textId, int32_t timeoutMs, int32_t okState, QuestionCallback answer) {
    // The texts and the rest of the request are globals that the dialog reads when it is entered,
    // so this must run before goToState(MENU_QUESTION). The callback is called for OK, Enter, Esc
    // and a timeout alike.
    menu_set_question_texts(get_text(textId), " ", nullptr, nullptr, nullptr);
    question_mode = QUESTION_OK;
    question_ok_state = okState;
    question_cancel_state = -1;
    question_callback = answer;
    question_callback_arg = nullptr;
    question_timeout = timeoutMs;
    menu_background_swap(menu_picture_path("pause").c_str());
}

class PlayState : public MenuScreen {
public:
    PlayState() : MenuScreen(MENU_PLAY) {}

    void execute() override {
        // One event is taken per call and belongs to the caller: its id is copied out before it is
        // deleted.
        StateEvent* event = popEvent();
        if (!event) return;
        const int32_t id = event->id;
        delete event;
        switch (id) {
        case MENU_EVENT_PAUSE:
            goToState(MENU_PAUSE);
            break;
        case MENU_EVENT_GAME_OVER:
            // Worked out now, while the cup, server and client pointers still tell what kind of
            // game this was.
            g_resultsReturnState = play_results_return_state();
            goToState(MENU_RESULTS_START);
            break;
        case MENU_EVENT_CONNECTION_ENDED:
            pause_and_freeze();
            ask_network_end(202, -1, MENU_LAN_CLIENT_SELECT_HOST, answer_connection_lost);
            goToState(MENU_QUESTION);
            break;
        case MENU_EVENT_CLIENT_LEFT_GAME:
            pause_and_freeze();
            if (g_gameClient) g_gameClient->addNotice(get_text(248));
            // The dialog shows whole seconds, so 15999 ms counts down from 15. When it runs out,
            // that is taken as OK.
            ask_network_end(248, 15999, MENU_LAN_CLIENT_WAITING_GAME, answer_host_stopped);
            goToState(MENU_QUESTION);
            break;
        case MENU_EVENT_HOSTED_GAME_ENDED:
            pause_and_freeze();
            if (g_gameServer) g_gameServer->sendPlayerClosedLake(-1);
            goToState(g_gameServer ? MENU_LAN_SERVER_SELECT_PLAYERS : MENU_MAIN);
            break;
        default:
            break;
        }
    }
};

} // namespace

// The order decides when several apply: a cup wins over a network game, and hosting over being a
// client.
int32_t play_results_return_state() {
    if (g_currentCup) return MENU_CUP_RACE_LIST;
    if (g_gameServer) return MENU_LAN_SERVER_SELECT_PLAYERS;
    if (g_gameClient) return MENU_LAN_CLIENT_WAITING_GAME;
    if (g_teamCaptainGame) return MENU_TEAM_CAPTAIN_GAME;
    return MENU_SINGLE_PLAYER;
}

void question_answer_connection_lost() {
    end_network_game(true);
    // end_network_game reads recordsBlock from the client, so the client goes only after it. The
    // pointer is cleared because the dialog tests it before each update.
    delete g_gameClient;
    g_gameClient = nullptr;
    g_fixedStepMode = 0;
    g_fixedStepMs = 0;
}

// The client is kept here, since the next screen is the client's waiting screen.
void question_answer_host_stopped() {
    end_network_game(false);
    g_fixedStepMode = 0;
    g_fixedStepMs = 0;
}

bool pause_game_ending_soon() {
    // Outside a network game the remembered seconds are left alone.
    if (!(g_gameServer || g_gameClient) || !g_game) return false;
    const int32_t previous = g_lastSecondsLeft;
    const int32_t now = g_game->update();
    g_lastSecondsLeft = now;
    // True once per crossing: 3 then 2 gives true, the next 2 gives false. A jump from 10 to 0
    // counts too, while the starting -1 makes a first call false.
    return previous > 2 && now < 3;
}

void pause_game_ending_reset() {
    g_lastSecondsLeft = -1;
}

State* play_state_create(int32_t id) {
    (void)id;
    return new PlayState();
}
