#pragma once
// Stand-in: the host lobby flow's start and stop requests (read by the host
// screens and the network tick once they act on them) and the public host
// list's update, until those are built. The chat commands reach them only
// through these functions.

#include <cstdint>

class GameServer;

struct HostGameStandin {
    uint8_t startRequested = 0;
    uint8_t stopRequested = 0;
};

// The host lobby is open and no start has been asked for.
bool host_is_in_lobby(GameServer& host);
// The public host list gets the host's changed values.
void host_update_listing(GameServer& host);
