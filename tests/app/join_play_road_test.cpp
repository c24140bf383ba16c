// A joining player's whole road on the real frame loop against the real
// program started as an automatic host without a window, in a process and
// a data folder of its own: the network entry, the host's address, the
// lobby, the game started by the player as the host's administrator from
// the lobby's chat, the lake loading, play on the ice with a walk, and the
// game left through the pause menu; back in the lobby the running game
// counts down and Join now takes the player back onto his own human. Then
// he comes back to the host as a spectator, watches the running game and,
// as the administrator, stops it: the results, then the lobby. The lobby,
// the loading, the ice and the results are kept as pictures under the
// build folder.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "core/text_table.h"
#include "lake/lake.h"
#include "menus/lobby/host_players_screens.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "menus/lobby/waiting_screens.h"
#include "net/tcp_client.h"
#include "netplay/game_client.h"
#include "network_road.h"
#include "people/human.h"
#include "people/human_list.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/message_pane.h"
#include "text_rows.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

namespace {

class JoinPlayRoad : public NetworkRoad {
protected:
    void TearDown() override {
        // The typed spectator password is kept for the next password screen.
        g_joinPassword.clear();
        NetworkRoad::TearDown();
    }

    // The automatic host, with a wait before its games longer than the
    // road: the player, as its administrator, starts the game himself.
    void start_automatic_host() {
        start_host("AutomaticHost = Yes\r\nAutomaticHostWaitTime = 600\r\n"
                   "SpectatorPassword = katso\r\n");
    }

    // Frames from the loading screen until play on the ice; the count of
    // acknowledged messages sent on the frame the game started.
    int32_t to_the_ice() {
        int32_t startAcks = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (g_appMode != APP_MODE_ICE && std::chrono::steady_clock::now() < end) {
            const bool loading = running(MENU_LAN_CLIENT_LOADING_LAKE);
            const int32_t acks = g_gameClient ? g_gameClient->ackCounter : 0;
            frame();
            if (HasFatalFailure()) return -1;
            // The frame on which the loading screen went on to play.
            if (loading && !running(MENU_LAN_CLIENT_LOADING_LAKE) && g_gameClient)
                startAcks = (g_gameClient->ackCounter - acks + 50) % 50;
        }
        EXPECT_EQ(g_appMode, APP_MODE_ICE) << "at " << current() << "\n" << host_->log();
        if (g_appMode != APP_MODE_ICE) return -1;
        EXPECT_NE(g_game, nullptr);
        EXPECT_NE(g_lake, nullptr);
        if (!g_gameClient || !g_gameClient->spectator) EXPECT_NE(g_ownHuman, nullptr);
        return startAcks;
    }
    // Every acknowledged message of the client was acknowledged by the host
    // (bounded wait).
    bool host_took_everything() {
        return frames_until(
            [] {
                TcpClient* link = g_gameClient ? g_gameClient->activeConnection() : nullptr;
                if (!link) return false;
                std::lock_guard<std::mutex> hold(link->connection.queueLock);
                return !link->connection.awaited && link->connection.normalQueue.empty() &&
                       link->connection.urgentQueue.empty();
            },
            5);
    }
    // The own human walks to a clicked spot of free ice beside him: the
    // player tries around himself until one is.
    void walk() {
        human* own = g_ownHuman;
        ASSERT_NE(own, nullptr);
        const int32_t x0 = own->x, y0 = own->y;
        const auto moved = [&] { return std::abs(own->x - x0) + std::abs(own->y - y0) > 50; };
        const int32_t cx = g_settings->screenWidth / 2, cy = g_settings->screenHeight / 2;
        const int32_t tries[][2] = {{120, 120}, {-120, 120}, {120, -60}, {-120, -60}, {0, 160}};
        for (const auto& t : tries) {
            click_at(cx + t[0], cy + t[1]);
            if (frames_until(moved, 3)) break;
        }
        ASSERT_TRUE(moved()) << "the own human walks";
        point_at(cx, cy);
    }
    static int32_t participants() {
        int32_t n = 0;
        if (g_game)
            for (ListNode* p = g_game->standings.head->next; p != g_game->standings.tail;
                 p = p->next)
                ++n;
        return n;
    }

