// A new player's evening, played through the program's modes on an
// offscreen window: several games in one run, each out on the ice to a hole
// of its own and into the hole view, the hole view's icons clicked through
// the input path, and each game left for the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text_table.h"
#include "icewin/fishing_states.h"
#include "icewin/hole_view.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "lake/lake_weather.h"
#include "menus/frontend/main_menus.h"
#include "people/human.h"
#include "program_road.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/render_state.h"
#include "render/texture_wrapper.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_view.h"
#include "session/message_pane.h"
#include "text_rows.h"

namespace {

class EveningPlay : public ProgramRoad {
protected:
    // From the start screen through the terms to the main menu.
    void to_main_menu() {
        start_program();
        if (HasFatalFailure()) return;
        key(27);
        run_until(MENU_LICENSE_AGREEMENT);
        frames(3);
        click_item(g_currentMenu, 0);
        run_until(MENU_MAIN);
    }

    // Main menu, single player, the kind of game (practice or a single
    // game), the player, the first lake and the set-up screens, up to the
    // ice. atLoading runs once as the loading screen starts, the game made.
    void set_up_game(int singleItem, const std::function<void()>& atLoading = {}) {
        if (running(MENU_MAIN)) {
            frame();
            click_item(g_currentMenu, MAIN_ITEM_SINGLE);
        }
        run_until(MENU_SINGLE_PLAYER);
        if (HasFatalFailure()) return;
        frame();
        click_item(g_currentMenu, singleItem);
        bool named = false, loading = false;
        for (int i = 0; i < 3000 && !(running(MENU_PLAY) && g_appMode == APP_MODE_ICE); ++i) {
            if (running(MENU_SELECT_PLAYER)) {
                if (!named)
                    for (const char* c = "Tester"; *c; ++c)
                        key_queue_push(*c, false);
                named = true;
                frame();
                key(13);
            } else if (running(MENU_SELECT_LAKE) && g_lakeListMenu &&
                       g_lakeListMenu->item_count() > 0) {
                frame();
                click_item(g_lakeListMenu, 0);
                frame();
                click_item(g_currentMenu, 15); // Start
            } else if (running(MENU_SELECT_GAME_TYPE) || running(MENU_SELECT_START_PLACE)) {
                frame();
                click_item(g_currentMenu, 2); // Start
            } else {
                if (atLoading && !loading && current() == MENU_LOADING_LAKE && g_game) {
                    loading = true;
                    atLoading();
                }
                frame();
                // From the loading screen to the ice every frame shows a
                // picture: the loading screen, then the lake.
                if (current() == MENU_LOADING_LAKE || current() == MENU_PLAY)
                    EXPECT_LT(dark_share(), 0.9) << "a black frame on the way onto the ice";
            }
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(g_appMode, APP_MODE_ICE);
        ASSERT_NE(g_game, nullptr);
        ASSERT_NE(g_lake, nullptr);
        ASSERT_NE(g_ownHuman, nullptr);
    }

    // Play starts; the player walks out of the start area onto open water,
    // drills there with the drill icon and sits down: the hole view opens.
    void to_the_hole() {
        g_fixedStepMode = 1;
        g_fixedStepMs = 50;
        auto playing = [] {
            return g_game->countdown == COUNTDOWN_STARTED || g_game->countdown == COUNTDOWN_NONE;
        };
        for (int i = 0; i < 400 && !playing(); ++i)
            frame();
        ASSERT_TRUE(playing());
        human* own = g_ownHuman;
        for (int attempt = 0; attempt < 5 && g_appMode != APP_MODE_HOLE; ++attempt) {
            FishPoint p;
            bool found = false;
            // Open water near by, out of the start area: further out when
            // the start area is large.
            for (int i = 0; i < 300 && !found; ++i)
                found = g_lake->random_water_point_near(&p, own->x, own->y, 300,
                                                        2000 * (1 + i / 100)) >= 0 &&
                        !g_lake->in_start_area(g_game->startAreaIndex, p.x, p.y);
            ASSERT_TRUE(found);
            ASSERT_EQ(own->request_walk(p.x, p.y), 1);
            for (int i = 0;
                 i < 3000 && !(i > 20 && own->current_move() == 5 && own->movementMode != 0); ++i)
                frame();
            // The drill icon as it stands now: a drill change replaces it.
            menuitem* drill = g_hudBar->get_item(HUD_BAR_DRILL);
            ASSERT_NE(drill, nullptr);
            click_at(drill->absX + drill->width() / 2, drill->absY + drill->height() / 2);
            for (int i = 0; i < 1000 && g_appMode != APP_MODE_HOLE; ++i)
                frame();
        }
        ASSERT_EQ(g_appMode, APP_MODE_HOLE);
        ASSERT_NE(g_iceWin, nullptr);
        EXPECT_EQ(g_iceWin->lakeLink, g_lake);
        frames(10);
    }

    // A click on an icon of the hole view's bar, where the bar drew it.
    void click_icon(int item) {
        frame();
        // Taken after the frame: the bar's items are replaced as the tackle
        // changes.
        menuitem* icon = g_hudBar->get_item(item);
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->visible) << "icon " << item;
        click_at(icon->absX + icon->width() / 2, icon->absY + icon->height() / 2);
        frames(2);
    }

