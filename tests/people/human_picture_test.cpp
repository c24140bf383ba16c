// A human on the sample lake drawn by the OpenGL device on the offscreen
// window: its figure with the ground ring round its feet, the marker over
// its head and the fish it just caught shown beside it. The frame is kept
// as human_on_ice.png in the build folder for review.
#include <gtest/gtest.h>

#include <cmath>

#include "../lake/lake_picture_env.h"
#include "core/timer.h"
#include "lake/fish_species.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"

namespace {

using namespace surface_test;

class HumanPictureTest : public LakePictureTest {
protected:
    void SetUp() override {
        LakePictureTest::SetUp();
        g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_humanList = new HumanList();
    }
    void TearDown() override {
        if (person) person->leave_lake();
        delete person;
        person = nullptr;
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        LakePictureTest::TearDown();
    }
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
    const float yaw = aim(cam, spot.x, spot.y, person->z + 300, dx * 0.95, dy * 0.95, 0.3);
    lk->cameraYaw = static_cast<int32_t>(yaw);
    person->update(0);
    // Under a clear winter sky.
    Game weatherOnly;
    lk->game = &weatherOnly;
    lk->view.skyView = 1;
    int32_t width = 0;
    const Pixels16 screen = draw_and_keep(cam, "human_on_ice.png", &width);
    lk->game = nullptr;
    ASSERT_EQ(width, 1280);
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
