/*
 * Answers from the game server's break timer, length choice and countdown, giving false, -1 or 0
 * without a server; a stopped break timer leaves the caller's output untouched.
 */
#include "netplay/game_server_lobby_standin.h"

#include "netplay/game_server.h"

bool game_server_break_state(GameServer* server, HostBreakState* out) {
    if (!server || !server->breakTimerRuns()) return false;
    if (out) {
        out->secondsLeft = server->breakSeconds;
        out->text = server->breakText;
    }
    return true;
}

int32_t game_server_auto_length_index(GameServer* server) {
    return server ? server->lengthIndex : -1;
}

int32_t game_server_auto_countdown_seconds(GameServer* server) {
    return server && server->countdownRuns() ? server->countdownSeconds : 0;
}
