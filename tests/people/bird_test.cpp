// Crows on a generated lake: the three states of an idle crow, the scare
// radii, a walking person scaring a crow off, the segment simulation's
// steps, turns, the flight with its landing (by a hole with a catch when
// there is one), the descent equation and the crows of a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "crow_env.h"
#include "people/animal_route_record.h"
#include "people/crows.h"
#include "render/hier_obj.h"

namespace {

// A crow that notes the distance of the nearest person at each scare.
class ScaredBird : public Bird {
public:
    int32_t onFarScare() override {
        far.push_back(personDistance());
        return Bird::onFarScare();
    }
    int32_t onNearScare() override {
        near.push_back(personDistance());
        return Bird::onNearScare();
    }
    int32_t personDistance() const {
        int32_t d = -1;
        game->nearestHuman(roundedX(), roundedY(), &d);
        return d;
    }
    std::vector<int32_t> far, near;
};

// An animal without reactions, to watch the scare events themselves.
class StillAnimal : public Animal {};

std::vector<int32_t> take_events(Animal& a) {
    std::vector<int32_t> ids;
    while (a.machine.events.count > 0) {
        auto* e = static_cast<StateEvent*>(a.machine.events.itemAt(0));
        a.machine.events.removeAt(0);
        ids.push_back(e->id);
        delete e;
    }
    return ids;
}

std::vector<int32_t> moves_of(List& route) {
    std::vector<int32_t> out;
    for (ListNode* n = route.head->next; n != route.tail; n = n->next)
        out.push_back(static_cast<AnimalRouteRecord*>(n->item)->move);
    return out;
}

AnimalRouteRecord* last_of(List& route) {
    return static_cast<AnimalRouteRecord*>(route.itemAt(route.count - 1));
}

TEST_F(CrowTest, AnIdleCrowStartsDecidesAndWalksItsRoutesOnTheGround) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(3000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy), 30);
    ASSERT_NE(b->model, nullptr);
    EXPECT_EQ(b->machine.currentIndex, ANIMAL_STATE_ID_INIT);
    std::vector<int32_t> states{b->machine.currentIndex};
    std::set<int32_t> moves;
    for (int i = 0; i < 600; ++i) {
        step(50);
        if (b->machine.currentIndex != states.back()) states.push_back(b->machine.currentIndex);
        moves.insert(b->currentMove());
        // On the ground all the time: walking never lifts it.
        ASSERT_LE(std::fabs(b->z - ground(b->x, b->y)), 1.0f);
        ASSERT_EQ(b->flying, 0);
    }
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(states[0], ANIMAL_STATE_ID_INIT);
    EXPECT_EQ(states[1], ANIMAL_STATE_ID_DECIDE_ACTION);
    // After the start it only goes between deciding and following a route.
    for (size_t i = 2; i < states.size(); ++i)
        EXPECT_EQ(states[i], i % 2 == 0 ? ANIMAL_STATE_ID_GO_ROUTE : ANIMAL_STATE_ID_DECIDE_ACTION);
    EXPECT_TRUE(moves.count(2) || moves.count(3)); // walking
    EXPECT_TRUE(moves.count(5));                   // stopping
    EXPECT_GT(std::hypot(b->x - cx, b->y - cy), 50.0);
    // The model is where the crow is.
    const objinfo* o = lk->movable(b->movableHandle);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->x, b->roundedX());
    EXPECT_EQ(o->y, b->roundedY());
    EXPECT_EQ(o->heightOffset, 20);
}

