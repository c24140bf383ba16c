// The lake map and the depth map over the on-ice view: the picture's place,
// the pulse of the markers, the depth map's crosshair, the dashed arrows,
// lake points to map pixels and back, and one picture of each map per
// screen class (640, 1280 and 1920 wide) on the OpenGL device over the
// sample lake, kept under the build folder for review.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../icewin/png_writer.h"
#include "../render/surface_test_util.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "lake/start_area.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"
#include "render/render_state.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"
#include "session/in_game_camera.h"
#include "session/lake_map_overlay.h"

namespace {

using namespace surface_test;

TEST(LakeMapGeometry, ThePictureIsPlacedBesideTheBarAndBelowTheTop) {
    struct Case {
        int32_t w, h, pw, ph, x, y;
    } cases[] = {
        {1280, 720, 400, 300, 375, 250}, // (1280 - 400 - 130) / 2, (720 - 300 - 80) / 2 + 80
        {640, 480, 240, 240, 135, 160},  //
        {640, 480, 800, 800, 0, 0},      // taller than the screen by more than 80: at the top
        {640, 480, 240, 500, 135, 30},   // t = -50: still moved down by 80
        {640, 480, 240, 561, 135, 0},    // t = -81
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " picture " << c.pw << "x" << c.ph);
        int32_t x = -1, y = -1;
        lake_map_place(c.w, c.h, c.pw, c.ph, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(LakeMapGeometry, MarkersPulseOnceASecond) {
    struct Case {
        uint32_t t;
        int32_t p, m;
    } cases[] = {{0, 500, 220}, {250, 250, 120}, {500, 0, 20}, {999, 499, 219}, {1750, 250, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const MapPulse pulse = lake_map_pulse(c.t);
        EXPECT_EQ(pulse.p, c.p);
        EXPECT_EQ(pulse.m, c.m);
        const uint16_t colour = lake_map_marker_colour(pulse);
        EXPECT_EQ(colour >> 11, 31);
        EXPECT_EQ((colour >> 5) & 63, c.m / 4);
        EXPECT_EQ(colour & 31, c.m / 8);
    }
    const MapPulse top = lake_map_pulse(0);
    EXPECT_EQ(lake_map_team_colour(3, top), static_cast<uint16_t>((220 * 8) | 0xC819));
    EXPECT_EQ((lake_map_team_colour(4, top) >> 5) & 63, 200 / 4);
    EXPECT_EQ(lake_map_team_colour(1, top), lake_map_marker_colour(top));
    EXPECT_EQ(lake_map_team_colour(7, top), lake_map_marker_colour(top));
}

TEST(LakeMapGeometry, TheCrosshairKeepsItsGapAndTicksInsideTheMap) {
    // A 200 x 100 map at (10, 20): left 10, top 20, right 209, bottom 119.
    struct Case {
        const char* where;
        int32_t px, py;
        size_t lines; // lines and ticks
    } cases[] = {
        {"middle", 110, 70, 8},         {"left edge", 10, 70, 6},
        {"near the left", 40, 70, 6},   {"41 from the left", 41, 70, 8},
        {"top left corner", 10, 20, 4}, {"bottom right", 209, 119, 4},
        {"outside, right", 400, 70, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::vector<MapSegment> lines =
            lake_map_crosshair(c.px, c.py, 10, 20, 209, 119, 30, 3);
        EXPECT_EQ(lines.size(), c.lines);
        for (const MapSegment& s : lines) {
            // One pixel wide, horizontal or vertical, inside the rectangle.
            EXPECT_TRUE(s.x0 == s.x1 || s.y0 == s.y1);
            for (int32_t v : {s.x0, s.x1})
                EXPECT_TRUE(v >= 10 && v <= 209) << v;
            for (int32_t v : {s.y0, s.y1})
                EXPECT_TRUE(v >= 20 && v <= 119) << v;
        }
    }
    // The middle: four lines end at the gap, four ticks 7 pixels long.
    const std::vector<MapSegment> mid = lake_map_crosshair(110, 70, 10, 20, 209, 119, 30, 3);
    EXPECT_EQ(mid[0].x1, 80);
    EXPECT_EQ(mid[1].x0, 140);
    EXPECT_EQ(mid[2].y1, 40);
    EXPECT_EQ(mid[3].y0, 100);
    EXPECT_EQ(mid[4].x0, 80);
    EXPECT_EQ(mid[4].y1 - mid[4].y0, 6);
}

TEST(LakeMapGeometry, DashedArrowsHaveADashEveryEightPixels) {
    struct Case {
        int32_t x0, y0, x1, y1;
        bool head;
        int32_t dashes;
        size_t triangles;
    } cases[] = {
        {0, 0, 80, 0, true, 9, 19},    {0, 0, 80, 0, false, 10, 20}, {0, 0, 0, 80, true, 9, 19},
        {0, 0, 9, 9, true, 0, 0},      {0, 0, 9, 9, false, 1, 2},    {0, 0, 10, 0, true, 0, 1},
        {50, 50, 50, 50, false, 0, 0}, {0, 0, 48, 64, true, 9, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << (c.head ? " with head" : ""));
        std::vector<MapTriangle> t;
        EXPECT_EQ(dashed_arrow_shape(c.x0, c.y0, c.x1, c.y1, 2.0f, c.head, &t), c.dashes);
        EXPECT_EQ(t.size(), c.triangles);
    }
    // The head points at the far end; the first dash starts a step back.
    std::vector<MapTriangle> t;
    dashed_arrow_shape(0, 0, 80, 0, 2.0f, true, &t);
    const MapTriangle& head = t.back();
    EXPECT_EQ(head.x[0], 80);
    EXPECT_EQ(head.y[0], 0);
    EXPECT_LT(head.x[1], 80);
    EXPECT_LT(head.x[2], 80);
    // Rounding adds 0.5 and truncates toward zero: -4.5 gives -4.
    EXPECT_EQ(head.y[1], -4);
    EXPECT_EQ(head.y[2], 5);
    EXPECT_EQ(t[0].x[0], 72); // dash 1 from 72 back to 67
    EXPECT_EQ(t[0].x[1], 67);
    EXPECT_NE(t[0].y[0], t[1].y[2]); // the two sides of the dash
    // A one-pixel arrow keeps a pixel of width on any slope.
    for (int32_t angle = 0; angle < 360; angle += 15) {
        SCOPED_TRACE(angle);
        std::vector<MapTriangle> thin;
        const int32_t ex = 100 + static_cast<int32_t>(std::sin(angle * 3.14159265 / 180) * 60);
        const int32_t ey = 100 + static_cast<int32_t>(std::cos(angle * 3.14159265 / 180) * 60);
        ASSERT_GT(dashed_arrow_shape(100, 100, ex, ey, 1.0f, false, &thin), 0);
        const MapTriangle& d = thin[0];
        const int64_t area2 = int64_t{d.x[1] - d.x[0]} * (d.y[2] - d.y[0]) -
                              int64_t{d.x[2] - d.x[0]} * (d.y[1] - d.y[0]);
        EXPECT_NE(area2, 0);
    }
}

// A lake whose visual map shows (1000, 2000)-(41000, 22000) on a 200 x 100
// map at (12, 8) of its picture, scaled 1.7 on wide screens.
class LakeMapMapping : public ::testing::Test {
protected:
    void SetUp() override {
        g_lake = new lake("", nullptr, nullptr, nullptr, 0);
        g_lake->visualMap = {12, 8, 200, 100, 1000, 2000, 41000, 22000};
        g_lake->mapScaleX = g_lake->mapScaleY = 1.7;
    }
    void TearDown() override {
        delete g_lake;
        g_lake = nullptr;
    }
};

TEST_F(LakeMapMapping, LakePointsAndMapPixelsConvertBothWays) {
    struct Case {
        int32_t x, y;
        bool scaled;
        int32_t px, py;
    } cases[] = {
        {1000, 2000, false, 12, 8},     {41000, 22000, false, 212, 108},
        {21000, 12000, false, 112, 58}, {21000, 12000, true, 182, 93},
        {-5000, 30000, false, 12, 108}, // outside: on the border
        {41000, 22000, true, 352, 178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.scaled ? " scaled" : ""));
        int32_t px = 0, py = 0;
        ASSERT_TRUE(lake_world_to_map(c.x, c.y, &px, &py, c.scaled));
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
        // And back, within a map pixel's worth of lake.
        int32_t wx = 0, wy = 0;
        ASSERT_TRUE(lake_map_to_world(px, py, c.scaled, &wx, &wy));
        const double unit = 40000.0 / 200 / (c.scaled ? 1.7 : 1.0);
        EXPECT_NEAR(wx, std::clamp(c.x, 1000, 41000), unit);
        EXPECT_NEAR(wy, std::clamp(c.y, 2000, 22000), unit);
    }
    g_lake->visualMap.worldXMax = g_lake->visualMap.worldXMin;
    EXPECT_FALSE(lake_world_to_map(5000, 5000, nullptr, nullptr, false));
    EXPECT_FALSE(lake_map_to_world(50, 50, false, nullptr, nullptr));
    // Without a game or a picture the map has no rectangle.
    int32_t x = 7, y = 7, w = 7, h = 7;
    bool scaled = true;
    EXPECT_FALSE(lake_map_rect(&x, &y, &scaled, &w, &h));
    EXPECT_EQ(x + y + w + h, 0);
    EXPECT_FALSE(scaled);
}

// The maps drawn over a plain "lake view" on the screen class's own size,
// with the sample lake, six participants and an area.
class LakeMapPicture : public SurfaceTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        width = GetParam();
        height = width == 640 ? 480 : width * 9 / 16;
        // The device takes its size from the resolution setting.
        g_settings->Resolution = width == 640 ? 6 : width == 1920 ? 5 : 0;
        g_settings->screenWidth = width;
        g_settings->screenHeight = height;
        open_gl();
        g_settings->screenWidth = width;
        g_settings->screenHeight = height;
        g_gameTime = 100500; // the markers at their strongest red
        g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_humanList = new HumanList();
        g_lake = new lake("lakes\\Lehmilampi.ves", nullptr, nullptr, nullptr, 30);
        g_game = new Game();
        g_game->boundLake = g_lake;
        g_lake->game = g_game;
        g_game->gameType = 28;
        g_game->startAreaIndex = g_lake->startAreas.empty() ? 0 : g_lake->startAreas[0].id;
        g_followedPlayerIndex = -1;
        g_spectatorCameraMode = 0;
        g_mapDragState = 0;
    }
    void TearDown() override {
        g_ownHuman = nullptr;
        delete g_game;
        g_game = nullptr;
        delete g_lake;
        g_lake = nullptr;
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        g_followedPlayerIndex = -1;
        g_mapDragState = 0;
        g_spectatorCameraMode = 0;
        SurfaceTest::TearDown();
    }
    human* join(const char* name, int32_t x, int32_t y, const char* team = "") {
        human* h = new human();
        std::snprintf(h->name, sizeof h->name, "%s", name);
        std::snprintf(h->teamName, sizeof h->teamName, "%s", team);
        h->x = x;
        h->y = y;
        h->targetX = x;
        h->targetY = y;
        g_humanList->add(h);
        g_game->addHuman(h, static_cast<int32_t>(g_game->standings.count), nullptr);
        return h;
    }
    // Lake points of the visual map's rectangle at fractions fx, fy.
    int32_t lx(double fx) const {
        const VisualMapInfo& v = g_lake->visualMap;
        return v.worldXMin + static_cast<int32_t>((v.worldXMax - v.worldXMin) * fx);
    }
    int32_t ly(double fy) const {
        const VisualMapInfo& v = g_lake->visualMap;
        return v.worldYMin + static_cast<int32_t>((v.worldYMax - v.worldYMin) * fy);
    }
    void people(const char* ownTeam = "", const char* otherTeam = "") {
        own = join("Oma", lx(0.45), ly(0.55), ownTeam);
        g_ownHuman = own;
        join("Esa", lx(0.2), ly(0.3), otherTeam);
        join("Pena", lx(0.7), ly(0.25), otherTeam);
        join("Kalle", lx(0.65), ly(0.75), ownTeam);
        join("Ville", lx(0.3), ly(0.8), "Kolmas");
        join("Outside", lx(1.4), ly(0.5), otherTeam); // beyond the map: on its border
        // The view: a rectangle of ground around the own human.
        g_lake->viewCorners[0] = {own->x - 2500, own->y - 1800};
        g_lake->viewCorners[1] = {own->x + 2500, own->y - 1800};
        g_lake->viewCorners[2] = {own->x - 2500, own->y + 1800};
        g_lake->viewCorners[3] = {own->x + 2500, own->y + 1800};
        // The current area of the area game.
        GameArea area;
        const int32_t ax = lx(0.55), ay = ly(0.5), s = (lx(0.2) - lx(0.0));
        area.corners[0][0] = ax;
        area.corners[0][1] = ay - s;
        area.corners[1][0] = ax + s;
        area.corners[1][1] = ay;
        area.corners[2][0] = ax;
        area.corners[2][1] = ay + s;
        area.corners[3][0] = ax - s;
        area.corners[3][1] = ay;
        area.end = 600;
        List list;
        list.append(&area);
        g_game->setAreas(&list);
        list.removeAt(0);
    }
    // The screen cleared to a snowy grey, the drawing, the PNG.
    Pixels16 picture(const std::string& name, void (*draw)()) {
        set_viewport(0, 0, width, height);
        clear_to(0xC8D0D8);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        draw();
        g_inScene = 0;
        g_d3dDevice->EndScene();
        int32_t w = 0;
        Pixels16 screen = back_buffer(&w);
        EXPECT_EQ(w, width);
        EXPECT_TRUE(png_test::write_png565(ui_test::review_picture_path(name), screen, w,
                                           static_cast<int32_t>(screen.size()) / std::max(w, 1)))
            << name;
        return screen;
    }
    uint16_t at(const Pixels16& screen, int32_t x, int32_t y) const {
        return screen[static_cast<size_t>(y) * width + x];
    }
    bool own_pixel(int32_t* x, int32_t* y) const {
        int32_t rx = 0, ry = 0, w = 0, h = 0;
        bool scaled = false;
        if (!lake_map_rect(&rx, &ry, &scaled, &w, &h)) return false;
        int32_t mx = 0, my = 0;
        if (!lake_world_to_map(own->x, own->y, &mx, &my, scaled)) return false;
        *x = rx + mx;
        *y = ry + my;
        return true;
    }
    int32_t width = 0, height = 0;
    human* own = nullptr;
};

TEST_P(LakeMapPicture, LakeMapAndDepthMapForTheScreenClass) {
    people();
    const std::string suffix = std::to_string(width) + ".png";
    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    bool scaled = false;
    ASSERT_TRUE(lake_map_rect(&rx, &ry, &scaled, &rw, &rh));
    EXPECT_EQ(scaled, width >= 1280);
    EXPECT_GT(rw, 0);
    EXPECT_LE(rx + rw, width);

    // The lake map: the own crosshair in dark red across the whole map.
    g_game->mapSwitch[0] = 1;
    const Pixels16 lakeMap = picture("lake_map_" + suffix, [] {
        draw_lake_map_position();
        draw_lake_map_overlay(true);
    });
    int32_t ox = 0, oy = 0;
    ASSERT_TRUE(own_pixel(&ox, &oy));
    const int32_t left = rx + g_lake->visualMap.mapX + 3;
    EXPECT_TRUE(near_colour(at(lakeMap, left, oy), 0x98, 0x00, 0x00, 16))
        << describe(at(lakeMap, left, oy));
    EXPECT_TRUE(
        near_colour(at(lakeMap, ox, ry + g_lake->visualMap.mapY + 3), 0x98, 0x00, 0x00, 16));
    // Outside the picture the view shows through.
    EXPECT_TRUE(near_colour(at(lakeMap, width - 5, height - 5), 0xC8, 0xD0, 0xD8, 8));
    // Another participant's marker is red.
    int32_t mx = 0, my = 0;
    ASSERT_TRUE(lake_world_to_map(lx(0.2), ly(0.3), &mx, &my, scaled));
    EXPECT_GE(surface_test::red_of(at(lakeMap, rx + mx, ry + my)), 200)
        << describe(at(lakeMap, rx + mx, ry + my));

    // One standing beyond the map's lake rectangle is drawn on its border.
    ASSERT_TRUE(lake_world_to_map(lx(1.4), ly(0.5), &mx, &my, scaled));
    int32_t vw = 0, vh = 0;
    lake_visual_map_size(&vw, &vh, scaled);
    EXPECT_NEAR(mx, g_lake->visualMap.mapX + vw, 1);
    // Its marker reaches the map's last column.
    const uint16_t border = at(lakeMap, rx + g_lake->visualMap.mapX + vw - 1, ry + my);
    EXPECT_GE(red_of(border), 200) << describe(border);
    EXPECT_LE(blue_of(border), 60) << describe(border);

    // While dragging, the part the view cannot reach darkens.
    g_mapDragState = 1;
    picture("lake_map_drag_" + suffix, [] { draw_lake_map_overlay(true); });
    g_mapDragState = 0;

    // The depth map: the black crosshair with its gap round the own place.
    g_game->mapSwitch[0] = 0;
    g_game->mapSwitch[1] = 1;
    const Pixels16 depthMap = picture("depth_map_" + suffix, [] {
        draw_lake_map_position();
        draw_lake_map_overlay(true);
    });
    EXPECT_TRUE(near_colour(at(depthMap, left, oy), 0, 0, 0, 8))
        << describe(at(depthMap, left, oy));
    EXPECT_FALSE(near_colour(at(depthMap, ox, oy), 0, 0, 0, 8)) << "the gap";
    EXPECT_FALSE(near_colour(at(depthMap, ox - 5, oy), 0x98, 0, 0, 16)) << "no lake-map cross";
}

TEST_P(LakeMapPicture, TeamCaptainMapForTheScreenClass) {
    people("Sinit", "Punaiset");
    g_game->teamCaptain = 1;
    g_game->mapSwitch[0] = 1;
    // Kalle walks to a target his captain gave him.
    human* kalle = game_human_at(3);
    ASSERT_NE(kalle, nullptr);
    kalle->controlKind = HUMAN_CONTROL_COMPUTER;
    kalle->ownTarget = 0;
    kalle->orderedX = lx(0.85);
    kalle->orderedY = ly(0.55);
    // The view follows Kalle and the player points at the map.
    g_followedPlayerIndex = 3;
    g_pointerUnseen = 0;
    int32_t rx = 0, ry = 0, rw = 0, rh = 0;
    bool scaled = false;
    ASSERT_TRUE(lake_map_rect(&rx, &ry, &scaled, &rw, &rh));
    int32_t mx = 0, my = 0;
    ASSERT_TRUE(lake_world_to_map(lx(0.8), ly(0.2), &mx, &my, scaled));
    g_pointerX = rx + mx;
    g_pointerY = ry + my;
    const std::string suffix = std::to_string(width) + ".png";
    const Pixels16 screen = picture("team_map_" + suffix, [] { draw_lake_map_overlay(true); });
    ASSERT_TRUE(g_lakeMapPointerTarget.valid);
    EXPECT_NEAR(g_lakeMapPointerTarget.x, lx(0.8), 400);
    EXPECT_NEAR(g_lakeMapPointerTarget.y, ly(0.2), 400);
    // The own team in blue (under the view rectangle's light veil).
    int32_t ox = 0, oy = 0;
    ASSERT_TRUE(own_pixel(&ox, &oy));
    const uint16_t ownMark = at(screen, ox, oy - 1);
    EXPECT_GE(blue_of(ownMark), 240) << describe(ownMark);
    EXPECT_LE(red_of(ownMark), 100) << describe(ownMark);
    // Without the map flag nothing is drawn and the pointer target is cleared.
    g_game->mapSwitch[0] = 0;
    const Pixels16 plain =
        picture("team_map_closed_" + suffix, [] { draw_lake_map_overlay(true); });
    EXPECT_FALSE(g_lakeMapPointerTarget.valid);
    EXPECT_TRUE(near_colour(at(plain, ox, oy), 0xC8, 0xD0, 0xD8, 8));
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, LakeMapPicture, ::testing::Values(640, 1280, 1920));

} // namespace
