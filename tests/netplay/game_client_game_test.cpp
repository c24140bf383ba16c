// What the host's in-game messages do to a game client's headless game: a
// generated lake with its game, people and birds; the host is a plain
// loopback socket that reads what the client answers. Each message goes in
// through the client's receive step, as the frame loop hands it over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../net/net_test_support.h"
#include "../people/crow_env.h"
#include "career/cups/cup.h"
#include "core/additional_game_data_file.h"
#include "core/byte_reader.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/sha1.h"
#include "core/string_list.h"
#include "core/text_table.h"
#include "lake/game_area.h"
#include "lake/lake.h"
#include "lake/objinfo.h"
#include "net/game_message_header.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/intermediate_results.h"
#include "net/messages/lobby_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "net/tcp_client.h"
#include "netplay/game_client.h"
#include "online/net_records_improvements.h"
#include "people/animal_net.h"
#include "people/human_sync_record.h"
#include "render/hier_moves.h"
#include "render/hier_obj.h"
#include "session/action_menu.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/message_pane.h"
#include "tackle/tackle_box.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t id_of(const Bytes& p) {
    return p.size() >= 2 ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

// A payload of the id whose body (from offset 12) is the bytes.
Bytes with_body(uint16_t id, const Bytes& body) {
    Bytes p = message_payload(id, 8 + body.size());
    std::copy(body.begin(), body.end(), p.begin() + 8);
    return p;
}

Bytes words(std::initializer_list<int32_t> values) {
    ByteWriter w;
    for (int32_t v : values)
        w.i32(v);
    return w.data();
}

// A cup of named players, one race on the lake, as the host sends it.
Bytes cup_blob(std::initializer_list<const char*> names, const char* name = "#ID:00c0ffee") {
    Cup c;
    c.clearPlayers();
    c.clearRaces();
    std::snprintf(c.name, sizeof c.name, "%s", name);
    c.addRace(1, 3, 2006, 9, 0, "Haukilahti", "", 1.0, 1, 0);
    for (const char* n : names)
        c.addPlayer(n, 3, false, 5, 0, 0);
    c.setRaceCountAll();
    return c.serialize(true, 1, 3);
}

class ClientGameTest : public CrowTest {
protected:
    void SetUp() override {
        CrowTest::SetUp();
        g_game = game;
        g_lake = lk.get();
        client = std::make_unique<GameClient>();
        client->connect("127.0.0.1", listener.port);
        const int fd = listener.accept();
        ASSERT_GE(fd, 0);
        host = std::make_unique<RawPeer>(fd);
        ASSERT_TRUE(wait_until([&] {
            client->update();
            return client->connectionState == GAME_CLIENT_REGISTERING;
        }));
        client->connectionState = GAME_CLIENT_CONNECTED;
    }
    void TearDown() override {
        client.reset();
        host.reset();
        g_game = nullptr;
        g_lake = nullptr;
        g_ownHuman = nullptr;
        CrowTest::TearDown();
    }

    // The host's message through the client's receive step.
    void deliver(const Bytes& payload, uint8_t ack = 0) {
        auto* m = new NetMessage(static_cast<int32_t>(payload.size()));
        std::memcpy(m->payload(), payload.data(), payload.size());
        m->payload()[6] = ack;
        NetMessage::setChecksum(m);
        client->receive(m);
    }
    // The next message the client sends, past its acknowledgements; false
    // when none comes.
    bool next(Bytes* out, int limitMs = 1000) {
        while (host->receiveFrame(out, limitMs))
            if (id_of(*out) != ACK_MSG_ID) return true;
        return false;
    }
    // The host acknowledges a message; the client's next acknowledged
    // message goes only then.
    void acknowledge(const Bytes& p) {
        if (p.size() > 6 && p[6] != 0) client->receive(ack_message_new(p[6], 0));
    }
    // Every message the client has sent by now, each acknowledged,
    // acknowledgements left out.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        Bytes p;
        while (next(&p, 300)) {
            acknowledge(p);
            out.push_back(p);
        }
        return out;
    }
    // A participant of the game at its registry index, driven as given.
    human* player(const char* name, int32_t control, int32_t x = 3000, int32_t y = 3000) {
        human* h = participant(x, y);
        std::snprintf(h->name, sizeof h->name, "%s", name);
        h->controlKind = control;
        return h;
    }
    int32_t index_of(human* h) { return g_humanList->indexOf(h); }
    int32_t ice_objects() {
        List all;
        lk->list_ice_objects(&all);
        const int32_t n = all.count;
        all.clear();
        return n;
    }

    RawListener listener;
    std::unique_ptr<RawPeer> host;
    std::unique_ptr<GameClient> client;
};

TEST_F(ClientGameTest, WalksAndActionsMoveOnlyThePeopleTheHostDrives) {
    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    human* remote = player("Toinen", HUMAN_CONTROL_REMOTE, x, y);
    human* own = player("Oma", HUMAN_CONTROL_LOCAL, x + 200, y);
    WalkBody w;
    w.heading = 90;
    w.endurance = 432.5;
    w.enduranceState = 1;
    w.points = {{x, y}, {x + 300, y}, {x + 600, y + 100}};
    for (human* h : {remote, own}) {
        w.human = index_of(h);
        deliver(walk_write(w));
    }
    // Only the remote player takes the route and the host's endurance.
    EXPECT_DOUBLE_EQ(remote->endurance, 432.5);
    EXPECT_EQ(remote->fogOnIce, 1);
    EXPECT_EQ(remote->fogOnIceCopy, 1);
    EXPECT_DOUBLE_EQ(own->endurance, 1000.0);
    const int32_t ownTarget[2] = {own->targetX, own->targetY};
    step();
    // The route without its first point, which is where the walk starts.
    EXPECT_EQ(remote->targetX, x + 600);
    EXPECT_EQ(remote->targetY, y + 100);
    EXPECT_EQ(own->targetX, ownTarget[0]);
    EXPECT_EQ(own->targetY, ownTarget[1]);

    ActionBody a;
    a.x = x + 50;
    a.y = y + 50;
    a.human = index_of(own);
    a.code = 11; // a posture applies to everyone
    deliver(action_write(a));
    EXPECT_EQ(own->posture, 1);
    a.code = 12;
    deliver(action_write(a));
    EXPECT_EQ(own->posture, 0);
    // Drill choices only for the people the host drives.
    remote->create_tackle_box(600);
    own->create_tackle_box(600);
    const int32_t ownDrill = own->drill_kind();
    a.code = ownDrill == 0 ? 41 : 40;
    deliver(action_write(a));
    EXPECT_EQ(own->drill_kind(), ownDrill);
    a.human = index_of(remote);
    deliver(action_write(a));
    EXPECT_EQ(remote->drill_kind(), ownDrill == 0 ? 1 : 0);
    // An ice mark lies on the lake whoever made it.
    const int32_t before = ice_objects();
    a.code = 31;
    a.z = 45;
    deliver(action_write(a));
    EXPECT_EQ(ice_objects(), before + 1);
    // An unknown human is refused.
    a.human = 999;
    a.code = 11;
    deliver(action_write(a));
}

