// Game after game on a host without a window: the real program hosts in a
// process and a data folder of its own, without the automatic host, and a
// joining player on the real frame loop comes in through the menus, after
// 20 seconds on his name screen. As the host's administrator he sets a
// lake, starts the game, drills on the ice, sits down at his hole as the
// host's word at the end of the drilling lets him, and stops it; both go
// through the results back to the lobby by themselves, and the next game
// starts the same way. A second program of the same machine under the same
// name is told the name is in use and the first player stays.
//
// The same with a host a guest creates from the menus of a program of its
// own (a forked copy of the test with a fresh data folder, driven through
// its menus and frame loop): the joining player's lobby lists who is there
// before anyone is selected, both see the same weather at the same moment,
// both drill and sit down at their holes, and both results screens show
// the same standings before the lobby; then a second game.

#include <poll.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/text_table.h"
#include "host_process.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "menu_host_road.h"
#include "menus/frontend/main_menus.h"
#include "menus/hosting/host_lobby.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_entry.h"
#include "menus/lobby/network_session.h"
#include "menus/lobby/waiting_screens.h"
#include "menus/results/results_screens.h"
#include "net/lan_server.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "network_road.h"
#include "people/human.h"
#include "platform/machine_id.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/message_pane.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

namespace {

// The host lobby's Chat item.
constexpr int HOST_CHAT_ITEM = 10;

class HostGamesRoad : public MenuHostRoad {
protected:
    // A lake every player has: the sample lake of the content.
    static std::string sample_lake() {
        for (int32_t i = 0; i < g_lakeList.count; ++i) {
            auto* e = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
            if (strncasecmp(e->fileName, "Haukilahti", 10) == 0) return e->displayName;
        }
        return "";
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
    // What each machine draws of the game's weather and lake: the info
    // pane's lines, the weather values and the lake's snow.
    static std::string weather_seen() {
        std::string out;
        for (const std::string& line : info_lines())
            out += line + "\n";
        if (g_game) {
            const WeatherState& w = g_game->weather;
            out += "weather " + std::to_string(w.temperature) + " " +
                   std::to_string(w.windStrength) + " " + std::to_string(w.windDirection) + " " +
                   std::to_string(w.cloudiness) + " " + std::to_string(w.precipitation) + " " +
                   std::to_string(w.weatherFlag) + " " + std::to_string(w.fog) + "\n";
        }
        if (g_lake) out += "snow " + std::to_string(g_lake->snowValue) + "\n";
        return out;
    }
    // The standings of the results screen as it shows them: place, name and
    // score of each row.
    static std::string standings_shown() {
        std::string out;
        scroll_menu* places = results_table_column(0);
        scroll_menu* names = results_table_column(1);
        scroll_menu* scores = results_table_column(2);
        if (!places || !names || !scores) return out;
        for (int i = 0; i < names->item_count(); ++i) {
            const auto text = [i](scroll_menu* m) {
                auto* item =
                    i < m->item_count() ? dynamic_cast<fontitem*>(m->get_item(i)) : nullptr;
                return item ? std::string(item->text) : std::string();
            };
            out += text(places) + " " + text(names) + " " + text(scores) + "\n";
        }
        return out;
    }


    // The hosting player's whole part, in the forked process: a guest in a
    // fresh data folder creates the network game from the menus, waits for
    // Lahna, and on the joining player's word selects both, draws a game
    // and starts it, shows its weather, drills, stops the game and writes
    // its standings; twice.
    void host_from_menus(int32_t port, int out, int in, const std::string& shared) override {
        open_host_from_menus(port, out, "/tmp/pv2_menuhost_XXXXXX");
        if (HasFatalFailure()) return;
        for (int game = 1; game <= 2; ++game) {
            SCOPED_TRACE("host, game " + std::to_string(game));
            ASSERT_TRUE(frames_until_byte(in, 'S', 120));
            // Both into the game, a game drawn from the host's lakes, and
            // the start from the chat screen.
            select_on_the_host("Isanta");
            select_on_the_host("Lahna");
            EXPECT_EQ(host_rows(g_hostSelectedTable),
                      (std::vector<std::string>{"Isanta", "Lahna"}));
            key(KEY_SPECIAL_BASE + 116); // F5: a random game
            frames(2);
            ASSERT_NE(g_gameServer->raceRecord(), nullptr);
            click_item(g_currentMenu, HOST_CHAT_ITEM);
            run_until(MENU_LAN_SERVER_CHAT);
            say("/start");
            frames(5);
            key(27);
            ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_ICE; }, 120))
                << "at " << current();
            // The weather the host draws, on the joining player's word.
            ASSERT_TRUE(frames_until_byte(in, 'W', 120));
            write_file_bytes(shared + "/host_weather_" + std::to_string(game), weather_seen());
            send_byte(out, 'w');
            if (game == 1) {
                picture("host_games_menu_host_ice.png");
                drill_and_sit("host_games_menu_host_hole.png");
                if (HasFatalFailure()) return;
            }
            // The host stops the game once the player is done; its results,
            // then its lobby.
            ASSERT_TRUE(frames_until_byte(in, 'T', 180));
            say("/stop");
            bool written = false;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (!running(MENU_LAN_SERVER_SELECT_PLAYERS) &&
                   std::chrono::steady_clock::now() < end && !HasFatalFailure()) {
                if (running(MENU_RESULTS_TOTAL) && !written) {
                    frames(20);
                    write_file_bytes(shared + "/host_standings_" + std::to_string(game),
                                     standings_shown());
                    if (game == 1) picture("host_games_menu_host_results.png");
                    send_byte(out, 'r');
                    written = true;
                    // The host reads until the player has read his.
                    ASSERT_TRUE(frames_until_byte(in, 'C', 120));
                }
                results_step();
            }
            ASSERT_TRUE(written) << "the host's results are shown";
            ASSERT_TRUE(running(MENU_LAN_SERVER_SELECT_PLAYERS)) << "at " << current();
        }
        ASSERT_TRUE(frames_until_byte(in, 'E', 120));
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
};

