#pragma once
// The joining player's side of a network game: one object at a time,
// reachable through g_gameClient. It owns the TCP connection to the host,
// connects, registers, reconnects after a lost connection (within 60 s and
// 20 tries, with the queued traffic kept), handles at most five received
// messages a frame, pings after 10 s without traffic and keeps the chat
// lines for the HUD and the chat log.
//
// The records exchange's client and the test fakes derive from it: the
// destructor, update, receive, registerHandlers and the service calls stay
// virtual.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/chat_line.h"
#include "net/messages/game_messages.h"
#include "net/messages/intermediate_results.h"
#include "online/net_records_improvements.h"
#include "people/network_relay.h"

class AdditionalGameDataFile;
class CampaignPlayer;
class Cup;
class CupPlayer;
class Game;
class pussi;
class List;
class lake;
class NetMessage;
class TcpClient;
class TackleBox;
class human;

enum GameClientState : int32_t {
    GAME_CLIENT_DISCONNECTED = 0,
    GAME_CLIENT_REGISTERING = 1,
    GAME_CLIENT_CONNECTED = 2,
    GAME_CLIENT_RECONNECTING = 3,
    GAME_CLIENT_CONNECTING = 4,
    GAME_CLIENT_REREGISTERING = 5,
    GAME_CLIENT_RECONNECTING_DELAY = 6,
};

constexpr int32_t CLIENT_MESSAGE_IDS = 71;
constexpr size_t CLIENT_MAX_CHAT_LINES = 100;
constexpr int32_t CLIENT_MESSAGES_PER_FRAME = 5;
constexpr uint32_t CLIENT_PING_IDLE_MS = 10000;
constexpr uint32_t CLIENT_RECONNECT_WINDOW_MS = 60000;
constexpr uint32_t CLIENT_RECONNECT_DELAY_MS = 3000;
constexpr uint32_t CLIENT_RECONNECT_ANSWER_MS = 7000;
constexpr int32_t CLIENT_RECONNECT_TRIES = 20;
// How long after an own secret command (a password or rights command) the
// host's reply is kept out of the chat log.
constexpr uint32_t CLIENT_SECRET_REPLY_MS = 5000;
// A round trip of the game clock longer than this (hundredths) is not
// trusted to set the clock.
constexpr int32_t CLIENT_CLOCK_TRIP_LIMIT = 70;

// A lake of the player's own installation, as the challenge answer lists it
// and the cup's races find their files.
struct LocalLake {
    std::string name; // display name
    double version = 0.0;
    std::string fileName;
};

class GameClient : public ClientRelay {
public:
    GameClient();
    ~GameClient() override;
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // One frame of the client: the reconnect window, the keep-alive ping,
    // then up to five steps of the connection state machine, each handling
    // at most one received message.
    virtual int update();
    // Verifies, acknowledges and dispatches one received message; frees it.
    virtual void receive(NetMessage* message);
    virtual void registerHandlers();

    // Starts connecting to the host (state 4); a connect refused at once
    // gives state 0 with "Host not found." or "Connection initialization
    // failed.".
    void connect(const char* host, int32_t port);
    // Sends the registration with the protocol level (state 1 only).
    void registerClient();
    // Asks to leave the host's player list (state 2), or ends a reconnect.
    virtual void unregister();
    // Stops reconnecting and closes the connection; the state is left to the
    // caller and to update.
    void disconnect();
    // Stamps the client index and the checksum and queues the message: on
    // the lost connection while a reconnect runs (it moves over when the host
    // takes the client back), else on the active one.
    void send(NetMessage* message, bool urgent = false);

    // The chat lines for the HUD: the oldest waiting line into out, false
    // when none waits.
    bool popChatLine(ChatLine* out);
    size_t chatLinesWaiting() const { return chatLines_.size(); }
    void addChatLine(ChatLine line);
    virtual void addNotice(const char* text);
    void setName(const char* name);
    // The registration fields from the player name and the player profile
    // (none: empty texts and zeros); a changed profile is told to the host
    // once registered.
    void copyProfile(const char* name, const CampaignPlayer* profile);

