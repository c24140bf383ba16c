#pragma once
// The network entry screen (menu state 46): join a game on the internet or
// on the local network, create a network game, or go back to the main menu.

#include <cstdint>

class State;

constexpr int NETWORK_ITEM_JOIN = 2;
constexpr int NETWORK_ITEM_JOIN_LOCAL = 3;
constexpr int NETWORK_ITEM_CREATE = 4;
constexpr int NETWORK_ITEM_BACK = 5;

// Where the menu is drawn: 0.65 of wide screens, else 430 (380 in Russian
// and Ukrainian).
int32_t network_entry_menu_x(int32_t screenWidth, int32_t language);
// The state an item leads to (noting the join kind and preparing the list
// request on the way); -1 for the labels.
int32_t network_entry_target(int item);

State* network_entry_create(int32_t id);
