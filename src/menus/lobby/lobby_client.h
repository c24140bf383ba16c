#pragma once
// What the lobby screens read of the game client and the game host: the
// host's break and countdown, the client's copy of the host's game status
// and phase, the lobby's cup and its change marks, the offer to join a
// running game, and the host's files still to download.

#include <cstdint>
#include <string>
#include <vector>

class AdditionalGameDataFile;
class Cup;
class GameClient;
class GameServer;

// The host's game status as the client keeps it: 0 none, 1 a game
// starting, 2 a game running, 3 a game break; the seconds left.
struct ClientGameStatus {
    int32_t status = 0;
    int32_t timeLeft = 0;
    std::string lake;
    std::string breakText;
};
ClientGameStatus game_client_game_status(GameClient* client);
// The host's game phase as the client follows it: 0 lobby, 1 loading the
// lake, 3 game running.
int32_t game_client_host_phase(GameClient* client);
// The competition the lobby shows (null when none came).
Cup* game_client_lobby_cup(GameClient* client);
// Set when a host status came since the last call that the kind and the
// seconds left do not show; cleared by it.
bool game_client_take_status_changed(GameClient* client);
// Set when game information replaced the lobby's cup (or the game's copy)
// since the last call; cleared by it.
bool game_client_take_cup_replaced(GameClient* client);
// The people of the host's lobby who are not in the game.
std::vector<std::string> game_client_waiting_players(GameClient* client);
// The host offers to join the game running now.
bool game_client_join_now_offered(GameClient* client);
// The first announced file that is neither there nor fetched (null none),
// with the number of entries already fetched and of those not there.
AdditionalGameDataFile* game_client_first_missing_download(GameClient* client, int32_t* fetched,
                                                           int32_t* missing);
// The host announced files.
bool game_client_has_downloads(GameClient* client);

// The host's break: its seconds left and text, while it runs.
struct HostBreakState {
    int32_t secondsLeft = 0;
    std::string text;
};
bool game_server_break_state(GameServer* server, HostBreakState* out);
// The automatic host's seconds until its next competition (0 none).
int32_t game_server_auto_countdown_seconds(GameServer* server);
// The automatic host's choice of the game length (0..5), -1 none.
int32_t game_server_auto_length_index(GameServer* server);
