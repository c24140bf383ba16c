// Live baits: aging by the time in the water on a test clock, the wear of
// bites, landed fish and strikes per kind, life and state changes, and the
// larva's body: visible segments, skins, wiggle timers, activity, curl
// path, hit test, poke and bending.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "../render/surface_test_util.h"
#include "core/game_clock.h"
#include "core/random.h"
#include "core/timer.h"
#include "picture_test.h"
#include "render/camera.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/texture_wrapper.h"
#include "tackle/live_bait.h"

namespace {

// Puts the bait in the water at the clock's `from` (seconds) and takes it
// out at `to`.
void soak(LiveBait& bait, double from, double to) {
    g_gameTime = static_cast<uint32_t>(from * 1000 + 0.5);
    bait.setInWater(true);
    g_gameTime = static_cast<uint32_t>(to * 1000 + 0.5);
    bait.setInWater(false);
}

class LiveBaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gameTime = 0;
        pv_srand(77);
    }
    void TearDown() override { g_gameTime = 0; }
};

TEST_F(LiveBaitTest, StateAgesOneStepPerTakingOutByTheTotalTimeInWater) {
    LiveBait bait;
    bait.reset(1);
    EXPECT_EQ(bait.state(), 3);
    EXPECT_EQ(bait.life(), 5);
    EXPECT_EQ(bait.variant, 1);
    soak(bait, 100.0, 119.9);
    EXPECT_EQ(bait.timeInWater, 199);
    EXPECT_EQ(bait.state(), 3);
    soak(bait, 200.0, 200.1); // 20.0 s in all
    EXPECT_EQ(bait.state(), 2);
    soak(bait, 300.0, 304.9); // 24.9 s
    EXPECT_EQ(bait.state(), 2);
    soak(bait, 400.0, 400.1); // 25.0 s
    EXPECT_EQ(bait.state(), 1);
    soak(bait, 500.0, 500.0); // one step per taking out
    EXPECT_EQ(bait.state(), 0);
    soak(bait, 600.0, 700.0);
    EXPECT_EQ(bait.state(), 0);
    EXPECT_EQ(bait.entryTime, 0);

    // Out without having been in changes nothing; a second entry keeps the
    // first one's time.
    bait.reset(0);
    bait.setInWater(false);
    EXPECT_EQ(bait.timeInWater, 0);
    g_gameTime = 1000;
    bait.setInWater(true);
    g_gameTime = 11000;
    bait.setInWater(true);
    g_gameTime = 21000;
    bait.setInWater(false);
    EXPECT_EQ(bait.timeInWater, 200);
    EXPECT_EQ(bait.state(), 2);

    // In the first tenth of a game the entry time is 0 and still counts.
    bait.reset(0);
    g_gameTime = 50;
    bait.setInWater(true);
    g_gameTime = 30050;
    bait.setInWater(false);
    EXPECT_EQ(bait.timeInWater, 300);
}

TEST_F(LiveBaitTest, WormShrimpAndFishOnlyCountTheTimeAndPasteDissolves) {
    LiveBaitSurvari worm;
    LiveBaitKatka shrimp;
    LiveBaitKala fish;
    for (LiveBait* b : std::initializer_list<LiveBait*>{&worm, &shrimp, &fish}) {
        b->reset(0);
        soak(*b, 10.0, 300.0);
        EXPECT_EQ(b->timeInWater, 2900);
        EXPECT_EQ(b->state(), 3);
        EXPECT_EQ(b->life(), 5);
    }
    LiveBaitPowerBait paste;
    paste.reset(2);
    soak(paste, 10.0, 230.0); // 220 s: two losses of 109 s
    EXPECT_EQ(paste.life(), 1);
    EXPECT_EQ(paste.timeInWater, 20);
    EXPECT_EQ(paste.state(), 3);
    paste.onStrike();
    EXPECT_EQ(paste.timeInWater, 30);
    soak(paste, 300.0, 406.0); // 109 s in all is not beyond it
    EXPECT_EQ(paste.timeInWater, 1090);
    EXPECT_EQ(paste.life(), 1);
    soak(paste, 500.0, 500.1);
    EXPECT_EQ(paste.life(), 0);
    EXPECT_EQ(paste.timeInWater, 1);
}