    // From the lobby as the host's administrator into a started game on the
    // ice.
    void start_game_on_the_ice() {
        const auto race_shown = [] {
            return g_gameClient && g_gameClient->cup && g_gameClient->cup->raceCount() > 0;
        };
        ASSERT_TRUE(frames_until(race_shown, 30)) << host_->log();
        say("/admin Vahti77");
        ASSERT_TRUE(frames_until([&] { return chat_shows("You have admin rights."); }, 10));
        say("/start");
        ASSERT_TRUE(frames_until([&] { return running(MENU_LAN_CLIENT_LOADING_LAKE); }, 60))
            << host_->log();
        to_the_ice();
        if (HasFatalFailure()) return;
        const auto started = [] {
            return g_game &&
                   (g_game->countdown == COUNTDOWN_STARTED || g_game->countdown == COUNTDOWN_NONE);
        };
        ASSERT_TRUE(frames_until(started, 30));
    }
};

TEST_F(JoinPlayRoad, AJoiningPlayerPlaysOnAHeadlessHostAndJoinsAgain) {
    start_automatic_host();
    if (HasFatalFailure()) return;
    to_host_selection();
    if (HasFatalFailure()) return;
    join("Lahna");
    if (HasFatalFailure()) return;

    // The automatic host sets a race up for everyone's lakes.
    const auto race_shown = [] {
        return g_gameClient && g_gameClient->cup && g_gameClient->cup->raceCount() > 0 &&
               g_gameInfoPanel && g_lobbyPlayersTable && g_lobbyPlayersTable->rowCount >= 2;
    };
    ASSERT_TRUE(frames_until(race_shown, 30)) << host_->log();
    frames(30);
    picture("join_play_01_lobby.png");

    // The player takes the admin rights in the lobby's chat and starts the
    // game: the lake loads.
    say("/admin Vahti77");
    ASSERT_TRUE(frames_until([&] { return chat_shows("You have admin rights."); }, 10));
    say("/start");
    ASSERT_TRUE(frames_until([&] { return running(MENU_LAN_CLIENT_LOADING_LAKE); }, 60))
        << "at " << current() << "\n"
        << host_->log();
    frames(3);
    picture("join_play_02_loading.png");

    const int32_t startAcks = to_the_ice();
    if (HasFatalFailure()) return;
    EXPECT_GE(startAcks, 1) << "the bait usage goes to the host as the game starts";
    EXPECT_TRUE(host_took_everything()) << "the host acknowledged what was sent";
    frames(2);
    picture("join_play_03_ice.png");
    EXPECT_EQ(participants(), 2) << "each participant stands once in the standings";

    // Once the start is given the player clicks the ice beside himself and
    // walks there.
    const auto started = [] {
        return g_game &&
               (g_game->countdown == COUNTDOWN_STARTED || g_game->countdown == COUNTDOWN_NONE);
    };
    ASSERT_TRUE(frames_until(started, 30));
    walk();
    if (HasFatalFailure()) return;
    picture("join_play_04_walk.png");
    const int32_t leftX = g_ownHuman->x, leftY = g_ownHuman->y;

    // The player leaves the running game through the pause menu and is
    // back in the lobby, which shows the game's time running down.
    key(27);
    run_until(MENU_PAUSE);
    frame();
    click_item(g_currentMenu, 1); // Quit
    run_until(MENU_LAN_CLIENT_WAITING_GAME);
    EXPECT_EQ(g_game, nullptr);
    ASSERT_NE(g_lobbyButtonRow, nullptr);
    const auto join_offered = [&] {
        return g_lobbyButtonRow && g_lobbyButtonRow->get_item(g_lobbyJoinNowButton)->visible;
    };
    ASSERT_TRUE(frames_until(join_offered, 10)) << "Join now is offered";
    const auto time_left = [] {
        return g_gameInfoPanel && g_gameInfoPanel->item_count() > 1
                   ? std::string(static_cast<fontitem*>(g_gameInfoPanel->get_item(1))->text)
                   : std::string();
    };
    const std::string before = time_left();
    ASSERT_TRUE(frames_until([&] { return time_left() != before; }, 3)) << before;
    picture("join_play_05_lobby_running.png");

    // Join now takes him back into the running game, onto his own human,
    // once the host lets him (a few seconds after he left).
    for (int attempt = 0; attempt < 10 && !running(MENU_LAN_CLIENT_LOADING_LAKE); ++attempt) {
        if (join_offered()) click_item(g_lobbyButtonRow, g_lobbyJoinNowButton);
        frames_until([&] { return running(MENU_LAN_CLIENT_LOADING_LAKE); }, 4);
    }
    ASSERT_TRUE(running(MENU_LAN_CLIENT_LOADING_LAKE));
    point_at(g_settings->screenWidth / 2, g_settings->screenHeight / 2);
    frames(2);
    picture("join_play_06_joining.png");
    to_the_ice();
    if (HasFatalFailure()) return;
    frames(30);
    picture("join_play_07_ice_again.png");
    ASSERT_NE(g_ownHuman, nullptr);
    EXPECT_STREQ(g_ownHuman->name, "Lahna");
    EXPECT_EQ(g_ownHuman->controlKind, HUMAN_CONTROL_LOCAL);
    EXPECT_EQ(participants(), 2);
    EXPECT_EQ(g_humanList->count(), 2) << "the returning player has one human";
    EXPECT_LT(std::abs(g_ownHuman->x - leftX) + std::abs(g_ownHuman->y - leftY), 1500)
        << "he is back where he left";
    walk();
    if (HasFatalFailure()) return;

    // He leaves the game and the host, and comes back as a spectator with
    // the spectator password: Join now takes him onto the running game
    // without a human of his own.
    key(27);
    run_until(MENU_PAUSE);
    frame();
    click_item(g_currentMenu, 1); // Quit
    run_until(MENU_LAN_CLIENT_WAITING_GAME);
    click_item(g_lobbyButtonRow, 0); // Quit
    run_until(MENU_QUESTION);
    key(13);
    give_name("Spectator Lahna");
    run_until(MENU_LAN_CLIENT_PASSWORD);
    g_joinPassword.clear();
    type("katso");
    key(13);
    run_until(MENU_LAN_CLIENT_WAITING_GAME);
    ASSERT_NE(g_gameClient, nullptr);
    EXPECT_EQ(g_gameClient->spectator, 1);
    ASSERT_TRUE(frames_until(join_offered, 10)) << "Join now is offered to the spectator";
    click_item(g_lobbyButtonRow, g_lobbyJoinNowButton);
    ASSERT_TRUE(frames_until([&] { return running(MENU_LAN_CLIENT_LOADING_LAKE); }, 10))
        << "the spectator takes no seat of the player who left";
    to_the_ice();
    if (HasFatalFailure()) return;
    frames(60);
    picture("join_play_08_spectator.png");
    EXPECT_EQ(g_ownHuman, nullptr);
    EXPECT_EQ(participants(), 2);
    ASSERT_NE(g_humanList, nullptr);
    EXPECT_EQ(g_humanList->count(), 2) << "both players stand on the ice";
    // He only watches: the bar has no drill, tackle or hole action for him,
    // the view follows the game by itself, and the spectator menu stands
    // in the tackle's place; its last button steps on to the next
    // participant (the host, the only one on the lake) and ends the
    // automatic following.
    EXPECT_EQ(g_gameClient->clientMode, 1);
    EXPECT_EQ(g_view.cameraMode, VIEW_MODE_AUTO_SPECTATOR);
    ASSERT_NE(g_hudBar, nullptr);
    for (int item : {HUD_BAR_DRILL, HUD_BAR_LURE, HUD_BAR_BAIT, HUD_BAR_ROD, HUD_BAR_HOLE_ACTION,
                     HUD_BAR_BITE})
        EXPECT_FALSE(g_hudBar->get_item(item)->visible) << "bar item " << item;
    for (int item : {HUD_BAR_HOLE, HUD_BAR_LAKE_MAP, HUD_BAR_VIEW_MODE})
        EXPECT_TRUE(g_hudBar->get_item(item)->visible) << "bar item " << item;
    ASSERT_NE(g_hud->spectatorMenu, nullptr);
    EXPECT_EQ(g_hud->spectatorMenuShown, 1);
    menuitem* next = g_hud->spectatorMenu->get_item(2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(g_view.autoSwitch, 1);
    click_at(g_hud->spectatorMenuPos[0] + next->x + next->width() / 2,
             g_hud->spectatorMenuPos[1] + next->y + next->height() / 2);
    frames(20);
    picture("join_play_08_spectator_next.png");
    const human* watched = followed_human();
    ASSERT_NE(watched, nullptr) << "a participant is followed";
    EXPECT_STREQ(watched->name, "Isanta");
    EXPECT_EQ(g_view.autoSwitch, 0) << "the view no longer switches by itself";

    // As the host's administrator again he stops the game from the ice:
    // the results come, and then the lobby.
    say("/admin Vahti77");
    ASSERT_TRUE(frames_until([&] { return chat_shows("You have admin rights."); }, 10));
    say("/stop");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool pictured = false;
    while (!running(MENU_LAN_CLIENT_WAITING_GAME) && std::chrono::steady_clock::now() < end &&
           !HasFatalFailure()) {
        if (running(MENU_RESULTS_START) || running(MENU_RESULTS_TOTAL)) {
            frames(30);
            if (!pictured && running(MENU_RESULTS_TOTAL)) {
                // The game's chat goes on beside the results: a line typed
                // there comes back from the host and stands in the pane.
                say("Kiitos pelista!");
                EXPECT_TRUE(frames_until([&] { return chat_shows("Kiitos pelista!"); }, 10));
                EXPECT_TRUE(frames_until([&] { return !g_hud->chatPaneView->isScrolling(); }, 5));
                picture("join_play_09_results.png");
                pictured = true;
                int32_t width = 0;
                const std::vector<uint16_t> screen = back_buffer_pixels(&width);
                const MessagePane& pane = *g_hud->chatPaneView;
                const std::vector<int32_t> rows = text_rows::rows_with_colour(
                    screen, width, pane.homeX, pane.homeY, pane.homeX + pane.width,
                    pane.homeY + pane.height, g_hud->chatColours[1]);
                EXPECT_GE(text_rows::bands(rows), 1) << "chat text in the results' chat pane";
                // A click on the first name opens that player's results,
                // with the chat beside them as well; Esc goes back.
                click_at(140, 100);
                ASSERT_TRUE(frames_until([&] { return running(MENU_RESULTS_PLAYER); }, 5));
                frames(20);
                picture("join_play_10_results_player.png");
                const std::vector<uint16_t> player = back_buffer_pixels(&width);
                EXPECT_GE(text_rows::bands(text_rows::rows_with_colour(
                              player, width, pane.homeX, pane.homeY, pane.homeX + pane.width,
                              pane.homeY + pane.height, g_hud->chatColours[1])),
                          1)
                    << "chat text beside a player's results";
                key(27);
                ASSERT_TRUE(frames_until([&] { return running(MENU_RESULTS_TOTAL); }, 5));
                frames(30);
            }
            // On with the results screen's first item, as the player would.
            if (g_currentMenu && g_currentMenu->item_count() > 0) click_item(g_currentMenu, 0);
        } else {
            frame();
        }
    }
    ASSERT_TRUE(running(MENU_LAN_CLIENT_WAITING_GAME)) << "at " << current();
    EXPECT_TRUE(passed_through(MENU_RESULTS_TOTAL));
    EXPECT_EQ(g_game, nullptr);
}

// A joining player drills on open ice off the start area, where the host's
// own player could: the host's answer reaches him and his own human drills
// there. He walks off while he drills: the host's word at the end says
// leave, so he lifts the auger, leaves the new hole and walks on. At the
// next spot he drills and stays: the host's word lets him sit down and the
// hole view opens. Then the game is stopped: his results wait for him (20 s
// of a still pointer) before the lobby comes.
TEST_F(JoinPlayRoad, AJoiningPlayerDrillsWhereTheHostLetsHimAndHisResultsWait) {
    start_automatic_host();
    if (HasFatalFailure()) return;
    to_host_selection();
    if (HasFatalFailure()) return;
    join("Lahna");
    if (HasFatalFailure()) return;
    start_game_on_the_ice();
    if (HasFatalFailure()) return;
    human* own = g_ownHuman;
    ASSERT_NE(own, nullptr);

    walk_to_open_water();
    if (HasFatalFailure()) return;
    // Open water well away, where he may walk on to.
    FishPoint away{};
    bool found = false;
    for (int i = 0; i < 600 && !found; ++i)
        found = g_lake->random_water_point_near(&away, own->x, own->y, 1500, 3000) >= 0 &&
                !g_lake->in_start_area(g_game->startAreaIndex, away.x, away.y) &&
                g_lake->depth_at(away.x, away.y, true) >= 150 && nobody_near(away.x, away.y, 2500);
    ASSERT_TRUE(found);
    // The drill icon: the host takes the spot and answers, and only then
    // does the own human drill.
    drill_here();
    if (HasFatalFailure()) return;
    const int32_t drillX = own->x, drillY = own->y;
    const auto holes = [] {
        int32_t n = 0;
        for (const LakeAreaLists& lists : g_lake->areaLists)
            n += lists.holes.count;
        return n;
    };
    const int32_t holesBefore = holes();
    // A click on the ice while the auger turns: he goes once the hole is
    // done.
    ASSERT_EQ(own->request_walk(away.x, away.y), 1);
    frames(20);
    picture("join_drill_01_drilling.png");
    EXPECT_EQ(own->x, drillX) << "he drills where he stood";
    EXPECT_EQ(own->y, drillY);
    bool sat = false;
    const auto gone = [&] {
        sat = sat || g_appMode == APP_MODE_HOLE || own->current_move() == 24;
        return std::hypot(static_cast<double>(own->x) - drillX,
                          static_cast<double>(own->y) - drillY) > 500;
    };
    EXPECT_TRUE(frames_until(gone, 60))
        << "move " << own->current_move() << ", drilling stage " << own->drillStage
        << ", posture " << own->posture << "\n"
        << host_log();
    EXPECT_FALSE(sat) << "the host's word was leave: he never sat down";
    EXPECT_EQ(holes(), holesBefore + 1) << "the hole he left stays on the ice";
    ASSERT_TRUE(frames_until([&] { return own->current_move() == 5 && own->movementMode != 0; },
                             60));
    // The next spot: he drills, stays and the hole view opens; then back on
    // the ice.
    drill_and_sit("join_drill_02_hole.png");
    if (HasFatalFailure()) return;
    // The game is stopped; the client's results stay while the pointer
    // rests, then the lobby.
    say("/stop");
    ASSERT_TRUE(frames_until([&] { return running(MENU_RESULTS_TOTAL); }, 60)) << current();
    const auto shown = std::chrono::steady_clock::now();
    frames(20);
    picture("join_drill_03_results.png");
    ASSERT_TRUE(frames_until([&] { return !running(MENU_RESULTS_TOTAL); }, 40));
    const double stayed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    EXPECT_GE(stayed, 18.0) << "the results close only after 20 s of a still pointer";
    EXPECT_TRUE(frames_until([&] { return running(MENU_LAN_CLIENT_WAITING_GAME); }, 20))
        << current();
}

} // namespace
