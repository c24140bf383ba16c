/*
 * Answers the host's calls without running a game; moving players in only zeroes the waiting
 * count.
 */
#include "host/game_server_standin.h"

GameServer* g_gameServer = nullptr;

int GameServer::update() {
    return 0;
}

bool GameServer::moveWaitingPlayersIn(int, int) {
    bool moved = waitingPlayers > 0;
    waitingPlayers = 0;
    return moved;
}

void playlog_game_exit() {}
