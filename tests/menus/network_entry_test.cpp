// The network entry screen's decisions: where its menu stands by screen
// width and language, and where each item leads (the join kind noted, the
// list asked for only when a list service is set, creating a game through
// the name screen without a profile), and the records page the lobby's
// banner opens only for a plain host name or address.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/lobby/host_players_screens.h"
#include "menus/lobby/network_entry.h"
#include "menus/lobby/network_session.h"
#include "menus/lobby/waiting_screens.h"
#include "menus/online/host_list_menu_requests.h"
#include "netplay/game_client.h"
#include "online/http_request.h"
#include "ui/states/menu_states.h"

namespace {

TEST(NetworkEntry, TheMenuStandsByWidthAndLanguage) {
    EXPECT_EQ(network_entry_menu_x(1024, 2), 380);
    EXPECT_EQ(network_entry_menu_x(1024, 3), 380);
    EXPECT_EQ(network_entry_menu_x(1024, 1), 430);
    EXPECT_EQ(network_entry_menu_x(1920, 2), 1248);
    EXPECT_EQ(network_entry_menu_x(1280, 0), 832);
}

TEST(NetworkEntry, EachItemLeadsToItsScreen) {
    Settings settings;
    Settings* saved = g_settings;
    g_settings = &settings;
    http_request_client_create();
    // No list service: an internet join types the address, a local join
    // shows the (empty) list.
    EXPECT_EQ(network_entry_target(NETWORK_ITEM_JOIN), MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_TRUE(g_joinInternetGame);
    EXPECT_FALSE(g_joinLocalGame);
    EXPECT_EQ(lobby_back_target(), MENU_LAN_CLIENT_SELECT_HOST);
    EXPECT_EQ(network_entry_target(NETWORK_ITEM_JOIN_LOCAL), MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    EXPECT_FALSE(g_joinInternetGame);
    EXPECT_TRUE(g_joinLocalGame);
    EXPECT_EQ(lobby_back_target(), MENU_LAN_CLIENT_SELECT_TYPE);
    // With a list service the list is asked for through the waiting screen.
    std::snprintf(settings.services.netHost, SERVICE_TEXT_SIZE, "%s", "127.0.0.1");
    settings.services.netHostPort = 9;
    settings.services.serviceLocated = 1;
    EXPECT_EQ(network_entry_target(NETWORK_ITEM_JOIN), MENU_HTTP_CONNECT);
    EXPECT_EQ(g_httpRequest.successState, MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    EXPECT_EQ(g_httpRequest.failureState, MENU_LAN_CLIENT_SELECT_HOST);
    // Creating without a profile asks for a name first, then hosts.
    EXPECT_EQ(network_entry_target(NETWORK_ITEM_CREATE), MENU_SELECT_PLAYER);
    EXPECT_EQ(g_selectReturnState, MENU_LAN_SERVER_SELECT_PLAYERS);
    EXPECT_EQ(g_selectBackState, MENU_MULTI_PLAYER);
    EXPECT_EQ(network_entry_target(NETWORK_ITEM_BACK), MENU_MAIN);
    EXPECT_EQ(network_entry_target(0), -1);
    g_joinInternetGame = true;
    g_joinLocalGame = false;
    http_request_client_free();
    g_settings = saved;
}

TEST(NetworkEntry, TheRecordsPageNeedsAPlainHostAndAPort) {
    struct Case {
        const char* host;
        int32_t port;
        const char* page;
    } cases[] = {
        {"127.0.0.1", 4500, "http://127.0.0.1:4500/Records.html"},
        {"ice-host.example", 80, "http://ice-host.example:80/Records.html"},
        {"host;rm -rf", 4500, ""},
        {"host/../x", 4500, ""},
        {"host name", 4500, ""},
        {"127.0.0.1", 0, ""},
        {"127.0.0.1", 70000, ""},
        {"", 4500, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host_records_page(c.host, c.port), c.page) << c.host;
    EXPECT_EQ(lobby_tooltip_x(100, 50, 1024), 100);
    EXPECT_EQ(lobby_tooltip_x(1000, 50, 1024), 1024 - 50 - 15);
    EXPECT_EQ(lobby_button_gap(1024, 300), (1024 - 300 - 66) / 3);
    EXPECT_EQ(lobby_button_gap(1280, 300), (1280 - 300 - 66) / 4);
}

TEST(NetworkEntry, ATypedPasswordReachesTheClientCutToItsField) {
    GameClient client;
    join_password_to_client(&client, "abcdefghijklmnopqrst"); // 20 characters
    EXPECT_STREQ(client.gamePassword, "abcdefghijklmnopqrs");
    join_password_to_client(&client, "hauki");
    EXPECT_STREQ(client.gamePassword, "hauki");
    join_password_to_client(nullptr, "hauki"); // no client: nothing happens
}

} // namespace
