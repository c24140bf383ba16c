// The host's record of a client on a test clock: sort key, ping drift, bite
// rate, chat and team-change flooding, walking speed, the challenge answer
// and the loading watchdog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../net/net_test_support.h"
#include "core/sha1.h"
#include "host/game_client_info.h"
#include "host/player_seat.h"
#include "net/messages/connection_messages.h"
#include "platform/clock.h"

namespace {

// Runs each test on a hand-set clock. The two timers take the clock's time through update, so
// clock and timers have to move together, which advance does. The timers belong to the fixture and
// so outlast the records made in a test body, which give their timers back when they are
// destroyed.
class ClientInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting far from 0 makes the interval since a zeroed time field very long, which
        // BiteRateOverFiveSamples counts on.
        platform::clock_set_manual(true, 5000000000LL); // 5,000,000 ms
        realTimer.update(platform::clock_tick_ms());
        gameTimer.update(platform::clock_tick_ms());
    }
    // The clock is shared by the whole test program, so manual time has to end here or it would
    // reach later tests.
    void TearDown() override { platform::clock_set_manual(false); }
    void advance(int64_t ms) {
        platform::clock_advance_us(ms * 1000);
        realTimer.update(platform::clock_tick_ms());
        gameTimer.update(platform::clock_tick_ms());
    }
    size_t count(const std::string& text) {
        std::string log = logFile.text();
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    TempLog logFile;
    Timer realTimer, gameTimer;
};

} // namespace

TEST_F(ClientInfoTest, StartsWithTheRecordDefaults) {
    GameClientInfo c(7, &realTimer, &gameTimer);
    EXPECT_STREQ(c.name, "No name");
    EXPECT_STREQ(c.joinPassword, "-");
    EXPECT_STREQ(c.version, "?");
    EXPECT_STREQ(c.address, "?");
    EXPECT_EQ(c.kind, CLIENT_KIND_REMOTE);
    EXPECT_EQ(c.level, 10);
    EXPECT_EQ(c.humanIndex, -1);
    EXPECT_EQ(c.protocolLevel, -1);
    EXPECT_EQ(c.lastPingRoundTrip, 999999999u);
    EXPECT_EQ(c.recordNumber, 7);
    EXPECT_EQ(c.showWaitingMinutes, 1);
    EXPECT_NE(c.challengeWords[0] | c.challengeWords[1], 0u);
    EXPECT_EQ(c.profile.name[0], 0);
}

TEST_F(ClientInfoTest, SortKeyOrdersHostPlayersWaitersAndBots) {
    GameClientInfo host(1, &realTimer, &gameTimer), player(2, &realTimer, &gameTimer),
        early(3, &realTimer, &gameTimer);
    // early is made 10 s before late, so after the second advance they have waited 20 s and 10 s,
    // giving 40020 and 40010.
    advance(10000);
    GameClientInfo late(4, &realTimer, &gameTimer), bot(5, &realTimer, &gameTimer),
        web(6, &realTimer, &gameTimer);
    advance(10000);
    host.kind = CLIENT_KIND_HOST;
    player.inGame = 1;
    player.slot = 405;
    bot.kind = CLIENT_KIND_BOT;
    bot.level = 7;
    web.kind = CLIENT_KIND_WEB_ADMIN;
    struct Case {
        GameClientInfo* c;
        int32_t key;
    } cases[] = {{&host, 100000}, {&player, 99599 - 5}, {&early, 40020}, {&late, 40010}, {&bot, 7},
                 {&web, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.c->intKey(), c.key) << c.c->recordNumber;
    // late has now waited 50,011 s, which would give 90011; the cap at 90000 keeps it below the
    // seated player's 99594.
    advance(50001LL * 1000);
    EXPECT_EQ(late.intKey(), 90000);
}

TEST_F(ClientInfoTest, LabelsAndAddressNumber) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    c.setName("Matti");
    c.setTeam("Ahvenet");
    c.setNationality("FIN");
    EXPECT_STREQ(c.displayName(), "Matti [Ahvenet] [FIN]");
    // 125 s shows as 2 min, in whole minutes; the time leaves the label once the client is in the
    // game.
    advance(125000);
    EXPECT_STREQ(c.listLabel(), "Matti [Ahvenet] [FIN] (2 min)");
    c.inGame = 1;
    EXPECT_STREQ(c.listLabel(), "Matti [Ahvenet] [FIN]");
    c.setName(std::string(80, 'x').c_str());
    EXPECT_EQ(std::string(c.name).size(), 49u);
    struct Case {
        const char* text;
        uint32_t number;
    } cases[] = {{"10.1.2.3", 0x0A010203u},
                 {"255.255.255.255", 0xFFFFFFFFu},
                 {"host.example", 0},
                 {"::1", 0},
                 {"1.2.3", 0},
                 {"1.2.3.4.5", 0},
                 {"1.2.3.256", 0},
                 {"?", 0}};
    for (const Case& a : cases) {
        c.setAddress(a.text);
        EXPECT_EQ(c.addressNumber(), a.number) << a.text;
    }
}

