#pragma once
// The network game host: one object from the opening of the host lobby until
// hosting ends, reachable through g_gameServer. It owns the listening server
// and the host's chat queue, and ticks once per step through update. Nothing
// listens before start, so the test fakes (tests/app/fake_services.h) derive
// from it freely; update, sendGameInfoAll and the other steps stay virtual.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/chat_line.h"
#include "people/network_relay.h"

class Cup;
class Game;
class List;
class Records;
class lake;
class GameClientInfo;
class LanServer;
class NetMessage;

constexpr int32_t HOST_MESSAGE_IDS = 71;
// Slot 0 is never used; 1..199 hold remote clients.
constexpr int32_t HOST_CLIENT_SLOTS = 200;

class GameServer : public HostRelay {
public:
    // The host lobby passes true and true; the records exchange's file
    // server neither.
    explicit GameServer(bool withWebServer = true, bool withDailyRecords = true);
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the listening port (getPort). A failure shows as a listen problem
    // that the steps report and retry.
    void start();

    // One step of the host.
    virtual int update();
    // A message from a client, its connection id in currentSender.
    virtual void receive(NetMessage* message) { (void)message; }
    virtual void registerHandlers();
    // The port to listen on: the ServerPort setting.
    virtual int32_t getPort();
    // Client version limits; empty = none.
    virtual std::string getMinClientVersion();
    virtual std::string getMaxClientVersion() { return maxClientVersion; }

    // Stamps the checksum and queues the message for the client's
    // connection; without a client the message is dropped and logged.
    void sendToClient(GameClientInfo* client, NetMessage* message, bool urgent);
    // Stamps the checksum and queues one shared message for every connection.
    void broadcast(NetMessage* message);

    // Watches the listening port: reports a port that cannot be listened on
    // or a lost network, retries every second, and reports the recovery.
    void checkListenState();
    // A host notice into the chat queue (empty sender, kind 1).
    void postNotice(const std::string& text);
    void addChatLine(ChatLine line);
    // The oldest line of the chat queue into out; false when empty.
    bool popOldestChatLine(ChatLine* out);
    size_t chatQueueSize() const { return chatQueue_.size(); }

    bool hasHandler(int32_t id) const {
        return id >= 0 && id < HOST_MESSAGE_IDS && handlers_[id] != nullptr;
    }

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

    // 53, or 52 when clients older than 1.3.6 are let in.
    int32_t protocolLevel = 53;
    // 0 none, 1 the port cannot be listened on, 2 the network is down.
    int32_t listenProblem = 0;
    uint8_t reconnectsAllowed = 1;
    uint8_t closing = 0;
    uint8_t showNames = 1;
    uint8_t showTeams = 1;
    uint32_t currentSender = 0;
    std::string maxClientVersion;
    LanServer* lanServer() { return lan_.get(); }
    // The remote client of a slot, null when free or out of range.
    GameClientInfo* client(int32_t slot) const {
        return slot > 0 && slot < HOST_CLIENT_SLOTS ? clients_[slot].get() : nullptr;
    }
    // The hosting player, the bots and the WEB-admin.
    const std::vector<std::unique_ptr<GameClientInfo>>& localEntries() const {
        return localEntries_;
    }

protected:
    using Handler = void (GameServer::*)(NetMessage* message);
    Handler handlers_[HOST_MESSAGE_IDS] = {};

private:
    // Declared before the listener, so the listener (and its threads) go
    // first when the host is freed.
    std::unique_ptr<GameClientInfo> clients_[HOST_CLIENT_SLOTS];
    std::vector<std::unique_ptr<GameClientInfo>> localEntries_;
    std::unique_ptr<LanServer> lan_;
    std::deque<ChatLine> chatQueue_;
    uint8_t started_ = 0;
    int32_t listenRetries_ = 0;
    uint32_t lastListenTry_ = 0;
};

extern GameServer* g_gameServer;

// Writes the play log's exit line.
void playlog_game_exit();
// Play-log lines of a game's start and end.
void playlog_competition_started(Cup* cup);
void playlog_local_competition_started(bool slipperyIce);
void playlog_competition_aborted();
// A cup race ended early from the pause menu is played out to its end.
void playlog_competition_accelerated();
void playlog_practice_ended();
// The play log's results and the day's result logs, once per results.
void results_write_logs();
// Draws the next game's random lure set.
void host_pick_random_lures();
