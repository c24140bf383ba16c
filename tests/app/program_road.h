#pragma once
// The program in-process on an offscreen window, driven as a player drives
// it: frames of the real frame loop, pointer clicks and keys through the
// input path. Shared by the tests that play through the program's modes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../ui/png_writer.h"
#include "app/app_modes.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/startup_loader.h"
#include "app_test_env.h"
#include "app_test_home.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/state_machine.h"
#include "fake_services.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_list_menu.h"
#include "menus/online/host_list_menu_requests.h"
#include "platform/window.h"
#include "render/display_device.h"
#include "render/pcx_pixels.h"
#include "render/render_state.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

class ProgramRoad : public ProgramTest<AppTestHome> {
protected:
    void SetUp() override {
        ProgramTest<AppTestHome>::SetUp();
        g_startOptions = StartOptions();
        // The network menus' last choice, as a fresh program has it.
        g_joinInternetGame = true;
        g_joinLocalGame = false;
        g_lakeCheckRun = 0;
        // The lake screen's season, time of day and length and the game
        // type, as a fresh program has them (an earlier test's night would
        // otherwise stand in them).
        g_seasonIndex = 2;
        g_timeOfDayIndex = 1;
        g_lengthIndex = 0;
        g_gameType = 1;
        g_crashReportFile.clear();
        // A fresh program has no player named or chosen yet (an earlier
        // test's typing or guest name would otherwise stand in the field).
        g_playerNameField[0] = 0;
        g_playerNameField[1] = 0;
        g_playerChosen = false;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        ProgramTest<AppTestHome>::TearDown();
        g_mainWindow = nullptr;
        platform::video_shutdown();
        platform::unregister_window_classes();
    }

    // The program up to its start screen, the start-up loader finished.
    // resolution: the settings' name of the screen size to play at ("640x480";
    // none keeps the default).
    void start_program(const char* resolution = nullptr) {
        if (resolution) {
            const std::string path = static_path("/settings.dat");
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            write_file_bytes(path, std::string("Resolution = ") + resolution + "\r\n");
        }
        register_main_window_class();
        g_createWindowHook = create_main_window_hook;
        ASSERT_TRUE(app_init()) << read_file_bytes(home.logPath());
        frame();
        run_until(MENU_START_SCREEN);
        for (int i = 0; i < 4000 && g_startupLoadingState != STARTUP_LOADING_DONE; ++i)
            frame();
        ASSERT_EQ(g_startupLoadingState, STARTUP_LOADING_DONE);
    }
    // The program from its start past the start screen and through the terms
    // of use, accepted, to the main menu.
    void start_to_main_menu(const char* resolution = nullptr) {
        start_program(resolution);
        if (HasFatalFailure()) return;
        frame();
        key(27);
        run_until(MENU_LICENSE_AGREEMENT);
        click_item(g_currentMenu, 0);
        run_until(MENU_MAIN);
    }
    // From the game type screen: its Start, then the start place screen's
    // Start where the lake has one to choose, until the game is played.
    void start_from_game_type() {
        click_item(g_currentMenu, 2);
        for (int i = 0; i < 200 && current() != MENU_SELECT_START_PLACE && current() != MENU_PLAY;
             ++i)
            frame();
        if (current() == MENU_SELECT_START_PLACE) {
            run_until(MENU_SELECT_START_PLACE);
            frame();
            click_item(g_currentMenu, 2);
        }
        run_until(MENU_PLAY);
    }

    int32_t current() const { return g_menuMachine ? g_menuMachine->currentIndex : -1; }
    bool running(int32_t id) const {
        return current() == id && g_menuMachine->currentState->phase == State::PHASE_RUNNING;
    }
    // The state is on screen: fading in or running. A reply that comes at
    // once can end an exchange in the very step its waiting screen starts
    // running, so between frames that screen may never be seen running; its
    // fade-in always spans frames.
    bool shown(int32_t id) const {
        if (current() != id) return false;
        const int32_t phase = g_menuMachine->currentState->phase;
        return phase == State::PHASE_ENTERING || phase == State::PHASE_RUNNING;
    }

