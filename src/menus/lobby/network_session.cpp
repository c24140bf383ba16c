/*
 * Ends network sessions on behalf of the menus. The slow road hands the server or client to a
 * worker task, clears the global pointer and sets up a polled dialog, whose callback
 * network_task_finished frees the task and lets the dialog go on. The direct road deletes the
 * client on the calling thread. In each case the tick flag falls under g_updateLock before the
 * object goes.
 */
#include "menus/lobby/network_session.h"

#include <mutex>
#include <string>

#include "core/app_locks.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "core/update_ticks.h"
#include "menus/frontend/question_dialog.h"
#include "menus/online/host_list_menu_requests.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "netplay/game_server_lobby_standin.h"
#include "render/font.h"
#include "ui/states/menu_states.h"

ThreadTask* g_networkDeleteTask = nullptr;

namespace {

int32_t delete_server_body(ThreadTask* task) {
    auto* server = reinterpret_cast<GameServer*>(task->args[0]);
    if (server) {
        // Clients are told and given a moment to leave first.
        server->closeGame();
        delete server;
    }
    return 0;
}

int32_t delete_client_body(ThreadTask* task) {
    delete reinterpret_cast<GameClient*>(task->args[0]);
    return 0;
}

// The worker receives the object as an integer in args[0] and owns it from then on. A null object
// is harmless, since the server body tests for it and deleting a null client does nothing.
ThreadTask* start_deletion(ThreadTask::Body body, void* object) {
    ThreadTask* task = ThreadTask::initWithArg(body, reinterpret_cast<intptr_t>(object));
    task->start();
    g_networkDeleteTask = task;
    return task;
}

} // namespace

void delete_game_client_now() {
    std::lock_guard<std::recursive_mutex> hold(g_updateLock);
    g_tickClient = 0;
    delete g_gameClient;
    g_gameClient = nullptr;
}

ThreadTask* start_game_server_deletion() {
    return start_deletion(delete_server_body, g_gameServer);
}

ThreadTask* start_game_client_deletion() {
    return start_deletion(delete_client_body, g_gameClient);
}

// The task must not be polled again after a 1, because it has been deleted. A null task counts as
// finished, so a dialog without one does not wait.
int network_task_finished(int, void* argument) {
    auto* task = static_cast<ThreadTask*>(argument);
    if (!task) return 1;
    if (!task->done) return 0;
    if (g_networkDeleteTask == task) g_networkDeleteTask = nullptr;
    delete task;
    return 1;
}

int kick_client_answer(int answer, void* client) {
    if (answer == 1 && g_gameServer && client)
        g_gameServer->removeClient(static_cast<GameClientInfo*>(client));
    return 0;
}

int wait_for_host_loader(int, void*) {
    // A server that is already gone also ends the wait.
    return !g_gameServer || g_gameServer->dailyRecordsLoaderDone() ? 1 : 0;
}

int stop_hosting_answer(int answer, void*) {
    // Any answer but 1 leaves the server running and sends both ways out of the dialog back to the
    // player selection.
    if (answer != 1) {
        question_ok_state = question_cancel_state = MENU_LAN_SERVER_SELECT_PLAYERS;
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        g_tickServer = 0;
    }
    const int32_t next = g_startOptions.autoHost ? MENU_END_SCREEN : MENU_LAN_CLIENT_SELECT_TYPE;
    ThreadTask* task = start_game_server_deletion();
    // Cleared only after the worker has been given the pointer; the other order would hand it null
    // and leave the server undeleted.
    g_gameServer = nullptr;
    menu_set_question_texts(get_text(325), get_text(326), nullptr, nullptr, nullptr);
    question_mode = QUESTION_POLL;
    question_callback = network_task_finished;
    question_callback_arg = task;
    question_ok_state = question_cancel_state = next;
    question_reask = true;
    return 0;
}

int leave_waiting_game_answer(int answer, void*) {
    if (answer == 1) question_ok_state = MENU_LAN_CLIENT_REGISTERING_OUT;
    return 0;
}

int32_t close_game_client_with_dialog(int32_t next) {
    ThreadTask* task = nullptr;
    {
        // The lock is held until the pointer is cleared, so code that takes the same lock sees
        // either the ticking client or none.
        std::lock_guard<std::recursive_mutex> hold(g_updateLock);
        g_tickClient = 0;
        task = start_game_client_deletion();
        g_gameClient = nullptr;
    }
    menu_set_question_texts(get_text(223), get_text(224), nullptr, nullptr, nullptr);
    question_mode = QUESTION_POLL;
    question_callback = network_task_finished;
    question_callback_arg = task;
    question_ok_state = question_cancel_state = next;
    return MENU_QUESTION;
}

void draw_autohost_countdown() {
    if (!g_gameServer || !g_smallFont) return;
    const int32_t seconds = game_server_auto_countdown_seconds(g_gameServer);
    // Zero or less means there is no countdown to show, and nothing is drawn.
    if (seconds <= 0) return;
    g_smallFont->set_color(255, 200, 156);
    g_smallFont->draw_text(10, 5, std::to_string(seconds).c_str());
}

int32_t lobby_back_target() {
    return g_joinInternetGame ? MENU_LAN_CLIENT_SELECT_HOST : MENU_LAN_CLIENT_SELECT_TYPE;
}
