/*
 * Builds the menu state machine, steps it once a frame and feeds it events. Factories registered
 * beforehand supply the state objects, and an id without one gets a built-in state. The machine
 * owns the states and the queued events, while g_menuStates keeps plain pointers to the same
 * objects by id. Creation and freeing are paired around g_menuMachine, whose null value turns the
 * update, post and drop calls into no-ops. Registration has to come before creation, because the
 * factories are consulted just once, while the states are built.
 */
#include "ui/states/menu_states.h"

#include <string>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "online/http_request.h"
#include "online/lan_menu_lists.h"
#include "render/render_state.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"

// Borrowed pointers, indexed by state id. The machine deletes the objects, so menu_states_free
// just nulls these entries.
State* g_menuStates[MENU_STATE_COUNT] = {};
StateMachine* g_menuMachine = nullptr;
int32_t g_resultsReturnState = MENU_SINGLE_PLAYER;

namespace {
constexpr int32_t NONE = -1;
constexpr MenuSlot1 SH = MENU_SLOT1_SHARED, OW = MENU_SLOT1_OWN, BA = MENU_SLOT1_BASE,
                    EM = MENU_SLOT1_EMPTY;

// A null entry makes menu_states_create fall back to menu_builtin_state for that id.
MenuStateFactory g_factories[MENU_STATE_COUNT] = {};
} // namespace

