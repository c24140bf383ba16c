// The on-ice camera's math: the zoom's share of the lead-ahead, the start at
// 401 units and its length by screen class, the return near the target,
// the zoom extra's limit, the pan bounds and clamps, the drag, the flick's
// momentum and the pan's return, the look transitions, and the smoothing
// rings.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "career/profiles/campaign_player.h"
#include "in_game_env.h"
#include "render/camera.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"

namespace {

class CameraTest : public InGameTest {
protected:
    // Runs the lead-ahead and the Timer for ms in 20 ms frames.
    void run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 20) {
            update_camera_offset();
            g_gameTime += 20;
            g_gameTimer->update(g_gameTime);
        }
    }
};

TEST_F(CameraTest, TheLeadAheadShareFollowsTheZoom) {
    human* h = own(4000, 4000);
    g_view.offset[0] = 1000;
    g_view.offset[1] = 600;
    g_view.offset[2] = 30;
    struct Case {
        int32_t zoom, x, minusY;
    };
    for (const Case c :
         {Case{-8000, 5000, -4600}, Case{-4000, 4500, -4300}, Case{-16000, 5000, -4600}}) {
        g_view.zoom = c.zoom;
        int32_t x, my, mh;
        raw_look_point(&x, &my, &mh);
        EXPECT_EQ(x, c.x) << c.zoom;
        EXPECT_EQ(my, c.minusY) << c.zoom;
        EXPECT_EQ(mh, -(h->z + 30)) << c.zoom; // the height offset is not scaled
    }
}

TEST_F(CameraTest, AWalkTarget401AwayStartsTheLeadAheadAnd400DoesNot) {
    human* h = own(4000, 4000);
    struct Case {
        int32_t width, dx, dy;
        bool starts;
        int32_t endX, endY;
    };
    const Case cases[] = {
        {640, 400, 0, false, 0, 0},     {640, 401, 0, true, 2500, 0},
        {640, 0, -401, true, 0, -2500}, {1280, 401, 0, true, 4500, 0},
        {1280, 0, 401, true, 0, 4500},  {1280, 0, -401, true, 0, -3600}, // 80 % toward -y
        {1280, -400, 400, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.dx << "," << c.dy);
        reset_in_game_view_state();
        screen(c.width, 720);
        h->targetX = h->x + c.dx;
        h->targetY = h->y + c.dy;
        update_camera_offset();
        EXPECT_EQ(view_timer_exists(g_viewTimerHandles[0]), c.starts);
        run(1100);
        EXPECT_EQ(g_view.offset[0], c.endX);
        EXPECT_EQ(g_view.offset[1], c.endY);
        for (TimerHandle& t : g_viewTimerHandles)
            view_timer_drop(&t);
    }
}

TEST_F(CameraTest, AHumanJustPutOnTheIceGetsNoLeadAhead) {
    own(4000, 4000);
    run(1100);
    EXPECT_FALSE(view_timer_exists(g_viewTimerHandles[0]));
    EXPECT_EQ(g_view.offset[0], 0);
    EXPECT_EQ(g_view.offset[1], 0);
}

TEST_F(CameraTest, NearTheTargetTheOffsetReturnsOncePerApproach) {
    human* h = own(4000, 4000);
    h->targetX = 9000;
    h->targetY = 4000;
    run(1100);
    ASSERT_EQ(g_view.offset[0], 2500);
    // Within 700 of the target: back to 0 over 2 s.
    h->x = 8400;
    run(20);
    EXPECT_EQ(g_view.nearTarget, 1);
    EXPECT_EQ(g_view.returnGlide, 1);
    run(1000);
    EXPECT_GT(g_view.offset[0], 0);
    EXPECT_LT(g_view.offset[0], 2500);
    run(1100);
    EXPECT_EQ(g_view.offset[0], 0);
    // Standing there, no second return and no new lead-ahead.
    const TimerHandle kept = g_viewTimerHandles[0];
    run(500);
    EXPECT_EQ(g_viewTimerHandles[0], kept);
    EXPECT_EQ(g_view.offset[0], 0);
    // A new target stops the glides and leads again.
    h->targetX = 4000;
    run(1200);
    EXPECT_EQ(g_view.nearTarget, 0);
    EXPECT_EQ(g_view.offset[0], -2500);
}

