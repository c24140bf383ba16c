/*
 * Answers the lobby screens' questions from the fields of the game client and the game host. A
 * null client or host is accepted throughout and gives a neutral answer: zeros, false, null, an
 * empty list, or -1 for the length index. Most answers are plain reads, but
 * game_client_take_cup_replaced also clears the marks it reports, so one caller's question uses up
 * the answer for the next.
 */
#include "menus/lobby/lobby_client.h"

#include "menus/online/additional_data_downloads.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"

ClientGameStatus game_client_game_status(GameClient* client) {
    ClientGameStatus s;
    if (!client) return s;
    // A kind above 3 is reported as 0, so a 7 reads as no status at all.
    s.status = client->hostStatusKind <= 3 ? client->hostStatusKind : 0;
    s.timeLeft = static_cast<int32_t>(client->hostCountdownSeconds);
    s.lake = client->hostLake;
    s.breakText = client->hostBreakText;
    return s;
}

int32_t game_client_host_phase(GameClient* client) {
    return client ? client->joinState : 0;
}

Cup* game_client_lobby_cup(GameClient* client) {
    return client ? client->cup : nullptr;
}

bool game_client_take_status_changed(GameClient* client) {
    // A host status changes the kind or the seconds, which the waiting
    // screen compares itself.
    (void)client;
    return false;
}

bool game_client_take_cup_replaced(GameClient* client) {
    // Game information replaces the lobby's cup (or a game's copy).
    if (!client || (!client->lobbyChanged && !client->cupChanged)) return false;
    // Both marks go together, so a change that set both is reported once.
    client->lobbyChanged = client->cupChanged = 0;
    return true;
}

std::vector<std::string> game_client_waiting_players(GameClient* client) {
    return client ? client->waitingPlayers : std::vector<std::string>();
}

bool game_client_join_now_offered(GameClient* client) {
    // The offer holds only in phase 0: it ends when the client starts to follow the host into
    // loading, though the game is still in progress.
    return client && client->gameInProgress && client->joinState == 0;
}

AdditionalGameDataFile* game_client_first_missing_download(GameClient* client, int32_t* fetched,
                                                           int32_t* missing) {
    int32_t f = 0, m = 0;
    // The download source is shared, and its entries may belong to someone else. Only when they
    // are this client's own dataFiles do its counts and next file apply; otherwise the answer is
    // 0, 0 and null.
    if (client && g_additionalDataSource.entries == &client->dataFiles)
        additional_data_counts(&f, &m);
    if (fetched) *fetched = f;
    if (missing) *missing = m;
    return client && g_additionalDataSource.entries == &client->dataFiles ? additional_data_next()
                                                                          : nullptr;
}

bool game_client_has_downloads(GameClient* client) {
    return client && !client->dataFiles.empty();
}

bool game_server_break_state(GameServer* server, HostBreakState* out) {
    // Without a running break, out is left untouched. A null out is allowed for callers that only
    // ask whether a break runs.
    if (!server || !server->breakTimerRuns()) return false;
    if (out) {
        out->secondsLeft = server->breakSeconds;
        out->text = server->breakText;
    }
    return true;
}

int32_t game_server_auto_countdown_seconds(GameServer* server) {
    return server && server->countdownRuns() ? server->countdownSeconds : 0;
}

int32_t game_server_auto_length_index(GameServer* server) {
    return server ? server->lengthIndex : -1;
}