    // Senders.
    void sendAck(int32_t number);
    void sendPing();
    void sendRegisterRequest(int32_t protocol);
    // A chat line from the HUD; lines the host cannot take are refused with
    // a notice.
    void sendChat(const char* text);
    void sendReconnectRequest();
    void sendLoadingProgress(int32_t percent);
    void sendJoinGame();
    void sendClientStatus();
    void setStatus(int32_t value);
    void sendLureLost(int32_t group, int32_t index) override;
    void sendDownloadFailed(int32_t value);
    // The own catch bag and the host's record of it disagree.
    virtual void sendFishBagError(pussi* own, pussi* host);
    // The ten bait amounts of the box.
    void sendBaitUsage(TackleBox* box) override;
    // The rods' lures and baits and the active rod (protocol 53 only).
    void sendRodSetup(TackleBox* box) override;
    // Puts the host's last rod set-up on the box's rods and forgets it;
    // false when none was kept (or no box). Lures, baits and the active rod
    // outside the box are left off.
    bool applyRodSetup(TackleBox* box) override;
    bool hasRodSetup() const { return rodSetup_ != nullptr; }
    // The host's version for the rules that changed between versions
    // ("0.0" before its first report).
    const char* hostVersionText() override { return hostVersionText_; }
    const char* localPlayerName() override { return playerName; }
    virtual void sendClosedLake(int32_t humanIndex);
    void sendGameTimeRequest(int32_t clock) override;
    void sendPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole, int32_t x,
                          int32_t y, int32_t heading, int32_t extra) override;
    void sendWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route) override;
    void sendBiteRequest(const int32_t values[BITE_REQUEST_VALUES]) override;
    void sendCatch(int32_t humanIndex, int32_t biteId, int32_t time, int32_t landed) override;

    // ---- the cups (game_client_cup.cpp) ----
    // The cup holds the own player's result of the current race.
    virtual bool hasOwnRaceResult() { return currentRaceHasResult(); }
    bool currentRaceHasResult();
    // Takes a copy of the cup as the game's cup (once per request); later
    // cups from the host then replace the copy and leave the lobby's cup.
    virtual void snapshotCup();
    // The copy, when one was taken, becomes the cup; the request ends.
    virtual void applyCupSnapshot();
    Cup* gameCup() const { return gameCup_; }
    bool gameCupTaken() const { return snapshotRequested_ != 0; }
    // The local lake of that display name, or null.
    const LocalLake* findLocalLake(const char* name) const;
    // Every race of the cup takes the file name of its local lake; false
    // when one is not installed (or there is no cup).
    bool resolveCupRaceLakes(Cup* c);

    // ---- the host's data files (game_client_files.cpp) ----
    // The local copy of a file that came from the host, or null.
    const char* findDownloadedFile(const char* name) override;
    std::vector<AdditionalGameDataFile*> dataFiles;

    // "http://host:port/Records.html"; empty without a connection.
    std::string recordsPageAddress() const;

    bool hasHandler(int32_t id) const {
        return id >= 0 && id < CLIENT_MESSAGE_IDS && handlers_[id] != nullptr;
    }
    TcpClient* activeConnection() const { return active_; }
    TcpClient* oldConnection() const { return old_; }
    // A clock to step the timers by; tests turn it forward by hand.
    uint32_t (*clock)() = nullptr;

    int32_t connectionState = GAME_CLIENT_DISCONNECTED;
    int32_t protocolLevel = 53;
    int32_t reconnectAttempts = 1;
    uint8_t reconnectAllowed = 1;
    uint8_t registrationAnswered = 0;
    int32_t clientIndex = -1;
    int32_t rejoinKey = 0;
    int32_t lastRegisterType = -1;
    int32_t teamJoinResult = 0;
    uint8_t spectator = 0;
    int32_t seatId = 0; // the host's SETTING_VALUE_MSG value, sent back when registering
    int32_t ackCounter = 0;
    int32_t lastAckReceived = 0;
    uint32_t lastActivity = 0;
    int32_t catchesSent = 0;
    int32_t pingMs = 0;
    int32_t statusValue = 0;
    const char* statusText = "";
    // The host's line that came just before it closed the connection (why
    // the player was removed), or a registration's ban with its minutes.
    std::string closingReason;

    // What the registering screen copies from the player profile.
    char playerName[50] = "Client No name";
    char gamePassword[20] = {};
    char teamName[50] = {};
    char teamPassword[20] = {};
    char nationality[20] = {};
    int32_t clothesColour = 0, speechSet = 0, augerChoice = 0;
    uint8_t accountOnline = 0; // the profile is logged in to the account service
    std::string accountMail, accountPassword;
    // The account digests go only to a host listed in the public list with
    // network records on (or saved as such from a join through that list),
    // paired with the service's value for that host.
    uint8_t hostListedWithRecords = 0;
    std::string recordsServerValue;
    // Local lakes the challenge answer lists and the races are found in.
    std::vector<LocalLake> localLakes;

    // What the host tells.
    float hostVersion = 0.0f; // 0 until the host's first status report
    uint8_t hostStatusReceived = 0;
    char hostLake[50] = {};
    char hostName[50] = {};
    char hostBreakText[100] = {};
    // The host's countdown, run down on the own clock from the seconds of
    // its last status report.
    uint32_t hostCountdownSeconds = 0;
    uint8_t hostReportsRecords = 0;
    uint8_t showNames = 1, showTeams = 1;
    int32_t lastProgressSent = -1;
    int32_t hostClock = 0;
    // 0 not in a game, 1 loading the lake, 3 playing.
    int32_t joinState = 0;
    // The start area the own people start from, for the walk's
    // acknowledgement (-1 unknown).
    int32_t startArea = -1;

    // The cups and the lobby.
    uint32_t cupId = 0; // "#ID:%08x" of the cup's name
    uint8_t cupChanged = 0, lobbyChanged = 0, gameInProgress = 0;
    // The people in the host's lobby who are not in the game (empty from a
    // host that does not tell them).
    std::vector<std::string> waitingPlayers;
    // Humans that left while this client was still loading the lake.
    std::vector<int32_t> pendingRemovals;
    uint8_t hostStatusKind = 0;
    uint8_t dailyRecords = 0;
    uint8_t ownGameEnded = 0; // the host told that the own game has ended
    int16_t recordsProgress[2] = {-1, -1};
    // The own improvements in the network records, as the host last sent
    // them; the header value is how the report went (0 sent).
    NetRecordsImprovements recordsImprovements;
    IntermediateResults intermediateResults;

    int32_t recordsBlock = 0;
    uint8_t inGame = 1; // 0 once the client has left the game
    uint8_t recordsFlag = 0;
    Game* linkedGame = nullptr;
    lake* linkedLake = nullptr;
    std::string chatLogPath;

