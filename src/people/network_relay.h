#pragma once
// What the people, the hole view and the game tell the other machines of a
// network game, and the little they read back from the network level: the
// host relays what happens on its lake (HostRelay), a client sends what its
// own people do (ClientRelay). The network level implements both and hands
// them over through g_networkRelay when the program starts; offline both are
// null and nothing is sent.

#include <atomic>
#include <cstdint>

#include "lake/tackle_setup.h"

class Cup;
class List;
class Records;
class TackleBox;

constexpr int32_t BITE_REQUEST_VALUES = 14;

class HostRelay {
public:
    virtual ~HostRelay() = default;
    // What a human did, relayed to every client (PLAYER_COMMAND_ACTION_MSG):
    // the human's index, the action code, its value, the hole, the spot,
    // the heading and one more word.
    virtual void relayPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole,
                                   int32_t x, int32_t y, int32_t heading, int32_t extra) {
        (void)humanIndex, (void)code, (void)value, (void)hole, (void)x, (void)y, (void)heading,
            (void)extra;
    }
    // A human's walk: its hole, heading, the waypoints (RouteWaypoint*),
    // the fog-on-ice flag and its endurance.
    virtual void relayWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route,
                           int32_t fogOnIce, int32_t endurance) {
        (void)humanIndex, (void)hole, (void)heading, (void)route, (void)fogOnIce, (void)endurance;
    }
    virtual void relayEndurance(int32_t humanIndex, int32_t fogOnIce, int32_t endurance) {
        (void)humanIndex, (void)fogOnIce, (void)endurance;
    }
    // A human landed a fish (HUMAN_STATE_MSG).
    virtual void sendHumanState(int32_t humanIndex, int32_t species, int32_t weight) {
        (void)humanIndex, (void)species, (void)weight;
    }
    // Tells the client of that human that it has qualified.
    virtual void sendEndOwnGame(int32_t humanIndex) { (void)humanIndex; }
    // Tells every client the host status (at the start of play).
    virtual void sendHostStatusAll() {}
    // Starts a new day's daily records when the day has changed.
    virtual void rotateDailyRecords() {}

    std::atomic<uint8_t> saving{0};  // the end-of-game records save runs
    Records* dailyRecords = nullptr; // none when the host keeps no daily records
    Cup* cup = nullptr;              // the players of the network game
};

class ClientRelay {
public:
    virtual ~ClientRelay() = default;
    // What an own human did (PLAYER_COMMAND_ACTION_MSG), as the host's relay.
    virtual void sendPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole,
                                  int32_t x, int32_t y, int32_t heading, int32_t extra) {
        (void)humanIndex, (void)code, (void)value, (void)hole, (void)x, (void)y, (void)heading,
            (void)extra;
    }
    // An own human's walk: its hole, heading and waypoints (RouteWaypoint*).
    virtual void sendWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route) {
        (void)humanIndex, (void)hole, (void)heading, (void)route;
    }
    // Asks the host for its clock; the answer comes back through
    // Game::adjustClock.
    virtual void sendGameTimeRequest(int32_t clock) { (void)clock; }
    // Asks the host whether the own fisher's line gets a bite; the values in
    // the request's order (human index, lure group and index, x, y, jig
    // activity, lure depth, idle flag, line class, bait number, bait life,
    // state and activity, hole size flag). The answer arrives in biteAnswer.
    virtual void sendBiteRequest(const int32_t values[BITE_REQUEST_VALUES]) { (void)values; }
    // A fish of the bite landed (1) or lost (0) at the time value
    // (IS_BITING_CATCH_MSG).
    virtual void sendCatch(int32_t humanIndex, int32_t biteId, int32_t time, int32_t landed) {
        (void)humanIndex, (void)biteId, (void)time, (void)landed;
    }
    // The lure of the group and index was lost with the line.
    virtual void sendLureLost(int32_t group, int32_t index) { (void)group, (void)index; }
    // The ten bait amounts of the own box (BAIT_USAGE_MSG).
    virtual void sendBaitUsage(TackleBox* box) { (void)box; }
    // The own rods' lures and baits and the active rod (ROD_SETUP_MSG).
    virtual void sendRodSetup(TackleBox* box) { (void)box; }
    // Puts the host's rod set-up on the own box; false when the host sent
    // none.
    virtual bool applyRodSetup(TackleBox* box) {
        (void)box;
        return false;
    }
    // The name this machine's player registered with.
    virtual const char* localPlayerName() { return ""; }
    // The host's version, for the rules that changed between versions.
    virtual const char* hostVersionText() { return nullptr; }
    // The local path of the copy of a content file that came from the host,
    // or null when none came.
    virtual const char* findDownloadedFile(const char* name) {
        (void)name;
        return nullptr;
    }

    // The host's last bite answer: flag 1 while it waits to be taken, index
    // -1 when empty. The curve is resolved against the client's lake.
    struct BiteAnswer {
        uint8_t flag = 0;
        int32_t index = -1;
        BiteResult result;
        int32_t threshold = 0, timeDivisor = 0, startOffset = 0;
        // The host's decision: 0 a plain bite, 1 the lure stolen, 2 the fish
        // away, 3 and 4 the same only once landed; the fight mode (0..3)
        // tells what a lost fish does.
        int32_t outcome = 0, fightMode = 0;
        int32_t percentage = 0, echo = 0;
    } biteAnswer;
    int32_t clientMode = 0; // 1 observing
    Cup* cup = nullptr;     // the players of the network game
};

// The network level's host and client while there are any.
struct NetworkRelay {
    HostRelay* (*host)() = nullptr;
    ClientRelay* (*client)() = nullptr;
};
extern NetworkRelay g_networkRelay;

// This program's host or client of a network game; null offline.
inline HostRelay* relay_host() {
    return g_networkRelay.host ? g_networkRelay.host() : nullptr;
}
inline ClientRelay* relay_client() {
    return g_networkRelay.client ? g_networkRelay.client() : nullptr;
}
