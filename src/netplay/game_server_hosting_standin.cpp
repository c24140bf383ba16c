/*
 * Passes the host lobby's script and start-request calls on to the given game server; without a
 * server they do nothing or answer false.
 */
#include "netplay/game_server_hosting_standin.h"

#include "netplay/game_server.h"

void host_run_autoscript(GameServer* server) {
    if (server) server->runAutoscript();
}

void host_run_autohost_ini(GameServer* server) {
    if (server) server->runAutohostIni();
}

bool host_start_requested(GameServer* server) {
    return server && server->gameStandin.startRequested != 0;
}

void host_clear_start_request(GameServer* server) {
    if (server) server->gameStandin.startRequested = 0;
}