TEST_F(CrowTest, ScareEventsComeWhenAPersonCrossesEachRadius) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(3000, &cx, &cy));
    StillAnimal a;
    a.onLake = lk.get();
    a.game = game;
    a.x = static_cast<float>(cx);
    a.y = static_cast<float>(cy);
    human* h = participant(cx + 4000, cy);
    const struct {
        int32_t distance;
        std::vector<int32_t> events;
    } walk[] = {
        {3000, {}},
        {2200, {ANIMAL_EVENT_FAR_SCARE}},
        {2100, {}},
        {1700, {ANIMAL_EVENT_NEAR_SCARE}},
        {1500, {}}, // staying inside: nothing
        {2200, {}},
        {3000, {}},
        {2000, {ANIMAL_EVENT_FAR_SCARE}},
        {2600, {}},
        {900, {ANIMAL_EVENT_NEAR_SCARE}}, // straight in: the near one only
    };
    for (const auto& w : walk) {
        SCOPED_TRACE(w.distance);
        h->set_position(cx + w.distance, cy);
        a.checkProximity();
        EXPECT_EQ(take_events(a), w.events);
        EXPECT_EQ(a.previousDistance, w.distance);
    }
    // Nobody in the game: the distance is forgotten, so a return scares again.
    game->findPlayerByHuman(h)->gone = 1;
    a.checkProximity();
    EXPECT_EQ(a.previousDistance, ANIMAL_NO_PERSON);
    game->findPlayerByHuman(h)->gone = 0;
    a.checkProximity();
    EXPECT_EQ(take_events(a), std::vector<int32_t>{ANIMAL_EVENT_NEAR_SCARE});
}

TEST_F(CrowTest, AFlyingCrowIgnoresBothScares) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(3000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy));
    participant(cx + 1000, cy);
    b->flying = 1;
    b->checkProximity();
    EXPECT_TRUE(take_events(*b).empty());
    EXPECT_EQ(b->onFarScare(), -1);
    EXPECT_EQ(b->onNearScare(), -1);
    EXPECT_EQ(b->route.count, 0);
    b->flying = 0;
    b->model->set_move(6);
    b->model->animate(0);
    EXPECT_EQ(b->onFarScare(), -1);
}

TEST_F(CrowTest, APersonWalkingUpMakesTheCrowHopThenFlyOffAndLandAgain) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(4000, &cx, &cy));
    ScaredBird* b = crow<ScaredBird>(static_cast<float>(cx), static_cast<float>(cy), 90);
    human* walker = participant(cx + 3500, cy);
    step(50);
    step(50);
    walker->request_walk(cx - 3000, cy);
    std::vector<int32_t> moves;
    bool flew = false;
    ASSERT_TRUE(run_until(
        [&] {
            if (moves.empty() || moves.back() != b->currentMove())
                moves.push_back(b->currentMove());
            flew = flew || b->flying;
            return flew && !b->near.empty() && !b->flying && b->machine.currentIndex == 1;
        },
        120000));
    ASSERT_FALSE(b->far.empty());
    ASSERT_FALSE(b->near.empty());
    EXPECT_LE(b->far.front(), ANIMAL_FAR_SCARE_RADIUS);
    EXPECT_GT(b->far.front(), ANIMAL_NEAR_SCARE_RADIUS);
    EXPECT_LE(b->near.front(), ANIMAL_NEAR_SCARE_RADIUS);
    // The hop came before the take-off.
    const auto hop = std::find(moves.begin(), moves.end(), 1);
    const auto takeOff = std::find(moves.begin(), moves.end(), 16);
    ASSERT_NE(hop, moves.end());
    ASSERT_NE(takeOff, moves.end());
    EXPECT_LT(hop, takeOff);
    // Down on the ground again, away from the person.
    EXPECT_LE(std::fabs(b->z - ground(b->x, b->y)), 1.0f);
    EXPECT_GT(std::hypot(b->x - walker->x, b->y - walker->y), ANIMAL_NEAR_SCARE_RADIUS);
}

