// The walker machine: route requests and answers, the states' events, and
// a human ordered to a point walking the lake's route there.
#include <gtest/gtest.h>

#include <cmath>

#include "lake/route_task.h"
#include "people/walker_states.h"
#include "people_env.h"

namespace {

// The helpers work directly on a human's two event queues, walker.events and ai.events, so a test
// can hand in an answer and compare the queued ids without stepping either machine.
class WalkerTest : public PeopleTest {
protected:
    // A route answer as the lake sends it: the request id and the points.
    void answer(human* h, int32_t requestId, std::initializer_list<RouteWaypoint> points,
                bool none = false) {
        // With none set the message carries no list at all, which is a different case from a list
        // that is too short to be a route.
        auto* m = new RouterMessage();
        m->type() = HUMAN_MSG_ROUTE_ANSWER;
        m->words[3] = requestId;
        if (!none) {
            auto* list = new List();
            for (const RouteWaypoint& p : points)
                list->append(new RouteWaypoint(p));
            m->pointer = list;
            // The pointer is untyped, so the message carries the function that knows it is a List
            // of waypoints and can free both.
            m->dropPointer = [](void* p) { delete_list_and_items(static_cast<List*>(p)); };
        }
        // Delivered and processed in one go, so the resulting events can be checked as soon as
        // this returns.
        h->deliver(m);
        h->processMessage();
    }
    // The walker events queued, oldest first.
    std::vector<int32_t> walkerEvents(human* h) {
        // Only the ids are copied and the events stay queued, so a test must drain the queue
        // before it can compare the next answer on its own.
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < h->walker.events.count; ++i)
            ids.push_back(static_cast<StateEvent*>(h->walker.events.itemAt(i))->id);
        return ids;
    }
    // Drops the AI events queued, freeing them as the AI's states do.
    static void dropAiEvents(human* h) {
        // The cast gives delete the real type; the clear afterwards keeps the queue from holding
        // freed events.
        for (int32_t i = 0; i < h->ai.events.count; ++i)
            delete static_cast<StateEvent*>(h->ai.events.itemAt(i));
        h->ai.events.clear();
    }
    std::vector<int32_t> aiEvents(human* h) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < h->ai.events.count; ++i)
            ids.push_back(static_cast<StateEvent*>(h->ai.events.itemAt(i))->id);
        return ids;
    }
};

TEST_F(WalkerTest, OutstandingRequestsWrapAt256) {
    // The newer id comes first and the difference is taken modulo 256: 1 - 255 = -254, and adding
    // 256 gives 2, for ids 0 and 1.
    EXPECT_EQ(outstanding_requests(1, 255), 2);
    EXPECT_EQ(outstanding_requests(0, 0), 0);
    EXPECT_EQ(outstanding_requests(3, 0), 3);
}

TEST_F(WalkerTest, RouteAnswers) {
    human* h = person(3000, 3000);
    // Without a controller the AI queue would stay empty and the AI half of the checks would fail.
    h->controlKind = HUMAN_CONTROL_COMPUTER;
    // Set by hand, with no request sent: answers with id 4 are current and one with id 3 is stale.
    h->routeRequestId = 4;
    // One point: no route for both machines.
    answer(h, 4, {{3000, 3000, 0}});
    EXPECT_EQ(walkerEvents(h), (std::vector<int32_t>{WALK_EVENT_NO_ROUTE}));
    EXPECT_EQ(aiEvents(h), (std::vector<int32_t>{AI_EVENT_NO_ROUTE}));
    h->drain_walk_events();
    dropAiEvents(h);
    // A stale answer changes nothing but the answered id.
    answer(h, 3, {{3000, 3000, 0}, {4000, 4000, 0}});
    EXPECT_EQ(h->answeredId, 3);
    EXPECT_TRUE(walkerEvents(h).empty());
    EXPECT_TRUE(aiEvents(h).empty());
    // No list at all: stopped, no route.
    answer(h, 4, {}, true);
    EXPECT_EQ(h->movementMode, 2);
    EXPECT_EQ(walkerEvents(h), (std::vector<int32_t>{WALK_EVENT_NO_ROUTE}));
    h->drain_walk_events();
    // Two points: the start is dropped and the rest carried by event 0.
    answer(h, 4, {{3000, 3000, 0}, {4000, 4000, 0}});
    ASSERT_EQ(walkerEvents(h), (std::vector<int32_t>{WALK_EVENT_ROUTE_FOUND}));
    auto* e = static_cast<StateEvent*>(h->walker.events.itemAt(0));
    auto* list = static_cast<List*>(e->pointer);
    // Two points went in and one is left: 3000, 3000 is gone, so item 0 is now the point at 4000.
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(static_cast<RouteWaypoint*>(list->itemAt(0))->x, 4000);
    dropAiEvents(h);
}

