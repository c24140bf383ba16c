#pragma once
// Stand-in for the game client, replaced by the real one: its step does
// nothing, and its state is set by whoever drives it. The test fakes
// (tests/app/fake_services.h) derive from it: update, snapshotCup and
// unregister stay virtual.

#include <cstdint>

class Cup;
class Game;
class lake;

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