// The player clicks the drill icon and so asks the host to fish where he
// stands; only the host's answer starts his drilling. When the host refuses
// the spot (it says nothing) the player still stands there, free to ask
// again; the answer, when it comes, starts the drilling, whose end waits for
// the host's word to stay.
TEST_F(ClientGameTest, AnAskToDrillTheHostLeavesUnansweredLeavesThePlayerFreeToAskAgain) {
    const NetworkRelay savedRelay = g_networkRelay;
    g_networkRelay.client = []() -> ClientRelay* { return g_gameClient; };
    g_gameClient = client.get();
    struct Restore {
        NetworkRelay relay;
        ~Restore() {
            g_gameClient = nullptr;
            g_networkRelay = relay;
        }
    } restore{savedRelay};

    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    human* own = player("Oma", HUMAN_CONTROL_LOCAL, x, y);
    own->create_tackle_box(600);
    own->movementMode = 2; // he stands
    g_ownHuman = own;
    ASSERT_TRUE(run_until([&] { return own->current_move() == 5; }, 2000));
    ASSERT_EQ(own->check_spot_here(), 1);
    // The asks to fish here the client sent, as the host reads them.
    const auto asks = [&] {
        std::vector<ActionBody> out;
        for (const Bytes& p : sent()) {
            ActionBody a;
            if (id_of(p) == PLAYER_COMMAND_ACTION_MSG &&
                action_read(p.data(), p.size(), &a) == MESSAGE_OK && a.code == 12)
                out.push_back(a);
        }
        return out;
    };
    const auto drilling = [&] { return own->current_move() >= 6 && own->current_move() <= 17; };

    run_bar_action(HUD_BAR_DRILL);
    std::vector<ActionBody> asked = asks();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].human, index_of(own));
    EXPECT_EQ(asked[0].x, x);
    EXPECT_EQ(asked[0].y, y);
    // No answer: ten seconds on he stands where he asked, no auger turns.
    EXPECT_FALSE(run_until(drilling, 10000));
    EXPECT_EQ(own->current_move(), 5);
    EXPECT_EQ(own->x, x);
    EXPECT_EQ(own->y, y);
    // He clicks again, and the host hears him again.
    run_bar_action(HUD_BAR_DRILL);
    EXPECT_EQ(asks().size(), 1u);

    // The host's answer: drilling there, with a pause of its own.
    ActionBody answer;
    answer.human = index_of(own);
    answer.code = 13;
    answer.x = x;
    answer.y = y;
    answer.z = 90;
    answer.wait = 0;
    deliver(action_write(answer));
    ASSERT_TRUE(run_until(drilling, 3000));
    EXPECT_EQ(own->posture, 2);
    // The end of the drilling waits for the host's word ...
    ASSERT_TRUE(run_until([&] { return own->drillStage >= 9; }, 120000, 20));
    EXPECT_FALSE(run_until([&] { return own->current_move() == 24; }, 5000));
    EXPECT_EQ(own->drillStage, 9);
    // ... and on "stay" he sits down at his new hole.
    answer.code = 12;
    deliver(action_write(answer));
    EXPECT_TRUE(run_until([&] { return own->current_move() == 24; }, 60000, 20));
    EXPECT_GE(own->hole, 0);
}

// However many fish marks a host sends, an area keeps only its newest ones.
TEST_F(ClientGameTest, FishMarksFromTheHostAreBoundedPerArea) {
    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    human* remote = player("Toinen", HUMAN_CONTROL_REMOTE, x, y);
    ASSERT_GE(lk->area_containing(x, y), 0);
    ASSERT_EQ(lk->area_containing(x + 49, y + 5), lk->area_containing(x, y));
    const int32_t before = ice_objects();
    ActionBody a;
    a.human = index_of(remote);
    a.code = 31;
    a.z = 90;
    for (int32_t i = 0; i < 300; ++i) {
        a.x = x + i % 50;
        a.y = y + i / 50;
        deliver(action_write(a));
    }
    EXPECT_EQ(ice_objects(), before + ICE_FISH_MARKS_PER_AREA);
    // The newest marks are the ones kept.
    List all;
    lk->list_ice_objects(&all);
    int32_t newest = 0, oldest = 0;
    for (int32_t i = 0; i < all.count; ++i) {
        const auto* o = static_cast<const objinfo*>(all.itemAt(i));
        if (o->x == x + 49 && o->y == y + 5) ++newest;
        if (o->x == x && o->y == y) ++oldest;
    }
    all.clear();
    EXPECT_EQ(newest, 1);
    EXPECT_EQ(oldest, 0);
}

