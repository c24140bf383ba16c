#pragma once
// Stand-in for the account requests of the online services, replaced when
// the game talks to the account service: a sign-in asked for on the way to
// a screen goes straight on to that screen, as without a login.

#include <cstdint>

// Starts the sign-in of the current profile; the state to go to next (the
// wait screen once requests run; here the next state itself).
int32_t campaign_net_start_login(int32_t failureState, int32_t nextState);
// Whether account requests can be sent (rows that send them are disabled
// while not).
bool campaign_net_requests_available();
