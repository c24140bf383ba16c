// Registration on a loopback host: every REGISTER_RESP type, the challenge,
// what a connection may send before it is accepted, a header that names
// another player's slot, and wrong passwords that ban the guessing address.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/start_options.h"
#include "host_test_support.h"
#include "net/messages/lobby_messages.h"

namespace {

// One row of the table below. setUp changes the running host before the peer connects, change
// edits the peer's request just before it is sent, and type is the answer the host must give. A
// row that needs neither step passes the nothing and keep lambdas.
struct RegisterCase {
    const char* name;
    std::function<void(HostWorld&, TestHost&)> setUp;
    std::function<void(RegisterRequest&)> change;
    // The slot named in the request's header. A newcomer has none and sends 0; the row that sends
    // 3 is refused with REGISTER_HAS_INDEX although its request is otherwise unchanged.
    int32_t index;
    uint32_t type;
};

// Every row runs against its own HostWorld and TestHost, so a ban, password or local player set up
// by one row cannot decide the answer of the next. Rows that expect a refusal change as little as
// they can, so that the reason under test is the one that answers.
TEST(HostRegistration, AnswerTypes) {
    auto nothing = [](HostWorld&, TestHost&) {};
    auto keep = [](RegisterRequest&) {};
    const RegisterCase cases[] = {
        {"accepted", nothing, keep, 0, REGISTER_OK},
        {"header with a slot", nothing, keep, 3, REGISTER_HAS_INDEX},
        {"newer protocol", nothing, [](RegisterRequest& r) { r.protocolLevel = 54; }, 0,
         REGISTER_CLIENT_NEWER},
        {"older protocol", nothing, [](RegisterRequest& r) { r.protocolLevel = 52; }, 0,
         REGISTER_CLIENT_OLDER},
        {"below the minimum version",
         [](HostWorld&, TestHost&) {
             // This option is global and outlives the row's host, so the loop empties it again
             // after the answer. With the minimum at 1.8.0 the request's v1.7.9 is too old, even
             // though its protocol level is left alone.
             std::snprintf(g_startOptions.hostMinClientVersion,
                           sizeof g_startOptions.hostMinClientVersion, "1.8.0");
         },
         [](RegisterRequest& r) { std::snprintf(r.version, sizeof r.version, "v1.7.9"); }, 0,
         REGISTER_CLIENT_OLDER},
        {"wrong game password", [](HostWorld&, TestHost& h) { h.setGamePassword("Secret"); },
         [](RegisterRequest& r) { std::snprintf(r.joinPassword, 20, "secret"); }, 0,
         REGISTER_WRONG_PASSWORD},
        {"right game password", [](HostWorld&, TestHost& h) { h.setGamePassword("Secret"); },
         [](RegisterRequest& r) { std::snprintf(r.joinPassword, 20, "Secret"); }, 0, REGISTER_OK},
        {"spectators not allowed", nothing,
         [](RegisterRequest& r) { std::snprintf(r.name, 50, "SPECTATOR 1"); }, 0,
         REGISTER_NO_SPECTATORS},
        {"wrong spectator password",
         [](HostWorld& w, TestHost&) { w.settings.SpectatorPassword.assign("look"); },
         [](RegisterRequest& r) {
             // The name makes this a spectator whatever its case: SPECTATOR, Spectator and
             // spectator all appear in these rows. The password is compared with case, so Look
             // does not match look.
             std::snprintf(r.name, 50, "Spectator 1");
             std::snprintf(r.joinPassword, 20, "Look");
         },
         0, REGISTER_WRONG_SPECTATOR_PASSWORD},
        {"spectator", [](HostWorld& w, TestHost&) { w.settings.SpectatorPassword.assign("look"); },
         [](RegisterRequest& r) {
             std::snprintf(r.name, 50, "spectator 1");
             std::snprintf(r.joinPassword, 20, "look");
         },
         0, REGISTER_SPECTATOR},
        {"spectator too old",
         [](HostWorld& w, TestHost&) { w.settings.SpectatorPassword.assign("look"); },
         [](RegisterRequest& r) {
             // The password is right here, so the version alone causes the refusal. The limit
             // belongs to spectators: this row sets no hostMinClientVersion, and an ordinary
             // player joins with v1.7.0 in the bookkeeping test at the end.
             std::snprintf(r.name, 50, "Spectator 1");
             std::snprintf(r.joinPassword, 20, "look");
             std::snprintf(r.version, 20, "v1.9.1");
         },
         0, REGISTER_CLIENT_OLDER},
        {"account flag 2", nothing, [](RegisterRequest& r) { r.online = 2; }, 0,
         REGISTER_BAD_ACCOUNT_FLAG},
        {"banned address", [](HostWorld&, TestHost& h) { h.addBan("127.0.0.1", 60, "Old", "", 0); },
         keep, 0, REGISTER_BANNED},
        {"banned account",
         [](HostWorld&, TestHost& h) {
             // The ban's address is not the peer's loopback address, so only the account digest
             // can match. The request has to carry the same 40 characters, and the 41 given to
             // snprintf leaves room for the terminator.
             h.addBan("10.0.0.9", 60, "Old", "0123456789abcdef0123456789abcdef01234567", 0);
         },
         [](RegisterRequest& r) {
             std::snprintf(r.mailDigest, 41, "0123456789abcdef0123456789abcdef01234567");
         },
         0, REGISTER_BANNED},
        {"banned machine at level 2",
         [](HostWorld& w, TestHost& h) {
             // Neither the address nor an account digest can match this ban, which leaves the
             // machine number. At BanLevel 2 that is enough to refuse the peer; the next row
             // repeats the same ban at level 1 and expects the peer to be let in.
             w.settings.BanLevel = 2;
             h.addBan("10.0.0.9", 60, "Old", "", 0x1234);
         },
         keep, 0, REGISTER_BANNED},
        {"banned machine at level 1",
         [](HostWorld& w, TestHost& h) {
             w.settings.BanLevel = 1;
             h.addBan("10.0.0.9", 60, "Old", "", 0x1234);
         },
         keep, 0, REGISTER_OK},
        {"name in use", [](HostWorld&, TestHost& h) { h.addLocalPlayer(2, "Ahven", 4, false, ""); },
         [](RegisterRequest& r) { std::snprintf(r.name, 50, "ahven"); }, 0, REGISTER_NAME_IN_USE},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostWorld world;
        TestHost host(world.log.folder);
        ASSERT_TRUE(host.startAndWait());
        c.setUp(world, host);
        HostPeer peer;
        ASSERT_TRUE(peer.connect(host.port()));
        RegisterRequest r = peer.request("Hauki");
        c.change(r);
        EXPECT_EQ(peer.registerAs(host, r, c.index), static_cast<int32_t>(c.type));
        // Emptied by hand because neither world nor host owns it. The check above is an EXPECT,
        // which does not leave the test, so this also runs after a row that got the wrong answer.
        g_startOptions.hostMinClientVersion[0] = 0;
        const bool in = c.type == REGISTER_OK || c.type == REGISTER_SPECTATOR;
        // Slot 1 is the first one a connecting peer gets, so a refusal must leave it empty. That
        // holds in the name in use row too: its local player does not occupy slot 1.
        EXPECT_EQ(host.client(1) != nullptr, in);
        if (in) {
            EXPECT_EQ(peer.slot, 1);
            // The key the peer read from the answer has to be the one in the host's record.
            EXPECT_EQ(static_cast<int32_t>(peer.key), host.client(1)->clientKey);
            EXPECT_EQ(host.client(1)->spectator, c.type == REGISTER_SPECTATOR ? 1 : 0);
            // Being registered is not yet being accepted: the host goes on to challenge players
            // and spectators alike.
            EXPECT_TRUE(peer.await(host, CHALLENGE_REQ));
        }
    }
}

// A live player keeps his name against anyone, his own machine too (two
// programs on one machine are two players); only the place held for his
// lost connection in a running game goes back to him when he registers
// again.
TEST(HostRegistration, OnlyALostPlayersHeldPlaceIsTakenByTheSameName) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer first, second, other;
    ASSERT_TRUE(first.connect(host.port()));
    ASSERT_TRUE(first.join(host, "Kuha"));
    ASSERT_TRUE(other.connect(host.port(), 2));
    EXPECT_EQ(other.registerAs(host, other.request("Kuha")), REGISTER_NAME_IN_USE);
    ASSERT_TRUE(second.connect(host.port()));
    EXPECT_EQ(second.registerAs(host, second.request("Kuha")), REGISTER_NAME_IN_USE);
    host.update();
    ASSERT_NE(host.client(1), nullptr) << "the first player stays";
    // State 2 is a live connection. Further down the same field reads 3 while the host holds the
    // place of a lost one.
    EXPECT_EQ(host.client(1)->connectionState, 2);
    first.drain();
    EXPECT_FALSE(first.closed);

