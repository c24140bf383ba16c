// Hosting from the menus, played through the program's frame loop on an
// offscreen window: started as an automatic host from the command line, the
// program opens the host lobby, which makes the game host; real peers join
// over loopback, and the lobby, the player info, the chat screen and the
// competition's set-up screens are driven with the pointer and keys.

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "host/game_client_info.h"
#include "host_process.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/game_type_select.h"
#include "menus/frontend/lake_list_menu.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/question_dialog.h"
#include "menus/hosting/host_loading_screen.h"
#include "menus/hosting/host_lobby.h"
#include "menus/hosting/host_player_info.h"
#include "menus/hosting/host_player_select.h"
#include "menus/lobby/network_entry.h"
#include "netplay/game_server.h"
#include "program_road.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

namespace {

constexpr int SELECT = 1, REMOVE = 2, INFO = 3, CONTINUE = 9, CHAT = 10;
// The lake screen's Chat item while hosting on a narrow screen.
constexpr int LAKE_SCREEN_CHAT = 16;

class HostingRoad : public ProgramRoad {
protected:
    void TearDown() override {
        g_fixedStepMode = 0;
        g_fixedStepMs = 0;
        ProgramRoad::TearDown();
    }

    // The program started with -host -nopublic -playername Host on a port
    // of its own, up to the host lobby.
    void start_host(const std::string& extraSettings = "",
                    const std::string& resolution = "640x480") {
        port_ = free_loopback_port();
        ASSERT_GT(port_, 0);
        const std::string path = static_path("/settings.dat");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        write_file_bytes(path, "Resolution = " + resolution + "\r\nLanguage = EN\r\nServerPort = " +
                                   std::to_string(port_) + "\r\n" + extraSettings);
        g_startOptions.autoHost = 1;
        g_startOptions.publicHostList = 0;
        std::snprintf(g_startOptions.hostPlayerName, sizeof g_startOptions.hostPlayerName, "Host");
        start_program();
        if (HasFatalFailure()) return;
        run_until(MENU_LAN_SERVER_SELECT_PLAYERS);
        ASSERT_NE(g_gameServer, nullptr);
        ASSERT_TRUE(wait_until([&] {
            frame();
            return g_gameServer->lanServer()->boundPort.load() == port_;
        }));
    }

    static std::vector<std::string> rows(TableView* t) {
        std::vector<std::string> out;
        if (!t || !t->firstColumn()) return out;
        for (int i = 0; i < t->firstColumn()->item_count(); ++i)
            out.push_back(static_cast<fontitem*>(t->firstColumn()->get_item(i))->text);
        return out;
    }
    static int row_of(TableView* t, const std::string& text) {
        const std::vector<std::string> all = rows(t);
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == text) return static_cast<int>(i);
        return -1;
    }
    void click_row(TableView* t, const std::string& text) {
        const int row = row_of(t, text);
        ASSERT_GE(row, 0) << text;
        click_item(t->firstColumn(), row);
    }
    std::string item_text(int index) {
        auto* item = dynamic_cast<fontitem*>(g_currentMenu->get_item(index));
        return item ? item->text : "";
    }
    bool selectable(int index) { return g_currentMenu->get_item(index)->selectable != 0; }

    // A peer from 127.0.0.from joins while the frames run; it has the
    // hosting player's lakes unless it was given its own.
    void join(HostPeer& peer, const char* name, int from) {
        if (peer.lakes.empty())
            for (const ClientLake& lake : g_gameServer->getHostPlayer()->lakes)
                peer.lakes.push_back({lake.name, lake.version});
        ASSERT_TRUE(peer.connect(port_, from));
        ASSERT_TRUE(peer.join(*g_gameServer, name));
        frames(3);
    }
    // Frames until the peer has a chat line from the sender; its text.
    std::string heard(HostPeer& peer, const std::string& sender, int limit = 400) {
        for (int i = 0; i < limit && !HasFatalFailure(); ++i) {
            frame();
            peer.drain();
            for (const PublicChat& line : peer.chats()) {
                heardLines.push_back(line.name + "|" + line.text);
                if (line.name == sender) return line.text;
            }
        }
        return "";
    }

    // From the lobby, the hosting player into the game and on to the lake
    // screen.
    void to_lake_screen() {
        click_row(g_hostAvailableTable, "Host");
        click_item(g_currentMenu, SELECT);
        frames(2);
        click_item(g_currentMenu, CONTINUE);
        run_until(MENU_SELECT_LAKE);
    }

    // The normal colour the Chat item has in each of the frames.
    std::vector<uint32_t> chat_colours(int item, int count) {
        std::vector<uint32_t> out;
        for (int i = 0; i < count && !HasFatalFailure(); ++i) {
            frame();
            auto* chat = dynamic_cast<fontitem*>(g_currentMenu->get_item(item));
            if (chat) out.push_back(chat->normalColour);
        }
        return out;
    }

