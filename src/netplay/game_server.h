#pragma once
// The network game host: one object from the opening of the host lobby until
// hosting ends, reachable through g_gameServer. It owns the listening server
// and the host's chat queue, and ticks once per step through update. Nothing
// listens before start, so the test fakes (tests/app/fake_services.h) derive
// from it freely; update, sendGameInfoAll and the other steps stay virtual.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/timer.h"
#include "host/ban_list.h"
#include "host/chat_line.h"
#include "host/chat_word_filter.h"
#include "host/host_secret.h"
#include "host/player_seat.h"
#include "netplay/web/play_log.h"
#include "people/network_relay.h"

struct RegisterResponse;
class Cup;
class CupPlayer;
class CupRace;
class DailyRecords;
class LakeListEntry;
class PlayerSeat;
class human;
class pussi;
class Game;
class ThreadTask;
class List;
class Records;
class lake;
class GameClientInfo;
class HostList;
class HostWebServer;
class LanServer;
class NetMessage;
class NetRecordsImprovements;
class RecUpdater;

constexpr int32_t HOST_MESSAGE_IDS = 71;
// Slot 0 is never used; 1..199 hold remote clients.
constexpr int32_t HOST_CLIENT_SLOTS = 200;
// Messages taken off the connections in one step.
constexpr int32_t HOST_MESSAGE_BUDGET = 100;
// A player whose connection drops during a game keeps his place this long.
constexpr int32_t HOST_RECONNECT_WAIT_MS = 60000;
constexpr int32_t HOST_PING_INTERVAL_MS = 30000;
// The host's chat queue holds at most this many lines.
constexpr size_t HOST_CHAT_QUEUE_LINES = 101;
// The connection id of the WEB-admin's entry.
constexpr int32_t HOST_WEB_ADMIN_NUMBER = 999;
constexpr int32_t HOST_EXIT_TIMER_MS = 5000;

// One catch of the host's daily records, as the web site's records page shows it.
struct DailyRecordRow {
    std::string playerName;
    int32_t species = 0;
    int32_t weight = 0; // grams
    std::string lakeName;
    int32_t day = 1, month = 3, year = 2006, hour = 9, minute = 0;
};
// The date a daily-records table was started.
struct DailyRecordsDate {
    int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
};
constexpr size_t DAILY_RECORD_ROWS = 10;

// REGISTER_RESP result types.
enum RegisterResult : uint32_t {
    REGISTER_OK = 0,
    REGISTER_BANNED = 1,
    REGISTER_NAME_IN_USE = 2,
    REGISTER_FULL = 3,
    REGISTER_HAS_INDEX = 4,
    REGISTER_CLIENT_OLDER = 5,
    REGISTER_CLIENT_NEWER = 6,
    REGISTER_BAD_ACCOUNT_FLAG = 7,
    REGISTER_WRONG_PASSWORD = 9,
    REGISTER_AGAIN = 10,
    REGISTER_NAME_FILTERED = 11,
    REGISTER_WRONG_SPECTATOR_PASSWORD = 12,
    REGISTER_NO_SPECTATORS = 13,
    REGISTER_SPECTATOR = 14,
};

class GameServer : public HostRelay {
public:
    // The host lobby passes true and true; the records exchange's file
    // server neither, and keeps its bans (if any) in memory only: it is no
    // game host, so it neither reads nor writes the host's ban.dat.
    explicit GameServer(bool withWebServer = true, bool withDailyRecords = true,
                        bool withBanFile = true);
    ~GameServer() override;
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the listening port (getPort). A failure shows as a listen problem
    // that the steps report and retry.
    void start();

    // One step of the host.
    virtual int update();
    // Between steps: handles what has come in (relays, chat, answers) at
    // once, without the rest of a step. The count handled.
    int32_t relayReceived();
    // A message from a client (its connection id in the message's client
    // id); frees it.
    virtual void receive(NetMessage* message);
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
    void broadcastExcept(NetMessage* message, GameClientInfo* except);

    // Virtual operations of the lobby; the records exchange's file server
    // answers them with nothing.
    virtual void announceJoin(const char* name, GameClientInfo* client);
    virtual void announceLeave(const char* name, GameClientInfo* client);
    virtual void sendHostFlags(GameClientInfo* client);

    // Daily records: yesterday's table (0) and today's (1), built by a loader
    // thread at construction; nothing reads them before it is done.
    bool dailyRecordsLoaderDone() const;
    // Starts a new day's table when the date has changed (the end-of-game
    // records save calls it before it adds a competition).
    void rotateDailyRecords() override;
    // The heaviest catches of a table; false during a records save, without
    // the table or for an index other than 0 and 1.
    bool getDailyRecordRows(int32_t index, std::vector<DailyRecordRow>* out,
                            DailyRecordsDate* date = nullptr);
    DailyRecords* dailyTable(int32_t index) const;

