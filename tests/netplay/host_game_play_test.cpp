// A hosted competition with two scripted peers on loopback: the start in
// step (reset, 100 %, start positions, start), walks and actions relayed to
// the others only, a catch counted once per bite, the clock, leaving the
// lake and coming back as a late joiner, the loading watchdog and the
// recipient sets with their version gates; a player's drilling on the
// host's copy of his human, with the host's word at its end.
#include <gtest/gtest.h>

#include <cstring>

#include "../lake/lake_life_env.h"
#include "career/cups/cup.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/game_clock.h"
#include "core/list.h"
#include "core/message_router.h"
#include "core/string_list.h"
#include "core/thread_task.h"
#include "host_game_fixture.h"
#include "host_test_support.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "net/messages/game_messages.h"
#include "net/messages/intermediate_results.h"
#include "net/messages/lobby_messages.h"
#include "people/animal_net.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "platform/window.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"
#include "session/participants.h"
#include "session/player.h"
#include "sound/sound_emitters.h"

namespace {

// Reads the first 32-bit value of a message, which stands at byte 12; a second one follows at 16,
// as the clock test shows. Only for messages that begin with a plain value: walks, actions and
// other structured bodies have readers of their own.
uint32_t value_at(const std::vector<uint8_t>& p) {
    return payload_u32(p, 12);
}

// A running host with its own player Isanta and two peers, Aino and Beata, who are seated but not
// yet on the ice. Tests that need a running game call startTogether first; the others set phases
// and states by hand. The host is released in TearDown and not left to the destructor, since lakes
// is declared after it and would otherwise be destroyed before it.
class HostGamePlay : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        set_installation_folder(PV2_GAME_DIR);
        // Cleared after the folder has changed, here and in TearDown, so that no path found under
        // the former folder is used again.
        content_path_cache_clear();
        platform::message_box_set_answer(platform::IDOK);
        hier_anim_registry_create();
        host = std::make_unique<TestHost>(world.log.folder);
        g_gameServer = host.get();
        ASSERT_TRUE(host->startAndWait());
        host->addLocalPlayer(CLIENT_KIND_HOST, "Isanta", 0, true, "");
        host->setHostLakes(lakes.list);
        // The claims must be in place before the peer connects, because joining includes the
        // host's challenge about lakes.
        for (HostPeer* p : {&a, &b}) {
            p->lakes = lakes.claimed();
            ASSERT_TRUE(p->connect(host->port()));
        }
        ASSERT_TRUE(a.join(*host, "Aino"));
        ASSERT_TRUE(b.join(*host, "Beata"));
        // Both must be in the game before host_game_begin loads the participants. That gives three
        // humans (Isanta, Aino, Beata), the number startTogether expects in the start positions.
        ASSERT_TRUE(host->moveWaitingPlayersIn(0, 0));

        host_game_begin(*host, false);
    }
    // Takes down in the reverse of the order of use: links off, host gone, global pointer cleared,
    // and only then the game, humans and lake that the host worked on. The message box and the
    // folder are process-wide, so they are put back for the next test.
    void TearDown() override {
        host_game_unlink(*host);
        host.reset();
        g_gameServer = nullptr;
        host_game_end();
        platform::message_box_take_shown();
        platform::message_box_set_answer(0);
        set_installation_folder(nullptr);
        content_path_cache_clear();
    }
    // Looked up by slot on each call. The result is null once the host has given the client up, so
    // a test that loses a peer must note what it needs beforehand.
    GameClientInfo* info(HostPeer& p) { return host->client(p.slot); }
    // Goes through the client's humanIndex, so it follows the seat the host gave him and not the
    // order in which the peers joined.
    human* humanOf(HostPeer& p) { return g_humanList->get(info(p)->humanIndex); }

    // Reset, 100 %, start positions and their answers, the start.
    void startTogether() {
        // Each phase waits for the clients' states: 100 % loaded brings state 2, the answer to the
        // start positions state 5, and the start state 6. Phase 2 must not begin before both are
        // in 2, nor phase 3 before both are in 5. A failed ASSERT leaves only this helper, so a
        // caller that goes on to use the game checks HasFatalFailure.
        host->setGamePhase(1);
        host->sendResetGame();
        for (HostPeer* p : {&a, &b}) {
            ASSERT_TRUE(p->await(*host, RESET_GAME_MSG));
            p->send(value_message_write(LOADING_PROGRESS_MSG, 100));
        }
        // The peers' answers take effect only while the host is stepped, so the condition itself
        // calls update.
        ASSERT_TRUE(wait_until([&] {
            host->update();
            return host->allClientsInState(2);
        }));
        host->setGamePhase(2);
        host->sendBirdsTo(nullptr);
        host->sendInitPositionsAll();
        for (HostPeer* p : {&a, &b}) {
            std::vector<uint8_t> positions;
            ASSERT_TRUE(p->await(*host, SET_INIT_POSITIONS_REQ, &positions));
            SetInitPositions read;
            ASSERT_EQ(set_init_positions_read(positions.data(), positions.size(), &read),
                      MESSAGE_OK);
            EXPECT_EQ(read.humans.size(), 3u);
            EXPECT_EQ(read.weather.size(), 1u); // no changes: the still block
            p->send(header_message_write(SET_INIT_POSITIONS_RESP));
        }
        ASSERT_TRUE(wait_until([&] {
            host->update();
            return host->allClientsInState(5);
        }));
        host->setGamePhase(3);
        host->startGameAll();
        for (HostPeer* p : {&a, &b}) {
            std::vector<uint8_t> start;
            ASSERT_TRUE(p->await(*host, GAME_START_MSG, &start));
            EXPECT_EQ(info(*p)->gameState, 6);
        }
    }
    // Steps the host for a while and reports whether a message of the id
    // reached the peer.
    bool receives(HostPeer& p, uint16_t id, std::vector<uint8_t>* out = nullptr) {
        // A message that is found is taken out of the inbox, so two calls in a row give two
        // different messages. An expected absence costs the whole wait and shows only that nothing
        // came within it.
        return p.await(*host, id, out, 400);
    }

    HostWorld world;
    std::unique_ptr<TestHost> host;
    HostPeer a, b;
    HostLakeList lakes;
};