    // A sum over a square of the back buffer around (x, y).
    static uint64_t region_sum(int32_t x, int32_t y, int32_t half = 40) {
        void* memory = nullptr;
        int32_t pitch = 0, width = 0, height = 0;
        if (!lock_back_buffer(&memory, &pitch, &width, &height)) return 0;
        const auto* pixels = static_cast<const uint8_t*>(memory);
        uint64_t sum = 0;
        for (int32_t py = std::max(0, y - half); py < std::min(height, y + half); ++py)
            for (int32_t px = std::max(0, x - half); px < std::min(width, x + half); ++px)
                sum += pcx_pixels::load16(pixels + int64_t{py} * pitch + px * 2) * (px + 1);
        unlock_back_buffer();
        return sum;
    }

    int port_ = 0;
    std::vector<std::string> heardLines;
};

// The runs of equal values: each value with how many frames it lasted.
std::vector<std::pair<uint32_t, int>> runs_of(const std::vector<uint32_t>& values) {
    std::vector<std::pair<uint32_t, int>> out;
    for (uint32_t v : values) {
        if (out.empty() || out.back().first != v)
            out.push_back({v, 1});
        else
            ++out.back().second;
    }
    return out;
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(HostingRoad, TheLobbyMovesBotsAndPlayersAndShowsAPlayersDetails) {
    start_host();
    if (HasFatalFailure()) return;
    frames(2);
    // The hosting player and the three computer templates wait; nobody is in.
    // The rows fit their columns whole.
    EXPECT_EQ(rows(g_hostAvailableTable),
              (std::vector<std::string>{"Host", "Computer (hard)", "Computer (medium)",
                                        "Computer (easy)"}));
    EXPECT_TRUE(rows(g_hostSelectedTable).empty());
    const std::string limit = std::to_string(host_max_players());
    EXPECT_EQ(std::string(g_hostSelectedTable->headerTexts[0]), "Selected: (0/" + limit + ")");
    EXPECT_FALSE(selectable(INFO));

    // A template chosen twice gives two bots and stays available.
    click_row(g_hostAvailableTable, "Computer (hard)");
    click_item(g_currentMenu, SELECT);
    click_item(g_currentMenu, SELECT);
    frames(2);
    EXPECT_EQ(rows(g_hostSelectedTable),
              (std::vector<std::string>{"*** Computer (hard)", "*** Computer (hard)"}));
    EXPECT_NE(row_of(g_hostAvailableTable, "Computer (hard)"), -1);
    EXPECT_EQ(std::string(g_hostSelectedTable->headerTexts[0]), "Selected: (2/" + limit + ")");

    // Ahven has the first lake in an older version, the second as the host
    // has it, and no other.
    const std::vector<ClientLake>& hostLakes = g_gameServer->getHostPlayer()->lakes;
    ASSERT_GE(hostLakes.size(), 3u);
    HostPeer ahven;
    ahven.lakes = {{hostLakes[0].name, hostLakes[0].version - 0.1},
                   {hostLakes[1].name, hostLakes[1].version}};
    join(ahven, "Ahven", 2);
    if (HasFatalFailure()) return;
    ASSERT_NE(row_of(g_hostAvailableTable, "Ahven"), -1);
    click_row(g_hostAvailableTable, "Ahven");
    frame();
    EXPECT_TRUE(selectable(INFO));
    picture("hosting_lobby.png");

    click_item(g_currentMenu, INFO);
    run_until(MENU_LAN_SERVER_PLAYER_INFO);
    frames(2);
    EXPECT_EQ(item_text(0), "Ahven");
    EXPECT_EQ(item_text(7), "127.0.0.2");
    EXPECT_EQ(item_text(9), "?");
    EXPECT_EQ(item_text(10), "0 min");
    TableView* lakes = g_hostPlayerInfoTable;
    ASSERT_NE(lakes, nullptr);
    char older[40], same[40];
    std::snprintf(older, sizeof older, "%.2g(<)", hostLakes[0].version - 0.1);
    std::snprintf(same, sizeof same, "%.2g", hostLakes[1].version);
    auto cell = [&](int row) {
        return std::string(static_cast<fontitem*>(lakes->columns[1]->get_item(row))->text);
    };
    EXPECT_EQ(cell(0), older);
    EXPECT_EQ(cell(1), same);
    EXPECT_EQ(cell(2), "(-)");
    picture("hosting_player_info.png");
    // The player leaves: the screen goes back to the lobby by itself.
    ahven.raw.close();
    run_until(MENU_LAN_SERVER_SELECT_PLAYERS, 2000);
    frames(3);
    EXPECT_EQ(row_of(g_hostAvailableTable, "Ahven"), -1);

    // One bot goes out again.
    click_row(g_hostSelectedTable, "*** Computer (hard)");
    frame();
    EXPECT_TRUE(selectable(REMOVE));
    click_item(g_currentMenu, REMOVE);
    frames(2);
    EXPECT_EQ(rows(g_hostSelectedTable), (std::vector<std::string>{"*** Computer (hard)"}));

    // With the hosting player in, the set-up goes on to the lake screen,
    // which keeps the host running and opens the host's chat and back.
    EXPECT_FALSE(selectable(CONTINUE));
    click_row(g_hostAvailableTable, "Host");
    click_item(g_currentMenu, SELECT);
    frames(2);
    EXPECT_TRUE(selectable(CONTINUE));
    click_item(g_currentMenu, CONTINUE);
    run_until(MENU_SELECT_LAKE);
    // The set-up has left the lobby: lobby commands wait for its return.
    EXPECT_FALSE(g_gameServer->isInLobby());
    click_item(g_currentMenu, LAKE_SCREEN_CHAT);
    run_until(MENU_LAN_SERVER_CHAT);
    key(27);
    run_until(MENU_SELECT_LAKE);
}

TEST_F(HostingRoad, TheChatScreenStepsTheHostAndSendsWhatTheHostTypes) {
    start_host();
    if (HasFatalFailure()) return;
    HostPeer kiiski;
    join(kiiski, "Kiiski", 3);
    if (HasFatalFailure()) return;
    click_item(g_currentMenu, CHAT);
    run_until(MENU_LAN_SERVER_CHAT);
    // The host keeps running under the screen: a player's line reaches it.
    ASSERT_TRUE(kiiski.chat("terve isanta"));
    frames(20);
    for (char c : std::string("moi kaikki"))
        key_queue_push(static_cast<unsigned char>(c), false);
    key(13);
    EXPECT_EQ(heard(kiiski, "Host"), "moi kaikki");
    // Both lines come to the screen's chat pane, the player's under his
    // registered name.
    auto pane_has = [](const std::string& part) {
        for (const auto& line : g_hud->chatPaneView->lines)
            if (line->text.find(part) != std::string::npos) return true;
        return false;
    };
    for (int i = 0; i < 2000 && !(pane_has("moi kaikki") && pane_has("terve isanta")); ++i)
        frame();
    EXPECT_TRUE(pane_has("Kiiski"));
    EXPECT_TRUE(pane_has("terve isanta"));
    EXPECT_TRUE(pane_has("moi kaikki"));
    frames(200);
    picture("hosting_chat.png");
    // /cls empties the pane on the next frame and answers nothing; what is
    // said after it shows again.
    for (char c : std::string("/cls"))
        key_queue_push(static_cast<unsigned char>(c), false);
    key(13);
    frames(3);
    EXPECT_TRUE(g_hud->chatPaneView->lines.empty());
    EXPECT_EQ(g_gameServer->chatQueueSize(), 0u);
    ASSERT_TRUE(kiiski.chat("taas puhdasta"));
    for (int i = 0; i < 2000 && !pane_has("taas puhdasta"); ++i)
        frame();
    EXPECT_TRUE(pane_has("taas puhdasta"));
    EXPECT_FALSE(pane_has("terve isanta"));
    EXPECT_FALSE(pane_has("/cls"));
    // The message statistics: switched on, a line from the player, and the
    // figures in the pane under the command.
    auto type = [&](const std::string& line) {
        for (char c : line)
            key_queue_push(static_cast<unsigned char>(c), false);
        key(13);
    };
    type("/lanstats on");
    for (int i = 0; i < 200 && !pane_has("Lan message stats logging is ON (by Host)."); ++i)
        frame();
    EXPECT_TRUE(pane_has("Lan message stats logging is ON (by Host)."));
    ASSERT_TRUE(kiiski.chat("tilastoja"));
    for (int i = 0; i < 2000 && !pane_has("tilastoja"); ++i)
        frame();
    type("/lanstats");
    for (int i = 0; i < 200 && !pane_has("[16] in 1 ("); ++i)
        frame();
    EXPECT_TRUE(pane_has("[16] in 1 ("));
    frames(100);
    picture("hosting_chat_lanstats.png");
    key(27);
    run_until(MENU_LAN_SERVER_SELECT_PLAYERS);
}

// The menus' chat input wraps a long line onto up to three lines and shows
// what is typed in yellow; the pane's scroll bar has the menus' greys.
TEST_F(HostingRoad, TheMenuChatInputWrapsInYellow) {
    start_host();
    if (HasFatalFailure()) return;
    click_item(g_currentMenu, CHAT);
    run_until(MENU_LAN_SERVER_CHAT);
    ASSERT_NE(g_hud, nullptr);
    TextArea* input = g_hud->chatInputField.get();
    const std::string line(70, 'w');
    for (char c : line)
        key_queue_push(static_cast<unsigned char>(c), false);
    frames(5);
    picture("hosting_chat_typed.png");
    const std::string typed = input->text;
    EXPECT_NE(typed.find('\n'), std::string::npos) << "wrapped: " << typed;
    EXPECT_EQ(std::count(typed.begin(), typed.end(), 'w'), 70);
    EXPECT_LE(input->lineCount(), 3);
    // Yellow letters in the field, none in the old dark red.
    int yellow = 0, red = 0;
    int32_t width = 0;
    const std::vector<uint16_t> pixels = back_buffer_pixels(&width);
    for (int32_t y = input->y; y < input->y + 3 * 20 && y < settings_screen_height(); ++y)
        for (int32_t x = input->x; x < input->x + input->width && x < width; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y) * width + x];
            const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
            if (r > 190 && g > 190 && b < 140) ++yellow;
            if (r > 130 && r < 180 && g < 70 && b < 70) ++red;
        }
    EXPECT_GT(yellow, 50);
    EXPECT_EQ(red, 0);
    ASSERT_NE(g_hud->chatPaneView->bar, nullptr);
    EXPECT_EQ(g_hud->chatPaneView->bar->thumbColour, 0x969696u);
    EXPECT_EQ(g_hud->chatPaneView->bar->trackLineColourH, 0x505050u);
    EXPECT_EQ(g_hud->chatPaneView->bar->trackLineColourV, 0x505050u);
}

