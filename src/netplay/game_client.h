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
#include <string>
#include <vector>

#include "host/chat_line.h"
#include "people/network_relay.h"

class Cup;
class Game;
class pussi;
class List;
class lake;
class NetMessage;
class TcpClient;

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
    virtual void sendFishBagError(pussi* own, pussi* host) { (void)own, (void)host; }
    virtual void sendClosedLake(int32_t humanIndex);
    void sendGameTimeRequest(int32_t clock) override;
    void sendPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole, int32_t x,
                          int32_t y, int32_t heading, int32_t extra) override;
    void sendWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route) override;
    void sendBiteRequest(const int32_t values[BITE_REQUEST_VALUES]) override;
    void sendCatch(int32_t humanIndex, int32_t biteId, int32_t time, int32_t landed) override;

    // The client's cup copy holds the own player's result of the current race.
    bool hasOwnRaceResult() { return ownRaceResult != 0; }
    virtual void snapshotCup() {}
    virtual void applyCupSnapshot() {}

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
    // network records on, paired with the service's value for that host.
    uint8_t hostListedWithRecords = 0;
    std::string recordsServerValue;
    // Local lakes the challenge answer lists: name and version.
    std::vector<std::pair<std::string, double>> localLakes;

    // What the host tells.
    float hostVersion = 0.0f; // 0 until the host's first status report
    uint8_t hostStatusReceived = 0;
    char hostLake[50] = {};
    char hostName[50] = {};
    char hostBreakText[100] = {};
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

    int32_t recordsBlock = 0;
    uint8_t inGame = 1; // 0 once the client has left the game
    uint8_t recordsFlag = 0;
    uint8_t ownRaceResult = 1;
    Game* linkedGame = nullptr;
    lake* linkedLake = nullptr;
    std::string chatLogPath;

protected:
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

    TcpClient* active_ = nullptr;
    TcpClient* old_ = nullptr;
    std::deque<ChatLine> chatLines_;
    uint32_t windowDeadline_ = 0;    // 0: no reconnect window
    uint32_t reconnectDeadline_ = 0; // 0: no reconnect timer
    uint32_t progressDeadline_ = 0;
    uint32_t secretReplyUntil_ = 0;
};

extern GameClient* g_gameClient;

// Own chat lines that carry passwords or rights, kept out of the chat log
// with the host's reply.
bool chat_is_secret_command(const char* text);
