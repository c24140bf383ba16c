#pragma once
// Stand-in for the game host, replaced by the real one: its step does
// nothing, and its flags are set by whoever drives it. The test fakes
// (tests/app/fake_services.h) derive from it: update and sendGameInfoAll stay
// virtual.

#include <cstdint>

class Game;
class lake;

class GameServer {
public:
    virtual ~GameServer() = default;
    // One step of the host.
    virtual int update();

    // The host's exit timer has run out.
    bool exitTimerDone() { return exitTimerExpired != 0; }
    // Moves waiting players into the game; true when any moved.
    bool moveWaitingPlayersIn(int a, int b);
    virtual void sendGameInfoAll() {}
    // Announces the host's closing to the clients.
    void closeGame() {}

    uint8_t gameEnded = 0;
    uint8_t hostOnIce = 0;
    uint8_t exitTimerExpired = 0;
    int32_t waitingPlayers = 0;
    Game* linkedGame = nullptr;
    lake* linkedLake = nullptr;
};

extern GameServer* g_gameServer;

// Writes the play log's exit line.
void playlog_game_exit();