TEST_F(HostingRoad, TheHostNeverOffersTheLakesBarredInNetworkGames) {
    setenv("PV2_ADMIN_PASSWORD", "Kalavesi", 1);
    start_host();
    unsetenv("PV2_ADMIN_PASSWORD");
    if (HasFatalFailure()) return;
    // The player has every lake of the installation, the two prize lakes
    // of the challenge among them.
    HostPeer ahven;
    std::vector<std::string> prizeLakes;
    for (int32_t i = 0; i < g_lakeList.count; ++i) {
        auto* lake = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
        ahven.lakes.push_back({lake->displayName, lake->version});
        const std::string name = lake->displayName;
        if (name.rfind("Matojoki", 0) == 0 ||
            name.rfind("Ven", 0) == 0 && name.find("inlampi") == 4)
            prizeLakes.push_back(name);
    }
    ASSERT_EQ(prizeLakes.size(), 2u);
    join(ahven, "Ahven", 2);
    if (HasFatalFailure()) return;
    std::vector<std::string> offered;
    for (const ClientLake& lake : g_gameServer->getHostPlayer()->lakes)
        offered.push_back(lake.name);
    EXPECT_EQ(offered.size(), static_cast<size_t>(g_lakeList.count) - 2);
    for (const std::string& prize : prizeLakes)
        EXPECT_EQ(std::find(offered.begin(), offered.end(), prize), offered.end()) << prize;

    // Neither can be asked for by name, and the list shows neither.
    auto ask = [&](const std::string& line) {
        frames(40);                   // not a flood
        ahven.chat(line, "Ahven", 1); // a command line
        std::string answer;
        for (int i = 0; i < 400 && answer.empty() && !HasFatalFailure(); ++i) {
            frame();
            ahven.drain();
            for (const PublicChat& l : ahven.chats())
                if (l.kind == 1) answer = l.text;
        }
        return answer;
    };
    ASSERT_EQ(ask("/admin Kalavesi"), "You have admin rights.");
    const std::string list = ask("/lake ?");
    ASSERT_EQ(list.rfind("Lakes: ", 0), 0u) << list;
    EXPECT_NE(list.find(offered.front()), std::string::npos) << list;
    for (const std::string& prize : prizeLakes) {
        EXPECT_EQ(list.find(prize), std::string::npos) << list;
        EXPECT_EQ(ask("/lake " + prize), "No matching lake found (" + prize + ")");
    }
    const std::string chosen = ask("/lake " + offered.front());
    EXPECT_EQ(chosen, "Lake " + offered.front() + " selected.");
}

