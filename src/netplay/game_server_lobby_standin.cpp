#include "netplay/game_server_lobby_standin.h"

int32_t game_server_auto_length_index(GameServer*) {
    return -1;
}
