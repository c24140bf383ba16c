#pragma once
// Stand-in for what the lobby screens read of the game client that its
// game-information and cup handlers keep, replaced when the client handles
// them: no game status, no lobby cup, no offer to join a running game and
// no files to download; the host's phase is the client's join state.

#include <cstdint>
#include <string>

class AdditionalGameDataFile;
class Cup;
class GameClient;

// The host's game status as the client keeps it: 0 none, 1 a game
// starting, 2 a game running, 3 a game break; the seconds left.
struct ClientGameStatus {
    int32_t status = 0;
    int32_t timeLeft = 0;
    std::string lake;
    std::string breakText;
};
ClientGameStatus game_client_game_status(GameClient* client);
// The host's game phase: 0 lobby, 1 loading the lake, 3 game running.
int32_t game_client_host_phase(GameClient* client);
// The competition the lobby shows (null when none came).
Cup* game_client_lobby_cup(GameClient* client);
// Set when a host status came since the last call; cleared by it.
bool game_client_take_status_changed(GameClient* client);
// Set when a new cup replaced the lobby cup since the last call; cleared by it.
bool game_client_take_cup_replaced(GameClient* client);
// The host offers to join the running game.
bool game_client_join_now_offered(GameClient* client);
// The profile identifier last reported to the host (0 none).
int32_t game_client_reported_profile(GameClient* client);
void game_client_set_reported_profile(GameClient* client, int32_t id);
// The first announced file that is neither there nor fetched (null none),
// with the number of entries already fetched and of those not there.
AdditionalGameDataFile* game_client_first_missing_download(GameClient* client, int32_t* fetched,
                                                           int32_t* missing);
// The host announced files.
bool game_client_has_downloads(GameClient* client);
