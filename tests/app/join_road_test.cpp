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
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../netplay/host_test_support.h"
#include "../online/service_double.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/dyn_string.h"
#include "core/folders.h"
#include "core/net_host_address.h"
#include "core/sha1.h"
#include "core/text_table.h"
#include "join_road.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/question_dialog.h"
#include "menus/lobby/host_players_screens.h"
#include "menus/lobby/host_select_screens.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_entry.h"
#include "menus/lobby/network_session.h"
#include "menus/lobby/waiting_screens.h"
#include "netplay/game_client.h"
#include "online/host_list.h"
#include "online/host_list_requests.h"
#include "online/network_game_info.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/text/text_area.h"
#include "ui/widgets/table_view.h"

namespace {

class JoinRoad : public JoinRoadBase {
protected:
    void TearDown() override {
        host_.reset();
        std::error_code ec;
        std::filesystem::remove_all(hostFolder_, ec);
        JoinRoadBase::TearDown();
    }

    // A host on a loopback port the system picks; the frame loop below
    // ticks it once a frame.
    void start_host(const char* gamePassword = nullptr) {
        // A fresh folder: no ban list of an earlier host.
        hostFolder_ = home.root() + "/host";
        std::error_code ec;
        std::filesystem::remove_all(hostFolder_, ec);
        std::filesystem::create_directories(hostFolder_);
        host_ = std::make_unique<TestHost>(hostFolder_);
        host_->addLocalPlayer(0, "Isanta", 0, true, "");
        if (gamePassword) host_->setGamePassword(gamePassword);
        ASSERT_TRUE(host_->startAndWait());
    }
    void before_frame() override {
        if (host_ && !hostClosing_) host_->update();
    }
    bool host_has(const char* name) { return host_->findClientByName(name) != nullptr; }