TEST_F(HostingRoad, TheLakeScreenStartsFromTheRaceTheHostHolds) {
    start_host();
    if (HasFatalFailure()) return;
    key(KEY_SPECIAL_BASE + 116); // F5: a random game
    frames(2);
    const CupRace* race = g_gameServer->raceRecord();
    ASSERT_NE(race, nullptr);
    const std::string lake = race->lakeDisplayName;
    const int32_t season = g_gameServer->seasonIndex;
    ASSERT_GE(season, 0);
    // Another lake and season were chosen on the lake screen before.
    std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s", "Meri");
    g_seasonIndex = (season + 1) % 3;
    to_lake_screen();
    if (HasFatalFailure()) return;
    frames(2);
    EXPECT_EQ(std::string(g_lastChosenLakeName), lake);
    EXPECT_EQ(g_seasonIndex, season);
    EXPECT_EQ(g_currentMenu->get_item(season)->selectable, 0); // the chosen season
    EXPECT_TRUE(selectable(15));                               // Start...
    picture("hosting_lake_race.png");
}

TEST_F(HostingRoad, TheSetUpScreensBlinkTheChatItemOnUnreadLinesAndLeaveOnTheCountdown) {
    start_host();
    if (HasFatalFailure()) return;
    HostPeer kiiski;
    join(kiiski, "Kiiski", 3);
    if (HasFatalFailure()) return;
    to_lake_screen();
    if (HasFatalFailure()) return;
    // Every frame is 100 ms of game clock.
    g_fixedStepMode = 1;
    g_fixedStepMs = 100;
    // The join notice waits unread: the item blinks every 500 ms.
    const std::vector<std::pair<uint32_t, int>> blinking =
        runs_of(chat_colours(LAKE_SCREEN_CHAT, 32));
    ASSERT_GE(blinking.size(), 4u);
    for (size_t i = 1; i + 1 < blinking.size(); ++i) {
        EXPECT_EQ(blinking[i].second, 5) << i;
        EXPECT_TRUE(blinking[i].first == 0xFF6464 || blinking[i].first == 0xCEE8FF)
            << std::hex << blinking[i].first;
        EXPECT_NE(blinking[i].first, blinking[i - 1].first);
    }
    // The chat screen reads the lines: back on the lake screen the item
    // stays plain, until the player says something.
    click_item(g_currentMenu, LAKE_SCREEN_CHAT);
    run_until(MENU_LAN_SERVER_CHAT);
    frames(3);
    key(27);
    run_until(MENU_SELECT_LAKE);
    EXPECT_EQ(runs_of(chat_colours(LAKE_SCREEN_CHAT, 15)),
              (std::vector<std::pair<uint32_t, int>>{{0xCEE8FF, 15}}));
    ASSERT_TRUE(kiiski.chat("tuleeko kisa"));
    point_at(200, 100); // off the item, which shows its hover colour else
    std::vector<uint32_t> after;
    while (after.size() < 20 && (after.empty() || after.back() != 0xFF6464u))
        after.push_back(chat_colours(LAKE_SCREEN_CHAT, 1).at(0));
    EXPECT_EQ(after.back(), 0xFF6464u);
    picture("hosting_lake_narrow.png");

    // The game-type screen blinks its own Chat item alike.
    click_item(g_lakeListMenu, 0);
    click_item(g_currentMenu, 15); // Start...
    run_until(MENU_SELECT_GAME_TYPE);
    const std::vector<uint32_t> typeColours = chat_colours(3, 20);
    EXPECT_NE(std::find(typeColours.begin(), typeColours.end(), 0xFF6464u), typeColours.end());
    EXPECT_NE(std::find(typeColours.begin(), typeColours.end(), 0xCEE8FFu), typeColours.end());
    key(27);
    run_until(MENU_SELECT_LAKE);

    // A start countdown on the host takes the hosting player back to the
    // lobby with the set-up left unfinished.
    g_gameServer->startCountdown(30);
    run_until(MENU_LAN_SERVER_SELECT_PLAYERS, 50);
    EXPECT_EQ(g_setupComplete, 0);
    EXPECT_EQ(g_lakeScreenKept, 0);
}

