#pragma once
// The main window's procedure: window messages become the program's input
// state, quit requests and display-mode changes.

#include <cstdint>

#include "platform/window.h"

intptr_t main_window_proc(platform::Window* window, uint32_t message, uint64_t wParam,
                          int64_t lParam);

// The window-side button states the pointer updates carry.
extern uint8_t g_windowLeftDown, g_windowRightDown;

// A quit request of the window (closing, Alt+F4, the end of the session) was
// made and the exit mode has not been reached yet.
extern uint8_t g_exitRequested;
// After every frame: a quit request made while the start-up modes still
// chose their successors is asked for again, so that it is never lost.
void keep_exit_request();

// The clipboard's text into the key queue (Ctrl+V, Shift+Insert).
void paste_clipboard_to_key_queue();
