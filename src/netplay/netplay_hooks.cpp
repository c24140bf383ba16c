#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/network_relay.h"

void netplay_fill_hooks() {
    g_networkRelay.host = []() -> HostRelay* { return g_gameServer; };
    g_networkRelay.client = []() -> ClientRelay* { return g_gameClient; };
    GameServer::installNetHooks();
}