TEST_F(ClientInfoTest, LakesAreFoundByExactNameAndCloseVersion) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    c.lakes = {{"Haapolahti", 1.6}, {"Kotijarvi", 1.25}};
    double v = -1;
    EXPECT_TRUE(c.findLake("Kotijarvi", &v));
    EXPECT_DOUBLE_EQ(v, 1.25);
    // A miss writes 0.0 over the 1.25 found before, so v does not keep a stale version.
    EXPECT_FALSE(c.findLake("kotijarvi", &v));
    EXPECT_EQ(v, 0.0);
    // A difference of 0.0005 counts as the same version, 0.002 does not.
    EXPECT_TRUE(c.hasLakeVersion(1.6005, "Haapolahti"));
    EXPECT_FALSE(c.hasLakeVersion(1.602, "Haapolahti"));
}

TEST_F(ClientInfoTest, ChallengeAnswerUsesBothWordsAndMasks) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    const uint32_t a = c.challengeWords[0], b = c.challengeWords[1];
    EXPECT_LE(a >> 16, 65534u);
    EXPECT_LE(a & 0xFFFF, 65534u);
    EXPECT_TRUE(c.checkChallengeAnswer(challenge_answer_1(a, b), challenge_answer_2(a, b)));
    // Here the first answer is wrong and below it the second, so each is shown to be checked by
    // itself.
    EXPECT_FALSE(c.checkChallengeAnswer(challenge_answer_1(b, a), challenge_answer_2(a, b)));
    EXPECT_FALSE(c.checkChallengeAnswer(challenge_answer_1(a, b), challenge_answer_2(a, b) ^ 1));
    // The checks above would still pass if the formula changed on both sides alike; these fixed
    // numbers pin it down.
    EXPECT_EQ(challenge_answer_1(0x12345678, 0x9ABCDEF0), 0xB791C5FCu);
    EXPECT_EQ(challenge_answer_2(0x12345678, 0x9ABCDEF0), 0x0917675Du);
}

// With the last accepted time at 0 the first interval is the whole clock, so
// the first requests are let through until that interval leaves the ring of
// five; then 500 ms apart is refused, and the refused ones stretch the
// intervals until the mean reaches 900 ms.
TEST_F(ClientInfoTest, BiteRateOverFiveSamples) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    c.setName("Kalle");
    // At call 6 the ring holds five intervals of 500. A refusal does not move the accepted time,
    // so calls 7 and 8 add 1000 and 1500 for means of 600 and 800, still under 900. Call 9 adds
    // 2000, and 500, 500, 1000, 1500 and 2000 have a mean of 1100, so it passes; call 10 adds 500
    // and the mean is 1100 again.
    const bool refused[] = {false, false, false, false, false, true, true, true, false, false};
    for (size_t i = 0; i < sizeof refused; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.checkBiteRate(), refused[i]);
        advance(500);
    }
    EXPECT_EQ(c.biteTooOften, 3);
    // Refusals at +2500, +3000 and +3500 ms: one line, the next only after a second.
    EXPECT_EQ(count("Bite too often! Kalle"), 1u);
    EXPECT_TRUE(logFile.has("Bite too often! Kalle (count 1)"));
}

TEST_F(ClientInfoTest, ChatFloodMutesAfterThreeQuickOrFourCloseLines) {
    struct Case {
        const char* label;
        int32_t gapMs;
        int lines;
        uint8_t admin;
        int mutedAtLine; // 0 never
    } cases[] = {
        {"400 ms apart", 400, 6, 0, 4},   {"499 ms apart", 499, 6, 0, 4},
        {"500 ms apart", 500, 6, 0, 5},   {"1499 ms apart", 1499, 7, 0, 5},
        {"1500 ms apart", 1500, 7, 0, 0}, {"admin 100 ms apart", 100, 10, 1, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.label);
        // A new record for each case keeps the counts of one out of the next.
        GameClientInfo c(1, &realTimer, &gameTimer);
        c.admin = t.admin;
        int mutedAt = 0;
        for (int line = 1; line <= t.lines; ++line) {
            if (c.checkChatFlood() && !mutedAt) mutedAt = line;
            advance(t.gapMs);
        }
        EXPECT_EQ(mutedAt, t.mutedAtLine);
        if (!mutedAt) {
            EXPECT_FALSE(c.isMuted());
            continue;
        }
        EXPECT_TRUE(c.isMuted());
        advance(60000);
        EXPECT_FALSE(c.isMuted());
        EXPECT_EQ(c.muteTimer, 0u);
    }
}

