// The whole ice-hole view as mode 21 draws it, on the OpenGL device, once
// per screen class (640, 1280 and 1920 wide), kept under the build folder
// for review: the frame and hole, the ice rim, the depth bar, the rod with
// its line, the lure at the hole, the icon bar with the player's tackle and
// the HUD.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../icewin/png_writer.h"
#include "../render/surface_test_util.h"
#include "app/graphics_startup.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "icewin/ice_win.h"
#include "icewin/tackle_box.h"
#include "people/human.h"
#include "render/render_state.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/session_standin.h"

namespace {

class IceWinPicture : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        text_table_create();
        g_textTable->language = LANG_ENGLISH;
        g_settings = new Settings();
        g_gameTimer = new Timer();
    }
    void TearDown() override {
        if (g_iceWin) g_iceWin->attachHuman(nullptr);
        fisher.reset();
        delete g_iceWin;
        g_iceWin = nullptr;
        delete g_hud;
        g_hud = nullptr;
        free_hud_bar();
        delete g_game;
        g_game = nullptr;
        release_graph();
        delete g_gameTimer;
        g_gameTimer = nullptr;
        delete g_settings;
        g_settings = nullptr;
        text_table_free();
        g_gameTime = 0;
        SurfaceTest::TearDown();
    }

    // The view of a screen of w x h, drawn over a grey-blue backdrop and
    // kept as name; the screen's pixels come back (row length *width).
    // fishingState: the machine's state to show (0: the one attaching gives).
    surface_test::Pixels16 picture(int32_t w, int32_t h, const std::string& name, int32_t* width,
                                   int32_t fishingState = 0) {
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
        g_gameTime = 5000;
        g_gameTimer->update(5000);
        // A second of frames: the first places the bar and the rod's screen
        // points, then the line's entry point settles in the water.
        for (int frame = 0; frame < 60; ++frame) {
            g_gameTime = 5000 + 20 * frame;
            g_gameTimer->update(g_gameTime);
            g_iceWin->update(0);
            set_viewport(0, 0, w, h);
            clear_to(0x5A6A7A);
            g_d3dDevice->BeginScene();
            g_inScene = 1;
            ice_win_draw(false);
            g_inScene = 0;
            g_d3dDevice->EndScene();
        }
        surface_test::Pixels16 screen = back_buffer(width);
        const int32_t rows = *width > 0 ? static_cast<int32_t>(screen.size()) / *width : 0;
        EXPECT_TRUE(
            png_test::write_png565(std::string(PV2_BINARY_DIR) + "/" + name, screen, *width, rows))
            << name;
        return screen;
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

} // namespace
