// The whole ice-hole view as mode 21 draws it, on the OpenGL device, once
// per screen class (640, 1280 and 1920 wide), kept under the build folder
// for review: the frame and hole, the ice rim, the depth bar, the rod with
// its line, the lure at the hole, the icon bar with the player's tackle and
// the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "../icewin/png_writer.h"
#include "../render/surface_test_util.h"
#include "app/graphics_startup.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "hud_graphics_env.h"
#include "icewin/depth_bar.h"
#include "icewin/hole_scene.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "icewin/jig_mechanics.h"
#include "icewin/rod_model.h"
#include "lake/bite_curve.h"
#include "lake/lake.h"
#include "netplay/game_client.h"
#include "people/human.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "tackle/tackle_box.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

class IceWinPicture : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        hud_graphics_env::set_up();
        // The animated models (the fish's parts on their joints) are posed
        // and advanced as the game's frame does.
        ownRegistry = g_hierAnimRegistry == nullptr;
        hier_anim_registry_create();
    }
    void TearDown() override {
        if (g_iceWin) g_iceWin->attachHuman(nullptr);
        fisher.reset();
        delete g_iceWin;
        g_iceWin = nullptr;
        hud_graphics_env::tear_down();
        if (ownRegistry) {
            delete g_hierAnimRegistry;
            g_hierAnimRegistry = nullptr;
        }
        SurfaceTest::TearDown();
    }
    bool ownRegistry = false;

    // The view of a screen of w x h, drawn over a grey-blue backdrop and
    // kept as name; the screen's pixels come back (row length *width).
    // fishingState: the machine's state to show (0: the one attaching gives).
    // stage: when given, sets the scene up after attaching and the machine
    // does not run (the frames only draw what it left).
    surface_test::Pixels16 picture(int32_t w, int32_t h, const std::string& name, int32_t* width,
                                   int32_t fishingState = 0,
                                   const std::function<void(IceWin*)>& stage = {}) {
        // The resolution of that size, so that the back buffer has it.
        g_settings->Resolution = w >= 1920 ? 5 : w < 1280 ? 6 : 0;
        g_settings->updateScreenSize();
        g_settings->screenWidth = w;
        g_settings->screenHeight = h;
        open_gl();
        EXPECT_EQ(init_graph(), 0);
        g_settings->screenWidth = w;
        g_settings->screenHeight = h;
        EXPECT_EQ(load_hud_bar_sprites(nullptr), 0);
        EXPECT_NE(g_iceWin, nullptr);
        g_game = new Game();
        g_game->gameType = 1;
        g_game->countdown = COUNTDOWN_STARTED;
        g_game->clock = 754 * 100;
        g_game->hourOfDay = 11.0;
        hud_start_game();
        fisher = std::make_unique<human>();
        fisher->tackle = new TackleBox();
        fisher->tackle->resetSelection();
        g_iceWin->gameLink = g_game;
        g_iceWin->attachHuman(fisher.get());
        if (fishingState) {
            // Jigging at depth: the line runs from the rod into the water.
            g_iceWin->state = g_iceWin->nextState = g_iceWin->previousState = fishingState;
            g_iceWin->depths.lureDepth = g_iceWin->depths.viewDepth - 10;
        }
        if (stage) stage(g_iceWin);
        g_gameTime = 5000;
        g_gameTimer->update(5000);
        // A second of frames: the first places the bar and the rod's screen
        // points, then the line's entry point settles in the water.
        for (int frame = 0; frame < 60; ++frame) {
            g_gameTime = 5000 + 20 * frame;
            hier_anim_tick();
            g_gameTimer->update(g_gameTime);
            if (!stage) g_iceWin->update(0);
            draw_view(w, h);
        }
        surface_test::Pixels16 screen = back_buffer(width);
        const int32_t rows = *width > 0 ? static_cast<int32_t>(screen.size()) / *width : 0;
        EXPECT_TRUE(
            png_test::write_png565(ui_test::review_picture_path(name), screen, *width, rows))
            << name;
        return screen;
    }

    // n more frames of the running view at w x h, the input read as the
    // frame loop reads it (the game clock 20 ms on each frame); the screen
    // of the last one.
    surface_test::Pixels16 more_frames(int32_t w, int32_t h, int n, int32_t* width) {
        for (int frame = 0; frame < n; ++frame) {
            g_gameTime = g_gameTime + 20;
            hier_anim_tick();
            g_gameTimer->update(g_gameTime);
            update_input_state(g_gameTime);
            g_iceWin->update(0);
            draw_view(w, h);
        }
        return back_buffer(width);
    }
    // One drawing of the view over the grey-blue backdrop.
    void draw_view(int32_t w, int32_t h) {
        set_viewport(0, 0, w, h);
        clear_to(0x5A6A7A);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        ice_win_draw(false);
        g_inScene = 0;
        g_d3dDevice->EndScene();
    }
    // A left click on an item of the view's icon bar where it was drawn:
    // hovered, pressed, released.
    void click_icon(int32_t w, int32_t h, int item) {
        menuitem* icon = g_iceWin->iconMenu ? g_iceWin->iconMenu->get_item(item) : nullptr;
        ASSERT_NE(icon, nullptr);
        g_pointerX = icon->absX + icon->width() / 2;
        g_pointerY = icon->absY + icon->height() / 2;
        int32_t width = 0;
        more_frames(w, h, 1, &width);
        g_leftHeld = 1;
        more_frames(w, h, 1, &width);
        g_leftHeld = 0;
        more_frames(w, h, 1, &width);
    }
    // The pixels of an icon item's box.
    static std::vector<uint16_t> icon_pixels(const surface_test::Pixels16& screen, int32_t width,
                                             int item) {
        std::vector<uint16_t> out;
        menuitem* icon = g_iceWin->iconMenu->get_item(item);
        for (int32_t y = icon->absY; y < icon->absY + icon->height(); ++y)
            for (int32_t x = icon->absX; x < icon->absX + icon->width(); ++x)
                out.push_back(screen[static_cast<size_t>(y) * width + x]);
        return out;
    }

    std::unique_ptr<human> fisher;
};

TEST_F(IceWinPicture, WideScreenShowsTheWholeViewWithTheTackleIcons) {
    int32_t width = 0;
    const auto screen = picture(1280, 720, "ice_win_1280.png", &width, ICE_STATE_FISHING);
    ASSERT_EQ(width, 1280);
    auto at = [&](int32_t x, int32_t y) { return screen[static_cast<size_t>(y) * width + x]; };
    const int32_t ox = g_iceWin->viewX, oy = g_iceWin->viewY;
    EXPECT_EQ(ox, 426);
    // The hole's water in the middle, not the backdrop.
    const uint16_t water = at(ox + 270, oy + 240);
    EXPECT_GT(surface_test::blue_of(water), surface_test::red_of(water) + 40);
    // The lure icon of the bar is drawn where the bar stands.
    const int32_t ix = g_hudBarX + g_hudBarPositions[HUD_BAR_LURE][0] + 20;
    const int32_t iy = g_hudBarY + g_hudBarPositions[HUD_BAR_LURE][1] + 28;
    EXPECT_FALSE(surface_test::near_colour(at(ix, iy), 0x5A, 0x6A, 0x7A, 6));
    // The ice in front beside the rim keeps the ice's grain: no flat block.
    std::set<uint16_t> ice;
    for (int32_t y = oy + 400; y < oy + 440; ++y)
        for (int32_t x = ox + 105; x < ox + 155; ++x)
            ice.insert(at(x, y));
    EXPECT_GE(ice.size(), 3u);
}

