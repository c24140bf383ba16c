// A hosted competition with two scripted peers on loopback: the start in
// step (reset, 100 %, start positions, start), walks and actions relayed to
// the others only, a catch counted once per bite, the clock, leaving the
// lake and coming back as a late joiner, the loading watchdog and the
// recipient sets with their version gates.
#include <gtest/gtest.h>

#include "../lake/lake_life_env.h"
#include "career/cups/cup.h"
#include "core/file_utils.h"
#include "core/list.h"
#include "core/thread_task.h"
#include "host_test_support.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "net/messages/game_messages.h"
#include "net/messages/lobby_messages.h"
#include "people/animal_net.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "platform/window.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"
#include "session/participants.h"
#include "session/player.h"

namespace {

constexpr int32_t LAKES = 42;

std::vector<ChallengeLake> peer_lakes() {
    std::vector<ChallengeLake> out;
    for (int32_t i = 0; i < LAKES; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Lake %02d", i);
        out.push_back(ChallengeLake{name, 1.0});
    }
    return out;
}

uint32_t value_at(const std::vector<uint8_t>& p) {
    return payload_u32(p, 12);
}

class HostGamePlay : public ::testing::Test {
protected:
    void SetUp() override {
        set_installation_folder(PV2_GAME_DIR);
        content_path_cache_clear();
        platform::message_box_set_answer(platform::IDOK);
        hier_anim_registry_create();
        host = std::make_unique<TestHost>(world.log.folder);
        g_gameServer = host.get();
        ASSERT_TRUE(host->startAndWait());
        for (int32_t i = 0; i < LAKES; ++i) {
            auto* e = new LakeListEntry;
            std::snprintf(e->displayName, sizeof e->displayName, "Lake %02d", i);
            std::snprintf(e->fileName, sizeof e->fileName, "lake%02d.lak", i);
            e->version = 1.0;
            e->gameTypes[1] = 1;
            lakes.append(e);
        }
        host->addLocalPlayer(CLIENT_KIND_HOST, "Isanta", 0, true, "");
        host->setHostLakes(lakes);
        for (HostPeer* p : {&a, &b}) {
            p->lakes = peer_lakes();
            ASSERT_TRUE(p->connect(host->port()));
        }
        ASSERT_TRUE(a.join(*host, "Aino"));
        ASSERT_TRUE(b.join(*host, "Beata"));
        ASSERT_TRUE(host->moveWaitingPlayersIn(0, 0));

        g_humanList = new HumanList();
        g_game = new Game();
        g_game->setLength(600, 0, false);
        g_lake = new lake("", nullptr, nullptr, nullptr, 0);
        give_start_area(g_lake);
        game_attach_lake();
        host->linkedGame = g_game;
        host->linkedLake = g_lake;
        host->setRaceSetup(15, 1, 0, 9, 20, 10, "Lake 01", "/lake01.lak", 1.0, 1, 0);
        ASSERT_NE(host->gameSetup(), nullptr);
        ThreadTask task(load_host_participants);
        ASSERT_EQ(load_host_participants(&task), 0);
    }
    void TearDown() override {
        host->linkedGame = nullptr;
        host->linkedLake = nullptr;
        host.reset();
        g_gameServer = nullptr;
        free_prepared_human();
        // The game frees its participants' humans.
        delete g_game;
        g_game = nullptr;
        delete g_humanList;
        g_humanList = nullptr;
        delete g_lake;
        g_lake = nullptr;
        g_ownHuman = nullptr;
        for (ListNode* n = lakes.head->next; n != lakes.tail; n = n->next)
            delete static_cast<LakeListEntry*>(n->item);
        lakes.clear();
        platform::message_box_take_shown();
        platform::message_box_set_answer(0);
        set_installation_folder(nullptr);
        content_path_cache_clear();
    }
    GameClientInfo* info(HostPeer& p) { return host->client(p.slot); }
    human* humanOf(HostPeer& p) { return g_humanList->get(info(p)->humanIndex); }

    // Reset, 100 %, start positions and their answers, the start.
    void startTogether() {
        host->setGamePhase(1);
        host->sendResetGame();
        for (HostPeer* p : {&a, &b}) {
            ASSERT_TRUE(p->await(*host, RESET_GAME_MSG));
            p->send(value_message_write(LOADING_PROGRESS_MSG, 100));
        }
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
        return p.await(*host, id, out, 400);
    }

