#pragma once
// The main menu (state 2) and the single-player menu (state 3). Items whose
// screens are not built yet are drawn disabled; their indices still count.

#include <cstdint>

class State;

// Main-menu items.
constexpr int MAIN_ITEM_SINGLE = 1, MAIN_ITEM_MULTI = 2, MAIN_ITEM_PLAYER_SETUP = 3,
              MAIN_ITEM_SETTINGS = 4, MAIN_ITEM_RECORDS = 5, MAIN_ITEM_QUIT = 7,
              MAIN_ITEM_SUPPORT = 8, MAIN_ITEM_NEWS = 9, MAIN_ITEM_IMPORT = 10;
// Single-player items.
constexpr int SINGLE_ITEM_PRACTICE = 2, SINGLE_ITEM_GAME = 3, SINGLE_ITEM_CUP = 4,
              SINGLE_ITEM_CHALLENGE = 5, SINGLE_ITEM_TEAM = 6, SINGLE_ITEM_BACK = 8;

// The state a click on a main-menu item leads to (-1 none: the item opens a
// document or is not a target); netInfoShown is the one-shot of this run.
int32_t main_menu_target(int item, bool netInfoOn, bool* netInfoShown);
// The same for the single-player menu; sets the mode title and game type.
int32_t single_player_target(int item);

// The challenge entry of the single-player menu: the profile selector
// without a profile, else the levels (or a due prize first), once a run
// behind the tip on keeping the challenge in step across devices.
int32_t challenge_entry_target();
// The tip was shown in this run.
extern bool g_challengeTipShown;

State* main_menus_create(int32_t id);