TEST_F(ClientGameTest, TheStartPositionsPlaceTheObjectsAndPeopleAndAreAnswered) {
    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    human* remote = player("Toinen", HUMAN_CONTROL_REMOTE, x, y);
    std::vector<LakeObjectEntry> objects(3);
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].x = x + 400 * static_cast<int32_t>(i);
        objects[i].y = y - 400;
        objects[i].shape[2] = 180;
    }
    objects[0].mark = 1;
    objects[1].mark = 14; // the host's own start sign stays there
    objects[2].mark = 2;
    HumanSyncRecord r;
    r.index = index_of(remote);
    r.x = x + 777;
    r.y = y + 333;
    Bytes record(static_cast<size_t>(r.length()));
    r.write(record.data());
    deliver(set_init_positions_write(objects, 1, record, {}));
    EXPECT_EQ(ice_objects(), 2);
    EXPECT_EQ(remote->x, x + 777);
    EXPECT_EQ(remote->y, y + 333);
    Bytes answer;
    ASSERT_TRUE(next(&answer));
    EXPECT_EQ(id_of(answer), SET_INIT_POSITIONS_RESP);
    EXPECT_NE(answer[6], 0) << "the answer is acknowledged";
    acknowledge(answer);
    // A body that lies about its counts changes nothing but is answered.
    Bytes lying = set_init_positions_write(objects, 1, record, {});
    put_u32(lying, 8, 1000);
    deliver(lying);
    EXPECT_EQ(ice_objects(), 2);
    ASSERT_TRUE(next(&answer));
    EXPECT_EQ(id_of(answer), SET_INIT_POSITIONS_RESP);
}

TEST_F(ClientGameTest, PlayersWhoLeaveWhileTheClientLoadsGoWhenTheGameStarts) {
    human* leaver = player("Lahtija", HUMAN_CONTROL_REMOTE);
    human* stayer = player("Jaaja", HUMAN_CONTROL_REMOTE);
    deliver(with_body(JOIN_GAME_RESP, words({0})));
    EXPECT_EQ(client->joinState, 1);
    Bytes progress;
    ASSERT_TRUE(next(&progress));
    EXPECT_EQ(id_of(progress), LOADING_PROGRESS_MSG);
    EXPECT_EQ(load_le32(progress.data() + 8), 0u);
    deliver(value_message_write(PLAYER_CLOSED_LAKE_MSG, static_cast<uint32_t>(index_of(leaver))));
    EXPECT_EQ(client->pendingRemovals, std::vector<int32_t>{index_of(leaver)});
    EXPECT_EQ(game->findPlayerByHuman(leaver)->gone, 0);
    GameStartBody start;
    start.hasClock = 1;
    start.countdown = 3;
    start.secondsLeft = 600;
    deliver(game_start_write(start));
    EXPECT_EQ(client->joinState, 3);
    EXPECT_TRUE(client->pendingRemovals.empty());
    EXPECT_EQ(game->findPlayerByHuman(leaver)->gone, 1);
    EXPECT_EQ(game->clock, 60000);
    EXPECT_EQ(game->countdown, 300);
    EXPECT_EQ(game->defaultLength, 60) << "the host's clock is not the game's default";
    // While playing a leaver goes at once; a second start is ignored.
    const int32_t stayerIndex = index_of(stayer);
    deliver(value_message_write(PLAYER_CLOSED_LAKE_MSG, static_cast<uint32_t>(stayerIndex)));
    EXPECT_EQ(game->findPlayerByHuman(stayer)->gone, 1);
    start.secondsLeft = 60;
    deliver(game_start_write(start));
    EXPECT_EQ(game->clock, 60000);
    // The own game closed: not in a game any more.
    deliver(value_message_write(PLAYER_CLOSED_LAKE_MSG, static_cast<uint32_t>(-1)));
    EXPECT_EQ(client->joinState, 0);
}

TEST_F(ClientGameTest, ARefusedJoinTellsWhy) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {1, "This game cannot be joined afterwards."},
        {2, "Too late to join, game is about to end."},
        {3, "Joining is not possible. Name is already in use."},
        {4, "No access. Too many joining attempts in one game."},
        {5, "You can join in a few seconds. Please wait a moment and try again."},
        {77, "This game cannot be joined afterwards."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        deliver(with_body(JOIN_GAME_RESP, words({c.value})));
        ChatLine line;
        ASSERT_TRUE(client->popChatLine(&line));
        EXPECT_EQ(line.kind, 1);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(client->joinState, 0);
    }
}

TEST_F(ClientGameTest, BirdsRoutesAndAreasComeFromTheHost) {
    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    BirdSpawn spawn;
    spawn.x = x;
    spawn.y = y;
    spawn.z = 100;
    spawn.heading = 1.5f;
    uint8_t body[BIRD_SPAWN_BODY_SIZE];
    bird_spawn_write(spawn, body);
    const Bytes spawnBody(body, body + sizeof body);
    deliver(with_body(BIRD_SPAWN_MSG, spawnBody));
    ASSERT_EQ(game->birds.count, 1);
    auto* bird = static_cast<Bird*>(game->birds.itemAt(0));
    EXPECT_NEAR(bird->x, x, 1);
    EXPECT_NEAR(bird->y, y, 1);
    // Another kind of spawn, or a short one, makes no bird.
    Bytes otherKind = spawnBody;
    otherKind[4] = 1;
    deliver(with_body(BIRD_SPAWN_MSG, otherKind));
    deliver(with_body(BIRD_SPAWN_MSG, Bytes(spawnBody.begin(), spawnBody.begin() + 20)));
    EXPECT_EQ(game->birds.count, 1);

    // The areas of an area game.
    game->setGameType(28, 0, 1);
    GameArea a, b;
    a.end = 300;
    b.end = 600;
    List areas;
    areas.append(&a);
    areas.append(&b);
    Bytes planBody;
    plan_segments_write(areas, &planBody);
    areas.clear();
    deliver(with_body(PLAN_SEGMENTS_MSG, planBody));
    EXPECT_EQ(game->areas.count, 2);
    // A body without its count leaves them.
    Bytes cut(planBody.begin(), planBody.begin() + 2);
    deliver(with_body(PLAN_SEGMENTS_MSG, cut));
    EXPECT_EQ(game->areas.count, 2);
}

