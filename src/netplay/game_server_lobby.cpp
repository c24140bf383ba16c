// Who takes part in the next or the running competition: the player limit
// and the waiting players who come in when there is room.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "career/cups/cup.h"
#include "core/debug_log.h"
#include "core/text_table.h"
#include "host/game_client_info.h"
#include "netplay/game_server.h"

namespace {

bool sort_by_key_desc(GameClientInfo* a, GameClientInfo* b) {
    return a->intKey() > b->intKey();
}

} // namespace

bool GameServer::makeRoom() {
    return listPlayersInGame(nullptr) < host_max_players();
}

bool GameServer::moveWaitingPlayersIn(int takeIn, int announce) {
    bool changed = false;
    GameClientInfo* host = getHostPlayer();
    if (host && !host->inGame && makeRoom()) {
        host->inGame = 1;
        changed = true;
    }
    for (GameClientInfo* c : remoteClients(1)) {
        if (c->compatibleLakes < requiredLakes()) continue;
        bool lacksLake = false;
        if (raceRecord_) {
            double version = 0.0;
            lacksLake = !c->findLake(raceRecord_->lakeDisplayName, &version) ||
                        std::fabs(version - raceRecord_->lakeVersion) > 0.001;
        }
        if (lacksLake && !takeIn) continue;
        if (!makeRoom()) break;
        c->inGame = 1;
        changed = true;
        if (lacksLake) {
            clearRaceSetup();
            char line[200];
            std::snprintf(line, sizeof line,
                          "Note: lake was changed, not available for %s. Player lake count: %d.",
                          c->displayName(), c->compatibleLakes);
            debug_log_line(line);
        } else if (announce) {
            postNotice(std::string(c->displayName()) + " " + get_text(1370));
        }
    }
    if (changed) {
        markLobbyChanged();
    } else if (announce) {
        postNotice(get_text(1371));
    }
    return changed;
}

bool GameServer::enforceMaxPlayers() {
    bool changed = false;
    const int32_t limit = host_max_players();
    while (listPlayersInGame(nullptr) > limit) {
        std::vector<GameClientInfo*> players = recipients(2);
        std::stable_sort(players.begin(), players.end(), sort_by_key_desc);
        GameClientInfo* last = players.back();
        changed = true;
        if (last->kind == CLIENT_KIND_BOT) {
            retireLocalPlayer(last);
        } else {
            last->inGame = 0;
        }
    }
    if (changed) {
        markLobbyChanged();
        refreshLobby(0);
    }
    return changed;
}
