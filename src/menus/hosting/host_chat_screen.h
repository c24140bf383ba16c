#pragma once
// The hosting player's full-screen chat (state 61): the HUD's chat pane and
// input over the menu background with a "Back" button, while the host keeps
// running. It goes back to the screen that opened it.

#include <cstdint>

class State;

State* host_chat_screen_create(int32_t id);
