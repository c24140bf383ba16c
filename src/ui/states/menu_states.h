#pragma once
// The menu state machine: the table of the 82 menu states (a state's id is
// its index, the number every screen uses when it asks to go somewhere),
// building and freeing them, stepping the machine once a frame, and the five
// events the program level posts to it. Screens that later work builds
// replace their table entry; until then an entry is a placeholder that logs
// once and goes to the main menu.

#include <cstdint>

#include "core/state.h"

class StateMachine;

constexpr int32_t MENU_STATE_COUNT = 82;

// Ids the program level and several screens name.
constexpr int32_t MENU_LOAD_ADDON_PACKAGE = 0;
constexpr int32_t MENU_START_SCREEN = 1;
constexpr int32_t MENU_MAIN = 2;
constexpr int32_t MENU_SINGLE_PLAYER = 3;
constexpr int32_t MENU_SINGLE_GAME = 4;
constexpr int32_t MENU_PRACTICE = 5;
constexpr int32_t MENU_TEAM_CAPTAIN_GAME = 6;
constexpr int32_t MENU_SELECT_PLAYER = 7;
constexpr int32_t MENU_SELECT_LAKE = 8;
constexpr int32_t MENU_SELECT_GAME_TYPE = 9;
constexpr int32_t MENU_LOADING_LAKE = 10;
constexpr int32_t MENU_END_SCREEN = 11;
constexpr int32_t MENU_PAUSE = 12;
constexpr int32_t MENU_RACE_RUNNING_TO_END = 13;
constexpr int32_t MENU_QUIT = 14;
constexpr int32_t MENU_PLAY = 15;
constexpr int32_t MENU_RESULTS_START = 16;
constexpr int32_t MENU_RESULTS_TOTAL = 17;
constexpr int32_t MENU_RESULTS_PLAYER = 18;
constexpr int32_t MENU_LAKE_INFO = 23;
constexpr int32_t MENU_LAKE_INFO_DEPTH = 24;
constexpr int32_t MENU_SETTINGS = 34;
constexpr int32_t MENU_QUESTION = 35;
constexpr int32_t MENU_CUP_RACE_LIST = 41;
constexpr int32_t MENU_SELECT_START_PLACE = 45;
constexpr int32_t MENU_LAN_CLIENT_SELECT_HOST = 49;
constexpr int32_t MENU_LAN_CLIENT_WAITING_GAME = 57;
constexpr int32_t MENU_LAN_SERVER_SELECT_PLAYERS = 59;
constexpr int32_t MENU_LAN_SERVER_PLAYER_INFO = 60;
constexpr int32_t MENU_LAN_SERVER_CHAT = 61;
constexpr int32_t MENU_HTTP_CONNECT = 71;
constexpr int32_t MENU_INFO_TEXT_WITH_LINK = 75;

// Menu event ids.
constexpr int32_t MENU_EVENT_PAUSE = 0;
constexpr int32_t MENU_EVENT_GAME_OVER = 1;
constexpr int32_t MENU_EVENT_CONNECTION_ENDED = 2;
constexpr int32_t MENU_EVENT_CLIENT_LEFT_GAME = 3;
constexpr int32_t MENU_EVENT_HOSTED_GAME_ENDED = 4;

// What slot 1 (the enter transition) of a state does.
enum MenuSlot1 : uint8_t {
    MENU_SLOT1_SHARED, // the shared background cross-fade
    MENU_SLOT1_OWN,    // the screen's own drawing
    MENU_SLOT1_BASE,   // the base behaviour: runs Execute
    MENU_SLOT1_EMPTY,  // nothing
};

// One row of the state table. A duration of -1 means built without
// transitions.
struct MenuStateInfo {
    const char* name;
    int32_t enterMs;
    int32_t leaveMs;
    MenuSlot1 slot1;
};

// The 82 rows in id order.
extern const MenuStateInfo g_menuStateTable[MENU_STATE_COUNT];

// An event of the menu machine: the event id and four zero words.
struct MenuEvent : StateEvent {
    explicit MenuEvent(int32_t eventId) : StateEvent(eventId) {}
};

// A state object for an id; later screens register their factories here
// before menu_states_create runs (null: the placeholder).
using MenuStateFactory = State* (*)(int32_t id);
void menu_state_register(int32_t id, MenuStateFactory factory);

extern State* g_menuStates[MENU_STATE_COUNT];
extern StateMachine* g_menuMachine;

// Builds the 82 states and the machine (state 0 current); nothing when built.
void menu_states_create();
// Deletes the machine with its states and events, and the screen globals.
void menu_states_free();
// Sets the viewport to the whole logical screen and steps the machine; the
// current state id (-1 without a machine).
int menu_system_update();

// Event posting: each queues one MenuEvent (logged when the machine has a log).
void menu_post_event(int32_t id);
void menu_post_pause();
void menu_post_game_over();
void menu_post_client_disconnected();
void menu_post_client_game_ended();
void menu_post_host_game_ended();
// Deletes every queued event (a game starts or ends: nothing of the last one
// may fire later); the number deleted.
int menu_events_flush();
// Deletes the queued events of one id; the number deleted.
int menu_events_drop(int32_t id);
// Events queued.
int menu_events_queued();

// The state the results return to after a game (set when the game ends).
extern int32_t g_resultsReturnState;