TEST_F(CameraTest, ZoomExtraNeverBringsTheCameraNearerThan1000) {
    own(4000, 4000);
    screen(1280, 720);
    struct Case {
        int32_t zoom, extra, height;
    };
    for (const Case c : {Case{-3000, 2000, 1000}, Case{-3000, 5000, 1000}, Case{-8000, 2000, 6000},
                         Case{-8000, 0, 8000}}) {
        g_view.zoom = c.zoom;
        g_view.zoomExtra = c.extra;
        camera* cam = placeCamera();
        int32_t x, my, mh;
        view_look_point(&x, &my, &mh);
        EXPECT_EQ(cam->targetY - mh, -c.height) << c.zoom << " " << c.extra;
        EXPECT_EQ(cam->targetX, x + 200); // the wide screens' centring bias
        EXPECT_EQ(cam->targetZ, 500 - c.height + my);
        EXPECT_EQ(g_view.focusX, x);
        EXPECT_EQ(g_view.minusFocusY, my);
    }
}

TEST_F(CameraTest, TheBirdViewLooksDownAtTheFollowedHuman) {
    own(4000, 4000);
    int32_t x, y;
    ASSERT_TRUE(lakePointAt(320, 240, &x, &y));
    // The screen centre shows ground within a few hundred units of the human
    // (the centring bias), well inside the view.
    EXPECT_NEAR(x, 4000, 700);
    EXPECT_NEAR(y, 4000, 1200);
    // Up on the screen is away from the camera: smaller lake y.
    int32_t ux, uy;
    ASSERT_TRUE(lakePointAt(320, 100, &ux, &uy));
    EXPECT_LT(uy, y);
}

TEST_F(CameraTest, PanBoundsKeepTheViewWithinTheRadiusAndTheLake) {
    // Without a lake the plain radius around the look point.
    g_lake = nullptr;
    own(4000, 4000);
    int32_t x0, x1, y0, y1;
    pan_bounds(&x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, -20000);
    EXPECT_EQ(x1, 20000);
    EXPECT_EQ(y0, -20000);
    EXPECT_EQ(y1, 20000);
    // A team captain's radius reaches over any lake.
    g_view.panRadius = PAN_RADIUS_UNBOUNDED;
    pan_bounds(&x0, &x1, &y0, &y1);
    EXPECT_EQ(x1, PAN_RADIUS_UNBOUNDED);
    g_view.panRadius = PAN_RADIUS_DEFAULT;
    // With the lake: within 1500 .. extent - 5500 of the lake.
    g_lake = lk.get();
    pan_bounds(&x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, 1500 - 4000);
    EXPECT_EQ(x1, lk->xExtent - 5500 - 4000);
    EXPECT_EQ(y1, lk->yExtent - 5500 - 4000);
    // clamp_pan puts a pan beyond the reach back on its edge.
    g_view.pan[0] = 1000000;
    g_view.pan[1] = -1000000;
    clamp_pan();
    int32_t r0, r1, s0, s1;
    reachable_view_bounds(&r0, &r1, &s0, &s1, false);
    int32_t lx, lmy;
    view_look_point(&lx, &lmy, nullptr);
    EXPECT_EQ(lx + g_view.pan[0], r1);
    EXPECT_EQ(-lmy + g_view.pan[1], s0);
}

// The lead-ahead toward the lake's margin must not leave a pan behind (the
// view would stay off the player and the zoom-in before the hole view would
// be skipped): the view is held inside the lake where it is placed.
TEST_F(CameraTest, TheLeadAheadAtTheLakeMarginLeavesNoPanBehind) {
    human* h = own(2500, 4000);
    h->targetX = 500;
    h->targetY = 4000;
    for (int i = 0; i < 60; ++i) {
        frame(5, 5, false);
        EXPECT_GE(g_view.focusX, 1500);
    }
    int32_t lx;
    view_look_point(&lx, nullptr, nullptr);
    EXPECT_LT(lx, 1500); // the look point itself leads past the margin
    EXPECT_EQ(g_view.pan[0], 0);
    EXPECT_EQ(g_view.pan[1], 0);
}

TEST_F(CameraTest, ADragMovesThePanAndItGlidesHomeAfterTheRelease) {
    own(4000, 4000);
    frame(300, 200, false);
    frame(300, 200, true); // press
    for (int i = 1; i <= 5; ++i)
        frame(300 + 10 * i, 200, true);
    // Five frames of 10 px to the right at zoom -8000: 5 x -160.
    EXPECT_EQ(g_view.pan[0], -800);
    EXPECT_EQ(g_view.pan[1], 0);
    EXPECT_EQ(g_view.dragStarted, 1);
    // Held still long enough to leave no swing, then let go.
    for (int i = 0; i < 10; ++i)
        frame(350, 200, true);
    frame(350, 200, false);
    EXPECT_EQ(g_view.panVelocity[0], 0);
    ASSERT_TRUE(view_timer_exists(g_view.panReturn[0]));
    // Held 700 ms (with the release frame), then back to 0 over max(D, 3000) / 3 = 1000 ms.
    for (int i = 0; i < 33; ++i)
        frame(350, 200, false);
    EXPECT_EQ(g_view.pan[0], -800);
    for (int i = 0; i < 60; ++i)
        frame(350, 200, false);
    EXPECT_EQ(g_view.pan[0], 0);
}