TEST_F(LiveBaitTest, LifeAndStateSetters) {
    LiveBait bait;
    bait.reset(0);
    bait.setLife(1);
    EXPECT_EQ(bait.setLife(-2), 0);
    EXPECT_EQ(bait.life(), 0);
    EXPECT_EQ(bait.setLife(-2), -1);
    EXPECT_EQ(bait.setLife(0), -1);
    EXPECT_EQ(bait.setLife(3), 0);
    EXPECT_EQ(bait.setLife(3), -1);
    EXPECT_EQ(bait.setLife(9), 0);
    EXPECT_EQ(bait.life(), 5);
    EXPECT_EQ(bait.setState(3), -1);
    EXPECT_EQ(bait.setState(1), 0);
    EXPECT_EQ(bait.setState(-4), 0);
    EXPECT_EQ(bait.state(), 0);
    EXPECT_EQ(bait.setState(12), 0);
    EXPECT_EQ(bait.state(), 3);
    EXPECT_EQ(bait.activity(), 0);
    EXPECT_EQ(bait.model(), nullptr);
    EXPECT_FALSE(bait.hitTest(0, 0));
}

// Over many fresh baits, how often one event leaves life 0, life 3 (worn by
// two) and life 5.
struct WearCase {
    const char* name;
    std::function<LiveBait*()> make;
    bool landed;
    double lost, worn; // chances of the two draws
};

TEST_F(LiveBaitTest, BitesAndLandedFishWearEachKindAsOften) {
    const WearCase cases[] = {
        {"base bite", [] { return new LiveBait(); }, false, 1.0 / 20, 1.0 / 5},
        {"base landed", [] { return new LiveBait(); }, true, 1.0 / 20, 1.0 / 5},
        {"worm bite", [] { return new LiveBaitSurvari(); }, false, 1.0 / 15, 1.0 / 3},
        {"worm landed", [] { return new LiveBaitSurvari(); }, true, 1.0 / 4, 1.0 / 3},
        {"shrimp bite", [] { return new LiveBaitKatka(); }, false, 1.0 / 20, 1.0 / 2},
        {"shrimp landed", [] { return new LiveBaitKatka(); }, true, 1.0 / 5, 1.0 / 2},
        {"paste bite", [] { return new LiveBaitPowerBait(); }, false, 1.0 / 4, 1.0 / 2},
        {"paste landed", [] { return new LiveBaitPowerBait(); }, true, 1.0 / 4, 1.0 / 3},
        {"fish bite", [] { return new LiveBaitKala(); }, false, 1.0 / 2, 0.0},
        {"fish landed", [] { return new LiveBaitKala(); }, true, 1.0 / 3, 0.0},
    };
    const int trials = 20000;
    for (const WearCase& c : cases) {
        SCOPED_TRACE(c.name);
        int gone = 0, worn = 0, whole = 0;
        for (int t = 0; t < trials; ++t) {
            std::unique_ptr<LiveBait> b(c.make());
            b->reset(0);
            c.landed ? b->onFishLanded() : b->onBite();
            gone += b->life() == 0;
            worn += b->life() == 3;
            whole += b->life() == 5;
            if (auto* fish = dynamic_cast<LiveBaitKala*>(b.get())) {
                EXPECT_EQ(fish->rememberedLife, b->life() == 0 ? 5 : 0);
            }
        }
        EXPECT_EQ(gone + worn + whole, trials);
        // A bait already gone cannot wear further, so "gone" is the lost draw.
        EXPECT_NEAR(gone / double(trials), c.lost, 0.015);
        EXPECT_NEAR(worn / double(trials), (1 - c.lost) * c.worn, 0.015);
    }
}

TEST_F(LiveBaitTest, BaitFishRemembersItsLifeOnlyWhenItHadOne) {
    LiveBaitKala fish;
    fish.reset(0);
    fish.setLife(2);
    while (fish.life() != 0)
        fish.onBite();
    EXPECT_EQ(fish.rememberedLife, 2);
    for (int i = 0; i < 20; ++i)
        fish.onFishLanded();
    EXPECT_EQ(fish.rememberedLife, 2);
}