    // In a running game his connection is lost: the host holds his place.
    host.setGamePhase(1);
    first.raw.close();
    // The phase had to be 1 before the connection broke, since a place is held only in a running
    // game. The record must stay in slot 1 and change to state 3, so a null client does not end
    // this wait.
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return host.client(1) && host.client(1)->connectionState == 3;
    }));
    HostPeer third;
    ASSERT_TRUE(third.connect(host.port(), 2));
    EXPECT_EQ(third.registerAs(host, third.request("Kuha")), REGISTER_NAME_IN_USE)
        << "another machine does not take the held place";
    // REGISTER_AGAIN gives the place up but does not let the player in. He has to repeat the
    // request on the same connection, and the test does so once the old record has left slot 1.
    EXPECT_EQ(second.registerAs(host, second.request("Kuha")), REGISTER_AGAIN);
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return host.client(1) == nullptr;
    }));
    EXPECT_EQ(second.registerAs(host, second.request("Kuha")), REGISTER_OK);
}

// A removed player is told why before his connection ends: the reason line,
// then the host's closing.
TEST(HostRegistration, AKickedPlayerIsToldWhy) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer kicked;
    ASSERT_TRUE(kicked.connect(host.port(), 2));
    ASSERT_TRUE(kicked.join(host, "Kiiski"));
    GameClientInfo* c = host.client(kicked.slot);
    ASSERT_NE(c, nullptr);
    // The record is gone from its slot as soon as this returns, so c must not be used afterwards.
    // The connection lasts longer: the updates below deliver the reason line and the closing
    // before the peer sees the end.
    host.removeClient(c, "Player Kiiski is kicked out for 5 minutes! (by Host)");
    EXPECT_EQ(host.client(kicked.slot), nullptr);
    std::vector<uint8_t> closing;
    ASSERT_TRUE(wait_until([&] {
        host.update();
        kicked.drain();
        return kicked.closed;
    }));
    bool told = false;
    for (const PublicChat& line : kicked.chats())
        told = told || line.text == "Player Kiiski is kicked out for 5 minutes! (by Host)";
    EXPECT_TRUE(told);
    EXPECT_TRUE(kicked.take(HOST_CLOSING_MSG, &closing)) << "the host's closing came too";
}

