// The hole view's 2D picture on the OpenGL device, kept for review: the
// frame with the hole, the ice rim, the depth bar, the fishing line from
// the rod to the water and the tackle icons, on a wide and a small screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/timer.h"
#include "icewin/depth_bar.h"
#include "icewin/fishing_line.h"
#include "icewin/hole_view.h"
#include "icewin/jig_mechanics.h"
#include "icewin/tackle_sidebar.h"
#include "picture_test.h"
#include "render/sprite.h"

namespace {

class HolePicture : public picture_test::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        open_gl();
        g_gameTimer = new Timer();
    }
    void TearDown() override {
        delete g_gameTimer;
        g_gameTimer = nullptr;
        PictureTest::TearDown();
    }

    // Draws the view as a screen of that width shows it (into the 1280 x 720
    // back buffer) and keeps the picture; the view's corner in *ox, *oy.
    surface_test::Pixels16 draw_view(int32_t screenWidth, const std::string& name, int32_t* ox,
                                     int32_t* oy, HolePictures* pictures) {
        pictures->load(screenWidth, 0);
        *ox = HolePictures::viewLeft(screenWidth, 0);
        *oy = HolePictures::viewTop(screenWidth);
        DepthBar bar;
        bar.setRange(4.0);
        bar.depth = 2.6;
        int32_t bx = 0, by = 0;
        ice_win_depth_bar_position(screenWidth, 0, bar.scale ? bar.scale->width : 0,
                                   bar.totalHeight(), *oy, pictures->viewHeight, false, &bx, &by);
        bar.x = bx;
        bar.y = by;
        begin_picture(0x1a2430);
        pictures->drawFrame(*ox, *oy, 1);
        bar.draw();
        pictures->drawIce(*ox, *oy, 1);
        // The line from the base point over the guide and the tip down to
        // its entry point in the water.
        const double s = ice_win_screen_scale(screenWidth);
        const LineEntryBox box = line_entry_box(*ox, *oy, s);
        ScreenPoint entry{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
        const ScreenPoint tip{static_cast<int32_t>(*ox + 215 * s),
                              static_cast<int32_t>(*oy + 95 * s)};
        const ScreenPoint guide{static_cast<int32_t>(*ox + 265 * s),
                                static_cast<int32_t>(*oy + 125 * s)};
        const ScreenPoint base{static_cast<int32_t>(*ox + 320 * s),
                               static_cast<int32_t>(*oy + 165 * s)};
        for (const LineSegment& seg : line_segments(6, tip, guide, base, &entry, {}, 0, 0))
            draw_line_segment(seg, 0xFFFF, 3, false);
        // The bar of tackle icons: drill, lure, bait, rod.
        const IconFiles icons[] = {drill_icon_files(1), lure_icon_files(0, 4), bait_icon_files(5),
                                   rod_icon_files(2)};
        int32_t ix = screenWidth >= 1280 ? 8 : 480, iy = screenWidth >= 1280 ? 630 : 80;
        for (const IconFiles& f : icons) {
            sprite icon(f.normal.c_str(), true);
            icon.draw(ix, iy);
            if (screenWidth >= 1280)
                ix += icon.width + 4;
            else
                iy += icon.height + 4;
        }
        return end_picture(name);
    }
};