TEST(LarvaCurlPath, PathIsSmoothAndFollowsTheKeyframes) {
    const CurlPathSample* p = larva_curl_path();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, larva_curl_path()); // built once
    // The window's clamped start reads the already smoothed first sample,
    // so only the first step may jump a few pixels.
    EXPECT_LT(std::fabs(p[1].x - p[0].x), 5.0);
    for (int s = 2; s < CURL_PATH_SAMPLES; ++s) {
        ASSERT_LT(std::fabs(p[s].x - p[s - 1].x), 2.5) << s;
        ASSERT_LT(std::fabs(p[s].y - p[s - 1].y), 2.5) << s;
        ASSERT_LT(std::fabs(p[s].angle - p[s - 1].angle), 1.5) << s;
    }
    // The sharp corner at curl 22.4 is rounded off: the smoothed x stays
    // above the keyframe's 56, and the middle of a straight run is near the
    // line between its keyframes.
    EXPECT_GT(p[224].x, 60.0);
    EXPECT_NEAR(p[480].y, 446.8, 6.0);
    EXPECT_NEAR(p[480].angle, 61.0, 6.0);
    EXPECT_LT(p[0].x, 190.0 + 1e-9);
    EXPECT_GT(p[999].x, 440.0);
}

// The larva with its model, on the recording device (skins through the
// surface cache) with a game Timer for the wiggles.
class LarvaTest : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        open_recording();
        g_gameTime = 0;
        g_gameTimer = new Timer();
        pv_srand(5);
        larva = std::make_unique<LiveBaitToukka>();
        ASSERT_NE(larva->model(), nullptr);
        ASSERT_EQ(larva->model()->partCount, LARVA_SEGMENT_COUNT);
    }
    void TearDown() override {
        larva.reset();
        delete g_gameTimer;
        g_gameTimer = nullptr;
        g_gameTime = 0;
        SurfaceTest::TearDown();
    }
    std::string skin() const {
        const obj_3d* m = larva->model()->parts[0]->model;
        if (!m || m->textureSlotCount < 1 || !m->heldSurfaces[0]) return "";
        return m->heldSurfaces[0]->name;
    }
    int hidden_parts() const {
        int n = 0;
        for (int i = 0; i < LARVA_SEGMENT_COUNT; ++i)
            n += larva->model()->parts[i]->hidden;
        return n;
    }

    std::unique_ptr<LiveBaitToukka> larva;
};

TEST_F(LarvaTest, LifeShowsSegmentsAndStateChoosesTheSkin) {
    larva->reset(2);
    EXPECT_EQ(larva->visibleSegments, 8);
    EXPECT_EQ(hidden_parts(), 0);
    EXPECT_NE(skin().find("tg2_tx.pcx"), std::string::npos) << skin();
    const int32_t shown[6] = {0, 4, 5, 6, 7, 8};
    for (int32_t life = 0; life <= 5; ++life) {
        larva->setLife(life);
        EXPECT_EQ(larva->visibleSegments, shown[life]) << life;
        EXPECT_EQ(hidden_parts(), 8 - shown[life]) << life;
    }
    larva->setState(1);
    EXPECT_NE(skin().find("tg1_tx.pcx"), std::string::npos) << skin();
    larva->setState(0);
    EXPECT_NE(skin().find("tg0_tx.pcx"), std::string::npos) << skin();
    // Setting the same state answers -1 but still puts the skin on again.
    larva->variant = 3;
    EXPECT_EQ(larva->setState(0), -1);
    EXPECT_NE(skin().find("tb0_tx.pcx"), std::string::npos) << skin();
    larva->setState(3);
    EXPECT_NE(skin().find("tb2_tx.pcx"), std::string::npos) << skin();
}

TEST_F(LarvaTest, WiggleTimersRunOnlyWhileFresh) {
    larva->reset(0);
    for (TimerHandle h : larva->wiggleTimers)
        EXPECT_NE(h, 0u);
    g_gameTimer->update(700);
    int moving = 0;
    for (int c = 0; c < 3; ++c)
        moving += larva->wiggle[c] > 0;
    EXPECT_EQ(moving, 3);
    // A running timer is left alone.
    const TimerHandle first = larva->wiggleTimers[0];
    larva->refreshWiggle();
    EXPECT_EQ(larva->wiggleTimers[0], first);
    larva->setState(2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(larva->wiggleTimers[c], 0u);
        EXPECT_EQ(larva->wiggle[c], 0);
    }
    EXPECT_EQ(g_gameTimer->usedCount(), 0);
}

