#pragma once
// Shared set-up of the application tests: a fresh temporary home, every
// application global back to its first value, and a menu machine whose
// states record the events they take and can be sent to any state.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_lifecycle.h"
#include "app/app_modes.h"
#include "app/graphics_startup.h"
#include "app/program_entry.h"
#include "app/update_thread.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "platform/d3d/frame_pacer.h"
#include "platform/window.h"
#include "session/game.h"
#include "session/in_game_camera.h"
#include "session/in_game_input.h"
#include "session/in_game_view.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/text/screen_keyboard.h"

#include "../core/temp_home.h"

// A menu state that keeps the ids of the events it takes and moves to the
// state the test names on its next step.
class RecordingState : public State {
public:
    void execute() override {
        while (StateEvent* event = popEvent()) {
            events.push_back(event->id);
            delete event;
        }
        if (target >= 0) {
            int32_t next = target;
            target = -1;
            goToState(next);
        }
    }
    std::vector<int32_t> events;
    int32_t target = -1;
};

// Replaces the menu machine with MENU_STATE_COUNT recording states, current
// state 0 (entered on its first step).
inline void install_recording_menus() {
    delete g_menuMachine;
    g_menuMachine = new StateMachine();
    for (int32_t i = 0; i < MENU_STATE_COUNT; ++i)
        g_menuMachine->addState(new RecordingState());
}

inline RecordingState* menu_state(int32_t id) {
    return static_cast<RecordingState*>(g_menuMachine->stateAt(id));
}

// Every event any menu state took, in state order.
inline std::vector<int32_t> menu_events_taken() {
    std::vector<int32_t> all;
    for (int32_t i = 0; i < MENU_STATE_COUNT; ++i)
        for (int32_t id : menu_state(i)->events)
            all.push_back(id);
    return all;
}

// The modes only ask whether a lake exists; this stands for one.
inline lake* some_lake() {
    alignas(16) static char place[16];
    return reinterpret_cast<lake*>(place);
}

// Puts the mode machine into a running mode without its enter work.
inline void set_running_mode(int32_t mode) {
    g_appMode = mode;
    g_appNextMode = mode;
    g_appModePhase = APP_PHASE_RUN;
}

// The mode and game globals that the tests touch, back to their first values;
// objects the tests made are freed.
inline void reset_app_globals() {
    stop_update_thread();
    // The start-up reads the generated installation; some tests stand a
    // fake pointer in for the lake, which the release must not delete.
    set_installation_folder(PV2_GAME_DIR);
    g_lake = nullptr;
    release_graph();
    delete g_game;
    g_game = nullptr;
    delete g_gameServer;
    g_gameServer = nullptr;
    delete g_gameClient;
    g_gameClient = nullptr;
    delete g_iceWin;
    g_iceWin = nullptr;
    g_lake = nullptr;
    // The lake screen takes a last chosen lake's name with its path; a test
    // that set the path alone (the whole-game harness) leaves no pair.
    g_selectedLakePath.clear();
    g_lastChosenLakeName[0] = 0;
    g_appMode = g_appNextMode = APP_MODE_START;
    g_appModePhase = APP_PHASE_ENTER;
    g_resumeMode = APP_MODE_ICE;
    g_endGamePending = 0;
    g_sceneClear = 0;
    g_gameOverStage = 0;
    g_gameOverTime = 0;
    g_fixedStepMode = 0;
    g_fixedStepMs = 0;
    g_quitNow = 0;
    g_tickGame = 0;
    g_tickSound = 1;
    g_tickServer = 0;
    g_tickClient = 0;
    // A program with a window sees every frame it draws; a host without a
    // window (an earlier test's) leaves its frames unseen.
    platform::set_recording_unseen(false);
    platform::set_recording_frame_wait(nullptr);
}

// A test that runs the program in-process without a window; whatever the
// start-up made is released at the end. Home is the temporary home kind.
template <class Home> class ProgramTest : public ::testing::Test {
protected:
    static bool no_window() { return true; }
    void SetUp() override {
        // The program's sound on the mixer without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        reset_app_globals();
        platform::message_box_take_shown();
        g_createWindowHook = no_window;
    }
    void TearDown() override {
        if (g_appReady) {
            release_graph();
            app_shutdown();
        }
        g_createWindowHook = nullptr;
        reset_app_globals();
        platform::message_box_take_shown();
    }
    Home home;
};
