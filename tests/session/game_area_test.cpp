// Area games: the point test of an area, the 104-byte records and the area
// message, the segments and sizes of planning (also on a lake without any
// water), the catch-time filter, and a single game on a generated lake that
// plans, switches and scores its areas.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/random.h"
#include "game_fixture.h"
#include "people/pussi.h"
#include "session/game_area.h"
#include "session_test_util.h"

namespace {

// The square (0, 0) .. (1000, 1000), corners going round.
GameArea square_area(int32_t start, int32_t end) {
    GameArea a;
    const int32_t c[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    std::memcpy(a.corners, c, sizeof c);
    a.start = start;
    a.end = end;
    return a;
}

std::vector<const GameArea*> areas_of(Game& game) {
    std::vector<const GameArea*> out;
    for (ListNode* n = game.areas.head->next; n != game.areas.tail; n = n->next)
        out.push_back(static_cast<const GameArea*>(n->item));
    return out;
}

// The longest distance from the area's centre to a corner.
double half_diagonal(const GameArea& a) {
    double cx = 0, cz = 0;
    for (const auto& c : a.corners)
        cx += c[0] / 4.0, cz += c[1] / 4.0;
    double r = 0;
    for (const auto& c : a.corners)
        r = std::max(r, std::hypot(c[0] - cx, c[1] - cz));
    return r;
}

// The time of day of an elapsed second of play.
double hour_at(const Game& game, int32_t elapsed) {
    return game.startHour + elapsed * 6.0 / 3600.0;
}

} // namespace

TEST(GameArea, PointTestTakesEitherTriangleAndTheDiagonal) {
    const GameArea a = square_area(0, 600);
    struct Case {
        int32_t x, z;
        bool inside;
    } cases[] = {
        {750, 250, true},   // triangle (0, 1, 2)
        {250, 750, true},   // triangle (2, 3, 0)
        {500, 500, true},   // on the diagonal from corner 0 to corner 2
        {100, 100, true},   // on the diagonal, near a corner
        {1500, 500, false}, // right of the area
        {500, -10, false},  // above it
        {-1, 999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
        EXPECT_EQ(a.contains(c.x, c.z), c.inside);
    }
    // Corners from the network far outside any lake hold no point.
    GameArea wild = a;
    wild.corners[2][0] = INT32_MAX;
    wild.corners[3][1] = INT32_MIN;
    EXPECT_FALSE(wild.contains(250, 750));
    EXPECT_FALSE(a.contains(INT32_MIN, 500));
}

TEST(GameArea, RecordsAndTheAreaMessageRoundTrip) {
    List areas;
    GameArea a = square_area(0, 600), b = square_area(600, 1200);
    b.corners[2][0] = -123456789;
    b.reserved[63] = 7;
    areas.append(&a);
    areas.append(&b);
    std::vector<uint8_t> body;
    plan_segments_write(areas, &body);
    areas.clear();
    ASSERT_EQ(body.size(), 4 + 2 * GAME_AREA_RECORD_SIZE);
    EXPECT_EQ(static_cast<int32_t>(load_le32(body.data())), 2);
    // Corner 1 x of the first record, then start and end of the second.
    EXPECT_EQ(load_le32(body.data() + 4 + 8), 1000u);
    EXPECT_EQ(load_le32(body.data() + 4 + 104 + 32), 600u);
    EXPECT_EQ(load_le32(body.data() + 4 + 104 + 36), 1200u);

    List back;
    ASSERT_EQ(plan_segments_read(body.data(), body.size(), &back), 2);
    const GameArea* b2 = static_cast<const GameArea*>(back.itemAt(1));
    EXPECT_EQ(std::memcmp(b2, &b, sizeof b), 0);
    game_area_list_free(&back);

    // A short last record ends the reading and keeps those before it; a
    // count beyond the records reads what is there.
    struct Case {
        const char* name;
        size_t size;
        int32_t count;
        int32_t read;
    } cases[] = {
        {"whole", body.size(), 2, 2},
        {"last record short", body.size() - 1, 2, 1},
        {"only the count", 4, 2, 0},
        {"count above the records", body.size(), 9, 2},
        {"count below the records", body.size(), 1, 1},
        {"no count", 3, 2, -1},
        {"negative count", body.size(), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data(body.begin(), body.begin() + static_cast<long>(c.size));
        if (data.size() >= 4) store_le32(data.data(), static_cast<uint32_t>(c.count));
        List got;
        EXPECT_EQ(plan_segments_read(data.data(), data.size(), &got), c.read);
        EXPECT_EQ(got.count, std::max(c.read, 0));
        game_area_list_free(&got);
    }
}

TEST_F(GameTest, AClientTakesTheHostsAreasAndTheHookSendsThem) {
    Game* game = newGame();
    game->setGameType(28, 0, 1);
    List sent;
    GameArea a = square_area(0, 300), b = square_area(300, 600);
    sent.append(&a);
    sent.append(&b);
    static std::vector<uint8_t> wire;
    static int32_t toClient = 0;
    g_gameAreaNet.sendPlanSegments = [](int32_t client, const uint8_t* body, size_t size) {
        toClient = client;
        wire.assign(body, body + size);
    };
    game_areas_send(sent, 3);
    g_gameAreaNet.sendPlanSegments = nullptr;
    sent.clear();
    EXPECT_EQ(toClient, 3);
    ASSERT_EQ(game->receiveAreas(wire.data(), wire.size()), 2);
    ASSERT_EQ(game->areas.count, 2);
    EXPECT_EQ(game->currentArea, game->areas.itemAt(0));
    EXPECT_EQ(game->currentArea->end, 300);
    EXPECT_TRUE(game_point_in_active_area(500, 400));
    EXPECT_FALSE(game_point_in_active_area(5000, 400));
    // A body without a count leaves the areas as they were.
    EXPECT_EQ(game->receiveAreas(wire.data(), 2), -1);
    EXPECT_EQ(game->areas.count, 2);
    game->setAreas(nullptr);
    EXPECT_EQ(game->currentArea, nullptr);
    EXPECT_FALSE(game_point_in_active_area(500, 400));
}

TEST_F(GameTest, PlanningCutsTheLengthIntoSegments) {
    struct Case {
        int32_t minutes;
        std::vector<std::pair<int32_t, int32_t>> spans;
    } cases[] = {
        {10, {{0, 300}, {300, 600}}},
        {15, {{0, 600}, {600, 900}}},
        {25, {{0, 600}, {600, 1200}}},
        {60, {{0, 600}, {600, 1200}, {1200, 1800}, {1800, 2400}, {2400, 3000}, {3000, 3600}}},
        {5, {{0, 300}, {300, 300}}},
    };
    pv_srand(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        Game* game = newGame();
        game->setGameType(28, 0, 1);
        game->setLength(c.minutes * 60, 5, true);
        bindLake();
        std::vector<std::pair<int32_t, int32_t>> spans;
        for (const GameArea* a : areas_of(*game))
            spans.emplace_back(a->start, a->end);
        EXPECT_EQ(spans, c.spans);
        EXPECT_EQ(game->currentArea, game->areas.itemAt(0));
        delete g_lake;
        g_lake = nullptr;
        game->boundLake = nullptr;
    }
}

TEST_F(GameTest, OnALakeWithoutWaterEveryAreaLiesAroundTheStartCentre) {
    Game* game = newGame();
    game->setGameType(29, 0, 1);
    game->setLength(1800, 5, true);
    bindLake();
    ASSERT_TRUE(g_lake->map->waterBlocks.empty());
    ASSERT_EQ(game->areas.count, 3);
    for (const GameArea* a : areas_of(*game)) {
        double cx = 0, cz = 0;
        for (const auto& c : a->corners)
            cx += c[0] / 4.0, cz += c[1] / 4.0;
        // The start place (0, 0) .. (1000, 1000) has its centre at 500, 500.
        EXPECT_NEAR(cx, 500, 1.0);
        EXPECT_NEAR(cz, 500, 1.0);
        EXPECT_TRUE(a->contains(500, 500));
    }
    // Planning again replaces the areas.
    game->planAreas();
    EXPECT_EQ(game->areas.count, 3);
}

TEST_F(GameTest, AreasGrowWithMoreThanFifteenParticipants) {
    struct Case {
        int32_t participants;
        double smallest, largest; // half-diagonal
    } cases[] = {
        {6, 6000, 8000},
        {15, 6000, 8000},
        {40, 9000, 12000},
    };
    pv_srand(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.participants);
        Game* game = newGame();
        game->setGameType(28, 0, 1);
        game->setLength(3600, 5, true);
        for (int32_t i = 0; i < c.participants; ++i)
            join(("p" + std::to_string(i)).c_str(), 5000, 5000, HUMAN_CONTROL_COMPUTER);
        bindLake();
        ASSERT_EQ(game->areas.count, 6);
        for (const GameArea* a : areas_of(*game)) {
            EXPECT_GE(half_diagonal(*a), c.smallest - 1.5);
            EXPECT_LT(half_diagonal(*a), c.largest + 1.5);
        }
        delete g_game;
        g_game = nullptr;
        g_humanList->clear();
        delete g_lake;
        g_lake = nullptr;
    }
}

TEST_F(GameTest, ACatchOutsideTheAreaActiveAtItsTimeDoesNotCount) {
    Game* game = newGame();
    game->setGameType(28, 0, 1);
    game->setLength(1500, 5, true);
    game->startHour = 23.9; // the catches pass midnight
    List planned;
    GameArea first = square_area(0, 600), second = square_area(600, 1200);
    for (auto& c : second.corners)
        c[0] += 5000;
    planned.append(&first);
    planned.append(&second);
    game->setAreas(&planned);
    planned.clear();
    struct Case {
        const char* name;
        int32_t x, z, elapsed;
        bool counts;
    } cases[] = {
        {"first area in its time", 500, 500, 10, true},
        {"first area after midnight", 500, 500, 599, true},
        {"second area in the first's time", 5500, 500, 100, false},
        {"second area in its time", 5500, 500, 600, true},
        {"first area in the second's time", 500, 500, 700, false},
        {"last five minutes belong to no area", 500, 500, 1300, false},
        {"last five minutes in the second area", 5500, 500, 1300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double hour = hour_at(*game, c.elapsed);
        if (hour >= 24.0) hour -= 24.0;
        EXPECT_EQ(game->wasInAreaAt(c.x, c.z, hour), c.counts);
    }
}

TEST_F(GameTest, ANewAreaIsAnnouncedAndSendsTheComputerFishermenOff) {
    Game* game = newGame();
    game->setGameType(28, 0, 1);
    game->setLength(900, 0, true);
    FakeHud hud;
    game->hud = &hud;
    bindLake();
    ASSERT_EQ(game->areas.count, 2);
    game_resume();
    advance(599 * 1000);
    game->update();
    EXPECT_EQ(game->currentArea, game->areas.itemAt(0));
    EXPECT_TRUE(hud.events.empty());
    advance(2 * 1000);
    game->update();
    EXPECT_EQ(game->currentArea, game->areas.itemAt(1));
    EXPECT_EQ(hud.events, (std::vector<std::string>{"area 5"}));
    // Past the last area the last one stays current.
    advance(400 * 1000);
    game->update();
    EXPECT_EQ(game->currentArea, game->areas.itemAt(1));
    EXPECT_EQ(hud.events.size(), 1u);
    game->hud = nullptr;
}

TEST_F(GameTest, ANetworkClientNeverPlansAreas) {
    Game* game = newGame();
    game->setGameType(28, 0, 1);
    g_gameClient = new FakeClient();
    bindLake();
    EXPECT_EQ(game->areas.count, 0);
    EXPECT_EQ(game->currentArea, nullptr);
}

// A single area game on a generated lake: the areas are planned when the
// lake is attached, the second takes over after ten minutes, and the
// scoring counts only the fish caught in the area active at the time.
TEST_F(GameTest, ASingleAreaGamePlansSwitchesAndScoresAreas) {
    pv_srand(21);
    Game* game = newGame();
    game->setGameType(28, 0, 1);
    game->setLength(1500, 5, true);
    FakeHud hud;
    game->hud = &hud;
    human* own = join("Own", 5000, 5000, HUMAN_CONTROL_LOCAL);
    for (int i = 0; i < 5; ++i)
        join(("Bot" + std::to_string(i)).c_str(), 5000, 5000, HUMAN_CONTROL_COMPUTER);
    g_lake = new lake((std::string(PV2_GAME_DIR) + "/lakes/Haukilahti.ves").c_str(), nullptr,
                      nullptr, nullptr, 0);
    ASSERT_FALSE(g_lake->map->waterBlocks.empty());
    game_attach_lake();
    const std::vector<const GameArea*> areas = areas_of(*game);
    ASSERT_EQ(areas.size(), 2u);
    for (const GameArea* a : areas) {
        // The centre is a water point of the lake (on this small lake the
        // placement rules give way after their tries, so the corners may
        // reach the border), and the fish probe finds water inside.
        int32_t cx = 0, cz = 0;
        for (const auto& c : a->corners)
            cx += c[0] / 4, cz += c[1] / 4;
        EXPECT_TRUE(g_lake->is_water(cx, cz));
        FishPoint p;
        ASSERT_EQ(g_lake->random_point_in_game_area(&p, a->corners), 0);
        EXPECT_TRUE(a->contains(p.x, p.y));
    }
    EXPECT_NE(areas[0]->corners[0][0], areas[1]->corners[0][0]);
    // Without an area given the lake draws inside its game's current one.
    FishPoint inCurrent;
    ASSERT_EQ(g_lake->random_point_in_game_area(&inCurrent, nullptr), 0);
    EXPECT_TRUE(areas[0]->contains(inCurrent.x, inCurrent.y));

    // Play starts: the first area is announced, then the second at 600 s.
    game->countdown = COUNTDOWN_RUN_OUT;
    game->updateCountdown();
    EXPECT_EQ(hud.events.back(), "area 10");
    advance(600 * 1000 + 50);
    game->update();
    EXPECT_EQ(game->currentArea, areas[1]);
    EXPECT_EQ(hud.events.back(), "area 10");

    // Fish at the two areas' centres at different times.
    auto centre = [](const GameArea* a) {
        int32_t x = 0, z = 0;
        for (const auto& c : a->corners)
            x += c[0] / 4, z += c[1] / 4;
        return CatchPosition{x, z, 0};
    };
    add_fish(own->bag, 1, 500, 1, true, centre(areas[0]), 0, 0, 0, 0, hour_at(*game, 60));
    // A point of the second area that the first does not hold (the two may
    // overlap once the placement rules have given way).
    CatchPosition onlySecond{g_lake->xExtent + 50000, 0, 0};
    for (int32_t i = 0; i < 4 && onlySecond.x > g_lake->xExtent; ++i) {
        const auto& c = areas[1]->corners[i];
        const CatchPosition mid = centre(areas[1]);
        const CatchPosition p{(c[0] + 3 * mid.x) / 4, (c[1] + 3 * mid.y) / 4, 0};
        if (!areas[0]->contains(p.x, p.y) && areas[1]->contains(p.x, p.y)) onlySecond = p;
    }
    add_fish(own->bag, 1, 700, 2, true, onlySecond, 0, 0, 0, 0, hour_at(*game, 60));
    add_fish(own->bag, 1, 900, 3, true, centre(areas[1]), 0, 0, 0, 0, hour_at(*game, 650));
    add_fish(own->bag, 1, 1100, 4, true, centre(areas[1]), 0, 0, 0, 0, hour_at(*game, 1300));
    game->computeStandings(true, false);
    Player* p = game->findPlayerByHuman(own);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->score, 500 + 900);
    // The filter is undone once the standings are made.
    EXPECT_EQ(own->bag.counters[PUSSI_COUNTER_FISH], 4);
    game->hud = nullptr;
}
