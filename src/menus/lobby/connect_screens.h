#pragma once
// The screens that take the game client from a chosen address to the
// lobby: connecting (state 54: a new client connects to the settings'
// address and port), registering (55: the registration and the host's
// answer turned into the next screen or a message) and registering out
// (56: leaving the host's player list).

#include <cstdint>

class GameClient;
class State;

extern int32_t g_connectCountdown;
extern uint32_t g_unregisterStart;

// A message of the question dialog: two texts, OK only, the next state.
void lobby_message(const char* first, const char* second, int32_t next);
// The lost connection's message, with the host's reason when it gave one.
void lobby_connection_lost_message(const GameClient* client, int32_t next);

State* connect_screens_create(int32_t id);