TEST_F(HostGamePlay, TwoPeersStartTogetherAndEachWalkReachesOnlyTheOther) {
    startTogether();
    ASSERT_GE(info(a)->humanIndex, 0);
    ASSERT_NE(info(a)->humanIndex, info(b)->humanIndex);
    WalkBody walk;
    walk.human = 77; // a wrong index: the host uses the sender's own
    walk.heading = 90;
    walk.points = {{1000, 1000}, {1200, 1000}, {1400, 1100}};
    a.send(walk_write(walk));
    std::vector<uint8_t> got;
    ASSERT_TRUE(receives(b, PLAYER_COMMAND_WALK_MSG, &got));
    WalkBody read;
    ASSERT_EQ(walk_read(got.data(), got.size(), &read), MESSAGE_OK);
    EXPECT_EQ(read.human, info(a)->humanIndex);
    EXPECT_EQ(read.points.size(), 3u);
    // Asked after b has his copy: by then the host has handled the walk, so an echo to the sender
    // would have been sent too.
    EXPECT_FALSE(receives(a, PLAYER_COMMAND_WALK_MSG));
    // A client between its answer and the start gets nothing.
    info(b)->gameState = 5;
    // The same walk reached b a moment ago in state 6, so it is the changed state that holds it
    // back.
    a.send(walk_write(walk));
    EXPECT_FALSE(receives(b, PLAYER_COMMAND_WALK_MSG));
}

TEST_F(HostGamePlay, ActionsAreAcknowledgedOnlyForTheirCodes) {
    startTogether();
    // A host human's actions go to both: code 22 acknowledged, 21 not.
    host->relayPlayerAction(0, 22, 0, -1, 0, 0, 0, -1);
    host->relayPlayerAction(0, 21, 0, -1, 0, 0, 0, -1);
    std::vector<uint8_t> first, second;
    // Messages arrive in the order they were relayed, so the first is code 22 and the second 21.
    // Byte 6 of the header is the mark that asks for an acknowledgement.
    ASSERT_TRUE(receives(b, PLAYER_COMMAND_ACTION_MSG, &first));
    ASSERT_TRUE(receives(b, PLAYER_COMMAND_ACTION_MSG, &second));
    EXPECT_NE(first[6], 0);
    EXPECT_EQ(second[6], 0);
    EXPECT_TRUE(receives(a, PLAYER_COMMAND_ACTION_MSG));
}

