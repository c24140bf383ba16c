// The host lobby's places: who counts as in the game, whether one more
// fits, and moving the waiting players in.

#include <cstdio>
#include <string>

#include "core/debug_log.h"
#include "core/text_table.h"
#include "host/game_client_info.h"
#include "netplay/game_server.h"
#include "netplay/game_server_hosting_standin.h"

int32_t GameServer::countInGame() {
    int32_t count = 0;
    for (auto& c : clients_)
        if (c && c->inGame) ++count;
    for (auto& c : localEntries_)
        if (c->inGame && c->kind != CLIENT_KIND_WEB_ADMIN) ++count;
    return count;
}

GameClientInfo* GameServer::findSelectedClient(int32_t recordNumber) {
    if (recordNumber <= 0) return nullptr;
    for (auto& c : clients_)
        if (c && c->recordNumber == recordNumber) return c.get();
    for (auto& c : localEntries_)
        if (c->recordNumber == recordNumber) return c.get();
    return nullptr;
}

bool GameServer::makeRoom() {
    // Bots giving way to humans is the automatic bot join's; without it a
    // full game stays full.
    return countInGame() < host_player_limit();
}

bool GameServer::moveWaitingPlayersIn(int takeIn, int announce) {
    bool changed = false;
    GameClientInfo* host = getHostPlayer();
    if (host && !host->inGame && makeRoom()) {
        host->inGame = 1;
        changed = true;
    }
    for (GameClientInfo* c : remoteClients(1)) {
        if (host_race_set_up(this)) {
            double version = 0.0;
            const bool hasLake = host && host->findLake(host_race_lake_name(this), &version) &&
                                 c->hasLakeVersion(version, host_race_lake_name(this));
            if (!hasLake) {
                if (!takeIn) continue;
                if (!makeRoom()) break;
                c->inGame = 1;
                changed = true;
                clearRaceSetup();
                char line[160];
                std::snprintf(
                    line, sizeof line,
                    "Note: lake was changed, not available for %s. Player lake count: %d.",
                    c->displayName(), static_cast<int>(c->lakes.size()));
                debug_log_line(line);
                continue;
            }
        }
        if (!makeRoom()) break;
        c->inGame = 1;
        changed = true;
        if (announce) postNotice(std::string(c->displayName()) + " " + get_text(1370));
    }
    if (changed)
        markLobbyChanged();
    else if (announce)
        postNotice(get_text(1371));
    return changed;
}