    std::unique_ptr<TestHost> host_;
    std::string hostFolder_;
    std::atomic<bool> hostClosing_{false};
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

// The saved hosts: a hidden one is chosen by its name, one is removed, and
// an open one fills the address and port.
TEST_F(JoinRoad, SavedHostsAreChosenAndRemoved) {
    to_main_menu();
    if (HasFatalFailure()) return;
    g_settings->setFavouriteNetworkGame("10.1.2.3", 4600, "Lake house", 0);
    g_settings->setFavouriteNetworkGame("192.168.0.9", 4700, "Hidden cabin", 1);
    g_settings->commit();
    g_joinAddress.clear();
    to_host_selection_from_main();
    click_item(g_currentMenu, 3); // Address list
    run_until(MENU_LAN_CLIENT_HOST_LIST);
    ASSERT_NE(g_hostListTable, nullptr);
    ASSERT_EQ(g_hostListTable->rowCount, 2);
    EXPECT_EQ(table_cell_text(g_hostListTable, 1, 1), "...");
    EXPECT_EQ(g_lobbyButtonRow->get_item(1)->selectable, 0) << "OK waits for a chosen row";
    click_item(g_hostListTable->firstColumn(), 1);
    EXPECT_EQ(g_lobbyButtonRow->get_item(1)->selectable, 1);
    frames(3);
    picture("join_07_saved_hosts.png");
    click_item(g_lobbyButtonRow, 1); // OK
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_TRUE(g_joinHostNameShown);
    EXPECT_EQ(g_joinHostName, "Hidden cabin");
    EXPECT_EQ(g_settings->ServerTargetPort, 4700);
    frames(3);
    picture("join_08_hidden_host.png");

    click_item(g_currentMenu, 3);
    run_until(MENU_LAN_CLIENT_HOST_LIST);
    click_item(g_hostListTable->firstColumn(), 1);
    click_item(g_lobbyButtonRow, 2); // Remove
    ASSERT_NE(g_hostListTable, nullptr);
    EXPECT_EQ(g_hostListTable->rowCount, 1);
    EXPECT_EQ(g_settings->favourites.count, 1);
    EXPECT_EQ(g_settings->findFavourite("Hidden cabin"), nullptr);
    click_item(g_hostListTable->firstColumn(), 0);
    click_item(g_lobbyButtonRow, 1);
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_FALSE(g_joinHostNameShown);
    EXPECT_EQ(g_joinAddress, "10.1.2.3");
    EXPECT_EQ(g_settings->ServerTargetPort, 4600);
    ASSERT_NE(g_focusedTextArea, nullptr);
    EXPECT_EQ(g_focusedTextArea->text, "10.1.2.3");
}

// A host that announces extra game data: a lake file the player lacks. The
// registration goes on to the download screen, the file comes from the
// records service, and only a copy whose SHA-1 is the announced one is
// kept: the player then waits in the lobby. A copy that differs is refused
// and the player leaves the host.
TEST_F(JoinRoad, AnnouncedGameDataIsDownloadedAndCheckedBeforeTheLobby) {
    // The service answers after a second: the download screen shows a while.
    ServiceDouble services("delay", 1.0);
    ASSERT_GT(services.port, 0);
    const std::string announced = "Lake of the host, version 2";
    write_file_bytes(services.folder() + "/hostlake.lak", announced);
    DynString digest;
    ASSERT_TRUE(file_sha1_hex((services.folder() + "/hostlake.lak").c_str(), digest));
    const std::string sha1 = digest.text;
    to_main_menu();
    if (HasFatalFailure()) return;
    ServiceAddresses& s = g_settings->services;
    std::snprintf(s.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    s.netRecordsPort = services.port;
    const std::string copy = data_temp_path("/hostlake.lak");
    const struct {
        const char* served; // what the service gives for the file
        bool kept;
    } cases[] = {{"as announced", true}, {"changed on the way", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.served);
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        write_file_bytes(services.folder() + "/hostlake.lak",
                         c.kept ? announced : std::string("Another lake"));
        start_host();
        host_->textList = {{"lakes/hostlake.lak", "hostlake.lak", "hostlake.lak", sha1}};
        if (!running(MENU_LAN_CLIENT_SELECT_HOST)) to_host_selection_from_main();
        type_host(host_->port(), "127.0.0.1");
        key(13);
        EXPECT_EQ(answer_message(), get_text(199) + std::string("| "));
        give_name(c.kept ? "Lataaja" : "Toinen");
        run_until(MENU_HTTP_CONNECT);
        frames(20);
        if (c.kept) picture("join_13_download.png");
        if (c.kept) {
            run_until(MENU_LAN_CLIENT_WAITING_GAME);
            ASSERT_NE(g_gameClient, nullptr);
            EXPECT_EQ(read_file_bytes(copy), announced);
            ASSERT_NE(g_gameClient->findDownloadedFile("lakes/hostlake.lak"), nullptr);
            EXPECT_EQ(g_gameClient->findDownloadedFile("lakes/hostlake.lak"), copy);
            click_item(g_lobbyButtonRow, 0);
            run_until(MENU_QUESTION);
            key(13);
            run_until(MENU_SELECT_PLAYER);
            key(27);
        } else {
            // The wait screen asks whether to try again; no.
            run_until(MENU_QUESTION);
            frames(2);
            key(27);
            for (int i = 0; i < 4000 && !running(MENU_LAN_CLIENT_SELECT_HOST) &&
                            !running(MENU_SELECT_PLAYER) && !HasFatalFailure();
                 ++i)
                frame();
            EXPECT_FALSE(file_is_there(copy)) << "nothing of a changed file is kept";
            EXPECT_TRUE(passed_through(MENU_LAN_CLIENT_REGISTERING_OUT));
            EXPECT_TRUE(host_->hasLine("Toinen was not able to download")) << "the host is told";
            if (running(MENU_SELECT_PLAYER)) key(27);
        }
        run_until(MENU_LAN_CLIENT_SELECT_HOST);
        host_.reset();
    }
}

// The public list from the service double: sorted by a clicked header,
// a typed letter finds a host, Refresh asks again, and Join takes the
// chosen host's address and port on to connecting.
TEST_F(JoinRoad, ThePublicListSortsFindsRefreshesAndJoins) {
    ServiceDouble services("ok", 0.0);
    ASSERT_GT(services.port, 0);
    start_host();
    const int32_t closedPort = host_->port();
    host_.reset();
    to_main_menu();
    if (HasFatalFailure()) return;
    ServiceAddresses& s = g_settings->services;
    std::snprintf(s.netHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    s.netHostPort = services.port;
    std::snprintf(s.netHostPage, SERVICE_TEXT_SIZE, "%s",
                  "http://127.0.0.1/provetrki2/VT_hostlist/VT_hostlist.php");
    s.serviceLocated = 1;
    const struct {
        const char* name;
        const char* lake;
        int32_t port;
        const char* trusted; // a trusted records host is listed with records
    } hosts[] = {{"Ice bay", "Aapajarvi", closedPort, "0123abcd"},
                 {"alder point", "Keskijarvi", closedPort + 1, nullptr},
                 {"Birch cove", "Butjarvi", closedPort + 2, nullptr}};
    for (const auto& h : hosts) {
        HostList listing;
        listing.entry.setHostName(h.name);
        listing.entry.setLake(h.lake);
        listing.entry.setPort(h.port);
        if (h.trusted) listing.entry.trusted = h.trusted;
        for (int i = 0; i < 2000 && listing.state != HOST_LIST_IDLE && !HasFatalFailure(); ++i) {
            listing.step();
            frame();
        }
        ASSERT_EQ(listing.state, HOST_LIST_IDLE) << listing.statusText;
        listing.stop(); // the row stays listed
    }
    click_item(g_currentMenu, MAIN_ITEM_MULTI);
    run_until(MENU_MULTI_PLAYER);
    click_item(g_currentMenu, NETWORK_ITEM_JOIN);
    run_until(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    ASSERT_NE(g_hostListTable, nullptr);
    const auto names = [] {
        std::vector<std::string> out;
        for (int32_t r = 0; r < g_hostListTable->rowCount; ++r)
            out.push_back(table_cell_text(g_hostListTable, 0, r));
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"alder point", "Birch cove", "Ice bay"}));
    EXPECT_EQ(g_lobbyButtonRow->get_item(1)->selectable, 0) << "Join waits for a chosen row";
    frames(3);
    picture("join_09_public_hosts.png");

    // The lake column's header sorts by lake.
    TableView* t = g_hostListTable;
    click_at(t->x + t->leftPadding + t->columnX[1] + 10, t->y + 10);
    ASSERT_NE(g_hostListTable, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ice bay", "Birch cove", "alder point"}));

    // A typed letter finds the host whose name begins with it.
    key('a');
    ASSERT_NE(g_hostListTable, nullptr);
    auto* chosen = static_cast<NetworkGameInfo*>(g_hostListTable->chosenRowData());
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->hostName, "alder point");
    EXPECT_EQ(g_lobbyButtonRow->get_item(1)->selectable, 1);

    // Refresh asks the service again and comes back to the list.
    const size_t asked = services.count("list");
    click_item(g_lobbyButtonRow, 2);
    run_until(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    EXPECT_EQ(services.count("list"), asked + 1);

    click_item(g_hostListTable->firstColumn(), 0);
    ASSERT_NE(g_chosenHost, nullptr);
    EXPECT_STREQ(g_chosenHost->hostName, "Ice bay");
    EXPECT_EQ(g_chosenHost->records, 1) << "its host names a trusted account";
    EXPECT_FALSE(g_joinHostListsRecords);
    click_item(g_lobbyButtonRow, 1); // Join
    EXPECT_TRUE(g_joinHostListsRecords) << "a host listed with records gets the digests";
    EXPECT_EQ(answer_message(), get_text(200) + std::string("|") + get_text(201));
    EXPECT_EQ(g_settings->ServerTargetPort, closedPort) << "the chosen host's port";
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    fetched_host_list_clear();
}

// A signed-in player's account digests go to a host the public list shows
// with network records, and again when the player comes back to it as a
// saved host or by its address: the favourite keeps the word of the list
// and of the host's answer. A typed address of a host the list never
// vouched for gets none. The host in this process is a trusted records host
// of the same profile.
TEST_F(JoinRoad, ASavedRecordsHostGetsASignedInPlayersDigestsAsTheListDid) {
    ServiceDouble services("ok", 0.0);
    ASSERT_GT(services.port, 0);
    start_host();
    to_main_menu();
    if (HasFatalFailure()) return;
    CampaignPlayer* profile = g_settings->campaignManager->createPlayer();
    profile->setName("Pelaaja");
    profile->setMail("pelaaja@example.org");
    profile->accountPassword = "pala";
    profile->signInTexts[1] = "arvo";
    profile->accountState = ACCOUNT_SIGNED_IN;
    profile->trusted = 1;
    g_settings->campaignManager->selectPlayer(profile);
    ServiceAddresses& s = g_settings->services;
    std::snprintf(s.netHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    s.netHostPort = services.port;
    std::snprintf(s.netHostPage, SERVICE_TEXT_SIZE, "%s",
                  "http://127.0.0.1/provetrki2/VT_hostlist/VT_hostlist.php");
    s.serviceLocated = 1;
    // Only read by the reports at the end of a game: never asked here.
    std::snprintf(s.netRecordsHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    {
        HostList listing;
        listing.entry.setHostName("Isanta");
        listing.entry.setPort(host_->port());
        listing.entry.trusted = "0123abcd"; // listed with records
        for (int i = 0; i < 2000 && listing.state != HOST_LIST_IDLE && !HasFatalFailure(); ++i) {
            listing.step();
            frame();
        }
        ASSERT_EQ(listing.state, HOST_LIST_IDLE) << listing.statusText;
        listing.stop(); // the row stays listed
    }
    const std::string mailDigest = SHA1().hexDigestOfText("pelaaja@example.org");
    // Joined (a profile goes straight on to registering): what the host
    // took, then Quit back to the address.
    const auto join_and_leave = [&](const char* road) -> std::string {
        SCOPED_TRACE(road);
        EXPECT_EQ(answer_message(), get_text(199) + std::string("| "));
        run_until(MENU_LAN_CLIENT_WAITING_GAME);
        GameClientInfo* c = host_->findClientByName("Pelaaja");
        EXPECT_NE(c, nullptr);
        const std::string digest =
            c && c->profile.onlineState == ACCOUNT_SIGNED_IN ? c->profile.accountDigest : "";
        // The host's status has come: the host is saved.
        for (int i = 0; i < 400 && !g_settings->findFavourite("Isanta"); ++i)
            frame();
        click_item(g_lobbyButtonRow, 0);
        run_until(MENU_QUESTION);
        key(13);
        run_until(MENU_LAN_CLIENT_SELECT_HOST);
        EXPECT_FALSE(host_has("Pelaaja"));
        return digest;
    };

    // The entry goes to the public list; Cancel leads to the address.
    click_item(g_currentMenu, MAIN_ITEM_MULTI);
    run_until(MENU_MULTI_PLAYER);
    click_item(g_currentMenu, NETWORK_ITEM_JOIN);
    run_until(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    click_item(g_lobbyButtonRow, 0);
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    type_host(host_->port(), "127.0.0.1");
    key(13);
    EXPECT_EQ(join_and_leave("a typed address, never listed"), "");
    ASSERT_NE(g_settings->findFavourite("Isanta"), nullptr);
    EXPECT_EQ(g_settings->findFavourite("Isanta")->recordsHost, 0);

    click_item(g_currentMenu, 4); // Public hosts
    run_until(MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    ASSERT_NE(g_hostListTable, nullptr);
    ASSERT_EQ(g_hostListTable->rowCount, 1);
    click_item(g_hostListTable->firstColumn(), 0);
    ASSERT_NE(g_chosenHost, nullptr);
    EXPECT_EQ(g_chosenHost->records, 1);
    click_item(g_lobbyButtonRow, 1); // Join
    EXPECT_EQ(join_and_leave("the public list"), mailDigest);
    EXPECT_EQ(g_settings->findFavourite("Isanta")->recordsHost, 1)
        << "the list and the host's answer agree";

    click_item(g_currentMenu, 3); // Address list
    run_until(MENU_LAN_CLIENT_HOST_LIST);
    ASSERT_NE(g_hostListTable, nullptr);
    click_item(g_hostListTable->firstColumn(), 0);
    click_item(g_lobbyButtonRow, 1); // OK: back to the address, filled in
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_EQ(g_joinAddress, "127.0.0.1");
    key(13);
    EXPECT_EQ(join_and_leave("the saved host"), mailDigest);

    // The same host no longer reporting records: its answer says so, and
    // the favourite forgets it.
    s.netRecordsHost[0] = 0;
    key(13);
    EXPECT_EQ(join_and_leave("the saved host, records off"), mailDigest)
        << "the digests went before the answer";
    EXPECT_EQ(g_settings->findFavourite("Isanta")->recordsHost, 0);
    key(13);
    EXPECT_EQ(join_and_leave("the address again"), "");
    fetched_host_list_clear();
}

// Every refusal the host gives shows text 205 and the client's own text for
// it, then leads on: another name for a name in use, the address entry for
// the rest. A host that goes away under the lobby is reported with text 202.
TEST_F(JoinRoad, EveryRefusalShowsItsTextAndALostHostIsReported) {
    const struct {
        const char* name;
        const char* setUp; // "ban", "old", "new" or ""
        int32_t text;      // 0: the ban's own words
        int32_t next;
    } cases[] = {
        {"Isanta", "", 207, MENU_SELECT_PLAYER},
        {"Kiiski", "ban", 0, MENU_LAN_CLIENT_SELECT_HOST},
        {"Kiiski", "old", 208, MENU_LAN_CLIENT_SELECT_HOST},
        {"Kiiski", "new", 209, MENU_LAN_CLIENT_SELECT_HOST},
    };
    to_host_selection();
    if (HasFatalFailure()) return;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setUp[0] ? c.setUp : c.name);
        g_startOptions.hostMinClientVersion[0] = 0;
        start_host();
        const std::string setUp = c.setUp;
        if (setUp == "ban") host_->addBan("127.0.0.1", 10, "Kiiski", "", 0);
        if (setUp == "old")
            std::snprintf(g_startOptions.hostMinClientVersion,
                          sizeof g_startOptions.hostMinClientVersion, "v9.0.0");
        if (setUp == "new") host_->maxClientVersion = "v1.0.0";
        type_host(host_->port(), "127.0.0.1");
        key(13);
        EXPECT_EQ(answer_message(), get_text(199) + std::string("| "));
        give_name(c.name);
        const std::string told = answer_message();
        if (c.text)
            EXPECT_EQ(told, get_text(205) + std::string("|") + get_text(c.text));
        else
            EXPECT_TRUE(told == get_text(205) + std::string("|") +
                                    "Your address is banned on this host for 10 minutes." ||
                        told == get_text(205) + std::string("|") +
                                    "Your address is banned on this host for 9 minutes.")
                << told;
        run_until(c.next);
        if (c.next == MENU_SELECT_PLAYER) {
            EXPECT_NE(g_gameClient, nullptr) << "another name may register on the connection";
            key(27);
            run_until(MENU_LAN_CLIENT_SELECT_HOST);
        }
        EXPECT_EQ(g_gameClient, nullptr);
        host_.reset();
    }
    g_startOptions.hostMinClientVersion[0] = 0;

    start_host();
    type_host(host_->port(), "127.0.0.1");
    key(13);
    answer_message();
    give_name("Made");
    run_until(MENU_LAN_CLIENT_WAITING_GAME);
    // The host closes its game (on its own thread, as its deletion worker
    // does, while the player's frames run on): the lobby tells the
    // connection is lost.
    hostClosing_ = true;
    std::thread closing([this] { host_->closeGame(); });
    EXPECT_EQ(answer_message(), get_text(202) + std::string("| "));
    closing.join();
    hostClosing_ = false;
    host_.reset();
    run_until(MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_EQ(g_gameClient, nullptr);
}

// The host sets up a race and takes the player in: the lobby names the race
// and lists the participants. The host then starts loading: the player's
// program loads the race's lake, reports 100 to the host, and when the host
// goes back to its lobby the player is told so and waits in the lobby again.
TEST_F(JoinRoad, TheLobbyShowsTheRaceAndTheLakeLoadsWhenTheHostStarts) {
    start_host();
    to_host_selection();
    if (HasFatalFailure()) return;
    type_host(host_->port(), "127.0.0.1");
    key(13);
    answer_message();
    // The lake check before connecting has listed the lakes; the host has
    // the same installation.
    ASSERT_GT(g_lakeList.count, 0);
    auto* lakeEntry = static_cast<LakeListEntry*>(g_lakeList.itemAt(0));
    ASSERT_NE(lakeEntry, nullptr);
    host_->setHostLakes(g_lakeList);
    give_name("Lahna");
    run_until(MENU_LAN_CLIENT_WAITING_GAME);

    // Once the host has the player's answer to its challenge (with the
    // lakes), the player is taken into the game.
    GameClientInfo* player = host_->findClientByName("Lahna");
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 600 && !player->inGame; ++i) {
        host_->moveWaitingPlayersIn(0, 0);
        frame();
    }
    ASSERT_TRUE(player->inGame) << "compatible lakes " << player->compatibleLakes;
    host_->setRaceSetup(15, 1, 0, 9, 20, 30, lakeEntry->displayName,
                        (std::string("/") + lakeEntry->fileName).c_str(), lakeEntry->version, 1, 0);
    ASSERT_NE(host_->gameSetup(), nullptr);
    host_->refreshLobby(0);
    const auto lobby_lists = [] {
        return g_gameClient && g_gameClient->cup && g_gameClient->cup->raceCount() > 0 &&
               g_lobbyPlayersTable && g_lobbyPlayersTable->rowCount >= 2 && g_gameInfoPanel &&
               g_gameInfoPanel->item_count() == 6;
    };
    for (int i = 0; i < 600 && !lobby_lists(); ++i)
        frame();
    ASSERT_TRUE(lobby_lists()) << "cup " << (g_gameClient && g_gameClient->cup) << " rows "
                               << (g_lobbyPlayersTable ? g_lobbyPlayersTable->rowCount : -1)
                               << " lines "
                               << (g_gameInfoPanel ? g_gameInfoPanel->item_count() : -1);
    std::vector<std::string> names;
    for (int32_t r = 0; r < g_lobbyPlayersTable->rowCount; ++r)
        names.push_back(table_cell_text(g_lobbyPlayersTable, 0, r));
    EXPECT_NE(std::find(names.begin(), names.end(), "Lahna"), names.end());
    const std::string location = static_cast<fontitem*>(g_gameInfoPanel->get_item(3))->text;
    EXPECT_EQ(location.rfind(std::string(lakeEntry->displayName) + " (" + get_text(372) + ")", 0),
              0u)
        << location;
    EXPECT_EQ(static_cast<fontitem*>(g_gameInfoPanel->get_item(5))->text,
              std::string("15.1. 9:20"));
    EXPECT_EQ(g_lastLakePath, std::string("lakes/") + lakeEntry->fileName);
    frames(60);
    EXPECT_EQ(g_lobbyButtonRow->get_item(1)->selectable, 1) << "lake info with a lake";
    picture("join_10_lobby_race.png");

    host_->setGamePhase(1);
    host_->sendResetGame();
    run_until(MENU_LAN_CLIENT_LOADING_LAKE);
    frames(2);
    picture("join_11_loading.png");
    for (int i = 0; i < 4000 && !g_clientLakeReady && !HasFatalFailure(); ++i)
        frame();
    ASSERT_TRUE(g_clientLakeReady) << "the lake loaded";
    EXPECT_NE(g_lake, nullptr);
    ASSERT_NE(g_gameClient, nullptr);
    EXPECT_EQ(g_gameClient->lastProgressSent, 100) << "the host is told once it is done";
    frames(2);
    picture("join_12_loaded_waiting.png");

    // The host goes back to its lobby: the player is told and waits again.
    host_->setGamePhase(0);
    host_->sendAllClosedLake();
    EXPECT_EQ(answer_message(), get_text(248) + std::string("| "));
    run_until(MENU_LAN_CLIENT_WAITING_GAME);
    EXPECT_EQ(g_gameClient->connectionState, GAME_CLIENT_CONNECTED);
}

} // namespace
