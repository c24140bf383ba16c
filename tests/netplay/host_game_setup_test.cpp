// The host's choice of the next competition and its game set-up: the
// lures by setting, the race for a chosen lake and the automatic host's
// random game (seeded draws), the set-up's id and seats that find a
// returning player.
#include <gtest/gtest.h>

#include <set>

#include "career/cups/cup.h"
#include "core/list.h"
#include "core/random.h"
#include "host_test_support.h"
#include "lake/lake_file.h"

namespace {

// Makes count lakes, each open to game types 1, 3, 4, 5 and 7, and with night to 11 and 12 as
// well. The list holds bare pointers to entries made with new, so the LakeSet owns them and must
// outlive the calls that are given its entries.
struct LakeSet {
    explicit LakeSet(int32_t count, bool night = false) {
        for (int32_t i = 0; i < count; ++i) {
            auto* e = new LakeListEntry;
            std::snprintf(e->displayName, sizeof e->displayName, "Lake %02d", i);
            std::snprintf(e->fileName, sizeof e->fileName, "lake%02d.lak", i);
            e->version = 1.0 + i * 0.01;
            e->startPlaceCount = 2;
            for (int32_t t : {1, 3, 4, 5, 7})
                e->gameTypes[t] = 1;
            if (night) e->gameTypes[11] = e->gameTypes[12] = 1;
            list.append(e);
        }
    }
    ~LakeSet() {
        for (ListNode* n = list.head->next; n != list.tail; n = n->next)
            delete static_cast<LakeListEntry*>(n->item);
        list.clear();
    }
    LakeListEntry* at(int32_t i) { return static_cast<LakeListEntry*>(list.itemAt(i)); }
    List list;
};

// Counts the lures a player is given. The array is zeroed first, so that only what
// applyLureAvailability writes is counted. The call goes through g_gameServer, which is set only
// between SetUp and TearDown.
int32_t offered_lures() {
    CupPlayer p;
    for (uint8_t& l : p.lures)
        l = 0;
    g_gameServer->applyLureAvailability(&p);
    int32_t n = 0;
    for (uint8_t l : p.lures)
        n += l != 0;
    return n;
}

class HostGameSetup : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<TestHost>(world.log.folder);
        g_gameServer = host.get();
    }
    void TearDown() override {
        // The global goes first, so that it never points to a host that is already destroyed.
        g_gameServer = nullptr;
        host.reset();
    }
    std::string startTime() {
        char t[16];
        std::snprintf(t, sizeof t, "%02d:%02d", host->raceRecord()->hour,
                      host->raceRecord()->minute);
        return t;
    }
    HostWorld world;
    std::unique_ptr<TestHost> host;
};

TEST_F(HostGameSetup, LureCountsFollowTheRandomLuresSetting) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        pv_srand(seed);
        // One roll serves all three settings: the setting is read when the lures are applied, not
        // when they are rolled, so it can change without another roll.
        host->rollLureAvailability();
        world.settings.MultiPlayerRandomLures = 0;
        EXPECT_EQ(offered_lures(), 20);
        world.settings.MultiPlayerRandomLures = 1;
        const int32_t n = offered_lures();
        EXPECT_GE(n, 23);
        EXPECT_LE(n, 26);
        world.settings.MultiPlayerRandomLures = 2;
        EXPECT_EQ(offered_lures(), 48);
    }
    world.settings.MultiPlayerRandomLures = 3;
    // Each category is a mask of 16 lures, lowest bit first. 0x0005 sets bits 0 and 2, which are
    // lures 0 and 2; 0x8000 in the third category is bit 15, so lure 2 * 16 + 15 = 47. That makes
    // the three lures counted at the end.
    world.settings.MultiPlayerCustomLuresCategory1 = 0x0005;
    world.settings.MultiPlayerCustomLuresCategory2 = 0;
    world.settings.MultiPlayerCustomLuresCategory3 = 0x8000;
    CupPlayer p;
    host->applyLureAvailability(&p);
    EXPECT_EQ(p.lures[0], 1);
    EXPECT_EQ(p.lures[1], 0);
    EXPECT_EQ(p.lures[2], 1);
    EXPECT_EQ(p.lures[47], 1);
    EXPECT_EQ(offered_lures(), 3);
}