    // Names shown and teams shown on the ice; a change goes to every client.
    void setShowFlags(uint8_t names, uint8_t teams);
    // Starts the 5 s exit timer (the second /exit).
    void startExitTimer();
    bool exitTimerRunsOut();

    // Passwords: stored cut to their fields; a new admin password takes the
    // rights from every remote admin.
    void setAdminPassword(const char* text);
    void setHostPassword(const char* text);
    void setGamePassword(const char* text);
    void setHelloText(const char* text);
    bool hasAdminPassword() const { return !adminPassword_.empty(); }
    bool hasHostPassword() const { return !hostPassword_.empty(); }
    bool checkAdminPassword(const char* given) const;
    bool checkHostPassword(const char* given) const;
    void revokeAdminRights();
    // The join password check: true or false with the code (0 player, 1
    // spectator, 2 wrong password, 3 no spectators, 4 wrong spectator
    // password, 5 client too old for spectating).
    bool checkJoinPassword(const char* name, const char* given, const char* version, int32_t* code);

    // Ban and mute lists (ban.dat in the static folder, or banFilePath).
    void addBan(const char* address, int32_t minutes, const char* name, const char* account,
                uint32_t machineId);
    bool isBanned(const char* address, const char* account, uint32_t machineId);
    void clearBans();
    void saveBanList();
    bool loadBanList();
    void expireBans();
    BanEntry* addMuteEntry(const char* address, const char* name, const char* account,
                           uint32_t machineId);
    BanEntry* findMuteEntry(const char* address, const char* account, uint32_t machineId);
    void removeMuteEntries(const char* address, const char* account, uint32_t machineId);
    void clearMutes() { mutes_.clear(); }
    void expireMutes() { mutes_.expireMutes(); }
    const BanList& bans() const { return bans_; }
    const BanList& mutes() const { return mutes_; }
    void handleSpeedCheat(GameClientInfo* client, bool forced);

    // Client registry.
    GameClientInfo* findClientByNumber(int32_t number);
    GameClientInfo* findClientByName(const char* name);
    // The slot client bound to a connection, null when none.
    GameClientInfo* findClientByConnection(int32_t connectionId);
    bool isNameInUse(const char* name, GameClientInfo** holder);
    bool teamExists(const char* team);
    std::string getTeamPassword(const char* team);
    bool isClientKeyInUse(int32_t key);
    int32_t newClientKey();
    void removeClient(GameClientInfo* client);
    // Removes a connected player and tells him why first: the reason as a
    // host line, then the host's closing, after which the connection ends.
    void removeClient(GameClientInfo* client, const std::string& reason);
    void closeClientConnection(GameClientInfo* client);
    void dropClient(GameClientInfo* client);
    void rememberLeftPlayer(const char* name) { leftWhileLoading_.emplace_back(name ? name : ""); }
    void countJoin(const char* name, uint32_t key);
    void freeDeletedLocals();
    void freeSetAsideBots();
    void markLobbyChanged();
    // A remote client's version is older than the given one (/minver).
    bool hasClientOlderThan(const char* version);
    bool anyPlayerChanged();
    // The remote clients in game state 6 whose names begin with "Spectator".
    int32_t listSpectators(std::vector<GameClientInfo*>* out);
    // Loaded clients move on (state 2, or back to the lobby in phase 0); true
    // when every remote client in the game is then in the state.
    bool allClientsInState(int32_t state);
    // Before a new game: players back from state 6, warnings and marks
    // cleared, join counts forgotten.
    void resetClientsForNewGame();
    int32_t joinCount(const char* name, uint32_t key) const;
    int32_t lobbyChangeCounter() const { return lobbyChanges_; }

    // Local entries: the hosting player (kind 0), bots (2), the WEB-admin (3).
    GameClientInfo* addLocalPlayer(int32_t kind, const char* name, int32_t level, bool inGame,
                                   const char* team);
    void retireLocalPlayer(GameClientInfo* entry);
    GameClientInfo* getHostPlayer();
    GameClientInfo* getWebAdmin();

    // Sending to one client during joining.
    void sendAck(GameClientInfo* client, int32_t number);
    void sendChallenge(GameClientInfo* client);
    void sendHostStatusTo(GameClientInfo* client);
    void sendHostStatusAll() override;
    // The client of that human has qualified (END_OWN_GAME_MSG, acknowledged).
    void sendEndOwnGame(int32_t humanIndex) override;

