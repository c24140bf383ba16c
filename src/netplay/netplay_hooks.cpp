/*
 * Connects the shared relay and name-display hooks to netplay. The functions read the global host
 * and client pointers at call time, so later changes to them are seen.
 */
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/network_relay.h"
#include "session/network_show_flags.h"

void netplay_fill_hooks() {
    g_networkRelay.host = []() -> HostRelay* { return g_gameServer; };
    g_networkRelay.client = []() -> ClientRelay* { return g_gameClient; };
    g_networkShowFlags.namesShown = [] {
        // The host's setting wins over the client's; with neither, names are shown.
        if (g_gameServer) return g_gameServer->showNames != 0;
        if (g_gameClient) return g_gameClient->showNames != 0;
        return true;
    };
    GameServer::installNetHooks();
}
