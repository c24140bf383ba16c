// Walking and endurance in a network game: what a game host relays and what
// a game client sends of a human's walk, stop and endurance, and how a
// client predicts the endurance the host will report.
#include <gtest/gtest.h>

#include <vector>

#include "lake/lake.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people_env.h"

namespace {

struct SentAction {
    int32_t human, code, value, hole, x, y, heading, extra;
};
struct SentWalk {
    int32_t human, hole, heading;
    std::vector<RouteWaypoint> points;
    int32_t fog = -1, endurance = -1;
};
struct SentEndurance {
    int32_t human, fog, endurance;
};

std::vector<RouteWaypoint> copy_points(List* route) {
    std::vector<RouteWaypoint> out;
    for (int32_t i = 0; route && i < route->count; ++i)
        out.push_back(*static_cast<RouteWaypoint*>(route->itemAt(i)));
    return out;
}

class RecordingServer : public GameServer {
public:
    void relayPlayerAction(int32_t h, int32_t code, int32_t value, int32_t hole, int32_t x,
                           int32_t y, int32_t heading, int32_t extra) override {
        actions.push_back({h, code, value, hole, x, y, heading, extra});
    }
    void relayWalk(int32_t h, int32_t hole, int32_t heading, List* route, int32_t fog,
                   int32_t endurance) override {
        walks.push_back({h, hole, heading, copy_points(route), fog, endurance});
    }
    void relayEndurance(int32_t h, int32_t fog, int32_t endurance) override {
        endurances.push_back({h, fog, endurance});
    }
    std::vector<SentAction> actions;
    std::vector<SentWalk> walks;
    std::vector<SentEndurance> endurances;
};

class RecordingClient : public GameClient {
public:
    void sendPlayerAction(int32_t h, int32_t code, int32_t value, int32_t hole, int32_t x,
                          int32_t y, int32_t heading, int32_t extra) override {
        actions.push_back({h, code, value, hole, x, y, heading, extra});
    }
    void sendWalk(int32_t h, int32_t hole, int32_t heading, List* route) override {
        walks.push_back({h, hole, heading, copy_points(route)});
    }
    std::vector<SentAction> actions;
    std::vector<SentWalk> walks;
};

class NetworkWalkTest : public PeopleTest {
protected:
    void TearDown() override {
        g_gameServer = nullptr;
        g_gameClient = nullptr;
        PeopleTest::TearDown();
    }
    // A human with a route of one waypoint ahead and a pending walk.
    human* walking_with_pending(int32_t px, int32_t py) {
        human* h = person(3000, 3000);
        h->route = new List();
        h->route->append(new RouteWaypoint{6000, 3000, 0});
        h->pendingCommand = 1;
        h->pendingX = px;
        h->pendingY = py;
        return h;
    }
    // This machine as the host or as a client, with nothing sent yet.
    void play_as(bool host) {
        server.actions.clear();
        server.walks.clear();
        server.endurances.clear();
        client.actions.clear();
        client.walks.clear();
        g_gameServer = host ? static_cast<GameServer*>(&server) : nullptr;
        g_gameClient = host ? nullptr : static_cast<GameClient*>(&client);
    }
    RecordingServer server;
    RecordingClient client;
};

TEST_F(NetworkWalkTest, AHostRelaysAStoppedWalkWithItsSegmentAndEndurance) {
    g_gameServer = &server;
    human* h = walking_with_pending(9000, 9000);
    h->endurance = 640.7;
    h->running = 1;
    h->stop_walking();
    ASSERT_EQ(server.walks.size(), 1u);
    const SentWalk& w = server.walks[0];
    EXPECT_EQ(w.human, h->index());
    EXPECT_EQ(w.endurance, 640);
    // The position, then the pending point (now the position), then the route.
    ASSERT_EQ(w.points.size(), 3u);
    EXPECT_EQ(w.points[0].x, 3000);
    EXPECT_EQ(w.points[1].x, 3000);
    EXPECT_EQ(w.points[1].y, 3000);
    EXPECT_EQ(w.points[2].x, 6000);
    // The added points are taken off the route again.
    EXPECT_EQ(h->route->count, 1);
    // A computer fisherman that walks reports no endurance.
    h->controlKind = HUMAN_CONTROL_COMPUTER;
    h->running = 0;
    h->pendingCommand = 1;
    h->stop_walking();
    ASSERT_EQ(server.walks.size(), 2u);
    EXPECT_EQ(server.walks[1].endurance, 0);
    EXPECT_TRUE(client.walks.empty());
}

TEST_F(NetworkWalkTest, AClientSendsTheSegmentOfItsOwnHumansOnly) {
    g_gameClient = &client;
    human* h = walking_with_pending(7000, 7000);
    h->relay_walk_segment(true); // only a host relays
    EXPECT_TRUE(server.walks.empty());
    h->send_walk_segment(true);
    ASSERT_EQ(client.walks.size(), 1u);
    ASSERT_EQ(client.walks[0].points.size(), 3u);
    EXPECT_EQ(client.walks[0].points[1].x, 7000);
    h->send_walk_segment(false);
    ASSERT_EQ(client.walks.size(), 2u);
    EXPECT_EQ(client.walks[1].points.size(), 2u);
    // A remote player's walk is the host's to tell.
    h->controlKind = HUMAN_CONTROL_REMOTE;
    h->send_walk_segment(true);
    h->send_stop();
    EXPECT_EQ(client.walks.size(), 2u);
    EXPECT_TRUE(client.actions.empty());
    EXPECT_EQ(h->route->count, 1);
}

TEST_F(NetworkWalkTest, StoppingIsAnnouncedAsActionTwo) {
    struct Case {
        bool host;
        int32_t control;
        bool sent;
    } cases[] = {{true, HUMAN_CONTROL_LOCAL, true},
                 {true, HUMAN_CONTROL_COMPUTER, true},
                 {true, HUMAN_CONTROL_REMOTE, false},
                 {false, HUMAN_CONTROL_LOCAL, true},
                 {false, HUMAN_CONTROL_REMOTE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << " " << c.control);
        play_as(c.host);
        human* h = person(4100, 5200);
        h->controlKind = c.control;
        h->heading = 123.9;
        h->waypointX = 8000;
        h->end_walk(false);
        const std::vector<SentAction>& sent = c.host ? server.actions : client.actions;
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        // In a network game the walk ends where the human stands.
        EXPECT_EQ(h->waypointX, 4100);
        EXPECT_EQ(h->waypointReached, 1);
        if (!c.sent) continue;
        EXPECT_EQ(sent[0].code, 2);
        EXPECT_EQ(sent[0].hole, -1);
        EXPECT_EQ(sent[0].x, 4100);
        EXPECT_EQ(sent[0].y, 5200);
        EXPECT_EQ(sent[0].heading, 123);
        EXPECT_EQ(sent[0].extra, -1);
    }
}

TEST_F(NetworkWalkTest, AHostSendsEnduranceWhenItCrossesALimit) {
    g_gameServer = &server;
    human* h = person(3000, 3000);
    h->noRun = 1;
    h->endurance = 10;
    h->set_endurance(0, false); // down to exactly 0
    EXPECT_EQ(h->enduranceEvent, 2);
    h->endurance = 5;
    h->set_endurance(-3, false); // below 0: held at 0, sent as code 3
    EXPECT_EQ(h->enduranceEvent, 3);
    EXPECT_EQ(h->endurance, 0.0);
    ASSERT_EQ(server.endurances.size(), 2u);
    EXPECT_EQ(server.endurances[1].endurance, 0);
    h->set_endurance(150, false); // nothing crossed: nothing sent
    EXPECT_EQ(server.endurances.size(), 2u);
    h->set_endurance(200, false); // up through the threshold
    EXPECT_EQ(h->enduranceEvent, 1);
    ASSERT_EQ(server.endurances.size(), 3u);
    EXPECT_EQ(server.endurances[2].endurance, 200);
    // A remote player's endurance follows when it drifts more than 20.
    h->controlKind = HUMAN_CONTROL_REMOTE;
    h->set_endurance(215, false);
    EXPECT_EQ(server.endurances.size(), 3u);
    h->set_endurance(221, false);
    EXPECT_EQ(server.endurances.size(), 4u);
    // Fog on the ice: code 4, no running, the fog flag sent along.
    h->noRun = 0;
    h->running = 1;
    h->set_endurance(500, true);
    EXPECT_EQ(h->enduranceEvent, 4);
    EXPECT_EQ(h->running, 0);
    ASSERT_EQ(server.endurances.size(), 5u);
    EXPECT_EQ(server.endurances[4].fog, 1);
    EXPECT_EQ(server.endurances[4].human, h->index());
}

TEST_F(NetworkWalkTest, AClientAppliesTheEnduranceItPredictedAndSendsNone) {
    g_gameClient = &client;
    human* h = person(3000, 3000);
    h->noRun = 1;
    h->endurance = h->predictedEndurance = 500;
    // Walking: the host's rate times 0.6, applied one frame later.
    h->update_endurance(1000, 0);
    EXPECT_DOUBLE_EQ(h->endurance, 500);
    EXPECT_DOUBLE_EQ(h->predictedEndurance, 500 + 1000 * 0.007 * 0.6);
    h->update_endurance(1000, 0);
    EXPECT_DOUBLE_EQ(h->endurance, 500 + 1000 * 0.007 * 0.6);
    // Running at the full rate.
    h->update_endurance(1000, 30);
    EXPECT_DOUBLE_EQ(h->predictedEndurance, h->endurance - 1000 * 0.015);
    // The host's fog-on-ice word holds on the client.
    h->fogOnIceCopy = 1;
    h->update_endurance(10, 5);
    EXPECT_EQ(h->fogOnIce, 1);
    EXPECT_EQ(h->enduranceEvent, 4);
    EXPECT_TRUE(server.endurances.empty());
}

TEST_F(NetworkWalkTest, InANetworkGameAStopMoveSlidesOntoTheWaypoint) {
    g_gameServer = &server;
    human* h = person(3000, 3000);
    ASSERT_GT(h->move_count(), 4);
    h->waypointX = 3000;
    h->waypointY = 3100;
    h->receivedHeading = 0;
    h->switch_move(3);
    hier_anim_tick();
    ASSERT_EQ(h->current_move(), 3);
    int32_t lastY = h->y;
    for (int i = 0; i < 20 && h->current_move() == 3; ++i) {
        step(50);
        EXPECT_GE(h->y, lastY);
        EXPECT_LE(h->y, 3100);
        lastY = h->y;
    }
    // The figure ended its stop exactly on the waypoint, without stepping past.
    EXPECT_EQ(h->x, 3000);
    EXPECT_EQ(h->y, 3100);
}

TEST_F(NetworkWalkTest, AStopReportedByAnotherMachinePlacesAndStopsTheHuman) {
    g_gameClient = &client;
    human* h = walking_with_pending(8000, 8000);
    h->controlKind = HUMAN_CONTROL_REMOTE;
    ASSERT_EQ(h->request_walk(9000, 3000), 1);
    h->walk_to(5000, 5200, 90);
    EXPECT_EQ(h->x, 5000);
    EXPECT_EQ(h->y, 5200);
    EXPECT_DOUBLE_EQ(h->heading, 90);
    EXPECT_EQ(h->movementMode, 2);
    EXPECT_EQ(h->waypointX, 5000);
    EXPECT_EQ(h->pendingX, 5000); // a pending walk now starts from there
    bool stopped = false;
    for (int32_t i = 0; i < h->walker.events.count; ++i)
        stopped |= static_cast<StateEvent*>(h->walker.events.itemAt(i))->id == WALK_EVENT_STOP;
    EXPECT_TRUE(stopped);
    // The remote player's own machine told the stop: nothing goes back.
    EXPECT_TRUE(client.actions.empty());
    EXPECT_TRUE(client.walks.empty());
}

TEST_F(NetworkWalkTest, WaitingForItsStopMoveANetworkedHumanNeitherTurnsNorSteps) {
    g_gameServer = &server;
    human* h = person(3000, 3000);
    h->switch_move(0);
    hier_anim_tick();
    ASSERT_EQ(h->current_move(), 0);
    h->waypointX = 9000;
    h->waypointY = 3000; // straight across, 90 degrees off the heading
    h->targetX = 9000;
    h->targetY = 3000;
    h->request_move(4);
    h->update(50);
    EXPECT_EQ(h->x, 3000);
    EXPECT_EQ(h->y, 3000);
    EXPECT_DOUBLE_EQ(h->heading, 0);
    // In a single game the same frame turns and steps on.
    g_gameServer = nullptr;
    h->update(50);
    EXPECT_NE(h->heading, 0);
    EXPECT_NE(h->x + h->y, 6000);
}

TEST_F(NetworkWalkTest, ARouteFoundIsToldToTheOtherMachines) {
    struct Case {
        bool host;
        int32_t firstMove; // -1 standing; a drilling move keeps a client quiet
        size_t sent;
    } cases[] = {{true, -1, 1}, {false, -1, 1}, {false, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.host << " " << c.firstMove);
        play_as(c.host);
        human* h = person(3000, 3000);
        if (c.firstMove >= 0) h->request_move(c.firstMove);
        ASSERT_EQ(h->request_walk(7000, 6000), 1);
        ASSERT_TRUE(run_until([&] { return h->walker.currentIndex == HUM_STATE_ID_ROUTE; }, 5000));
        const std::vector<SentWalk>& sent = c.host ? server.walks : client.walks;
        ASSERT_EQ(sent.size(), c.sent);
        if (!c.sent) continue;
        // The segment starts where the human stands and ends at the target.
        ASSERT_GE(sent[0].points.size(), 2u);
        EXPECT_EQ(sent[0].points.front().x, 3000);
        EXPECT_EQ(sent[0].points.back().x, 7000);
        EXPECT_EQ(sent[0].points.back().y, 6000);
        EXPECT_EQ(sent[0].human, h->index());
    }
}

} // namespace
