// The night layer over a lake frame with the player's flashlight: the spot
// under the cone shows the ice brighter than the night around it and fades
// into the night at twice the cone's radius. The lit frame is kept as
// lake_night_flashlight.png in the build folder for review.
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings.h"
#include "lake_picture_env.h"

namespace {

using namespace surface_test;

class LakeNightTest : public LakePictureTest {
protected:
    // One frame at the daylight level, the flashlight's spot at (x, y) when
    // asked for.
    Pixels16 night_frame(camera& cam, double light, bool spot, int32_t x, int32_t y,
                         int32_t* width) {
        const int32_t direction[3] = {-30, -100, 20};
        g_lightLevel = light;
        lk->set_view(&cam);
        clear_to(0x000000);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        lake_draw(&cam, nullptr, direction, spot, x, y, nullptr, nullptr);
        g_inScene = 0;
        g_d3dDevice->EndScene();
        return back_buffer(width);
    }
};

TEST_F(LakeNightTest, TheFlashlightLightsItsSpotAndFadesIntoTheNight) {
    // Out on the ice from the first start place toward the middle of the
    // lake, looking down at the ice ahead.
    LakePoint at;
    ASSERT_TRUE(lk->start_area_centre(1, &at));
    const double dx = lk->xExtent / 2 - at.x, dy = lk->yExtent / 2 - at.y;
    const double length = std::hypot(dx, dy);
    LakePoint eye = at;
    for (int step = 0; step < 200 && !lk->is_water(eye.x, eye.y); ++step) {
        eye.x += static_cast<int32_t>(dx / length * 100);
        eye.y += static_cast<int32_t>(dy / length * 100);
    }
    eye.x += static_cast<int32_t>(dx / length * 1500);
    eye.y += static_cast<int32_t>(dy / length * 1500);
    ASSERT_TRUE(lk->is_water(eye.x, eye.y));
    camera cam;
    cam.set_projection(1280, 720, 800);
    lk->view.skyView = 1;
    lk->view.pickMode = PICK_TERRAIN;
    aim(cam, eye.x, eye.y, 1200, dx / length * 0.7, dy / length * 0.7, 0.7);
    g_settings->flashLightOn = 1;
    g_settings->FlashLightDetail = 2;
    const int32_t sx = 640, sy = 420, radius = 100;

    int32_t width = 0;
    const Pixels16 dark = night_frame(cam, 0.3, false, sx, sy, &width);
    const Pixels16 lit = night_frame(cam, 0.3, true, sx, sy, &width);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(lit.size(), dark.size());
    std::vector<uint8_t> rgb;
    for (uint16_t p : lit)
        rgb.insert(rgb.end(), {static_cast<uint8_t>(red_of(p)), static_cast<uint8_t>(green_of(p)),
                               static_cast<uint8_t>(blue_of(p))});
    EXPECT_TRUE(ui_test::write_png(ui_test::review_picture_path("lake_night_flashlight.png"), width,
                                   static_cast<int>(lit.size() / width), rgb));
    auto brightness = [&](const Pixels16& s, int x, int y) {
        const uint16_t p = s[static_cast<size_t>(y) * width + x];
        return red_of(p) + green_of(p) + blue_of(p);
    };
    // Inside the inner radius the ice is lit, well above the night around it.
    for (const auto& [ox, oy] : {std::pair{0, 0}, {40, 0}, {-50, 30}, {0, -60}}) {
        SCOPED_TRACE(testing::Message() << ox << "," << oy);
        EXPECT_GT(brightness(lit, sx + ox, sy + oy),
                  brightness(dark, sx + ox, sy + oy) * 3 / 2 + 20)
            << describe(lit[static_cast<size_t>(sy + oy) * width + sx + ox]) << " against "
            << describe(dark[static_cast<size_t>(sy + oy) * width + sx + ox]);
        // The light is the cone's pale blue: blue above red.
        const uint16_t p = lit[static_cast<size_t>(sy + oy) * width + sx + ox];
        EXPECT_GE(blue_of(p), red_of(p));
    }
    // Away from the cone the night is the same as without the flashlight,
    // and at the cone's outer edge it meets the night without a step.
    for (const auto& [x, y] : {std::pair{100, 650},
                               {1200, 500},
                               {640, 700},
                               {sx + 2 * radius + 3, sy},
                               {sx, sy - 2 * radius - 3},
                               {sx - 150, sy + 150}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_NEAR(brightness(lit, x, y), brightness(dark, x, y), 12);
    }
    for (const auto& [x, y] : {std::pair{sx + 2 * radius - 3, sy}, {sx, sy + 2 * radius - 3}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_NEAR(brightness(lit, x, y), brightness(dark, x, y), 24);
    }
    // By day nothing is drawn over the ice, spot or not.
    const Pixels16 day = night_frame(cam, 1.0, false, sx, sy, &width);
    const Pixels16 daySpot = night_frame(cam, 1.0, true, sx, sy, &width);
    EXPECT_EQ(brightness(day, sx, sy), brightness(daySpot, sx, sy));
    g_settings->flashLightOn = 0;
    g_lightLevel = 1.0;
}

} // namespace
