#pragma once
// What the host's web pages and its public listing read of the player list
// and the hosting player's rights, until those are provided. Stand-in.

#include <cstdint>
#include <string>

#include "netplay/host_race_view.h"

class GameServer;

// The host's player list: the hosting player, the players in the game, then
// the waiting ones with their minutes; spectators left out.
std::string host_player_list_text(GameServer& host, const char* separator, bool htmlEncode);
// The hosting player's profile has the right to hide its address.
bool host_may_hide_address(GameServer& host);