TEST_F(HostGamePlay, ACatchCountsOnceAndItsReplayIsRefused) {
    startTogether();
    human* h = humanOf(a);
    ASSERT_NE(h, nullptr);
    // The bite is put straight into the host's records, as if it had been granted, because the
    // fixture's lake has no fish. The peer then has to name the biteId the host gave it.
    HumanBiteRecord* r = h->new_bite_record();
    r->bite.curve = &g_lake->fish.biteCurves[1];
    r->bite.curveNumber = 1;
    r->bite.species = 3;
    r->bite.setWeight(850);
    int32_t time = -1;
    // Finds the first moment at which the curve pulls at least as hard as the record's threshold,
    // and turns the sample into a time. With sample 4, startOffset 10 and timeDivisor 20 that is
    // (4 + 10) * 20 = 280. If no sample is strong enough, time stays -1 and the next check stops
    // the test.
    for (int32_t s = 0; s < BITE_CURVE_SAMPLES && time < 0; ++s)
        if (r->bite.curve->pullAt(s) >= r->threshold) time = (s + r->startOffset) * r->timeDivisor;
    ASSERT_GE(time, 0);
    BiteCatchBody c;
    c.human = info(a)->humanIndex;
    c.biteId = r->biteId;
    c.time = time;
    c.landed = 1;
    // Both lists are added up, so the test does not depend on whether a fish of 850 counts as
    // undersized.
    const int32_t before = (h->bag.counted.count + h->bag.undersized.count);
    a.send(bite_catch_write(c));
    ASSERT_TRUE(wait_until([&] {
        host->update();
        return (h->bag.counted.count + h->bag.undersized.count) == before + 1;
    }));
    a.send(bite_catch_write(c));
    // Nothing is expected to change, so there is no condition to wait for: the host gets 30 steps
    // over at least 150 ms. The log line checked below shows that the second report did arrive and
    // was turned down, and was not merely late.
    for (int i = 0; i < 30; ++i) {
        host->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ((h->bag.counted.count + h->bag.undersized.count), before + 1);
    EXPECT_NE(world.log.text().find("Catch reported again, refused"), std::string::npos);
}

TEST_F(HostGamePlay, JoinGameIsRefusedInTheLastMinute) {
    startTogether();
    // Returns the answer code of one request: 0 granted, 1 not in this game, 2 too little time
    // left, 3 still on the ice. 99 stands for no answer at all, so that a lost message cannot pass
    // for a grant.
    auto ask = [&](HostPeer& p) {
        p.send(header_message_write(JOIN_GAME_REQ));
        std::vector<uint8_t> answer;
        EXPECT_TRUE(receives(p, JOIN_GAME_RESP, &answer));
        return answer.empty() ? 99u : value_at(answer);
    };
    // Still on the ice: already in the game.
    EXPECT_EQ(ask(a), 3u);
    // A player who left has a seat: ten seconds are enough for him.
    a.send(value_message_write(PLAYER_CLOSED_LAKE_MSG, static_cast<uint32_t>(info(a)->humanIndex)));
    // Once b has been told, the host has finished handling a's leaving.
    ASSERT_TRUE(receives(b, PLAYER_CLOSED_LAKE_MSG));
    // Gets past the wait that follows leaving; a request made at once would be answered 5 whatever
    // the clock says.
    world.advance(16000);
    struct Case {
        int32_t clock;
        uint32_t answer;
    };
    // The clock counts hundredths of a second down to the end: 1000 is exactly 10 s and still
    // refused, 1100 is 11 s and granted.
    for (const Case& c : {Case{1000, 2}, Case{1100, 0}}) {
        SCOPED_TRACE(c.clock);
        g_game->clock = c.clock;
        // Each round starts as a player who is off the lake, since a granted request moves him to
        // state 1.
        info(a)->gameState = 0;
        EXPECT_EQ(ask(a), c.answer);
    }
    EXPECT_EQ(info(a)->gameState, 1);
    // Not a player of this game at all.
    info(b)->inGame = 0;
    // Beata is still in state 6, which alone would give 3, so the check for being in the game
    // comes before the check for being on the ice.
    EXPECT_EQ(ask(b), 1u);
}

TEST_F(HostGamePlay, AtStartListsWhoStandsInTheStartAreaOfHisGame) {
    auto atStart = [&](GameClientInfo* who) {
        std::string reply;
        host->runChatCommand(who, "atstart", false, &reply);
        return reply;
    };
    GameClientInfo* me = host->getHostPlayer();
    EXPECT_EQ(atStart(me), "Game not started.");
    startTogether();
    const std::string aino = "[" + std::to_string(info(a)->connectionId) + "] Aino";
    const std::string beata = "[" + std::to_string(info(b)->connectionId) + "] Beata";
    // Everybody starts in the start area, the hosting player first.
    EXPECT_EQ(atStart(me), "List of players at start place:\n[0] Isanta\n" + aino + "\n" + beata);
    // Aino walks out on the ice; Beata is not playing now.
    humanOf(a)->x = humanOf(a)->y = 10000;
    // Her human has not moved from the start area; the state alone takes her off the list.
    info(b)->gameState = 5;
    EXPECT_EQ(atStart(me), "List of players at start place:\n[0] Isanta");
    // A game that started from the lake's second start place counts that one.
    StartArea second = g_lake->startAreas[0];
    second.id = 1;
    second.x0 = second.y0 = 9000;
    second.x1 = second.y1 = 11000;
    g_lake->startAreas.push_back(second);
    g_game->startAreaIndex = 1;
    EXPECT_EQ(atStart(me), "List of players at start place:\n" + aino);
    info(a)->admin = 0;
    EXPECT_EQ(atStart(info(a)), "Command allowed only for the host or admin.");
    // Without the host's lake nobody is counted.
    host->linkedLake = nullptr;
    EXPECT_EQ(atStart(me), "No players at start place.");
}

TEST_F(HostGamePlay, TheClockComesBackWithTheStamp) {
    startTogether();
    g_game->clock = 12345;
    a.send(value_message_write(GAME_TIME_REQ, 4242));
    std::vector<uint8_t> answer;
    ASSERT_TRUE(receives(a, GAME_TIME_RESP, &answer));
    EXPECT_EQ(value_at(answer), 4242u);
    // Compares only the hundredths: 12345 % 100 is 45. The stamp at byte 12 comes back unchanged,
    // and the clock follows it at byte 16.
    EXPECT_EQ(payload_u32(answer, 16) % 100, 45u);
}

TEST_F(HostGamePlay, APlayerWhoLeftTheLakeComesBackAsALateJoiner) {
    startTogether();
    // Noted before he leaves, to prove below that he gets the same human back and not a new one.
    const int32_t index = info(a)->humanIndex;
    a.send(value_message_write(PLAYER_CLOSED_LAKE_MSG, static_cast<uint32_t>(index)));
    std::vector<uint8_t> closed;
    ASSERT_TRUE(receives(b, PLAYER_CLOSED_LAKE_MSG, &closed));
    EXPECT_EQ(static_cast<int32_t>(value_at(closed)), index);
    EXPECT_EQ(info(a)->gameState, 0);
    PlayerSeat* seat = host->findSeat(info(a));
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->flag, 1);
    // Too soon after leaving.
    a.send(header_message_write(JOIN_GAME_REQ));
    std::vector<uint8_t> answer;
    ASSERT_TRUE(receives(a, JOIN_GAME_RESP, &answer));
    EXPECT_EQ(value_at(answer), 5u);
    // 16 s after leaving, the same request that was just answered 5 is granted.
    world.advance(16000);
    a.send(header_message_write(JOIN_GAME_REQ));
    ASSERT_TRUE(receives(a, JOIN_GAME_RESP, &answer));
    ASSERT_EQ(value_at(answer), 0u);
    a.send(value_message_write(LOADING_PROGRESS_MSG, 100));
    // A late joiner gets the start message before he has answered the positions, the other way
    // round from startTogether. He therefore waits in state 4 and goes to 6 with his answer,
    // without passing through 5.
    for (uint16_t id : {ADD_PLAYERS_MSG, SET_INIT_POSITIONS_REQ, GAME_START_MSG})
        ASSERT_TRUE(receives(a, id)) << id;
    EXPECT_EQ(info(a)->gameState, 4);
    EXPECT_EQ(info(a)->humanIndex, index); // the same human again
    EXPECT_TRUE(receives(b, ADD_PLAYERS_MSG));
    a.send(header_message_write(SET_INIT_POSITIONS_RESP));
    ASSERT_TRUE(wait_until([&] {
        host->update();
        return info(a)->gameState == 6;
    }));
}