protected:
    // The host's own line when it was the last message handled.
    std::string lastHostLine_;
    using Handler = void (GameClient::*)(NetMessage* message);
    Handler handlers_[CLIENT_MESSAGE_IDS] = {};

    uint32_t now() const;
    void setState(int32_t state);
    void reconnect();
    void restoreOldConnection();
    // Queues on the connection a send would use.
    void queue(NetMessage* message, bool urgent, bool onActive);
    void appendChatLog(const ChatLine& line);
    // A message of the payload bytes, ready for send.
    static NetMessage* message_of(const std::vector<uint8_t>& payload);

    void onAck(NetMessage* m);
    void onPingRequest(NetMessage* m);
    void onPingResponse(NetMessage* m);
    void onRegisterResponse(NetMessage* m);
    void onUnregisterResponse(NetMessage* m);
    void onPublicChat(NetMessage* m);
    void onPrivateChat(NetMessage* m);
    // A private line's payload (read from a copy for an old host's line).
    void addPrivateLine(const uint8_t* payload, size_t n);
    void onGoodbye(NetMessage* m);
    void onHostClosing(NetMessage* m);
    void onChallenge(NetMessage* m);
    void onTextNotice(NetMessage* m);
    void onHostStatus(NetMessage* m);
    void onSettingValue(NetMessage* m);
    void onReconnectResponse(NetMessage* m);
    void onHostFlags(NetMessage* m);
    void onBiteResponse(NetMessage* m);
    void onGameTime(NetMessage* m);
    void onResetGame(NetMessage* m);
    // game_client_cup.cpp
    void onGameInfo(NetMessage* m);
    void onAddPlayers(NetMessage* m);
    void onLureAvailability(NetMessage* m);
    // game_client_game.cpp
    void onInitPositions(NetMessage* m);
    void onGameStart(NetMessage* m);
    void onWalk(NetMessage* m);
    void onAction(NetMessage* m);
    void onSoundPlay(NetMessage* m);
    void onSoundStop(NetMessage* m);
    void onClosedLake(NetMessage* m);
    void onJoinGame(NetMessage* m);
    void onIntermediateResults(NetMessage* m);
    void onEndurance(NetMessage* m);
    void onEndOwnGame(NetMessage* m);
    void onRecordsImprovements(NetMessage* m);
    void onHumanState(NetMessage* m);
    void onCatchEntry(NetMessage* m);
    void onRodSetup(NetMessage* m);
    void onBirdSpawn(NetMessage* m);
    void onAnimalRoute(NetMessage* m);
    void onAreas(NetMessage* m);
    void onHumanAnimation(NetMessage* m);
    // game_client_files.cpp
    void onTextList(NetMessage* m);
    void freeDataFiles();

    // A new game is joined: nothing of the last one is kept.
    void beginJoining();
    // The cup read from a GAME_INFO body, or null when it does not read.
    static Cup* readCup(const uint8_t* blob, size_t size);
    void takeCupId();

    TcpClient* active_ = nullptr;
    TcpClient* old_ = nullptr;
    std::deque<ChatLine> chatLines_;
    uint32_t windowDeadline_ = 0;     // 0: no reconnect window
    uint32_t hostCountdownFrom_ = 0;  // the seconds of the last host status
    uint32_t hostCountdownStart_ = 0; // when that status arrived
    uint32_t reconnectDeadline_ = 0;  // 0: no reconnect timer
    uint32_t progressDeadline_ = 0;
    uint32_t secretReplyUntil_ = 0;
    char hostVersionText_[16] = "0.0";

    Cup* gameCup_ = nullptr;
    uint8_t snapshotRequested_ = 0;
    std::unique_ptr<RodSetupBody> rodSetup_;
};

extern GameClient* g_gameClient;
// Told when a client's list of the host's data files is new, and when the
// client goes (the download screens read the list).
extern void (*g_clientDataFilesChanged)(GameClient* client, bool gone);

// Own chat lines that carry passwords or rights, kept out of the chat log
// with the host's reply.
bool chat_is_secret_command(const char* text);