    // Chat distribution.
    void sendPrivateLine(GameClientInfo* client, const std::string& sender, const std::string& text,
                         int32_t kind);
    // group 1 the waiting players, 2 everybody; local entries get nothing.
    void sendChatAdapted(int32_t group, const std::string& sender, const std::string& text,
                         bool hasCyrillic, int32_t kind, GameClientInfo* except);
    void sendPublicChat(const std::string& sender, const std::string& text, bool toChatQueue,
                        GameClientInfo* except);
    void notifyAdmins(const std::string& text, bool toChatQueue, GameClientInfo* except);
    void sendBilingualNotice(GameClientInfo* client, const std::string& finnishSender,
                             const std::string& finnishText, const std::string& englishSender,
                             const std::string& englishText, bool toChatQueue);
    // A line the hosting player typed (his chat input, scripts, the web
    // page's host view): a command runs, anything else goes to everybody.
    void sendHostChat(const std::string& text);
    void sendWebAdminChat(const std::string& text);
    static bool isNotAdminLine(const char* text);
    void announceJoined(GameClientInfo* client);
    void announceLeft(GameClientInfo* client);
    // The chat commands (netplay/commands/): the line without its slash;
    // true when the caller is to deliver the reply.
    virtual bool runChatCommand(GameClientInfo* issuer, const std::string& command,
                                bool hasCyrillic, std::string* reply);
    void appendChatLogText(const std::string& text);
    void logJoinBanHint(GameClientInfo* client, const char* version);
    void clearChatQueue() { chatQueue_.clear(); }

    // Update and dispatch.
    // Takes at most HOST_MESSAGE_BUDGET messages off the connections and
    // handles them and the closed connections; the number handled.
    int32_t dispatchMessages();
    bool acceptsMessageFrom(NetMessage* message);
    void checkReconnectTimeouts();
    void addReconnecting(GameClientInfo* client);
    void sendPings();
    const std::vector<GameClientInfo*>& reconnecting() const { return reconnecting_; }
    int32_t gamePhase() const { return gamePhase_; }

    // Watches the listening port: reports a port that cannot be listened on
    // or a lost network, retries every second, and reports the recovery.
    void checkListenState();
    // A host notice into the chat queue (empty sender, kind 1).
    void postNotice(const std::string& text);
    void addChatLine(ChatLine line, bool blankAfter = false);
    // The oldest line of the chat queue into out; false when empty.
    bool popOldestChatLine(ChatLine* out);
    size_t chatQueueSize() const { return chatQueue_.size(); }

    // ---- Web site and public listing ----
    bool hasGamePassword() const { return !gamePassword_.empty(); }
    // The host's web site; null for a host made without one.
    HostWebServer* webServer() { return web_.get(); }
    // Hands a web request to the web site and sends its reply; frees it.
    void receiveWebRequest(NetMessage* message);
    // Sends the replies of result-log queries that have finished.
    void updateWebServer();
    // Exempts an authorised web visitor's address from the attack limits
    // for a while; each authorised request renews it.
    void noteWebPeer(int32_t connectionId);
    // The connection asked a private page without valid credentials: its
    // address is no longer exempt.
    void forgetWebPeer(int32_t connectionId);
    // Switches the public listing's local-network part on or off; the first
    // call makes the reporter, which then registers the game.
    void setHostListing(bool on);
    // The listing's values from the host's state, then the reporter's step.
    void updateHostListing();
    // The service's last information text; empty without a reporter.
    std::string getHostListInfo() const;
    HostList* hostList() { return hostList_.get(); }

    bool hasHandler(int32_t id) const {
        return id >= 0 && id < HOST_MESSAGE_IDS && handlers_[id] != nullptr;
    }

    // The host's exit timer has run out.
    bool exitTimerDone() { return exitTimerExpired != 0 || exitTimerRunsOut(); }
    // Moves waiting players into the game while there is room (takeIn: also
    // one who lacks the race's lake, which drops the race record; announce:
    // notices in the chat queue); true when any moved.
    bool moveWaitingPlayersIn(int takeIn, int announce);
    // True when one more player fits in the game.
    bool makeRoom();
    // Sends players out of the game (bots go) while more are in than the
    // limit; true when anything changed.
    bool enforceMaxPlayers();
    // The lakes a player needs to be selected automatically.
    int32_t requiredLakes() const { return protocolLevel < 53 ? 39 : 42; }
    virtual void sendGameInfoAll();
    // Ends hosting: tells the clients, then only takes their messages until
    // they have gone or 2 s have passed. The game and lake links are cleared
    // first, so nothing of the game runs on the closing thread.
    void closeGame();

