#pragma once
// What the host lobby asks of the automatic host's scripts and the start
// command (/start): the scripts run on the host; the start request is read
// from the host's lobby-flow stand-in until the lobby flow keeps it.

class GameServer;

// The automatic host's scripts (autoscript.txt, autohost.ini).
void host_run_autoscript(GameServer* server);
void host_run_autohost_ini(GameServer* server);
// The start command asked for the next competition now.
bool host_start_requested(GameServer* server);
void host_clear_start_request(GameServer* server);