// A row's position is its state id, so a row put in or moved shifts the ids after it away from the
// MENU_ constants: MENU_SETTINGS is 34 and its row must stay the 35th. Durations are in
// milliseconds.
const MenuStateInfo g_menuStateTable[MENU_STATE_COUNT] = {
    {"MENU_LOAD_ADDON_PACKAGE", 700, 0, OW},
    {"MENU_START_SCREEN", 700, 0, OW},
    {"MENU_MAIN", 700, 0, OW},
    {"MENU_SINGLE_PLAYER", 500, 0, OW},
    {"MENU_SINGLE_GAME", NONE, NONE, BA},
    {"MENU_PRACTICE", NONE, NONE, BA},
    {"MENU_TEAM_CAPTAIN_GAME", 500, 0, OW},
    {"MENU_SELECT_PLAYER", 500, 0, SH},
    {"MENU_SELECT_LAKE", 500, 0, OW},
    {"MENU_SELECT_GAME_TYPE", NONE, NONE, SH},
    {"MENU_LOADING_LAKE", 500, 0, OW},
    {"MENU_END_SCREEN", 0, 1800, EM},
    {"MENU_PAUSE", NONE, NONE, BA},
    {"MENU_RACE_RUNNING_TO_END", NONE, NONE, SH},
    {"MENU_QUIT", NONE, NONE, BA},
    {"MENU_PLAY", NONE, NONE, BA},
    {"MENU_RESULTS_START", 0, 500, OW},
    {"MENU_RESULTS_TOTAL", 0, 0, SH},
    {"MENU_RESULTS_PLAYER", 500, 0, OW},
    {"MENU_RESULTS_OWN_RECORDS", NONE, NONE, BA},
    {"MENU_RESULTS_OWN_PRIZES", NONE, NONE, SH},
    {"MENU_RESULTS_CUP_FINNISHED", 500, 0, SH},
    {"MENU_RESULTS_CUP_PRIZES", NONE, NONE, BA},
    {"MENU_LAKE_INFO", 500, 0, OW},
    {"MENU_LAKE_INFO_DEPTH", 500, 0, OW},
    {"DO_ZODAVAR::MENU_RECORDS_INDEX", 500, 0, OW},
    {"DO_ZODAVAR::MENU_RECORDS_ALL_INDEX", 0, 0, OW},
    {"DO_ZODAVAR::MENU_RECORDS_ALL_FISH", 0, 0, OW},
    {"DO_ZODAVAR::MENU_RECORDS_ALL_ITEM", 0, 0, EM},
    {"DO_ZODAVAR::MENU_RECORDS_ALL_PICTURE", 0, 0, EM},
    {"DO_ZODAVAR::MENU_RECORDS_LAKE_INDEX", 0, 0, OW},
    {"DO_ZODAVAR::MENU_RECORDS_LAKE_FISH", 0, 0, OW},
    {"DO_ZODAVAR::MENU_RECORDS_LAKE_ITEM", 0, 0, EM},
    {"DO_ZODAVAR::MENU_RECORDS_LAKE_PICTURE", 0, 0, EM},
    {"MENU_SETTINGS", 500, 0, SH},
    {"MENU_QUESTION", 0, 0, EM},
    {"VT_CUP::MENU_CUP_MAIN_AND_QUEST_NAME", 500, 0, SH},
    {"VT_CUP::MENU_CUP_LOAD_PLAYER", 0, 0, EM},
    {"VT_CUP::MENU_CUP_LOAD_EXISTING", 0, 0, OW},
    {"VT_CUP::MENU_CUP_START_SUMMARY", 0, 0, SH},
    {"VT_CUP::MENU_CUP_RANDOMIZING", 0, 0, OW},
    {"VT_CUP::MENU_CUP_RACE_LIST", 500, 0, OW},
    {"VT_CUP::MENU_CUP_SCORE_TABLE", 0, 0, OW},
    {"VT_CUP::MENU_CUP_PLAYER_RESULTS", 0, 0, OW},
    {"VT_CUP::MENU_CUP_START_RACE", 500, 0, OW},
    {"MENU_SELECT_START_PLACE", NONE, NONE, SH},
    {"MENU_MULTI_PLAYER", 500, 0, OW},
    {"MENU_CHECK_LAKES", 500, 0, SH},
    {"MENU_SEND_BUG_REPORT", 500, 0, SH},
    {"VT_MULTI::MENU_LAN_CLIENT_SELECT_HOST", 500, 0, SH},
    {"VT_MULTI::MENU_LAN_CLIENT_HOST_LIST", 500, 0, OW},
    {"VT_MULTI::MENU_LAN_CLIENT_PUBLIC_HOST_LIST", 500, 0, OW},
    {"VT_MULTI::MENU_LAN_CLIENT_HOST_PLAYER_LIST", 500, 0, OW},
    {"VT_MULTI::MENU_LAN_CLIENT_PASSWORD", 500, 0, SH},
    {"VT_MULTI::MENU_LAN_CLIENT_CONNECTING", 500, 0, SH},
    {"VT_MULTI::MENU_LAN_CLIENT_REGISTERING", 500, 0, SH},
    {"VT_MULTI::MENU_LAN_CLIENT_REGISTERING_OUT", 500, 0, SH},
    {"VT_MULTI::MENU_LAN_CLIENT_WAITING_GAME", 500, 0, SH},
    {"VT_MULTI::MENU_LAN_CLIENT_LOADING_LAKE", 500, 0, OW},
    {"VT_MULTI::MENU_LAN_SERVER_SELECT_PLAYERS", 0, 0, SH},
    {"VT_MULTI::MENU_LAN_SERVER_PLAYER_INFO", 0, 0, SH},
    {"VT_MULTI::MENU_LAN_SERVER_CHAT", 0, 0, SH},
    {"VT_MULTI::MENU_LAN_SERVER_LOADING_LAKE", 500, 0, OW},
    {"MENU_SUPPORT_GAME", 500, 0, SH},
    {"MENU_PRELOADING_LAKES", 500, 0, SH},
    {"VT_CAMPAIGN::MENU_CAMPAIGN_SELECT", 500, 0, OW},
    {"VT_CAMPAIGN::MENU_CAMPAIGN_PLAYER_EDIT", 500, 0, OW},
    {"VT_CAMPAIGN::MENU_CAMPAIGN_PASSWORD_CLEAR", 500, 0, OW},
    {"VT_CAMPAIGN::MENU_CAMPAIGN_START_EQUIPMENT", 500, 0, OW},
    {"VT_CAMPAIGN::MENU_CAMPAIGN_STARTUP_SELECT", 500, 0, OW},
    {"VT_CAMPAIGN::MENU_CAMPAIGN_SELECT_OR_CREATE", 500, 0, OW},
    {"VT_HTTP::MENU_HTTP_CONNECT", 500, 0, OW},
    {"MENU_RECORDS_CLEARED", 500, 0, SH},
    {"MENU_NET_RECORDS_INFO", 500, 0, SH},
    {"MENU_LICENSE_AGREEMENT", 500, 0, SH},
    {"MENU_INFO_TEXT_WITH_LINK", 500, 0, SH},
    {"MENU_IMPORT_EXPORT", 500, 0, SH},
    {"VT_CHALLENGE::MENU_CHALLENGE_LEVELS", 500, 0, OW},
    {"VT_CHALLENGE::MENU_CHALLENGE_MAIN", 500, 0, OW},
    {"VT_CHALLENGE::MENU_CHALLENGE_RESULT", 500, 0, OW},
    {"VT_CHALLENGE::MENU_CHALLENGE_PRIZE", 500, 0, OW},
    {"VT_CHALLENGE::MENU_CHALLENGE_PRIZE_LIST", 500, 0, OW},
};

