#pragma once
// Stand-in for the game host, replaced by the real one: its step does
// nothing, and its flags are set by whoever drives it. The test fakes
// (tests/app/fake_services.h) derive from it: update and sendGameInfoAll stay
// virtual.

#include <cstdint>

#include "people/network_relay.h"

class Cup;
class Game;
class List;
class Records;
class lake;

class GameServer : public HostRelay {
public:
    // One step of the host.
    virtual int update();

    // The host's exit timer has run out.
    bool exitTimerDone() { return exitTimerExpired != 0; }
    // Moves waiting players into the game; true when any moved.
    bool moveWaitingPlayersIn(int a, int b);
    virtual void sendGameInfoAll() {}
    // Announces the host's closing to the clients.
    void closeGame() {}

    // Back to the lobby (phase 0) or into a game.
    virtual void setGamePhase(int32_t phase) { (void)phase; }
    // Queues the players' results for the network records service.
    virtual void queueRecordReports() {}
    // 0 while queued results are still being sent, else non-zero; the sent
    // fraction (1 with nothing queued) goes to *fraction.
    virtual int getRecordReportProgress(float* fraction) {
        if (fraction) *fraction = 1.0f;
        return 1;
    }
    // Shows the records service's answer for the host player's own result.
    virtual void announceHostRecordResult() {}
    // Refreshes the lobby's player tables and tells the clients.
    virtual void refreshLobby(int32_t flag) { (void)flag; }
    // PLAYER_CLOSED_LAKE_MSG to the clients in the game.
    virtual void sendAllClosedLake() {}
    // Announces that a player (-1: the host player) closed the lake.
    virtual void sendPlayerClosedLake(int32_t humanIndex) { (void)humanIndex; }
    // Drops the next competition's race record (automatic host).
    virtual void clearRaceSetup() {}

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
// Play-log lines of a game's start and end.
void playlog_competition_started(Cup* cup);
void playlog_local_competition_started(bool slipperyIce);
void playlog_competition_aborted();
void playlog_practice_ended();
// The play log's results and the day's result logs, once per results.
void results_write_logs();
// Draws the next game's random lure set.
void host_pick_random_lures();