TEST_F(IceWinPicture, SmallScreen) {
    int32_t width = 0;
    const auto screen = picture(640, 480, "ice_win_640.png", &width);
    ASSERT_GT(width, 0);
    EXPECT_EQ(g_iceWin->viewX, 46);
    EXPECT_EQ(g_iceWin->viewY, 80);
    const uint16_t water = screen[static_cast<size_t>(80 + 200) * width + 46 + 150];
    EXPECT_GT(surface_test::blue_of(water), surface_test::red_of(water) + 40);
}

TEST_F(IceWinPicture, FullHdScreen) {
    int32_t width = 0;
    const auto screen = picture(1920, 1080, "ice_win_1920.png", &width);
    ASSERT_GT(width, 0);
    EXPECT_EQ(g_iceWin->viewX, 640);
    const int32_t ox = g_iceWin->viewX, oy = g_iceWin->viewY;
    if (width >= ox + 400) {
        const uint16_t water = screen[static_cast<size_t>(oy + 360) * width + ox + 400];
        EXPECT_GT(surface_test::blue_of(water), surface_test::red_of(water) + 40);
    }
}

// In a network game the side area left of the depth bar is free: the view
// stands centred and the hole picture shows in that area. It lies wholly
// left of the bar, never under it or over the view's left frame, which keeps
// the frame's own pixels (those of the right frame, drawn alike), at both
// wide screen classes.
TEST_F(IceWinPicture, NetworkGameSidePictureLiesLeftOfTheDepthBar) {
    const struct { int32_t w, h; } screens[] = {{1280, 720}, {1920, 1080}};
    for (const auto& sc : screens) {
        SCOPED_TRACE(sc.w);
        GameClient client;
        g_gameClient = &client;
        struct Offline {
            ~Offline() { g_gameClient = nullptr; }
        } offline;
        int32_t width = 0;
        const auto screen = picture(sc.w, sc.h, "ice_win_network_" + std::to_string(sc.w) + ".png",
                                    &width, ICE_STATE_FISHING);
        ASSERT_EQ(width, sc.w);
        auto at = [&](int32_t x, int32_t y) { return screen[static_cast<size_t>(y) * width + x]; };
        auto backdrop = [&](int32_t x, int32_t y) {
            return surface_test::near_colour(at(x, y), 0x5A, 0x6A, 0x7A, 6);
        };
        IceWin* view = g_iceWin;
        ASSERT_TRUE(view->sideAreaFree());
        ASSERT_LT(view->sideOffset, 0) << "the view stands centred";
        ASSERT_NE(view->depthBar, nullptr);
        int32_t bx = 0, by = 0;
        view->depthBarPosition(&bx, &by, false);
        const int32_t bw = view->depthBar->scale->frame_screen_width();
        const int32_t bh = view->depthBar->totalHeight();
        const int32_t ox = view->viewX, oy = view->viewY;
        const int32_t vw = view->pictures.viewWidth, vh = view->pictures.viewHeight;
        const int32_t b = ice_win_frame_border(sc.w), e = sc.w >= 1920 ? 27 : 18;
        ASSERT_LT(bx + bw, ox);

        // The picture is there: the hole's water left of the bar.
        int32_t water = 0;
        for (int32_t y = oy; y < oy + vh; ++y)
            for (int32_t x = 0; x < bx; ++x) {
                const uint16_t c = at(x, y);
                if (surface_test::blue_of(c) > surface_test::red_of(c) + 40) ++water;
            }
        EXPECT_GT(water, 2000) << "the side picture shows the hole";

        // Nothing of it from the bar's left edge to the view: beside the bar
        // (above and below it) and between the bar and the frame only the
        // backdrop shows.
        int32_t covered = 0;
        for (int32_t y = oy; y < oy + vh; ++y)
            for (int32_t x = bx; x < ox; ++x) {
                const bool bar = x < bx + bw && y >= by && y < by + bh;
                if (!bar && !backdrop(x, y)) ++covered;
            }
        EXPECT_EQ(covered, 0) << "the side picture runs past the bar's left edge";

        // Nor does it run off the screen: a frame border's strip at the
        // screen's left edge shows the backdrop.
        int32_t atEdge = 0;
        for (int32_t y = oy; y < oy + vh; ++y)
            for (int32_t x = 0; x < b; ++x)
                if (!backdrop(x, y)) ++atEdge;
        EXPECT_EQ(atEdge, 0) << "the side picture is cut off at the screen's edge";

        // The left frame is the frame's: pixel for pixel as the right one.
        int32_t differ = 0;
        for (int32_t y = oy + e; y < oy + vh - e; ++y)
            for (int32_t x = 0; x < b; ++x)
                if (at(ox + x, y) != at(ox + vw - b + x, y)) ++differ;
        EXPECT_EQ(differ, 0) << "the view's left frame is drawn over";
        g_gameClient = nullptr;
        TearDown();
        SetUp();
    }
}

// The line enters the water in the middle of its entry box.
void line_in_the_water(IceWin* view) {
    const LineEntryBox box =
        line_entry_box(view->viewX, view->viewY, ice_win_screen_scale(g_settings->screenWidth));
    view->lineEntry.x = (box.x0 + box.x1) / 2;
    view->lineEntry.y = (box.y0 + box.y1) / 2;
}

// The lure's line point on screen, measured in the scene's viewport as the
// view does.
ScreenPoint line_point_on_screen(IceWin* view) {
    const int32_t b = ice_win_frame_border(g_settings->screenWidth);
    set_viewport(view->viewX + b, view->viewY + b, view->pictures.viewWidth - 2 * b,
                 view->pictures.viewHeight - 2 * b);
    const ScreenPoint at = view->lureLinePoint();
    set_viewport(0, 0, g_settings->screenWidth, g_settings->screenHeight);
    return at;
}

// Colour differs from the hole picture's water and ice under it: something
// of the scene is drawn there.
bool scene_drawn_near(const surface_test::Pixels16& screen, int32_t width, int32_t x, int32_t y,
                      int32_t reach) {
    int32_t found = 0;
    for (int32_t dy = -reach; dy <= reach; ++dy)
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            const uint16_t c = screen[static_cast<size_t>(y + dy) * width + x + dx];
            // Water is blue over red, ice is near white: a lure or fish is
            // neither.
            const int32_t r = surface_test::red_of(c), b = surface_test::blue_of(c);
            if (b < r + 20 && r < 200) ++found;
        }
    return found > 0;
}

