#pragma once
// The program's one top-level window as lower code sees it. The program
// level creates, places and destroys it (app/main_window.h); the display
// device and the fatal boxes only use it.

#include <cstdint>

#include "platform/window.h"

// Null until the program level made the window, and without one (a host
// started with -host_no_window).
extern platform::Window* g_mainWindow;
// Full-screen mode is active (the FullScreen setting, copied by apply_display_mode).
extern uint8_t g_exclusiveFullScreen;
// Display changes the display device made itself, which the window
// procedure ignores.
extern int32_t g_displayChangesExpected;
// The system cursor is visible; the game draws its own pointer over the
// client area.
extern uint8_t g_systemCursorShown;

void show_system_cursor(bool show);