TEST(HostRegistration, ChallengeAnsweredOrBanned) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer good, bad;
    ASSERT_TRUE(good.connect(host.port(), 2));
    ASSERT_TRUE(good.join(host, "Made", "v1.9.3 XP"));
    GameClientInfo* c = host.client(good.slot);
    ASSERT_NE(c, nullptr);
    // The version is kept as sent, with the leading v and the text after the number.
    EXPECT_STREQ(c->version, "v1.9.3 XP");
    EXPECT_EQ(c->characterLevel, 2);
    EXPECT_TRUE(good.await(host, HOST_FLAGS_MSG));

    ASSERT_TRUE(bad.connect(host.port(), 3));
    ASSERT_EQ(bad.registerAs(host, bad.request("Lahna")), REGISTER_OK);
    // Passing false gives a wrong answer to the challenge. Registration itself had succeeded, so
    // the host has a record to remove as well as a connection to close, and the wait asks for
    // both.
    ASSERT_TRUE(bad.answerChallenge(host, false));
    ASSERT_TRUE(wait_until([&] {
        host.update();
        bad.drain();
        return bad.closed && host.client(bad.slot) == nullptr;
    }));
    EXPECT_TRUE(host.isBanned("127.0.0.3", "", 0));
    ASSERT_EQ(host.bans().entries.size(), 1u);
    EXPECT_EQ(host.bans().entries[0]->minutesLeft, 5);
    // And the ban is on disk.
    BanList saved;
    // Loaded into a separate list while the host is still running, so the ban must have been
    // written when it was made and not at shutdown.
    ASSERT_TRUE(saved.load(host.banFilePath));
    ASSERT_EQ(saved.entries.size(), 1u);
    EXPECT_STREQ(saved.entries[0]->address, "127.0.0.3");

    // A new connection from the same address, because the host closed the earlier one. The refusal
    // now comes at registration, before any challenge.
    HostPeer again;
    ASSERT_TRUE(again.connect(host.port(), 3));
    EXPECT_EQ(again.registerAs(host, again.request("Lahna")), REGISTER_BANNED);
}

