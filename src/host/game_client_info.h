#pragma once
// The host's record of one participant: a remote client that registered, or
// a local entry (the hosting player, a computer bot, the WEB-admin), with the
// checks that keep a network game fair: ping and clock drift, bite rate,
// chat and team-change flooding, walking speed and the challenge answer.
//
// Times are values of the millisecond tick clock (platform::clock_tick_ms);
// the mute, reconnect and loading timers run on the real-time Timer, the ping
// pause on the game-time one. Tests hand in their own Timers.

#include <cstdint>
#include <string>
#include <vector>

#include "core/sortable.h"
#include "core/timer.h"

enum GameClientKind : int32_t {
    CLIENT_KIND_HOST = 0,
    CLIENT_KIND_REMOTE = 1,
    CLIENT_KIND_BOT = 2,
    CLIENT_KIND_WEB_ADMIN = 3,
};

// The fields of a player profile the host uses; not the profile itself.
struct HostClientProfile {
    char name[50] = {};
    char team[50] = {};
    char nationality[20] = {};
    char accountDigest[41] = {};  // SHA-1 of the account login: the account text of bans
    char passwordDigest[41] = {}; // SHA-1 of two account texts joined
    int32_t onlineState = 0;      // 11 = logged in to an online account
    int32_t accountValue1 = 0, accountValue2 = 0;
};

// What the hosting player's profile gives its entry (copyHostProfile).
struct HostProfileSource {
    std::string name;
    int32_t onlineState = 0;
    int32_t accountValue1 = 0, accountValue2 = 0;
    std::string accountLogin;
    std::string accountText1, accountText2;
};

struct ClientLake {
    std::string name;
    double version = 0.0;
};

// A fresh client key from the kernel's random bytes (not 0).
int32_t game_client_key_draw();

class GameClientInfo : public sortable {
public:
    explicit GameClientInfo(int32_t recordNumber, Timer* realTimer = g_realTimer,
                            Timer* gameTimer = g_gameTimer);
    ~GameClientInfo() override;
    GameClientInfo(const GameClientInfo&) = delete;
    GameClientInfo& operator=(const GameClientInfo&) = delete;

    // Hosting player 100000; a remote client in the game 99599 - slot mod 400;
    // a waiting one 40000 + seconds waited while at most 50000, else 90000;
    // a bot its level; the WEB-admin 0.
    int32_t intKey() override;

    void setName(const char* text);
    void setJoinPassword(const char* text);
    void setTeam(const char* text);
    void setTeamPassword(const char* text);
    void setNationality(const char* text);
    void setVersion(const char* text);
    void setAddress(const char* text);

    const char* displayName();
    const char* listLabel();
    int32_t secondsSinceJoin() const;
    uint32_t addressNumber() const;
    bool findLake(const char* name, double* version) const;
    bool hasLakeVersion(double version, const char* name) const;
    void copyHostProfile(const HostProfileSource& source);

    // True when the client's clock runs away from the host's.
    bool recordPing(uint32_t roundTrip, uint32_t sendTime, uint32_t clientTime);
    void pingAnswered();
    bool pingTimedOut();
    // True when the bite request comes too often (the host does not answer).
    bool checkBiteRate();
    // True when the line mutes the client.
    bool checkChatFlood();
    bool checkTeamChangeFlood();
    // True when walks come faster than a player can give them; the walk is
    // then neither applied nor relayed.
    bool checkWalkFlood();
    // False when the client's human moved faster than it can walk.
    bool checkSpeed(int32_t x, int32_t y);
    void makeChallengeWords();
    bool checkChallengeAnswer(uint32_t answer1, uint32_t answer2) const;
    bool isMuted();
    void cancelMuteTimer();
    void startLoadingWatchdog();
    bool isLoadingStuck();

    Timer* realTimer;
    Timer* gameTimer;

    int32_t spectator = 0;
    int32_t speedX = 0, speedY = 0;
    uint32_t speedTime = 0;
    int32_t speedAllowance = 0;
    uint8_t speedArmed = 0;
    int32_t pingState = 0; // 0 no ping check, 1 waiting for the answer, 2 answered
    TimerHandle pingPause = 0;
    TimerHandle muteTimer = 0;
    TimerHandle reconnectWindow = 0;
    int32_t pingTimeouts = 0;
    uint32_t lastChatTime = 0, lastTeamChangeTime = 0;
    int32_t chatFlood500 = 0, chatFlood1500 = 0;
    int32_t teamFlood5000 = 0, teamFlood15000 = 0;
    uint32_t lastWalkTime = 0;
    int32_t walkFlood100 = 0, walkFlood1000 = 0;
    int32_t speedWarnings = 0;
    int32_t compatibleLakes = 0;
    int32_t characterLevel = 0;
    uint32_t lastBiteTime = 0, lastBiteLogTime = 0;
    int32_t biteTooOften = 0;
    int32_t biteIntervals[5] = {0, 0, 0, 0, 0};
    int32_t biteNext = 0, biteRingSize = 5, biteFilled = 0, biteSum = 0;
    uint8_t challengeAnswered = 0;
    int32_t lastAckHandled = 0;
    int32_t clientKey = 0;
    uint32_t joinTime = 0;
    uint8_t showWaitingMinutes = 1;
    int32_t pingSamples = 0;
    uint32_t refClientTime = 0, refHostTime = 0, refRoundTrip = 0;
    uint32_t challengeWords[2] = {0, 0};
    uint8_t endedOwnGameSent = 0;
    int32_t gameState = 0;
    int32_t loadingPercent = 0;
    int32_t clothesColour = 0, speechSet = 0, augerChoice = 0;
    int32_t kind = CLIENT_KIND_REMOTE;
    int32_t level = 10;
    int32_t seatId = 0;
    uint32_t localAddress = 0;
    uint32_t machineId = 0;
    int32_t recordNumber = 0;
    int32_t slot = 0;
    int32_t humanIndex = -1;
    uint32_t lastMessageTime = 0;
    int32_t connectionId = 0;
    uint32_t lastPingRoundTrip = 999999999, lastPingSendTime = 0;
    int32_t watchdogValue = 0;
    TimerHandle watchdog = 0;
    char name[50] = "No name";
    char joinPassword[20] = "-";
    char team[50] = {};
    char teamPassword[20] = {};
    char nationality[20] = {};
    int32_t connectionState = 0;
    int32_t protocolLevel = -1;
    uint8_t inGame = 0, admin = 0, permanentMute = 0;
    char version[20] = "?";
    char address[50] = "?";
    char label[203] = {};
    std::vector<ClientLake> lakes;
    uint8_t changed = 0;
    int32_t ackCounter = 0;
    HostClientProfile profile;

private:
    bool floodCheck(uint32_t* last, int32_t* shortCount, int32_t* longCount, uint32_t shortMs,
                    uint32_t longMs, int32_t shortLimit, int32_t longLimit, int32_t muteMs);
};