TEST_F(HostGamesRoad, AHostWithoutAWindowRunsOneGameAfterAnother) {
    start_host();
    if (HasFatalFailure()) return;
    to_host_selection();
    if (HasFatalFailure()) return;
    // The player reads the name screen for 20 seconds before he types: the
    // connection waits for him.
    join("Lahna", 20);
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
    // Before anyone is taken into the game the lobby's table lists who is
    // there, under "Waiting players:".
    const std::vector<std::string> waiting = {get_text(283), "Isanta", "Lahna"};
    EXPECT_TRUE(frames_until([&] { return lobby_rows() == waiting; }, 10))
        << testing::PrintToString(lobby_rows());
    frames(5);
    picture("host_games_00_lobby_waiting.png");
    say("/admin Vahti77");
    ASSERT_TRUE(frames_until([&] { return chat_shows("You have admin rights."); }, 10));
    const std::string lake = sample_lake();
    ASSERT_FALSE(lake.empty());

    for (int game = 1; game <= 2; ++game) {
        start_game(lake, game);
        if (HasFatalFailure()) return;
        frames(30);
        if (game == 1) picture("host_games_01_ice.png");
        // Once the start is given he drills on open ice, in each game: the
        // host's word at the end of the drilling comes, he sits down at his
        // hole and its view opens.
        const auto started = [] {
            return g_game &&
                   (g_game->countdown == COUNTDOWN_STARTED || g_game->countdown == COUNTDOWN_NONE);
        };
        ASSERT_TRUE(frames_until(started, 60));
        drill_and_sit(game == 1 ? "host_games_01_hole.png" : "host_games_03_hole.png");
        if (HasFatalFailure()) return;
        stop_game();
        if (HasFatalFailure()) return;
        if (game == 1) picture("host_games_02_lobby.png");
    }
}

TEST_F(HostGamesRoad, AGuestHostsFromTheMenusOfItsOwnProgramAndTwoGamesArePlayed) {
    const int32_t port = free_loopback_port();
    ASSERT_GT(port, 0);
    const std::string shared = home.path + "/shared";
    std::filesystem::create_directories(shared);
    HostProgram host;
    fork_host_program(port, shared, &host);
    if (HasFatalFailure()) return;
    const int in = host.in, out = host.out;

    to_host_selection();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frames_until_byte(in, 'R', 120)) << "the host listens";
    join(port, "Lahna", 20);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frames_until_byte(in, 'J', 60));
    // Nobody is selected yet: the lobby lists both under "Waiting players:".
    const std::vector<std::string> waiting = {get_text(283), "Isanta", "Lahna"};
    EXPECT_TRUE(frames_until([&] { return lobby_rows() == waiting; }, 10))
        << testing::PrintToString(lobby_rows());
    frames(5);
    picture("host_games_menu_01_lobby.png");

    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        send_byte(out, 'S');
        ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_ICE; }, 180))
            << "at " << current();
        ASSERT_NE(g_game, nullptr);
        ASSERT_NE(g_ownHuman, nullptr);
        const auto started = [] {
            return g_game &&
                   (g_game->countdown == COUNTDOWN_STARTED || g_game->countdown == COUNTDOWN_NONE);
        };
        ASSERT_TRUE(frames_until(started, 60));
        frames(10);
        // Both machines draw the same weather and lake at the same moment.
        send_byte(out, 'W');
        const std::string seen = weather_seen();
        ASSERT_TRUE(frames_until_byte(in, 'w', 60));
        EXPECT_EQ(read_file_bytes(shared + "/host_weather_" + std::to_string(game)), seen);
        EXPECT_NE(seen.find("weather"), std::string::npos) << seen;
        if (game == 1) {
            picture("host_games_menu_02_ice.png");
            // The host's word at the end of the drilling comes: he sits
            // down at his hole.
            drill_and_sit("host_games_menu_03_hole.png");
            if (HasFatalFailure()) return;
        }
        send_byte(out, 'T');
        // The results: the same standings as the host's screen, then the
        // lobby.
        bool compared = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!running(MENU_LAN_CLIENT_WAITING_GAME) && std::chrono::steady_clock::now() < end &&
               !HasFatalFailure()) {
            if (running(MENU_RESULTS_TOTAL) && !compared) {
                frames(20);
                ASSERT_TRUE(frames_until_byte(in, 'r', 60));
                const std::string mine = standings_shown();
                EXPECT_EQ(mine,
                          read_file_bytes(shared + "/host_standings_" + std::to_string(game)));
                EXPECT_NE(mine.find("Isanta"), std::string::npos) << mine;
                EXPECT_NE(mine.find("Lahna"), std::string::npos) << mine;
                if (game == 1) picture("host_games_menu_04_results.png");
                compared = true;
                send_byte(out, 'C');
            }
            results_step();
        }
        EXPECT_TRUE(compared) << "the results are shown";
        ASSERT_TRUE(running(MENU_LAN_CLIENT_WAITING_GAME)) << "at " << current();
    }
    host_ends_its_part(&host);
}

} // namespace
