// A joining player's road on the real frame loop, against a game host in
// the same process on loopback: the main menu's Multi player, the network
// entry, the address and port typed on the host selection, connecting, the
// player's name, registering, and the lobby, where the host's chat arrives
// and Quit leaves the host's list again. A host that asks for a game
// password sends the player to the password screen; a wrong one is told as
// such, the right one lets the player in. A host that is not there is
// reported, and Esc on the entry screen goes back to the main menu. Each
// screen is kept as a picture under the build folder.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../netplay/host_test_support.h"
#include "core/text_table.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/question_dialog.h"
#include "menus/lobby/host_players_screens.h"
#include "menus/lobby/host_select_screens.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_entry.h"
#include "menus/lobby/network_session.h"
#include "netplay/game_client.h"
#include "program_road.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/text/text_area.h"

namespace {

constexpr int SELECT_HOST_PORT_ITEM = 5;

class JoinRoad : public ProgramRoad {
protected:
    void TearDown() override {
        host_.reset();
        std::error_code ec;
        std::filesystem::remove_all(hostFolder_, ec);
        ProgramRoad::TearDown();
    }

    // A host on a loopback port the system picks; the frame loop below
    // ticks it once a frame.
    void start_host(const char* gamePassword = nullptr) {
        hostFolder_ = home.root() + "/host";
        std::filesystem::create_directories(hostFolder_);
        host_ = std::make_unique<TestHost>(hostFolder_);
        host_->addLocalPlayer(0, "Isanta", 0, true, "");
        if (gamePassword) host_->setGamePassword(gamePassword);
        ASSERT_TRUE(host_->startAndWait());
    }
    void frame() {
        if (host_) host_->update();
        ProgramRoad::frame();
        const int32_t id = current();
        if (trace_.empty() || trace_.back() != id) trace_.push_back(id);
    }
    bool passed_through(int32_t id) const {
        return std::find(trace_.begin(), trace_.end(), id) != trace_.end();
    }
    void key(int code) {
        key_queue_push(code, false);
        frame();
    }
    void type(const std::string& text) {
        for (char c : text)
            key_queue_push(static_cast<uint8_t>(c), false);
        frame();
    }
    void erase(int count) {
        for (int i = 0; i < count; ++i)
            key_queue_push(8, false);
        frame();
    }
    void run_until(int32_t id, int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            if (running(id)) return;
            frame();
            if (HasFatalFailure()) return;
        }
        FAIL() << "state " << id << " not reached; at " << current();
    }
    void to_main_menu() {
        start_program();
        if (HasFatalFailure()) return;
        frame();
        key(27);
        run_until(74);
        click_item(g_currentMenu, 0);
        run_until(MENU_MAIN);
    }
    // Main menu to the host selection by the entry screen's join item.
    void to_host_selection(const char* entryPicture = nullptr) {
        to_main_menu();
        if (HasFatalFailure()) return;
        ASSERT_EQ(g_currentMenu->get_item(MAIN_ITEM_MULTI)->selectable, 1)
            << "Multi player is enabled";
        click_item(g_currentMenu, MAIN_ITEM_MULTI);
        run_until(MENU_MULTI_PLAYER);
        frames(3);
        if (entryPicture) picture(entryPicture);
        click_item(g_currentMenu, NETWORK_ITEM_JOIN);
        // No host-list service is set: the join goes to the address entry.
        run_until(MENU_LAN_CLIENT_SELECT_HOST);
        frames(3);
    }
    // The port typed in the port box, then the address in the field.
    void type_host(int32_t port, const char* address, const char* picturePort = nullptr) {
        click_item(g_currentMenu, SELECT_HOST_PORT_ITEM);
        ASSERT_NE(g_portEntryBox, nullptr);
        ASSERT_TRUE(g_portEntryBox->shown);
        erase(6);
        type(std::to_string(port));
        if (picturePort) picture(picturePort);
        key(13);
        ASSERT_FALSE(g_portEntryBox->shown);
        EXPECT_EQ(g_settings->ServerTargetPort, port);
        erase(40);
        type(address);
        EXPECT_EQ(g_joinAddress, address);
    }
    // The answer of a message of the question dialog; its lines first.
    std::string answer_message() {
        run_until(MENU_QUESTION);
        frames(2);
        const std::string text = question_texts[0] + "|" + question_texts[1];
        key(13);
        return text;
    }
    // The name screen: the name typed and accepted.
    void give_name(const char* name) {
        run_until(MENU_SELECT_PLAYER);
        erase(60);
        type(name);
        key(13);
    }
    bool host_has(const char* name) {
        return host_->findClientByName(name) != nullptr;
    }