TEST_F(HostGamePlay, AClientStuckInLoadingIsDroppedAfterAMinute) {
    host->setGamePhase(1);
    host->sendResetGame();
    ASSERT_TRUE(a.await(*host, RESET_GAME_MSG));
    // Beata reports some progress and then stops, while Aino reports none. Both count as stuck, so
    // a percentage below 100 does not save a client.
    b.send(value_message_write(LOADING_PROGRESS_MSG, 40));
    ASSERT_TRUE(wait_until([&] {
        host->update();
        return info(b)->loadingPercent == 40;
    }));
    // 59 s is still within the limit; the 2 s added below make 61 s and drop both peers, but not
    // the hosting player.
    world.advance(59000);
    EXPECT_EQ(host->dropStuckLoaders(), 0);
    world.advance(2000);
    EXPECT_EQ(host->dropStuckLoaders(), 2);
    EXPECT_NE(world.log.text().find("Client disconnect due to loading stuck:"), std::string::npos);
}

TEST_F(HostGamePlay, RecipientSetsByStateAndVersion) {
    GameClientInfo* x = info(a);
    GameClientInfo* y = info(b);
    struct Case {
        int32_t state;
        bool audience;
    };
    // Set 1 is the audience of the running game: states 3, 4 and 6. State 5, between the answer
    // and the start, is left out although it is a higher number than 4, so a plain comparison of
    // states would not do.
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true},
                          {4, true},  {5, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        x->gameState = c.state;
        const auto set = host->recipients(1);
        EXPECT_EQ(std::count(set.begin(), set.end(), x) == 1, c.audience);
        EXPECT_EQ(std::count(set.begin(), set.end(), host->getHostPlayer()), 0); // not in state 6
        // Set 2 goes by being in the game and ignores the state, so x is found in every round. The
        // second argument is left out of the set, as a sender is when his message is passed on.
        const auto players = host->recipients(2, y);
        EXPECT_EQ(std::count(players.begin(), players.end(), x), 1);
        EXPECT_EQ(std::count(players.begin(), players.end(), y), 0);
    }
    x->inGame = 0;
    const auto waiting = host->recipients(2);
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), x), 0);
    // Set 3 also holds clients who are not in the game, but not the web admin.
    const auto all = host->recipients(3);
    EXPECT_EQ(std::count(all.begin(), all.end(), x), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), host->getWebAdmin()), 0);

    // Birds reach 1.7.2 and later; the lure list 1.3.6 and later.
    x->inGame = 1;
    // The loop left x in state 6 and he is back in the game, so only his version can keep a
    // message from him. Each pair of versions is the last one refused and the first one accepted.
    x->setVersion("v1.7.1");
    y->setVersion("v1.7.2");
    const uint8_t body[28] = {};
    g_animalNet.sendBirdSpawn(-1, body, sizeof body);
    EXPECT_TRUE(receives(b, BIRD_SPAWN_MSG));
    EXPECT_FALSE(receives(a, BIRD_SPAWN_MSG));
    const uint8_t areas[4] = {};
    g_gameAreaNet.sendPlanSegments(-1, areas, sizeof areas);
    EXPECT_TRUE(receives(b, PLAN_SEGMENTS_MSG));
    EXPECT_FALSE(receives(a, PLAN_SEGMENTS_MSG));
    x->setVersion("v1.3.5");
    y->setVersion("v1.3.6");
    host->sendLureAvailability({x, y});
    EXPECT_TRUE(receives(b, LURE_AVAILABILITY_MSG));
    EXPECT_FALSE(receives(a, LURE_AVAILABILITY_MSG));
}

TEST_F(HostGamePlay, TheHostStatusFollowsThePhase) {
    host->setTimer(300, "Tauko");
    // What registration sent is not the point here.
    receives(a, 0);
    // The call above waits for an id that is not expected, just to step the host until the earlier
    // messages are in. After the clearing, the next status must come from the change of phase.
    a.inbox.clear();
    host->setGamePhase(3);
    std::vector<uint8_t> status;
    ASSERT_TRUE(receives(a, HOST_STATUS_MSG, &status));
    HostStatusBody read;
    ASSERT_EQ(host_status_read(status.data(), status.size(), &read), MESSAGE_OK);
    EXPECT_EQ(read.kind, 2u);
    EXPECT_EQ(read.seconds, 600u);
    EXPECT_STREQ(read.lake, "Lake 01");
    EXPECT_STREQ(read.hostName, "Isanta");
    // The break timer waits for the lobby and then counts.
    world.advance(10000);
    // No time has run off in phase 3. Back in the lobby the same 10 s bring it from 300 to 290,
    // and world.advance alone does that, with no host step in between.
    EXPECT_EQ(host->breakSeconds, 300);
    a.inbox.clear();
    host->setGamePhase(0);
    ASSERT_TRUE(receives(a, HOST_STATUS_MSG, &status));
    ASSERT_EQ(host_status_read(status.data(), status.size(), &read), MESSAGE_OK);
    EXPECT_EQ(read.kind, 3u);
    EXPECT_STREQ(read.breakText, "Tauko");
    world.advance(10000);
    EXPECT_EQ(host->breakSeconds, 290);
}

} // namespace

namespace {

TEST_F(HostGamePlay, APlayerWhoseConnectionStaysLostLeavesTheLake) {
    startTogether();
    // Index and slot are noted while the client still exists; the host forgets him further down.
    const int32_t index = info(a)->humanIndex;
    const int32_t slot = a.slot;
    // The connection just ends, without the message a player sends when he closes the lake
    // himself.
    a.raw.close();
    ASSERT_TRUE(wait_until([&] {
        host->update();
        return host->client(slot) && host->client(slot)->connectionState == 3;
    }));
    // The place is held for the reconnect wait, then given up.
    world.advance(61000);
    std::vector<uint8_t> closed;
    ASSERT_TRUE(receives(b, PLAYER_CLOSED_LAKE_MSG, &closed));
    EXPECT_EQ(static_cast<int32_t>(value_at(closed)), index);
    EXPECT_EQ(host->client(slot), nullptr);
    // The seat outlives the client under a marked name, with the same flag as after an ordinary
    // leaving.
    const PlayerSeat* seat = host->findSeatByName("<- Aino");
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->flag, 1);
}

