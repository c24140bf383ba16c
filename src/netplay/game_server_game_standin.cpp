/*
 * Tests for game phase 0 with startRequested still zero, afresh at each call.
 */
#include "netplay/game_server_game_standin.h"

#include "netplay/game_server.h"

bool host_is_in_lobby(GameServer& host) {
    return host.gamePhase() == 0 && !host.gameStandin.startRequested;
}
