// Crows drawn on the ice by the OpenGL device on the offscreen window: one
// standing, one walking, one pecking and one flying past in a turn. The
// frame is kept as crows.png in the build folder for review.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../icewin/picture_test.h"
#include "core/game_clock.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "lake/lake_view.h"
#include "people/animal_route_record.h"
#include "people/bird.h"
#include "people/human_list.h"
#include "render/camera.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "session/game.h"

namespace {

using namespace surface_test;

class CrowPictureTest : public picture_test::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_gl();
        g_settings->screenWidth = 1280;
        g_settings->screenHeight = 720;
        g_gameTime = 100000;
        g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        lk = std::make_unique<lake>("lakes\\Haukilahti.ves", nullptr, nullptr, nullptr, 30);
        g_lake = lk.get();
    }
    void TearDown() override {
        for (Bird*& b : birds) {
            delete b;
            b = nullptr;
        }
        g_lake = nullptr;
        lk.reset();
        delete g_gameTimer;
        g_gameTimer = nullptr;
        PictureTest::TearDown();
    }
    Bird* crow(float x, float y, float z, float heading, int32_t move) {
        Bird* b = new Bird();
        b->active = 0;
        b->joinLake(lk.get());
        auto* r = new AnimalRouteRecord(nullptr);
        r->startX = r->endX = x;
        r->startY = r->endY = y;
        r->startZ = r->endZ = z;
        r->startHeading = r->endHeading = heading;
        r->move = move;
        r->duration = 5000;
        b->setSegment(r);
        for (Bird*& slot : birds)
            if (!slot) {
                slot = b;
                break;
            }
        return b;
    }
    std::unique_ptr<lake> lk;
    Bird* birds[4] = {};
};

TEST_F(CrowPictureTest, FourCrowsOnTheIce) {
    int32_t cx = 0, cy = 0;
    bool found = false;
    for (cy = 6000; cy < lk->yExtent - 6000 && !found; cy += 300)
        for (cx = 6000; cx < lk->xExtent - 6000 && !found; cx += 300)
            found = lk->is_water(cx, cy) && lk->is_water(cx + 1500, cy) &&
                    lk->is_water(cx - 1500, cy) && lk->is_water(cx, cy + 1500) &&
                    lk->is_water(cx, cy - 1500);
    ASSERT_TRUE(found);
    Game game;
    lk->game = &game;
    // Side by side across the view, the camera looking along growing y.
    crow(cx - 240.0f, cy + 0.0f, 0, 0, 0);    // standing, looking along x
    crow(cx - 80.0f, cy + 60.0f, 0, 120, 3);  // walking away to the left
    crow(cx + 80.0f, cy - 20.0f, 0, 250, 15); // pecking, facing the camera
    Bird* flyer = crow(cx + 250.0f, cy + 80.0f, 170, 20, 6);
    flyer->flying = 1;
    flyer->tiltValue = -250000; // banking in a turn
    for (int i = 0; i < 9; ++i) {
        g_gameTime += 40;
        hier_anim_tick();
        for (Bird* b : birds)
            b->update(0);
    }

    camera cam;
    cam.set_projection(1280, 720, 800);
    // The angles that look along growing y, a little down at the crows.
    float bestYaw = 0, bestPitch = 0;
    double best = 1e9;
    for (int yaw = 0; yaw < 3600; yaw += 10)
        for (int pitch = -450; pitch <= 450; pitch += 10) {
            cam.set_view(static_cast<float>(cx), -190, static_cast<float>(-(cy - 420)),
                         static_cast<float>(yaw), static_cast<float>(pitch), 0.0f);
            double e[3], d[3];
            camera_eye_and_direction(cam, e, d);
            const double miss = std::hypot(d[0], -d[2] - 0.94) + std::fabs(d[1] - 0.33);
            if (miss < best)
                best = miss, bestYaw = static_cast<float>(yaw),
                bestPitch = static_cast<float>(pitch);
        }
    cam.set_view(static_cast<float>(cx), -190, static_cast<float>(-(cy - 420)), bestYaw, bestPitch,
                 0.0f);
    g_lightLevel = 1.0;
    const int32_t light[3] = {-30, -100, 20};
    lk->set_view(&cam);
    begin_picture(0x000000);
    lake_draw(&cam, nullptr, light, false, -1, -1, nullptr, nullptr);
    const Pixels16 screen = end_picture("crows.png");
    lk->game = nullptr;
    const int32_t width = 1280;
    // Dark crows stand out of the bright ice in the middle band of the frame.
    int dark = 0;
    for (int y = 250; y < 600; ++y)
        for (int x = 100; x < 1180; ++x) {
            const uint16_t p = screen[static_cast<size_t>(y) * width + x];
            if (red_of(p) + green_of(p) + blue_of(p) < 200) ++dark;
        }
    EXPECT_GT(dark, 400);
}

} // namespace
