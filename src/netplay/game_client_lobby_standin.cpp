/*
 * Answers the lobby screens' questions about the game client from the client's own join fields and
 * two file-level variables. The cup, download and join-now queries return fixed empty results, so
 * callers take their "none" path. A null client is accepted throughout.
 */
#include "netplay/game_client_lobby_standin.h"

#include "netplay/game_client.h"

namespace {
// The host status last seen per client object, to tell a new one.
const GameClient* g_statusClient = nullptr;
int32_t g_reportedProfile = 0;
} // namespace

ClientGameStatus game_client_game_status(GameClient* client) {
    ClientGameStatus s;
    if (client) s.lake = client->hostLake;
    return s;
}

int32_t game_client_host_phase(GameClient* client) {
    return client ? client->joinState : 0;
}

Cup* game_client_lobby_cup(GameClient*) {
    return nullptr;
}

// Gives true once per client object: the remembered pointer is overwritten here, so two calls in a
// row for one client give true, then false. While no host status has been received, nothing is
// remembered.
bool game_client_take_status_changed(GameClient* client) {
    if (!client || !client->hostStatusReceived) return false;
    const bool fresh = g_statusClient != client;
    g_statusClient = client;
    return fresh;
}

bool game_client_take_cup_replaced(GameClient*) {
    return false;
}

bool game_client_join_now_offered(GameClient*) {
    return false;
}

int32_t game_client_reported_profile(GameClient* client) {
    return client ? g_reportedProfile : 0;
}

void game_client_set_reported_profile(GameClient* client, int32_t id) {
    if (client) g_reportedProfile = id;
}

AdditionalGameDataFile* game_client_first_missing_download(GameClient*, int32_t* fetched,
                                                           int32_t* missing) {
    if (fetched) *fetched = 0;
    if (missing) *missing = 0;
    return nullptr;
}

bool game_client_has_downloads(GameClient*) {
    return false;
}
