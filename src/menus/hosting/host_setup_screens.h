#pragma once
// What the competition's set-up screens (lake 8, game type 9, start place
// 45) do while the program hosts: the host is stepped every frame, wide
// screens show the host's chat beside the set-up, narrower ones offer a
// "Chat" item that opens the host chat screen and comes back.

#include <cstdint>

class menu;

// Enter: the wide chat layout for the state while hosting.
void host_setup_screen_enter(int32_t stateId);
// Adds "Chat" at (x, y) to the menu when hosting below 1280 pixels of
// width; its index, -1 when not added.
int host_setup_chat_item(menu* m, int32_t x, int32_t y);
// Every frame: steps the host and draws the wide chat.
void host_setup_screen_step();
// The chat item was clicked: the chat screen's return state is this state;
// the state to go to.
int32_t host_setup_open_chat(int32_t stateId);
void host_setup_screen_exit();
