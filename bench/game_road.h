#pragma once
// The program run in a benchmark's own process as a player runs it: its
// start-up and main loop on the offscreen video driver with a fresh data
// folder, one main-loop pass a frame, led by injected clicks and keys along
// the menus: the start picture, the main menu, a single game on the ice and
// its pause menu. Each step goes on from where the last one stopped.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/app/app_test_home.h"
#include "../tests/ui/png_writer.h"
#include "app/app_lifecycle.h"
#include "app/app_modes.h"
#include "app/graphics_startup.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/startup_loader.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/start_options.h"
#include "core/state_machine.h"
#include "lake/lake.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_list_menu.h"
#include "platform/window.h"
#include "render/pcx_pixels.h"
#include "render/render_state.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

class GameRoad {
public:
    ~GameRoad() {
        if (!ready_ || quit_) return;
        release_graph();
        app_shutdown();
        g_createWindowHook = nullptr;
        platform::video_shutdown();
    }
    bool start() {
        if (started_) return ready_;
        started_ = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        home_ = std::make_unique<AppTestHome>();
        set_installation_folder(PV2_GAME_DIR);
        g_startOptions = StartOptions();
        register_main_window_class();
        g_createWindowHook = create_main_window_hook;
        ready_ = app_init();
        return ready_;
    }

    int32_t current() const { return g_menuMachine ? g_menuMachine->currentIndex : -1; }
    bool running(int32_t id) const {
        return current() == id && g_menuMachine->currentState->phase == State::PHASE_RUNNING;
    }

    bool frame() {
        if (quit_) return false;
        quit_ = main_loop_pass(app_frame, quitPosted_) != MAIN_LOOP_GO_ON || quitPosted_;
        return !quit_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    bool runUntil(int32_t id, int most = 3000) {
        for (int i = 0; i < most; ++i) {
            if (running(id)) return true;
            if (!frame()) return false;
        }
        return false;
    }
    void clickAt(int32_t x, int32_t y) {
        g_pointerX = x;
        g_pointerY = y;
        g_pointerInside = 1;
        g_pointerUnseen = 0;
        frame();
        g_leftHeld = 1;
        frame();
        g_leftHeld = 0;
        frame();
    }
    bool clickItem(menu* m, int index) {
        menuitem* item = m ? m->get_item(index) : nullptr;
        if (!item) return false;
        clickAt(item->absX + item->width() / 2, item->absY + item->height() / 2);
        return true;
    }
    void key(int code) {
        key_queue_push(code, false);
        frame();
    }
    // The pointer put aside, over no item, and the screen left to settle.
    void rest() {
        g_pointerX = 4;
        g_pointerY = 4;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end && frame()) {
        }
    }

    // The start picture once the start-up loading has run out.
    bool toStartPicture() {
        if (!runUntil(MENU_START_SCREEN)) return false;
        for (int i = 0; i < 4000 && g_startupLoadingState != STARTUP_LOADING_DONE; ++i)
            frame();
        return g_startupLoadingState == STARTUP_LOADING_DONE && running(MENU_START_SCREEN);
    }
    // Past the terms of use (a fresh home has not accepted them).
    bool toMainMenu() {
        if (running(MENU_MAIN)) return true;
        if (!running(MENU_START_SCREEN) && !toStartPicture()) return false;
        key(27);
        if (!runUntil(74) || !clickItem(g_currentMenu, 0)) return false;
        return runUntil(MENU_MAIN);
    }
    // A single game on the first lake in the list (Haukilahti), the player
    // and five computer fishermen, on the ice until its countdown has run.
    bool toGame() {
        if (running(MENU_PLAY)) return true;
        if (!running(MENU_MAIN) && !toMainMenu()) return false;
        if (!clickItem(g_currentMenu, 1) || !runUntil(MENU_SINGLE_PLAYER)) return false;
        if (!clickItem(g_currentMenu, 3) || !runUntil(MENU_SELECT_PLAYER)) return false;
        for (const char* c = "Idle"; *c; ++c)
            key_queue_push(*c, false);
        frame();
        key(13);
        return toIceFromLakeScreen();
    }
    // A team-captain competition of the four default teams of four, the
    // same way onto the ice.
    bool toTeamGame() {
        if (running(MENU_PLAY)) return true;
        if (!running(MENU_MAIN) && !toMainMenu()) return false;
        if (!clickItem(g_currentMenu, 1) || !runUntil(MENU_SINGLE_PLAYER)) return false;
        if (!clickItem(g_currentMenu, 6) || !runUntil(MENU_TEAM_CAPTAIN_GAME)) return false;
        frame();
        if (!clickItem(g_currentMenu, 2)) return false;
        return toIceFromLakeScreen();
    }
    // From the lake screen: the first lake, its game type and start place,
    // the load, and on the ice until the countdown has run.
    bool toIceFromLakeScreen() {
        if (!runUntil(MENU_SELECT_LAKE) || !clickItem(g_lakeListMenu, 0)) return false;
        frame();
        if (!clickItem(g_currentMenu, 15) || !runUntil(MENU_SELECT_GAME_TYPE)) return false;
        frame();
        if (!clickItem(g_currentMenu, 2)) return false;
        for (int i = 0; i < 200 && current() != MENU_SELECT_START_PLACE && current() != MENU_PLAY;
             ++i)
            frame();
        if (current() == MENU_SELECT_START_PLACE) {
            if (!runUntil(MENU_SELECT_START_PLACE)) return false;
            frame();
            if (!clickItem(g_currentMenu, 2)) return false;
        }
        if (!runUntil(MENU_PLAY, 6000)) return false;
        for (int i = 0; i < 6000 && !(g_lake && g_lake->playStarted); ++i)
            if (!frame()) return false;
        return g_lake && g_lake->playStarted && g_appMode == APP_MODE_ICE;
    }
    // Esc on the ice.
    bool toPauseMenu() {
        if (running(MENU_PAUSE)) return true;
        if (!toGame()) return false;
        frames(60);
        key(27);
        return runUntil(MENU_PAUSE);
    }

    // The back buffer as a PNG under the build folder, for review.
    bool picture(const std::string& name) {
        void* memory = nullptr;
        int32_t pitch = 0, width = 0, height = 0;
        if (!lock_back_buffer(&memory, &pitch, &width, &height)) return false;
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
        return ui_test::write_png(std::string(PV2_BINARY_DIR) + "/" + name, width, height, rgb);
    }

private:
    std::unique_ptr<AppTestHome> home_;
    bool started_ = false, ready_ = false, quit_ = false, quitPosted_ = false;
};

// The one program of the benchmark process.
inline GameRoad& game_road() {
    static GameRoad r;
    return r;
}
