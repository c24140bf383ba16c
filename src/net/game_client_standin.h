#pragma once
// Stand-in for the game client, replaced by the real one: its step does
// nothing, and its state is set by whoever drives it. The test fakes
// (tests/app/fake_services.h) derive from it: update, snapshotCup and
// unregister stay virtual.

#include <cstdint>

#include "lake/tackle_setup.h"

class Cup;
class Game;
class pussi;
class List;
class lake;

constexpr int32_t BITE_REQUEST_VALUES = 14;

class GameClient {
public:
    virtual ~GameClient() = default;
    // One step of the client.
    virtual int update();

    // The client's cup copy holds the own player's result of the current race.
    bool hasOwnRaceResult() { return ownRaceResult != 0; }
    // Copies the network game's cup.
    virtual void snapshotCup() {}
    // Asks to leave the host's player list; the connection state changes in
    // later update steps.
    virtual void unregister() {}
    // Asks the host for its clock; the answer comes back through
    // Game::adjustClock.
    virtual void sendGameTimeRequest(int32_t clock) { (void)clock; }
    // Asks the host whether the own fisher's line gets a bite; the values in
    // the request's order (human index, lure group and index, x, y, jig
    // activity, lure depth, idle flag, line class, bait number, bait life,
    // state and activity, hole size flag). The answer arrives in biteAnswer.
    virtual void sendBiteRequest(const int32_t values[BITE_REQUEST_VALUES]) { (void)values; }

    // The host's last bite answer: flag 1 while it waits to be taken, index
    // -1 when empty. The curve is resolved against the client's lake.
    struct BiteAnswer {
        uint8_t flag = 0;
        int32_t index = -1;
        BiteResult result;
        int32_t threshold = 0, timeDivisor = 0, startOffset = 0;
    } biteAnswer;
    // What an own human did (PLAYER_COMMAND_ACTION_MSG), as the host's relay.
    virtual void sendPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole,
                                  int32_t x, int32_t y, int32_t heading, int32_t extra) {
        (void)humanIndex, (void)code, (void)value, (void)hole, (void)x, (void)y, (void)heading,
            (void)extra;
    }
    // The local path of the copy of a content file that came from the host,
    // or null when none came.
    virtual const char* findDownloadedFile(const char* name) {
        (void)name;
        return nullptr;
    }
    // An own human's walk: its hole, heading and waypoints (RouteWaypoint*).
    virtual void sendWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route) {
        (void)humanIndex, (void)hole, (void)heading, (void)route;
    }

    // Puts the cup copy taken by snapshotCup in place of the client's cup.
    virtual void applyCupSnapshot() {}
    // Adds a line to the client's notices.
    virtual void addNotice(const char* text) { (void)text; }
    // Reports to the host that the own bag differs from the host's record
    // of it (FISH_BAG_ERROR_MSG): the own bag first.
    virtual void sendFishBagError(pussi* own, pussi* host) { (void)own, (void)host; }
    // Tells the host that the own human (its HumanList index, -1 none) left
    // the lake.
    virtual void sendClosedLake(int32_t humanIndex) { (void)humanIndex; }

    // The network-records improvement block handed to the records save
    // with the own catches (0 none).
    int32_t recordsBlock = 0;
    int32_t connectionState = 2; // 0 ended, 2 registered
    uint8_t inGame = 1;          // 0 once the client has left the game
    int32_t clientMode = 0;      // 1 observing
    uint8_t recordsFlag = 0;
    uint8_t ownRaceResult = 1;
    Game* linkedGame = nullptr;
    Cup* cup = nullptr; // the players of the network game
    lake* linkedLake = nullptr;
};

extern GameClient* g_gameClient;

// Deletes closed TCP clients whose connect thread has ended.
void tcp_client_sweep_closed();
// The list of closed TCP clients: emptied and its lock made at start-up; the
// lock is deleted at exit when the list is empty (true then).
void tcp_closed_clients_create();
bool tcp_closed_clients_release();