TEST_F(ClientGameTest, TheCupOfTheLobbyAndTheCopyOfTheRunningGame) {
    client->localLakes.push_back({"Haukilahti", 1.0, "Haukilahti.ves"});
    Bytes blob = cup_blob({"Aarne", "Bertta"});
    deliver(game_info_write(0, 1, blob.data(), blob.size()));
    ASSERT_NE(client->cup, nullptr);
    EXPECT_EQ(client->cupId, 0x00c0ffeeu);
    EXPECT_EQ(client->gameInProgress, 1);
    EXPECT_EQ(client->lobbyChanged, 1);
    ASSERT_EQ(client->cup->raceCount(), 1);
    EXPECT_STREQ(client->cup->race(0)->lakeFileName, "Haukilahti.ves");
    EXPECT_FALSE(client->hasOwnRaceResult());

    // The own race has a result: the game keeps a copy that follows the
    // host while the lobby's cup stays.
    client->cup->players.front()->result(0)->state[0] = 0;
    EXPECT_TRUE(client->hasOwnRaceResult());
    client->snapshotCup();
    Cup* lobby = client->cup;
    ASSERT_NE(client->gameCup(), nullptr);
    blob = cup_blob({"Aarne", "Bertta", "Cecilia"}, "#ID:00000042");
    deliver(game_info_write(0, 1, blob.data(), blob.size()));
    EXPECT_EQ(client->cup, lobby);
    ASSERT_NE(client->gameCup(), nullptr);
    EXPECT_EQ(client->gameCup()->players.size(), 3u);
    client->applyCupSnapshot();
    ASSERT_NE(client->cup, nullptr);
    EXPECT_EQ(client->cup->players.size(), 3u);
    EXPECT_EQ(client->cupId, 0x42u);
    EXPECT_EQ(client->gameCup(), nullptr);

    // No cup: the lobby has none.
    deliver(game_info_write(0, 0, nullptr, 0));
    EXPECT_EQ(client->cup, nullptr);
    EXPECT_EQ(client->cupId, 0u);
    // A cup that does not read leaves none either.
    blob = cup_blob({"Aarne"});
    deliver(game_info_write(0, 0, blob.data(), blob.size()));
    ASSERT_NE(client->cup, nullptr);
    Bytes broken = blob;
    std::fill(broken.begin() + 8, broken.end(), 0xEE);
    deliver(game_info_write(0, 0, broken.data(), broken.size()));
    EXPECT_EQ(client->cup, nullptr);
}

TEST_F(ClientGameTest, APlayerWhoJoinsLateArrivesOnTheLake) {
    client->setName("Oma");
    Bytes blob = cup_blob({"Aarne"});
    deliver(game_info_write(0, 1, blob.data(), blob.size()));
    ASSERT_NE(client->cup, nullptr);
    // The host's new player: a cup player it knows and the client does not.
    Cup hostCup;
    hostCup.clearPlayers();
    hostCup.addPlayer("Myohainen", 4, true, 5, 0, 0);
    hostCup.players[0]->id = 77;
    Bytes records = hostCup.players[0]->serializeAs(true, 3);
    HumanSyncRecord r;
    r.index = 5;
    r.x = 4321;
    r.y = 1234;
    Bytes rec(static_cast<size_t>(r.length()));
    r.write(rec.data());
    records.insert(records.end(), rec.begin(), rec.end());
    const int32_t humansBefore = g_humanList->count();
    deliver(add_players_write(1, records));
    CupPlayer* added = client->cup->findPlayerById(77);
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->name, "Myohainen");
    // Another player's own human: the host drives it.
    EXPECT_EQ(added->humanPlayer, 0);
    human* late = g_humanList->findByName("Myohainen");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(g_humanList->count(), humansBefore + 1);
    EXPECT_EQ(late->controlKind, HUMAN_CONTROL_REMOTE);
    EXPECT_EQ(late->x, 4321);
    EXPECT_EQ(late->y, 1234);
    EXPECT_NE(game->findPlayerByHuman(late), nullptr);

    // Its record with index -1: it has left again.
    r.index = -1;
    rec.assign(static_cast<size_t>(r.length()), 0);
    r.write(rec.data());
    records = hostCup.players[0]->serializeAs(true, 3);
    records.insert(records.end(), rec.begin(), rec.end());
    deliver(add_players_write(1, records));
    EXPECT_EQ(game->findPlayerByHuman(late)->gone, 1);
}

TEST_F(ClientGameTest, TheHostsRodSetUpGoesOnTheOwnRodsWithinTheBox) {
    TackleBox box;
    box.lure(0, 3)->available = true;
    box.lure(2, 15)->available = true;
    RodSetupBody r;
    r.group[0] = 0, r.index[0] = 3, r.bait[0] = 1, r.settings[0] = (4 << 2) | 2;
    r.group[1] = 3, r.index[1] = 0;                                      // no fourth group
    r.group[2] = 0, r.index[2] = 16;                                     // no seventeenth lure
    r.group[3] = 2, r.index[3] = 15, r.bait[3] = 200, r.settings[3] = 7; // a bait not in the box
    r.selected = 3;
    deliver(rod_setup_write(r));
    ASSERT_TRUE(client->hasRodSetup());
    ASSERT_TRUE(client->applyRodSetup(&box));
    EXPECT_FALSE(client->hasRodSetup()) << "a set-up is used once";
    ASSERT_NE(box.rods[0]->lure, nullptr);
    EXPECT_EQ(box.rods[0]->lure, box.lure(0, 3));
    if (box.lure(0, 3)->acceptsBait(box.baits[1]->kind)) {
        EXPECT_EQ(box.lure(0, 3)->bait, box.baits[1]);
        EXPECT_EQ(box.lure(0, 3)->baitLife, 4);
        EXPECT_EQ(box.lure(0, 3)->baitState, 2);
    }
    EXPECT_EQ(box.rods[1]->lure, nullptr);
    EXPECT_EQ(box.rods[2]->lure, nullptr);
    ASSERT_EQ(box.rods[3]->lure, box.lure(2, 15));
    EXPECT_EQ(box.lure(2, 15)->bait, box.baits[BAIT_NONE]);
    EXPECT_EQ(box.activeRod, 3);
    EXPECT_FALSE(client->applyRodSetup(&box));
    // A selected rod outside the four falls back to rod 1.
    r.selected = 9;
    deliver(rod_setup_write(r));
    ASSERT_TRUE(client->applyRodSetup(&box));
    EXPECT_EQ(box.activeRod, 1);
}