TEST_F(CameraTest, OnlyAFlickFasterThan10PixelsASecondKeepsMomentum) {
    own(4000, 4000);
    struct Case {
        int32_t lastStep;
        bool momentum;
    };
    // The swing is sampled every 10 ms: one pixel in the last sample is
    // 10 pixels a second, two are 20.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.lastStep);
        reset_in_game_view_state();
        frame(100, 200, false);
        frame(100, 200, true);
        // 30 px quickly (a drag), then still for 100 ms, then the last step.
        frame(130, 200, true, false, 100);
        frame(130, 200, true, false, 100);
        frame(130, 200, true, false, 10);
        frame(130 + c.lastStep, 200, true, false, 10);
        frame(130 + c.lastStep, 200, false, false, 10);
        EXPECT_EQ(g_view.panVelocity[0] != 0, c.momentum);
        if (c.momentum) {
            // Zoom x swing x 0.002, decaying over 700 ms.
            EXPECT_EQ(game_timer_start_value(g_view.panReturn[0]),
                      static_cast<int32_t>(-8000 * 20 * 0.002 + 0.5));
            const float before = g_view.pan[0] + g_view.pendingPan[0];
            for (int i = 0; i < 20; ++i)
                frame(130 + c.lastStep, 200, false);
            EXPECT_LT(g_view.pan[0] + g_view.pendingPan[0], before - 50); // carried on left
        }
    }
}

TEST_F(CameraTest, TheReturnAfterADragLastsAThirdOfItsDistanceWithinLimits) {
    own(4000, 4000);
    struct Case {
        int32_t pan, ms;
    };
    for (const Case c : {Case{-2400, 1000}, Case{-6000, 2000}, Case{-15000, 3000}}) {
        SCOPED_TRACE(c.pan);
        reset_in_game_view_state();
        g_view.pan[0] = c.pan;
        g_view.panReturn[0] = view_glide(&g_view.pan[0], c.pan, c.pan, 10, TIMER_CURVE_LINEAR);
        g_gameTime += 20;
        g_gameTimer->update(g_gameTime);
        update_pan(false);
        ASSERT_TRUE(view_timer_exists(g_view.panReturn[0]));
        EXPECT_EQ(g_gameTimer->entry(g_view.panReturn[0])->endTime -
                      g_gameTimer->entry(g_view.panReturn[0])->startTime,
                  static_cast<uint32_t>(c.ms));
    }
}

TEST_F(CameraTest, ALookTransitionBlendsFromTheFrozenPoint) {
    human* h = own(4000, 4000);
    g_view.zoom = -8000;
    freeze_view_point();
    h->x = 6000;
    int32_t x;
    view_look_point(&x, nullptr, nullptr);
    EXPECT_EQ(x, 4000); // frozen
    start_view_transition(1000);
    EXPECT_EQ(g_view.frozenFlag, 0);
    g_gameTime += 500;
    g_gameTimer->update(g_gameTime);
    view_look_point(&x, nullptr, nullptr);
    EXPECT_EQ(x, 5000); // half way on the sine curve
    // A shorter transition does not cut a running one short.
    start_view_transition(100);
    EXPECT_EQ(game_timer_remaining(g_view.transitionTimer), 500);
    g_gameTime += 600;
    g_gameTimer->update(g_gameTime);
    view_look_point(&x, nullptr, nullptr);
    EXPECT_EQ(x, 6000);
    EXPECT_EQ(g_view.transitionTimer, 0u); // finished and removed
    // Disabled transitions (a spectator client) leave the frozen point.
    freeze_view_point();
    g_view.transitions = false;
    start_view_transition(1000);
    EXPECT_EQ(g_view.frozenFlag, 1);
}