TEST_F(LarvaTest, ActivityFollowsCurlAndLife) {
    struct Case {
        int32_t life;
        double curl;
        int32_t activity;
    };
    const Case cases[] = {{0, 15, 3},   {5, 63, 3}, {5, 61.5, 2}, {5, 59, 1}, {5, 58, 0},
                          {1, 28.1, 3}, {1, 27, 2}, {1, 25, 1},   {1, 24, 0}, {3, 46, 1}};
    larva->reset(0);
    for (const Case& c : cases) {
        larva->setLife(c.life);
        larva->curl = c.curl;
        EXPECT_EQ(larva->activity(), c.activity) << c.life << " " << c.curl;
    }
}

TEST_F(LarvaTest, BitesStrikesAndCurlLimits) {
    larva->reset(0);
    larva->addCurl(-500);
    EXPECT_EQ(larva->curl, 15.0);
    larva->addCurl(500);
    EXPECT_EQ(larva->curl, 100.0);

    // Fresh: a bite never costs life unless the curl hits its floor, and
    // always adds 5 s in the water.
    larva->curl = 60;
    larva->onBite();
    EXPECT_EQ(larva->life(), 5);
    EXPECT_EQ(larva->timeInWater, 50);
    EXPECT_GE(larva->curl, 54.0);
    EXPECT_LE(larva->curl, 73.0);

    // A strike that leaves the curl on its floor takes the larva off.
    bool floored = false;
    for (int i = 0; i < 100 && !floored; ++i) {
        larva->reset(0);
        larva->curl = 15;
        larva->onStrike();
        if (larva->curl != 15.0) continue;
        floored = true;
        EXPECT_EQ(larva->life(), 0);
    }
    EXPECT_TRUE(floored);
    larva->reset(0);

    // A fresh larva's strike moves the curl by 0 or +1, one time in four.
    int ups = 0;
    for (int i = 0; i < 4000; ++i) {
        const double before = larva->curl = 50;
        larva->onStrike();
        ASSERT_TRUE(larva->curl == before || larva->curl == before + 1);
        ups += larva->curl > before;
    }
    EXPECT_NEAR(ups / 4000.0, 0.25, 0.03);
    // A worn one wriggles more: state 0 moves -2..+5.
    larva->setState(0);
    for (int i = 0; i < 200; ++i) {
        larva->curl = 50;
        larva->onStrike();
        ASSERT_GE(larva->curl, 48.0);
        ASSERT_LE(larva->curl, 55.0);
    }
    // A landed fish on a worn larva costs life one time in five.
    int lost = 0;
    for (int i = 0; i < 2000; ++i) {
        larva->setLife(5);
        larva->curl = 60;
        larva->onFishLanded();
        lost += larva->life() == 4;
    }
    EXPECT_NEAR(lost / 2000.0, 0.2, 0.03);
}