    // A road's own work around each frame (a host in the same process, a
    // trace of the states passed).
    virtual void before_frame() {}
    virtual void after_frame() {}
    void frame() {
        before_frame();
        ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        after_frame();
    }
    void frames(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i)
            frame();
    }
    // Frames until the menu machine runs the state (bounded).
    void run_until(int32_t id, int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            if (running(id)) return;
            frame();
            if (HasFatalFailure()) return;
        }
        FAIL() << "state " << id << " not reached; at " << current();
    }
    // Frames until the state is on screen (bounded).
    void run_until_shown(int32_t id, int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            if (shown(id)) return;
            frame();
            if (HasFatalFailure()) return;
        }
        FAIL() << "state " << id << " not shown; at " << current();
    }
    // Frames until the application runs the mode (bounded).
    void run_until_mode(int32_t mode, int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            if (g_appMode == mode) return;
            frame();
            if (HasFatalFailure()) return;
        }
        FAIL() << "mode " << mode << " not reached; at " << g_appMode;
    }

    // The window closed as a player closes it: main loop passes until the
    // program ends (bounded); the program's exit code.
    int close_window() {
        platform::post_message(g_mainWindow, platform::WM_CLOSE, 0, 0);
        bool quitPosted = false;
        int exitCode = MAIN_LOOP_GO_ON;
        for (int i = 0; i < 200 && exitCode == MAIN_LOOP_GO_ON; ++i)
            exitCode = main_loop_pass(app_frame, quitPosted);
        return exitCode;
    }

    void point_at(int32_t x, int32_t y) {
        g_pointerX = x;
        g_pointerY = y;
        g_pointerInside = 1;
        g_pointerUnseen = 0;
    }
    // A left click: hovered one frame, pressed the next, released the next.
    void click_at(int32_t x, int32_t y) {
        point_at(x, y);
        frame();
        g_leftHeld = 1;
        frame();
        g_leftHeld = 0;
        frame();
    }
    // A click on the middle of a menu item where it was last drawn.
    void click_item(menu* m, int index) {
        ASSERT_NE(m, nullptr);
        menuitem* item = m->get_item(index);
        ASSERT_NE(item, nullptr);
        click_at(item->absX + item->width() / 2, item->absY + item->height() / 2);
    }
    void key(int code) {
        key_queue_push(code, false);
        frame();
    }

    // The share of near-black pixels of the back buffer (every 8th pixel of
    // every 8th row).
    double dark_share() {
        void* memory = nullptr;
        int32_t pitch = 0, width = 0, height = 0;
        if (!lock_back_buffer(&memory, &pitch, &width, &height)) return 0.0;
        const auto* pixels = static_cast<const uint8_t*>(memory);
        int64_t dark = 0, all = 0;
        for (int y = 0; y < height; y += 8)
            for (int x = 0; x < width; x += 8, ++all) {
                const uint16_t p = pcx_pixels::load16(pixels + int64_t{y} * pitch + x * 2);
                if (((p >> 11) << 3) + (((p >> 5) & 63) << 2) + ((p & 31) << 3) < 30) ++dark;
            }
        unlock_back_buffer();
        return all ? static_cast<double>(dark) / all : 0.0;
    }

    // The back buffer's RGB565 pixels, row by row; its width in *width.
    std::vector<uint16_t> back_buffer_pixels(int32_t* width) {
        std::vector<uint16_t> out;
        void* memory = nullptr;
        int32_t pitch = 0, height = 0;
        *width = 0;
        if (!lock_back_buffer(&memory, &pitch, width, &height)) return out;
        const auto* pixels = static_cast<const uint8_t*>(memory);
        out.reserve(static_cast<size_t>(*width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < *width; ++x)
                out.push_back(pcx_pixels::load16(pixels + int64_t{y} * pitch + x * 2));
        unlock_back_buffer();
        return out;
    }

    // The back buffer as a PNG in the review folder.
    void picture(const std::string& name) {
        void* memory = nullptr;
        int32_t pitch = 0, width = 0, height = 0;
        ASSERT_TRUE(lock_back_buffer(&memory, &pitch, &width, &height));
        const auto* pixels = static_cast<const uint8_t*>(memory);
        std::vector<uint8_t> rgb;
        rgb.reserve(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint16_t p = pcx_pixels::load16(pixels + int64_t{y} * pitch + x * 2);
                rgb.push_back(static_cast<uint8_t>((p >> 11) << 3));
                rgb.push_back(static_cast<uint8_t>(((p >> 5) & 63) << 2));
                rgb.push_back(static_cast<uint8_t>((p & 31) << 3));
            }
        unlock_back_buffer();
        EXPECT_TRUE(ui_test::write_png(ui_test::review_picture_path(name), width, height, rgb));
    }
};