TEST_F(CrowTest, SegmentsAreSteppedInTwentyMillisecondStepsPastTheirDuration) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(1000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy));
    // At 1000 units/s each step of n ms covers n units.
    const struct {
        int32_t duration;
        float covered;
    } cases[] = {{50, 70}, {40, 60}, {20, 40}, {7, 27}, {0, 20}, {1000, 1020}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        AnimalRouteRecord r(nullptr);
        r.startX = static_cast<float>(cx);
        r.startY = static_cast<float>(cy);
        r.startSpeed = 1000;
        r.speedLimit = -1;
        r.duration = c.duration;
        EXPECT_EQ(b->simulateSegment(&r, false), SEGMENT_ENDS);
        EXPECT_NEAR(r.endX - r.startX, c.covered, 0.05);
        EXPECT_NEAR(r.endY, r.startY, 0.01);
        EXPECT_EQ(r.duration, c.duration);
    }
    // Speed and acceleration: 100 units/s^2 over 60 ms of steps, held at the limit.
    AnimalRouteRecord r(nullptr);
    r.startX = static_cast<float>(cx);
    r.startY = static_cast<float>(cy);
    r.startSpeed = 0;
    r.acceleration = 10000;
    r.speedLimit = 300;
    r.duration = 40;
    b->simulateSegment(&r, false);
    EXPECT_FLOAT_EQ(r.endSpeed, 300);
    EXPECT_FLOAT_EQ(r.endAcceleration, 0); // the limit stopped the acceleration
    EXPECT_NEAR(r.endX - r.startX, 200 * 0.02 + 300 * 0.02 * 2, 0.05);
}

TEST_F(CrowTest, AFallingSegmentStopsWhereItTouchesTheGround) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(1000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy));
    AnimalRouteRecord r(nullptr);
    r.startX = static_cast<float>(cx);
    r.startY = static_cast<float>(cy);
    r.startZ = 100;
    r.verticalStart = r.verticalMiddle = r.verticalEnd = -1000;
    r.duration = 1000;
    EXPECT_EQ(b->simulateSegment(&r, true), SEGMENT_LANDS);
    EXPECT_EQ(r.duration, 80); // the step starting at 80 ms reaches the ice
    EXPECT_FLOAT_EQ(r.endZ, 0);
    // Without the landing check it goes on along the ice.
    r.duration = 1000;
    EXPECT_EQ(b->simulateSegment(&r, false), SEGMENT_ENDS);
    EXPECT_EQ(r.duration, 1000);
    EXPECT_FLOAT_EQ(r.endZ, 0);
}

TEST_F(CrowTest, ATurnFrom350To10GoesTwentyDegreesForward) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(1000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy));
    auto* r = new AnimalRouteRecord(nullptr);
    r->startX = static_cast<float>(cx);
    r->startY = static_cast<float>(cy);
    r->startHeading = 350;
    r->endHeading = 10;
    r->duration = 1000;
    r->move = -1;
    b->active = 0; // no plans of its own meanwhile
    b->setSegment(r);
    float lowest = 1000, highest = -1000;
    for (int i = 0; i < 25; ++i) {
        g_gameTime += 50;
        g_gameTimer->update(g_gameTime);
        b->Animal::update(50);
        lowest = std::min(lowest, b->heading);
        highest = std::max(highest, b->heading);
    }
    EXPECT_GE(lowest, 350.0f);
    EXPECT_NEAR(highest, 370.0f, 0.01);
    EXPECT_EQ(b->headingTimer, 0u); // removed once it had finished
    // A segment without duration turns at once.
    auto* now = new AnimalRouteRecord(nullptr);
    now->startHeading = 10;
    now->endHeading = 300;
    now->move = -1;
    b->setSegment(now);
    EXPECT_FLOAT_EQ(b->heading, -60.0f);
}

TEST_F(CrowTest, AFlightOverOpenIceClimbsCruisesAndLands) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(5000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy), 0);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        pv_srand(seed);
        b->placeAt(static_cast<float>(cx), static_cast<float>(cy), 0,
                   static_cast<float>(seed * 70));
        ASSERT_TRUE(b->planFlight(static_cast<float>(seed * 70)));
        const std::vector<int32_t> moves = moves_of(b->route);
        ASSERT_GE(moves.size(), 6u);
        EXPECT_EQ(moves[0], 16);                                          // take-off
        EXPECT_EQ(moves[1], -1);                                          // climb
        EXPECT_EQ(moves[2], 6);                                           // flying on
        EXPECT_NE(std::find(moves.begin(), moves.end(), 7), moves.end()); // a glide
        EXPECT_EQ(moves[moves.size() - 2], 13);                           // landing
        EXPECT_EQ(moves.back(), -1);                                      // touchdown
        float highest = 0;
        const AnimalRouteRecord* previous = nullptr;
        for (ListNode* n = b->route.head->next; n != b->route.tail; n = n->next) {
            const auto* r = static_cast<const AnimalRouteRecord*>(n->item);
            // Each segment starts where the one before it ended.
            if (previous) {
                EXPECT_FLOAT_EQ(r->startX, previous->endX);
                EXPECT_FLOAT_EQ(r->startZ, previous->endZ);
            }
            EXPECT_GE(r->endZ, ground(r->endX, r->endY));
            highest = std::max(highest, r->endZ);
            previous = r;
        }
        EXPECT_GT(highest, 300.0f);
        const AnimalRouteRecord* end = last_of(b->route);
        EXPECT_FLOAT_EQ(end->endZ, ground(end->endX, end->endY));
        EXPECT_LT(end->endSpeed, 1.0f);
        EXPECT_GT(std::hypot(end->endX - cx, end->endY - cy), 1000.0);
    }
}