TEST_F(IceWinPicture, LureAtRestHangsFromTheRodTipOverTheHole) {
    int32_t width = 0;
    const auto screen = picture(1280, 720, "ice_win_lure_rest_1280.png", &width);
    ASSERT_EQ(width, 1280);
    EXPECT_EQ(g_iceWin->state, g_iceWin->initialState());
    const ScreenPoint eye = line_point_on_screen(g_iceWin);
    EXPECT_TRUE(scene_drawn_near(screen, width, eye.x, eye.y + 8, 6));
}

TEST_F(IceWinPicture, LureUnderWaterDuringTheFight) {
    int32_t width = 0;
    const auto screen =
        picture(1280, 720, "ice_win_lure_under_water_1280.png", &width, 0, [](IceWin* view) {
            view->state = view->nextState = view->previousState = 13;
            // Halfway down, where the view looks.
            view->depths.lureDepth = view->depths.holeDepth / 2;
            view->depths.setViewDepth(view->depths.lureDepth);
            std::copy(view->base.lure, view->base.lure + 6, view->pose.lure);
            line_in_the_water(view);
        });
    ASSERT_EQ(width, 1280);
    // The lure is seen through the water, below the rod tip in the hole;
    // the line runs into the water there.
    const ScreenPoint eye = line_point_on_screen(g_iceWin);
    EXPECT_TRUE(scene_drawn_near(screen, width, eye.x, eye.y + 8, 4));
    RodPoint tip, guide, base;
    g_iceWin->rod->screenPoints(&tip, &guide, &base);
    EXPECT_GT(eye.y, g_iceWin->lineEntry.y - 20);
    EXPECT_NEAR(eye.x, g_iceWin->lineEntry.x, 60);
}

TEST_F(IceWinPicture, RodReachesInFromTheSideWhileJigging) {
    for (bool lifted : {false, true}) {
        int32_t width = 0;
        const std::string name =
            lifted ? "ice_win_jig_lifted_1280.png" : "ice_win_jig_low_1280.png";
        const auto screen = picture(1280, 720, name, &width, 0, [lifted](IceWin* view) {
            view->state = view->nextState = view->previousState = ICE_STATE_FISHING;
            view->depths.lureDepth = view->depths.holeDepth / 2;
            view->depths.setViewDepth(view->depths.lureDepth);
            std::copy(view->base.lure, view->base.lure + 6, view->pose.lure);
            // The top of the jig: the rod lifted to the rest set's height and
            // angles.
            if (lifted) {
                view->pose.height = view->rest.height;
                view->pose.turn = view->rest.turn;
                view->pose.tilt = view->rest.tilt;
            }
            line_in_the_water(view);
        });
        ASSERT_EQ(width, 1280);
        RodPoint tip, guide, base;
        const int32_t b = ice_win_frame_border(g_settings->screenWidth);
        set_viewport(g_iceWin->viewX + b, g_iceWin->viewY + b, g_iceWin->pictures.viewWidth - 2 * b,
                     g_iceWin->pictures.viewHeight - 2 * b);
        g_iceWin->rod->screenPoints(&tip, &guide, &base);
        set_viewport(0, 0, g_settings->screenWidth, g_settings->screenHeight);
        SCOPED_TRACE(name);
        // The tip over the hole's water, the rod's butt out at the view's
        // side.
        const int32_t ox = g_iceWin->viewX, oy = g_iceWin->viewY;
        EXPECT_GT(tip.x, ox + 100);
        EXPECT_LT(tip.x, ox + g_iceWin->pictures.viewWidth - 100);
        EXPECT_GT(tip.y, oy + 60);
        EXPECT_LT(tip.y, oy + 360);
        EXPECT_GT(std::abs(base.x - tip.x) + std::abs(base.y - tip.y), 150);
        TearDown();
        SetUp();
    }
}

TEST_F(IceWinPicture, HookedFishAtTheHoleAndLandedFishSwinging) {
    for (int32_t angle : {0, 40}) {
        int32_t width = 0;
        const std::string name =
            angle == 0 ? "ice_win_fish_at_hole_1280.png" : "ice_win_fish_swinging_1280.png";
        const auto screen = picture(1280, 720, name, &width, 0, [angle](IceWin* view) {
            view->state = view->nextState = view->previousState = ICE_STATE_LANDING;
            view->hookedFish = view->fishModelForWeight(900, 4);
            view->poses.fishAngle = angle;
            view->pose.lure[1] = angle == 0 ? view->base.lure[1] - 1200 : -2200;
            line_in_the_water(view);
        });
        ASSERT_EQ(width, 1280);
        double hook[3] = {};
        ASSERT_EQ(g_iceWin->lureModel->get_point_position(-1, -1, hook, 0), 0);
        // The fish hangs below the hook: look a little under the hook point
        // on screen.
        const ScreenPoint eye = line_point_on_screen(g_iceWin);
        EXPECT_TRUE(scene_drawn_near(screen, width, eye.x, eye.y + 30, 10)) << name;
        TearDown();
        SetUp();
    }
}

// How far a model spans on screen (the longer side of its box), measured
// in the scene's viewport as the view draws it.
double screen_span(IceWin* view, const Hier_obj* model) {
    const int32_t b = ice_win_frame_border(g_settings->screenWidth);
    set_viewport(view->viewX + b, view->viewY + b, view->pictures.viewWidth - 2 * b,
                 view->pictures.viewHeight - 2 * b);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int32_t p = 0; p < model->partCount; ++p) {
        const Hier_part* part = model->parts[p];
        if (!part || part->hidden || !part->model) continue;
        for (int32_t v = 0; v < part->model->vertexCount; ++v) {
            double at[3] = {};
            if (model->get_point_position(p, v, at, 2) != 0) continue;
            x0 = std::min(x0, at[0]);
            x1 = std::max(x1, at[0]);
            y0 = std::min(y0, at[1]);
            y1 = std::max(y1, at[1]);
        }
    }
    set_viewport(0, 0, g_settings->screenWidth, g_settings->screenHeight);
    return x1 < x0 ? 0.0 : std::max(x1 - x0, y1 - y0);
}

// The hole view is a close look: the lure at the view depth is seen whole,
// and a hooked 30 cm perch hangs about a third of the hole's width long.
TEST_F(IceWinPicture, LureAndHookedFishAreSeenAtTheirSizeAgainstTheHole) {
    int32_t width = 0;
    picture(1280, 720, "ice_win_lure_at_view_depth_1280.png", &width, 0, [](IceWin* view) {
        view->state = view->nextState = view->previousState = ICE_STATE_FISHING;
        view->depths.lureDepth = view->depths.holeDepth / 2;
        view->depths.setViewDepth(view->depths.lureDepth);
        std::copy(view->base.lure, view->base.lure + 6, view->pose.lure);
        line_in_the_water(view);
    });
    ASSERT_NE(g_iceWin->lureModel, nullptr);
    EXPECT_GE(screen_span(g_iceWin, g_iceWin->lureModel), 20.0);
    TearDown();
    SetUp();

    picture(1280, 720, "ice_win_perch_at_hole_1280.png", &width, 0, [](IceWin* view) {
        view->state = view->nextState = view->previousState = ICE_STATE_LANDING;
        // About 330 g: a perch of 30 cm.
        view->hookedFish = view->fishModelForWeight(330, 1);
        view->poses.fishAngle = 0;
        view->pose.lure[1] = view->base.lure[1] - 1200;
        line_in_the_water(view);
    });
    ASSERT_NE(g_iceWin->hookedFish, nullptr);
    double cx = 0, cy = 0, rx = 0, ry = 0;
    ASSERT_TRUE(g_iceWin->pictures.waterDisc(g_iceWin->viewX, g_iceWin->viewY, g_iceWin->holeSize,
                                             &cx, &cy, &rx, &ry));
    const double share = screen_span(g_iceWin, g_iceWin->hookedFish) / (2 * rx);
    EXPECT_GT(share, 0.27);
    EXPECT_LT(share, 0.42);
}

