#pragma once
// A joining player's road on the real frame loop against a host in a
// process and a data folder of its own: the host without a window started,
// the join through the menus (with a pause on the name screen when asked),
// and what the lobby's table, the chat and the info pane show. Shared by
// the roads that play games against such a host.

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/app_modes.h"
#include "join_host_process.h"
#include "join_road.h"
#include "lake/lake.h"
#include "menus/lobby/lobby_tables.h"
#include "netplay/game_client.h"
#include "people/human.h"
#include "people/human_list.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/message_pane.h"
#include "ui/widgets/table_view.h"

class NetworkRoad : public JoinRoadBase {
protected:
    void TearDown() override {
        if (host_) {
            EXPECT_EQ(host_->stop(), 0) << "the host ends in order";
        }
        host_.reset();
        JoinRoadBase::TearDown();
    }

    // The host without a window with its settings, its player Isanta and the
    // administrator password Vahti77.
    void start_host(const std::string& settings = "") {
        host_ = std::make_unique<JoinHostProcess>(home.path + "/host");
        ASSERT_TRUE(host_->start(settings, {"-playername", "Isanta", "-adminpassword", "Vahti77"}))
            << host_->log();
    }
    // From the host selection to the lobby under the name; the player reads
    // the name screen for pauseSeconds before he types.
    void join(int32_t port, const char* name, int pauseSeconds = 0) {
        type_host(port, "127.0.0.1");
        key(13);
        EXPECT_EQ(answer_message(), get_text(199) + std::string("| "));
        run_until(MENU_SELECT_PLAYER);
        if (pauseSeconds > 0) {
            frames_until([] { return false; }, pauseSeconds);
            ASSERT_TRUE(running(MENU_SELECT_PLAYER)) << "at " << current();
            ASSERT_NE(g_gameClient, nullptr);
        }
        give_name(name);
        run_until(MENU_LAN_CLIENT_WAITING_GAME);
        ASSERT_NE(g_gameClient, nullptr);
        EXPECT_EQ(g_gameClient->connectionState, GAME_CLIENT_CONNECTED);
    }
    void join(const char* name, int pauseSeconds = 0) { join(host_->port(), name, pauseSeconds); }

    // The rows of the lobby's player table as the screen shows them.
    static std::vector<std::string> lobby_rows() {
        std::vector<std::string> rows;
        if (TableView* t = g_lobbyPlayersTable)
            for (int i = 0; i < t->rowCount; ++i)
                rows.push_back(table_cell_text(t, 0, i));
        return rows;
    }
    static std::string chat_text() {
        std::string all;
        if (g_hud && g_hud->chatPaneView)
            for (const auto& line : g_hud->chatPaneView->lines)
                all += line->text + "\n";
        return all;
    }
    static int chat_count(const std::string& part) {
        int n = 0;
        if (g_hud && g_hud->chatPaneView)
            for (const auto& line : g_hud->chatPaneView->lines)
                n += line->text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The info pane's lines (the time, the weather) as the screen shows
    // them.
    static std::vector<std::string> info_lines() {
        std::vector<std::string> lines;
        if (g_hud && g_hud->infoPane)
            for (const auto& line : g_hud->infoPane->lines)
                lines.push_back(line->text);
        return lines;
    }

    // The own human walks where a click on the ice sends him, and stands.
    bool walk_to(int32_t x, int32_t y, int seconds) {
        human* own = g_ownHuman;
        if (!own || own->request_walk(x, y) != 1) return false;
        frames(5);
        return frames_until([&] { return own->current_move() == 5 && own->movementMode != 0; },
                            seconds);
    }
    // A click on a bar item where the bar drew it.
    void click_bar(int item) {
        frame();
        menuitem* icon = g_hudBar ? g_hudBar->get_item(item) : nullptr;
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->visible) << "bar item " << item;
        click_at(icon->absX + icon->width() / 2, icon->absY + icon->height() / 2);
        frames(2);
    }
    // Nobody but the own human stands within the distance of the point.
    static bool nobody_near(int32_t x, int32_t y, double distance) {
        for (int32_t i = 0; g_humanList && i < g_humanList->count(); ++i) {
            human* h = g_humanList->get(i);
            if (h && h != g_ownHuman &&
                std::hypot(static_cast<double>(h->x) - x, static_cast<double>(h->y) - y) < distance)
                return false;
        }
        return true;
    }
    // The own human walks to open water off the start area, near by, deep
    // enough for the auger and away from the others, where he may drill.
    // (He stops near the point he clicked: where that is still in the start
    // area or on land he walks on to another.)
    void walk_to_open_water() {
        human* own = g_ownHuman;
        ASSERT_NE(own, nullptr);
        for (int attempt = 0; attempt < 4; ++attempt) {
            FishPoint spot;
            bool found = false;
            for (int i = 0; i < 600 && !found; ++i)
                found = g_lake->random_water_point_near(&spot, own->x, own->y, 300,
                                                        2000 * (1 + i / 200)) >= 0 &&
                        !g_lake->in_start_area(g_game->startAreaIndex, spot.x, spot.y) &&
                        g_lake->depth_at(spot.x, spot.y, true) >= 150 &&
                        nobody_near(spot.x, spot.y, 2500);
            ASSERT_TRUE(found);
            ASSERT_TRUE(walk_to(spot.x, spot.y, 90)) << "the own human walks there";
            if (g_lake->is_water(own->x, own->y) && own->check_spot_here() == 1) return;
        }
        FAIL() << "no spot to drill at; the last said " << own->check_spot_here();
    }
    // The drill icon, and the own human drills.
    void drill_here() {
        human* own = g_ownHuman;
        click_bar(HUD_BAR_DRILL);
        if (::testing::Test::HasFatalFailure()) return;
        const auto drilling = [&] { return own->current_move() >= 6 && own->current_move() <= 17; };
        ASSERT_TRUE(frames_until(drilling, 20))
            << "main pane: "
            << (g_hud && !g_hud->mainPane->lines.empty() ? g_hud->mainPane->lines.back()->text
                                                         : std::string())
            << "\n"
            << host_log();
    }
    // The drilling ends and the own human sits down at his new hole: the
    // hole view opens.
    void sit_at_the_hole() {
        human* own = g_ownHuman;
        ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_HOLE; }, 60))
            << "move " << own->current_move() << ", drilling stage " << own->drillStage
            << ", posture " << own->posture << "\n"
            << host_log();
    }
    // Open water, a hole drilled there and the hole view, then back on the
    // ice through the hole icon; the hole view kept as the picture.
    void drill_and_sit(const char* holePicture) {
        walk_to_open_water();
        if (::testing::Test::HasFatalFailure()) return;
        drill_here();
        if (::testing::Test::HasFatalFailure()) return;
        sit_at_the_hole();
        if (::testing::Test::HasFatalFailure()) return;
        frames(20);
        picture(holePicture);
        click_bar(HUD_BAR_HOLE);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_ICE; }, 20));
    }
    std::string host_log() const { return host_ ? host_->log() : std::string(); }

    std::unique_ptr<JoinHostProcess> host_;
};
