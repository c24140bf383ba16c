/*
 * Defines the shared client pointer, null at first, and the default update.
 */
#include "netplay/game_client_standin.h"

GameClient* g_gameClient = nullptr;

int GameClient::update() {
    return 0;
}
