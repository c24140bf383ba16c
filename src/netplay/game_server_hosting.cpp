// What the hosting player's screens look up on the host.

#include "host/game_client_info.h"
#include "netplay/game_server.h"

// Host's list of remote entries is searched before the local ones; empty slots are skipped, and
// numbers of zero or less match nobody.
GameClientInfo* GameServer::findSelectedClient(int32_t recordNumber) {
    if (recordNumber <= 0) return nullptr;
    for (auto& c : clients_)
        if (c && c->recordNumber == recordNumber) return c.get();
    for (auto& c : localEntries_)
        if (c->recordNumber == recordNumber) return c.get();
    return nullptr;
}

bool GameServer::countdownFinished() {
    // A zero handle means no countdown was started, so it does not count as finished.
    return countdownTimer_ != 0 && gameTimer && gameTimer->isFinished(countdownTimer_);
}