TEST_F(HostGamePlay, ALakeByNameAmongTheCommonLakes) {
    // Only the host's entry is renamed, and its name is in single-byte Latin letters: \xe4 is a
    // with two dots. "Lake 03" stays among the peers' claims but no longer matches anything in the
    // host's list.
    auto* e = static_cast<LakeListEntry*>(lakes.list.itemAt(3));
    std::snprintf(e->displayName, sizeof e->displayName, "%s", "P\xe4\xe4j\xe4rvi");
    // The peers registered with the old names: only the host has this one.
    EXPECT_EQ(host->findCommonLake(&lakes.list, "jarvi"), nullptr);
    // A lake is common only when every client in the game has it, so both need the new name.
    for (GameClientInfo* c : {info(a), info(b)})
        c->lakes.push_back(ClientLake{e->displayName, 1.0});
    struct Case {
        const char* text;
        const char* found;
    };
    // The text may stand anywhere in the name, and letter case and the dots on a letter do not
    // count. "lake 0" fits several lakes and gives the first in list order, Lake 00.
    const Case cases[] = {{"lake 0", "Lake 00"},
                          {"ake 41", "Lake 41"},
                          {"jarvi", e->displayName},
                          {"P\xc4\xc4", e->displayName},
                          {"none", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LakeListEntry* got = host->findCommonLake(&lakes.list, c.text);
        if (!c.found)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got ? got->displayName : "", c.found);
    }
    std::vector<LakeListEntry*> common;
    // All 42 again: the renamed lake counts as common now that both peers have it.
    EXPECT_EQ(host->listCommonLakes(&lakes.list, &common), HostLakeList::COUNT);
}

} // namespace