// A night picture's scene: the lake's night layer, the flashlight on or
// off, its spot locked over the hole's water.
std::function<void(IceWin*)> flashlight_stage(lake* night, bool on) {
    return [night, on](IceWin* view) {
        view->lakeLink = night;
        g_settings->flashLightOn = on ? 1 : 0;
        g_pointerInside = 0;
        // The spot stays where it was locked, over the hole's water.
        view->lightLocked = 1;
        view->lightX = view->viewX + 270;
        view->lightY = view->viewY + 240;
    };
}

// At night the hole view's flashlight lights the hole under its spot in the
// cone's pale blue; without it the same hole stays in the night's shade.
TEST_F(IceWinPicture, FlashlightLightsTheHoleAtNight) {
    const double oldLight = g_lightLevel;
    uint32_t lit = 0, dark = 0;
    for (bool on : {true, false}) {
        lake night("", nullptr, nullptr, nullptr, 0);
        g_lightLevel = 0.3;
        int32_t width = 0;
        const std::string name =
            on ? "ice_win_night_flashlight_1280.png" : "ice_win_night_1280.png";
        const auto screen = picture(1280, 720, name, &width, 0, flashlight_stage(&night, on));
        ASSERT_EQ(width, 1280);
        const int32_t x = g_iceWin->viewX + 270, y = g_iceWin->viewY + 240;
        uint32_t sum = 0;
        for (int32_t dy = -20; dy <= 20; dy += 10)
            for (int32_t dx = -20; dx <= 20; dx += 10) {
                const uint16_t p = screen[static_cast<size_t>(y + dy) * width + x + dx];
                sum +=
                    surface_test::red_of(p) + surface_test::green_of(p) + surface_test::blue_of(p);
            }
        (on ? lit : dark) = sum;
        g_iceWin->lakeLink = nullptr;
        g_settings->flashLightOn = 0;
        TearDown();
        SetUp();
    }
    g_lightLevel = oldLight;
    EXPECT_GT(lit, dark * 3 / 2) << lit << " lit against " << dark << " dark";
}

// The hole by day, by night and at night with the flashlight, kept side by
// side for review. The night darkens the whole view; the flashlight lights
// a spot of the hole in the cone's pale blue, as on the ice, and the view
// beyond the spot's fade stays as dark as without it (the cone does not
// wash the whole frame).
TEST_F(IceWinPicture, HoleByDayByNightAndWithTheFlashlight) {
    const double oldLight = g_lightLevel;
    constexpr int32_t kViewW = 540, kViewH = 560;
    surface_test::Pixels16 sheet(static_cast<size_t>(kViewW) * 3 * kViewH, 0);
    surface_test::Pixels16 views[3];
    int32_t spotX = 0, spotY = 0, radius = 0;
    for (int shot = 0; shot < 3; ++shot) {
        const bool night = shot > 0, on = shot == 2;
        lake lit("", nullptr, nullptr, nullptr, 0);
        g_lightLevel = night ? 0.3 : 1.0;
        int32_t width = 0;
        const std::string name = shot == 0   ? "hole_day_1280.png"
                                 : shot == 1 ? "hole_night_1280.png"
                                             : "hole_night_flashlight_1280.png";
        const auto screen = picture(1280, 720, name, &width, 0, flashlight_stage(&lit, on));
        ASSERT_EQ(width, 1280);
        ASSERT_EQ(g_iceWin->pictures.viewWidth, kViewW);
        spotX = g_iceWin->lightX - g_iceWin->viewX;
        spotY = g_iceWin->lightY - g_iceWin->viewY;
        radius = static_cast<int32_t>(HOLE_FLASHLIGHT_SPOT * kViewW);
        views[shot].resize(static_cast<size_t>(kViewW) * kViewH);
        for (int32_t y = 0; y < kViewH; ++y)
            for (int32_t x = 0; x < kViewW; ++x) {
                const uint16_t p =
                    screen[static_cast<size_t>(g_iceWin->viewY + y) * width + g_iceWin->viewX + x];
                views[shot][static_cast<size_t>(y) * kViewW + x] = p;
                sheet[static_cast<size_t>(y) * kViewW * 3 + shot * kViewW + x] = p;
            }
        g_iceWin->lakeLink = nullptr;
        g_settings->flashLightOn = 0;
        TearDown();
        SetUp();
    }
    g_lightLevel = oldLight;
    EXPECT_TRUE(
        png_test::write_png565(ui_test::review_picture_path("hole_day_night_flashlight_1280.png"),
                               sheet, kViewW * 3, kViewH));
    // The brightness of a 5 x 5 patch of a view round (x, y).
    auto bright = [&](int shot, int32_t x, int32_t y) {
        int32_t sum = 0;
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const uint16_t p = views[shot][static_cast<size_t>(y + dy) * kViewW + x + dx];
                sum +=
                    surface_test::red_of(p) + surface_test::green_of(p) + surface_test::blue_of(p);
            }
        return sum / 25;
    };
    // The night darkens the hole and the ice round it.
    for (const auto& [x, y] : {std::pair{270, 200}, {60, 400}, {480, 480}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_LT(bright(1, x, y), bright(0, x, y) / 2);
    }
    // The spot: lit well above the night at its middle and within its
    // radius, fading out towards twice the radius.
    for (const auto& [dx, dy] : {std::pair{0, 0}, {radius / 2, 0}, {0, -radius / 2}}) {
        SCOPED_TRACE(testing::Message() << dx << "," << dy);
        EXPECT_GT(bright(2, spotX + dx, spotY + dy),
                  bright(1, spotX + dx, spotY + dy) * 3 / 2 + 10);
    }
    EXPECT_GT(bright(2, spotX, spotY) - bright(1, spotX, spotY),
              bright(2, spotX + radius * 3 / 2, spotY) - bright(1, spotX + radius * 3 / 2, spotY));
    // Beyond the fade the view is the night's, not washed by the cone.
    for (const auto& [x, y] : {std::pair{30, 530}, {510, 40}, {30, 40}, {510, 530}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        ASSERT_GT(std::hypot(x - spotX, y - spotY), 2.0 * radius + 4);
        EXPECT_NEAR(bright(2, x, y), bright(1, x, y), 6);
    }
}

// Lowered and jigged deep down, the lure is seen through the hole's water:
// it stands inside the water disc at every screen class.
TEST_F(IceWinPicture, LoweredLureStaysInsideTheWaterDisc) {
    const struct { int32_t w, h; } screens[] = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (const auto& screen : screens)
        for (int32_t lift : {0, 1}) {
            SCOPED_TRACE(screen.w * 10 + lift);
            int32_t width = 0;
            const std::string name =
                "ice_win_lure_deep_" + std::to_string(screen.w) + (lift ? "_lifted.png" : ".png");
            picture(screen.w, screen.h, name, &width, 0, [lift](IceWin* view) {
                view->state = view->nextState = view->previousState = ICE_STATE_FISHING;
                // Near the bottom, the view looking from the surface.
                view->depths.lureDepth = view->depths.holeDepth - 5;
                std::copy(view->base.lure, view->base.lure + 6, view->pose.lure);
                // The lure as the sinking leaves it: below and beside the
                // tip.
                view->pose.lure[0] = view->base.lure[0] + 200 * lift;
                view->pose.lure[1] = view->base.lure[1] + 900;
                line_in_the_water(view);
            });
            double cx = 0, cy = 0, rx = 0, ry = 0;
            ASSERT_TRUE(g_iceWin->pictures.waterDisc(g_iceWin->viewX, g_iceWin->viewY,
                                                     g_iceWin->holeSize, &cx, &cy, &rx, &ry));
            const ScreenPoint eye = line_point_on_screen(g_iceWin);
            ASSERT_TRUE(eye.x || eye.y);
            const double dx = (eye.x - cx) / rx, dy = (eye.y - cy) / ry;
            EXPECT_LE(dx * dx + dy * dy, 1.0) << "lure at " << eye.x << ", " << eye.y;
            TearDown();
            SetUp();
        }
}

// The rod is taken in hand where it is drawn, at every screen class: a left
// press anywhere along the drawn rod holds it; one on the ice far from it, or
// beside the view's frame, does not.
TEST_F(IceWinPicture, RodIsHeldWhereItIsDrawn) {
    const struct { int32_t w, h; } screens[] = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.w);
        int32_t width = 0;
        picture(screen.w, screen.h, "ice_win_rod_hold_" + std::to_string(screen.w) + ".png", &width,
                ICE_STATE_FISHING);
        IceWin* view = g_iceWin;
        RodPoint tip, guide, butt;
        // The rod's points on screen, measured in the scene's viewport.
        const int32_t b = ice_win_frame_border(screen.w);
        set_viewport(view->viewX + b, view->viewY + b, view->pictures.viewWidth - 2 * b,
                     view->pictures.viewHeight - 2 * b);
        view->rod->screenPoints(&tip, &guide, &butt);
        set_viewport(0, 0, screen.w, screen.h);
        const int32_t ox = view->viewX, oy = view->viewY;
        const int32_t right = ox + view->pictures.viewWidth,
                      bottom = oy + view->pictures.viewHeight;
        // One frame of the hole view with the left button down at (x, y).
        auto held_at = [&](int32_t x, int32_t y) {
            g_pointerX = x;
            g_pointerY = y;
            g_leftHeld = 1;
            g_iceWin->update(0);
            const int32_t mode = view->lastInputMode;
            g_leftHeld = 0;
            g_iceWin->update(0);
            return mode;
        };
        int32_t along = 0;
        for (int k = 1; k < 10; ++k) {
            const int32_t x = tip.x + (butt.x - tip.x) * k / 10;
            const int32_t y = tip.y + (butt.y - tip.y) * k / 10;
            if (x <= ox || x >= right || y <= oy || y >= bottom) continue;
            EXPECT_NE(held_at(x, y), ROD_HELD_NOT) << "along the rod at " << x << ", " << y;
            ++along;
        }
        EXPECT_GE(along, 3);
        EXPECT_NE(held_at(tip.x, tip.y), ROD_HELD_NOT);
        // The ice at the other side of the hole, and beside the frame.
        const int32_t farX = tip.x < butt.x ? ox + 10 : right - 10;
        EXPECT_EQ(held_at(farX, bottom - 10), ROD_HELD_NOT);
        EXPECT_EQ(held_at(right + 20, (tip.y + butt.y) / 2), ROD_HELD_NOT);
        TearDown();
        SetUp();
    }
}

} // namespace