TEST_F(CameraTest, SmoothingRingsUnwrapAnglesAndPushOneSampleEvery16Ms) {
    SmoothingRing ring;
    ring.time = g_gameTime;
    g_gameTime += 16;
    smoothing_ring_add(&ring, 179.0f, true);
    EXPECT_EQ(ring.count, 1);
    g_gameTime += 16;
    smoothing_ring_add(&ring, -179.0f, true);
    EXPECT_FLOAT_EQ(ring.samples[1], 181.0f);
    EXPECT_DOUBLE_EQ(ring.average(), 180.0);
    // 1000 ms later: 62 pushes due, the ring's 60 taken.
    g_gameTime += 1000;
    smoothing_ring_add(&ring, 10.0f, false);
    EXPECT_EQ(ring.count, 60);
    EXPECT_DOUBLE_EQ(ring.average(), 10.0);
    // Two calls in the same millisecond still push one each.
    smoothing_ring_add(&ring, 70.0f, false);
    EXPECT_NEAR(ring.average(), 11.0, 1e-6);
}

TEST_F(CameraTest, HugeAndNonFiniteAnglesDoNotStallTheSmoothing) {
    SmoothingRing ring;
    ring.time = g_gameTime;
    g_gameTime += 16;
    smoothing_ring_add(&ring, 10.0f, true);
    struct Case {
        float value, unwrapped;
    } cases[] = {{370.0f, 10.0f}, {-3590.0f, 10.0f}, {1.0e12f, 0.0f}, {-1.0e30f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        g_gameTime += 16;
        smoothing_ring_add(&ring, c.value, true);
        const int32_t newest = (ring.writePos + ring.size - 1) % ring.size;
        EXPECT_LE(std::fabs(ring.samples[newest] - 10.0f), 180.0f);
        if (c.unwrapped != 0.0f) EXPECT_NEAR(ring.samples[newest], c.unwrapped, 1e-3);
    }
    const int32_t count = ring.count;
    const double sum = ring.sum;
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        g_gameTime += 16;
        smoothing_ring_add(&ring, bad, true);
    }
    EXPECT_EQ(ring.count, count);
    EXPECT_DOUBLE_EQ(ring.sum, sum);
    EXPECT_TRUE(std::isfinite(ring.average()));
}

} // namespace

namespace {

class FollowTest : public InGameTest {
protected:
    // Six participants in join order, the first the own human.
    void six() {
        own(3000, 3000);
        for (int i = 1; i < 6; ++i) {
            human* h = person(3000 + 300 * i, 4000);
            g_game->addHuman(h, -1, nullptr);
        }
        ASSERT_EQ(g_game->joinOrder.count, 6);
    }
};

TEST_F(FollowTest, StepsThroughTheParticipantsAndWraps) {
    six();
    g_view.followedIndex = FOLLOW_NOBODY;
    ASSERT_TRUE(follow_next_participant(false)); // back from nobody: the last
    EXPECT_EQ(g_view.followedIndex, 5);
    ASSERT_TRUE(follow_next_participant(true)); // forward past the end: the first
    EXPECT_EQ(g_view.followedIndex, 0);
    g_view.followedIndex = FOLLOW_NOBODY;
    ASSERT_TRUE(follow_next_participant(true));
    EXPECT_EQ(g_view.followedIndex, 0);
    // One who left the lake is stepped over.
    game_human_at(1)->onLake = nullptr;
    ASSERT_TRUE(follow_next_participant(true));
    EXPECT_EQ(g_view.followedIndex, 2);
    game_human_at(1)->onLake = lk.get();
    // The view follows the participant's human; -1 is the own view again.
    EXPECT_EQ(followed_human(), game_human_at(2));
    follow_participant(-1);
    EXPECT_EQ(followed_human(), g_ownHuman);
}

TEST_F(FollowTest, TheAutomaticSpectatorPrefersThoseAtWork) {
    six();
    // Let everyone stand, then send all but the first walking.
    for (int i = 0; i < 100; ++i)
        step(20);
    for (int i = 1; i < 6; ++i)
        game_human_at(i)->request_walk(5000, 3000 + 200 * i);
    for (int i = 0; i < 60; ++i) {
        step(20);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 300; ++i) {
        const int32_t k = pick_spectated_participant();
        ASSERT_GE(k, 0);
        ++seen[static_cast<size_t>(k)];
    }
    // The five walkers are busy, the one standing is not picked.
    EXPECT_EQ(seen[0], 0);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(seen[static_cast<size_t>(i)], 20) << i;
    // Nobody on the lake: nobody to pick.
    for (int i = 0; i < 6; ++i)
        game_human_at(i)->onLake = nullptr;
    EXPECT_EQ(pick_spectated_participant(), -1);
    for (int i = 0; i < 6; ++i)
        game_human_at(i)->onLake = lk.get();
}

TEST_F(FollowTest, EveryParticipantsFigureIsMadeDrawableEachFrame) {
    six();
    // A stranger who is no participant stays as it is.
    human* stranger = person(2000, 2000);
    for (human* h : {game_human_at(0), game_human_at(3), game_human_at(5), stranger}) {
        ASSERT_NE(h->model, nullptr);
        ASSERT_NE(h->model->mergedMesh, nullptr);
        h->model->mergedMesh->drawable = 0;
    }
    mark_people_drawable();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(game_human_at(i)->model->mergedMesh->drawable, 1) << i;
    EXPECT_EQ(stranger->model->mergedMesh->drawable, 0);
}

TEST_F(FollowTest, AGrantedAccountShowsTheCatchesOnlyInTheAutomaticView) {
    six();
    CampaignPlayer profile;
    g_currentCampaignPlayer = &profile;
    const auto flags = [] {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(game_human_at(i)->showCatch);
        return out;
    };
    // Without the server's grant the flags are left as they are.
    game_human_at(2)->showCatch = 1;
    g_view.cameraMode = VIEW_MODE_AUTO_SPECTATOR;
    follow_participant(3);
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 1, 0, 0, 0}));
    profile.account.valid = 1;
    follow_participant(3);
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 1, 0, 0, 0})); // valid but not granted
    profile.account.h_f = 1;
    follow_participant(4);
    EXPECT_EQ(flags(), std::vector<int>(6, 1));
    EXPECT_EQ(g_view.followedIndex, 4);
    g_view.cameraMode = VIEW_MODE_LAND;
    follow_participant(1);
    EXPECT_EQ(flags(), std::vector<int>(6, 0));
    g_view.cameraMode = VIEW_MODE_BIRD;
    g_currentCampaignPlayer = nullptr;
}