// Ids outside 0..81 are ignored, and a second registration for the same id replaces the first. A
// factory registered once the machine exists has no effect until the states are freed and created
// again.
void menu_state_register(int32_t id, MenuStateFactory factory) {
    if (id >= 0 && id < MENU_STATE_COUNT) g_factories[id] = factory;
}

void menu_states_create() {
    // A second call while the machine exists changes nothing, so neither states nor lists are
    // built twice.
    if (g_menuMachine) return;
    lan_menus_init_lists();
    g_menuMachine = new StateMachine();
    http_request_client_create();
    for (State*& s : g_menuStates)
        s = nullptr;
    // The LAN lists, the machine object and the HTTP client already exist here, so a factory may
    // use them. A factory that returns null is treated like a missing one.
    for (int32_t id = 0; id < MENU_STATE_COUNT; ++id) {
        State* s = g_factories[id] ? g_factories[id](id) : nullptr;
        g_menuStates[id] = s ? s : menu_builtin_state(id);
    }
    // Adding in ascending id order keeps the machine's index equal to the state id, which
    // menu_system_update relies on when it returns currentIndex.
    for (State* s : g_menuStates)
        if (s) g_menuMachine->addState(s);
}

void menu_states_free() {
    // The screen on show owns the shared screen objects (the current menu
    // among them): it leaves first, so that the other screens, each freeing
    // what it may hold as it goes, find them gone instead of freeing another
    // screen's objects under it.
    if (g_menuMachine && g_menuMachine->currentState &&
        g_menuMachine->currentState->phase != State::PHASE_ENTER)
        g_menuMachine->currentState->exit();
    // Deletes the state objects too, so the loop after it must clear the table without deleting
    // again.
    delete g_menuMachine;
    g_menuMachine = nullptr;
    for (State*& s : g_menuStates)
        s = nullptr;
    // Comes after the machine, because the states may still look at the shared screen objects
    // while they are being destroyed. The LAN lists, created first, go last.
    menu_screen_globals_free();
    http_request_client_free();
    lan_menus_free_lists();
}

int menu_system_update() {
    if (!g_menuMachine) return -1;
    // Set again before each step, so a smaller viewport left by earlier drawing does not clip the
    // screen about to be drawn.
    set_viewport(0, 0, settings_screen_width(), settings_screen_height());
    g_menuMachine->step();
    // Read after the step, so a state change made during it is already in the result.
    return g_menuMachine->currentIndex;
}

void menu_post_event(int32_t id) {
    // The event is allocated only when there is a machine to own it; without one the call does
    // nothing.
    if (g_menuMachine) g_menuMachine->postEvent(new MenuEvent(id));
}

void menu_post_pause() {
    menu_post_event(MENU_EVENT_PAUSE);
}
void menu_post_game_over() {
    menu_post_event(MENU_EVENT_GAME_OVER);
}
void menu_post_client_disconnected() {
    menu_post_event(MENU_EVENT_CONNECTION_ENDED);
}
void menu_post_client_game_ended() {
    menu_post_event(MENU_EVENT_CLIENT_LEFT_GAME);
}
void menu_post_host_game_ended() {
    menu_post_event(MENU_EVENT_HOSTED_GAME_ENDED);
}

namespace {
// Deletes the queued events for which drop says so; the number deleted.
template <class Pred> int drop_events(Pred drop) {
    // Shared by the flush and the drop by id. For queued ids 0, 1, 0 and a drop of id 0 it removes
    // index 2, keeps index 1, removes index 0 and returns 2.
    if (!g_menuMachine) return 0;
    List& events = g_menuMachine->events;
    int dropped = 0;
    // Runs backwards, because removing an entry moves the later ones down; a forward loop would
    // step over the entry after each removed one.
    for (int32_t i = events.count - 1; i >= 0; --i) {
        auto* e = static_cast<StateEvent*>(events.itemAt(i));
        if (!drop(e)) continue;
        // Taken out of the list before it is deleted, so the queue holds no pointer to a freed
        // event.
        events.removeAt(i);
        delete e;
        ++dropped;
    }
    return dropped;
}
} // namespace

int menu_events_flush() {
    // Accepts null entries as well: they are removed and counted, and deleting null does nothing.
    return drop_events([](StateEvent*) { return true; });
}

int menu_events_drop(int32_t id) {
    // Removes duplicates of the id too, not just the first match. The order of the remaining
    // events is kept.
    return drop_events([id](StateEvent* e) { return e && e->id == id; });
}

int menu_events_queued() {
    return g_menuMachine ? g_menuMachine->events.count : 0;
}
