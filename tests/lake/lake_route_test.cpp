// Start spots, free spots and routes. These tests also run under
// ThreadSanitizer: route threads search while the test thread drills and
// occupies holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/message_router.h"
#include "core/random.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "lake_life_env.h"

namespace {

struct Route {
    std::vector<RouteWaypoint> points;
};

Route take(List* list) {
    Route r;
    for (int32_t i = 0; i < list->count; ++i)
        r.points.push_back(*static_cast<RouteWaypoint*>(list->itemAt(i)));
    delete_list_and_items(list);
    return r;
}

class RouteTest : public WaterLakeTest {
protected:
    Route route(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int kind = 0) {
        ThreadTask task(route_task_body);
        task.args[ROUTE_ARG_IGNORE_HOLE] = NO_HOLE;
        task.args[ROUTE_ARG_DETOUR] = 1;
        return take(lk->find_route({sx, sy, 0}, {tx, ty, 0}, &task, kind));
    }
    // A ring of occupied holes 250 units apart.
    void ring(int32_t cx, int32_t cy, int32_t radius) {
        const int32_t n = static_cast<int32_t>(2 * 3.14159 * radius / 250) + 1;
        for (int32_t i = 0; i < n; ++i) {
            const double a = 2 * 3.14159265 * i / n;
            occupiedHole(cx + static_cast<int32_t>(radius * std::sin(a)),
                         cy + static_cast<int32_t>(radius * std::cos(a)));
        }
    }
    // Every leg of the route is clear and every waypoint after the start free.
    void expectWalkable(const Route& r) {
        for (size_t i = 1; i < r.points.size(); ++i) {
            const RouteWaypoint& a = r.points[i - 1];
            const RouteWaypoint& b = r.points[i];
            EXPECT_TRUE(lk->is_free_spot(b.x, b.y, NO_HOLE)) << i;
            if (b.flag == 0) {
                EXPECT_TRUE(lk->segment_is_clear(a.x, a.y, b.x, b.y, NO_HOLE))
                    << "leg " << i << " (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y
                    << ")";
            }
        }
    }
};

TEST_F(RouteTest, ANearClearTargetIsReachedInOneStep) {
    const Route r = route(2000, 2000, 2600, 2300);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0].x, 2000);
    EXPECT_EQ(r.points[1].x, 2600);
    EXPECT_EQ(r.points[1].y, 2300);
    EXPECT_EQ(r.points[0].flag + r.points[1].flag, 0);
}

TEST_F(RouteTest, ALongRouteGoesAroundAWall) {
    // A wall of holes across the way, open at its ends.
    for (int32_t y = 3500; y <= 5500; y += 250)
        occupiedHole(5000, y);
    const Route r = route(2500, 4500, 8000, 4500);
    ASSERT_GE(r.points.size(), 3u);
    EXPECT_EQ(r.points.front().x, 2500);
    EXPECT_EQ(r.points.back().x, 8000);
    expectWalkable(r);
}

TEST_F(RouteTest, ABlockedStartLeavesThroughAFlaggedEscapeSpot) {
    const int32_t h = occupiedHole(3000, 3000);
    (void)h;
    const Route r = route(3100, 3000, 6000, 3000);
    ASSERT_GE(r.points.size(), 3u);
    EXPECT_EQ(r.points[0].x, 3100);
    EXPECT_EQ(r.points[0].flag, 0);
    EXPECT_EQ(r.points[1].flag, 1);
    EXPECT_TRUE(lk->is_free_spot(r.points[1].x, r.points[1].y, NO_HOLE));
    EXPECT_EQ(r.points.back().x, 6000);
    expectWalkable(r);
}

TEST_F(RouteTest, TargetsThatCannotBeReached) {
    occupiedHole(6000, 6000);
    // Within 300 units of an occupied hole: no route at all.
    EXPECT_TRUE(route(2000, 2000, 6100, 6000).points.empty());
    // A target fenced in while the walker moves freely: no route.
    ring(7000, 3000, 1200);
    EXPECT_TRUE(route(2000, 3000, 7000, 3000).points.empty());
}

TEST_F(RouteTest, AWalkerBoxedInIsLedOut) {
    ring(3000, 3000, 600);
    const Route r = route(3000, 3000, 7000, 6000);
    ASSERT_GE(r.points.size(), 3u);
    EXPECT_EQ(r.points[0].x, 3000);
    EXPECT_EQ(r.points[1].flag, 1);
    const int64_t dx = r.points[1].x - 3000, dy = r.points[1].y - 3000;
    EXPECT_GT(dx * dx + dy * dy, 600LL * 600);
    EXPECT_EQ(r.points.back().x, 7000);
    EXPECT_EQ(r.points.back().y, 6000);
}

