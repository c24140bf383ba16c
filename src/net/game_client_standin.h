#pragma once
// Stand-in for the game client, replaced by the real one: its step only
// counts, and its state is set by whoever drives it.

#include <cstdint>

class GameClient {
public:
    virtual ~GameClient() = default;
    // One step of the client.
    virtual int update();

    // The client's cup copy holds the own player's result of the current race.
    bool hasOwnRaceResult() { return ownRaceResult != 0; }
    // Copies the network game's cup.
    void snapshotCup() { ++cupSnapshots; }

    int32_t connectionState = 2; // 0 ended, 2 registered
    uint8_t inGame = 1;          // 0 once the client has left the game
    int32_t clientMode = 0;      // 1 observing
    uint8_t recordsFlag = 0;
    uint8_t ownRaceResult = 1;
    int32_t cupSnapshots = 0;
    int32_t updateCount = 0;
};

extern GameClient* g_gameClient;

// Deletes closed TCP clients whose connect thread has ended.
void tcp_client_sweep_closed();