namespace {

// While the lure is down the lure, bait and rod icons show their disabled
// pictures and a click on them opens no panel; taken up again, they choose.
TEST_F(IceWinPicture, TackleIconsAreNotAvailableWhileTheLureIsDown) {
    int32_t width = 0;
    const auto ready = picture(1280, 720, "ice_win_icons_ready.png", &width);
    ASSERT_EQ(width, 1280);
    const int32_t first = g_iceWin->initialState();
    ASSERT_EQ(g_iceWin->state, first);
    const int tackle[3] = {HOLE_BAR_LURE, HOLE_BAR_BAIT, HOLE_BAR_ROD};
    std::vector<uint16_t> before[3];
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(g_iceWin->iconMenu->get_item(tackle[i])->selectable) << tackle[i];
        before[i] = icon_pixels(ready, width, tackle[i]);
    }

    // The lure lowered with the start icon.
    click_icon(1280, 720, HOLE_BAR_HOLE_ACTION);
    auto down = more_frames(1280, 720, 40, &width);
    ASSERT_NE(g_iceWin->state, first) << "the lure went down";
    png_test::write_png565(ui_test::review_picture_path("ice_win_icons_lure_down.png"), down, width,
                           static_cast<int32_t>(down.size()) / width);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tackle[i]);
        EXPECT_FALSE(g_iceWin->iconMenu->get_item(tackle[i])->selectable);
        EXPECT_NE(icon_pixels(down, width, tackle[i]), before[i]) << "drawn as not available";
    }
    for (int item : tackle) {
        click_icon(1280, 720, item);
        more_frames(1280, 720, 3, &width);
        EXPECT_NE(g_iceWin->state, ICE_STATE_LURE_PANEL);
        EXPECT_NE(g_iceWin->state, ICE_STATE_BAIT_PANEL);
        EXPECT_NE(g_iceWin->state, ICE_STATE_ROD_PANEL);
    }

    // The HUD bar rebuilt while the lure stays down: the new bar's icons come
    // up not available on its first frame, not only at the next state change.
    const int32_t downState = g_iceWin->state;
    free_hud_bar();
    ASSERT_EQ(g_iceWin->iconMenu, nullptr);
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    const auto rebuilt = more_frames(1280, 720, 1, &width);
    ASSERT_EQ(g_iceWin->state, downState) << "the lure is still down";
    ASSERT_EQ(g_iceWin->iconMenu, g_hudBar);
    png_test::write_png565(ui_test::review_picture_path("ice_win_icons_bar_rebuilt.png"), rebuilt,
                           width, static_cast<int32_t>(rebuilt.size()) / width);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tackle[i]);
        EXPECT_FALSE(g_iceWin->iconMenu->get_item(tackle[i])->selectable);
        EXPECT_EQ(icon_pixels(rebuilt, width, tackle[i]), icon_pixels(down, width, tackle[i]))
            << "the rebuilt bar draws the icon as not available";
    }
    click_icon(1280, 720, HOLE_BAR_LURE);
    more_frames(1280, 720, 2, &width);
    EXPECT_NE(g_iceWin->state, ICE_STATE_LURE_PANEL);

    // Taken up: the icons choose again.
    click_icon(1280, 720, HOLE_BAR_BITE);
    for (int i = 0; i < 400 && g_iceWin->state != first; ++i)
        more_frames(1280, 720, 1, &width);
    ASSERT_EQ(g_iceWin->state, first) << "the lure came up";
    const auto up = more_frames(1280, 720, 2, &width);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(g_iceWin->iconMenu->get_item(tackle[i])->selectable) << tackle[i];
        EXPECT_EQ(icon_pixels(up, width, tackle[i]), before[i]) << tackle[i];
    }
    click_icon(1280, 720, HOLE_BAR_LURE);
    more_frames(1280, 720, 2, &width);
    EXPECT_EQ(g_iceWin->state, ICE_STATE_LURE_PANEL);
}

