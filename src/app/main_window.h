#pragma once
// The program's one top-level window: its class, creation and placement in
// the three display modes (framed window; windowed full screen, a borderless
// window over one monitor; full-screen mode, a borderless window that the
// display device fills with the unscaled picture). The monitor's display
// mode is never changed.

#include <cstdint>

#include "core/main_window_access.h"
#include "platform/window.h"

// The framed window's style and rectangle, kept while the window is borderless.
extern uint32_t g_savedWindowStyle;
extern platform::Rect g_savedWindowRect;
extern uint8_t g_savedWindowValid;
// The monitor the window was last placed over, and how much of the window
// lay on it.
extern platform::Rect g_chosenMonitorRect;
extern int64_t g_bestMonitorOverlap;
extern uint8_t g_mouseCaptured;

constexpr char MAIN_WINDOW_CLASS[] = "MainWClass";
constexpr char MAIN_WINDOW_TITLE[] = "Pro Vetrki 2";

// Registers "MainWClass" with main_window_proc; the class atom, 0 on failure.
uint16_t register_main_window_class();
// Creates the framed window with the logical screen as its client area,
// focuses it, hides the system cursor and logs its handle.
bool create_main_window();
// Creates, places and shows the window (the FullScreen setting is switched
// off first, so every run starts windowed or windowed full screen). Without
// the window flag of the start options (-host_no_window) no window is made
// and the result is true.
bool create_and_show_main_window();
// What app_init calls through g_createWindowHook.
bool create_main_window_hook();

// Alt+Enter and F11: between the framed window and windowed full screen.
void toggle_fullscreen();
// Windowed full screen: over the monitor that holds most of the window.
// Framed: the logical size at the current top-left corner.
void place_window_on_monitor(uint32_t flags);
// Re-applies the AlwaysOnTop z-order outside full-screen mode.
void apply_always_on_top(uint32_t flags);
// Applies the display-mode settings and re-initialises the display device.
void apply_display_mode();

// Whether the main window is minimised (false without a window).
bool main_window_is_minimised();
