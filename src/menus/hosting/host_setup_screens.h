#pragma once
// What the competition's set-up screens (lake 8, game type 9, start place
// 45) do while the program hosts: the host is stepped every frame, wide
// screens show the host's chat beside the set-up, narrower ones offer a
// "Chat" item that opens the host chat screen and comes back, and that item
// blinks while the host has unread chat lines.

#include <cstdint>

class menu;

// A host screen's "Chat" item while the host has unread chat lines: every
// 500 ms of game clock its text colour turns between the normal item colour
// 0xCEE8FF and 0xFF6464; without unread lines it shows the normal colour.
class HostChatBlink {
public:
    static constexpr uint32_t NORMAL = 0xCEE8FF, LIT = 0xFF6464;
    static constexpr uint32_t PERIOD_MS = 500;
    // The item of the menu (nothing when it has none) for this frame.
    void step(menu* m, int item, bool unread);

private:
    bool lit_ = false;
    uint32_t last_ = 0;
};

// Enter: the wide chat layout for the state while hosting.
void host_setup_screen_enter(int32_t stateId);
// Adds "Chat" at (x, y) to the menu when hosting below 1280 pixels of
// width; its index, -1 when not added.
int host_setup_chat_item(menu* m, int32_t x, int32_t y);
// Every frame: steps the host, draws the wide chat, and blinks the menu's
// Chat item (index chatItem, -1 for none) on narrower screens.
void host_setup_screen_step(menu* m, int chatItem);
// The chat item was clicked: the chat screen's return state is this state;
// the state to go to.
int32_t host_setup_open_chat(int32_t stateId);
void host_setup_screen_exit();