namespace {

TEST_F(HostGamePlay, AFishBagReportIsWrittenOncePerClientAndGame) {
    startTogether();
    const std::vector<uint8_t> report = fish_bag_error_write(nullptr, 0, nullptr, 0, 3);
    a.send(report);
    a.send(report);
    // The second report should have no visible effect, so the host simply gets 40 steps, time
    // enough for both to arrive.
    for (int i = 0; i < 40; ++i) {
        host->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    const std::string log = world.log.text();
    const std::string line = "Player Aino (v1.9.3 XP) reported fish bag mismatch:";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    // The search goes on behind the first hit; a second line would mean that the repeated report
    // was written too.
    EXPECT_EQ(log.find(line, first + line.size()), std::string::npos);
    EXPECT_NE(log.find("Client catch debug count: 3"), std::string::npos);
    EXPECT_EQ(g_fishErrorsThisRun.load(), 1);
    // The counter belongs to the whole process and would carry over into the next test.
    g_fishErrorsThisRun = 0;
    int notices = 0;
    for (const ChatLine& l : host->lines())
        if (l.sender == "Automatic report") ++notices;
    EXPECT_EQ(notices, 1);
}

TEST_F(HostGamePlay, TheEndOfTheGameReachesEveryPlayerAndRebuildsTheSetup) {
    startTogether();
    // Kept only to compare addresses. After the game has ended the old setup must not be read
    // through it.
    const Cup* before = host->gameSetup();
    host->lobbyChanged = 0;
    host->sendAllClosedLake();
    for (HostPeer* p : {&a, &b}) {
        std::vector<uint8_t> closed;
        ASSERT_TRUE(receives(*p, PLAYER_CLOSED_LAKE_MSG, &closed));
        // -1 in place of a human index means that the game is over for everybody, not that one
        // player has left.
        EXPECT_EQ(static_cast<int32_t>(value_at(closed)), -1);
    }
    EXPECT_NE(host->gameSetup(), before);
    EXPECT_EQ(host->lobbyChanged, 1);
    // Nothing more while the host closes.
    host->closing = 1;
    host->sendPlayerClosedLake(-1);
    EXPECT_FALSE(receives(a, PLAYER_CLOSED_LAKE_MSG));
    host->closing = 0;
}

} // namespace

namespace {

TEST_F(HostGamePlay, IntermediateResultsComeByPeriodButNotInTheLastTwoMinutes) {
    g_hud = new GameHud();
    hud_start_game();
    host->resultsPeriod = 120;
    startTogether();
    GameHud* hud = g_game->hud;
    ASSERT_NE(hud, nullptr);
    // Gives the results something to list; without a catch the check for entries would have
    // nothing to find.
    humanOf(a)->bag.add_catch(1, 900, true);
    // Keeps the two clocks in step: world time runs up in milliseconds, the game clock down in
    // hundredths. 60000 ms take 6000 off, so two frames bring 60000 down to 48000, the 480 s read
    // below.
    auto frame = [&](uint32_t ms) {
        world.advance(ms);
        g_game->clock -= static_cast<int32_t>(ms / 10);
        hud->updateResultsCountdown();
        host->update();
    };
    frame(60000);
    EXPECT_FALSE(receives(a, INTERMEDIATE_RESULTS_MSG));
    frame(60000);
    std::vector<uint8_t> results;
    ASSERT_TRUE(receives(a, INTERMEDIATE_RESULTS_MSG, &results));
    EXPECT_TRUE(receives(b, INTERMEDIATE_RESULTS_MSG));
    ByteSpan block;
    ASSERT_EQ(intermediate_results_message_read(results.data(), results.size(), &block),
              MESSAGE_OK);
    // 600 s game: 480 s left at the first showing.
    IntermediateResults read;
    int64_t available = static_cast<int64_t>(block.size);
    ASSERT_TRUE(read.readMessage(block.data, &available));
    EXPECT_EQ(read.seconds, 480);
    EXPECT_FALSE(read.entries().empty());
    // The last two minutes: the period passes with nothing shown or sent.
    g_game->clock = 11900;
    frame(120000);
    EXPECT_FALSE(receives(a, INTERMEDIATE_RESULTS_MSG));
    // The game is freed later, in TearDown, and must not keep a pointer to the deleted display.
    g_game->hud = nullptr;
    delete g_hud;
    g_hud = nullptr;
}

} // namespace

namespace {

TEST_F(HostGamePlay, TheClientsCupEqualsTheHosts) {
    host->sendGameInfoAll();
    // Hides the fixture's info() for the rest of this test.
    std::vector<uint8_t> info;
    ASSERT_TRUE(receives(a, GAME_INFO_MSG, &info));
    GameInfoBody body;
    ASSERT_EQ(game_info_read(info.data(), info.size(), &body), MESSAGE_OK);
    EXPECT_EQ(body.toAll, 1u);
    EXPECT_EQ(body.inProgress, 1u);
    Cup received;
    // Goes in as the number of bytes available, by pointer, so it needs a variable of its own.
    int32_t size = static_cast<int32_t>(body.cup.size);
    ASSERT_EQ(received.deserialize(body.cup.data, &size), 0);
    const Cup* setup = host->gameSetup();
    EXPECT_STREQ(received.name, setup->name);
    ASSERT_EQ(received.raceCount(), 1);
    EXPECT_STREQ(received.race(0)->lakeDisplayName, "Lake 01");
    // The setup was given "/lake01.lak"; the cup carries the file name without the leading slash.
    EXPECT_STREQ(received.race(0)->lakeFileName, "lake01.lak");
    EXPECT_EQ(received.race(0)->length, 10);
    ASSERT_EQ(received.players.size(), setup->players.size());
    for (size_t i = 0; i < setup->players.size(); ++i) {
        EXPECT_STREQ(received.players[i]->name, setup->players[i]->name);
        EXPECT_EQ(received.players[i]->id, setup->players[i]->id);
        EXPECT_EQ(0, std::memcmp(received.players[i]->lures, setup->players[i]->lures,
                                 sizeof setup->players[i]->lures));
    }
    // The lures offered come right behind.
    EXPECT_TRUE(receives(a, LURE_AVAILABILITY_MSG));
}

} // namespace

namespace {

TEST_F(HostGamePlay, AWaitingPlayerReplacesABotButNotInTheLastMinutes) {
    startTogether();
    // Room for four: the host, two players and a bot.
    world.settings.MaxNetworkPlayers = 3 * 4 + 1;
    host->autoBotsEnabled = 1;
    GameClientInfo* bot = host->addLocalPlayer(CLIENT_KIND_BOT, "Botti", 5, true, "");
    HostPeer c;
    c.lakes = lakes.claimed();
    ASSERT_TRUE(c.connect(host->port(), 3));
    ASSERT_TRUE(c.join(*host, "Cecilia"));
    // Too late to change the players: the newcomer goes on waiting and the bot keeps its place. At
    // 30000, with 300 s left, the same call makes the exchange.
    g_game->clock = 8900; // 89 s left
    EXPECT_FALSE(host->moveWaitingPlayersIn(0, 0));
    EXPECT_EQ(info(c)->inGame, 0);
    EXPECT_EQ(bot->inGame, 1);
    g_game->clock = 30000;
    EXPECT_TRUE(host->moveWaitingPlayersIn(0, 0));
    EXPECT_EQ(info(c)->inGame, 1);
    // The bot is set aside and no longer plays. Its pointer is not used after this.
    EXPECT_EQ(host->setAsideBots().size(), 1u);
    EXPECT_TRUE(host->hasLine("Bot (Botti) was automatically removed to make space for a human "
                              "player."));
}

} // namespace

namespace {

TEST_F(HostGamePlay, LongWalksAndWalkFloodsGoNowhere) {
    startTogether();
    WalkBody walk;
    walk.human = info(a)->humanIndex;
    // A walk of 257 points is dropped whole, not cut short: b gets nothing.
    for (int32_t i = 0; i < 257; ++i)
        walk.points.push_back(WalkPoint{1000 + i, 1000});
    a.send(walk_write(walk));
    EXPECT_FALSE(receives(b, PLAYER_COMMAND_WALK_MSG));
    // Fifteen walks in one burst: the host stops relaying after ten.
    walk.points.resize(3);
    for (int i = 0; i < 15; ++i)
        a.send(walk_write(walk));
    int relayed = 0;
    // The condition never holds on purpose, so the host is stepped and b's walks are counted for
    // the whole wait.
    wait_until(
        [&] {
            host->update();
            b.drain();
            // The loop head has no step because erase already returns the next message; advancing
            // there as well would skip one after each hit.
            for (auto it = b.inbox.begin(); it != b.inbox.end();)
                if (payload_id(*it) == PLAYER_COMMAND_WALK_MSG) {
                    ++relayed;
                    it = b.inbox.erase(it);
                } else {
                    ++it;
                }
            return false;
        },
        500);
    // At least one must come through, or the upper bound would also pass for a host that relays
    // nothing.
    EXPECT_GE(relayed, 1);
    EXPECT_LE(relayed, 10);
}

} // namespace

namespace {

TEST_F(HostGamePlay, AnnouncedDataComesFirstAndTheChallengeWaitsForTheDownload) {
    // Must be set before the third peer registers, since the list is sent as part of registering.
    host->textList = {{"file.dat", "C:/local", "http://x/file.dat", "sha"}};
    HostPeer c;
    ASSERT_TRUE(c.connect(host->port(), 4));
    // Registers by hand and not through join, so that the test can look between registering and
    // the challenge.
    ASSERT_EQ(c.registerAs(*host, c.request("Cecilia")), REGISTER_OK);
    std::vector<uint8_t> list;
    ASSERT_TRUE(receives(c, TEXT_LIST_MSG, &list));
    ByteSpan span;
    ASSERT_EQ(text_list_read(list.data(), list.size(), &span), MESSAGE_OK);
    StringList texts;
    ASSERT_TRUE(texts.deserialize(span.data, static_cast<int64_t>(span.size)));
    ASSERT_EQ(texts.items.count, 4);
    ASSERT_NE(texts.at(1), nullptr);
    EXPECT_STREQ(texts.at(1)->text, "http://x/file.dat"); // the third text second
    EXPECT_FALSE(receives(c, CHALLENGE_REQ));
    // A failed download releases the challenge too; the host waits for the client's word, not for
    // his success.
    c.send(value_message_write(DOWNLOAD_FAILED_MSG, 0));
    EXPECT_TRUE(receives(c, CHALLENGE_REQ));
}

} // namespace

namespace {

TEST_F(HostGamePlay, ABiteRequestWithoutABiteGetsNoAnswer) {
    startTogether();
    BiteRequestBody q;
    q.human = info(a)->humanIndex;
    q.lureGroup = 0;
    q.lureIndex = 0;
    q.lineClass = 20;
    q.baitKind = 0;
    q.jig2 = 50;
    // Counts the records in use, those with a biteId above 0. The count is repeated after the
    // request, so a bite granted without a message would show as well.
    const size_t bites = [&] {
        size_t n = 0;
        for (const HumanBiteRecord& r : humanOf(a)->bites)
            n += r.biteId > 0;
        return n;
    }();
    a.send(bite_request_write(q));
    // A request that finds no fish is met with silence, not with a refusal.
    EXPECT_FALSE(receives(a, IS_BITING_RESP));
    size_t after = 0;
    for (const HumanBiteRecord& r : humanOf(a)->bites)
        after += r.biteId > 0;
    EXPECT_EQ(after, bites); // the blank lake has no fish: no bite was granted
}

} // namespace

namespace {

TEST_F(HostGamePlay, SoundsReachTheWholeAudienceAndEnduranceToo) {
    startTogether();
    ASSERT_NE(g_soundEmitterNet.sendSoundPlay, nullptr);
    // Goes through the hook that the sound code calls, not through the host directly, so the link
    // between the two is tested as well.
    g_soundEmitterNet.sendSoundPlay(-7, 12, 1000, 1200, 1, 0, 1, 0, 0, 0, 0, 0.5);
    for (HostPeer* p : {&a, &b}) {
        std::vector<uint8_t> sound;
        ASSERT_TRUE(receives(*p, SOUND_PLAY_MSG, &sound));
        SoundPlayBody read;
        ASSERT_EQ(sound_play_read(sound.data(), sound.size(), &read), MESSAGE_OK);
        EXPECT_EQ(read.instance, -7);
        EXPECT_EQ(read.sound, 12);
        EXPECT_FLOAT_EQ(read.volume, 0.5f);
    }
    g_soundEmitterNet.sendSoundStop(-7);
    std::vector<uint8_t> stop;
    ASSERT_TRUE(receives(b, SOUND_STOP_MSG, &stop));
    EXPECT_EQ(static_cast<int32_t>(value_at(stop)), -7);
    // A host human's endurance: every player but none in state 5.
    info(a)->gameState = 5;
    host->relayEndurance(2, 1, 640);
    std::vector<uint8_t> endurance;
    ASSERT_TRUE(receives(b, PLAYER_COMMAND_ENDURANCE_MSG, &endurance));
    int32_t human = -1;
    float value = 0;
    uint8_t state = 0;
    ASSERT_EQ(endurance_read(endurance.data(), endurance.size(), &human, &value, &state),
              MESSAGE_OK);
    EXPECT_EQ(human, 2);
    EXPECT_FLOAT_EQ(value, 640.0f);
    EXPECT_EQ(state, 1);
    EXPECT_FALSE(receives(a, PLAYER_COMMAND_ENDURANCE_MSG));
}

} // namespace

namespace {

// A player drilling on the host's lake: his peer asks to fish where he
// stands and the host's copy of his human drills there, on the host's game
// clock and frames, with the host's words back to the peer.
class HostDrilling : public HostGamePlay {
protected:
    void SetUp() override {
        HostGamePlay::SetUp();
        // A fatal failure in the base SetUp only returns from there; without this check the lines
        // below would run on a game that may not exist.
        if (HasFatalFailure()) return;
        netplay_fill_hooks();
        // Open water 130 units deep all over, the start area aside.
        std::fill(g_lake->map->depthMap.pixels.begin(), g_lake->map->depthMap.pixels.end(), 3);
        // The blocks are built from the depths, so they have to be built again after the fill.
        g_lake->map->buildWaterBlocks();
        g_gameTime = 100000;
        startTogether();
        if (HasFatalFailure()) return;
        copy = humanOf(a);
        ASSERT_NE(copy, nullptr);
        // Starts from a copy that stands still (move 5), so that the walking and drilling seen
        // later come from the peer's messages.
        ASSERT_TRUE(play_until([&] { return copy->current_move() == 5; }, 5000));
    }

