#pragma once
// Stand-in for one row of a host list: a hosted network game as it is
// listed. So far only the part the settings' favourites keep; the host-list
// code completes the row (lake, players, descriptions...).

#include "core/network_game_row.h"

class NetworkGameInfo : public NetworkGameRow {};