TEST(HostRegistration, OnlyJoiningMessagesPassBeforeAcceptance) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    host.addLocalPlayer(0, "Isäntä", 0, true, "");
    HostPeer peer, listener;
    // The listener is fully accepted and receives public chat, so its messages show which of the
    // other peer's lines the host passed on.
    ASSERT_TRUE(listener.connect(host.port(), 2));
    ASSERT_TRUE(listener.join(host, "Kuuntelija"));

    ASSERT_TRUE(peer.connect(host.port(), 3));
    // No record yet: a chat line and a status are logged and dropped.
    peer.chat("before registering");
    peer.send(value_message_write(CLIENT_STATUS_MSG, 1));
    // The test waits for the log line before it registers. Otherwise the host might handle the
    // early messages only after the record exists, and the case without a record would go
    // untested.
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return world.log.text().find("MESSAGE FROM UNREGISTERED CLIENT!") != std::string::npos;
    }));
    ASSERT_EQ(peer.registerAs(host, peer.request("Särki")), REGISTER_OK);
    // Registered, challenge not answered: still not a chat line.
    peer.chat("before the challenge");
    ASSERT_TRUE(peer.answerChallenge(host));
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return host.client(peer.slot)->challengeAnswered;
    }));
    peer.chat("accepted");
    ASSERT_TRUE(wait_until([&] {
        host.update();
        listener.drain();
        // The line "accepted" is the end marker. The loop reads the listener's chat from the start
        // and stops there, so either of the early lines standing before it fails the test.
        for (const PublicChat& line : listener.chats()) {
            EXPECT_NE(line.text, "before registering");
            EXPECT_NE(line.text, "before the challenge");
            if (line.text == "accepted") return true;
        }
        return false;
    }));
}

TEST(HostRegistration, HeaderNamingAnotherSlotIsDropped) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer victim, spoofer;
    ASSERT_TRUE(victim.connect(host.port(), 2));
    ASSERT_TRUE(victim.join(host, "Uhri"));
    ASSERT_TRUE(spoofer.connect(host.port(), 3));
    ASSERT_TRUE(spoofer.join(host, "Huijari"));
    // A known starting value: CLIENT_STATUS_MSG with 1 would turn augerChoice to 1 in whichever
    // record it reached.
    host.client(victim.slot)->augerChoice = 0;

    // The last argument replaces the sender's own slot in the header, so the message claims to
    // come from the victim.
    spoofer.send(value_message_write(CLIENT_STATUS_MSG, 1), false, victim.slot);
    // Waiting for the log line proves that the host has handled the message. Without it the zeros
    // below could simply mean that nothing had arrived yet.
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return world.log.has("names client");
    }));
    EXPECT_EQ(host.client(victim.slot)->augerChoice, 0);
    EXPECT_EQ(host.client(spoofer.slot)->augerChoice, 0);
    // The same message under its own slot does change its own record.
    spoofer.send(value_message_write(CLIENT_STATUS_MSG, 1));
    // This shows that the message does write augerChoice, so the unchanged values above come from
    // the dropped header and not from a message without effect.
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return host.client(spoofer.slot)->augerChoice == 1;
    }));
    EXPECT_EQ(host.client(victim.slot)->augerChoice, 0);
}