    // One frame of the host's program: the clock, the people and their
    // figures, the router, then the host with what came in.
    void frame(uint32_t ms = 20) {
        // The time moves first, so the people are updated for the new moment. The host steps after
        // the router has passed on what they did, and the peer's inbox is read last, so a word
        // sent in this frame can be seen in it.
        g_gameTime += ms;
        g_humanList->updateAll(g_gameTime);
        hier_anim_tick();
        message_router_dispatch();
        host->update();
        a.drain();
        // Takes every action message out of the inbox, so a later receives() for that id would not
        // find them. Actions of other humans are thrown away; only the words about his own are
        // kept.
        for (std::vector<uint8_t> m; a.take(PLAYER_COMMAND_ACTION_MSG, &m);) {
            ActionBody read;
            if (action_read(m.data(), m.size(), &read) == MESSAGE_OK &&
                read.human == info(a)->humanIndex)
                words.push_back(static_cast<int32_t>(read.code));
        }
    }
    // Frames until the condition holds, at most ms of game time.
    template <class Cond> bool play_until(Cond cond, uint32_t ms) {
        // The step of 20 must match frame's default length. A limit of 2000 ms thus means at most
        // 100 frames, and none at all if the condition already holds.
        for (uint32_t t = 0; t < ms && !cond(); t += 20)
            frame();
        return cond();
    }
    // The words are never cleared, so this means told at any time since the start, not just now.
    bool told(int32_t code) const {
        return std::find(words.begin(), words.end(), code) != words.end();
    }
    // The player's own walk from where the copy stands, off the start area.
    void walk_off() {
        WalkBody walk;
        walk.human = info(a)->humanIndex;
        // The path begins where the copy stands and leads to 6000, 6000. The helper returns as
        // soon as both coordinates are past 3500, so the copy is normally still on its way.
        walk.points = {WalkPoint{copy->x, copy->y}, WalkPoint{6000, 6000}};
        a.send(walk_write(walk));
        ASSERT_TRUE(play_until([&] { return copy->is_walking_anim(); }, 3000));
        ASSERT_TRUE(play_until([&] { return copy->x > 3500 && copy->y > 3500; }, 60000));
    }
    void send_action(uint32_t code, int32_t x, int32_t y) {
        ActionBody act;
        act.human = info(a)->humanIndex;
        act.code = code;
        act.value2 = -1;
        act.x = x;
        act.y = y;
        // For these actions z carries the heading, cut to a whole number, not a height.
        act.z = static_cast<int32_t>(copy->heading);
        a.send(action_write(act), code != 2);
    }
    // The holes drilled on the host's lake.
    static int32_t holes() {
        // Holes are kept per area of the lake, so the lists are added up.
        int32_t n = 0;
        for (const LakeAreaLists& lists : g_lake->areaLists)
            n += lists.holes.count;
        return n;
    }

