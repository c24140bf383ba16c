#pragma once
// Stand-in for the game host, replaced by the real one: its step does
// nothing, and its flags are set by whoever drives it. The test fakes
// (tests/app/fake_services.h) derive from it: update and sendGameInfoAll stay
// virtual.

#include <atomic>
#include <cstdint>

class Cup;
class Game;
class Records;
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
    // Tells every client the host status (at the start of play).
    virtual void sendHostStatusAll() {}
    // Tells the client of that human that it has qualified.
    virtual void sendEndOwnGame(int32_t humanIndex) { (void)humanIndex; }
    // Starts a new day's daily records when the day has changed.
    virtual void rotateDailyRecords() {}

    uint8_t gameEnded = 0;
    uint8_t hostOnIce = 0;
    uint8_t exitTimerExpired = 0;
    int32_t waitingPlayers = 0;
    Game* linkedGame = nullptr;
    std::atomic<uint8_t> saving{0};  // the end-of-game records save runs
    Records* dailyRecords = nullptr; // none when the host keeps no daily records
    Cup* cup = nullptr;              // the players of the network game
    lake* linkedLake = nullptr;
};

extern GameServer* g_gameServer;

// Writes the play log's exit line.
void playlog_game_exit();