TEST(HostRegistration, FiveWrongPasswordsBanTheAddress) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    host.setGamePassword("avanto");
    // The guess that reaches the limit is told the ban and its minutes.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each guess uses a new peer and connection, so the host has to count by address. Attempts
        // 0 to 3 are answered as wrong passwords, and attempt 4, the fifth, as a ban.
        HostPeer guesser;
        ASSERT_TRUE(guesser.connect(host.port(), 4));
        RegisterRequest r = guesser.request("Arvaaja");
        std::snprintf(r.joinPassword, sizeof r.joinPassword, "guess%d", attempt);
        EXPECT_EQ(guesser.registerAs(host, r),
                  attempt < 4 ? REGISTER_WRONG_PASSWORD : REGISTER_BANNED)
            << attempt;
        // In a ban refusal the rejoinKey field carries the minutes left, here the full 5.
        if (attempt == 4) EXPECT_EQ(guesser.lastAnswer.rejoinKey, 5u);
    }
    HostPeer right;
    ASSERT_TRUE(right.connect(host.port(), 4));
    RegisterRequest r = right.request("Arvaaja");
    std::snprintf(r.joinPassword, sizeof r.joinPassword, "avanto");
    // The right password does not lift the ban. The minutes may have dropped from 5 to 4 since it
    // was made, so both values are accepted.
    EXPECT_EQ(right.registerAs(host, r), REGISTER_BANNED);
    EXPECT_GE(right.lastAnswer.rejoinKey, 4u);
    EXPECT_LE(right.lastAnswer.rejoinKey, 5u);
    // Another address is not held back.
    HostPeer other;
    ASSERT_TRUE(other.connect(host.port(), 5));
    r = other.request("Toinen");
    std::snprintf(r.joinPassword, sizeof r.joinPassword, "avanto");
    EXPECT_EQ(other.registerAs(host, r), REGISTER_OK);
    // No password reaches the log.
    EXPECT_EQ(world.log.text().find("avanto"), std::string::npos);
    // The prefix covers all five passwords, guess0 to guess4.
    EXPECT_EQ(world.log.text().find("guess"), std::string::npos);
}

} // namespace

namespace {

TEST(HostRegistration, QualifiedPlayerAndHostStatusReachTheirClients) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer first, second;
    ASSERT_TRUE(first.connect(host.port(), 2));
    ASSERT_TRUE(first.join(host, "Eka"));
    ASSERT_TRUE(second.connect(host.port(), 3));
    ASSERT_TRUE(second.join(host, "Toka"));
    // sendEndOwnGame looks its client up by humanIndex and not by slot. The two clients get
    // different numbers, so the call with 5 must reach the second player alone.
    host.client(first.slot)->humanIndex = 4;
    host.client(second.slot)->humanIndex = 5;
    host.sendEndOwnGame(5);
    std::vector<uint8_t> message;
    ASSERT_TRUE(second.await(host, END_OWN_GAME_MSG, &message));
    EXPECT_NE(message[6], 0) << "acknowledged";
    EXPECT_EQ(host.client(second.slot)->endedOwnGameSent, 1);
    EXPECT_EQ(host.client(first.slot)->endedOwnGameSent, 0);
    first.inbox.clear();
    host.sendHostStatusAll();
    // The status goes to everyone after the end message went out. Waiting for it gives a stray
    // END_OWN_GAME_MSG time to reach the first player before the inbox is searched.
    EXPECT_TRUE(first.await(host, HOST_STATUS_MSG));
    EXPECT_TRUE(second.await(host, HOST_STATUS_MSG));
    for (const auto& p : first.inbox)
        EXPECT_NE(payload_id(p), END_OWN_GAME_MSG);
}

} // namespace

namespace {

TEST(HostRegistration, ShowFlagsGoOutOnlyWhenTheyChange) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer peer;
    ASSERT_TRUE(peer.connect(host.port(), 2));
    ASSERT_TRUE(peer.join(host, "Eka"));
    ASSERT_TRUE(peer.await(host, HOST_FLAGS_MSG));
    // These are the values already in force, so nothing should go out. Had this call sent a
    // message, the next one read would give 1 for names instead of the 0 set by the second call.
    host.setShowFlags(1, 1);
    host.setShowFlags(0, 1);
    std::vector<uint8_t> flags;
    ASSERT_TRUE(peer.await(host, HOST_FLAGS_MSG, &flags));
    // Set to 9, which neither call uses, so a reader that left them untouched would be noticed.
    uint8_t names = 9, teams = 9;
    ASSERT_EQ(host_flags_read(flags.data(), flags.size(), &names, &teams), MESSAGE_OK);
    EXPECT_EQ(names, 0);
    EXPECT_EQ(teams, 1);
    EXPECT_FALSE(peer.await(host, HOST_FLAGS_MSG, nullptr, 200));
}