TEST_F(ClientInfoTest, TeamChangeFloodMutesForTwoMinutes) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    EXPECT_FALSE(c.checkTeamChangeFlood());
    advance(4000);
    // The first change has nothing before it, so this 4 s gap is the first short one.
    EXPECT_FALSE(c.checkTeamChangeFlood());
    advance(4000);
    EXPECT_TRUE(c.checkTeamChangeFlood()); // second change under 5 s
    // 119 s and then 1 s more bring the mute to exactly 120 s, where it is over.
    advance(119000);
    EXPECT_TRUE(c.isMuted());
    advance(1000);
    EXPECT_FALSE(c.isMuted());
    c.permanentMute = 1;
    EXPECT_TRUE(c.isMuted());

    GameClientInfo slow(2, &realTimer, &gameTimer);
    int mutedAt = 0;
    // Gaps of 10 s are too long for the 5 s rule, so only the 15 s rule is at work: the gaps
    // before changes 2 to 5 make its four.
    for (int change = 1; change <= 6 && !mutedAt; ++change) {
        if (slow.checkTeamChangeFlood()) mutedAt = change;
        advance(10000);
    }
    EXPECT_EQ(mutedAt, 5); // four changes under 15 s after the first
    slow.cancelMuteTimer();
    EXPECT_FALSE(slow.isMuted());
}

TEST_F(ClientInfoTest, PingDriftIsReportedOnceAndTheReferenceTakenAnew) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    // The clocks start apart on purpose: 110000 against 17777 at the first ping is no drift,
    // because what counts is a change in the difference. The fourth ping brings it from 92223 to
    // 84223 and is reported. The last two keep 84223 without a report, so that has become the
    // reference.
    uint32_t hostSend = 100000, clientClock = 7777;
    struct Step {
        uint32_t roundTrip;
        int32_t clientAhead; // ms the client's clock gained since the last ping
        bool report;
    } steps[] = {{40, 0, false},   {30, 0, false}, {50, 3000, false},
                 {40, 5000, true}, {40, 0, false}, {40, 0, false}};
    for (const Step& s : steps) {
        hostSend += 10000;
        clientClock += 10000 + static_cast<uint32_t>(s.clientAhead);
        EXPECT_EQ(c.recordPing(s.roundTrip, hostSend, clientClock), s.report);
    }
    // A clock running 31 s behind is caught as well.
    clientClock -= 31000;
    hostSend += 10000;
    clientClock += 10000;
    EXPECT_TRUE(c.recordPing(40, hostSend, clientClock));
    EXPECT_TRUE(logFile.has("(40, "));
}

TEST_F(ClientInfoTest, PingPauseAndTimeouts) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    c.setName("Liisa");
    EXPECT_FALSE(c.pingTimedOut()); // no ping check
    c.pingState = 1;
    // True but not counted, as the 0 in pingTimeouts below shows.
    EXPECT_TRUE(c.pingTimedOut()); // no pause yet: a ping is due
    c.pingAnswered();
    EXPECT_EQ(c.pingState, 2);
    EXPECT_FALSE(c.pingTimedOut());
    // The pause after an answer lasts 3 s, and in state 2 its end just means that the next ping is
    // due.
    advance(3000);
    EXPECT_TRUE(c.pingTimedOut());
    EXPECT_EQ(c.pingTimeouts, 0);
    // The pause has still run out; the state alone turns the same check into a counted and logged
    // timeout.
    c.pingState = 1; // a ping went out and no answer came
    EXPECT_TRUE(c.pingTimedOut());
    EXPECT_EQ(c.pingTimeouts, 1);
    EXPECT_TRUE(logFile.has("Ping timeout in client:"));
}