TEST_F(HostGameSetup, TheSameSeedDrawsTheSameLuresAndRace) {
    LakeSet lakes(3);
    // Reseeds before anything is drawn, so both calls start from the same random state. The second
    // one begins with the race the first left on the host and must still give the same 48 lures
    // and five race values.
    auto draw = [&] {
        pv_srand(77);
        host->rollLureAvailability();
        host->setupRaceForLake(lakes.at(1), -1, -1, 1);
        std::vector<int32_t> out(g_netLureAvailability, g_netLureAvailability + 48);
        const CupRace* r = host->raceRecord();
        out.insert(out.end(), {r->day, r->month, r->hour, r->minute, r->gameType});
        return out;
    };
    const std::vector<int32_t> first = draw();
    EXPECT_EQ(draw(), first);
}

// Each row: the lake's night types, the record's game type before, the
// asked season, start time and length, and the start and type expected.
struct RaceCase {
    const char* name;
    bool nightLake;
    int32_t typeBefore;
    // Indexes as setupRaceForLake takes them, with -1 for one left open. In the cases below start
    // 2 is 12:10 and start 4 the evening at 18:30, length 2 is 30 minutes and length 4 is 90.
    int32_t season, start, length;
    const char* expectTime; // "" any day start but the evening
    int32_t expectType;     // -1 any
};

TEST_F(HostGameSetup, RaceForALakeEdgeTable) {
    const RaceCase cases[] = {
        {"night on a lake without night keeps the type", false, 3, 0, 4, -1, "09:20", 3},
        {"a day start with type 12 becomes type 1", true, 12, 1, 2, -1, "12:10", 1},
        {"night with type 3 becomes type 11", true, 3, 2, 4, -1, "18:30", 11},
        {"type 12 always starts in the evening", true, 12, 0, -1, -1, "18:30", 12},
        {"90 minutes in the morning start at 07:30", false, 1, 0, 1, 4, "07:30", 1},
        {"30 minutes never start in the evening", true, 1, -1, -1, 2, "", 1},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            LakeSet lakes(1, c.nightLake);
            if (c.nightLake) lakes.at(0)->gameTypes[12] = 1;
            lakes.at(0)->gameTypes[c.typeBefore] = 1;
            // Puts typeBefore back for each seed. The second row turns type 12 into 1; without
            // this, its next seed would start from type 1 and no longer test the change.
            host->setRaceSetup(1, 1, 0, 9, 0, 15, "x", "/x", 1.0, c.typeBefore, 0);
            pv_srand(seed);
            host->setupRaceForLake(lakes.at(0), c.season, c.start, c.length);
            ASSERT_NE(host->raceRecord(), nullptr);
            if (c.expectTime[0])
                EXPECT_EQ(startTime(), c.expectTime);
            else
                EXPECT_NE(startTime(), "18:30");
            if (c.expectType >= 0) EXPECT_EQ(host->raceRecord()->gameType, c.expectType);
            const int32_t day = host->raceRecord()->day;
            EXPECT_GE(day, 8);
            EXPECT_LE(day, 22);
            if (c.season >= 0) {
                // Indexed by season: the row with season 2 must give month 3. A season of -1 has
                // no fixed month and is not checked.
                const int32_t months[3] = {11, 1, 3};
                EXPECT_EQ(host->raceRecord()->month, months[c.season]);
            }
        }
    }
}

TEST_F(HostGameSetup, RandomGameStartTimesByLength) {
    LakeSet lakes(5, true);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        pv_srand(seed);
        // The length is in seconds: 5400 is 90 minutes, which by day starts at 07:30. The 1800
        // further down is the 30 minutes that the record's length shows.
        host->selectRandomGame(&lakes.list, 5400);
        const int32_t type = host->raceRecord()->gameType;
        EXPECT_EQ(startTime(), type == 11 || type == 12 ? "18:30" : "07:30");
        pv_srand(seed);
        host->selectRandomGame(&lakes.list, 1800);
        const std::string t = startTime();
        if (host->raceRecord()->gameType == 11 || host->raceRecord()->gameType == 12)
            EXPECT_EQ(t, "18:30");
        else
            EXPECT_TRUE(t == "09:20" || t == "12:10") << t;
        EXPECT_EQ(host->raceRecord()->length, 30);
    }
}

