#include "netplay/game_server_hosting_standin.h"

void host_run_autoscript(GameServer*) {}

void host_run_autohost_ini(GameServer*) {}

bool host_start_requested(GameServer*) {
    return false;
}

void host_clear_start_request(GameServer*) {}