// In the baiting state the close-up shows the bait on the hook of each rod's
// lure: the larva's body, or the hook sprite of any other bait, never the
// empty box.
TEST_F(IceWinPicture, EveryRodsBaitCloseUpShowsItsBait) {
    int checked = 0;
    for (int32_t rod = 0; rod < ROD_COUNT; ++rod) {
        SCOPED_TRACE(rod);
        int32_t width = 0;
        bool baiting = false;
        const auto screen =
            picture(1280, 720, "ice_win_bait_close_up_rod" + std::to_string(rod + 1) + ".png",
                    &width, 0, [&](IceWin* view) {
                        TackleBox* box = view->tackle();
                        if (!box->rods[rod]->owned || !box->rods[rod]->lure) return;
                        box->setActiveRod(rod);
                        view->rebuildTackleIcons();
                        view->resetFishing(2, 2);
                        baiting = view->state == ICE_STATE_BAITING;
                    });
        if (baiting) {
            ++checked;
            IceWin* view = g_iceWin;
            ASSERT_NE(view->baitBox, nullptr);
            // The box alone where the close-up puts it.
            const int32_t x = 480 + view->sideOffset, y = 143 + (view->viewY - view->viewTop());
            set_viewport(0, 0, 1280, 720);
            clear_to(0x5A6A7A);
            g_d3dDevice->BeginScene();
            g_inScene = 1;
            view->baitBox->draw(x, y);
            g_inScene = 0;
            g_d3dDevice->EndScene();
            int32_t w2 = 0;
            const auto box = back_buffer(&w2);
            ASSERT_EQ(w2, width);
            int32_t shown = 0;
            for (int32_t py = y + 9; py < y + 9 + 142; ++py)
                for (int32_t px = x + 9; px < x + 9 + 179; ++px) {
                    const size_t at = static_cast<size_t>(py) * width + px;
                    if (screen[at] != box[at]) ++shown;
                }
            EXPECT_GT(shown, 150) << "the bait of rod " << rod + 1 << " is drawn in the box";
        }
        TearDown();
        SetUp();
    }
    EXPECT_GE(checked, 3) << "the rods whose lures take a bait";
}

} // namespace