TEST_F(ClientInfoTest, SpeedCheckAgainstTheWalkingLimit) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    c.setName("Juoksija");
    EXPECT_TRUE(c.checkSpeed(1000000, 0)); // unarmed
    c.speedArmed = 1;
    c.speedX = 0;
    c.speedY = 0;
    c.speedTime = platform::clock_tick_ms();
    c.speedAllowance = 0;
    advance(1000);
    // 1000 ms: 1000 x 0.725 x 1.05 = 761.25 units.
    EXPECT_TRUE(c.checkSpeed(600, 450));  // 750
    EXPECT_TRUE(c.checkSpeed(610, 450));  // 758
    EXPECT_FALSE(c.checkSpeed(620, 450)); // 766
    EXPECT_TRUE(logFile.has("Spead Cheat Detected: Juoksija"));
    EXPECT_TRUE(logFile.has("inaccuracy: 0"));
    // The allowance is added to the elapsed time, so the 766 units refused above now pass.
    c.speedAllowance = 500; // 1500 ms: 1141.9 units
    EXPECT_TRUE(c.checkSpeed(620, 450));
}

TEST_F(ClientInfoTest, LoadingWatchdogReportsAStuckLoaderOnce) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    c.gameState = 1;
    c.startLoadingWatchdog();
    // Exactly 60 s is still in time; the report comes after that, and once for each start.
    advance(60000);
    EXPECT_FALSE(c.isLoadingStuck());
    advance(100);
    EXPECT_TRUE(c.isLoadingStuck());
    EXPECT_FALSE(c.isLoadingStuck());
    c.startLoadingWatchdog();
    advance(70000);
    // Leaving state 1 ends the watch although 70 s have gone by, and the timer is given back.
    c.gameState = 2;
    EXPECT_FALSE(c.isLoadingStuck());
    EXPECT_EQ(c.watchdog, 0u);
    EXPECT_EQ(realTimer.usedCount(), 0);
}

TEST_F(ClientInfoTest, TimersGoWithTheRecord) {
    {
        GameClientInfo c(1, &realTimer, &gameTimer);
        c.pingState = 1;
        c.pingAnswered();
        c.startLoadingWatchdog();
        // Four lines in one tick have three gaps of 0 ms, enough to start the mute. Ping pause,
        // watchdog and mute are the three timers counted below.
        for (int i = 0; i < 4; ++i)
            c.checkChatFlood();
        EXPECT_EQ(realTimer.usedCount(), 2);
        EXPECT_EQ(gameTimer.usedCount(), 1);
    }
    EXPECT_EQ(realTimer.usedCount(), 0);
    EXPECT_EQ(gameTimer.usedCount(), 0);
}

TEST_F(ClientInfoTest, HostProfileKeepsDigestsNotTexts) {
    GameClientInfo c(1, &realTimer, &gameTimer);
    c.kind = CLIENT_KIND_HOST;
    HostProfileSource p;
    p.name = "Isanta";
    p.onlineState = 11;
    p.accountLogin = "host@example.org";
    p.accountText1 = "piece";
    p.accountText2 = "second";
    c.copyHostProfile(p);
    EXPECT_STREQ(c.profile.name, "Isanta");
    EXPECT_EQ(c.profile.onlineState, 11);
    SHA1 sha;
    EXPECT_STREQ(c.profile.accountDigest, sha.hexDigestOfText("host@example.org"));
    // The password digest covers the two texts joined with nothing between them. The reset keeps
    // the login hashed before out of it.
    sha.reset();
    EXPECT_STREQ(c.profile.passwordDigest, sha.hexDigestOfText("piecesecond"));
}

TEST(PlayerSeat, RodSetupReadsTheFourGroups) {
    PlayerSeat seat(12, 0x0A000001, 99, nullptr);
    int32_t a = 0, b = 0, c = 0, d = 0;
    seat.getRodSetup(2, &a, &b, &c, &d);
    EXPECT_EQ(a, 255);
    EXPECT_EQ(d, 255);
    EXPECT_EQ(seat.selectedRod, 255);
    EXPECT_EQ(seat.flag, 0);
    seat.rods[0][2] = 1;
    seat.rods[1][2] = 9;
    seat.rods[2][2] = 4;
    seat.rods[3][2] = 6;
    seat.getRodSetup(2, &a, &b, &c, &d);
    // One number checks the four groups and their order at once, as each value is a single digit.
    EXPECT_EQ(a * 1000 + b * 100 + c * 10 + d, 1946);
    // Index 4 is out of range and gives -1, distinct from the 255 of a seat not yet filled in.
    seat.getRodSetup(4, &a, &b, &c, &d);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(d, -1);
}