TEST_F(HostingRoad, AWideHostShowsThePreviewOverTheChatOnlyFromTheListAndAHalfTypeTable) {
    start_host("", "1280x720");
    if (HasFatalFailure()) return;
    to_lake_screen();
    if (HasFatalFailure()) return;
    ASSERT_NE(g_lakeListMenu, nullptr);
    click_item(g_lakeListMenu, 0);
    const MenuChatLayout chat = menu_chat_layout_for_state(MENU_SELECT_LAKE);
    const int32_t cx = chat.x + chat.paneWidth / 2, cy = chat.paneY + chat.paneHeight / 2;
    // The pointer away from the list: the chat pane as it is.
    point_at(100, 600);
    frames(3);
    const uint64_t plain = region_sum(cx, cy);
    picture("hosting_lake_wide.png");
    menuitem* row = g_lakeListMenu->get_item(0);
    point_at(row->absX + row->width() / 2, row->absY + row->height() / 2);
    frames(3);
    const uint64_t shown = region_sum(cx, cy);
    picture("hosting_lake_wide_preview.png");
    EXPECT_NE(shown, plain);
    point_at(100, 600);
    frames(3);
    EXPECT_EQ(region_sum(cx, cy), plain);

    click_item(g_currentMenu, 15); // Start...
    run_until(MENU_SELECT_GAME_TYPE);
    frames(2);
    ASSERT_NE(g_gameTypeTable, nullptr);
    // Half the screen for the table, centred on the left half.
    EXPECT_EQ(g_gameTypeTable->x, 1280 / 8);
    EXPECT_EQ(g_gameTypeTable->columnWidths[0], 1280 / 4);
    EXPECT_LT(g_gameTypeTable->x + g_gameTypeTable->tableWidth, chat.x);
    // The race on the host takes the type clicked in the table.
    ASSERT_GE(g_gameTypeTable->firstColumn()->item_count(), 2);
    const auto second = static_cast<int32_t>(
        reinterpret_cast<intptr_t>(g_gameTypeTable->firstColumn()->get_item(1)->userData));
    click_item(g_gameTypeTable->firstColumn(), 1);
    frames(2);
    EXPECT_EQ(g_gameType, second);
    ASSERT_NE(g_gameServer->raceRecord(), nullptr);
    EXPECT_EQ(g_gameServer->raceRecord()->gameType, second);
    picture("hosting_game_type_wide.png");

    // The start places: the race's start place is the one chosen, and a
    // new choice goes to the host.
    click_item(g_currentMenu, 2); // Start...
    run_until(MENU_SELECT_START_PLACE);
    frames(3);
    picture("hosting_start_place_wide.png");
    EXPECT_EQ(g_startPlaceIndex, g_gameServer->raceRecord()->startPlace);
}