TEST_F(CrowTest, AFlightGlidesDownToAHoleWhereAFishWasCaught) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(5000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy), 0);
    // The flight without holes, to see where its glide starts; the first
    // flight whose glide passes over the ice takes the hole.
    uint32_t seed = 99;
    int32_t hx = 0, hy = 0;
    bool onIce = false;
    for (; seed < 140 && !onIce; ++seed) {
        pv_srand(seed);
        b->placeAt(static_cast<float>(cx), static_cast<float>(cy), 0, 0);
        if (!b->planFlight(45)) continue;
        const AnimalRouteRecord* glide = nullptr;
        for (ListNode* n = b->route.head->next; n != b->route.tail && !glide; n = n->next)
            if (static_cast<AnimalRouteRecord*>(n->item)->move == 7)
                glide = static_cast<AnimalRouteRecord*>(n->item);
        ASSERT_NE(glide, nullptr);
        const float z = glide->startZ;
        const float heading = glide->startHeading - 40; // the middle of the glide's turn
        const float along = z / std::tan(20 * 3.14159265f / 180) + 600;
        hx = static_cast<int32_t>(glide->startX + std::cos(heading * 0.0174533f) * along);
        hy = static_cast<int32_t>(glide->startY + std::sin(heading * 0.0174533f) * along);
        onIce = lk->is_water(hx, hy);
    }
    ASSERT_TRUE(onIce);
    --seed;
    ASSERT_EQ(lk->add_hole(hx, hy, ICE_HOLE_SMALL, -1), 0);
    lk->hole_record(lk->find_hole(hx, hy))->fishCount = 1;

    pv_srand(seed);
    b->placeAt(static_cast<float>(cx), static_cast<float>(cy), 0, 0);
    ASSERT_TRUE(b->planFlight(45));
    bool towardsHole = false;
    for (ListNode* n = b->route.head->next; n != b->route.tail; n = n->next) {
        const auto* r = static_cast<const AnimalRouteRecord*>(n->item);
        if (r->move == 7 && r->verticalStart < 0 && r->duration == 1000) towardsHole = true;
    }
    EXPECT_TRUE(towardsHole);
    const AnimalRouteRecord* end = last_of(b->route);
    // Down a little short of the hole.
    EXPECT_LT(std::hypot(end->endX - hx, end->endY - hy), 700.0);
    EXPECT_FLOAT_EQ(end->endZ, ground(end->endX, end->endY));
}