TEST_F(ClientGameTest, TheOwnRodsAndBaitsGoToTheHost) {
    TackleBox box;
    box.lure(1, 2)->available = true;
    box.setActiveRod(2);
    ASSERT_EQ(box.selectLure(1, 2, LURE_CHOICE_SETUP), 0);
    client->protocolLevel = 52;
    client->sendRodSetup(&box);
    client->protocolLevel = 53;
    client->sendRodSetup(&box);
    client->sendBaitUsage(&box);
    const std::vector<Bytes> out = sent();
    ASSERT_EQ(out.size(), 2u) << "protocol 52 gets no rod set-up";
    RodSetupBody r;
    ASSERT_EQ(rod_setup_read(out[0].data(), out[0].size(), &r), MESSAGE_OK);
    EXPECT_NE(out[0][6], 0);
    EXPECT_EQ(r.group[2], 1);
    EXPECT_EQ(r.index[2], 2);
    EXPECT_EQ(r.selected, 2);
    for (int k : {0, 1, 3})
        if (!box.rods[k]->lure) EXPECT_EQ(r.group[k], 0xFF) << k;
    int16_t amounts[10];
    ASSERT_EQ(bait_usage_read(out[1].data(), out[1].size(), amounts), MESSAGE_OK);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(amounts[i], box.baits[i]->amount()) << i;
}

TEST_F(ClientGameTest, SoundsResultsAndStatesOfThePeople) {
    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    human* remote = player("Toinen", HUMAN_CONTROL_REMOTE, x, y);
    // The host's endurance of a player.
    deliver(endurance_write(index_of(remote), 321.0f, 1));
    EXPECT_DOUBLE_EQ(remote->endurance, 321.0);
    EXPECT_EQ(remote->fogOnIceCopy, 1);
    // A catch is shown only while playing.
    deliver(human_state_write(index_of(remote), 5, 1200));
    EXPECT_EQ(remote->showCatch, 0);
    client->joinState = 3;
    deliver(human_state_write(index_of(remote), 5, 1200));
    EXPECT_EQ(remote->showCatch, 1);
    EXPECT_EQ(remote->shownSpecies, 5);
    EXPECT_EQ(remote->shownWeight, 1200);

    // The running standings.
    const Bytes block = IntermediateResults::buildMessage(90, 1, {{4, 1500}, {7, 900}});
    deliver(intermediate_results_message_write(block));
    EXPECT_EQ(client->intermediateResults.seconds, 90);
    ASSERT_EQ(client->intermediateResults.entries().size(), 2u);
    EXPECT_EQ(client->intermediateResults.entries()[0].value, 1500);

    // A sound of the host plays here under the host's id and stops by it.
    SoundPlayBody s;
    s.instance = 4711;
    s.sound = 1;
    s.x = x;
    s.y = y;
    s.flag1 = 1;      // positional
    s.flag2 = 0;      // does not follow the listener
    s.flag3 = 2;      // near range: any value but 0
    s.emitter2 = 250; // the stop's fade
    deliver(sound_play_write(s));
    const PlayingSound* got = nullptr;
    for (int32_t i = 0; i < lk->soundEmitters.playing.count; ++i) {
        auto* p = static_cast<PlayingSound*>(lk->soundEmitters.playing.itemAt(i));
        if (p && p->remoteId == 4711) got = p;
    }
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->soundId, 1);
    EXPECT_EQ(got->x, x);
    EXPECT_EQ(got->z, y);
    EXPECT_EQ(got->positional, 1);
    EXPECT_EQ(got->followsListener, 0);
    EXPECT_EQ(got->nearRange, 1);
    EXPECT_EQ(got->stopFadeMs, 250);
}

// The host's answer from the network records: a progress report, the own
// improvements listed in the HUD's chat pane, a cut block refused and a
// refused report told as a notice.
TEST_F(ClientGameTest, TheRecordsAnswerOfTheHostShowsInTheHud) {
    text_table_create();
    g_textTable->language = LANG_ENGLISH;
    auto hud = std::make_unique<GameHud>();
    game->hud = hud.get();
    auto pane = [&] {
        std::vector<std::string> out;
        for (const auto& line : hud->chatPaneView->lines)
            out.push_back(line->text);
        return out;
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };

    const Bytes empty = NetRecordsImprovements().buildMessage();
    deliver(records_improvements_write(40, 100, empty.data(), empty.size()));
    EXPECT_EQ(client->recordsProgress[0], 40);
    EXPECT_TRUE(pane().empty()) << "a progress report lists nothing";

    NetRecordsImprovements mine;
    mine.fish.push_back({0, 1, 12, 0, 1530, 0, 4});
    mine.totals.push_back({0, 1, 30, 900, 2500, 7, 3});
    const Bytes block = mine.buildMessage();
    deliver(records_improvements_write(-1, -1, block.data(), block.size() - 1));
    EXPECT_TRUE(client->recordsImprovements.empty()) << "a cut block is not taken";
    EXPECT_TRUE(pane().empty());

    deliver(records_improvements_write(-1, -1, block.data(), block.size()));
    ASSERT_EQ(client->recordsImprovements.fish.size(), 1u);
    EXPECT_EQ(client->recordsImprovements.fish[0].newValue, 1530);
    const std::vector<std::string> lines = pane();
    EXPECT_TRUE(has(lines, "Changes in network records:")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "All time best results"));
    EXPECT_TRUE(has(lines, "1530 g - rank 4."));
    EXPECT_TRUE(has(lines, "2500 g (900 g) - rank 3. (7.)"));
    ChatLine line;
    while (client->popChatLine(&line))
        EXPECT_EQ(line.text.find("failed"), std::string::npos) << line.text;

    NetRecordsImprovements refused;
    refused.headerValue = 11;
    const Bytes refusal = refused.buildMessage();
    const size_t before = pane().size();
    deliver(records_improvements_write(-1, -1, refusal.data(), refusal.size()));
    EXPECT_EQ(pane().size(), before) << "a refused report lists nothing";
    bool told = false;
    while (client->popChatLine(&line))
        told = told || line.text == "Sending the results to network records failed. Your "
                                    "account was not accepted by network records.";
    EXPECT_TRUE(told);
    game->hud = nullptr;
    text_table_free();
}