// /start typed on the chat screen waits there and starts the loading once
// the lobby runs again; the loading leaves the lobby.
TEST_F(HostingRoad, TheStartCommandStartsTheLoadingWhenTheLobbyRunsAgain) {
    start_host();
    if (HasFatalFailure()) return;
    frames(2);
    EXPECT_TRUE(g_gameServer->isInLobby());
    click_row(g_hostAvailableTable, "Host");
    click_item(g_currentMenu, SELECT);
    key(KEY_SPECIAL_BASE + 116); // F5: a random game
    frames(2);
    ASSERT_NE(g_gameServer->raceRecord(), nullptr);
    click_item(g_currentMenu, CHAT);
    run_until(MENU_LAN_SERVER_CHAT);
    for (char c : std::string("/start"))
        key_queue_push(static_cast<unsigned char>(c), false);
    key(13);
    frames(20);
    EXPECT_EQ(g_gameServer->startRequested, 1);
    EXPECT_FALSE(g_gameServer->isInLobby());
    EXPECT_TRUE(running(MENU_LAN_SERVER_CHAT)) << "the chat screen starts nothing";
    key(27);
    run_until(MENU_LAN_SERVER_LOADING_LAKE, 400);
    EXPECT_EQ(g_gameServer->startRequested, 0);
    EXPECT_EQ(g_gameServer->lobbyOpen, 0);
    EXPECT_EQ(g_gameServer->gamePhase(), 1);
}