    // Back to the lobby (phase 0) or into a game (1 loading, 2 starting, 3
    // running); every change goes to the clients as the host status.
    virtual void setGamePhase(int32_t phase);
    // Queues the signed-in players' results for the network records service
    // and starts sending them (nothing while the hosting player is not a
    // signed-in trusted records host or no records address is set).
    virtual void queueRecordReports();
    // The host reports its players' results to the network records: a
    // records address is set and the hosting player is a signed-in trusted
    // records host. The registration answer tells the players so.
    bool reportsNetworkRecords() const;
    // 0 while queued results are still being sent, 1 when the sending
    // failed, 2 when done; the sent fraction (1 when not sending) goes to
    // *fraction.
    virtual int getRecordReportProgress(float* fraction);
    // Shows the records service's answer for the host player's own result
    // and hands each signed-in player its improvements.
    virtual void announceHostRecordResult();
    // Game information to every client after a lobby change: the set-up
    // kept (flag non-zero) or rebuilt.
    virtual void refreshLobby(int32_t flag);
    // PLAYER_CLOSED_LAKE_MSG -1 to the clients in the game: the competition
    // ended for everyone.
    virtual void sendAllClosedLake() { sendPlayerClosedLake(-1); }
    // Tells the players in the game that the human (-1: everyone) left the
    // lake.
    virtual void sendPlayerClosedLake(int32_t humanIndex) {
        sendClosedLakeExcept(humanIndex, nullptr);
    }
    void sendClosedLakeExcept(int32_t humanIndex, GameClientInfo* except);
    // Drops the next competition's race record.
    virtual void clearRaceSetup();

    // ---- Playing a hosted game: timers, race record, lures ----
    void setTimer(int32_t seconds, const char* text);
    // 0 or less only stops the countdown.
    void startCountdown(int32_t seconds);
    void setResultsCountdown(int32_t flag, int32_t seconds);
    // Negative date and time values keep the defaults (1.3.2006 9:00).
    void setRaceSetup(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                      int32_t minutes, const char* lakeName, const char* lakePath,
                      double lakeVersion, int32_t gameType, int32_t startPlace);
    CupRace* raceRecord() const { return raceRecord_.get(); }
    void rollLureAvailability();
    void rollBaitAmounts();
    void applyLureAvailability(CupPlayer* player);
    void clearEndOwnGameFlags(const std::vector<GameClientInfo*>& entries);
    void raiseLobbyCounter();
    int32_t breakSeconds = 0;
    int32_t countdownSeconds = 0;
    int32_t resultsPeriod = 0; // seconds, 0 off
    std::string breakText;

    // ---- Playing a hosted game: set-up and seats ----
    void setupRaceForLake(const LakeListEntry* entry, int32_t season, int32_t startTime,
                          int32_t lengthIndex);
    void selectRandomGame(List* lakes, int32_t lengthSeconds);
    void rebuildGameSetup();
    void refreshSetupHumanFlags();
    // The names the lobby lists below the participants.
    std::vector<std::string> waitingNames();
    void sendGameInfo(const std::vector<GameClientInfo*>& clients, Cup* setup, uint32_t flagA,
                      uint32_t flagB);
    void sendLureAvailability(const std::vector<GameClientInfo*>& clients);
    Cup* gameSetup() const { return setup_.get(); }
    // The race record as the host's set-up screens choose it: season 0..2,
    // start time 0..4, length 0..5, no random day.
    void setRaceFromMenus(const LakeListEntry* entry, int32_t season, int32_t startTime,
                          int32_t lengthIdx, int32_t gameType, int32_t startPlace);
    // The hosting player's lakes (what the clients' lakes are compared
    // with): the LakeListEntry items of the list.
    void setHostLakes(const List& lakes);
    // Every entry in the game gets the index of the human of its name, -1
    // when none (once the participants are on the lake).
    void refreshHumanIndexes();
    // The additional game data the host announces to new clients: records
    // of four texts (nothing in the program adds any).
    std::vector<std::vector<std::string>> textList;
    // TEXT_LIST_MSG of the records: the first, third, second and fourth text
    // of each.
    void sendTextList(GameClientInfo* client);
    // Each player's human in the game takes the auger its player chose.
    void applyAugerChoices();
    // The hosting player's auger (the career equipment screen).
    void setHostAugerChoice(int32_t choice);
    // The players who left while the lake loaded leave the game now.
    void removeLeftPlayers();
    // A player's human leaves the running game: the others are told, the
    // seat keeps its state.
    void takeHumanOutOfGame(GameClientInfo* client, human* person);
    // The lakes of the list that every remote player in the game has in the
    // same version, appended to out in list order; their number.
    int32_t listCommonLakes(List* lakes, std::vector<LakeListEntry*>* out);
    // The first common lake whose name begins with, or else contains, the
    // text (ignoring case, then also a and o for their umlauts); null none.
    LakeListEntry* findCommonLake(List* lakes, const char* text);
    // The players in the game (remote and local, not the WEB-admin).
    int32_t listPlayersInGame(std::vector<GameClientInfo*>* out);
    // Every remote player in the game has the lake in the host's version.
    bool playersHaveLake(const LakeListEntry* entry);
    int32_t addSeat(CupPlayer* player, GameClientInfo* client);
    PlayerSeat* findSeat(GameClientInfo* client);
    PlayerSeat* findSeatByName(const char* name);
    void saveSeat(GameClientInfo* client, human* person);
    pussi* seatCatchBag(PlayerSeat* seat);
    void clearSeats() { seats_.clear(); }
    void sendRodSetup(GameClientInfo* client, PlayerSeat* seat);
    const std::vector<std::unique_ptr<PlayerSeat>>& seats() const { return seats_; }
    // The lakes every remote player in the game has (recently played ones
    // are the automatic host's to avoid).
    std::vector<std::string> recentLakes;
    int32_t seasonIndex = -1, startTimeIndex = -1, lengthIndex = -1;

