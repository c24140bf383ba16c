#pragma once
// Stand-in for the game client, replaced by the real one: its step only
// counts, and its state is set by whoever drives it.

#include <cstdint>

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
    void snapshotCup() { ++cupSnapshots; }
    // Asks to leave the host's player list; the connection state changes in
    // later update steps.
    void unregister() { ++unregisterRequests; }

    int32_t connectionState = 2; // 0 ended, 2 registered
    uint8_t inGame = 1;          // 0 once the client has left the game
    int32_t clientMode = 0;      // 1 observing
    uint8_t recordsFlag = 0;
    uint8_t ownRaceResult = 1;
    int32_t cupSnapshots = 0;
    int32_t updateCount = 0;
    int32_t unregisterRequests = 0;
    Game* linkedGame = nullptr;
    lake* linkedLake = nullptr;
};

extern GameClient* g_gameClient;

// Deletes closed TCP clients whose connect thread has ended.
void tcp_client_sweep_closed();
// The list of closed TCP clients: emptied and its lock made at start-up; the
// lock is deleted at exit when the list is empty (true then).
void tcp_closed_clients_create();
bool tcp_closed_clients_release();
