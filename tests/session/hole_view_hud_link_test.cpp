// The hole view's links into the session: the view the start-up loader
// builds reaches the HUD there is now (and none once it is freed), the bar
// and its origin, and the game it is linked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "../ui/ui_test_util.h"
#include "core/settings.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "lake/tackle_setup.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"
#include "session/hole_view_hud_link.h"
#include "session/hud_bar.h"
#include "session/message_pane.h"
#include "session_test_util.h"

namespace {

using namespace ui_test;

class HoleViewHudLinkTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        g_settings->screenWidth = 1280;
        g_settings->screenHeight = 720;
        texts = std::make_unique<TextTableFixture>();
    }
    void TearDown() override {
        delete g_hud;
        g_hud = nullptr;
        free_hud_bar();
        delete g_iceWin;
        g_iceWin = nullptr;
        texts.reset();
        WidgetTest::TearDown();
    }
    std::unique_ptr<TextTableFixture> texts;
};

TEST_F(HoleViewHudLinkTest, TheViewWritesToTheHudThereIsNowAndToNoneOnceItIsFreed) {
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    ASSERT_NE(g_iceWin, nullptr);
    ASSERT_NE(g_iceWin->hudLink, nullptr);
    EXPECT_EQ(g_iceWin->iconMenu, g_hudBar);
    int32_t x = -1, y = -1;
    g_iceWin->hudLink->iconBarOrigin(&x, &y);
    EXPECT_EQ(x, g_hudBarX);
    EXPECT_EQ(y, g_hudBarY);

    BiteResult bite;
    bite.species = 4;
    bite.setWeight(2500);
    ASSERT_EQ(g_iceWin->announceCatch(bite), 1);
    ASSERT_FALSE(g_hud->mainPane->lines.empty());
    const std::string line = g_hud->mainPane->lastLineText();
    EXPECT_NE(line, "");

    // The HUD goes with the graphics: the view still linked to it writes
    // nowhere and answers as without a HUD.
    delete g_hud;
    g_hud = nullptr;
    EXPECT_FALSE(g_iceWin->hudLink->hasHud());
    EXPECT_EQ(g_iceWin->announceCatch(bite), 1);
    EXPECT_TRUE(g_iceWin->hudLink->overlayFinished());
    EXPECT_EQ(g_iceWin->hudLink->selectedMember(), -1);
    g_iceWin->draw(false);

    // The next HUD gets the view's lines.
    g_hud = new GameHud();
    EXPECT_NE(std::string(g_hud->mainPane->lastLineText()), line);
    g_iceWin->announceCatch(bite);
    EXPECT_EQ(std::string(g_hud->mainPane->lastLineText()), line);
}

TEST_F(HoleViewHudLinkTest, GameLinkTogglesOneMapAtATimeAndReadsTheGamesValues) {
    Game game;
    HoleViewGame* link = &game;

    struct Step {
        int32_t map;
        uint8_t lake, depth;
    };
    const Step steps[] = {{0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    for (const Step& s : steps) {
        link->toggleMap(s.map);
        EXPECT_EQ(game.mapSwitch[0], s.lake) << s.map;
        EXPECT_EQ(game.mapSwitch[1], s.depth) << s.map;
    }

    game.teamCaptain = 1;
    game.weather.precipitation = 2;
    EXPECT_TRUE(link->isTeamCaptainGame());
    EXPECT_EQ(link->precipitation(), 2);

    game.gameType = 28;
    EXPECT_TRUE(link->isAreaGame());
    EXPECT_FALSE(link->inCurrentArea(50, 50));
    GameArea area;
    const int32_t corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::copy(&corners[0][0], &corners[0][0] + 8, &area.corners[0][0]);
    game.currentArea = &area;
    EXPECT_TRUE(link->inCurrentArea(50, 50));
    EXPECT_FALSE(link->inCurrentArea(150, 50));
    game.currentArea = nullptr;
    game.gameType = 1;
    EXPECT_FALSE(link->isAreaGame());

    // The session side's current game follows g_game.
    HoleViewHud* session = hole_view_hud_link();
    Game* oldGame = g_game;
    g_game = nullptr;
    EXPECT_EQ(session->currentGame(), nullptr);
    g_game = &game;
    EXPECT_EQ(session->currentGame(), link);
    g_game = oldGame;
}

} // namespace
