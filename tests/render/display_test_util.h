#pragma once
// Shared pieces of the display-device tests: a fresh data folder with its
// debug.log and a Settings object, and a device made either on a hidden main
// window of SDL's offscreen driver (OpenGL) or on the recording backend
// without a window.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "app/app_lifecycle.h"
#include "app/main_window.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "platform/d3d/d3d.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "render/render_state.h"

namespace display_test {

// How often a text occurs in another.
inline int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// True when the lines occur in this order (each a whole CRLF line).
inline bool lines_in_order(const std::string& log, const std::vector<std::string>& lines,
                           std::string* missing) {
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t found = log.find(line + "\r\n", at);
        if (found == std::string::npos || (found > 0 && log[found - 1] != '\n')) {
            if (missing) *missing = line;
            return false;
        }
        at = found + line.size() + 2;
    }
    return true;
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        debug_log_init_paths();
        g_settings = new Settings();
        g_exclusiveFullScreen = 0;
        g_lightLevel = 1.0;
        g_lightColour = LightColour();
        g_displayRetrySleepMs = 0;
        g_directDrawCreatedHook = nullptr;
        g_restoringSurfaces = 0;
        invalidate_render_state_cache();
    }

    void TearDown() override {
        release_directx();
        g_directDrawCreatedHook = nullptr;
        g_displayBackend = platform::D3DBackend::OpenGL;
        g_displayRetrySleepMs = DISPLAY_RETRY_SLEEP_MS;
        if (g_mainWindow) platform::window_destroy(g_mainWindow);
        g_mainWindow = nullptr;
        delete g_settings;
        g_settings = nullptr;
    }

    // The recording backend, no window.
    void use_recording() { g_displayBackend = platform::D3DBackend::Recording; }

    // The real main window on the offscreen driver, with the OpenGL backend.
    void open_window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(platform::video_init()) << platform::video_last_error();
        register_main_window_class(); // once per process; later calls find it made
        ASSERT_TRUE(create_main_window());
        g_displayBackend = platform::D3DBackend::OpenGL;
    }

    std::string log() const { return read_file_bytes(g_logPath); }

    // The calls the recording device has seen since the last clear_calls.
    std::vector<std::string> calls() const {
        platform::D3DCallLog* calls = g_directDraw ? g_directDraw->CallLog() : nullptr;
        return calls ? calls->texts() : std::vector<std::string>{};
    }
    void clear_calls() {
        if (g_directDraw && g_directDraw->CallLog()) g_directDraw->CallLog()->clear();
    }

    TempHome home;
};

} // namespace display_test
