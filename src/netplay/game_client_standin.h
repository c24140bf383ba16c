#pragma once
// Stand-in for the game client, replaced by the real one: its step does
// nothing, and its state is set by whoever drives it. The test fakes
// (tests/app/fake_services.h) derive from it: update, snapshotCup and
// unregister stay virtual.

#include <cstdint>

#include "people/network_relay.h"

class Cup;
class Game;
class pussi;
class List;
class lake;

class GameClient : public ClientRelay {
public:
    // One step of the client.
    virtual int update();

    // The client's cup copy holds the own player's result of the current race.
    bool hasOwnRaceResult() { return ownRaceResult != 0; }
    // Copies the network game's cup.
    virtual void snapshotCup() {}
    // Asks to leave the host's player list; the connection state changes in
    // later update steps.
    virtual void unregister() {}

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
    uint8_t recordsFlag = 0;
    uint8_t ownRaceResult = 1;
    Game* linkedGame = nullptr;
    lake* linkedLake = nullptr;
};

extern GameClient* g_gameClient;