// Every host writes the improvements block behind the progress values, so
// a records message of 16 bytes or less is no report: the client drops it
// unread (and still acknowledges it, as it does every numbered message),
// where it once took it for progress. Sent by the host over the socket.
TEST_F(ClientGameTest, ARecordsMessageWithoutItsBlockIsDroppedButAcknowledged) {
    text_table_create();
    g_textTable->language = LANG_ENGLISH;
    auto hud = std::make_unique<GameHud>();
    game->hud = hud.get();
    auto mainPane = [&] {
        std::vector<std::string> out;
        for (const auto& line : hud->mainPane->lines)
            out.push_back(line->text);
        return out;
    };
    const Bytes empty = NetRecordsImprovements().buildMessage();
    const Bytes four(4, 0);
    struct Case {
        const char* label;
        Bytes payload;
        int16_t progress; // what the client keeps afterwards
    } cases[] = {
        {"progress, nothing behind it", records_improvements_write(40, 100, nullptr, 0), -1},
        {"progress and four spare bytes", records_improvements_write(40, 100, four.data(), 4), -1},
        {"a result with four bytes", records_improvements_write(-1, -1, four.data(), 4), -1},
        {"progress with the block", records_improvements_write(40, 100, empty.data(), empty.size()),
         40},
    };
    uint8_t number = 10;
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes& p = c.payload;
        p[6] = ++number;
        p[4] = p[5] = 0;
        const uint16_t sum = net_checksum(p.data(), static_cast<int32_t>(p.size()));
        p[4] = static_cast<uint8_t>(sum);
        p[5] = static_cast<uint8_t>(sum >> 8);
        ASSERT_TRUE(host->sendFrame(p));
        Bytes ack;
        ASSERT_TRUE(wait_until([&] {
            client->update();
            return host->receiveFrame(&ack, 5) && id_of(ack) == ACK_MSG_ID;
        })) << "every numbered message is acknowledged";
        EXPECT_EQ(load_le32(&ack[8]), number);
        EXPECT_EQ(client->recordsProgress[0], c.progress);
        const std::vector<std::string> lines = mainPane();
        const bool shown = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("(40 %)") != std::string::npos;
        });
        EXPECT_EQ(shown, c.progress == 40) << ::testing::PrintToString(lines);
    }
    game->hud = nullptr;
    text_table_free();
}

TEST_F(ClientGameTest, ARejoiningPlayerGetsItsFishBack) {
    human* own = player("Oma", HUMAN_CONTROL_LOCAL);
    g_ownHuman = own;
    own->bag.add_catch(3, 111, true); // what this machine had: replaced
    pussi kept;
    kept.add_catch(5, 1200, true);
    kept.add_catch(7, 450, true);
    int32_t size = 0;
    uint8_t* block = kept.serialize(&size);
    ASSERT_NE(block, nullptr);
    CatchEntryBody e;
    e.day = 27, e.month = 12, e.year = 2026, e.hour = 10, e.minute = 5;
    const Bytes entry = catch_entry_write(e, block, static_cast<size_t>(size));
    delete[] block;
    // A block that claims more than the message holds changes nothing.
    Bytes lying = entry;
    put_u32(lying, 32, static_cast<uint32_t>(size + 100));
    deliver(lying);
    EXPECT_EQ(own->bag.counters[PUSSI_COUNTER_FISH], 1);
    deliver(entry);
    EXPECT_EQ(own->bag.counters[PUSSI_COUNTER_FISH], 2);
    EXPECT_EQ(own->bag.counted.count, 2);
}

// Every message a client handles, cut at every length short of its own:
// nothing of the game, the people, the cup or the client changes.
// The host's word on a bite: each outcome becomes the certainties the own
// fight reads (now, or for a fish pulled up by force), with the two fight
// values and the fight mode; an outcome or mode out of range leaves no bite,
// a weight below the threshold leaves the last answer.
TEST_F(ClientGameTest, TheHostsBiteDecisionBecomesTheFightsCertainties) {
    client->linkedLake = lk.get();
    int32_t curve = 0;
    for (int32_t i = 1; i < BITE_CURVE_SLOTS && curve == 0; ++i)
        if (lk->fish.biteCurves[i].count > 0) curve = i;
    ASSERT_GT(curve, 0) << "the lake has a bite curve";
    auto answer = [&](uint32_t outcome, int16_t mode, int32_t grams, int32_t id) {
        BiteResponseBody r;
        r.biteId = id;
        r.outcome = outcome;
        r.species = 3;
        r.threshold = static_cast<int16_t>(-100); // 65436 read unsigned
        r.weightPlusThreshold = grams + 65436;
        r.fight1 = 1;
        r.fight2 = 0.75f;
        r.curve = static_cast<int16_t>(curve);
        r.percentage = 40;
        r.startOffset = 2;
        r.divisor = 7;
        r.fightMode = mode;
        r.x = 1200;
        r.y = 3400;
        r.echo = 55;
        return bite_response_write(r);
    };
    struct Case {
        uint32_t outcome;
        int16_t mode;
        bool bites;
        double snap, away, laterSnap, laterAway;
    } cases[] = {
        {0, 1, true, 0, 0, 0, 0},   {1, 0, true, 1, 0, 1, 0},  {2, 0, true, 0, 1, 0, 1},
        {3, 2, true, 0, 0, 1, 0},   {4, 3, true, 0, 0, 0, 1},  {0, 4, false, 0, 0, 0, 0},
        {0, -1, false, 0, 0, 0, 0}, {5, 0, false, 0, 0, 0, 0},
    };
    int32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outcome " << c.outcome << " mode " << c.mode);
        client->biteAnswer = ClientRelay::BiteAnswer{};
        deliver(answer(c.outcome, c.mode, 870, ++id));
        const ClientRelay::BiteAnswer& a = client->biteAnswer;
        EXPECT_EQ(a.flag, 1);
        EXPECT_EQ(a.index, c.bites ? id : -1);
        EXPECT_EQ(a.result.curve != nullptr, c.bites);
        EXPECT_DOUBLE_EQ(a.result.snapChance, c.snap);
        EXPECT_DOUBLE_EQ(a.result.escapeChance, c.away);
        EXPECT_DOUBLE_EQ(a.result.laterSnapChance, c.laterSnap);
        EXPECT_DOUBLE_EQ(a.result.laterEscapeChance, c.laterAway);
        EXPECT_EQ(a.result.weight(), 870);
        EXPECT_EQ(a.result.species, 3);
        EXPECT_EQ(a.result.holeFit, 1);
        EXPECT_NEAR(a.result.pull, 0.75, 1e-6);
        EXPECT_EQ(a.threshold, 65436);
        EXPECT_EQ(a.timeDivisor, 7);
        EXPECT_EQ(a.startOffset, 2);
        EXPECT_EQ(a.fightMode, c.mode);
        EXPECT_EQ(a.result.lureX, 1200);
    }
    // A weight below the threshold is no fish: the answer before stays.
    deliver(answer(0, 1, 500, 40));
    deliver(answer(0, 1, -1, 41));
    EXPECT_EQ(client->biteAnswer.index, 40);
    EXPECT_EQ(client->biteAnswer.result.weight(), 500);
    // Without the lake the host's answer is not taken.
    client->linkedLake = nullptr;
    deliver(answer(0, 1, 600, 42));
    EXPECT_EQ(client->biteAnswer.index, 40);
}