    std::unique_ptr<TestHost> host_;
    std::string hostFolder_;
    std::vector<int32_t> trace_;
};

TEST_F(JoinRoad, FromTheMainMenuToTheLobbyOfAHostByItsAddress) {
    start_host();
    to_host_selection("join_01_entry.png");
    if (HasFatalFailure()) return;
    picture("join_02_select_host.png");
    type_host(host_->port(), "127.0.0.1", "join_03_port.png");
    key(13);
    EXPECT_EQ(std::string(g_settings->ServerName), "127.0.0.1");
    // Connected: the message, then the name (no profile is chosen).
    EXPECT_EQ(answer_message(), get_text(199) + std::string("| "));
    give_name("Pelaaja");
    run_until(MENU_LAN_CLIENT_WAITING_GAME);
    ASSERT_NE(g_gameClient, nullptr);
    EXPECT_EQ(g_gameClient->connectionState, GAME_CLIENT_CONNECTED);
    EXPECT_TRUE(host_has("Pelaaja"));
    EXPECT_NE(g_lobbyButtonRow, nullptr);
    EXPECT_NE(g_gameInfoPanel, nullptr);
    EXPECT_EQ(g_lobbyButtonRow->get_item(1)->selectable, 0) << "no lake info before game data";

    // The host's chat reaches the lobby's chat pane.
    host_->sendHostChat("Tervetuloa jaalle");
    const auto pane_shows = [] {
        if (!g_hud || !g_hud->chatPaneView) return false;
        for (const auto& line : g_hud->chatPaneView->lines)
            if (line->text.find("Tervetuloa jaalle") != std::string::npos) return true;
        return false;
    };
    for (int i = 0; i < 400 && !pane_shows(); ++i)
        frame();
    EXPECT_TRUE(pane_shows());
    frames(120);
    picture("join_04_lobby.png");

    // Quit asks, then leaves the host's list and goes back to the address.
    click_item(g_lobbyButtonRow, 0);
    run_until(MENU_QUESTION);
    EXPECT_EQ(question_texts[0], get_text(289));
    key(13);
    run_until(MENU_SELECT_PLAYER);
    EXPECT_TRUE(passed_through(MENU_LAN_CLIENT_REGISTERING_OUT));
    EXPECT_FALSE(host_has("Pelaaja")) << "the player left the host's list";
    key(27);
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_EQ(g_gameClient, nullptr);
}

TEST_F(JoinRoad, AGamePasswordIsAskedForAndAWrongOneTold) {
    start_host("hauki");
    to_host_selection();
    if (HasFatalFailure()) return;
    type_host(host_->port(), "127.0.0.1");
    key(13);
    EXPECT_EQ(answer_message(), get_text(199) + std::string("| "));
    give_name("Ahven");
    // Refused for the password: straight to the password screen.
    run_until(MENU_LAN_CLIENT_PASSWORD);
    frames(2);
    ASSERT_NE(g_focusedTextArea, nullptr);
    EXPECT_TRUE(g_focusedTextArea->password);
    g_joinPassword.clear();
    type("kuha");
    EXPECT_EQ(g_joinPassword, "kuha");
    EXPECT_EQ(g_focusedTextArea->shownText().find("kuha"), std::string::npos)
        << "the typed password is masked";
    picture("join_06_password.png");
    key(13);
    EXPECT_EQ(answer_message(), get_text(205) + std::string("|") + get_text(195));
    run_until(MENU_LAN_CLIENT_PASSWORD);
    EXPECT_EQ(g_joinPassword, "kuha") << "the text stays for another try";
    erase(10);
    type("hauki");
    key(13);
    run_until(MENU_LAN_CLIENT_WAITING_GAME);
    EXPECT_TRUE(host_has("Ahven"));
    EXPECT_EQ(read_file_bytes(home.logPath()).find("hauki"), std::string::npos)
        << "the password reaches no log";
}

TEST_F(JoinRoad, AnAddressWithoutAHostIsReportedAndEscLeadsBackOut) {
    // A port a host listened on a moment ago: nothing answers there now.
    start_host();
    const int32_t port = host_->port();
    host_.reset();
    to_host_selection();
    if (HasFatalFailure()) return;
    type_host(port, "127.0.0.1");
    key(13);
    EXPECT_EQ(answer_message(), get_text(200) + std::string("|") + get_text(201));
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_EQ(g_gameClient, nullptr);
    key(27);
    run_until(MENU_MULTI_PLAYER);
    key(27);
    run_until(MENU_MAIN);
}

} // namespace