    human* copy = nullptr;
    std::vector<int32_t> words; // action codes the peer was sent for his human
};

// His own human stood before the host's copy, which still walks its last
// steps when the ask comes: the copy drills where he stands, makes the one
// hole there and tells him to stay at it, so that he sits down too.
TEST_F(HostDrilling, TheCopyStillWalkingDrillsAndItsEndReachesThePlayer) {
    walk_off();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(copy->is_walking_anim());
    // A little away from the copy, so that the checks below prove that it drills at the player's
    // place and not at its own.
    const int32_t x = copy->x + 30, y = copy->y + 30;
    send_action(12, x, y);
    // Either answer ends the wait, so a 14 fails in the next check at once and not after the full
    // time. The codes depend on the direction: 12 from the player asks to drill, 12 from the host
    // tells him to stay at the finished hole.
    ASSERT_TRUE(play_until([&] { return told(13) || told(14); }, 2000));
    EXPECT_TRUE(told(13)) << "a new hole is drilled";
    EXPECT_EQ(copy->x, x);
    EXPECT_EQ(copy->y, y);
    ASSERT_TRUE(play_until([&] { return told(12); }, 120000))
        << "the end of the drilling is told: move " << copy->current_move() << ", stage "
        << copy->drillStage;
    EXPECT_FALSE(told(11));
    // With the word to stay, the copy goes on to sit down at its hole, move 24.
    ASSERT_TRUE(play_until([&] { return copy->current_move() == 24; }, 60000));
    EXPECT_GE(copy->hole, 0);
    EXPECT_EQ(holes(), 1) << "one hole, the drilled one";
}

// He walks off while he drills (action 11): the copy leaves after the
// drilling as well, and the host's word at its end says leave, not stay.
TEST_F(HostDrilling, APlayerWhoWalksOffDuringHisDrillingIsToldToLeave) {
    walk_off();
    if (HasFatalFailure()) return;
    // Unlike the test above, the walk is finished first, so the drilling begins from a standing
    // copy.
    ASSERT_TRUE(play_until([&] { return copy->current_move() == 5; }, 10000));
    send_action(12, copy->x, copy->y);
    ASSERT_TRUE(play_until([&] { return told(13); }, 2000));
    // Action 11 must come after the drilling has begun; sent earlier, it would not test leaving in
    // the middle.
    ASSERT_TRUE(play_until([&] { return copy->current_move() >= 9; }, 10000));
    send_action(11, copy->x + 2000, copy->y);
    // Waits for whichever word ends the drilling, so that the wrong one is caught by the two
    // checks below.
    ASSERT_TRUE(play_until([&] { return told(11) || told(12); }, 120000))
        << "move " << copy->current_move() << ", stage " << copy->drillStage;
    EXPECT_TRUE(told(11)) << "leave";
    EXPECT_FALSE(told(12)) << "not stay";
    // The copy lifts the auger, leaves the hole behind and stands.
    EXPECT_TRUE(play_until([&] { return copy->current_move() == 5; }, 60000))
        << "move " << copy->current_move();
    // Walking off does not undo the drilling: the finished hole stays on the lake.
    EXPECT_EQ(holes(), 1);
}

} // namespace
