#include "netplay/game_client_standin.h"

GameClient* g_gameClient = nullptr;

int GameClient::update() {
    return 0;
}

void tcp_client_sweep_closed() {}

void tcp_closed_clients_create() {}

bool tcp_closed_clients_release() {
    return true;
}