TEST_F(FollowTest, TheListenerStaysWithTheFollowedHuman) {
    human* h = own(3000, 3500);
    update_lake_and_listener();
    EXPECT_EQ(lk->soundEmitters.listenerX, 3000);
    EXPECT_EQ(lk->soundEmitters.listenerZ, 3500);
    h->x = 4200;
    update_lake_and_listener();
    EXPECT_EQ(lk->soundEmitters.listenerX, 4200);
    // A followed participant without a human leaves the listener where it is.
    g_view.followedIndex = FOLLOW_NOBODY;
    h->x = 100;
    update_lake_and_listener();
    EXPECT_EQ(lk->soundEmitters.listenerX, 4200);
}

} // namespace

namespace {

// The spectator cameras: the automatic spectator's orbit and its switch to
// a busy participant, the land view behind the own human, and the way back
// to the bird view.
TEST_F(FollowTest, TheSpectatorCamerasOrbitSwitchAndComeBack) {
    six();
    for (int i = 0; i < 100; ++i)
        step(20);
    for (int i = 1; i < 6; ++i)
        game_human_at(i)->request_walk(15000, 3000 + 400 * i);
    for (int i = 0; i < 60; ++i) {
        step(20);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    start_auto_spectator(2);
    EXPECT_EQ(g_view.cameraMode, VIEW_MODE_AUTO_SPECTATOR);
    EXPECT_EQ(g_view.followedIndex, 2);
    EXPECT_EQ(g_view.autoSwitch, 1);
    camera cam;
    update_spectator_camera(&cam);
    const human* h = game_human_at(2);
    // The orbit starts 1000 units out, at the followed human's side.
    EXPECT_NEAR(std::hypot(g_view.spectatorPos[0] - h->x, g_view.spectatorPos[1] - h->y), 1500.0,
                5.0);
    EXPECT_EQ(g_view.spectatorPos[2], h->z + 1000);
    // Ten seconds on the view switches to a busy participant (never the
    // own human, who stands).
    for (int i = 0; i < 40; ++i) {
        step(300);
        update_spectator_camera(&cam);
    }
    EXPECT_GT(g_view.lastSwitchTime, 0u);
    EXPECT_GE(g_view.followedIndex, 1) << "the standing own human is not busy";
    EXPECT_LT(g_view.followedIndex, 6);
    // Back to the bird view, then to the land view behind the own human.
    toggle_view_mode();
    EXPECT_EQ(g_view.cameraMode, VIEW_MODE_BIRD);
    EXPECT_EQ(g_view.followedIndex, FOLLOW_OWN_VIEW);
    toggle_view_mode();
    EXPECT_EQ(g_view.cameraMode, VIEW_MODE_LAND);
    EXPECT_EQ(g_view.followedIndex, 0);
    update_spectator_camera(&cam);
    EXPECT_NEAR(g_view.orbitDistance, 800, 1);
    toggle_view_mode();
    EXPECT_EQ(g_view.cameraMode, VIEW_MODE_BIRD);
}

} // namespace