TEST_F(WalkerTest, AHumanControlledByNoneQueuesNoAiEvents) {
    human* h = person(3000, 3000);
    // The controller has not been set yet, so this post is dropped; the same post after the
    // assignment below is queued.
    h->post_ai_event(AI_EVENT_NEW_TARGET);
    EXPECT_EQ(h->ai.events.count, 0);
    h->controlKind = HUMAN_CONTROL_COMPUTER;
    h->post_ai_event(AI_EVENT_NEW_TARGET);
    EXPECT_EQ(h->ai.events.count, 1);
}

TEST_F(WalkerTest, FourQuickOrdersMakeThreeRequestsAndOnlyTheLastAnswerCounts) {
    human* h = person(3000, 3000);
    h->controlKind = HUMAN_CONTROL_COMPUTER;
    // Orders x 5000, 5100, 5200 and 5300 with one step after each. Three requests are out at the
    // end and the walker is still waiting in the finding state.
    for (int i = 0; i < 4; ++i) {
        h->request_walk(5000 + i * 100, 5000);
        h->walker.step();
    }
    EXPECT_EQ(h->routeRequestId, 3);
    EXPECT_EQ(h->outQueue.count, 3);
    EXPECT_EQ(h->ownTarget, 1);
    EXPECT_EQ(h->walker.currentIndex, HUM_STATE_ID_FINDING);
    // Ids 1 and 2 differ from routeRequestId, which is 3, so neither queues a walker event. The
    // third matches, and the waypoint becomes 5200 from that answer, not 5300 from the last order.
    answer(h, 1, {{3000, 3000, 0}, {5000, 5000, 0}});
    answer(h, 2, {{3000, 3000, 0}, {5100, 5000, 0}});
    EXPECT_TRUE(walkerEvents(h).empty());
    answer(h, 3, {{3000, 3000, 0}, {5200, 5000, 0}});
    EXPECT_EQ(walkerEvents(h), (std::vector<int32_t>{WALK_EVENT_ROUTE_FOUND}));
    h->walker.step();
    h->walker.step(); // the switch takes effect at the next step
    EXPECT_EQ(h->walker.currentIndex, HUM_STATE_ID_ROUTE);
    EXPECT_EQ(h->waypointX, 5200);
    // Nothing dispatches the requests in this test, so they are taken out and dropped by hand.
    while (RouterMessage* m = h->popOutgoing())
        router_message_drop(m);
}

TEST_F(WalkerTest, NoRouteLeavesTheFindingState) {
    human* h = person(3000, 3000);
    h->request_walk(5000, 5000);
    h->walker.step();
    h->walker.step();
    ASSERT_EQ(h->walker.currentIndex, HUM_STATE_ID_FINDING);
    // Takes the id from the human, so the answer counts as current whatever number the request
    // got.
    answer(h, h->routeRequestId, {}, true);
    h->walker.step();
    h->walker.step();
    EXPECT_EQ(h->walker.currentIndex, HUM_STATE_ID_IDLE);
    while (RouterMessage* m = h->popOutgoing())
        router_message_drop(m);
}

