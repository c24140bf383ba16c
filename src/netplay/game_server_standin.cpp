/*
 * Holds the global host pointer, null until something sets it, and gives the host's step and the
 * play-log calls bodies that do nothing.
 */
#include "netplay/game_server_standin.h"

GameServer* g_gameServer = nullptr;

int GameServer::update() {
    return 0;
}

bool GameServer::moveWaitingPlayersIn(int, int) {
    bool moved = waitingPlayers > 0;
    // With the count zeroed, a second call returns false until waitingPlayers is raised again.
    waitingPlayers = 0;
    return moved;
}

void playlog_game_exit() {}

void playlog_competition_started(Cup*) {}

void playlog_local_competition_started(bool) {}

void playlog_competition_aborted() {}

void playlog_practice_ended() {}

void results_write_logs() {}

void host_pick_random_lures() {}
