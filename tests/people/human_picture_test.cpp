// A human on the sample lake drawn by the OpenGL device on the offscreen
// window: its figure with the ground ring round its feet, the marker over
// its head and the fish it just caught shown beside it. The frame is kept
// as human_on_ice.png in the build folder for review.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../render/surface_test_util.h"
#include "../ui/png_writer.h"
#include "core/game_clock.h"
#include "core/timer.h"
#include "lake/fish_species.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/camera.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"
#include "session/session_standin.h"

void camera_eye_and_direction(const camera& view, double eye[3], double direction[3]);

namespace {

using namespace surface_test;

class HumanPictureTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_gl();
        g_settings->screenWidth = 1280;
        g_settings->screenHeight = 720;
        set_viewport(0, 0, 1280, 720);
        g_gameTime = 100000;
        g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_humanList = new HumanList();
        lk = std::make_unique<lake>("lakes\\Lehmilampi.ves", nullptr, nullptr, nullptr, 30);
        g_lake = lk.get();
    }
    void TearDown() override {
        if (person) person->leave_lake();
        delete person;
        person = nullptr;
        g_lake = nullptr;
        lk.reset();
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        SurfaceTest::TearDown();
    }
    std::unique_ptr<lake> lk;
    human* person = nullptr;
};

TEST_F(HumanPictureTest, AFishermanWithItsRingMarkerAndCatch) {
    // Out on the ice, a good way from the first start place toward the middle.
    LakePoint at;
    ASSERT_TRUE(lk->start_area_centre(1, &at));
    const int32_t cx = lk->xExtent / 2, cy = lk->yExtent / 2;
    const double toCentre = std::atan2(cx - at.x, cy - at.y);
    const double dx = std::sin(toCentre), dy = std::cos(toCentre);
    LakePoint spot = at;
    for (int step = 0; step < 200 && !lk->is_water(spot.x, spot.y); ++step) {
        spot.x += static_cast<int32_t>(dx * 100);
        spot.y += static_cast<int32_t>(dy * 100);
    }
    spot.x += static_cast<int32_t>(dx * 4000);
    spot.y += static_cast<int32_t>(dy * 4000);
    ASSERT_TRUE(lk->is_water(spot.x, spot.y));

    person = new human(3);
    g_humanList->add(person);
    person->join_lake(lk.get());
    person->set_position_and_heading(spot.x, spot.y,
                                     std::fmod(toCentre * 180 / 3.14159265 + 180,
                                               360.0)); // facing the camera
    person->create_ground_ring();
    person->show_marker(true);
    person->showCatch = 1;
    person->show_caught_fish(SPECIES_PIKE, 4000);
    for (int i = 0; i < 10; ++i) {
        g_gameTime += 50;
        g_gameTimer->update(g_gameTime);
        person->update(50);
        hier_anim_tick();
    }
    ASSERT_NE(person->shownFish, nullptr);

    // The camera stands back from the human, looking at it a little down.
    camera cam;
    cam.set_projection(1280, 720, 800);
    float bestYaw = 0, bestPitch = 0;
    double best = 1e9;
    for (int yaw = 0; yaw < 3600; yaw += 25)
        for (int pitch = -450; pitch <= 450; pitch += 25) {
            cam.set_view(spot.x, -(person->z + 300), -spot.y, static_cast<float>(yaw),
                         static_cast<float>(pitch), 0.0f);
            double e[3], d[3];
            camera_eye_and_direction(cam, e, d);
            const double miss =
                std::hypot(d[0] - dx * 0.95, -d[2] - dy * 0.95) + std::fabs(d[1] - 0.3);
            if (miss < best)
                best = miss, bestYaw = static_cast<float>(yaw),
                bestPitch = static_cast<float>(pitch);
        }
    cam.set_view(spot.x, -(person->z + 300), -spot.y, bestYaw, bestPitch, 0.0f);
    cam.set_projection(1280, 720, 800);
    lk->cameraYaw = static_cast<int32_t>(bestYaw);
    person->update(0);
    g_lightLevel = 1.0;
    const int32_t light[3] = {-30, -100, 20};
    lk->set_view(&cam);

    clear_to(0x000000);
    g_d3dDevice->BeginScene();
    g_inScene = 1;
    lake_draw(&cam, nullptr, light, false, -1, -1, nullptr, nullptr);
    g_inScene = 0;
    g_d3dDevice->EndScene();
    int32_t width = 0;
    const Pixels16 screen = back_buffer(&width);
    ASSERT_EQ(width, 1280);
    std::vector<uint8_t> rgb;
    for (uint16_t p : screen)
        rgb.insert(rgb.end(), {static_cast<uint8_t>(red_of(p)), static_cast<uint8_t>(green_of(p)),
                               static_cast<uint8_t>(blue_of(p))});
    ASSERT_TRUE(ui_test::write_png(std::string(PV2_BINARY_DIR) + "/human_on_ice.png", width,
                                   static_cast<int>(screen.size() / width), rgb));
    // The figure stands in the middle of the picture: something darker than
    // the snow is drawn there.
    int dark = 0;
    for (int y = 200; y < 520; y += 4)
        for (int x = 540; x < 740; x += 4) {
            const uint16_t p = screen[static_cast<size_t>(y) * width + x];
            if (red_of(p) + green_of(p) + blue_of(p) < 300) ++dark;
        }
    EXPECT_GT(dark, 20);
}

} // namespace