    // ---- Playing a hosted game: recipients and relays ----
    // 1 the game audience, 2 the players in the game, 3 everyone; sorted
    // by the sort key, largest first; local entries included (only remote
    // ones are ever sent anything).
    std::vector<GameClientInfo*> recipients(int32_t set, GameClientInfo* except = nullptr);
    void relayPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole, int32_t x,
                           int32_t y, int32_t heading, int32_t extra) override;
    void relayWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route, int32_t fogOnIce,
                   int32_t endurance) override;
    void relayEndurance(int32_t humanIndex, int32_t fogOnIce, int32_t endurance) override;
    void sendHumanState(int32_t humanIndex, int32_t species, int32_t weight) override;
    void relayWalkFrom(GameClientInfo* origin, const std::vector<uint8_t>& payload);
    void relayActionFrom(GameClientInfo* origin, int32_t humanIndex, int32_t code, int32_t value1,
                         int32_t value2, int32_t x, int32_t y, int32_t z, int32_t wait);
    void sendSoundPlay(const std::vector<uint8_t>& payload);
    void sendSoundStop(int32_t instanceId);
    void sendHostStatus(const std::vector<GameClientInfo*>& clients);
    void sendToClientAcked(GameClientInfo* client, const std::vector<uint8_t>& payload);
    // The hooks of the sound emitters, the animals and the areas; each
    // sends through g_gameServer while there is one.
    static void installNetHooks();
    static void removeNetHooks();

    // ---- Playing a hosted game: start synchronisation ----
    void sendResetGame();
    void sendInitPositionsAll();
    void sendSetInitPositions(const std::vector<GameClientInfo*>& clients);
    void sendBirdsTo(GameClientInfo* client);
    void sendAnimalRoutesTo(GameClientInfo* client);
    void sendPlanSegmentsTo(GameClientInfo* client);
    void startGameAll();
    void sendGameStart(const std::vector<GameClientInfo*>& clients, bool late);
    human* createPlayerHuman(GameClientInfo* client, int32_t* cupPlayerIndex);
    void sendAddPlayers(const std::vector<GameClientInfo*>& clients);
    void sendCatchEntry(GameClientInfo* client, pussi* bag);
    // The late joiners of a running game; every update.
    void tick();
    // Clients stuck in loading for more than 60 s are dropped; how many.
    int32_t dropStuckLoaders();

    // ---- Playing a hosted game: results ----
    void sendIntermediateResultsAll();
    void stepIntermediateResults();
    void sendRecordReportProgress(int32_t percent, bool forced);
    int32_t lastProgressTime = 0;
    int32_t lastProgressPercent = 0;

    // ---- Network records reports (game_server_records.cpp) ----
    // The hosting player's improvements once its report was answered;
    // null while it is not signed in or has no report.
    const NetRecordsImprovements* getHostImprovements() const;
    // NET_RECORDS_IMPROVEMENTS_MSG: a progress percent (scale 100) or, with
    // value and scale -1, the improvements block (its header value carries
    // the report's status).
    void sendRecordsImprovements(GameClientInfo* client, const NetRecordsImprovements* improvements,
                                 int16_t value, int16_t scale);
    // The reporter's step, from update; never waits.
    void stepRecordReports();
    RecUpdater* recordsUpdater() const { return recUpdater_.get(); }

    // ---- The host lobby screens ----
    // The entry (slot client or local) of a record number, null when gone.
    GameClientInfo* findSelectedClient(int32_t recordNumber);
    bool countdownRuns() const { return countdownTimer_ != 0; }
    // The automatic host's countdown has run to 0.
    bool countdownFinished();
    bool breakTimerRuns() const { return breakTimer_ != 0; }

    uint8_t gameEnded = 0;
    uint8_t hostOnIce = 0;
    uint8_t exitTimerExpired = 0;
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
    uint8_t spectatorsMayTalk = 1;
    uint8_t lobbyChanged = 0;
    uint32_t currentSender = 0;
    std::string maxClientVersion;
    std::string helloText;
    std::string adminHelloText;
    // Where the ban list lives; the static folder's ban.dat by default, empty
    // (nothing read or written) for a host made without the ban file.
    std::string banFilePath;
    std::string chatLogPath;
    // The Timers the host's countdowns run on.
    Timer* realTimer = g_realTimer;
    Timer* gameTimer = g_gameTimer;
    LanServer* lanServer() { return lan_.get(); }
    // The remote client of a slot, null when free or out of range.
    GameClientInfo* client(int32_t slot) const {
        return slot > 0 && slot < HOST_CLIENT_SLOTS ? clients_[slot].get() : nullptr;
    }
    // The hosting player, the bots and the WEB-admin.
    const std::vector<std::unique_ptr<GameClientInfo>>& localEntries() const {
        return localEntries_;
    }

    // ---- chat commands, word filter and host scripts ----
    // Remote clients in client order: group 1 waiting, 2 everybody (in the
    // game first).
    std::vector<GameClientInfo*> clientsInOrder(int32_t group) { return remoteClients(group); }
    const std::string& adminPassword() const { return adminPassword_; }
    const std::string& hostPassword() const { return hostPassword_; }
    const std::string& gamePassword() const { return gamePassword_; }
    // Counts a wrong /admin password of the client's address: the third
    // within 5 minutes bans the address for 5 minutes and the client goes.
    // True when it banned.
    bool refuseAdminGuess(GameClientInfo* client);
    void removeBanAt(size_t index);
    // A registering player's name and team pass the word filter (when on).
    bool namesPassFilter(const char* name, const char* team);
    // The bots in the game, in local-list order, and the bots set aside;
    // /bots numbers them from 1 across both.
    int32_t listBotsInGame(std::vector<GameClientInfo*>* out);
    GameClientInfo* findBotInGame(int32_t n);
    GameClientInfo* findSetAsideBot(int32_t n);
    const std::vector<std::unique_ptr<GameClientInfo>>& setAsideBots() const {
        return setAsideBots_;
    }
    bool deleteSetAsideBot(GameClientInfo* bot);
    void setChatQueueCleared() { chatQueueCleared = 1; }
    // Whether /cls marked the chat queue cleared since the last call; the
    // mark goes back to 0. The hosting player's chat pane empties on it.
    bool takeChatQueueCleared() {
        const bool was = chatQueueCleared != 0;
        chatQueueCleared = 0;
        return was;
    }
    // The break timer runs at once (set in the lobby) instead of from the
    // next return to it.
    void runBreakTimer();
    // The web site's player list: the host, the players in the game, then the
    // waiting ones, without spectators; below 5000 characters.
    std::string playerListText(const char* separator, bool htmlNames);
    // The WEB-admin used the web site within the last 120 s.
    bool webAdminRecentlyActive() const;
    // What the web site gives the WEB-admin's lines: the rights level is the
    // WEB-admin entry's, and every reply, notice and private line for it goes
    // to this sink (the web chat list) and nowhere else.
    std::function<void(const ChatLine&)> webChatSink;
    // The millisecond clock when the WEB-admin last used the site, 0 never.
    uint32_t webAdminLastUse = 0;
    // Counts a received (or sent) message of the id and its frame bytes
    // while the LAN statistics are on.
    void countLanMessage(int32_t id, int32_t bytes = 0);
    void countLanSent(const NetMessage* message);
    void clearLanStats();
    // The statistics since they were switched on: a summary line and one
    // line per message id seen, each starting with a line break; empty when
    // nothing was counted.
    std::string lanStatsText() const;

    // Automatic host scripts in the static folder.
    void runAutohostIni();
    // One autoscript step: the lines from the next line up to a blank line.
    void runAutoscript();
    int32_t findAutoscriptLabel(const char* label);
    // A phase change allows the next step on a return to the lobby and runs it.
    void autoscriptPhaseChanged(int32_t oldPhase, int32_t newPhase);
    // Runs a script file's lines as the hosting player's chat lines; the
    // reply text of /script.
    std::string runScriptFile(const std::string& name);

    ChatWordFilter wordFilter;
    std::string autohostPath;
    std::string autoscriptPath;
    uint8_t autoscriptEnabled = 0;
    int32_t autoscriptLine = 0;
    uint8_t autoscriptStepAllowed = 1;
    int32_t autoscriptRuns = 0;
    int32_t autoscriptDepth = 0;
    std::vector<int32_t> autoscriptRunList;
    uint8_t scriptRunning = 0;
    // The last command's lines held a secret: they reach no chat log.
    uint8_t lastCommandSecret = 0;
    uint8_t chatLogPaused = 0;
    // Counted up by /exit, back to 0 by the host's other commands and lines.
    int32_t exitConfirmations = 0;
    uint8_t chatQueueCleared = 0;
    uint8_t lanStatsEnabled = 0;
    uint32_t lanStatsStart = 0;
    // Per message id: messages and bytes received, messages and bytes sent.
    struct LanMessageCounts {
        uint32_t received = 0, receivedBytes = 0, sent = 0, sentBytes = 0;
    };
    LanMessageCounts lanStatsCounts[HOST_MESSAGE_IDS] = {};
    uint64_t lanStatsReceivedBytes = 0, lanStatsSentBytes = 0;
    uint8_t autoBotsEnabled = 0;
    GuessCounter adminGuesses{3, 5 * 60 * 1000};

    // ---- The host lobby's flow: the open lobby, /start and /stop ----
    // The host lobby screen opens the lobby; Continue and the loading screen
    // leave it, which also takes a start request that was acted on.
    void openLobby() { lobbyOpen = 1; }
    void leaveLobby() {
        lobbyOpen = 0;
        startRequested = 0;
    }
    // The lobby is open and no start has been asked for.
    bool isInLobby() const { return lobbyOpen && !startRequested; }
    // The hosting player's profile has the right to hide the host's address.
    bool hostMayHideAddress() const;
    uint8_t lobbyOpen = 0;
    // Set by /start; the host lobby starts the loading.
    uint8_t startRequested = 0;
    // Set by /stop; the network tick ends the competition after the update.
    uint8_t stopRequested = 0;

    // The host's lake list: the lakes it offers (the lake list less the
    // barred and locked ones), as setHostLakes last gave them; the entries
    // are the lake list's.
    List* hostLakes() { return hostLakes_.get(); }