namespace {

struct ScreenBox {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

// The box a model's part (every part: -1) covers on screen as the view last
// drew it, measured in the scene's viewport.
ScreenBox part_box(IceWin* view, const Hier_obj* model, int32_t only) {
    const int32_t b = ice_win_frame_border(g_settings->screenWidth);
    set_viewport(view->viewX + b, view->viewY + b, view->pictures.viewWidth - 2 * b,
                 view->pictures.viewHeight - 2 * b);
    ScreenBox box;
    for (int32_t p = 0; p < model->partCount; ++p) {
        const Hier_part* part = model->parts[p];
        if (!part || part->hidden || !part->model || (only >= 0 && p != only)) continue;
        for (int32_t v = 0; v < part->model->vertexCount; ++v) {
            double at[3] = {};
            if (model->get_point_position(p, v, at, 2) != 0) continue;
            box.x0 = std::min(box.x0, at[0]);
            box.x1 = std::max(box.x1, at[0]);
            box.y0 = std::min(box.y0, at[1]);
            box.y1 = std::max(box.y1, at[1]);
        }
    }
    set_viewport(0, 0, g_settings->screenWidth, g_settings->screenHeight);
    return box;
}

ScreenBox screen_box(IceWin* view, const Hier_obj* model) {
    return part_box(view, model, -1);
}

// A typical catch of each species 1..32 in grams.
constexpr int32_t kTypicalWeight[33] = {0,   150, 40,  1500, 1000, 900, 800, 600, 400, 700, 1200,
                                        300, 400, 40,  30,   150,  200, 700, 200, 250, 400, 200,
                                        40,  400, 900, 300,  900,  40,  60,  250, 900, 120, 15};

} // namespace

// Every species hangs at the hook at the hole, its side to the player, and
// the pictures of all of them are kept side by side for review. Each fish
// is drawn whole inside the view and reads by its own marks: the perch's
// dark bars across a green-gold side and its red lower fins, the pike long
// and slim, the roach's red eye and fins on silver, the burbot's brown
// mottling.
TEST_F(IceWinPicture, EverySpeciesHangsAtTheHoleSideBySide) {
    int32_t width = 0;
    picture(1280, 720, "ice_win_fish_species_first.png", &width, 0, [](IceWin* view) {
        view->state = view->nextState = view->previousState = ICE_STATE_LANDING;
        view->hookedFish = view->fishModelForWeight(kTypicalWeight[1], 1);
        view->poses.fishAngle = 90;
        // Risen into the hole, where the landing puts it.
        view->pose.lure[1] = -2200;
        line_in_the_water(view);
    });
    ASSERT_EQ(width, 1280);
    constexpr int32_t kCellW = 300, kCellH = 160, kColumns = 8, kRows = 4;
    surface_test::Pixels16 sheet(static_cast<size_t>(kCellW * kColumns) * kCellH * kRows, 0);
    struct Look {
        double aspect;    // box length / height
        double redShare;  // share of reddish pixels
        double pinkShare; // share of pink pixels (red over blue over green)
        double r, g, b;   // mean colour of the fish
        double tail;      // the tail fin's narrower side on screen
    } looks[33] = {};
    // The view without a fish, to tell the fish's pixels.
    g_iceWin->hookedFish = nullptr;
    g_iceWin->state = ICE_STATE_FISHING;
    draw_view(1280, 720);
    const auto empty = back_buffer(&width);
    g_iceWin->state = ICE_STATE_LANDING;
    for (int32_t species = 1; species <= 32; ++species) {
        SCOPED_TRACE(species);
        IceWin* view = g_iceWin;
        view->hookedFish = view->fishModelForWeight(kTypicalWeight[species], species);
        ASSERT_NE(view->hookedFish, nullptr);
        view->poses.fishAngle = 90;
        draw_view(1280, 720);
        draw_view(1280, 720);
        const auto screen = back_buffer(&width);
        const ScreenBox box = screen_box(view, view->hookedFish);
        // Whole inside the view.
        EXPECT_GT(box.x0, view->viewX);
        EXPECT_LT(box.x1, view->viewX + view->pictures.viewWidth);
        EXPECT_GT(box.y0, view->viewY);
        EXPECT_LT(box.y1, view->viewY + view->pictures.viewHeight);
        // The cell round the fish's middle.
        const int32_t cx = static_cast<int32_t>((box.x0 + box.x1) / 2) - kCellW / 2;
        const int32_t cy = static_cast<int32_t>((box.y0 + box.y1) / 2) - kCellH / 2;
        const int32_t col = (species - 1) % kColumns, row = (species - 1) / kColumns;
        for (int32_t y = 0; y < kCellH; ++y)
            for (int32_t x = 0; x < kCellW; ++x) {
                const int32_t sx = std::clamp(cx + x, 0, 1279), sy = std::clamp(cy + y, 0, 719);
                sheet[static_cast<size_t>(row * kCellH + y) * kCellW * kColumns + col * kCellW +
                      x] = screen[static_cast<size_t>(sy) * width + sx];
            }
        // The fish's own pixels: those the model changed against the view
        // drawn without it.
        Look& look = looks[species];
        look.aspect = std::max(box.width(), box.height()) /
                      std::max(1.0, std::min(box.width(), box.height()));
        const ScreenBox tail = part_box(view, view->hookedFish, 2);
        look.tail = std::min(tail.width(), tail.height());
        int32_t count = 0, red = 0, pink = 0;
        for (int32_t y = static_cast<int32_t>(box.y0); y <= static_cast<int32_t>(box.y1); ++y)
            for (int32_t x = static_cast<int32_t>(box.x0); x <= static_cast<int32_t>(box.x1); ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (screen[i] == empty[i]) continue;
                const int32_t r = surface_test::red_of(screen[i]),
                              g = surface_test::green_of(screen[i]),
                              b = surface_test::blue_of(screen[i]);
                ++count;
                look.r += r;
                look.g += g;
                look.b += b;
                red += r > g + 50 && r > b + 50;
                pink += r > g + 45 && b > g + 12;
            }
        ASSERT_GT(count, 100);
        look.r /= count;
        look.g /= count;
        look.b /= count;
        look.redShare = static_cast<double>(red) / count;
        look.pinkShare = static_cast<double>(pink) / count;
        // The tail fin shows its face, not its edge.
        EXPECT_GE(look.tail, 5.0);
    }
    EXPECT_TRUE(png_test::write_png565(ui_test::review_picture_path("fish_species_1280.png"), sheet,
                                       kCellW * kColumns, kCellH * kRows));
    // Species by their colours and shapes: 1 perch, 3 pike, 12 whitefish,
    // 13 vendace, 15 roach, 17 bream, 26 burbot.
    EXPECT_GT(looks[1].g, looks[1].b + 25) << "the perch's green-gold";
    EXPECT_GT(looks[1].redShare, 0.02) << "the perch's red lower fins";
    EXPECT_GT(looks[15].redShare, 0.03) << "the roach's red eye and fins";
    // 5 rainbow trout, 6 brown trout.
    EXPECT_GT(looks[5].pinkShare, 0.08) << "the rainbow trout's pink band";
    EXPECT_LT(looks[6].pinkShare, 0.02) << "no pink on the brown trout";
    for (int32_t silver : {12, 13}) {
        SCOPED_TRACE(silver);
        EXPECT_LT(looks[silver].redShare, 0.01);
        EXPECT_GE(looks[silver].b, looks[silver].r);
        EXPECT_GT(looks[silver].r + looks[silver].g + looks[silver].b,
                  looks[26].r + looks[26].g + looks[26].b + 100);
    }
    EXPECT_GT(looks[26].r, looks[26].b + 20) << "the burbot's brown";
    EXPECT_GT(looks[3].aspect, looks[17].aspect + 0.5) << "the pike long, the bream deep";
}

namespace {

// How a fish lies on screen as the view last drew it, from its model's
// vertices: its length from the snout (part 0's first vertex, the model's
// origin) to the tail's root (part 2's first vertex), and across that line
// the spread of the body (parts 0 and 1, fins and all) and of the tail fin,
// each as a share of what the fish's side shows when it faces the view; and
// how far its belly lies under its back on screen (pixels, + down).
struct SideView {
    double length = 0.0, body = 0.0, tail = 0.0, bellyDown = 0.0, bodyPixels = 0.0;
};

SideView side_view(IceWin* view, const Hier_obj* fish) {
    SideView out;
    const int32_t b = ice_win_frame_border(g_settings->screenWidth);
    set_viewport(view->viewX + b, view->viewY + b, view->pictures.viewWidth - 2 * b,
                 view->pictures.viewHeight - 2 * b);
    double snout[3] = {}, root[3] = {};
    const bool placed = fish->partCount >= 3 && fish->get_point_position(0, 0, snout, 2) == 0 &&
                        fish->get_point_position(2, 0, root, 2) == 0;
    const double ux = root[0] - snout[0], uy = root[1] - snout[1];
    out.length = std::hypot(ux, uy);
    if (!placed || out.length < 1.0) {
        set_viewport(0, 0, g_settings->screenWidth, g_settings->screenHeight);
        return out;
    }
    // Across the fish's line on screen.
    const double nx = -uy / out.length, ny = ux / out.length;
    // The model's own height (z, back to belly) and length (y) in its units.
    double modelLength = 0.0;
    for (int32_t p : {0, 1}) {
        const obj_3d* m = fish->parts[p]->model;
        modelLength += std::fabs(static_cast<double>(m->vertices[m->vertexCount - 1].y));
    }
    auto spread = [&](std::initializer_list<int32_t> parts, double* share, double* pixels) {
        double lo = 1e9, hi = -1e9, zLo = 1e9, zHi = -1e9;
        const obj_3d* scaled = nullptr;
        for (int32_t p : parts) {
            const obj_3d* m = fish->parts[p]->model;
            scaled = m;
            for (int32_t v = 0; v < m->vertexCount; ++v) {
                double at[3] = {};
                if (fish->get_point_position(p, v, at, 2) != 0) continue;
                const double across = (at[0] - snout[0]) * nx + (at[1] - snout[1]) * ny;
                lo = std::min(lo, across);
                hi = std::max(hi, across);
                zLo = std::min(zLo, static_cast<double>(m->vertices[v].z));
                zHi = std::max(zHi, static_cast<double>(m->vertices[v].z));
            }
        }
        const double sy = scaled->scaleFlag ? scaled->scaleY : 1.0;
        const double sz = scaled->scaleFlag ? scaled->scaleZ : 1.0;
        // What the side would show, by the screen length of the fish.
        const double side = (zHi - zLo) * sz / (modelLength * sy) * out.length;
        *share = side > 0 ? (hi - lo) / side : 0.0;
        *pixels = hi - lo;
    };
    double tailPixels = 0.0;
    spread({0, 1}, &out.body, &out.bodyPixels);
    spread({2}, &out.tail, &tailPixels);
    // The top of the back and the bottom of the belly of the front body.
    const obj_3d* front = fish->parts[0]->model;
    int32_t top = 0, bottom = 0;
    for (int32_t v = 0; v < front->vertexCount; ++v) {
        if (front->vertices[v].z < front->vertices[top].z) top = v;
        if (front->vertices[v].z > front->vertices[bottom].z) bottom = v;
    }
    double back[3] = {}, belly[3] = {};
    if (fish->get_point_position(0, top, back, 2) == 0 &&
        fish->get_point_position(0, bottom, belly, 2) == 0)
        out.bellyDown = belly[1] - back[1];
    set_viewport(0, 0, g_settings->screenWidth, g_settings->screenHeight);
    return out;
}

} // namespace

// A fish landed through the view's own frame (Space lowers the lure, the
// bite source gives the fish, Space strikes, the fight runs) swings at the
// hole between its size class's two angles: at every moment of the swing
// it shows its side, belly down: the body nearly as high as its side and
// the tail fin spread, never edge-on, and its back above its belly. The
// perch, the long pike and the deep bream, small and big; the frames of the
// perch's swing are kept side by side.
TEST_F(IceWinPicture, ALandedFishShowsItsSideThroughItsWholeSwing) {
    struct Catch {
        int32_t species, grams, screenW, screenH;
    };
    // The small screen draws the fish with its own cut of the projection.
    const Catch catches[] = {{1, 100, 1280, 720},  {1, 900, 1280, 720}, {3, 1500, 1280, 720},
                             {17, 600, 1280, 720}, {15, 80, 1280, 720}, {1, 900, 640, 480}};
    constexpr int32_t kCellW = 300, kCellH = 160, kCells = 8;
    surface_test::Pixels16 strip(static_cast<size_t>(kCellW * kCells) * kCellH, 0);
    for (const Catch& c : catches) {
        SCOPED_TRACE(c.species);
        SCOPED_TRACE(c.grams);
        SCOPED_TRACE(c.screenW);
        BiteCurve curve;
        curve.count = 240;
        std::fill(std::begin(curve.pull), std::end(curve.pull), uint8_t{0}); // sure to hook
        int32_t width = 0;
        picture(c.screenW, c.screenH, "ice_win_landing_start.png", &width, 0, [&](IceWin* view) {
            // A lure that takes no bait, so the view is ready to fish.
            TackleBox* box = view->tackle();
            for (Lure* l : box->lures)
                if (l->available && l->baitClass == 0) {
                    box->selectLure(l->group, l->index, LURE_CHOICE_SETUP);
                    break;
                }
            view->attachHuman(fisher.get());
            view->biteSource = [&](const TackleSetup&, BiteResult* r) {
                *r = BiteResult();
                r->curve = &curve;
                r->species = c.species;
                r->setWeight(c.grams);
                r->pull = 0.5;
                r->holeFit = 0;
            };
        });
        ASSERT_EQ(width, c.screenW);
        IceWin* view = g_iceWin;
        auto frames = [&](int32_t n, auto&& until) {
            for (int32_t i = 0; i < n && !until(); ++i) {
                g_gameTime = g_gameTime + 20;
                hier_anim_tick();
                g_gameTimer->update(g_gameTime);
                view->update(0);
                draw_view(c.screenW, c.screenH);
            }
            return until();
        };
        key_queue_push_special(0x20);
        ASSERT_TRUE(frames(3000, [&] { return view->state == ICE_STATE_FISHING; }));
        ASSERT_TRUE(frames(3000, [&] { return view->bites.curve != nullptr; }));
        key_queue_push_special(0x20);
        ASSERT_TRUE(frames(5, [&] { return view->state == ICE_STATE_HOOKED; }));
        ASSERT_TRUE(frames(20000, [&] { return view->state == ICE_STATE_LANDING; }));
        ASSERT_NE(view->hookedFish, nullptr);
        int32_t a = 0, b = 0;
        ASSERT_EQ(view->currentFishPose(&a, &b), 0);
        // Every frame of the landing, once the fish is up in the hole.
        int32_t moments = 0, kept = 0, lowest = 1000, highest = -1000;
        double leastBody = 9, leastTail = 9;
        while (view->state == ICE_STATE_LANDING && moments < 200) {
            g_gameTime = g_gameTime + 20;
            hier_anim_tick();
            g_gameTimer->update(g_gameTime);
            view->update(0);
            draw_view(c.screenW, c.screenH);
            if (view->state != ICE_STATE_LANDING) break;
            const SideView side = side_view(view, view->hookedFish);
            // Not drawn on this frame (the model is still being made).
            if (side.length <= 0.0) continue;
            ++moments;
            const int32_t angle = view->poses.fishAngle;
            lowest = std::min(lowest, angle);
            highest = std::max(highest, angle);
            SCOPED_TRACE(angle);
            ASSERT_GT(side.length, 20.0);
            leastBody = std::min(leastBody, side.body);
            leastTail = std::min(leastTail, side.tail);
            EXPECT_GT(side.body, 0.6) << "the body shows its side's height";
            EXPECT_GT(side.tail, 0.45) << "the tail fin spreads, not edge-on";
            EXPECT_GT(side.bellyDown, 0.3 * side.bodyPixels) << "the belly under the back";
            if (c.species == 1 && c.grams == 900 && moments == 30) {
                int32_t w = 0;
                const auto screen = back_buffer(&w);
                EXPECT_TRUE(png_test::write_png565(
                    ui_test::review_picture_path("ice_win_fish_landing_" +
                                                 std::to_string(c.screenW) + ".png"),
                    screen, w, static_cast<int32_t>(screen.size()) / w));
            }
            if (c.species == 1 && c.grams == 100 && moments % 4 == 0 && kept < kCells) {
                int32_t w = 0;
                const auto screen = back_buffer(&w);
                const ScreenBox box = screen_box(view, view->hookedFish);
                const int32_t cx = static_cast<int32_t>((box.x0 + box.x1) / 2) - kCellW / 2;
                const int32_t cy = static_cast<int32_t>((box.y0 + box.y1) / 2) - kCellH / 2;
                for (int32_t y = 0; y < kCellH; ++y)
                    for (int32_t x = 0; x < kCellW; ++x) {
                        const int32_t sx = std::clamp(cx + x, 0, 1279),
                                      sy = std::clamp(cy + y, 0, 719);
                        strip[static_cast<size_t>(y) * kCellW * kCells + kept * kCellW + x] =
                            screen[static_cast<size_t>(sy) * w + sx];
                    }
                ++kept;
            }
        }
        // The landing's frames went through the swing.
        EXPECT_GE(moments, 40);
        EXPECT_LE(lowest, a + (b - a) / 5);
        EXPECT_GE(highest, b - (b - a) / 5);
        std::printf("species %d %d g at %d: swing %d..%d, body >= %.2f, tail >= %.2f\n", c.species,
                    c.grams, c.screenW, lowest, highest, leastBody, leastTail);
        view->biteSource = nullptr;
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(png_test::write_png565(ui_test::review_picture_path("fish_swing_1280.png"), strip,
                                       kCellW * kCells, kCellH));
}