TEST_F(WalkerTest, AGivenRouteOfOnePointHeadsFromThePosition) {
    human* h = person(3000, 3000);
    auto* route = new List();
    // This route has no start point in front, so its only point must be kept as the destination.
    route->append(new RouteWaypoint{4000, 3000, 0});
    h->post_walk_event(3000, 3000, 0, route);
    h->walker.step();
    h->walker.step();
    EXPECT_EQ(h->walker.currentIndex, HUM_STATE_ID_ROUTE);
    EXPECT_DOUBLE_EQ(h->walkHeading, 90.0); // toward growing x
    EXPECT_EQ(h->waypointX, 4000);
    // The target is the route's point, although the event was posted with 3000, 3000.
    EXPECT_EQ(h->targetX, 4000);
}

TEST_F(WalkerTest, APresetRouteIsWalkedWithoutARequest) {
    human* h = person(3000, 3000);
    h->ownTarget = 0;
    // The ordered point, the end of the preset route and the point requested below are all 4000,
    // 3000.
    h->orderedX = 4000;
    h->orderedY = 3000;
    h->presetRoute = new List();
    h->presetRoute->append(new RouteWaypoint{3000, 3000, 0});
    h->presetRoute->append(new RouteWaypoint{4000, 3000, 0});
    h->request_walk(4000, 3000);
    h->walker.step();
    // After one step no request is waiting to go out, and the human no longer holds the route.
    EXPECT_EQ(h->outQueue.count, 0);
    EXPECT_EQ(h->presetRoute, nullptr);
    h->walker.step();
    h->walker.step();
    EXPECT_EQ(h->walker.currentIndex, HUM_STATE_ID_ROUTE);
    EXPECT_EQ(h->waypointX, 4000);
}

TEST_F(WalkerTest, AnOrderedHumanWalksTheLakesRouteToThePoint) {
    human* h = person(2000, 2000);
    ASSERT_EQ(h->request_walk(6000, 5000), 1);
    // Both flags latch, because the human has stopped running and walking by the time the loop
    // ends.
    bool ran = false, walked = false;
    const bool arrived = run_until(
        [&] {
            ran = ran || h->running;
            walked = walked || h->is_walking_anim();
            // Idle alone could already hold before the walk starts, so the walk must have been
            // seen first.
            return walked && h->walker.currentIndex == HUM_STATE_ID_IDLE && h->current_move() == 5;
        },
        60000);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(ran); // rested humans run on long walks
    // The start is hypot(4000, 3000) = 5000 away from the goal, so 400 cannot be met by standing
    // still.
    EXPECT_LT(std::hypot(h->x - 6000.0, h->y - 5000.0), 400.0);
    EXPECT_EQ(h->z, lk->map->landHeightAt(h->x, h->y));
    EXPECT_GE(h->endurance, 0.0);
    EXPECT_LE(h->endurance, 1000.0);
}

TEST_F(WalkerTest, ARouteAnswerForADeletedHumanIsDropped) {
    human* h = person(2000, 2000);
    h->request_walk(6000, 5000);
    h->walker.step();
    message_router_dispatch(); // the request reaches the lake
    EXPECT_EQ(lk->routeTasks.count, 1);
    // Copied now because h cannot be read after the delete.
    const int32_t id = h->routerId;
    // Emptied before the delete so that made keeps no pointer to the freed human.
    made.clear();
    delete h; // gone before the answer
    EXPECT_EQ(message_router_find_client(id), nullptr);
    // The answer finds no client and is freed with its route; the task ends.
    for (int i = 0; i < 500 && lk->routeTasks.count > 0; ++i) {
        // At most 500 rounds of at least 2 ms each, so a task that does not end fails the check
        // below instead of hanging the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        message_router_dispatch();
    }
    EXPECT_EQ(lk->routeTasks.count, 0);
}

} // namespace