protected:
    // A handler gets the sender's record (null when the connection has none)
    // and the message; the message stays the dispatcher's.
    using Handler = void (GameServer::*)(GameClientInfo* sender, NetMessage* message);
    Handler handlers_[HOST_MESSAGE_IDS] = {};

    void handleAck(GameClientInfo* sender, NetMessage* message);
    void handlePingReq(GameClientInfo* sender, NetMessage* message);
    void handlePingResp(GameClientInfo* sender, NetMessage* message);
    void handleRegisterReq(GameClientInfo* sender, NetMessage* message);
    void handleUnregisterReq(GameClientInfo* sender, NetMessage* message);
    void handlePublicChat(GameClientInfo* sender, NetMessage* message);
    void handleGoodbyeReq(GameClientInfo* sender, NetMessage* message);
    void handleClientLeave(GameClientInfo* sender, NetMessage* message);
    void handleChallengeResp(GameClientInfo* sender, NetMessage* message);
    void handleReconnectReq(GameClientInfo* sender, NetMessage* message);
    void handleClientStatus(GameClientInfo* sender, NetMessage* message);
    void handleDownloadFailed(GameClientInfo* sender, NetMessage* message);
    // In-game handlers.
    void handleLoadingProgress(GameClientInfo* sender, NetMessage* message);
    void handleInitPositionsResp(GameClientInfo* sender, NetMessage* message);
    void handleWalk(GameClientInfo* sender, NetMessage* message);
    void handleAction(GameClientInfo* sender, NetMessage* message);
    void handleBiteReq(GameClientInfo* sender, NetMessage* message);
    void handleBiteCatch(GameClientInfo* sender, NetMessage* message);
    void handleGameTimeReq(GameClientInfo* sender, NetMessage* message);
    void handleClosedLake(GameClientInfo* sender, NetMessage* message);
    void handleJoinGame(GameClientInfo* sender, NetMessage* message);
    void handleBaitUsage(GameClientInfo* sender, NetMessage* message);
    void handleLureLost(GameClientInfo* sender, NetMessage* message);
    void handleFishBagError(GameClientInfo* sender, NetMessage* message);
    void handleRodSetup(GameClientInfo* sender, NetMessage* message);
    human* senderHuman(GameClientInfo* sender, int32_t given, const char* wrongLine);