TEST_F(LarvaTest, HitTestPokeAndBending) {
    const CurlPathSample* path = larva_curl_path();
    larva->reset(0);
    larva->curl = 60;
    // The head lies on the path at the curl; far away is a miss.
    const CurlPathSample& head = path[600];
    EXPECT_TRUE(larva->hitTest(static_cast<int32_t>(head.x), static_cast<int32_t>(head.y + 60)));
    EXPECT_FALSE(larva->hitTest(-1000, -1000));
    // Without segments the test runs at curl 69 whatever the curl.
    larva->setLife(0);
    larva->curl = 15;
    const CurlPathSample& at69 = path[690];
    EXPECT_TRUE(larva->hitTest(static_cast<int32_t>(at69.x), static_cast<int32_t>(at69.y)));

    // A drag along the outline from the first reference point to the second
    // (left and down) pulls the curl back by 1.3 times its length.
    const double len = std::sqrt(30.0 * 30 + 26.0 * 26);
    EXPECT_NEAR(larva->poke(367 - 293, 247 - 190, -30, 26), -1.3 * len, 1e-9);
    // Across it: nothing.
    EXPECT_NEAR(larva->poke(367 - 293, 247 - 190, 26, 30), 0.0, 1e-9);
    // Near the last point the last outline segment counts.
    EXPECT_NEAR(larva->poke(440 - 293, 250 - 190, 18, -20), -1.3 * std::sqrt(18.0 * 18 + 20 * 20),
                1e-9);

    // Fully curled every segment lies on the path: the angles add up to
    // the turn of the path from the head to the last segment's place.
    larva->setLife(5);
    larva->curl = 100;
    larva->bendBody();
    double sum = 0.0;
    for (int i = 1; i < LARVA_SEGMENT_COUNT; ++i) {
        EXPECT_EQ(larva->segmentAngles[i][0], 0.0);
        sum += larva->segmentAngles[i][2];
    }
    const double last = 100 - 95.3 * 0.75;
    EXPECT_NEAR(sum, path[static_cast<int>(last * 10 + 0.5)].angle - path[1000 - 1].angle, 1e-6);
    EXPECT_FLOAT_EQ(larva->model()->parts[3]->angleSlot[2],
                    static_cast<float>(larva->segmentAngles[3][2]));
    // Barely curled the tail hangs off the path and follows the wiggles:
    // with every wiggle at its middle it hangs straight.
    larva->curl = 15;
    for (int c = 0; c < 3; ++c) {
        g_gameTimer->remove(larva->wiggleTimers[c]);
        larva->wiggleTimers[c] = 0;
    }
    larva->setState(2); // no wiggle timers while not fresh
    for (int& w : larva->wiggle)
        w = 500;
    larva->bendBody();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(larva->segmentAngles[7][k], 0.0);
    larva->wiggle[0] = 1000;
    larva->bendBody();
    // Segment 7: channel (7 + k) mod 3; k = 2 reads channel 0: 0.5 * 50 * 1.
    EXPECT_NEAR(larva->segmentAngles[7][2], 25.0, 1e-9);
}

// The larva on the OpenGL device at four curls, fresh and worn, each in a
// quarter of the picture, kept for review.
class LarvaPicture : public picture_test::PictureTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        open_gl();
        g_gameTimer = new Timer();
    }
    void TearDown() override {
        delete g_gameTimer;
        g_gameTimer = nullptr;
        SurfaceTest::TearDown();
    }
};

TEST_F(LarvaPicture, LarvaCurlsAlongItsPathAndShortensWithItsLife) {
    LiveBaitToukka larva;
    larva.setRenderReady(true);
    begin_picture(0x304050);
    const struct {
        double curl;
        int32_t life, variant;
    } shots[4] = {{25, 5, 0}, {45, 5, 1}, {70, 3, 2}, {95, 1, 3}};
    int drawn[4] = {};
    for (int q = 0; q < 4; ++q) {
        const int32_t qx = (q % 2) * 640, qy = (q / 2) * 360;
        set_viewport(qx, qy, 640, 360);
        larva.view->set_projection(640, 360, 2000);
        larva.view->set_view(290, 330, 0, 0, 0, 0);
        larva.reset(shots[q].variant);
        larva.setLife(shots[q].life);
        larva.curl = shots[q].curl;
        larva.draw();
    }
    const surface_test::Pixels16 screen = end_picture("larva_curls.png");
    ASSERT_EQ(screen.size(), 1280u * 720u);
    for (int q = 0; q < 4; ++q)
        for (int y = (q / 2) * 360; y < (q / 2) * 360 + 360; ++y)
            for (int x = (q % 2) * 640; x < (q % 2) * 640 + 640; ++x)
                drawn[q] += !surface_test::near_colour(screen[static_cast<size_t>(y) * 1280 + x],
                                                       0x30, 0x40, 0x50, 10);
    for (int q = 0; q < 4; ++q)
        EXPECT_GT(drawn[q], 300) << q;
    // Four of eight segments show at life 1: less body than the whole larva.
    EXPECT_LT(drawn[3], drawn[1]);
}

} // namespace