TEST_F(CrowTest, TheLandingHoleNeedsACatchNobodyNearAndADescentThatWorks) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(4000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy));
    const float z = 800;                   // the probes lie 2198 ahead
    const int32_t hx = cx + 2400, hy = cy; // heading 0 is growing x
    ASSERT_EQ(lk->add_hole(hx, hy, ICE_HOLE_SMALL, -1), 0);
    LakeHole* hole = lk->hole_record(lk->find_hole(hx, hy));
    LandingHole found;
    EXPECT_FALSE(b->findLandingHole(z, 0, static_cast<float>(cx), static_cast<float>(cy), 1250,
                                    &found)); // no catch yet
    hole->fishCount = 1;
    ASSERT_TRUE(
        b->findLandingHole(z, 0, static_cast<float>(cx), static_cast<float>(cy), 1250, &found));
    EXPECT_EQ(found.x, hx);
    EXPECT_NEAR(found.distance, 2400, 1);
    EXPECT_LT(found.verticalSpeed, 0);
    EXPECT_FALSE(b->findLandingHole(z, 180, static_cast<float>(cx), static_cast<float>(cy), 1250,
                                    &found)); // behind the bird
    EXPECT_FALSE(b->findLandingHole(0, 0, static_cast<float>(cx), static_cast<float>(cy), 1250,
                                    &found)); // on the ground
    // Too slow to glide that far while slowing down: no real root.
    EXPECT_FALSE(
        b->findLandingHole(z, 0, static_cast<float>(cx), static_cast<float>(cy), 100, &found));
    human* fisher = participant(hx + 500, hy);
    EXPECT_FALSE(
        b->findLandingHole(z, 0, static_cast<float>(cx), static_cast<float>(cy), 1250, &found));
    fisher->set_position(hx + 2400, hy);
    EXPECT_TRUE(
        b->findLandingHole(z, 0, static_cast<float>(cx), static_cast<float>(cy), 1250, &found));
}

TEST(BirdDescent, TheGlideReachesTheGroundShortOfTheHole) {
    const struct {
        double d, z, s;
        bool found;
    } cases[] = {
        {3000, 500, 1250, true},   {8000, 900, 1250, true},
        {1500, 200, 600, true},    {250, 100, 400, true}, // nearer than 300: one root below 0
        {300, 500, 1250, false},                          // exactly 300: no quadratic
        {9000, 500, 1250, false},  // too far to come down while slowing: no real root
        {3000, 0, 1250, false},    // on the ground
        {3000, 500, -2000, false}, // roots above 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        float v = 0, t = 0;
        ASSERT_EQ(bird_descent_speed(c.d, c.z, c.s, &v, &t), c.found);
        if (!c.found) continue;
        EXPECT_LT(v, 0);
        const double seconds = t / 1000.0;
        EXPECT_NEAR(-v * seconds, c.z, 0.5);                               // down in that time
        EXPECT_NEAR(c.s * seconds - 50 * seconds * seconds, c.d - 300, 2); // and that far on
    }
}

TEST_F(CrowTest, TheCrowsOfAGameComeByLakeSizeAndGoWithTheGame) {
    const struct {
        int32_t width, height, base;
    } sizes[] = {
        {0, 0, 0}, {30000, 30000, 0}, {60000, 60000, 1}, {100000, 100000, 2}, {180000, 180000, 8}};
    for (const auto& s : sizes)
        EXPECT_EQ(lake_crow_base_count(s.width, s.height), s.base) << s.width;

    g_game = game;
    g_lake = lk.get();
    game->startHour = 18.0;
    add_lake_crows();
    EXPECT_EQ(game->birds.count, 0); // not at dusk
    game->startHour = 9.0;
    const int32_t movables = lk->movableObjects.count;
    int32_t made = 0;
    for (int round = 0; round < 12; ++round)
        add_lake_crows();
    made = game->birds.count;
    // Haukilahti has a base of 0: each call makes none or one.
    EXPECT_GT(made, 0);
    EXPECT_LE(made, 12);
    for (int32_t i = 0; i < made; ++i) {
        auto* b = static_cast<Bird*>(game->birds.itemAt(i));
        EXPECT_EQ(b->animalIndex, i);
        EXPECT_EQ(g_humanList->birds.itemAt(i), static_cast<Animal*>(b));
        EXPECT_TRUE(lk->is_water(b->roundedX(), b->roundedY()));
    }
    EXPECT_EQ(lk->movableObjects.count, movables + made);
    // The game's end takes them off the lake and out of the human list.
    delete game;
    g_game = game = new Game();
    game->boundLake = lk.get();
    lk->game = game;
    EXPECT_EQ(lk->movableObjects.count, movables);
    EXPECT_EQ(g_humanList->birds.count, made);
    for (int32_t i = 0; i < g_humanList->birds.count; ++i)
        EXPECT_EQ(g_humanList->birds.itemAt(i), nullptr);
    // A new bird takes the first empty slot.
    Bird* again = crow(1000, 1000);
    EXPECT_EQ(g_humanList->birds.itemAt(0), static_cast<Animal*>(again));
    g_game = nullptr;
    g_lake = nullptr;
}

