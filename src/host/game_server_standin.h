#pragma once
// Stand-in for the game host, replaced by the real one: its step only counts,
// and its flags are set by whoever drives it.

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
    void sendGameInfoAll() { ++gameInfoSends; }
    // Announces the host's closing to the clients.
    void closeGame() {}

    uint8_t gameEnded = 0;
    uint8_t hostOnIce = 0;
    uint8_t exitTimerExpired = 0;
    int32_t waitingPlayers = 0;
    int32_t gameInfoSends = 0;
    int32_t updateCount = 0;
    Game* linkedGame = nullptr;
    lake* linkedLake = nullptr;
};

extern GameServer* g_gameServer;

// Writes the play log's exit line.
void playlog_game_exit();