TEST_F(HostingRoad, TheAutomaticHostAnnouncesItsCountdownLoadsAndDropsStuckPlayers) {
    start_host("AutomaticHost = Yes\r\nAutomaticHostWaitTime = 120\r\n");
    if (HasFatalFailure()) return;
    // The players' watchdogs run on a clock of the test's.
    // (It outlives the host: the players' records leave it at the end.)
    static Timer clock;
    const uint32_t clockStart = 1000;
    clock.update(clockStart);
    g_gameServer->realTimer = &clock;
    HostPeer ahven, kiiski;
    join(ahven, "Ahven", 2);
    join(kiiski, "Kiiski", 3);
    if (HasFatalFailure()) return;
    frames(3);
    // Both are taken into the game with the hosting player.
    EXPECT_EQ(rows(g_hostSelectedTable), (std::vector<std::string>{"Host", "Ahven", "Kiiski"}))
        << "available: " << rows(g_hostAvailableTable).size();
    EXPECT_FALSE(selectable(REMOVE)); // nobody is taken out by hand
    ASSERT_NE(g_gameServer->raceRecord(), nullptr) << "no game was set up";
    picture("hosting_automatic.png");

    // A test clock: every frame is one second of game time.
    g_fixedStepMode = 1;
    g_fixedStepMs = 1000;
    std::vector<std::string> notices;
    for (int i = 0; i < 200 && notices.size() < 3 && !HasFatalFailure(); ++i) {
        frame();
        ahven.drain();
        for (const PublicChat& line : ahven.chats())
            if (line.name == "Automatic Host:") notices.push_back(line.text);
    }
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0], "Next game starts in 90 seconds.");
    EXPECT_EQ(notices[1], "Next game starts in 60 seconds.");
    EXPECT_EQ(notices[2], "Next game starts in 30 seconds.");
    // Everyone has every lake: the automatic host set a game up, and the
    // end of the countdown starts it. The players never report loading.
    run_until(MENU_LAN_SERVER_LOADING_LAKE, 400);
    EXPECT_EQ(g_gameServer->gamePhase(), 1);
    ASSERT_NE(g_hostLoadingTable, nullptr);
    EXPECT_EQ(rows(g_hostLoadingTable), (std::vector<std::string>{"Ahven", "Kiiski"}));
    EXPECT_EQ(
        std::string(static_cast<fontitem*>(g_hostLoadingTable->columns[1]->get_item(0))->text),
        "0 %");
    // The lake loads on the host; the players hold the start.
    for (int i = 0; i < 4000 && g_gameServer->gamePhase() != 2 && !HasFatalFailure(); ++i)
        frame();
    EXPECT_EQ(g_gameServer->gamePhase(), 2);
    frames(20);
    EXPECT_TRUE(running(MENU_LAN_SERVER_LOADING_LAKE));
    picture("hosting_loading.png");

    // A minute later on the players' clock both are dropped, one a frame,
    // and the competition starts without them.
    clock.update(clockStart + 61000);
    frame();
    EXPECT_EQ(count_of(read_file_bytes(home.logPath()), "Client disconnect due to loading stuck:"),
              1);
    run_until_mode(APP_MODE_ICE, 2000);
    EXPECT_EQ(count_of(read_file_bytes(home.logPath()), "Client disconnect due to loading stuck:"),
              2);
    EXPECT_EQ(g_gameServer->gamePhase(), 3);
}

// On a narrow screen each game type's rule text, shown as the type is
// chosen, stays clear of Back.
TEST_F(HostingRoad, TheGameTypesRuleTextStaysClearOfBack) {
    start_host();
    if (HasFatalFailure()) return;
    to_lake_screen();
    if (HasFatalFailure()) return;
    frames(2);
    click_item(g_lakeListMenu, 0);
    click_item(g_currentMenu, 15); // Start...
    run_until(MENU_SELECT_GAME_TYPE);
    frames(2);
    // Each type's rule text, shown as it is chosen, stays clear of Back on
    // the narrow screen.
    ASSERT_NE(g_gameTypeTable, nullptr);
    const int32_t backY = g_currentMenu->get_item(0)->y;
    const int typeRows = g_gameTypeTable->firstColumn()->item_count();
    ASSERT_GT(typeRows, 0);
    for (int row = 0; row < typeRows && !HasFatalFailure(); ++row) {
        g_gameTypeRuleBottom = 0;
        click_item(g_gameTypeTable->firstColumn(), row);
        frames(2);
        EXPECT_GT(g_gameTypeRuleBottom, 0) << "row " << row << " shows its rule";
        EXPECT_LE(g_gameTypeRuleBottom, backY) << "row " << row;
        if (row == 0) picture("hosting_game_type_narrow.png");
    }
}