TEST_F(CrowTest, AHopTurnsAsideFromThePersonOnTheSideNearerTheCrowsHeading) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(3000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy), 0);
    const int32_t hop = b->moveLength(1);
    ASSERT_GT(hop, 200);
    const struct {
        int32_t dx, dy; // the person's place from the crow
        float turnedTo;
    } cases[] = {
        {0, -2000, 10},    // away is 90: 10 is nearer 0 than 170
        {0, 2000, -10},    // away is -90: -10 rather than -170
        {-2000, 0, -80},   // away is 0: both sides as near, the first taken
        {1500, 1500, -55}, // away is -135: of 145 (-215) and -55 the latter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turnedTo);
        b->placeAt(static_cast<float>(cx), static_cast<float>(cy), 0, 0);
        human* h = participant(cx + c.dx, cy + c.dy);
        EXPECT_EQ(b->onFarScare(), ANIMAL_STATE_ID_GO_ROUTE);
        ASSERT_EQ(b->route.count, 2);
        const auto* first = static_cast<AnimalRouteRecord*>(b->route.itemAt(0));
        const auto* second = static_cast<AnimalRouteRecord*>(b->route.itemAt(1));
        EXPECT_EQ(first->move, 1);
        EXPECT_EQ(first->duration, 200);
        EXPECT_FLOAT_EQ(first->startSpeed, 0);
        EXPECT_EQ(second->move, -1);
        EXPECT_EQ(second->duration, hop - 200);
        // The simulation runs 20 ms past the 200 ms turn, so it ends 10 % on.
        EXPECT_NEAR(heading_near(first->endHeading, 0), c.turnedTo * 1.1f, 0.5);
        EXPECT_FLOAT_EQ(second->startHeading, first->endHeading);
        EXPECT_FLOAT_EQ(second->endHeading, first->endHeading);
        game->removeHuman(h, false);
    }
}

TEST_F(CrowTest, IdleCrowsWalkToTheNearestFreeHoleAndStayBesideIt) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(3000, &cx, &cy));
    const int32_t hx = cx + 1800, hy = cy + 600;
    ASSERT_EQ(lk->add_hole(hx, hy, ICE_HOLE_SMALL, -1), 0);
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy), 200);
    double nearest = 1e9;
    ASSERT_TRUE(run_until(
        [&] {
            nearest = std::min<double>(nearest, std::hypot(b->x - hx, b->y - hy));
            return b->nearHole == 1;
        },
        300000));
    // The crow knows it is near once it has planned the walk that ends
    // there; it gets there within that walk.
    for (int i = 0; i < 100; ++i) {
        step(50);
        nearest = std::min<double>(nearest, std::hypot(b->x - hx, b->y - hy));
    }
    EXPECT_LT(nearest, 400.0);
    // Beside the hole it wanders without a goal, but does not go far.
    for (int i = 0; i < 600; ++i)
        step(50);
    EXPECT_LT(std::hypot(b->x - hx, b->y - hy), 1500.0);
}

TEST_F(CrowTest, ACrowOnALakeWithoutWaterStandsInItsMiddleAndLeavesItsLakeClean) {
    lake dry("", nullptr, nullptr, nullptr, 0); // blank land
    const int32_t before = dry.movableObjects.count;
    Bird b;
    b.joinLake(&dry);
    EXPECT_FLOAT_EQ(b.x, static_cast<float>(dry.xExtent / 2));
    EXPECT_FLOAT_EQ(b.y, static_cast<float>(dry.yExtent / 2));
    EXPECT_EQ(dry.movableObjects.count, before + 1);
    b.joinLake(lk.get());
    EXPECT_EQ(dry.movableObjects.count, before);
    EXPECT_TRUE(lk->is_water(b.roundedX(), b.roundedY()));
}

} // namespace
