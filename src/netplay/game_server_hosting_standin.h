#pragma once
// Stand-in for what the host lobby screens ask of the game host's timers,
// race record, scripts and player limit until the host keeps them: the
// automatic host's countdown runs on the host's game-time Timer, no break
// timer runs, no race is set up (a random game choice picks none) and the
// scripts do nothing.

#include <cstdint>

class GameServer;

// The automatic host's countdown: seconds above 0 start it, else it stops.
void host_start_countdown(GameServer* server, int32_t seconds);
bool host_countdown_runs(GameServer* server);
int32_t host_countdown_seconds(GameServer* server);
// The countdown's timer has run to 0.
bool host_countdown_finished(GameServer* server);

// The break timer (/timer) and its seconds left.
bool host_break_runs(GameServer* server);
int32_t host_break_seconds(GameServer* server);
void host_stop_break(GameServer* server);

// The next competition's race record.
bool host_race_set_up(GameServer* server);
// The race record's lake (display name and path), empty without one.
const char* host_race_lake_name(GameServer* server);
const char* host_race_lake_path(GameServer* server);
void host_select_random_game(GameServer* server);
bool host_players_have_race_lake(GameServer* server);
// The start command (/start) asked for the next competition now.
bool host_start_requested(GameServer* server);
void host_clear_start_request(GameServer* server);

// The automatic host's scripts (autoscript.txt, autohost.ini).
void host_run_autoscript(GameServer* server);
void host_run_autohost_ini(GameServer* server);

// The players a host takes: MaxNetworkPlayers, at most 31 without an account.
int32_t host_player_limit();