TEST_F(HolePicture, WideAndSmallScreensShowTheFramedHoleIceBarLineAndIcons) {
    HolePictures wide;
    int32_t ox = 0, oy = 0;
    const auto screen = draw_view(1280, "hole_view_hires.png", &ox, &oy, &wide);
    ASSERT_EQ(screen.size(), 1280u * 720u);
    auto at = [&screen](int32_t x, int32_t y) { return screen[static_cast<size_t>(y) * 1280 + x]; };
    // The wooden frame's top edge, water in the middle of the hole and ice
    // round it; the rim in front.
    EXPECT_TRUE(surface_test::near_colour(at(ox + 200, oy + 5), 96, 70, 44, 24));
    const uint16_t water = at(ox + 270, oy + 240);
    EXPECT_GT(surface_test::blue_of(water), surface_test::red_of(water) + 40);
    const uint16_t ice = at(ox + 20, oy + 20);
    EXPECT_GT(surface_test::red_of(ice), 150);
    const uint16_t rim = at(ox + 100 + 5, oy + 335 + 150);
    EXPECT_GT(surface_test::red_of(rim), 150);
    // The heavy line shows as several light strands.
    const LineEntryBox box = line_entry_box(ox, oy, 1.55);
    int lit = 0;
    for (int32_t y = oy + 200; y < (box.y0 + box.y1) / 2; ++y)
        for (int32_t x = ox + 100; x < ox + 500; ++x)
            lit += surface_test::near_colour(at(x, y), 255, 255, 255, 20);
    EXPECT_GT(lit, 200);

    HolePictures small;
    const auto smallScreen = draw_view(1024, "hole_view_small.png", &ox, &oy, &small);
    EXPECT_EQ(ox, 46);
    EXPECT_EQ(oy, 80);
    const uint16_t smallWater = smallScreen[static_cast<size_t>(oy + 150) * 1280 + ox + 207];
    EXPECT_GT(surface_test::blue_of(smallWater), surface_test::red_of(smallWater) + 40);
}

// The hole reads as a bore through the ice: water with slush at its edge,
// the far wall of ice seen in depth above it, the ice's lip round it, and
// the water's shading dithered so that no rings of one colour show. Both hole sizes on the wide
// screen, kept for review.
TEST_F(HolePicture, TheHoleHasItsWallRimAndSlushWithoutBands) {
    for (int32_t size : {1, 0}) {
        SCOPED_TRACE(size);
        HolePictures pictures;
        pictures.load(1280, 0);
        const int32_t ox = HolePictures::viewLeft(1280, 0), oy = HolePictures::viewTop(1280);
        begin_picture(0x1a2430);
        pictures.drawFrame(ox, oy, size);
        pictures.drawIce(ox, oy, size);
        const auto screen = end_picture(size ? "hole_6inch_1280.png" : "hole_4inch_1280.png");
        auto at = [&screen](double x, double y) {
            return screen[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)];
        };
        auto bright = [](uint16_t p) {
            return surface_test::red_of(p) + surface_test::green_of(p) + surface_test::blue_of(p);
        };
        double cx = 0, cy = 0, rx = 0, ry = 0;
        ASSERT_TRUE(pictures.waterDisc(ox, oy, size, &cx, &cy, &rx, &ry));
        // No bands: along the rows of the open water no colour runs on for
        // long; a shade ring of the old gradient ran on for tens of pixels.
        int32_t longest = 0;
        for (double f = -0.5; f <= 0.5; f += 0.1) {
            const double y = cy + f * ry;
            const double half = rx * std::sqrt(0.6 * 0.6 - f * f * 0.36);
            int32_t run = 1;
            for (double x = cx - half + 1; x < cx + half; ++x) {
                run = at(x, y) == at(x - 1, y) ? run + 1 : 1;
                longest = std::max(longest, run);
            }
        }
        EXPECT_LT(longest, 16);
        // The water dark blue-green in the middle.
        const uint16_t water = at(cx, cy);
        EXPECT_GT(surface_test::blue_of(water), surface_test::red_of(water) + 30);
        EXPECT_LT(bright(water), 330);
        // Above the water's far edge the bore's wall of ice: bluish, lighter
        // than the water, darker than the snow beyond the hole.
        int32_t wall = 0;
        for (int32_t dy = 3; dy < 23; ++dy) {
            const uint16_t p = at(cx, cy - ry - dy);
            wall += surface_test::blue_of(p) > surface_test::red_of(p) + 15 && bright(p) > 250 &&
                    bright(p) < 600;
        }
        EXPECT_GE(wall, 14);
        const uint16_t snow = at(ox + 30, oy + 30);
        EXPECT_GT(bright(snow), 600) << surface_test::describe(snow);
        // Slush along the water's edge: light grey lumps on the dark water.
        int32_t slush = 0, edge = 0;
        for (int32_t k = 0; k < 72; ++k) {
            const double a = k * 3.14159265 / 36;
            // The near half lies under the rim in front; its slush too.
            const uint16_t p = at(cx + 0.93 * rx * std::cos(a), cy + 0.93 * ry * std::sin(a));
            ++edge;
            slush += bright(p) > 420;
        }
        EXPECT_GT(slush * 100 / edge, 35);
    }
}

} // namespace
