// The in-game input as scripted frames of mode 20: the zoom by wheel, keys
// and pointer travel, walking to a clicked point, the rapid-click guard, a
// right click that marks a spot and drills, the ice-hole view 2300 ms after
// the own human sits down (with and without the zoom-in), and the action
// menu's items with their messages.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "core/text_table.h"
#include "icewin/ice_win.h"
#include "in_game_env.h"
#include "netplay/game_client.h"
#include "render/render_state.h"
#include "session/action_menu.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/message_pane.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

class InputTest : public InGameTest {
protected:
    void TearDown() override {
        delete g_hud;
        g_hud = nullptr;
        free_hud_bar();
        delete g_iceWin;
        g_iceWin = nullptr;
        g_lightLevel = 1.0;
        InGameTest::TearDown();
    }
    void withBar() { ASSERT_EQ(load_hud_bar_sprites(nullptr), 0); }
    std::vector<std::string> hudLines() const {
        std::vector<std::string> out;
        if (g_hud)
            for (const auto& l : g_hud->mainPane->lines)
                out.push_back(l->text);
        return out;
    }
    // The main pane shows the text's first line.
    bool hudSaid(int textId) const {
        std::string first = get_text(textId);
        first = first.substr(0, first.find('\n'));
        for (const std::string& l : hudLines())
            if (l == first) return true;
        return false;
    }
    // Frames without input until the condition holds; false on time-out.
    template <class Cond> bool framesUntil(Cond cond, uint32_t maxMs) {
        for (uint32_t t = 0; t < maxMs; t += 20) {
            if (cond()) return true;
            frame(5, 5, false);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return cond();
    }
    // A screen pixel over open water some way from the human, with its
    // lake point.
    void waterTarget(int32_t sx, int32_t sy, int32_t* x, int32_t* y) {
        ASSERT_TRUE(lakePointAt(sx, sy, x, y));
        ASSERT_TRUE(lk->is_water(*x, *y));
    }
    static double distance(const human* h, int32_t x, int32_t y) {
        return std::hypot(h->x - x, h->y - y);
    }
};

TEST_F(InputTest, WheelKeysAndPointerTravelZoom) {
    g_hud = new GameHud();
    struct Case {
        int32_t width, from;
        int32_t wheel, travel, key;
        bool ctrl;
        int32_t to;
    };
    const Case cases[] = {
        {1280, -8000, -1, 0, 0, true, -3000}, // Ctrl: five times the step, held at the limit
        {1280, -8000, -1, 0, 0, false, -7000},
        {1280, -8000, 1, 0, 0, false, -9000},
        {640, -5000, -1, 0, 0, false, -4500}, // the narrow screens' limit
        {1280, -19500, 2, 0, 0, false, -20000},
        {1280, -8000, 0, 10, 0, false, -7600}, // travel 10 at once
        {1280, -3100, 0, 0, KEY_CODE_PAGE_UP, false, -3100},
        {1280, -3101, 0, 0, KEY_CODE_PAGE_UP, false, -3001},
        {1280, -19900, 0, 0, KEY_CODE_PAGE_DOWN, false, -19900},
        {1280, -8000, 0, 0, KEY_CODE_PAGE_DOWN, false, -8100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.from << " w" << c.wheel << " p"
                                        << c.travel << " k" << c.key);
        screen(c.width, 720);
        g_view.zoom = c.from;
        g_mouseWheel = c.wheel;
        g_pointerTravelDelta = c.travel;
        g_ctrlDown = c.ctrl ? 1 : 0;
        if (c.key) key_queue_push_special(c.key - KEY_SPECIAL_BASE);
        handle_game_input(false, false);
        g_mouseWheel = 0;
        g_pointerTravelDelta = 0;
        g_ctrlDown = 0;
        key_queue_clear();
        if (c.wheel) EXPECT_EQ(g_view.zoom, c.from); // a 200 ms glide
        step(200);
        EXPECT_EQ(g_view.zoom, c.to);
        handle_game_input(false, false); // the finished glide is removed
        EXPECT_EQ(g_view.zoomTimer, 0u);
    }
}

TEST_F(InputTest, SpectatorKeysInASinglePlayerGame) {
    g_hud = new GameHud();
    key_queue_push_special(KEY_CODE_F8 - KEY_SPECIAL_BASE);
    handle_game_input(false, false);
    EXPECT_TRUE(hudSaid(1434));
    EXPECT_EQ(g_view.cameraMode, VIEW_MODE_BIRD);
    // F9 in the bird view is taken and does nothing; other keys stay queued.
    key_queue_clear();
    key_queue_push_special(KEY_CODE_F9 - KEY_SPECIAL_BASE);
    key_queue_push('a', false);
    handle_game_input(false, false);
    EXPECT_EQ(g_view.followedIndex, FOLLOW_OWN_VIEW);
    ASSERT_EQ(g_keyQueue.count, 1);
    handle_game_input(false, false);
    EXPECT_EQ(key_queue_pop(), 'a');
}

TEST_F(InputTest, AClickWalksTheHumanToThePointWithAGreenMark) {
    human* h = own(3500, 5000);
    int32_t tx, ty;
    waterTarget(320, 120, &tx, &ty);
    ASSERT_GT(distance(h, tx, ty), 1000);
    click(320, 120);
    ASSERT_EQ(lk->targetMark.state, 2);
    EXPECT_NEAR(lk->targetMark.x, tx, 5);
    EXPECT_NEAR(lk->targetMark.y, ty, 5);
    EXPECT_EQ(g_view.holeTarget, 0);
    // The view leads ahead toward the target while the human walks.
    ASSERT_TRUE(framesUntil([&] { return distance(h, tx, ty) < 150; }, 30000));
    EXPECT_NE(g_view.walkTargetX, -1);
    // Arrived: the mark goes and the human does not start drilling.
    ASSERT_TRUE(framesUntil([&] { return lk->targetMark.state == 0; }, 3000));
    framesUntil([] { return false; }, 1000);
    EXPECT_EQ(h->drillStage, 0);
}

TEST_F(InputTest, ADragIsNoClickAndALongPressIsNone) {
    human* h = own(3500, 5000);
    struct Case {
        int32_t travel;
        uint32_t heldMs;
        bool walks;
    };
    for (const Case c : {Case{19, 480, true}, Case{20, 480, false}, Case{10, 500, false}}) {
        SCOPED_TRACE(testing::Message() << c.travel << " " << c.heldMs);
        lk->clear_target_mark();
        g_view.lastClickTime = 0;
        g_gameTime += 2000;
        frame(300, 150, true, false, c.heldMs);
        frame(300 + c.travel, 150, true, false, 0);
        frame(300 + c.travel, 150, false);
        EXPECT_EQ(lk->targetMark.state != 0, c.walks);
        h->stop_walking();
    }
}

TEST_F(InputTest, TheSixthQuickClickIsIgnored) {
    own(3500, 5000);
    g_gameTime += 5000;
    int32_t marked = 0;
    for (int i = 0; i < 6; ++i) {
        lk->clear_target_mark();
        frame(300, 150, true, false, 20);
        frame(300, 150, false, false, 80);
        marked += lk->targetMark.state != 0 ? 1 : 0;
    }
    EXPECT_EQ(marked, 5);
    EXPECT_EQ(g_view.rapidClicks, 4);
    g_gameTime += 500;
    lk->clear_target_mark();
    click(300, 150);
    EXPECT_NE(lk->targetMark.state, 0);
    EXPECT_EQ(g_view.rapidClicks, 3);
}

TEST_F(InputTest, AClickOnAnotherFishermansHoleIsRefusedWithAMessage) {
    g_hud = new GameHud();
    own(3500, 5000);
    int32_t tx, ty;
    waterTarget(320, 120, &tx, &ty);
    const int32_t hole = occupiedHole(tx, ty);
    click(320, 120);
    EXPECT_EQ(lk->targetMark.state, 0);
    EXPECT_TRUE(hudSaid(1334));
    // The same hole held by the own human while it stands elsewhere: silent.
    g_hud->mainPane->lines.clear();
    g_ownHuman->hole = hole;
    g_gameTime += 1000;
    click(320, 120);
    EXPECT_FALSE(hudSaid(1334));
    g_ownHuman->hole = -1;
}

TEST_F(InputTest, BeforeTheStartSignalOnlyTheStartAreaCanBeWalked) {
    g_hud = new GameHud();
    own(3500, 5000);
    g_game->gameType = 1;
    g_game->countdown = 300; // three seconds to the signal
    click(320, 120);
    EXPECT_EQ(lk->targetMark.state, 0);
    EXPECT_TRUE(hudSaid(1333));
}

// A right click on water marks the spot red; the human walks there, drills,
// sits down, and 2300 ms after it settles the ice-hole view is asked for.
TEST_F(InputTest, ARightClickDrillsAndTheHoleViewOpensAfter2300Ms) {
    human* h = own(3700, 5800);
    int32_t tx, ty;
    waterTarget(320, 150, &tx, &ty);
    ASSERT_GT(distance(h, tx, ty), 500);
    click(320, 150, true);
    ASSERT_EQ(lk->targetMark.state, 1);
    EXPECT_EQ(g_view.holeTarget, 1);
    ASSERT_TRUE(framesUntil([&] { return g_view.iceEntryTimer != 0; }, 120000));
    const uint32_t zoomStart = g_gameTime;
    EXPECT_EQ(g_view.holeTarget, 0); // drilling started
    EXPECT_LT(distance(h, tx, ty), 300);
    EXPECT_EQ(h->markerShown, 0);
    ASSERT_TRUE(framesUntil([] { return g_holeViewRequest != 0; }, 10000));
    const uint32_t waited = g_gameTime - zoomStart;
    EXPECT_GE(waited, 2300u);
    EXPECT_LE(waited, 2300u + 400u);
    EXPECT_EQ(g_view.zoomExtra, 2000);
    EXPECT_TRUE(anim_fishing_at_hole(h->current_move()));
    EXPECT_EQ(g_view.iceEntryTimer, 0u);
}

TEST_F(InputTest, WithThePanAwayTheHoleViewOpensWithoutTheZoomIn) {
    human* h = own(3500, 5000);
    ASSERT_TRUE(framesUntil([&] { return h->current_move() == 5; }, 3000));
    ASSERT_EQ(h->fish_here(), 1);
    g_view.pan[0] = 300;
    g_view.transitions = false; // keep the pan where it is
    ASSERT_TRUE(framesUntil([&] { return g_view.iceEntryTimer != 0; }, 120000));
    const uint32_t zoomStart = g_gameTime;
    ASSERT_TRUE(framesUntil([] { return g_holeViewRequest != 0; }, 10000));
    EXPECT_GE(g_gameTime - zoomStart, 2300u);
    EXPECT_EQ(g_view.zoomExtra, 0);
}

TEST_F(InputTest, TheActionItemDrillsOrSaysWhyNot) {
    withBar();
    human* h = own(3500, 5000);
    ASSERT_TRUE(framesUntil([&] { return h->current_move() == 5; }, 3000));
    h->movementMode = 2;
    // Another fisherman drilling close by.
    human* other = person(3700, 5000);
    other->create_tackle_box(600);
    g_game->addHuman(other, -1, nullptr);
    ASSERT_TRUE(framesUntil([&] { return other->current_move() == 5; }, 3000));
    ASSERT_EQ(other->fish_here(), 1);
    ASSERT_TRUE(framesUntil([&] { return other->current_move() != 5; }, 10000));
    run_bar_action(HUD_BAR_DRILL);
    EXPECT_TRUE(hudSaid(1332));
    EXPECT_EQ(h->drillStage, 0);
    // Alone on the water: the drilling starts.
    h->set_position(5000, 3000);
    run_bar_action(HUD_BAR_HOLE_ACTION);
    EXPECT_TRUE(framesUntil([&] { return h->drillStage > 0; }, 5000));
}

TEST_F(InputTest, TheBarTogglesItsSubMenuMapsAndFlashlight) {
    withBar();
    own(3500, 5000);
    open_bar_submenu();
    for (int i = HUD_BAR_LURE; i <= HUD_BAR_VIEW_MODE; ++i)
        EXPECT_EQ(g_hudBar->get_item(i)->visible, i == HUD_BAR_BITE ? 0 : 1) << i;
    // A click on the hole item's picture closes the sub-menu, a second opens it.
    menuitem* holeItem = g_hudBar->get_item(HUD_BAR_HOLE);
    hud_bar_place_icons(HUD_BAR_PLACE_ALL);
    const int32_t ix = g_hudBarX + holeItem->x + holeItem->width() / 2;
    const int32_t iy = g_hudBarY + holeItem->y + holeItem->height() / 2;
    click(ix, iy);
    EXPECT_EQ(g_hudBar->get_item(HUD_BAR_LAKE_MAP)->visible, 0);
    EXPECT_EQ(lk->targetMark.state, 0); // the click stayed on the bar
    g_gameTime += 1000;
    click(ix, iy);
    EXPECT_EQ(g_hudBar->get_item(HUD_BAR_LAKE_MAP)->visible, 1);
    // The maps: one at most.
    run_bar_action(HUD_BAR_LAKE_MAP);
    EXPECT_EQ(g_game->mapSwitch[0], 1);
    run_bar_action(HUD_BAR_DEPTH_MAP);
    EXPECT_EQ(g_game->mapSwitch[0], 0);
    EXPECT_EQ(g_game->mapSwitch[1], 1);
    run_bar_action(HUD_BAR_DEPTH_MAP);
    EXPECT_EQ(g_game->mapSwitch[1], 0);
    // The flashlight helps only in the dark.
    g_lightLevel = 0.74;
    run_bar_action(HUD_BAR_FLASHLIGHT);
    EXPECT_EQ(g_settings->flashLightOn, 0);
    EXPECT_TRUE(hudSaid(1423));
    g_lightLevel = 0.5;
    run_bar_action(HUD_BAR_FLASHLIGHT);
    EXPECT_EQ(g_settings->flashLightOn, 1);
    EXPECT_TRUE(hudSaid(1422));
    // Entering the hole view opens the sub-menu with the bite item.
    close_bar_submenu();
    prepare_bar_for_hole_view();
    EXPECT_EQ(g_hudBar->get_item(HUD_BAR_LURE)->visible, 1);
    EXPECT_EQ(g_hudBar->get_item(HUD_BAR_BITE)->visible, 1);
}

TEST_F(InputTest, AFinishedDrillChangeMarksTheChallengesDrillGoals) {
    g_hud = new GameHud();
    own(3500, 5000);
    ChallengeLevel level;
    // Set 1: the drill change alone; set 2: another goal and the drill
    // change; set 3: already achieved, left as it is.
    level.goalSets[0].goalCount = 1;
    level.goalSets[0].goals[0].kind = CHALLENGE_GOAL_DRILL_CHANGED;
    level.goalSets[1].goalCount = 2;
    level.goalSets[1].goals[0].kind = 3;
    level.goalSets[1].goals[1].kind = CHALLENGE_GOAL_DRILL_CHANGED;
    level.goalSets[2].goalCount = 1;
    level.goalSets[2].goals[0].kind = CHALLENGE_GOAL_DRILL_CHANGED;
    level.goalSets[2].achieved = 1;
    g_currentChallengeLevel = &level;
    g_hud->startOverlay(4, 1500);
    g_view.drillChangePending = 1;
    frame(5, 5, false);
    // Nothing before the clock's overlay has filled.
    EXPECT_EQ(level.goalSets[0].goals[0].done, 0);
    const bool done = framesUntil([&] { return !g_view.drillChangePending; }, 3000);
    EXPECT_TRUE(done);
    EXPECT_EQ(level.goalSets[0].goals[0].done, 1);
    EXPECT_EQ(level.goalSets[0].achieved, 1);
    EXPECT_EQ(level.goalSets[0].newlyAchieved, 1);
    EXPECT_EQ(level.goalSets[1].goals[1].done, 1);
    EXPECT_EQ(level.goalSets[1].achieved, 0);
    EXPECT_EQ(level.goalSets[2].goals[0].done, 0);
    EXPECT_EQ(level.goalSets[2].newlyAchieved, 0);
    EXPECT_TRUE(hudSaid(1380) || hudSaid(1381));
    g_currentChallengeLevel = nullptr;
}

TEST_F(InputTest, ClosingTheSubMenuEndsTheSpectatorMenuInTheAutomaticView) {
    withBar(); // the bar's set-up makes the HUD too
    GameClient client;
    client.clientMode = 1;
    g_gameClient = &client;
    set_observer_bar_items(true);
    EXPECT_EQ(g_hud->spectatorMenuShown, 1);
    // In the bird view the menu stays.
    close_bar_submenu();
    EXPECT_EQ(g_hud->spectatorMenuShown, 1);
    g_view.cameraMode = VIEW_MODE_AUTO_SPECTATOR;
    close_bar_submenu();
    EXPECT_EQ(g_hud->spectatorMenuShown, 0);
    g_view.cameraMode = VIEW_MODE_BIRD;
    g_gameClient = nullptr;
}

// A watcher without a human of his own has no drill on the bar, in the
// automatic view or the bird view; the bar outlives the game, and the next
// game with a human of one's own shows the drill again.
TEST_F(InputTest, AWatcherHasNoDrillOnTheBarAndTheNextOwnGameHasItBack) {
    withBar();
    auto drillShown = [] { return g_hudBar->get_item(HUD_BAR_DRILL)->visible != 0; };
    ASSERT_TRUE(drillShown());
    GameClient client;
    client.clientMode = 1;
    g_gameClient = &client;
    g_view.cameraMode = VIEW_MODE_AUTO_SPECTATOR;
    open_bar_submenu();
    EXPECT_FALSE(drillShown()) << "automatic view";
    g_view.cameraMode = VIEW_MODE_BIRD;
    set_observer_bar_items(false);
    EXPECT_FALSE(drillShown()) << "bird view";
    g_gameClient = nullptr;
    own(3500, 5000);
    open_bar_submenu();
    EXPECT_TRUE(drillShown()) << "own game";
}

TEST(EnduranceGauge, GreyToTheShorterLevelAndRedBeyondTheThreshold) {
    struct Case {
        double endurance, threshold;
        int32_t grey, redFrom, redTo;
    };
    const Case cases[] = {
        {1000, 200, 0, 0, 0},                         // fresh: nothing drawn
        {100, 200, 80, 80, 90},                       // lower 80 % grey, the next 10 % red
        {900, 200, 10, 0, 0},                         // tired below the threshold: grey only
        {0, 200, 80, 80, 100},  {500, 1000, 0, 0, 0}, // a threshold of 1000 leaves no grey
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.endurance << " " << c.threshold);
        const EnduranceGauge g = endurance_gauge_lengths(c.endurance, c.threshold, 100);
        EXPECT_EQ(g.grey, c.grey);
        EXPECT_EQ(g.redFrom, c.redFrom);
        EXPECT_EQ(g.redTo, c.redTo);
    }
}

TEST_F(InputTest, EnduranceMessagesGoToTheMainPane) {
    g_hud = new GameHud();
    human* h = own(3500, 5000);
    h->enduranceEvent = 4;
    draw_endurance_gauge();
    EXPECT_TRUE(hudSaid(1358));
    EXPECT_EQ(h->enduranceEvent, 0);
}

} // namespace
