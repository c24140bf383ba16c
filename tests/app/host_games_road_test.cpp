// Game after game on a host without a window: the real program hosts in a
// process and a data folder of its own, without the automatic host, and a
// joining player on the real frame loop comes in through the menus, after
// 20 seconds on his name screen. As the host's administrator he sets a
// lake, starts the game, plays on the ice and stops it; both sides go
// through the results back to the lobby by themselves, and the next game
// starts the same way. A second program of the same machine under the same
// name is told the name is in use and the first player stays.

#include <strings.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/text_table.h"
#include "host_process.h"
#include "join_host_process.h"
#include "join_road.h"
#include "lake/lake_file.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_session.h"
#include "menus/lobby/waiting_screens.h"
#include "menus/results/results_screens.h"
#include "netplay/game_client.h"
#include "people/human.h"
#include "platform/machine_id.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

namespace {

class HostGamesRoad : public JoinRoadBase {
protected:
    void TearDown() override {
        if (host_) EXPECT_EQ(host_->stop(), 0) << "the host ends in order";
        host_.reset();
        JoinRoadBase::TearDown();
    }

    void start_host() {
        host_ = std::make_unique<JoinHostProcess>(home.path + "/host");
        ASSERT_TRUE(host_->start("", {"-playername", "Isanta", "-adminpassword", "Vahti77"}))
            << host_->log();
    }
    // From the host selection to the lobby under the name.
    void join(const char* name) {
        type_host(host_->port(), "127.0.0.1");
        key(13);
        EXPECT_EQ(answer_message(), get_text(199) + std::string("| "));
        // The player reads the name screen for 20 seconds before he types:
        // the connection waits for him.
        run_until(MENU_SELECT_PLAYER);
        frames_until([] { return false; }, 20);
        ASSERT_TRUE(running(MENU_SELECT_PLAYER)) << "at " << current();
        ASSERT_NE(g_gameClient, nullptr);
        give_name(name);
        run_until(MENU_LAN_CLIENT_WAITING_GAME);
        ASSERT_NE(g_gameClient, nullptr);
        EXPECT_EQ(g_gameClient->connectionState, GAME_CLIENT_CONNECTED);
    }
    // A lake every player has: the sample lake of the content.
    static std::string sample_lake() {
        for (int32_t i = 0; i < g_lakeList.count; ++i) {
            auto* e = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
            if (strncasecmp(e->fileName, "Haukilahti", 10) == 0) return e->displayName;
        }
        return "";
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
    // Sets the lake once the host takes set-up commands again (it may still
    // show its results for a few seconds after the player left his),
    // starts the game and plays until the ice.
    void start_game(const std::string& lake, int number) {
        SCOPED_TRACE("game " + std::to_string(number));
        const std::string selected = "Lake " + lake + " selected";
        const int before = chat_count(selected);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (chat_count(selected) == before && std::chrono::steady_clock::now() < end &&
               !HasFatalFailure()) {
            say("/lake " + lake + ",1,1,1");
            frames_until([&] { return chat_count(selected) > before; }, 5);
        }
        ASSERT_GT(chat_count(selected), before) << "the host takes the lake\n" << chat_text();
        // The lobby names the lake as its location before anyone is
        // selected.
        const auto location = [] {
            return g_gameInfoPanel && g_gameInfoPanel->item_count() > 3
                       ? std::string(static_cast<fontitem*>(g_gameInfoPanel->get_item(3))->text)
                       : std::string();
        };
        EXPECT_TRUE(frames_until([&] { return location().rfind(lake, 0) == 0; }, 10))
            << "location " << location();
        // The hosting player and the joined one into the game: the lobby
        // lists both.
        say("/in 0");
        say("/in all");
        EXPECT_TRUE(frames_until(
            [] { return g_lobbyPlayersTable && g_lobbyPlayersTable->rowCount >= 2; }, 10));
        say("/start");
        ASSERT_TRUE(frames_until([&] { return running(MENU_LAN_CLIENT_LOADING_LAKE); }, 60))
            << "the host starts game " << number << " at " << current() << "\n"
            << chat_text();
        ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_ICE; }, 120))
            << "at " << current() << "\n"
            << host_->log();
        ASSERT_NE(g_game, nullptr);
        ASSERT_NE(g_ownHuman, nullptr);
    }
    // Stops the game from the ice and goes through the results, as a player
    // would, back to the lobby.
    void stop_game() {
        say("/stop");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        bool results = false;
        while (!running(MENU_LAN_CLIENT_WAITING_GAME) && std::chrono::steady_clock::now() < end &&
               !HasFatalFailure()) {
            if (running(MENU_RESULTS_TOTAL)) {
                results = true;
                frames(30);
                if (g_currentMenu && g_currentMenu->item_count() > 0) click_item(g_currentMenu, 0);
            } else {
                frame();
            }
        }
        EXPECT_TRUE(results) << "the results are shown";
        ASSERT_TRUE(running(MENU_LAN_CLIENT_WAITING_GAME)) << "at " << current();
        EXPECT_EQ(g_game, nullptr);
    }

    std::unique_ptr<JoinHostProcess> host_;
};

TEST_F(HostGamesRoad, AHostWithoutAWindowRunsOneGameAfterAnother) {
    start_host();
    if (HasFatalFailure()) return;
    to_host_selection();
    if (HasFatalFailure()) return;
    join("Lahna");
    if (HasFatalFailure()) return;
    // A second program of the same machine under the same name is told the
    // name is in use; the first player stays.
    {
        RemotePeer twin;
        ASSERT_TRUE(twin.connect(host_->port()));
        RegisterRequest request = twin.request("Lahna");
        request.machineId = platform::machine_id();
        twin.send(register_request_write(request), false, 0);
        std::vector<uint8_t> answer;
        ASSERT_TRUE(twin.await(REGISTER_RESP, &answer, 10000));
        RegisterResponse response;
        ASSERT_EQ(register_response_read(answer.data(), answer.size(), &response), MESSAGE_OK);
        EXPECT_EQ(response.type, static_cast<uint32_t>(REGISTER_NAME_IN_USE));
        frames(60);
        ASSERT_NE(g_gameClient, nullptr);
        EXPECT_EQ(g_gameClient->connectionState, GAME_CLIENT_CONNECTED);
        EXPECT_TRUE(running(MENU_LAN_CLIENT_WAITING_GAME));
    }
    say("/admin Vahti77");
    ASSERT_TRUE(frames_until([&] { return chat_shows("You have admin rights."); }, 10));
    const std::string lake = sample_lake();
    ASSERT_FALSE(lake.empty());

    for (int game = 1; game <= 2; ++game) {
        start_game(lake, game);
        if (HasFatalFailure()) return;
        frames(30);
        if (game == 1) picture("host_games_01_ice.png");
        stop_game();
        if (HasFatalFailure()) return;
        if (game == 1) picture("host_games_02_lobby.png");
    }
}

} // namespace
