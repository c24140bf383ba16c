#include "session/lake_content_load.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/cups/cup.h"
#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/fatal_box.h"
#include "core/program_state.h"
#include "core/random.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "people/human_list.h"
#include "people/network_relay.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/in_game_camera.h"
#include "session/participants.h"

ThreadTask* g_lakeLoadTask = nullptr;
ThreadTask* g_participantsTask = nullptr;
ThreadTask* g_runningLoadTask = nullptr;
double g_lakeLoadShare = 0.68;
double g_participantsLoadShare = 0.32;

namespace {

// A poll waits at most this long for the running task.
constexpr int32_t LOAD_POLL_WAIT_MS = 50;

// A failed load holds until the program has ended (or the quit flag is
// taken back), so that the next poll does not start the load again.
bool g_loadFailed = false;
// The Finnish name of the lake the load asked for.
char g_chosenLakeName[200] = {};

void free_load_tasks() {
    delete g_lakeLoadTask;
    g_lakeLoadTask = nullptr;
    delete g_participantsTask;
    g_participantsTask = nullptr;
    g_runningLoadTask = nullptr;
}

// While the participants task creates the humans and their figures, the
// main thread neither updates the humans nor animates the figures.
int32_t g_animationWasPaused = 0;

void hold_people() {
    if (g_humanList) g_humanList->enabled = 0;
    std::lock_guard<std::recursive_mutex> hold(g_objectLock);
    if (!g_hierAnimRegistry) return;
    g_animationWasPaused = g_hierAnimRegistry->paused;
    g_hierAnimRegistry->paused = 1;
}

void release_people() {
    if (g_humanList) g_humanList->enabled = 1;
    std::lock_guard<std::recursive_mutex> hold(g_objectLock);
    if (g_hierAnimRegistry) g_hierAnimRegistry->paused = g_animationWasPaused;
}

int fail_load(const char* why) {
    debug_log_line(why);
    free_load_tasks();
    release_people();
    g_loadFailed = true;
    fatal_corrupted_data_box();
    return 0;
}

int percent_of(double value) {
    return std::clamp(static_cast<int>(value), 0, 99);
}

// The lake's Finnish name is the one that was chosen (both as the lake file
// holds them).
bool lake_is_the_chosen_one(const lake* built) {
    return std::strcmp(built->stringsFi.name, g_chosenLakeName) == 0;
}

// The lure percentages of the cup being played, hosted or joined; none for
// a single game (its lake draws its own).
const uint8_t* cup_lure_percentages() {
    if (relay_host()) return relay_host()->cup ? relay_host()->cup->randomTable : nullptr;
    if (relay_client()) return relay_client()->cup ? relay_client()->cup->randomTable : nullptr;
    return g_currentCup ? g_currentCup->randomTable : nullptr;
}

int start_load(Game* game, int lightHeading) {
    reset_session_timers();
    std::snprintf(g_chosenLakeName, sizeof g_chosenLakeName, "%s", game ? game->lakeName : "");
    int32_t count = 1;
    ThreadTask::Body body = choose_participants_task(game, &count);
    set_loading_weights(count);
    g_participantsTask = new ThreadTask(body);
    const intptr_t weather = game ? reinterpret_cast<intptr_t>(&game->weather) : 0;
    const intptr_t percentages = reinterpret_cast<intptr_t>(cup_lure_percentages());
    g_lakeLoadTask =
        ThreadTask::initLakeLoad(g_selectedLakePath.c_str(), weather, percentages, lightHeading);
    g_runningLoadTask = g_lakeLoadTask;
    // Both tasks draw from seeds of this thread's generator: a seeded game
    // loads the same way every time.
    for (ThreadTask* task : {g_lakeLoadTask, g_participantsTask}) {
        task->seedRandom = 2;
        task->randomSeed = static_cast<uint32_t>(random_int(1 << 30));
    }
    hold_people();
    // A thread that cannot start leaves the task done with no lake: the
    // next poll fails the load.
    g_lakeLoadTask->start();
    return percent_of(g_lakeLoadTask->progress * g_lakeLoadShare);
}

int lake_done() {
    lake* built = g_lakeLoadTask->result == THREAD_TASK_START_FAILED
                      ? nullptr
                      : reinterpret_cast<lake*>(g_lakeLoadTask->arg(1));
    if (!built) return fail_load("The lake could not be loaded.");
    delete g_lake;
    g_lake = built;
    if (!lake_is_the_chosen_one(built)) return fail_load("Fatal error with lake content!");
    // A program on its way out starts no participants.
    if (g_quitNow) {
        free_load_tasks();
        release_people();
        return 0;
    }
    g_runningLoadTask = g_participantsTask;
    g_participantsTask->start();
    return percent_of(g_lakeLoadShare * g_lakeLoadTask->progress);
}

} // namespace

void set_loading_weights(int32_t count) {
    g_participantsLoadShare = std::min(2.0 * count / 100.0, 0.4) + 0.2;
    g_lakeLoadShare = 1.0 - g_participantsLoadShare;
}

ThreadTask::Body choose_participants_task(const Game* game, int32_t* count) {
    auto players = [](const Cup* cup) {
        return cup ? static_cast<int32_t>(cup->players.size()) : 0;
    };
    if (relay_host()) {
        *count = players(relay_host()->cup);
        return load_host_participants;
    }
    if (relay_client()) {
        *count = players(relay_client()->cup);
        return load_client_participants;
    }
    if (g_currentCup) {
        *count = players(g_currentCup);
        return load_cup_participants;
    }
    if (game && game->gameType == 0) {
        *count = 1;
        return load_practice_participants;
    }
    if (game && game->teamCaptain) {
        *count = g_teamInfo ? players(g_teamInfo) : 1;
        return load_team_captain_participants;
    }
    *count = SINGLE_GAME_OPPONENTS + 1;
    return load_single_game_participants;
}

int load_lake_content(Game* game, int lightHeading) {
    if (!game) game = g_game;
    setup_view_for_game();
    if (g_loadFailed) {
        if (g_quitNow) return 0;
        g_loadFailed = false;
    }
    if (!g_lakeLoadTask) return start_load(game, lightHeading);

    g_runningLoadTask->waitDone(1, LOAD_POLL_WAIT_MS);
    if (g_runningLoadTask == g_lakeLoadTask) {
        if (!g_lakeLoadTask->done) return percent_of(g_lakeLoadTask->progress * g_lakeLoadShare);
        return lake_done();
    }
    if (!g_participantsTask->done)
        return percent_of(g_participantsLoadShare * 100.0 * g_participantsTask->progress +
                          g_lakeLoadShare * 100.0);
    const bool loaded = g_participantsTask->result >= 0;
    if (!loaded) return fail_load("The participants of the game could not be loaded.");
    free_load_tasks();
    release_people();
    return 100;
}

void start_loaded_game() {
    game_attach_lake();
    hud_start_game();
    // The countdown (or, without one, the clock) starts running.
    game_resume();
}