TEST_F(RouteTest, FreeSpotsNearAPointAndTheNearestFreeHole) {
    int32_t x = 0, y = 0;
    EXPECT_EQ(lk->find_free_spot_near(3000, 3000, &x, &y, NO_HOLE, -1), 0);
    EXPECT_EQ(std::abs(x - 3000) + std::abs(y - 3000), 100);
    // A free hole within 300 units: the search starts 600 units out.
    ASSERT_EQ(lk->add_hole(5000, 5000, ICE_HOLE_SMALL, -1), 0);
    EXPECT_EQ(lk->find_free_spot_near(5100, 5000, &x, &y, NO_HOLE, -1), 0);
    EXPECT_EQ(std::abs(x - 5100) + std::abs(y - 5000), 600);
    EXPECT_TRUE(lk->nearest_hole(5100, 5000, 200, &x, &y));
    EXPECT_EQ(x, 5000);
    EXPECT_FALSE(lk->nearest_hole(5100, 5000, 100, &x, &y));
    lk->occupy_hole(lk->find_hole(5000, 5000));
    EXPECT_FALSE(lk->nearest_hole(5100, 5000, 200, &x, &y));
}

TEST_F(RouteTest, StartSpotsStayInsideTheirAreas) {
    StartArea rect;
    rect.x0 = 1000, rect.x1 = 3000, rect.y0 = 2000, rect.y1 = 6000;
    rect.onIce = 1;
    StartArea round = rect;
    round.kind = START_AREA_ROUND;
    round.id = 1;
    StartArea zone = rect;
    zone.kind = START_AREA_CLEARING;
    lk->startAreas = {rect, zone, round, zone};
    lk->startAreas[3].id = 1;
    for (int i = 0; i < 200; ++i) {
        LakePoint p;
        int32_t heading = -1;
        lk->random_start_spot(0, &p, &heading);
        EXPECT_GE(p.x, 1400);
        EXPECT_LE(p.x, 2600);
        EXPECT_GE(p.y, 2800);
        EXPECT_LE(p.y, 5200);
        EXPECT_GE(heading, 0); // all water: the heading points at open ice
        EXPECT_LT(heading, 360);
        lk->random_start_spot(1, &p, nullptr);
        const double u = (p.x - 2000) / 600.0, v = (p.y - 4000) / 1200.0;
        EXPECT_LE(u * u + v * v, 1.0001);
    }
    LakePoint centre;
    EXPECT_TRUE(lk->start_area_centre(1, &centre));
    EXPECT_EQ(centre.x, 2000);
    EXPECT_EQ(centre.y, 4000);
    EXPECT_FALSE(lk->start_area_centre(5, &centre));
    EXPECT_EQ(start_area_max_id(lk.get()), 1);
    // The sub-rectangle narrows the spots.
    lk->startSpotFractions[1] = 0.5f;
    for (int i = 0; i < 100; ++i) {
        LakePoint p;
        lk->random_start_spot(0, &p, nullptr);
        EXPECT_LE(p.x, 1800);
    }
    // Land only: no spot on water.
    lk->startAreas[0].onIce = 0;
    LakePoint p;
    int32_t heading = -7;
    lk->random_start_spot(0, &p, &heading);
    EXPECT_EQ(heading, -7); // every try failed: no heading
    // An unknown place: anywhere in the first 1000 units.
    lk->random_start_spot(9, &p, nullptr);
    EXPECT_LT(p.x, 1000);
}

// A human asking for routes through the router.
class Walker : public MessageClient {
public:
    std::vector<RouterMessage*> answers;
    int processMessage() override {
        collect();
        return 0;
    }
    void collect() {
        while (RouterMessage* m = popMessage())
            answers.push_back(m);
    }
    ~Walker() override {
        for (RouterMessage* m : answers) {
            delete_list_and_items(static_cast<List*>(m->pointer));
            delete m;
        }
    }
};

void ask(Walker& w, int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t tag) {
    auto* m = new RouterMessage;
    m->type() = ROUTE_MSG_REQUEST;
    m->words[3] = sx;
    m->words[4] = sy;
    m->words[5] = tx;
    m->words[6] = ty;
    m->words[7] = tag;
    m->words[8] = NO_HOLE;
    w.post(m);
}

