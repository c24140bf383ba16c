#include "netplay/game_server_lobby_standin.h"

bool game_server_break_state(GameServer*, HostBreakState*) {
    return false;
}

int32_t game_server_auto_length_index(GameServer*) {
    return -1;
}

int32_t game_server_auto_countdown_seconds(GameServer*) {
    return 0;
}
