/*
 * Creates the main window and switches it between framed and borderless by changing its style and
 * rectangle. The framed style and rectangle are saved on the way to borderless and restored on the
 * way back if a save exists. toggle_fullscreen changes the window alone, while apply_display_mode
 * also re-initialises the display device, with the update thread running meanwhile. Placement over
 * a monitor goes through place_over_best_monitor, which remembers its choice in
 * g_chosenMonitorRect for later mode changes.
 */
#include "app/main_window.h"

#include <algorithm>
#include <vector>

#include "app/headless_host.h"
#include "app/program_entry.h"
#include "app/update_thread.h"
#include "app/window_proc.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "render/display_device.h"

using namespace platform;

uint32_t g_savedWindowStyle = 0;
Rect g_savedWindowRect = {};
uint8_t g_savedWindowValid = 0;
Rect g_chosenMonitorRect = {};
int64_t g_bestMonitorOverlap = 0;
uint8_t g_mouseCaptured = 0;

namespace {

constexpr uint32_t POPUP_STYLE = WS_POPUP | WS_VISIBLE | WS_SYSMENU;

// The client size of the framed window: the logical screen. The window
// manager adds its frame outside it.
void framed_size(int* width, int* height) {
    *width = settings_screen_width();
    *height = settings_screen_height();
}

// NoTopmost is asked for explicitly because a topmost window stays so until told otherwise.
// Without settings the answer is NoTopmost too.
ZOrder always_on_top_z() {
    return g_settings && g_settings->AlwaysOnTop ? ZOrder::Topmost : ZOrder::NoTopmost;
}

// Area shared by two rectangles. For x 0 to 800, y 0 to 600 against x 700 to 1700, y 0 to 1000 it
// is 100 * 600 = 60000. Both sides are tested before multiplying, since two negative ones would
// give a positive area.
int64_t overlap_area(const Rect& a, const Rect& b) {
    int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Reads the window as it stands, so it has to run before window_set_style makes the window
// borderless.
void save_framed_window() {
    g_savedWindowStyle = window_get_style(g_mainWindow);
    window_get_rect(g_mainWindow, g_savedWindowRect);
    g_savedWindowValid = 1;
}

void set_rect(const Rect& r, ZOrder z, uint32_t flags) {
    window_set_pos(g_mainWindow, z, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
}

// Over the monitor that holds most of the window; of equal overlaps the
// later monitor wins. False when no monitor is known.
bool place_over_best_monitor(uint32_t flags) {
    Rect window;
    if (!window_get_rect(g_mainWindow, window)) return false;
    std::vector<Rect> monitors = monitor_rects();
    g_bestMonitorOverlap = 0;
    bool found = false;
    for (const Rect& m : monitors) {
        int64_t overlap = overlap_area(window, m);
        // The comparison lets an overlap of 0 count, so a window lying off every monitor still
        // gets one, the last in the list. Only an empty list leaves found false.
        if (overlap >= g_bestMonitorOverlap) {
            g_bestMonitorOverlap = overlap;
            g_chosenMonitorRect = m;
            found = true;
        }
    }
    if (!found) return false;
    set_rect(g_chosenMonitorRect, always_on_top_z(), flags);
    return true;
}

void set_framed_size_here(uint32_t flags) {
    Rect r;
    if (!window_get_rect(g_mainWindow, r)) return;
    int w, h;
    framed_size(&w, &h);
    window_set_pos(g_mainWindow, always_on_top_z(), r.left, r.top, w, h, flags);
}

} // namespace

uint16_t register_main_window_class() {
    return register_window_class(MAIN_WINDOW_CLASS, main_window_proc);
}

bool create_main_window() {
    if (!video_init()) {
        debug_log_text_text("Video start failed: ", video_last_error());
        return false;
    }
    int w, h;
    framed_size(&w, &h);
    g_mainWindow = window_create(MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE, WS_OVERLAPPEDWINDOW,
                                 CW_USEDEFAULT, CW_USEDEFAULT, w, h);
    if (!g_mainWindow) {
        debug_log_text_text("Window creation failed: ", video_last_error());
        return false;
    }
    window_focus(g_mainWindow);
    show_system_cursor(false);
    debug_log_text_int("g_hWnd-handle:", static_cast<int>(window_id(g_mainWindow)));
    return true;
}

bool create_and_show_main_window() {
    // Cleared before placement: while it is set, place_window_on_monitor skips a framed window and
    // apply_always_on_top does nothing.
    g_exclusiveFullScreen = 0;
    // An automatic host started with -host_no_window runs without a window.
    if (!g_startOptions.windowFlag) {
        headless_host_prepare();
        return true;
    }
    if (!create_main_window()) return false;
    if (g_settings) {
        g_settings->FullScreen = 0;
        g_settings->settingsChanged = 1;
    }
    // Both placement calls keep the window hidden, so it first appears at its final position and
    // size.
    place_window_on_monitor(SWP_HIDEWINDOW);
    apply_always_on_top(SWP_HIDEWINDOW);
    window_update(g_mainWindow);
    window_show(g_mainWindow, g_showCommand != 0);
    return true;
}

bool create_main_window_hook() {
    return create_and_show_main_window();
}

void toggle_fullscreen() {
    if (g_exclusiveFullScreen || !g_settings) return;
    g_settings->WindowedFullScreen = g_settings->WindowedFullScreen ? 0 : 1;
    g_settings->settingsChanged = 1;
    if (!g_mainWindow) return;
    if (g_settings->WindowedFullScreen) {
        save_framed_window();
        window_set_style(g_mainWindow, POPUP_STYLE);
        place_window_on_monitor(SWP_SHOWWINDOW);
    } else if (g_savedWindowValid) {
        window_set_style(g_mainWindow, g_savedWindowStyle);
        set_rect(g_savedWindowRect, always_on_top_z(), SWP_SHOWWINDOW);
    } else {
        // Reached, for example, when the program started in windowed full screen and no framed
        // window was ever saved. The setting is already 0 here, so place_window_on_monitor takes
        // its framed branch and applies the logical size.
        window_set_style(g_mainWindow, WS_OVERLAPPEDWINDOW);
        place_window_on_monitor(SWP_SHOWWINDOW);
    }
}

void place_window_on_monitor(uint32_t flags) {
    if (!g_mainWindow || !g_settings) return;
    if (g_settings->WindowedFullScreen) {
        window_set_style(g_mainWindow, POPUP_STYLE);
        place_over_best_monitor(flags);
    } else if (!g_exclusiveFullScreen) {
        // Restored first, so that the corner read next is the normal window's and not the
        // maximised one's.
        if (window_is_maximised(g_mainWindow)) window_restore(g_mainWindow);
        // With SWP_NOZORDER the z-order passed along has no effect. At start-up
        // apply_always_on_top sets it right afterwards.
        set_framed_size_here(flags | SWP_NOZORDER);
    }
}

// Position and z-order travel in one call, so the current rectangle is read and passed back
// unchanged.
void apply_always_on_top(uint32_t flags) {
    if (!g_mainWindow || g_exclusiveFullScreen) return;
    Rect r;
    if (!window_get_rect(g_mainWindow, r)) return;
    set_rect(r, always_on_top_z(), flags);
}

void apply_display_mode() {
    if (!g_settings) return;
    g_exclusiveFullScreen = g_settings->FullScreen ? 1 : 0;
    if (!g_mainWindow) {
        // A host without a window draws on the recording device, unscaled.
        if (headless_host_running()) {
            g_exclusiveFullScreen = 0;
            g_settings->WindowedFullScreen = 0;
            reinit_directx();
        }
        return;
    }
    // Runs while the window and device change. Each way out below has to stop it again, the early
    // return included.
    start_update_thread();
    if (g_exclusiveFullScreen) {
        save_framed_window();
        window_set_style(g_mainWindow, POPUP_STYLE);
        // The borderless window covers its monitor; the device centres the
        // unscaled picture in it.
        place_over_best_monitor(SWP_SHOWWINDOW);
        reinit_directx();
    } else {
        reinit_directx();
        // A device that never came up ends in the fatal box, which has
        // already freed the settings.
        if (!g_settings) {
            stop_update_thread();
            return;
        }
        if (g_settings->WindowedFullScreen) {
            window_set_style(g_mainWindow, POPUP_STYLE);
            // An empty rectangle means no monitor has been chosen yet. A chosen one is reused
            // without measuring again, so the window goes back to the same monitor.
            if (g_chosenMonitorRect.right > g_chosenMonitorRect.left)
                set_rect(g_chosenMonitorRect, always_on_top_z(), SWP_SHOWWINDOW);
            else
                place_over_best_monitor(SWP_SHOWWINDOW);
        } else if (g_savedWindowValid) {
            window_set_style(g_mainWindow, g_savedWindowStyle);
            set_rect(g_savedWindowRect, always_on_top_z(), SWP_SHOWWINDOW);
        } else {
            window_set_style(g_mainWindow, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
            set_framed_size_here(SWP_SHOWWINDOW);
        }
    }
    stop_update_thread();
}

bool main_window_is_minimised() {
    return g_mainWindow && window_is_minimised(g_mainWindow);
}
