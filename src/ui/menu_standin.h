#pragma once
// Stand-in for the menu framework, the 82 menu states and the on-screen
// keyboard, replaced by the real menus: the machine holds 82 plain states
// that do nothing until code sends them to another state, except that the
// first one shows the start picture, starts the menu music and, as the start
// screen does, polls the start-up loading until it reports 100 (not with the
// lake-check start option).

#include <cstdint>

class StateMachine;

// Menu state ids the application modes act on.
constexpr int32_t MENU_STATE_COUNT = 82;
constexpr int32_t MENU_PAUSE = 12;
constexpr int32_t MENU_QUIT = 14;
constexpr int32_t MENU_PLAY = 15;
constexpr int32_t MENU_LAKE_INFO = 23;
constexpr int32_t MENU_LAKE_INFO_DEPTH = 24;
constexpr int32_t MENU_SETTINGS = 34;
constexpr int32_t MENU_LAN_SERVER_SELECT_PLAYERS = 59;
constexpr int32_t MENU_LAN_SERVER_PLAYER_INFO = 60;
constexpr int32_t MENU_LAN_SERVER_CHAT = 61;

// The menu state machine; null until create_menu_states.
extern StateMachine* g_menuMachine;

void create_menu_states();
void free_menu_states();
// Steps the menu machine; the current menu state id (-1 without a machine).
int menu_system_update();

// The instance of the menu music (0 none), started by the first menu state.
extern int32_t g_menuMusicInstance;
// The menu music track by the SoundTrack setting: 1..3 pick 90, 93, 94; 0 a random one.
int32_t menu_music_choice();

// The on-screen keyboard: 0 hidden, 3 shown, 1 and 2 in transition.
extern int32_t g_screenKeyboardState;
void screen_keyboard_step();
void screen_keyboard_draw();
// The keyboard's font choice among the current fonts.
void select_keyboard_font();
void screen_keyboard_hide();
void screen_keyboard_free_sprites();
void screen_keyboard_free_key_pictures();
void screen_keyboard_free_glyphs();
