#pragma once
// Two small client screens: the players of the host chosen on the public
// list, read from its player page (state 52), and the game or spectator
// password after the host refused a registration for the lack of one
// (state 53), which then registers again.

#include <cstdint>
#include <string>

class GameClient;
class State;

// The password being typed on state 53 (at most 20 characters); kept
// between visits.
extern std::string g_joinPassword;

// The typed password into the client's password field (19 characters and
// the terminator).
void join_password_to_client(GameClient* client, const std::string& password);

State* host_players_screens_create(int32_t id);
