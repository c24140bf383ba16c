#pragma once
// Stand-in for the game host's automatic choice of the game length, which
// the lobby panel takes over, replaced when the automatic host keeps one:
// no length is chosen automatically.

#include <cstdint>

class GameServer;

// The automatic choice of the game length (0..5), -1 none.
int32_t game_server_auto_length_index(GameServer* server);
