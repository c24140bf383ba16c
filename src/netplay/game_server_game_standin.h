#pragma once
// Stand-in: the host lobby flow's start and stop requests (read by the host
// screens and the network tick once they act on them), until that flow is
// built. The chat commands reach them only through these.

#include <cstdint>

class GameServer;

struct HostGameStandin {
    uint8_t startRequested = 0;
    uint8_t stopRequested = 0;
};

// The host lobby is open and no start has been asked for.
bool host_is_in_lobby(GameServer& host);
