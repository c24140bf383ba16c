#pragma once
// Stand-in: what the chat commands need of the host's game phases, race
// record, break timer, game set-up and public listing until those are
// built. Every call of the commands goes through these functions, so they
// are the one place to redirect. The state sits in GameServer::gameStandin.

#include <cstdint>
#include <string>
#include <vector>

#include "core/timer.h"

class GameServer;
class GameClientInfo;
class LakeListEntry;

// The next competition as the host has set it up.
struct HostRaceStandin {
    std::string lakeName;
    std::string lakePath;
    double lakeVersion = 0.0;
    int32_t lengthMinutes = 15;
    int32_t gameType = 1;
    int32_t startPlace = 0;
    int32_t seasonIndex = 0;
    int32_t startTimeIndex = 0;
    int32_t lengthIndex = 1;
};

struct HostGameStandin {
    ~HostGameStandin();
    bool hasRace = false;
    HostRaceStandin race;
    TimerHandle breakTimer = 0;
    int32_t breakSeconds = 0;
    std::string breakText;
    int32_t resultsPeriod = 0; // seconds, 0 off
    int32_t resultsLeft = -1;  // the running game's countdown, -1 none
    uint8_t startRequested = 0;
    uint8_t stopRequested = 0;
    Timer* timer = nullptr;
};

// The lengths of the length indexes 0..5, in minutes.
extern const int32_t HOST_GAME_LENGTHS[6];

bool host_is_in_lobby(GameServer& host);
HostRaceStandin* host_race(GameServer& host);
// The lakes of the host's list that every remote player in the game has in
// the host's version.
std::vector<LakeListEntry*> host_common_lakes(GameServer& host);
LakeListEntry* host_find_common_lake(GameServer& host, const char* name);
// Sets the next competition up on the lake; -1 for a value the caller left
// to be drawn.
void host_setup_race_for_lake(GameServer& host, LakeListEntry* lake, int32_t seasonIndex,
                              int32_t startTimeIndex, int32_t lengthIndex);
void host_rebuild_game_setup(GameServer& host);
void host_refresh_lobby(GameServer& host);
// Most players and bots in the game, and the highest limit the host's
// account allows.
int32_t host_max_players(GameServer& host);
int32_t host_account_player_limit(GameServer& host);
int32_t host_players_in_game(GameServer& host);
void host_enforce_max_players(GameServer& host);
// Waiting players into the game while places are free; true when any moved.
bool host_move_waiting_in(GameServer& host);
// The break timer: seconds (0 only removes it) with its text, held still
// until running is asked.
void host_set_timer(GameServer& host, int32_t seconds, const std::string& text, bool running);
void host_set_results_countdown(GameServer& host, int32_t seconds);
// The seat of a remote player holds fish of the running game.
bool host_seat_has_fish(GameServer& host, GameClientInfo* client);
// The public host list gets the host's changed values.
void host_update_listing(GameServer& host);
