#include "netplay/game_server_game_standin.h"

#include <strings.h>

#include "core/folders.h"
#include "core/list.h"
#include "core/random.h"
#include "core/settings.h"
#include "host/game_client_info.h"
#include "lake/lake_file.h"
#include "netplay/game_server.h"

const int32_t HOST_GAME_LENGTHS[6] = {10, 15, 30, 60, 90, 120};

HostGameStandin::~HostGameStandin() {
    if (breakTimer && timer) timer->remove(breakTimer);
}

bool host_is_in_lobby(GameServer& host) {
    return host.gamePhase() == 0 && !host.gameStandin.startRequested;
}

HostRaceStandin* host_race(GameServer& host) {
    return host.gameStandin.hasRace ? &host.gameStandin.race : nullptr;
}

std::vector<LakeListEntry*> host_common_lakes(GameServer& host) {
    std::vector<LakeListEntry*> out;
    std::vector<GameClientInfo*> players;
    for (GameClientInfo* c : host.clientsInOrder(2))
        if (c->inGame) players.push_back(c);
    for (int32_t i = 0; i < g_lakeList.count; ++i) {
        auto* lake = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
        if (!lake) continue;
        bool everybody = true;
        for (GameClientInfo* c : players)
            if (!c->hasLakeVersion(lake->version, lake->displayName)) everybody = false;
        if (everybody) out.push_back(lake);
    }
    return out;
}

LakeListEntry* host_find_common_lake(GameServer& host, const char* name) {
    for (LakeListEntry* lake : host_common_lakes(host))
        if (strcasecmp(lake->displayName, name) == 0) return lake;
    return nullptr;
}

void host_setup_race_for_lake(GameServer& host, LakeListEntry* lake, int32_t seasonIndex,
                              int32_t startTimeIndex, int32_t lengthIndex) {
    HostGameStandin& s = host.gameStandin;
    HostRaceStandin race;
    race.lakeName = lake->displayName;
    race.lakePath = lakes_path((std::string("/") + lake->fileName).c_str());
    race.lakeVersion = lake->version;
    race.seasonIndex = seasonIndex >= 0 ? seasonIndex : random_int(3);
    race.startTimeIndex =
        startTimeIndex >= 0 ? startTimeIndex : 1 + random_int(lake->allowsNight() ? 4 : 3);
    race.lengthIndex = lengthIndex >= 0 ? lengthIndex : 1;
    race.lengthMinutes = HOST_GAME_LENGTHS[race.lengthIndex];
    if (s.hasRace) {
        race.gameType = s.race.gameType;
        race.startPlace = s.race.startPlace;
    }
    s.race = race;
    s.hasRace = true;
    host.markLobbyChanged();
}

void host_rebuild_game_setup(GameServer& host) {
    host.markLobbyChanged();
}

void host_refresh_lobby(GameServer& host) {
    host.refreshLobby(1);
}

int32_t host_account_player_limit(GameServer&) {
    return 31;
}

int32_t host_max_players(GameServer& host) {
    const int32_t n = g_settings ? (g_settings->MaxNetworkPlayers - 1) / 3 : 21;
    const int32_t limit = host_account_player_limit(host);
    return n < 1 ? 1 : (n > limit ? limit : n);
}

int32_t host_players_in_game(GameServer& host) {
    int32_t n = 0;
    for (GameClientInfo* c : host.clientsInOrder(2))
        if (c->inGame) ++n;
    for (const auto& e : host.localEntries())
        if (e->inGame && e->kind != CLIENT_KIND_WEB_ADMIN) ++n;
    return n;
}

void host_enforce_max_players(GameServer& host) {
    const int32_t limit = host_max_players(host);
    std::vector<GameClientInfo*> bots;
    host.listBotsInGame(&bots);
    while (host_players_in_game(host) > limit && !bots.empty()) {
        host.retireLocalPlayer(bots.back());
        bots.pop_back();
    }
    std::vector<GameClientInfo*> players = host.clientsInOrder(2);
    for (auto it = players.rbegin(); it != players.rend() && host_players_in_game(host) > limit;
         ++it)
        if ((*it)->inGame) (*it)->inGame = 0;
}

void host_set_timer(GameServer& host, int32_t seconds, const std::string& text, bool running) {
    HostGameStandin& s = host.gameStandin;
    s.timer = host.gameTimer;
    if (s.breakTimer && s.timer) s.timer->remove(s.breakTimer);
    s.breakTimer = 0;
    s.breakSeconds = 0;
    s.breakText = text.substr(0, 99);
    if (seconds > 0 && s.timer) {
        s.breakTimer = s.timer->add(seconds, 0, seconds * 1000, &s.breakSeconds, TIMER_KEEP);
        if (!running) s.timer->pause(s.breakTimer);
    }
    host.markLobbyChanged();
}

void host_set_results_countdown(GameServer& host, int32_t seconds) {
    host.gameStandin.resultsLeft = host.linkedGame && seconds > 0 ? seconds : -1;
}

bool host_seat_has_fish(GameServer&, GameClientInfo*) {
    return false;
}

void host_update_listing(GameServer&) {}

bool host_move_waiting_in(GameServer& host) {
    bool moved = false;
    for (GameClientInfo* c : host.clientsInOrder(1)) {
        if (host_players_in_game(host) >= host_max_players(host)) break;
        c->inGame = 1;
        moved = true;
    }
    if (moved) host.markLobbyChanged();
    return moved;
}
