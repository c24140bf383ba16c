#pragma once
// What the host's web pages and its public listing read of the coming race,
// the host timers and the player list, until the game host's set-up and the
// chat commands provide them. Stand-in: no race is set up, no timer runs.

#include <cstdint>
#include <string>

class GameServer;

struct HostRaceView {
    std::string lakeName;
    std::string lakeFile; // path of the lake file
    int32_t gameType = 0;
    int32_t lengthMinutes = 0;
};

// False when no race is set up.
bool host_race_view(GameServer& host, HostRaceView* out);
// The break timer's seconds left (0: not running) and its note.
int32_t host_break_timer_seconds(GameServer& host);
std::string host_break_timer_note(GameServer& host);
// The automatic host's start countdown in seconds (0: none).
int32_t host_start_countdown_seconds(GameServer& host);
// The host's player limit: host_max_players (netplay/game_server.h).
// The host's player list: the hosting player, the players in the game, then
// the waiting ones with their minutes; spectators left out.
std::string host_player_list_text(GameServer& host, const char* separator, bool htmlEncode);
// The hosting player's profile has the right to hide its address.
bool host_may_hide_address(GameServer& host);
