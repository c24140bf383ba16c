// The hole's zones and view depths, the depths kept over a change of hole,
// the depth bar's place and the view's corner by screen class, and the
// hole pictures as the installation holds them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../render/surface_test_util.h"
#include "icewin/hole_view.h"
#include "render/texture_wrapper.h"

namespace {

TEST(HoleZones, ViewDepthAndZoneByHoleDepth) {
    // zoneAgain is the zone read back from the depth, and it differs from the requested one where
    // the hole has no such zone: a 120 hole asked for zone 0 gives 108, which reads back as 2. The
    // last row feeds zone 7, outside the range, and expects 360, nine tenths of the hole.
    struct Case {
        int32_t hole, zone, depth, zoneAgain;
    } cases[] = {
        {120, 0, 108, 2}, {120, 2, 108, 2}, {130, 1, 117, 2}, {200, 0, 70, 0},
        {200, 2, 190, 2}, {200, 1, 190, 2}, {250, 0, 80, 0},  {400, 0, 80, 0},
        {400, 1, 220, 1}, {400, 2, 380, 2}, {251, 1, 138, 1}, {400, 7, 360, 2},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: 4001 means hole 400, zone 1.
        SCOPED_TRACE(c.hole * 10 + c.zone);
        const int32_t v = ice_win_zone_view_depth(c.hole, c.zone);
        EXPECT_EQ(v, c.depth);
        EXPECT_EQ(ice_win_view_zone(c.hole, v), c.zoneAgain);
    }
    // The borders of the zones.
    EXPECT_EQ(ice_win_view_zone(200, 124), 0);
    // A 200 hole goes straight from zone 0 to zone 2, with no middle between 124 and 125, while
    // the 300 hole below has two borders.
    EXPECT_EQ(ice_win_view_zone(200, 125), 2);
    EXPECT_EQ(ice_win_view_zone(300, 135), 0);
    EXPECT_EQ(ice_win_view_zone(300, 136), 1);
    EXPECT_EQ(ice_win_view_zone(300, 199), 1);
    EXPECT_EQ(ice_win_view_zone(300, 200), 2);
}

// The steps build on each other: each reset starts from the zone the previous one left, so their
// order matters.
TEST(HoleZones, ANewHoleKeepsAValidZoneAndCorrectsAnother) {
    HoleDepths d;
    d.zone = VIEW_ZONE_MIDDLE;
    d.lureDepth = 150;
    d.resetForHole(400);
    EXPECT_EQ(d.viewDepth, 220);
    EXPECT_EQ(d.zone, VIEW_ZONE_MIDDLE);
    EXPECT_EQ(d.lureDepth, 0);
    // The middle zone carried over from the 400 hole does not exist at 200, so the reset moves to
    // the bottom and its depth of 190.
    d.resetForHole(200);
    EXPECT_EQ(d.viewDepth, 190);
    EXPECT_EQ(d.zone, VIEW_ZONE_BOTTOM);
    EXPECT_DOUBLE_EQ(d.barRange(), 2.0);
    d.resetForHole(-1); // no lake or no human: the last hole stays
    EXPECT_EQ(d.holeDepth, 200);
    // Zone steps: one zone below 131 cm, two up to 250, three deeper.
    EXPECT_EQ(d.zoneUp(2), 0);
    EXPECT_EQ(d.zoneDown(0), 2);
    // The middle is no zone of a 200 hole, and a step from it returns it unchanged.
    EXPECT_EQ(d.zoneDown(1), 1);
    // Sets the depth directly, without a reset, because the zone steps checked here take their
    // zone as an argument.
    d.holeDepth = 120;
    EXPECT_EQ(d.zoneUp(2), 2);
    EXPECT_EQ(d.zoneDown(0), 2);
    d.holeDepth = 400;
    EXPECT_EQ(d.zoneUp(2), 1);
    // At either end a step stays where it is and does not wrap round.
    EXPECT_EQ(d.zoneUp(0), 0);
    EXPECT_EQ(d.zoneDown(1), 2);
    EXPECT_EQ(d.zoneDown(2), 2);
}

TEST(HoleLayout, DepthBarAndViewCornerByScreenClass) {
    int32_t x = 0, y = 0;
    ice_win_depth_bar_position(1024, 0, 40, 300, 80, 381, false, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 39);
    ice_win_depth_bar_position(1280, 30, 40, 300, 114, 560, false, &x, &y);
    // The whole-number third of 1280 is 426, so x is 426 + 30 - 40 - 10 = 406: the bar's right
    // edge ends 10 pixels short of the view's left side.
    EXPECT_EQ(x, 1280 / 3 + 30 - 40 - 10);
    EXPECT_EQ(y, (560 - 300) / 2 + 114);
    // With the flag set even a wide screen puts the bar at x = 5, as on the small one.
    ice_win_depth_bar_position(1920, 0, 60, 400, 114, 840, true, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(HolePictures::viewLeft(1280, 0), 426);
    EXPECT_EQ(HolePictures::viewLeft(1280, 25), 451);
    // The shift of 25 that moves the wide view from 426 to 451 has no effect on the small screen.
    EXPECT_EQ(HolePictures::viewLeft(1024, 25), 46);
    EXPECT_EQ(HolePictures::viewTop(1024), 80);
    EXPECT_EQ(HolePictures::viewTop(1920), 114);
    EXPECT_EQ(ice_win_frame_border(640), 6);
    EXPECT_EQ(ice_win_frame_border(1280), 10);
    EXPECT_EQ(ice_win_frame_border(1920), 15);
}

class HolePictureFiles : public surface_test::SurfaceTest {};

TEST_F(HolePictureFiles, EveryClassLoadsItsSetAndTheViewSizeFollowsTheBorders) {
    open_recording();
    struct Case {
        int32_t width, viewW, viewH;
    } cases[] = {{1024, 414, 381}, {1280, 540, 560}, {1920, 810, 840}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        for (int32_t kind : {0, 1}) {
            HolePictures p;
            p.load(c.width, kind);
            EXPECT_EQ(p.viewWidth, c.viewW);
            EXPECT_EQ(p.viewHeight, c.viewH);
            for (int s = 0; s < 2; ++s) {
                if (c.width >= 1280) {
                    ASSERT_NE(p.hole[s], nullptr);
                    const int32_t b = ice_win_frame_border(c.width);
                    // The picture fills the view between its borders: 540 - 2 * 10 = 520, and 810
                    // - 2 * 15 = 780.
                    EXPECT_EQ(p.hole[s]->width(), c.viewW - 2 * b);
                    ASSERT_NE(p.mask[s], nullptr);
                    EXPECT_GT(p.mask[s]->width(), 10);
                } else {
                    for (TextureWrapper* q : p.inner[s]) {
                        ASSERT_NE(q, nullptr);
                        // Two tiles side by side with a 6 pixel border at each end make the small
                        // view's width: 402 + 12 = 414.
                        EXPECT_EQ(q->width(), 201);
                    }
                    EXPECT_NE(p.ice[s][1], nullptr);
                }
            }
            // The hole picture sits centred left of the bar and vertically in
            // the view, a border clear of the screen's edge and of the bar,
            // shrunk with its proportions where the room is narrower; with
            // room to spare it keeps its own size. Small screens have none.
            const int32_t b = ice_win_frame_border(c.width);
            // The bar places cover both branches below. At width 1280, 336 and 500 leave 316 and
            // 480 pixels for a 520 picture, which must shrink; 1200 leaves 1180 and it keeps its
            // size.
            for (int32_t size : {0, 1})
                for (int32_t barX : {336, 500, 1200}) {
                    SCOPED_TRACE(barX);
                    SCOPED_TRACE(size);
                    int32_t x = 0, y = 0, w = 0, h = 0;
                    const bool shown = p.sidePictureRect(barX, 114, size, &x, &y, &w, &h);
                    // Starting at -1 shows that the origin is really written, even where the
                    // expected answer is 0.
                    int32_t ox = -1, oy = -1;
                    p.holePictureOrigin(barX, 114, size, &ox, &oy);
                    if (c.width < 1280) {
                        EXPECT_FALSE(shown);
                        EXPECT_EQ(ox, 0);
                        EXPECT_EQ(oy, 0);
                        continue;
                    }
                    ASSERT_TRUE(shown);
                    EXPECT_EQ(ox, x);
                    EXPECT_EQ(oy, y);
                    const int32_t pw = p.hole[size]->width(), ph = p.hole[size]->height();
                    EXPECT_GE(x, b);
                    EXPECT_LE(x + w, barX - b);
                    // An odd remainder cannot be split evenly, so the two gaps may differ by one
                    // pixel.
                    EXPECT_LE(std::abs(x - (barX - x - w)), 1) << "centred left of the bar";
                    EXPECT_GE(y, 114 + b);
                    EXPECT_LE(y + h, 114 + c.viewH - b);
                    EXPECT_LE(std::abs((y - 114) - (114 + c.viewH - y - h)), 1);
                    // Whole-pixel sides cannot hold the proportions exactly, hence the small
                    // tolerance.
                    EXPECT_NEAR(static_cast<double>(w) / h, static_cast<double>(pw) / ph, 0.01);
                    if (barX - 2 * b >= pw) {
                        EXPECT_EQ(w, pw);
                        EXPECT_EQ(h, ph);
                    } else {
                        EXPECT_GE(w, barX - 2 * b - 1) << "as large as the room allows";
                    }
                }
        }
    }
}

} // namespace