    HostWorld world;
    std::unique_ptr<TestHost> host;
    HostPeer a, b;
    List lakes;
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
    EXPECT_FALSE(receives(a, PLAYER_COMMAND_WALK_MSG));
    // A client between its answer and the start gets nothing.
    info(b)->gameState = 5;
    a.send(walk_write(walk));
    EXPECT_FALSE(receives(b, PLAYER_COMMAND_WALK_MSG));
}

TEST_F(HostGamePlay, ActionsAreAcknowledgedOnlyForTheirCodes) {
    startTogether();
    // A host human's actions go to both: code 22 acknowledged, 21 not.
    host->relayPlayerAction(0, 22, 0, -1, 0, 0, 0, -1);
    host->relayPlayerAction(0, 21, 0, -1, 0, 0, 0, -1);
    std::vector<uint8_t> first, second;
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
    HumanBiteRecord* r = h->new_bite_record();
    r->bite.curve = &g_lake->fish.biteCurves[1];
    r->bite.curveNumber = 1;
    r->bite.species = 3;
    r->bite.setWeight(850);
    int32_t time = -1;
    for (int32_t s = 0; s < BITE_CURVE_SAMPLES && time < 0; ++s)
        if (r->bite.curve->pullAt(s) >= r->threshold) time = (s + r->startOffset) * r->timeDivisor;
    ASSERT_GE(time, 0);
    BiteCatchBody c;
    c.human = info(a)->humanIndex;
    c.biteId = r->biteId;
    c.time = time;
    c.landed = 1;
    const int32_t before = (h->bag.counted.count + h->bag.undersized.count);
    a.send(bite_catch_write(c));
    ASSERT_TRUE(wait_until([&] {
        host->update();
        return (h->bag.counted.count + h->bag.undersized.count) == before + 1;
    }));
    a.send(bite_catch_write(c));
    for (int i = 0; i < 30; ++i) {
        host->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ((h->bag.counted.count + h->bag.undersized.count), before + 1);
    EXPECT_NE(world.log.text().find("Catch reported again, refused"), std::string::npos);
}

TEST_F(HostGamePlay, JoinGameIsRefusedInTheLastMinute) {
    startTogether();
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
    ASSERT_TRUE(receives(b, PLAYER_CLOSED_LAKE_MSG));
    world.advance(16000);
    struct Case {
        int32_t clock;
        uint32_t answer;
    };
    for (const Case& c : {Case{1000, 2}, Case{1100, 0}}) {
        SCOPED_TRACE(c.clock);
        g_game->clock = c.clock;
        info(a)->gameState = 0;
        EXPECT_EQ(ask(a), c.answer);
    }
    EXPECT_EQ(info(a)->gameState, 1);
    // Not a player of this game at all.
    info(b)->inGame = 0;
    EXPECT_EQ(ask(b), 1u);
}

TEST_F(HostGamePlay, TheClockComesBackWithTheStamp) {
    startTogether();
    g_game->clock = 12345;
    a.send(value_message_write(GAME_TIME_REQ, 4242));
    std::vector<uint8_t> answer;
    ASSERT_TRUE(receives(a, GAME_TIME_RESP, &answer));
    EXPECT_EQ(value_at(answer), 4242u);
    EXPECT_EQ(payload_u32(answer, 16) % 100, 45u);
}

TEST_F(HostGamePlay, APlayerWhoLeftTheLakeComesBackAsALateJoiner) {
    startTogether();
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
    world.advance(16000);
    a.send(header_message_write(JOIN_GAME_REQ));
    ASSERT_TRUE(receives(a, JOIN_GAME_RESP, &answer));
    ASSERT_EQ(value_at(answer), 0u);
    a.send(value_message_write(LOADING_PROGRESS_MSG, 100));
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
    b.send(value_message_write(LOADING_PROGRESS_MSG, 40));
    ASSERT_TRUE(wait_until([&] {
        host->update();
        return info(b)->loadingPercent == 40;
    }));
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
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true},
                          {4, true},  {5, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        x->gameState = c.state;
        const auto set = host->recipients(1);
        EXPECT_EQ(std::count(set.begin(), set.end(), x) == 1, c.audience);
        EXPECT_EQ(std::count(set.begin(), set.end(), host->getHostPlayer()), 0); // not in state 6
        const auto players = host->recipients(2, y);
        EXPECT_EQ(std::count(players.begin(), players.end(), x), 1);
        EXPECT_EQ(std::count(players.begin(), players.end(), y), 0);
    }
    x->inGame = 0;
    const auto waiting = host->recipients(2);
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), x), 0);
    const auto all = host->recipients(3);
    EXPECT_EQ(std::count(all.begin(), all.end(), x), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), host->getWebAdmin()), 0);

    // Birds reach 1.7.2 and later; the lure list 1.3.6 and later.
    x->inGame = 1;
    x->setVersion("v1.7.1");
    y->setVersion("v1.7.2");
    const uint8_t body[28] = {};
    g_animalNet.sendBirdSpawn(-1, body, sizeof body);
    EXPECT_TRUE(receives(b, BIRD_SPAWN_MSG));
    EXPECT_FALSE(receives(a, BIRD_SPAWN_MSG));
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