    // Back on the ice through the hole icon, then the game left through the
    // pause menu (a practice) or played to the end of its clock.
    void leave_game() {
        if (g_appMode == APP_MODE_HOLE) {
            for (int i = 0; i < 200 && g_iceWin->state != g_iceWin->initialState() &&
                            g_iceWin->state != FISHING_JIGGING;
                 ++i)
                frame();
            click_icon(HUD_BAR_HOLE);
            run_until_mode(APP_MODE_ICE, 200);
        }
        if (g_game->gameType == 0) {
            key(27);
            run_until(MENU_PAUSE);
            frame();
            click_item(g_currentMenu, 1); // Quit
        } else {
            g_game->adjustClock(300);
        }
        g_fixedStepMode = 1;
        g_fixedStepMs = 100;
        for (int i = 0; i < 6000 && !running(MENU_SINGLE_PLAYER); ++i) {
            // The results screens: Back (or a key) until the menus again.
            if (g_appMode == APP_MODE_MENUS &&
                g_menuMachine->currentState->phase == State::PHASE_RUNNING &&
                (current() == MENU_RESULTS_TOTAL || current() == MENU_RESULTS_START) &&
                g_currentMenu && g_currentMenu->item_count() > 0 && i % 50 == 49)
                click_item(g_currentMenu, 0);
            else
                frame();
            if (HasFatalFailure()) return;
        }
        g_fixedStepMode = 0;
        run_until(MENU_SINGLE_PLAYER);
        EXPECT_EQ(g_game, nullptr);
        EXPECT_EQ(g_lake, nullptr);
        EXPECT_EQ(g_iceWin->lakeLink, nullptr);
    }
};

// True when the whole lure, as the hole view last drew it, stands inside
// the hole's water disc on screen; where names its farthest corner.
bool lure_inside_water_disc(std::string* where) {
    IceWin* view = g_iceWin;
    double cx = 0, cy = 0, rx = 0, ry = 0;
    if (!view || !view->lureModel ||
        !view->pictures.waterDisc(view->viewX, view->viewY, view->holeSize, &cx, &cy, &rx, &ry))
        return false;
    const int32_t w = g_settings->screenWidth, b = ice_win_frame_border(w);
    // The view's own viewport, in which its points are projected.
    set_viewport(view->viewX + b, view->viewY + b, view->pictures.viewWidth - 2 * b,
                 view->pictures.viewHeight - 2 * b);
    double worst = -1;
    const Hier_obj* lure = view->lureModel;
    for (int32_t p = 0; p < lure->partCount; ++p) {
        const Hier_part* part = lure->parts[p];
        if (!part || part->hidden || !part->model) continue;
        for (int32_t v = 0; v < part->model->vertexCount; ++v) {
            double at[3] = {};
            if (lure->get_point_position(p, v, at, 2) != 0) continue;
            const double dx = (at[0] - cx) / rx, dy = (at[1] - cy) / ry;
            if (dx * dx + dy * dy > worst) {
                worst = dx * dx + dy * dy;
                *where = std::to_string(static_cast<int>(at[0])) + ", " +
                         std::to_string(static_cast<int>(at[1]));
            }
        }
    }
    set_viewport(0, 0, w, g_settings->screenHeight);
    return worst >= 0 && worst <= 1.0;
}

class EveningClock : public EveningPlay {
protected:
    // A practice game at a screen size on the ice and then at the hole: the
    // clock's two hands stand on its dial second after second, and the
    // wind's picture beside the wind's speed is the calm ring only when
    // there is no wind.
    void hands_and_wind_every_second(const char* resolution, bool wide) {
        start_to_main_menu(resolution);
        ASSERT_FALSE(HasFatalFailure());
        set_up_game(SINGLE_ITEM_PRACTICE);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(hud_is_wide(), wide);
        const std::string size = wide ? "1280" : "640";
        g_fixedStepMode = 1;
        g_fixedStepMs = 100;
        // The hands' dark blades inside the dial's box: the wide clock's
        // own viewport, or the narrow clock face's picture.
        auto hand_pixels = [&] {
            int32_t width = 0;
            const std::vector<uint16_t> screen = back_buffer_pixels(&width);
            const int32_t x0 = g_hud->originX + (wide ? 491 : hud_clock_face_x()),
                          y0 = g_hud->originY + (wide ? 17 : hud_clock_face_y());
            const int32_t w = wide ? 128 : 62, h = wide ? 96 : 62;
            int n = 0;
            for (int32_t y = std::max(y0, 0); y < y0 + h; ++y)
                for (int32_t x = std::max(x0, 0); x < x0 + w && x < width; ++x) {
                    const uint16_t p = screen[static_cast<size_t>(y) * width + x];
                    if (((p >> 11) << 3) < 60 && (((p >> 5) & 63) << 2) < 66 &&
                        ((p & 31) << 3) < 74)
                        ++n;
                }
            return n;
        };
        auto seconds_of_hands = [&](const std::string& where) {
            for (int second = 0; second < 8; ++second) {
                SCOPED_TRACE(size + " " + where + ", second " + std::to_string(second));
                frames(10);
                if (second == 0 || second == 7)
                    picture("clock_hands_" + size + "_" + where + "_" + std::to_string(second) +
                            ".png");
                EXPECT_GT(hand_pixels(), wide ? 40 : 12) << "the hands on the dial";
                // The narrow info pane shows the wind only in its turn.
                if (!wide) continue;
                // The wind's picture in the info pane: the calm one only at 0 m/s.
                int icons = 0;
                for (const auto& line : g_hud->infoPane->lines)
                    if (line->icon && line->icon == g_hud->windSprite.get()) {
                        ++icons;
                        EXPECT_EQ(line->iconFrame, g_game->weather.windStrength == 0
                                                       ? 8
                                                       : g_game->weather.windDirection);
                    }
                EXPECT_EQ(icons, 1);
            }
        };
        seconds_of_hands("ice");
        to_the_hole();
        ASSERT_FALSE(HasFatalFailure());
        g_fixedStepMode = 1;
        g_fixedStepMs = 100;
        seconds_of_hands("hole");
        click_icon(HUD_BAR_HOLE);
        run_until_mode(APP_MODE_ICE, 200);
        ASSERT_FALSE(HasFatalFailure());
        g_fixedStepMode = 1;
        g_fixedStepMs = 100;
        seconds_of_hands("ice_again");
        g_fixedStepMode = 0;
    }
};

class EveningRoad : public EveningClock, public ::testing::WithParamInterface<int> {};

// Two and three games in one run, each into the hole view: every game finds
// the view bound to its own lake, never to the one freed before it.
TEST_P(EveningRoad, GamesInOneRunEachEnterTheHoleView) {
    to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    const int games = GetParam();
    for (int g = 0; g < games; ++g) {
        SCOPED_TRACE(g);
        set_up_game(g % 2 == 0 ? SINGLE_ITEM_PRACTICE : SINGLE_ITEM_GAME);
        ASSERT_FALSE(HasFatalFailure());
        to_the_hole();
        ASSERT_FALSE(HasFatalFailure());
        picture("evening_hole_" + std::to_string(games) + "_" + std::to_string(g) + ".png");
        leave_game();
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(g_quitNow.load(), 0);
}

// The hole view's icons with the lure up, clicked where the bar draws them:
// each tackle icon opens its panel over the view (and closes it again), the
// hook lowers the lure, and only the hole icon goes back onto the ice.
TEST_F(EveningRoad, HoleViewIconsDoWhatTheySay) {
    to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    set_up_game(SINGLE_ITEM_PRACTICE);
    ASSERT_FALSE(HasFatalFailure());
    to_the_hole();
    ASSERT_FALSE(HasFatalFailure());
    IceWin* view = g_iceWin;
    const int32_t initial = view->initialState();
    ASSERT_EQ(view->state, initial);
    const struct {
        int icon;
        int32_t panelState;
        const char* picture;
    } icons[] = {
        {HUD_BAR_LURE, FISHING_LURE_PANEL, "evening_lure_panel.png"},
        {HUD_BAR_BAIT, FISHING_BAIT_PANEL, "evening_bait_panel.png"},
        {HUD_BAR_ROD, FISHING_ROD_PANEL, "evening_rod_panel.png"},
    };
    for (const auto& c : icons) {
        SCOPED_TRACE(c.icon);
        click_icon(c.icon);
        EXPECT_EQ(g_appMode, APP_MODE_HOLE);
        EXPECT_EQ(view->state, c.panelState);
        picture(c.picture);
        click_icon(c.icon);
        EXPECT_EQ(g_appMode, APP_MODE_HOLE);
        EXPECT_EQ(view->state, initial);
    }
    // One panel, then another's icon: the other panel opens in its place.
    click_icon(HUD_BAR_LURE);
    click_icon(HUD_BAR_ROD);
    EXPECT_EQ(view->state, FISHING_ROD_PANEL);
    click_icon(HUD_BAR_ROD);
    EXPECT_EQ(view->state, initial);
    // The hook with the lure up lowers it into the water.
    click_icon(HUD_BAR_HOLE_ACTION);
    EXPECT_EQ(g_appMode, APP_MODE_HOLE);
    EXPECT_NE(view->state, initial);
    for (int i = 0; i < 100 && view->depths.lureDepth <= 0; ++i)
        frame();
    EXPECT_EQ(g_appMode, APP_MODE_HOLE);
    EXPECT_GT(view->depths.lureDepth, 0);
    // Below the surface the lure is seen through the hole's water, while
    // it sinks and once it rests.
    for (int i = 0; i < 60; ++i) {
        frame();
        std::string at;
        EXPECT_TRUE(lure_inside_water_disc(&at)) << "frame " << i << ": lure at " << at;
    }
    picture("evening_lowering.png");
    leave_game();
}

// True when the HUD's main pane holds a line with the text.
// True when the HUD's main pane shows the first line of the text wholly
// inside the pane.
bool pane_shows(const char* text) {
    if (!g_hud || !g_hud->mainPane) return false;
    const MessagePane& pane = *g_hud->mainPane;
    const std::string all = text;
    const std::string first = all.substr(0, all.find('\n'));
    int32_t top = pane.height + pane.scrollOffset; // of the oldest line, pane-relative
    for (const auto& line : pane.lines) {
        const size_t end = line->text.find_last_not_of(' ');
        const std::string shown = end == std::string::npos ? "" : line->text.substr(0, end + 1);
        if (!shown.empty() && first.rfind(shown, 0) == 0 && top >= 0 &&
            top + line->lineHeight <= pane.height)
            return true;
        top += line->lineHeight;
    }
    return false;
}

// Where the player is when the clock of a single game runs out, away from
// the start area.
enum class Outside { HoleLureUp, HoleLureDown, OnTheIce };

class EndOfAGame : public EveningPlay, public ::testing::WithParamInterface<Outside> {};

// A single game played out away from the start area: the last minute warns
// the player back while there is time, the end of the clock says so, the
// game goes on to its results the 2.5 s after that the end asks, wherever
// the player is, and the player's row says the player is out.
TEST_P(EndOfAGame, AwayFromTheStartAreaTheWarningTheEndAndTheResults) {
    const Outside where = GetParam();
    to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    set_up_game(SINGLE_ITEM_GAME);
    ASSERT_FALSE(HasFatalFailure());
    to_the_hole();
    ASSERT_FALSE(HasFatalFailure());
    if (where == Outside::HoleLureDown) {
        click_icon(HUD_BAR_HOLE_ACTION);
        for (int i = 0; i < 200 && g_iceWin->depths.lureDepth <= 0; ++i)
            frame();
        ASSERT_GT(g_iceWin->depths.lureDepth, 0);
    } else if (where == Outside::OnTheIce) {
        click_icon(HUD_BAR_HOLE);
        run_until_mode(APP_MODE_ICE, 200);
        ASSERT_FALSE(HasFatalFailure());
    }
    // Seventy seconds left, as a host's correction would set it.
    g_game->adjustClock(7000);
    g_fixedStepMode = 1;
    g_fixedStepMs = 100;
    const std::string name = "evening_end_" + std::to_string(static_cast<int>(where));
    uint32_t overAt = 0, resultsAt = 0;
    bool warned = false, settled = false, over = false;
    for (int i = 0; i < 3000 && !running(MENU_RESULTS_START); ++i) {
        frame();
        if (!warned && pane_shows(get_text(1337))) {
            warned = true;
            EXPECT_GT(g_game->clock, 0) << "the warning comes before the end";
            if (where == Outside::HoleLureDown) {
                std::string at;
                EXPECT_TRUE(lure_inside_water_disc(&at)) << "lure at " << at;
            }
        }
        // Once its lines have scrolled in, the warning's two lines stand
        // whole inside the main pane.
        if (warned && !settled && !g_hud->mainPane->isScrolling()) {
            settled = true;
            picture(name + "_warning.png");
            int32_t width = 0;
            const std::vector<uint16_t> screen = back_buffer_pixels(&width);
            ASSERT_EQ(width, 1280);
            const int32_t paneX = g_hud->originX + hud_main_pane_x(),
                          paneY = g_hud->originY + hud_main_pane_y(),
                          paneBottom = paneY + hud_main_pane_height();
            const std::vector<int32_t> rows = text_rows::rows_with_colour(
                screen, width, paneX + 3, paneY, paneX + hud_main_pane_width() - 3, paneBottom,
                HUD_INFO_GREEN);
            ASSERT_FALSE(rows.empty());
            EXPECT_GT(rows.front(), paneY) << "the first line is cut at the pane's top";
            EXPECT_LT(rows.back(), paneBottom - 1) << "the last line is cut at the pane's bottom";
            EXPECT_EQ(text_rows::bands(rows), 2);
        }
        if (!overAt && g_gameOverStage == 1) overAt = g_gameOverTime;
        if (overAt && !over && pane_shows(get_text(1328))) {
            over = true;
            picture(name + "_over.png");
        }
        if (g_appMode == APP_MODE_GAME_OVER && !resultsAt) resultsAt = g_gameTime;
    }
    g_fixedStepMode = 0;
    EXPECT_TRUE(warned);
    EXPECT_TRUE(settled) << "the warning comes to rest in the pane";
    EXPECT_TRUE(over) << "the end of the competition is on screen while the game waits";
    ASSERT_NE(overAt, 0u);
    ASSERT_NE(resultsAt, 0u);
    EXPECT_LE(resultsAt - overAt, 2500u + 2 * 100u) << "the results follow the end message";
    run_until(MENU_RESULTS_TOTAL);
    frames(3);
    picture(name + "_results.png");
    {
        // Under the table, the reason of the disqualification in a line of
        // its own, no click away.
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        const int32_t H = static_cast<int32_t>(screen.size() / width);
        const int32_t below = 83 + g_game->standings.count * 32;
        const std::vector<int32_t> rows = text_rows::rows_with_colour(
            screen, width, 85, below, 600, static_cast<int32_t>(0.86 * H) - 2, 0xCEE8FF);
        EXPECT_EQ(text_rows::bands(rows), 1) << "the line that says why";
    }
    // Back to the menus once the results are saved.
    click_item(g_currentMenu, 0);
    run_until(MENU_SINGLE_PLAYER);
    EXPECT_EQ(g_game, nullptr);
}

std::string outside_name(const ::testing::TestParamInfo<Outside>& info) {
    static const char* const names[] = {"AtTheHoleLureUp", "AtTheHoleLureDown", "OnTheIce"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Where, EndOfAGame,
                         ::testing::Values(Outside::HoleLureUp, Outside::HoleLureDown,
                                           Outside::OnTheIce),
                         outside_name);

TEST_F(EveningRoad, TheClockKeepsItsHandsAndTheWindIconItsSpeed) {
    hands_and_wind_every_second(nullptr, true);
}

TEST_F(EveningRoad, TheSmallScreensClockKeepsItsHandsOnTheIceAndAtTheHole) {
    hands_and_wind_every_second("640x480", false);
}

// A single game with every name shown: at the start the fishermen stand
// together on the start area, and no name tag covers another.
TEST_F(EveningRoad, NameTagsOnTheStartAreaStandClearOfEachOther) {
    to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    g_settings->ShowAllNames = 1;
    set_up_game(SINGLE_ITEM_GAME);
    ASSERT_FALSE(HasFatalFailure());
    frames(20);
    picture("name_tags_start_area.png");
    const std::vector<NameTagBox> tags = name_tags_drawn();
    ASSERT_GE(tags.size(), 3u) << "the fishermen's names are shown";
    for (size_t i = 0; i < tags.size(); ++i)
        for (size_t k = i + 1; k < tags.size(); ++k) {
            const NameTagBox &a = tags[i], &b = tags[k];
            const bool covers =
                a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            EXPECT_FALSE(covers) << "tags " << i << " and " << k << " at (" << a.x << ", " << a.y
                                 << ") and (" << b.x << ", " << b.y << ")";
        }
}

// The lines of the HUD's main pane standing whole in it now.
std::vector<std::string> pane_lines_shown() {
    std::vector<std::string> out;
    if (!g_hud || !g_hud->mainPane) return out;
    const MessagePane& pane = *g_hud->mainPane;
    int32_t top = pane.height + pane.scrollOffset;
    for (const auto& line : pane.lines) {
        if (top >= 0 && top + line->lineHeight <= pane.height) out.push_back(line->text);
        top += line->lineHeight;
    }
    return out;
}

// At the hole, a catch and then a notice longer than the three lines of the
// message pane: the catch's species and weight and its rank stand whole in
// the pane, and every line of the long notice stands whole in view long
// enough to be read before the next pushes it out.
TEST_F(EveningRoad, LongMessagesAreReadWholeInTheMessagePane) {
    to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    set_up_game(SINGLE_ITEM_PRACTICE);
    ASSERT_FALSE(HasFatalFailure());
    to_the_hole();
    ASSERT_FALSE(HasFatalFailure());
    g_fixedStepMode = 1;
    g_fixedStepMs = 50;
    BiteResult bite;
    bite.species = 4;
    bite.setWeight(1234);
    const int32_t catchLines = g_iceWin->announceCatch(bite);
    ASSERT_GE(catchLines, 1);
    std::vector<std::string> caught;
    for (size_t i = g_hud->mainPane->lines.size() - catchLines; i < g_hud->mainPane->lines.size();
         ++i)
        caught.push_back(g_hud->mainPane->lines[i]->text);
    frames(60);
    EXPECT_EQ(pane_lines_shown(), caught);
    picture("evening_catch_message.png");

    // The notice of a completed challenge task, wrapped to the pane.
    const size_t before = g_hud->mainPane->lines.size();
    // Twice over, so that it runs longer than the pane holds.
    const std::string twice = std::string(get_text(1394)) + " " + get_text(1394);
    const int wrapped = g_hud->showNotice(twice.c_str());
    ASSERT_GT(wrapped, 3) << "a notice longer than the pane";
    std::vector<std::string> notice;
    for (size_t i = before; i < g_hud->mainPane->lines.size(); ++i)
        if (g_hud->mainPane->lines[i]->text.find_first_not_of(' ') != std::string::npos)
            notice.push_back(g_hud->mainPane->lines[i]->text);
    ASSERT_EQ(notice.size(), static_cast<size_t>(wrapped));
    std::map<std::string, uint32_t> inView;
    for (int i = 0; i < 300; ++i) {
        const uint32_t at = g_gameTime;
        frame();
        for (const std::string& t : pane_lines_shown())
            inView[t] += g_gameTime - at;
        if (i == 40) picture("evening_notice_reading.png");
    }
    picture("evening_notice_read.png");
    for (const std::string& t : notice) {
        SCOPED_TRACE(t);
        EXPECT_GE(inView[t], MESSAGE_PANE_READING_MS);
    }
    const std::vector<std::string> last(notice.end() - 3, notice.end());
    EXPECT_EQ(pane_lines_shown(), last) << "the notice's words stay, not its closing blank";
    g_fixedStepMode = 0;
    leave_game();
}

INSTANTIATE_TEST_SUITE_P(Games, EveningRoad, ::testing::Values(2, 3));

// The vertices drawn with the snow flakes' picture in one frame of the
// program, as the device was given them.
uint32_t flake_vertices_in_one_frame(const std::function<void()>& frame) {
    const TextureWrapper* flake = g_lake && g_lake->ambience.flakeModel
                                      ? g_lake->ambience.flakeModel->heldSurfaces[0]
                                      : nullptr;
    if (!flake || !flake->texture) return 0;
    g_directDraw->EnableCallLog(true);
    frame();
    uint32_t vertices = 0;
    for (const platform::D3DCall& c : g_directDraw->CallLog()->calls())
        if (c.kind == platform::D3DCallKind::DrawPrimitive && c.texture0 == flake->texture->Id())
            vertices += c.vertices;
    g_directDraw->EnableCallLog(false);
    return vertices;
}

// Heavy snow, as a race's weather brings it: every flake falls as the
// flake picture, on the ice and in the hole view, however the frame before
// left the device's texture; none is drawn as a bare triangle of another
// picture.
TEST_F(EveningPlay, SnowFallsAsFlakesOnTheIceAndInTheHoleView) {
    to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    set_up_game(SINGLE_ITEM_PRACTICE, [] {
        WeatherState snowing = g_game->weather;
        snowing.cloudiness = 0;
        snowing.precipitation = 2;
        g_game->scheduleWeather(&snowing, false, false);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(g_game->weather.precipitation, 2);
    ASSERT_EQ(g_lake->ambience.flakeCount, flake_target_count(2, 1280));
    frames(5);
    const int32_t flakes = g_lake->ambience.flakeCount;
    EXPECT_EQ(flake_vertices_in_one_frame([this] { frame(); }), 3u * flakes) << "on the ice";
    picture("snow_on_the_ice.png");
    to_the_hole();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(g_lake->ambience.flakeCount, flakes);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(flake_vertices_in_one_frame([this] { frame(); }), 3u * flakes)
            << "in the hole view, frame " << i;
    picture("snow_in_the_hole.png");
    // The snowfall made the ice slippery: the near ice's mask, one picture
    // for both ice kinds, meets the hole picture round it without a seam.
    // Strips of 4 pixels just inside and just outside each edge of the mask
    // have the same median brightness (flakes cover a few of their pixels).
    IceWin* view = g_iceWin;
    ASSERT_EQ(view->pictures.iceKind, 1);
    const TextureWrapper* mask = view->pictures.mask[view->holeSize == 0 ? 0 : 1];
    ASSERT_NE(mask, nullptr);
    int32_t width = 0;
    const std::vector<uint16_t> screen = back_buffer_pixels(&width);
    const int32_t x0 = view->viewX + 163, y0 = view->viewY + 335, x1 = x0 + mask->width();
    const int32_t y1 = y0 + mask->height();
    auto median = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        std::vector<int> v;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                const uint16_t p = screen[static_cast<size_t>(y) * width + x];
                v.push_back(((p >> 11) << 3) + (((p >> 5) & 63) << 2) + ((p & 31) << 3));
            }
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const int midTop = y0 + 60;
    EXPECT_NEAR(median(x0, midTop, x0 + 4, y1), median(x0 - 4, midTop, x0, y1), 12) << "left edge";
    EXPECT_NEAR(median(x1 - 4, midTop, x1, y1), median(x1, midTop, x1 + 4, y1), 12) << "right edge";
    leave_game();
}

} // namespace

// The play log of the evening: the program's start, a practice left from
// the pause menu and a single game played to its end with its results.
TEST_F(EveningPlay, ThePlayLogTellsTheEvening) {
    to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    set_up_game(SINGLE_ITEM_PRACTICE);
    ASSERT_FALSE(HasFatalFailure());
    leave_game();
    ASSERT_FALSE(HasFatalFailure());
    set_up_game(SINGLE_ITEM_GAME);
    ASSERT_FALSE(HasFatalFailure());
    leave_game();
    ASSERT_FALSE(HasFatalFailure());
    std::ifstream in(static_path("/playlog.txt"), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* const lines[] = {
        "\r\n\r\n--------------- NEW GAME STARTS (v1.9.3 XP) [",
        "New PRACTICE competition started: ",
        "(- min / ",
        "Practice ended (0 min)\r\n",
        "New SINGLE PLAYER competition started: ",
        "Competition finished. Results:\r\n",
        "     Omat kalat:",
    };
    size_t at = 0;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << log;
        at = found;
    }
    // A single-player game writes no day files.
    EXPECT_TRUE(std::filesystem::is_empty(static_path("/resultlogs")));
}

// The program ended and started again in the same process, as a test binary
// runs many: the second run logs its own start line.
TEST_F(EveningPlay, AProgramStartedAgainLogsItsOwnStart) {
    auto starts = [] {
        std::ifstream in(static_path("/playlog.txt"), std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        size_t n = 0;
        for (size_t at = log.find("NEW GAME STARTS"); at != std::string::npos;
             at = log.find("NEW GAME STARTS", at + 1))
            ++n;
        return n;
    };
    start_program();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(starts(), 1u);
    release_graph();
    app_shutdown();
    g_mainWindow = nullptr;
    platform::video_shutdown();
    platform::unregister_window_classes();
    reset_app_globals();
    start_program();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(starts(), 2u);
}
