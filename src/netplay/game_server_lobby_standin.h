#pragma once
// Stand-in for what the lobby panel reads of the game host's break timer
// and automatic game choice, replaced when the host keeps them: no break
// runs and no game length is chosen automatically.

#include <cstdint>
#include <string>

class GameServer;

struct HostBreakState {
    int32_t secondsLeft = 0;
    std::string text;
};
// True while the host's break timer runs, with its seconds and text.
bool game_server_break_state(GameServer* server, HostBreakState* out);
// The automatic choice of the game length (0..5), -1 none.
int32_t game_server_auto_length_index(GameServer* server);
// The automatic host's seconds until its next competition (0 none).
int32_t game_server_auto_countdown_seconds(GameServer* server);