// A fresh program whose player, a guest without a profile, creates a network
// game from Multi player: the lake list is read on the way, so the host
// offers its lakes and a joining player with the same lakes is compatible
// and taken into a game that starts. The public-list question shows its
// check-box line inside the dialog; Back asks whether to stop hosting.
TEST_F(HostingRoad, AGuestCreatesANetworkGameFromTheMenusWithItsLakes) {
    port_ = free_loopback_port();
    ASSERT_GT(port_, 0);
    const std::string path = static_path("/settings.dat");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    write_file_bytes(path, "Resolution = 640x480\r\nLanguage = EN\r\nServerPort = " +
                               std::to_string(port_) + "\r\n");
    // As in a fresh process started without options: no lake list read
    // yet, and the game offered to the public list.
    lake_list_free_items();
    g_startOptions.publicHostList = 1;
    start_to_main_menu();
    if (HasFatalFailure()) return;
    EXPECT_EQ(g_lakeList.count, 0);
    click_item(g_currentMenu, MAIN_ITEM_MULTI);
    run_until(MENU_MULTI_PLAYER);
    frames(2);
    click_item(g_currentMenu, NETWORK_ITEM_CREATE);
    run_until(MENU_SELECT_PLAYER);
    for (int i = 0; i < 60; ++i)
        key_queue_push(8, false);
    frame();
    for (char c : std::string("Isanta"))
        key_queue_push(static_cast<unsigned char>(c), false);
    frame();
    key(13);
    // The public list is asked about first, with its check box.
    run_until(MENU_QUESTION);
    ASSERT_NE(g_gameServer, nullptr);
    frames(3);
    picture("hosting_guest_public_question.png");
    EXPECT_EQ(question_texts[0], get_text(291));
    // The check-box line lies inside the dialog's panel, its box left of
    // its text.
    menu* buttons = question_dialog_buttons();
    ASSERT_NE(buttons, nullptr);
    EXPECT_LE(question_dialog_width(), settings_screen_width()) << "the dialog fits the screen";
    int boxIndex = -1;
    for (int i = 0; i < buttons->item_count(); ++i)
        if (dynamic_cast<checkitem*>(buttons->get_item(i))) boxIndex = i;
    ASSERT_GE(boxIndex, 0);
    ASSERT_LT(boxIndex + 1, buttons->item_count()) << "the box has its text";
    menuitem* box = buttons->get_item(boxIndex);
    EXPECT_GT(box->width(), 0);
    EXPECT_GE(box->x, 0);
    for (int i = boxIndex + 1; i < buttons->item_count(); ++i) {
        menuitem* label = buttons->get_item(i);
        EXPECT_GE(label->x, box->x + box->width()) << "the text starts right of the box";
        EXPECT_LE(label->x + label->width(), question_dialog_width()) << "inside the dialog";
    }
    // No, and No to the local list that follows.
    for (int i = 0; i < 400 && !HasFatalFailure() && !running(MENU_LAN_SERVER_SELECT_PLAYERS);
         ++i) {
        if (running(MENU_QUESTION) && g_keyQueue.count == 0) key_queue_push(27, false);
        frame();
    }
    ASSERT_TRUE(running(MENU_LAN_SERVER_SELECT_PLAYERS)) << "at " << current();
    ASSERT_TRUE(wait_until([&] {
        frame();
        return g_gameServer->lanServer()->boundPort.load() == port_;
    }));

    // The host has its lakes, and a player with the same ones is
    // compatible.
    EXPECT_GE(g_lakeList.count, 42);
    EXPECT_GE(g_hostLakes.count, 42);
    ASSERT_NE(g_gameServer->getHostPlayer(), nullptr);
    EXPECT_GE(g_gameServer->getHostPlayer()->lakes.size(), 42u);
    HostPeer peer;
    join(peer, "Lahna", 2);
    if (HasFatalFailure()) return;
    frames(10);
    peer.drain();
    for (const PublicChat& line : peer.chats())
        EXPECT_EQ(line.text.find("incompatible"), std::string::npos) << line.text;
    GameClientInfo* lahna = g_gameServer->client(peer.slot);
    ASSERT_NE(lahna, nullptr);
    EXPECT_GE(lahna->compatibleLakes, 42);

    // Back asks whether to stop hosting; No keeps the host.
    click_item(g_currentMenu, 8);
    for (int i = 0; i < 50 && !running(MENU_QUESTION) && !HasFatalFailure(); ++i)
        frame();
    ASSERT_TRUE(running(MENU_QUESTION)) << "Back asks; at " << current();
    EXPECT_EQ(question_texts[1], get_text(324));
    key(27);
    run_until(MENU_LAN_SERVER_SELECT_PLAYERS);
    EXPECT_NE(g_gameServer, nullptr);

    // Both are taken in, a random game is set up and the game starts.
    frames(3);
    const std::vector<std::string> available = rows(g_hostAvailableTable);
    ASSERT_GE(available.size(), 2u);
    EXPECT_EQ(available[0], "Isanta");
    EXPECT_EQ(available[1], "Lahna");
    click_row(g_hostAvailableTable, "Isanta");
    click_item(g_currentMenu, SELECT);
    frames(2);
    click_row(g_hostAvailableTable, "Lahna");
    click_item(g_currentMenu, SELECT);
    frames(2);
    EXPECT_EQ(rows(g_hostSelectedTable), (std::vector<std::string>{"Isanta", "Lahna"}));
    key(KEY_SPECIAL_BASE + 116); // F5: a random game
    frames(2);
    ASSERT_NE(g_gameServer->raceRecord(), nullptr) << "a game of the host's lakes";
    click_item(g_currentMenu, CHAT);
    run_until(MENU_LAN_SERVER_CHAT);
    for (char c : std::string("/start"))
        key_queue_push(static_cast<unsigned char>(c), false);
    key(13);
    frames(5);
    key(27);
    run_until(MENU_LAN_SERVER_LOADING_LAKE, 400);
    EXPECT_EQ(g_gameServer->gamePhase(), 1);
    EXPECT_TRUE(peer.await(*g_gameServer, RESET_GAME_MSG)) << "the player is told to load";
}

} // namespace
