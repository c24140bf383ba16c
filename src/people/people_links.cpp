// The seams the levels above fill when the program starts: the game being
// played, its HUD and the network relays.

#include "people/network_relay.h"
#include "people/people_game.h"
#include "people/people_hud.h"

NetworkRelay g_networkRelay;
PeopleGame* (*g_currentPeopleGame)() = nullptr;
PeopleHud* (*g_peopleHudSource)() = nullptr;