TEST(HostRegistration, ExitTimerRunsOutAfterFiveSeconds) {
    HostWorld world;
    TestHost host(world.log.folder);
    EXPECT_FALSE(host.exitTimerDone());
    host.startExitTimer();
    // The test moves the clock itself instead of sleeping: 4900 ms is still short of the five
    // seconds, and 200 more makes 5100. The host need not be started for the timer to run.
    world.advance(4900);
    EXPECT_FALSE(host.exitTimerDone());
    world.advance(200);
    EXPECT_TRUE(host.exitTimerDone());
}

} // namespace

namespace {

TEST(HostRegistration, CompetitionBookkeepingOfTheClients) {
    HostWorld world;
    world.settings.SpectatorPassword.assign("look");
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer player, watcher, waiting;
    ASSERT_TRUE(player.connect(host.port(), 2));
    ASSERT_TRUE(player.join(host, "Pelaaja", "v1.9.3 XP"));
    ASSERT_TRUE(watcher.connect(host.port(), 3));
    RegisterRequest r = watcher.request("Spectator 7");
    std::snprintf(r.joinPassword, sizeof r.joinPassword, "look");
    ASSERT_EQ(watcher.registerAs(host, r), REGISTER_SPECTATOR);
    ASSERT_TRUE(waiting.connect(host.port(), 4));
    ASSERT_TRUE(waiting.join(host, "Odottaja", "v1.7.0"));
    GameClientInfo* p = host.client(player.slot);
    GameClientInfo* s = host.client(watcher.slot);
    GameClientInfo* w = host.client(waiting.slot);
    p->inGame = s->inGame = 1;
    // The client with v1.7.0 decides both answers: it is older than 1.8.0 but not older than
    // 1.6.0. It counts although the test never puts it in the game. The limit is written without
    // the leading v that clients send.
    EXPECT_TRUE(host.hasClientOlderThan("1.8.0"));
    EXPECT_FALSE(host.hasClientOlderThan("1.6.0"));

    // Loading: a finished client moves on only while a game is on.
    p->gameState = s->gameState = 1;
    p->loadingPercent = 100;
    // This is more than a question: it also moves clients whose loading has reached 100. With no
    // game on, the player falls back to state 0 with his percentage cleared; in phase 1 the same
    // call takes both clients to state 2 and returns true.
    EXPECT_FALSE(host.allClientsInState(2));
    EXPECT_EQ(p->gameState, 0);
    EXPECT_EQ(p->loadingPercent, 0);
    host.setGamePhase(1);
    p->gameState = 1;
    p->loadingPercent = s->loadingPercent = 100;
    EXPECT_TRUE(host.allClientsInState(2));

    p->gameState = s->gameState = 6;
    std::vector<GameClientInfo*> spectators;
    // Both clients are in state 6, yet only the watcher is listed. The list holds the host's own
    // records, so the pointer equals s.
    EXPECT_EQ(host.listSpectators(&spectators), 1);
    ASSERT_EQ(spectators.size(), 1u);
    EXPECT_EQ(spectators[0], s);

    EXPECT_TRUE(host.anyPlayerChanged());
    p->changed = s->changed = 0;
    EXPECT_FALSE(host.anyPlayerChanged());

    // Joins are counted under the name and the number together, so two calls with the same pair
    // give 2.
    host.countJoin("Pelaaja", 5);
    host.countJoin("Pelaaja", 5);
    EXPECT_EQ(host.joinCount("Pelaaja", 5), 2);
    p->speedWarnings = 1;
    p->endedOwnGameSent = 1;
    // The reset clears the fields and the join counts but keeps the client records, which is why p
    // can still be read below.
    host.resetClientsForNewGame();
    EXPECT_EQ(p->gameState, 0);
    EXPECT_EQ(p->speedWarnings, 0);
    EXPECT_EQ(p->endedOwnGameSent, 0);
    EXPECT_EQ(host.joinCount("Pelaaja", 5), 0);
}

} // namespace