void pump_until(Walker& w, size_t answers, lake& lk) {
    for (int i = 0; i < 20000 && (w.answers.size() < answers || lk.routeTasks.count > 0); ++i) {
        message_router_dispatch();
        w.collect();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

TEST_F(RouteTest, RequestsAreAnsweredByTheirThreadsWhileHolesAreDrilled) {
    Walker w;
    MessageRouter::registerClient(&w, ROUTER_ID_HUMAN_BASE);
    for (int32_t y = 3500; y <= 5500; y += 250)
        occupiedHole(5000, y);
    for (int32_t tag = 1; tag <= 4; ++tag)
        ask(w, 2500, 2000 + 500 * tag, 8000, 4500, tag);
    // A second walker asks for a fenced target (its detour searches run on
    // threads of their own), a third starts inside a hole's circle (its
    // escape searches do).
    ring(8500, 8500, 1200);
    Walker fenced, blocked;
    MessageRouter::registerClient(&fenced, ROUTER_ID_HUMAN_BASE + 1);
    MessageRouter::registerClient(&blocked, ROUTER_ID_HUMAN_BASE + 2);
    ask(fenced, 3000, 7000, 8500, 8500, 1);
    ask(blocked, 5000, 3300, 8000, 2000, 1);
    // The game keeps drilling and occupying while the searches run.
    for (int i = 0; i < 60; ++i) {
        message_router_dispatch();
        w.collect();
        const int32_t x = 1000 + 150 * i;
        lk->add_ice_object(x, 9000, 0, 0, 0, ICE_HOLE_SMALL, true, nullptr);
        lk->occupy_hole(lk->find_hole(x, 9000));
        lk->add_ice_object(x, 8500, 0, 0, 0, ICE_FOOTPRINT, false, nullptr);
    }
    pump_until(w, 4, *lk);
    pump_until(fenced, 1, *lk);
    pump_until(blocked, 1, *lk);
    ASSERT_EQ(fenced.answers.size(), 1u);
    EXPECT_EQ(fenced.answers[0]->pointer, nullptr);
    ASSERT_EQ(blocked.answers.size(), 1u);
    auto* escape = static_cast<List*>(blocked.answers[0]->pointer);
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(static_cast<RouteWaypoint*>(escape->itemAt(1))->flag, 1);
    MessageRouter::unregisterClient(&fenced);
    MessageRouter::unregisterClient(&blocked);
    ASSERT_EQ(w.answers.size(), 4u);
    int routes = 0;
    for (RouterMessage* m : w.answers) {
        EXPECT_EQ(m->type(), ROUTE_MSG_ANSWER);
        EXPECT_EQ(m->sender(), ROUTER_ID_LAKE);
        EXPECT_EQ(m->words[4], 0);
        if (auto* list = static_cast<List*>(m->pointer)) {
            ++routes;
            const auto* last = static_cast<RouteWaypoint*>(list->itemAt(list->count - 1));
            EXPECT_EQ(last->x, 8000);
        }
    }
    // Older requests of the same walker may be stopped; the newest is answered in full.
    EXPECT_GE(routes, 1);
    bool newest = false;
    for (RouterMessage* m : w.answers)
        if (m->words[3] == 4) newest = m->pointer != nullptr;
    EXPECT_TRUE(newest);
    EXPECT_EQ(lk->routeTasks.count, 0);
    MessageRouter::unregisterClient(&w);
}

TEST_F(RouteTest, AThreadThatCannotStartAnswersNoRoute) {
    Walker w;
    MessageRouter::registerClient(&w, ROUTER_ID_HUMAN_BASE);
    thread_task_set_start_failure(true);
    ask(w, 2000, 2000, 2500, 2000, 9);
    message_router_dispatch(); // the lake takes the request
    thread_task_set_start_failure(false);
    EXPECT_EQ(lk->routeTasks.count, 0);
    EXPECT_EQ(lk->inQueue.count, 0);
    EXPECT_EQ(lk->outQueue.count, 1);
    message_router_dispatch(); // the answer travels
    w.collect();
    ASSERT_EQ(w.answers.size(), 1u);
    EXPECT_EQ(w.answers[0]->type(), ROUTE_MSG_ANSWER);
    EXPECT_EQ(w.answers[0]->words[3], 9);
    EXPECT_EQ(w.answers[0]->pointer, nullptr);
    MessageRouter::unregisterClient(&w);
}

int g_dropped = 0;
void count_drop(void* list) {
    ++g_dropped;
    delete_list_and_items(static_cast<List*>(list));
}

TEST_F(RouteTest, AnAnswerForAWalkerThatLeftIsFreed) {
    {
        Walker w;
        MessageRouter::registerClient(&w, ROUTER_ID_HUMAN_BASE + 3);
        ask(w, 2000, 2000, 2500, 2000, 1);
        message_router_dispatch();
        MessageRouter::unregisterClient(&w);
    }
    ASSERT_EQ(lk->routeTasks.count, 1);
    auto* task = static_cast<ThreadTask*>(lk->routeTasks.itemAt(0));
    ASSERT_TRUE(task->waitDone(1, 10000));
    // The answer waits in the lake's out-queue with its list.
    ASSERT_GE(lk->outQueue.count, 1);
    auto* answer = static_cast<RouterMessage*>(lk->outQueue.itemAt(0));
    ASSERT_NE(answer->pointer, nullptr);
    answer->dropPointer = count_drop;
    g_dropped = 0;
    for (int i = 0; i < 3; ++i)
        message_router_dispatch();
    EXPECT_EQ(g_dropped, 1);
    EXPECT_EQ(lk->routeTasks.count, 0);
}

TEST_F(RouteTest, TeardownStopsRunningSearches) {
    Walker w;
    MessageRouter::registerClient(&w, ROUTER_ID_HUMAN_BASE);
    const size_t threadsBefore = thread_count();
    ring(7000, 3000, 1200); // an unreachable target: a long search
    for (int32_t tag = 1; tag <= 3; ++tag) {
        ask(w, 2000, 3000, 7000, 3000, tag);
        message_router_dispatch();
    }
    // A search the newer asks stopped may have answered before the lake goes.
    w.collect();
    const size_t answeredBefore = w.answers.size();
    lk.reset(); // waits for every thread; their answers are freed with the queue
    // No search outlives the lake (a finished thread may take a moment to go)
    // and no answer reaches the walker afterwards.
    for (int wait = 0; wait < 200 && thread_count() > threadsBefore; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(thread_count(), threadsBefore);
    message_router_dispatch();
    w.collect();
    EXPECT_EQ(w.answers.size(), answeredBefore);
    MessageRouter::unregisterClient(&w);
}

// The answers of the search on fixed scatters of obstacles, pinned so that
// a faster search must find exactly the same routes.
std::string route_text(const Route& r) {
    std::string s;
    for (const RouteWaypoint& p : r.points)
        s += std::to_string(p.x) + "," + std::to_string(p.y) + (p.flag ? "*" : "") + " ";
    return s;
}

class PinnedRouteTest : public RouteTest {
protected:
    // 200 occupied holes scattered as in the benchmark, away from the two ends.
    void scatter() {
        pv_srand(5);
        for (int32_t i = 0; i < 200; ++i) {
            const int32_t x = 1000 + random_int(9000), y = 1000 + random_int(9000);
            if (std::abs(x - 2000) < 900 && std::abs(y - 2000) < 900) continue;
            if (std::abs(x - 9000) < 600 && std::abs(y - 9000) < 600) continue;
            occupiedHole(x, y);
        }
    }
};

TEST_F(PinnedRouteTest, ScatteredHolesGiveTheSameRoutes) {
    scatter();
    struct Case {
        int32_t sx, sy, tx, ty;
        const char* route;
    };
    const Case cases[] = {
        {2000, 2000, 9000, 9000,
         "2000,2000 3132,3132 3202,3929 4002,3945 4195,5532 4993,5475 5311,6071 6111,6050 "
         "6326,5280 7101,5477 6898,7059 7486,7602 7587,8396 7948,9110 9000,9000 "},
        {9000, 2500, 2500, 9500,
         "9000,2500 9150,2500* 9102,3298 8057,4592 7458,5122 5865,5230 5890,6030 5095,6109 "
         "5817,6790 5669,7576 5036,9039 2500,9500 "},
        {5500, 5500, 1500, 9800,
         "5500,5500 5500,5350* 6147,5773 5328,6123 4531,6177 5858,6712 5656,7486 4998,8940 "
         "1500,9800 "},
        {1800, 9000, 9800, 1200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " -> " << c.tx << "," << c.ty);
        pv_srand(11);
        const Route r = route(c.sx, c.sy, c.tx, c.ty);
        EXPECT_EQ(route_text(r), c.route);
    }
}

TEST_F(PinnedRouteTest, FencedBoxedAndBlockedCasesGiveTheSameRoutes) {
    scatter();
    ring(9000, 9000, 1200);
    ring(2000, 2000, 600);
    occupiedHole(6000, 1500);
    struct Case {
        int32_t sx, sy, tx, ty;
        const char* route;
    };
    const Case cases[] = {
        {5000, 5000, 9000, 9000, ""}, // fenced target
        {2000, 2000, 5000, 7000, ""}, // boxed in
        {6100, 1500, 3000, 8000,
         "6100,1500 6100,1100* 4534,793 4368,1575 3569,1548 3004,2113 3004,3713 3792,3853 "
         "3643,4639 2844,4628 2360,5264 3000,8000 "}, // blocked start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " -> " << c.tx << "," << c.ty);
        pv_srand(11);
        const Route r = route(c.sx, c.sy, c.tx, c.ty);
        EXPECT_EQ(route_text(r), c.route);
    }
}

} // namespace

// Routes across a generated lake never lead through a placed object.
class GeneratedLakeRouteTest : public LakeTest {};

TEST_F(GeneratedLakeRouteTest, NoWaypointLiesInAFootprint) {
    auto lk = std::make_unique<lake>("lakes\\Lehmilampi.ves", nullptr, nullptr, nullptr, 30);
    // Objects with footprints, and a target beyond each of a few.
    int tried = 0;
    pv_srand(7);
    for (size_t a = 0; a < lk->areaLists.size() && tried < 6; ++a) {
        List& objects = lk->areaLists[a].placedObjects;
        for (int32_t i = 0; i < objects.count && tried < 6; i += 7) {
            const auto* o = static_cast<objinfo*>(objects.itemAt(i));
            if (o->footprintEntry < 0 ||
                lk->footprints[static_cast<size_t>(o->footprintEntry)].triangles.empty())
                continue;
            const int32_t sx = o->x - 1500, sy = o->y, tx = o->x + 1500, ty = o->y + 200;
            if (!lk->is_free_spot(sx, sy, NO_HOLE) || !lk->is_free_spot(tx, ty, NO_HOLE)) continue;
            ++tried;
            ThreadTask task(route_task_body);
            task.args[ROUTE_ARG_IGNORE_HOLE] = NO_HOLE;
            task.args[ROUTE_ARG_DETOUR] = 1;
            List* list = lk->find_route({sx, sy, 0}, {tx, ty, 0}, &task, 0);
            for (int32_t k = 0; k < list->count; ++k) {
                const auto* p = static_cast<RouteWaypoint*>(list->itemAt(k));
                EXPECT_TRUE(lk->is_free_spot(p->x, p->y, NO_HOLE));
                if (k > 0) {
                    const auto* q = static_cast<RouteWaypoint*>(list->itemAt(k - 1));
                    EXPECT_TRUE(lk->segment_is_clear(q->x, q->y, p->x, p->y, NO_HOLE));
                }
            }
            delete_list_and_items(list);
        }
    }
    EXPECT_GE(tried, 3);
}

// The same routes past the objects of the generated lake, pinned.
TEST_F(GeneratedLakeRouteTest, RoutesPastObjectsStayTheSame) {
    auto lk = std::make_unique<lake>("lakes\\Lehmilampi.ves", nullptr, nullptr, nullptr, 30);
    // Objects with footprints in the order of their places (the area lists'
    // order depends on whether the lake was made ready to draw).
    std::vector<const objinfo*> objects;
    for (LakeAreaLists& lists : lk->areaLists)
        for (int32_t i = 0; i < lists.placedObjects.count; ++i) {
            const auto* o = static_cast<objinfo*>(lists.placedObjects.itemAt(i));
            if (o->footprintEntry >= 0 &&
                !lk->footprints[static_cast<size_t>(o->footprintEntry)].triangles.empty())
                objects.push_back(o);
        }
    std::sort(objects.begin(), objects.end(), [](const objinfo* a, const objinfo* b) {
        return a->x != b->x ? a->x < b->x : a->y < b->y;
    });
    std::vector<std::string> routes;
    for (size_t i = 0; i < objects.size() && routes.size() < 4; i += 5) {
        const objinfo* o = objects[i];
        const int32_t sx = o->x - 2500, sy = o->y - 300, tx = o->x + 2500, ty = o->y + 400;
        if (!lk->is_free_spot(sx, sy, NO_HOLE) || !lk->is_free_spot(tx, ty, NO_HOLE)) continue;
        pv_srand(3);
        ThreadTask task(route_task_body);
        task.args[ROUTE_ARG_IGNORE_HOLE] = NO_HOLE;
        task.args[ROUTE_ARG_DETOUR] = 1;
        routes.push_back(route_text(take(lk->find_route({sx, sy, 0}, {tx, ty, 0}, &task, 0))));
    }
    const std::vector<std::string> expected = {
        "-1196,1925 2540,2595 3804,2625 ", "-964,3052 2036,3232 4036,3752 ",
        "-816,10191 4184,10891 ", "-445,7307 4091,7996 4555,8007 "};
    EXPECT_EQ(routes, expected);
}