private:
    static int32_t dailyRecordsLoader(ThreadTask* task);
    // The host's lake list.
    std::unique_ptr<List> hostLakes_;
    void handleClosedConnection(int32_t connectionId);
    // A message of the payload to one client or to all.
    void sendPayload(GameClientInfo* client, const std::vector<uint8_t>& payload, bool urgent,
                     bool acked);
    // An acknowledged message that carries a whole state: it replaces a copy
    // of its id that still waits (LanServer::sendLatest).
    void sendLatestPayload(GameClientInfo* client, const std::vector<uint8_t>& payload);
    // A wrong password from the address; true when it banned the address.
    bool refuseGuess(const char* address);
    void refuseBanned(RegisterResponse* response, const BanEntry* ban);
    void writeChatLog(const ChatLine& line, bool blankAfter);
    // Remote clients in client order: group 1 waiting, 2 everybody (in the
    // game first).
    std::vector<GameClientInfo*> remoteClients(int32_t group);
    bool byMachine() const;

    // Declared before the listener, so the listener (and its threads) go
    // first when the host is freed.
    std::unique_ptr<GameClientInfo> clients_[HOST_CLIENT_SLOTS];
    std::vector<std::unique_ptr<GameClientInfo>> localEntries_;
    std::unique_ptr<DailyRecords> daily_[2];
    std::string dailyPaths_[2];
    ThreadTask* dailyLoader_ = nullptr;
    std::vector<std::unique_ptr<GameClientInfo>> deletedLocals_;
    std::vector<std::unique_ptr<GameClientInfo>> setAsideBots_;
    std::unique_ptr<LanServer> lan_;
    std::deque<ChatLine> chatQueue_;
    std::vector<int32_t> closedConnections_;
    std::vector<GameClientInfo*> reconnecting_;
    std::vector<std::string> leftWhileLoading_;
    std::vector<std::pair<std::string, int32_t>> joinCounts_;
    BanList bans_;
    BanList mutes_;
    GuessCounter passwordGuesses_;
    GuessCounter reconnectGuesses_;
    std::string adminPassword_;
    std::string hostPassword_;
    std::string gamePassword_;
    TimerHandle exitTimer_ = 0;
    int32_t gamePhase_ = 0;
    int32_t lobbyChanges_ = 0;
    int32_t recordCounter_ = 0;
    uint8_t banListDirty_ = 0;
    uint8_t started_ = 0;
    int32_t listenRetries_ = 0;
    uint32_t lastListenTry_ = 0;
    uint32_t overloadStamp_ = 0;
    // Playing a hosted game.
    std::unique_ptr<CupRace> raceRecord_;
    std::unique_ptr<Cup> setup_;
    std::vector<std::unique_ptr<PlayerSeat>> seats_;
    std::vector<std::unique_ptr<PlayerSeat>> oldSeats_;
    TimerHandle breakTimer_ = 0;
    TimerHandle countdownTimer_ = 0;
    std::vector<int32_t> fishErrorReported_; // client keys, one report a game each
    int32_t resultsSent_ = 0;

    // ---- Network records reports ----
    // Freed where the reporter is known (the web site's request types
    // share its names).
    struct RecUpdaterDeleter {
        void operator()(RecUpdater* updater) const;
    };
    std::unique_ptr<RecUpdater, RecUpdaterDeleter> recUpdater_;
    // The mail of the hosting player's account the reports were signed in
    // with: the service's new values go back into that profile only.
    std::string recordsHostMail_;

    // ---- Web site and public listing ----
    std::unique_ptr<HostWebServer> web_;
    std::unique_ptr<HostList> hostList_;
    uint32_t lastHostListStep_ = 0;
    uint8_t hostListMessageShown_ = 0;
};

// The lures of network games: 0 not offered, 1 always, 2 with random lures
// on; three groups of 16. The bait amounts, -1 without stock.
extern int32_t g_netLureAvailability[48];
extern int32_t g_netBaitAmounts[10];
// Set at start-up: the next host draws the lure set and the bait amounts.
extern uint8_t g_netLuresPending;
// The players a host takes: the MaxNetworkPlayers setting, at most the
// account's limit.
int32_t host_account_player_limit();
int32_t host_max_players();
// Hands the people, sound and session layers this level's host and client
// (g_networkRelay and the send hooks); once at start-up.
void netplay_fill_hooks();
// Area games need clients of 1.7.2 or later: true when the host's minimum
// client version lets in no older one.
bool host_min_version_allows_areas();

extern GameServer* g_gameServer;

// Draws the next game's random lure set.
void host_pick_random_lures();