// Times of the host that no game has are held to a day, a clock answer far
// off is not taken, and a bird's heading is turned into one circle.
TEST_F(ClientGameTest, HostValuesOutOfTheirRangesAreHeld) {
    client->joinState = 1;
    GameStartBody start;
    start.hasClock = 1;
    start.secondsLeft = 0x7FFFFFF0;
    start.countdown = 0x7FFFFFFF;
    start.weatherChanges = 1;
    start.weatherSeconds = 0x7FFFFFFF;
    deliver(game_start_write(start));
    EXPECT_EQ(client->joinState, 3);
    EXPECT_EQ(game->clock, 86400 * 100);
    EXPECT_EQ(game->countdown, 86400 * 100);
    client->joinState = 1;
    start.secondsLeft = 300;
    start.countdown = -7;
    start.weatherSeconds = -1;
    deliver(game_start_write(start));
    EXPECT_EQ(game->clock, 300 * 100);
    EXPECT_EQ(game->countdown, COUNTDOWN_NONE) << "a countdown below 0 is none";

    const int32_t clock = game->clock;
    deliver(pair_message_write(GAME_TIME_RESP, 0x7FFFFFFFu, 1000));
    EXPECT_EQ(game->clock, clock) << "a round trip of years is not trusted";
    EXPECT_EQ(client->hostClock, 1000);

    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    for (float heading : {3.0e30f, -725.5f, 1.0e9f}) {
        SCOPED_TRACE(heading);
        BirdSpawn spawn;
        spawn.x = x;
        spawn.y = y;
        spawn.z = 100;
        spawn.heading = heading;
        uint8_t body[BIRD_SPAWN_BODY_SIZE];
        bird_spawn_write(spawn, body);
        const int32_t before = game->birds.count;
        deliver(with_body(BIRD_SPAWN_MSG, Bytes(body, body + sizeof body)));
        ASSERT_EQ(game->birds.count, before + 1);
        auto* bird = static_cast<Bird*>(game->birds.itemAt(before));
        EXPECT_GE(bird->heading, 0.0f);
        EXPECT_LT(bird->heading, 360.0f);
        if (heading == -725.5f) EXPECT_NEAR(bird->heading, 354.5f, 0.01f);
    }
}

// A move of the host's for one human, or for every human with -1, goes
// into the human's moves table; a move the record does not hold is left.
TEST_F(ClientGameTest, TheHostsMoveReachesTheHumansModel) {
    human* one = player("Yksi", HUMAN_CONTROL_REMOTE);
    human* two = player("Kaksi", HUMAN_CONTROL_REMOTE, 3500, 3000);
    for (human* h : {one, two}) {
        ASSERT_NE(h->model, nullptr);
        ASSERT_NE(h->model->moves, nullptr);
    }
    // A record of one part with two keys, its next move 3 and length 900.
    ByteWriter w;
    for (int32_t v : {0, 1, 2, 0, 3, 900, 0})
        w.i32(v);
    w.f32(1.0f);
    w.f32(1.0f);
    w.u8(1);
    for (int k = 0; k < 2; ++k)
        for (int v = 0; v < 4; ++v)
            w.u16(static_cast<uint16_t>(10 * k + v));
    const Bytes record = w.data();
    deliver(human_animation_write(index_of(two), 40, record));
    EXPECT_EQ(two->model->moves->length[40], 900);
    EXPECT_EQ(two->model->moves->nextMove[40], 3);
    EXPECT_NE(one->model->moves->length[40], 900) << "only the named human";
    deliver(human_animation_write(-1, 41, record));
    EXPECT_EQ(one->model->moves->length[41], 900);
    EXPECT_EQ(two->model->moves->length[41], 900);
    // Not marked 0, a move number out of range, or a record cut short.
    const int32_t kept = one->model->moves->length[42];
    deliver(human_animation_write(-1, 42, record, 1));
    deliver(human_animation_write(-1, 70, record));
    deliver(human_animation_write(-1, 42, Bytes(record.begin(), record.end() - 3)));
    EXPECT_EQ(one->model->moves->length[42], kept);
}

