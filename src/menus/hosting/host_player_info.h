#pragma once
// The host's look at one connected player (state 60): name and team,
// address, game version, ping, waiting time, and which of the host's lakes
// the player has in which version. It keeps the values current and goes
// back to the lobby on "Back", Esc, or when the player has gone.

#include <cstdint>
#include <string>

class GameClientInfo;
class State;
class TableView;

// "?" while the ping is unknown, else the milliseconds.
std::string host_player_info_ping_text(uint32_t roundTrip);
// "-" for a player in the game, else the whole minutes waited and "min".
std::string host_player_info_wait_text(const GameClientInfo* client, int32_t minutes);
// The client's version of a lake beside the host's: "(-)" without it, else
// the version with "(<)" when older, "(>)" when newer by 0.001 or more.
std::string host_player_info_version_text(bool has, double clientVersion, double hostVersion);

// The lake table the screen shows, null while it is not shown.
extern TableView* g_hostPlayerInfoTable;
// The lake table of the chosen client against the hosting player's lakes.
TableView* host_player_info_lakes_table(GameClientInfo* client);

State* host_player_info_create(int32_t id);
