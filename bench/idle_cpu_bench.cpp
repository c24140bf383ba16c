// The CPU the game takes while a player looks at a screen and nothing is
// touched: the program's own start-up and main loop run in this process on
// the offscreen video driver with a fresh data folder, led by injected clicks
// and keys along the menus (the start picture, the main menu, a single game
// on the ice and its pause menu), left to settle at each stop, and the
// process's processor time (every thread: the game, its sound, its workers)
// read over ten seconds. "cores" is that time divided by the ten seconds;
// goal: at most half a core at each stop. The cases run in the order of
// the road, each going on from where the last one stopped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/app/app_test_home.h"
#include "app/app_lifecycle.h"
#include "app/graphics_startup.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/startup_loader.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/start_options.h"
#include "core/state_machine.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/lake_list_menu.h"
#include "platform/window.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The program from its start-up on, one main-loop pass a frame as the real
// loop runs them, with the player's hand on the pointer and the keys.
class Road {
public:
    ~Road() {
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
        const auto end = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < end && frame()) {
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
    // A single game on the first lake, then Esc on the ice.
    bool toPauseMenu() {
        if (!running(MENU_MAIN) && !toMainMenu()) return false;
        if (!clickItem(g_currentMenu, 1) || !runUntil(MENU_SINGLE_PLAYER)) return false;
        if (!clickItem(g_currentMenu, 3) || !runUntil(MENU_SELECT_PLAYER)) return false;
        for (const char* c = "Idle"; *c; ++c)
            key_queue_push(*c, false);
        frame();
        key(13);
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
        frames(60);
        key(27);
        return runUntil(MENU_PAUSE);
    }

    // The processor time over ten seconds of frames, in cores; -1 when the
    // program left the screen on the way.
    double measure(int32_t screen) {
        const double cpu0 = cpu_seconds();
        const auto t0 = Clock::now();
        const auto end = t0 + std::chrono::seconds(10);
        while (Clock::now() < end)
            if (!frame()) return -1;
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!running(screen)) return -1;
        return (cpu_seconds() - cpu0) / wall;
    }

private:
    std::unique_ptr<AppTestHome> home_;
    bool started_ = false, ready_ = false, quit_ = false, quitPosted_ = false;
};

Road& road() {
    static Road r;
    return r;
}

void idle_case(benchmark::State& state, int32_t screen, bool (Road::*reach)()) {
    Road& r = road();
    if (!r.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    if (!(r.*reach)()) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    r.rest();
    for (auto _ : state) {
        const double cores = r.measure(screen);
        if (cores < 0) {
            state.SkipWithError("the screen did not stay");
            break;
        }
        state.SetIterationTime(10);
        state.counters["cores"] = cores;
    }
}

void BM_IdleStartPictureCpu(benchmark::State& state) {
    idle_case(state, MENU_START_SCREEN, &Road::toStartPicture);
}
void BM_IdleMainMenuCpu(benchmark::State& state) {
    idle_case(state, MENU_MAIN, &Road::toMainMenu);
}
void BM_IdlePauseMenuCpu(benchmark::State& state) {
    idle_case(state, MENU_PAUSE, &Road::toPauseMenu);
}

} // namespace

BENCHMARK(BM_IdleStartPictureCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleMainMenuCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdlePauseMenuCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