TEST_F(HostGameSetup, RecentlyPlayedLakesAreAvoidedThenStartedOver) {
    LakeSet lakes(3);
    // Set once, outside the loop: the call neither adds the lake it picks nor empties the list
    // while a lake is left, so Lake 01 stays the only choice for all ten seeds.
    host->recentLakes = {"Lake 00", "Lake 02"};
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        pv_srand(seed);
        host->selectRandomGame(&lakes.list, 600);
        EXPECT_STREQ(host->raceRecord()->lakeDisplayName, "Lake 01");
    }
    // Every lake played lately: the last one is still avoided, the list
    // starts over.
    host->recentLakes = {"Lake 00", "Lake 01", "Lake 02"};
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        // Refilled for each seed because the call empties the list when it starts over. The last
        // entry is the latest lake, so Lake 02 is out and Lake 00 or Lake 01 may come.
        host->recentLakes = {"Lake 00", "Lake 01", "Lake 02"};
        pv_srand(seed);
        host->selectRandomGame(&lakes.list, 600);
        EXPECT_STRNE(host->raceRecord()->lakeDisplayName, "Lake 02");
        EXPECT_TRUE(host->recentLakes.empty());
    }
}

TEST_F(HostGameSetup, ASameRecordWithAnotherVersionDoesNotRebuildTheSetup) {
    host->setRaceSetup(15, 1, 0, 9, 20, 15, "Lake", "/lake.lak", 1.0, 1, 0);
    const Cup* setup = host->gameSetup();
    ASSERT_NE(setup, nullptr);
    host->lobbyChanged = 0;
    const int32_t before = host->lobbyChangeCounter();
    // Only the version differs, 1.0 to 1.1. The change counter moves by one, but the Cup stays the
    // same object and lobbyChanged stays 0; the length going from 15 to 30 below is what makes a
    // new one.
    host->setRaceSetup(15, 1, 0, 9, 20, 15, "Lake", "/lake.lak", 1.1, 1, 0);
    EXPECT_EQ(host->gameSetup(), setup);
    EXPECT_EQ(host->lobbyChanged, 0);
    EXPECT_EQ(host->lobbyChangeCounter(), before + 1);
    host->setRaceSetup(15, 1, 0, 9, 20, 30, "Lake", "/lake.lak", 1.1, 1, 0);
    EXPECT_NE(host->gameSetup(), setup);
    EXPECT_EQ(host->lobbyChanged, 1);
}

TEST_F(HostGameSetup, SetupIdsAreNeverZeroAndBotsGetDistinctNames) {
    host->addLocalPlayer(CLIENT_KIND_HOST, "Isanta", 0, true, "");
    host->addLocalPlayer(CLIENT_KIND_BOT, "", 7, true, "");
    // Added exactly like the bot before it, with an empty name, so the different names checked
    // below must come from the host.
    host->addLocalPlayer(CLIENT_KIND_BOT, "", 7, true, "");
    host->setRaceSetup(15, 1, 0, 9, 20, 15, "Lake", "/lake.lak", 1.0, 1, 0);
    std::set<std::string> names;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        pv_srand(seed);
        host->rebuildGameSetup();
        const Cup* s = host->gameSetup();
        EXPECT_STRNE(s->name, "#ID:00000000");
        EXPECT_STRNE(s->name, "#ID:075bcd15");
        ASSERT_EQ(s->players.size(), 3u);
        EXPECT_STRNE(s->players[1]->name, s->players[2]->name);
        EXPECT_EQ(s->raceCount(), 1);
    }
}

TEST_F(HostGameSetup, ASeatFindsItsPlayerByTwoOfThreeKeys) {
    GameClientInfo* a = host->addLocalPlayer(CLIENT_KIND_HOST, "A", 0, true, "");
    a->setAddress("10.0.0.5");
    CupPlayer player;
    const int32_t id = host->addSeat(&player, a);
    a->seatId = id;
    EXPECT_EQ(host->findSeat(a)->seatId, id);
    struct Case {
        const char* address;
        bool sameKey;
        bool sameSeat;
        bool found;
    };
    const Case cases[] = {
        {"10.0.0.9", true, true, true},   // a new address with seat and key
        {"10.0.0.5", false, true, true},  // a new key from the same address
        {"10.0.0.5", true, false, true},  // a lost seat id
        {"10.0.0.9", false, true, false}, // the seat id alone is not enough
        {"10.0.0.9", true, false, false},
    };
    // Kept so that each row alters the client from its first values and not from the row before.
    // In the fourth row the address and the key differ and only the seat id agrees, one key of
    // three, so findSeat returns null.
    const int32_t key = a->clientKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        a->setAddress(c.address);
        a->clientKey = c.sameKey ? key : key + 1;
        a->seatId = c.sameSeat ? id : id + 1;
        EXPECT_EQ(host->findSeat(a) != nullptr, c.found);
    }
}

} // namespace