TEST_F(ClientGameTest, HostilePayloadsChangeNothing) {
    int32_t x = 0, y = 0;
    ASSERT_TRUE(open_ice(1500, &x, &y));
    human* remote = player("Toinen", HUMAN_CONTROL_REMOTE, x, y);
    client->joinState = 3;
    WalkBody w;
    w.human = index_of(remote);
    w.points = {{x, y}, {x + 300, y}};
    ActionBody a;
    a.human = index_of(remote);
    a.code = 11;
    HumanSyncRecord r;
    r.index = index_of(remote);
    r.x = x + 5;
    Bytes rec(static_cast<size_t>(r.length()));
    r.write(rec.data());
    GameStartBody start;
    start.hasClock = 1;
    start.secondsLeft = 77;
    RodSetupBody rods;
    rods.group[0] = rods.index[0] = 0;
    const Bytes blob = cup_blob({"Aarne"});
    const std::vector<Bytes> messages = {
        walk_write(w),
        action_write(a),
        set_init_positions_write({}, 1, rec, {}),
        game_start_write(start),
        endurance_write(index_of(remote), 5.0f, 1),
        human_state_write(index_of(remote), 3, 300),
        rod_setup_write(rods),
        game_info_write(0, 1, blob.data(), blob.size()),
        with_body(JOIN_GAME_RESP, words({0})),
        value_message_write(PLAYER_CLOSED_LAKE_MSG, static_cast<uint32_t>(index_of(remote))),
    };
    client->joinState = 1;
    const double endurance = remote->endurance;
    const int32_t posture = remote->posture, clock = game->clock;
    for (const Bytes& full : messages) {
        SCOPED_TRACE(id_of(full));
        // The last four bytes of the longer bodies are spare.
        for (size_t n = 8; n + 4 < full.size(); ++n) {
            Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
            deliver(cut);
        }
    }
    step();
    EXPECT_EQ(remote->x, x);
    EXPECT_DOUBLE_EQ(remote->endurance, endurance);
    EXPECT_EQ(remote->posture, posture);
    EXPECT_EQ(remote->showCatch, 0);
    EXPECT_EQ(game->clock, clock);
    EXPECT_EQ(game->findPlayerByHuman(remote)->gone, 0);
    EXPECT_EQ(client->cup, nullptr);
    EXPECT_FALSE(client->hasRodSetup());
    EXPECT_EQ(client->joinState, 1);
    EXPECT_TRUE(client->pendingRemovals.empty());
    EXPECT_TRUE(remote->route == nullptr || remote->route->count == 0);
}

// The host's list of extra data files.
class ClientFilesTest : public ClientGameTest {
protected:
    Bytes text_list(std::initializer_list<const char*> texts) {
        StringList list;
        for (const char* t : texts)
            list.append(t);
        Bytes block(static_cast<size_t>(list.serializedSize()));
        list.serialize(block.data());
        return text_list_write(block.data(), block.size());
    }
    std::string sha1_of(const std::string& text) {
        SHA1 sha;
        return sha.hexDigestOfText(text.c_str());
    }
    void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(ClientFilesTest, AListNotInFoursIsReportedAndBadNamesAreRefused) {
    deliver(text_list({"a", "b", "c", "d", "e", "f"}));
    Bytes answer;
    ASSERT_TRUE(next(&answer));
    EXPECT_EQ(id_of(answer), DOWNLOAD_FAILED_MSG);
    EXPECT_EQ(load_le32(answer.data() + 8), 1u);
    EXPECT_TRUE(client->dataFiles.empty());

    const std::string digest = sha1_of("kala");
    deliver(text_list({"../evil.3ds",
                       "x",
                       "u",
                       digest.c_str(),
                       "/etc/passwd",
                       "x",
                       "u",
                       digest.c_str(),
                       "\\win.ini",
                       "x",
                       "u",
                       digest.c_str(),
                       "c:autoexec",
                       "x",
                       "u",
                       digest.c_str(),
                       "gfx\\a..b.pcx",
                       "x",
                       "u",
                       digest.c_str(),
                       "gfx\\ok.pcx",
                       "..",
                       "u",
                       digest.c_str(),
                       "gfx\\Hat.PCX",
                       "..\\..\\up/and:out",
                       "u",
                       digest.c_str()}));
    ASSERT_EQ(client->dataFiles.size(), 1u);
    const AdditionalGameDataFile* e = client->dataFiles[0];
    EXPECT_STREQ(e->fileName.text, "gfx\\Hat.PCX");
    // The local copy stays in the temporary folder, its name bare.
    EXPECT_EQ(std::string(e->tempPath.text), data_temp_path("/.._.._up_and_out"));
    EXPECT_EQ(e->present, 0);
    EXPECT_EQ(client->findDownloadedFile("gfx/hat.pcx"), nullptr) << "nothing fetched yet";
    // The copy that came and matches is found under either separator and
    // any case; a copy that does not match is not used.
    write(e->tempPath.text, "kala");
    EXPECT_STREQ(client->findDownloadedFile("GFX/hat.pcx"), e->tempPath.text);
    EXPECT_STREQ(client->findDownloadedFile("gfx\\HAT.pcx"), e->tempPath.text);
    write(e->tempPath.text, "hauki");
    EXPECT_EQ(client->findDownloadedFile("gfx\\Hat.PCX"), nullptr);
    EXPECT_EQ(client->findDownloadedFile("gfx\\other.pcx"), nullptr);
}

TEST_F(ClientFilesTest, FilesTheInstallationOrAnEarlierDownloadHasArePresent) {
    namespace fs = std::filesystem;
    const std::string install = home.path + "/install";
    fs::create_directories(install + "/gfx");
    write(install + "/gfx/hat.pcx", "lakki");
    set_installation_folder(install.c_str());
    content_path_cache_clear();
    const std::string copy = data_temp_path("/hat.pcx");
    write(copy, "vanha");
    write(data_temp_path("/cap.pcx"), "myssy");
    deliver(text_list({"gfx\\hat.pcx", "hat.pcx", "u", sha1_of("lakki").c_str(), "gfx\\cap.pcx",
                       "cap.pcx", "u", sha1_of("myssy").c_str(), "gfx\\new.pcx", "new.pcx", "u",
                       sha1_of("uusi").c_str()}));
    ASSERT_EQ(client->dataFiles.size(), 3u);
    EXPECT_EQ(client->dataFiles[0]->present, 1);
    EXPECT_FALSE(fs::exists(copy)) << "the installation's own file makes the copy useless";
    EXPECT_EQ(client->dataFiles[1]->present, 1);
    EXPECT_EQ(client->dataFiles[2]->present, 0);
}

} // namespace
