#pragma once
// The hosting player's lobby (state 59): makes the game host on its first
// entry, shows who waits and who is in the next competition, moves players
// and computer opponents in and out, runs the automatic host's countdown with
// its chat notices, and goes on to the competition's set-up or its start.

#include <cstdint>

class GameClientInfo;
class GameServer;
class State;

// The countdown seconds last announced in the chat (0 none yet).
extern int32_t g_hostAnnouncedSeconds;

// The three debug-log lines of a player dropped for stuck loading.
void host_log_stuck_loader(GameClientInfo* client);
// The host leaves the lobby for the competition's set-up; its autoscript steps.
void host_lobby_leave(GameServer* host);

State* host_player_select_create(int32_t id);
