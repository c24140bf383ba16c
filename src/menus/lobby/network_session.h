#pragma once
// What ties a network session to the menus: deleting the game server or
// the game client (at once, or on a worker while a dialog waits), the
// answer and polled callbacks the network screens give the question dialog,
// and the automatic host's countdown figure.

#include <cstdint>

#include "menus/online/additional_data_downloads.h"
#include "menus/online/host_list_menu_requests.h"

class ThreadTask;

// The deletion worker last started (one at a time).
extern ThreadTask* g_networkDeleteTask;

// Destroys the game client at once and clears g_gameClient (its tick flag
// cleared under the update lock first).
void delete_game_client_now();
// Start a worker that deletes the current server (after closing the game)
// or client, remember it and return it; the caller clears the pointer.
ThreadTask* start_game_server_deletion();
ThreadTask* start_game_client_deletion();

// Question callbacks: the answer (1 OK or Yes) and an argument.
int kick_client_answer(int answer, void* client);
int wait_for_host_loader(int answer, void* argument);
int stop_hosting_answer(int answer, void* argument);
int leave_waiting_game_answer(int answer, void* argument);
// The polled callback of a waiting dialog: 0 while the task runs; once it
// is done the task is freed (and forgotten) and 1 returned.
int network_task_finished(int answer, void* task);

// Clears the client tick flag, deletes the client on a worker and shows
// the closing dialog (texts 223 and 224, no buttons) that goes on to next
// once it is gone; returns the dialog's state.
int32_t close_game_client_with_dialog(int32_t next);

// The automatic host's seconds until its next competition at (10, 5).
void draw_autohost_countdown();

// States of the joining player's road (46, 51, 55 and 56 come with the
// list requests and the downloads).
constexpr int32_t MENU_LAN_CLIENT_HOST_LIST = 50;
constexpr int32_t MENU_LAN_CLIENT_HOST_PLAYER_LIST = 52;
constexpr int32_t MENU_LAN_CLIENT_PASSWORD = 53;
constexpr int32_t MENU_LAN_CLIENT_CONNECTING = 54;
constexpr int32_t MENU_LAN_CLIENT_LOADING_LAKE = 58;

// Where the client screens go back to: 49 after an internet join, else 46.
int32_t lobby_back_target();
