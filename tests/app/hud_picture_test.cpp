// The HUD and its icon bar on the OpenGL device over a plain background, as
// a player sees them in a game on a 1280 x 720 screen: the top bar with the
// clock text, the game type, the clock hands, message lines in the main
// pane, the catch list panes and the close button. Kept for review.
#include <gtest/gtest.h>

#include "../icewin/picture_test.h"
#include "app/graphics_startup.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "hud_graphics_env.h"
#include "render/font.h"
#include "render/obj_3d.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "ui/widgets/menu.h"

namespace {

class HudPicture : public picture_test::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        hud_graphics_env::set_up();
        g_settings->screenWidth = 1280;
        g_settings->screenHeight = 720;
    }
    void TearDown() override {
        hud_graphics_env::tear_down();
        PictureTest::TearDown();
    }
};

TEST_F(HudPicture, TopBarClockMessagesAndIconBarOverTheIce) {
    open_gl();
    ASSERT_EQ(init_graph(), 0);
    ASSERT_NE(g_fontLg1, nullptr);
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    GameHud* hud = g_hud;
    ASSERT_NE(hud, nullptr);
    g_game = new Game();
    g_game->gameType = 1;
    g_game->countdown = COUNTDOWN_STARTED;
    g_game->clock = 754 * 100; // 12:34 left
    g_game->hourOfDay = 10.25;
    hud_start_game();
    hud->qualifiedShown = 1;
    hud->showQualified();
    hud->showSpeech("Esa", true, nullptr, 0, 4, 0, 0);
    hud->paneSet->panes[0]->addText("Perch", 0x30309F);
    hud->paneSet->panes[1]->addText("3", 0x30309F);
    hud->paneSet->panes[2]->addText("Pike", 0x30309F);
    hud->paneSet->panes[3]->addText("12", 0x30309F);
    // Let every line scroll in.
    g_gameTime = 60000;
    g_gameTimer->update(60000);

    ASSERT_EQ(hud->hourHand->renderDataPresent, 1);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    g_hudBar->draw(g_hudBarX, g_hudBarY);
    const surface_test::Pixels16 screen = end_picture("hud_1280.png");
    ASSERT_EQ(screen.size(), 1280u * 720u);
    // The top bar covers the background at its left end, the close button
    // the corner, and the bar's drill icon stands at the right edge.
    EXPECT_FALSE(surface_test::near_colour(screen[40 * 1280 + 40], 0xB8, 0xC8, 0xD8, 6));
    EXPECT_FALSE(surface_test::near_colour(screen[10 * 1280 + 10], 0xB8, 0xC8, 0xD8, 6));
    const int32_t iconX = g_hudBarX + g_hudBarPositions[0][0] + 30;
    const int32_t iconY = g_hudBarY + g_hudBarPositions[0][1] + 28;
    EXPECT_FALSE(surface_test::near_colour(screen[static_cast<size_t>(iconY) * 1280 + iconX], 0xB8,
                                           0xC8, 0xD8, 6));
}

// The same on a 640 x 480 screen (drawn into the corner of the window), with
// a timed action's face and pie in place of the hands.
TEST_F(HudPicture, NarrowTopBarWithAnActionRunning) {
    open_gl();
    ASSERT_EQ(init_graph(), 0);
    g_settings->screenWidth = 640; // after the device, which takes the window's size
    g_settings->screenHeight = 480;
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    GameHud* hud = g_hud;
    g_game = new Game();
    g_game->gameType = 1;
    g_game->countdown = COUNTDOWN_STARTED;
    g_game->clock = 45 * 100 + 90; // the last minute, red half of the second
    g_game->hourOfDay = 15.5;
    hud_start_game();
    hud->showText("Don't drill to ground.", HUD_RULE_TEAL);
    g_gameTime = 60000;
    g_gameTimer->update(60000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    g_hudBar->draw(g_hudBarX, g_hudBarY);
    end_picture("hud_640_hands.png");

    hud->startOverlay(0, 2500);
    g_gameTime = 61000;
    g_gameTimer->update(61000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    const surface_test::Pixels16 screen = end_picture("hud_640_action.png");
    ASSERT_EQ(screen.size(), 1280u * 720u);
    EXPECT_FALSE(hud->overlayFinished());
    // The action face covers the dial's place.
    EXPECT_FALSE(surface_test::near_colour(screen[41 * 1280 + 196], 0xB8, 0xC8, 0xD8, 6));
}

} // namespace
