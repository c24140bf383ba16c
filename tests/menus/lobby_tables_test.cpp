// The lobby's building blocks on the recording device with a font of fixed
// metrics (8 pixels a character): cutting with a dot, the public and saved
// host tables (cells, sorting by every column, outside text cleaned), the
// host-player table's waiting boundary, the participants table and the
// game-information panel's lobby form, and the button row's clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ui_test_util.h"
#include "career/cups/cup.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "menus/lobby/lobby_tables.h"
#include "netplay/game_server.h"
#include "online/host_list_requests.h"
#include "online/network_game_info.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

namespace {

using namespace ui_test;

// Builds the lobby's tables, panel and button row from host lists, a cup, a race or settings, and
// reads the cells, colours, positions and attached data back from the finished widgets. The
// widgets live in globals: a build or create call fills one, the test inspects it, and the
// matching free call clears it before a fresh build. Expected captions mostly come from the text
// table through this helper, so they follow the language chosen in SetUp. Clicks and the
// automatic-host controls are tested by changing input or settings and then running the draw or
// sync function that reacts to them.
std::string t(int32_t id) {
    return get_text(id);
}

class LobbyTablesTest : public WidgetTest {
protected:
    // The filler is installed before text_table_create, so that the new table can be filled by it.
    // The screen of 1024 by 768 is the basis of the widths and positions the tests expect.
    void SetUp() override {
        WidgetTest::SetUp();
        g_textTableFiller = [](TextTable* table) { return table->fillTexts(); };
        text_table_create();
        ASSERT_NE(g_textTable, nullptr);
        g_textTable->language = 1;
        saved_ = g_settings;
        g_settings = &settings_;
        screen(1024, 768);
    }
    // Frees whatever a test may have built, so one that stops at a failed ASSERT leaves no widget
    // or host behind. The sort column is a global too and goes back to 0 for the next test.
    void TearDown() override {
        host_table_free();
        host_player_table_free();
        lobby_players_table_free();
        game_info_panel_free();
        lobby_buttons_free();
        fetched_host_list_clear();
        g_hostTableSortColumn = 0;
        g_settings = saved_;
        WidgetTest::TearDown();
    }
    // Changes the size in the settings alone; no window is resized.
    void screen(int32_t w, int32_t h) {
        settings_.screenWidth = w;
        settings_.screenHeight = h;
    }
    // Appends a host with room for 8 players to the fetched list. The returned pointer is for
    // setting further fields, which has to happen before a table is built from the list.
    static NetworkGameInfo* host(const char* name, const char* lakeName, int32_t players,
                                 const char* nationality) {
        auto* row = new NetworkGameInfo();
        row->setHostName(name);
        row->setLake(lakeName);
        row->setPlayers(players);
        row->setMaxPlayers(8);
        row->setNationality(nationality);
        g_fetchedHostList.push_back(row);
        return row;
    }
    // Reads one column from top to bottom, so the order of the result is the order of the rows.
    static std::vector<std::string> column(TableView* table, int c) {
        std::vector<std::string> out;
        for (int32_t r = 0; r < table->rowCount; ++r)
            out.push_back(table_cell_text(table, c, r));
        return out;
    }

    Settings settings_;
    Settings* saved_ = nullptr;
};

TEST_F(LobbyTablesTest, CuttingWithADotShrinksOneCharacterAStep) {
    // Every character of the test font is as wide as "a"; a text may be
    // the width less 15 pixels wide.
    const int32_t a = testFont.text_width("a");
    ASSERT_GT(a, 0);
    // In a room of 7 characters the 8 letters do not fit; the dot takes one place and six letters
    // remain, giving "abcdef.". In a room of 1 only the dot is left, and with 0 not even that.
    struct Case {
        const char* text;
        int32_t characters; // room in characters
        const char* expected;
    } cases[] = {
        {"abcdefgh", 8, "abcdefgh"},
        {"abcdefgh", 7, "abcdef."},
        {"abcdefgh", 5, "abcd."},
        {"abcdefgh", 1, "."},
        {"abcdefgh", 0, ""},
        {"..", 1, "."},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lobby_cut_with_dot(c.text, 15 + c.characters * a), c.expected)
            << c.text << " in " << c.characters;
    // One pixel short of seven characters leaves six whole ones, five letters and the dot. The
    // limit itself still counts as fitting.
    EXPECT_EQ(lobby_cut_with_dot("abcdefgh", 15 + 7 * a - 1), "abcde.");
}

// Control bytes, line breaks and tabs are dropped without a space in their place, so the two words
// run together. The second argument limits the length, and null gives an empty text.
TEST_F(LobbyTablesTest, OutsideTextLosesControlBytesAndIsCut) {
    EXPECT_EQ(lobby_clean_text("Ho\x01st\n\tName\x7f", 49), "HostName");
    EXPECT_EQ(lobby_clean_text(std::string(80, 'x').c_str(), 49).size(), 49u);
    EXPECT_EQ(lobby_clean_text(nullptr, 49), "");
}

TEST_F(LobbyTablesTest, PlayersAndFlagsCellsByScreenWidth) {
    // The third number is the players waiting; its brackets disappear when it is 0.
    EXPECT_EQ(host_table_players_text(3, 8, 2), "3/8 (2)");
    EXPECT_EQ(host_table_players_text(3, 8, 0), "3/8");
    // On a narrow screen the captions shrink with the number of flags: three give "Rec/Pass/Auto",
    // two such as records and password give "Records/Pass", and a single one keeps its full text.
    // A wide screen joins the full texts.
    struct Case {
        bool records, password, autohost, wide;
        std::string expected;
    } cases[] = {
        {true, true, true, false, "Rec/Pass/Auto"},
        {false, true, true, false, "Pass/Auto"},
        {true, true, false, false, "Records/Pass"},
        {false, true, false, false, t(268)},
        {true, true, true, true, t(269) + "/" + t(268) + "/" + t(272)},
        {false, false, false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host_table_flags_text(c.records, c.password, c.autohost, c.wide), c.expected);
}

TEST_F(LobbyTablesTest, PublicTableSortsItsListByTheChosenColumn) {
    host_table_build_public(0);
    ASSERT_NE(g_hostListTable, nullptr);
    EXPECT_EQ(g_hostListTable->rowCount, 0) << "an empty list: headers only";
    EXPECT_STREQ(g_hostListTable->headerTexts[0], t(263).c_str());
    host_table_free();

    // The control byte after the name must be gone from the cell, which the sorted names below
    // expect as plain "beta".
    NetworkGameInfo* b = host("beta\x02", "Zeta lake", 5, "FIN");
    b->setWaiting(2);
    host("Alpha", "Mid lake", 1, "SWE");
    NetworkGameInfo* c = host("charlie", "Alpha lake", 3, "EST");
    c->setPasswordFlag(1);
    c->setAutohost(1);
    // Column 1 sorts by lake: Alpha lake, Mid lake, Zeta lake puts charlie first and beta last.
    // Column 4 sorts by nationality: EST, FIN, SWE gives charlie, beta, Alpha.
    struct Case {
        int32_t sortColumn;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"Alpha", "beta", "charlie"}},
        {1, {"charlie", "Alpha", "beta"}},
        {4, {"charlie", "beta", "Alpha"}},
    };
    for (const Case& s : cases) {
        g_hostTableSortColumn = s.sortColumn;
        host_table_build_public(0);
        ASSERT_NE(g_hostListTable, nullptr);
        EXPECT_EQ(column(g_hostListTable, 0), s.names) << "sorted by column " << s.sortColumn;
        // The build sorts g_fetchedHostList itself along with the rows, so a row number can serve
        // as an index into the list.
        for (int32_t r = 0; r < g_hostListTable->rowCount; ++r)
            EXPECT_EQ(g_hostListTable->columns[0]->get_item(r)->userData, g_fetchedHostList[r])
                << "row i carries list entry i";
        host_table_free();
    }
    g_hostTableSortColumn = 0;
    host_table_build_public(0);
    // In name order the rows are Alpha, beta and charlie; beta alone has waiting players, hence
    // "5/8 (2)".
    EXPECT_EQ(column(g_hostListTable, 2), (std::vector<std::string>{"1/8", "5/8 (2)", "3/8"}));
    EXPECT_EQ(table_cell_text(g_hostListTable, 3, 2), "Pass/Auto");
    // tableWidth includes the scroll bar, so the bar is taken off before comparing with the sum of
    // the five columns, 592.
    EXPECT_EQ(g_hostListTable->tableWidth - g_hostListTable->barWidth, 130 + 140 + 87 + 155 + 80);
    EXPECT_EQ(g_hostListTable->listHeight, 225);
}

// The last argument of 1 hides the address and the port behind dots but leaves the name readable.
// The rows keep the order in which the hosts were saved.
TEST_F(LobbyTablesTest, SavedHostsHideTheirAddressWhenAsked) {
    settings_.setFavouriteNetworkGame("10.0.0.7", 4600, "Open host", 0);
    settings_.setFavouriteNetworkGame("10.0.0.8", 4700, "Hidden host", 1);
    host_table_build_saved(0);
    ASSERT_NE(g_hostListTable, nullptr);
    ASSERT_EQ(g_hostListTable->rowCount, 2);
    EXPECT_EQ(column(g_hostListTable, 0), (std::vector<std::string>{"Open host", "Hidden host"}));
    EXPECT_EQ(column(g_hostListTable, 1), (std::vector<std::string>{"10.0.0.7", "..."}));
    EXPECT_EQ(column(g_hostListTable, 2), (std::vector<std::string>{"4600", "..."}));
    EXPECT_EQ(g_hostListTable->listHeight, 240);
    // Four tenths of the free height lie above the table: 768 - 240 is 528, which gives 211 after
    // integer division.
    EXPECT_EQ(g_hostListTable->y, (768 - 240) * 4 / 10);
}

// An empty name is a boundary and is shown as the heading t(283). Rows 1 and 3 look alike, so the
// mark on row 3 is what tells the real boundary; here only Made stands behind it.
TEST_F(LobbyTablesTest, TheLastEmptyNameMarksTheWaitingPlayers) {
    CreatePlayerTable({"Ahven", "", "Kiiski", "", "Made"});
    ASSERT_NE(g_hostPlayerTable, nullptr);
    EXPECT_EQ(column(g_hostPlayerTable, 0),
              (std::vector<std::string>{"Ahven", t(283), "Kiiski", t(283), "Made"}));
    scroll_menu* first = g_hostPlayerTable->firstColumn();
    EXPECT_EQ(first->get_item(3)->selectable, 0) << "the last boundary is marked";
    EXPECT_EQ(first->get_item(1)->selectable, 1) << "an earlier one is not";
    // 0.7 of 1024 is 716.8, cut to 716.
    EXPECT_EQ(g_hostPlayerTable->columnWidths[0], static_cast<int32_t>(0.7 * 1024));
}

TEST_F(LobbyTablesTest, ParticipantsShowTheirLabelsInTheirColours) {
    Cup cup;
    cup.addPlayer("Ahven", 1, true, 5, 0, 0);
    cup.addPlayer("Botti", 1, false, 5, 0, 0);
    std::snprintf(cup.players[0]->teamName, sizeof cup.players[0]->teamName, "Haukit");
    // This field decides the colour checked below: 1 gives the pale yellow, 0 the green.
    cup.players[0]->humanPlayer = 1;
    cup.players[1]->humanPlayer = 0;
    // The participants come first, then a heading, then the names outside the game. Of the five
    // rows here, 0 and 1 are participants, 2 is the heading, and 3 and 4 are the others.
    lobby_players_table_build(&cup, {"Isanta", "Lahna"}, 1024 / 20, 100, 300);
    ASSERT_NE(g_lobbyPlayersTable, nullptr);
    EXPECT_EQ(column(g_lobbyPlayersTable, 0),
              (std::vector<std::string>{"Ahven [Haukit]", "Botti", t(283), "Isanta", "Lahna"}));
    // The heading of those not in the game is marked (grey, not chosen);
    // their rows carry no participant.
    EXPECT_EQ(g_lobbyPlayersTable->firstColumn()->get_item(2)->selectable, 0);
    EXPECT_EQ(g_lobbyPlayersTable->firstColumn()->get_item(3)->userData, nullptr);
    auto* human = static_cast<fontitem*>(g_lobbyPlayersTable->firstColumn()->get_item(0));
    auto* bot = static_cast<fontitem*>(g_lobbyPlayersTable->firstColumn()->get_item(1));
    EXPECT_EQ(human->normalColour, 0xFFFF9Cu);
    EXPECT_EQ(bot->normalColour, 0x00FF00u);
    // The row points at the cup's own participant, not at a copy, so the cup has to outlive the
    // use of that pointer.
    EXPECT_EQ(g_lobbyPlayersTable->firstColumn()->get_item(0)->userData, cup.players[0]);
    // About 0.303 of 1024, cut to 310 pixels.
    const int32_t width = static_cast<int32_t>(1024 * 0.30303030303030304);
    // The table is placed from the right edge with a margin of 1024 / 20, which is 51 pixels.
    EXPECT_EQ(g_lobbyPlayersTable->x, 1024 - g_lobbyPlayersTable->tableWidth - 1024 / 20);
    EXPECT_EQ(g_lobbyPlayersTable->columnWidths[0], width);
    lobby_players_table_free();
    // With neither a cup nor names there is no heading either; the heading appears once there is a
    // name to put under it.
    lobby_players_table_build(nullptr, {}, 0, 0, 200);
    EXPECT_EQ(g_lobbyPlayersTable->rowCount, 0);
    lobby_players_table_free();
    // Before anyone is selected the lobby still lists who is there.
    lobby_players_table_build(nullptr, {"Lahna"}, 0, 0, 200);
    EXPECT_EQ(column(g_lobbyPlayersTable, 0), (std::vector<std::string>{t(283), "Lahna"}));
}

TEST_F(LobbyTablesTest, TheLobbyFormNamesTheRaceOrDashes) {
    std::vector<std::string> lines;
    // Collects the panel's texts in item order: three labels, then their three values, so value i
    // + 3 belongs to label i. The cast is unchecked and relies on the panel holding nothing but
    // fontitems.
    const auto read_panel = [&lines] {
        lines.clear();
        for (menuitem* item : g_gameInfoPanel->items)
            lines.push_back(static_cast<fontitem*>(item)->text);
    };
    // Without a race the labels are still built and dashes fill the values. The result is the
    // width of the widest label.
    const int32_t labelWidth = game_info_panel_build(nullptr);
    ASSERT_NE(g_gameInfoPanel, nullptr);
    read_panel();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], t(236) + ":");
    EXPECT_EQ(lines[3], "-");
    EXPECT_EQ(lines[5], "-");
    // Picks the label with the most characters, which is also the widest because the test font
    // gives all characters the same width. The colon is part of the measured text.
    const int32_t widest = testFont.text_width(
        (std::max({t(236), t(238), t(239)},
                  [](const std::string& x, const std::string& y) { return x.size() < y.size(); }) +
         ":")
            .c_str());
    EXPECT_EQ(labelWidth, widest);
    EXPECT_EQ(g_gameInfoPanel->get_item(3)->x, widest + 10) << "the values stand after the labels";
    game_info_panel_free();

    CupRace race;
    std::snprintf(race.lakeDisplayName, sizeof race.lakeDisplayName, "Unknown lake");
    race.length = 45;
    race.gameType = 2;
    race.day = 7;
    race.month = 2;
    race.hour = 8;
    race.minute = 5;
    game_info_panel_build(&race);
    read_panel();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "Unknown lake (45 " + t(1445) + ")")
        << "no start place for an unknown lake";
    EXPECT_EQ(lines[4], t(391));
    // Only the minutes are padded to two digits: day 7, month 2, hour 8 and minute 5 give "7.2.
    // 8:05".
    EXPECT_EQ(lines[5], "7.2. 8:05");
    // A length of 90 has a text of its own instead of a number with the unit.
    EXPECT_EQ(game_info_length_text(90), t(374));
    // The label width is returned only when the panel is created, so a caller that needs it later
    // has to keep it from the first build.
    EXPECT_EQ(game_info_panel_build(&race), 0) << "an existing panel is only updated";
}

TEST_F(LobbyTablesTest, TheButtonRowReportsTheClickedButton) {
    // The back button takes index 0, so the two buttons added next get 1 and 2. A hidden button
    // has its index too, though it is not visible.
    lobby_buttons_create_with_back(LOBBY_GREY);
    const int ok = lobby_buttons_add(30, "OK", LOBBY_PALE, LOBBY_GREY);
    const int hidden = lobby_buttons_add_hidden(20, "Later");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(g_lobbyButtonRow->get_item(hidden)->visible, 0);
    lobby_buttons_create_with_quit(); // a row exists: nothing is added
    EXPECT_EQ(g_lobbyButtonRow->item_count(), 3);
    // Without a click the result is -1. This draw comes before the position checks, which read the
    // absolute coordinates of the laid-out row.
    EXPECT_EQ(lobby_buttons_draw(0), -1);
    menuitem* item = g_lobbyButtonRow->get_item(ok);
    EXPECT_GT(item->absX, g_lobbyButtonRow->get_item(0)->absX + 30);
    EXPECT_EQ(item->absY, 768 - 60 - 1) << "drawn last one pixel up";
    // Four pixels inside the button's corner, so the pointer is surely on it.
    const int32_t x = item->absX + 4, y = item->absY + 4;
    // A click needs a draw between its steps, so that the row sees the pointer arrive, the press
    // and the release one after the other. The index is reported by the draw after the release.
    hover(x, y);
    lobby_buttons_draw(0);
    press(x, y);
    lobby_buttons_draw(0);
    release(x, y);
    EXPECT_EQ(lobby_buttons_draw(0), ok);
}

// The automatic-host boxes follow the settings: turning automatic hosting
// on checks both boxes, locks the select-all box, shows the host's race and
// starts the countdown; turning it off unchecks and unlocks and stops it.
TEST_F(LobbyTablesTest, TheAutomaticHostBoxesFollowTheSettings) {
    GameServer host(false, false);
    // The global points at a local object, so it has to be cleared before the test returns.
    g_gameServer = &host;
    host.setRaceSetup(15, 1, 0, 9, 20, 30, "Haapolahti", "/Haapolahti.ves", 1.0, 1, 0);
    // The sync function is handed only this menu, so the controls have to stand in their expected
    // places: the lake prompt at 0, the run box at 4 and the select-all box at 6.
    menu screen;
    screen.add_item(new fontitem(&testFont, 0, 0, 0, MENUITEM_LABEL, "Choose a lake"));
    for (int i = 1; i < 4; ++i)
        screen.add_item(new fontitem(&testFont, 0, 0, 0, MENUITEM_NORMAL, "item"));
    auto* runBox = new checkitem(0, false);
    screen.add_item(runBox);
    screen.add_item(new fontitem(&testFont, 0, 0, 0, MENUITEM_NORMAL, "label"));
    auto* allBox = new checkitem(0, false);
    screen.add_item(allBox);
    settings_.AutomaticHostWaitTime = 90;
    // Holds the mode applied last. The sync acts when it differs from the AutomaticHost setting;
    // at first both are off, so the first call must leave the countdown at 0.
    g_autoHostMode = 0;

    host_lobby_sync_auto_controls(&screen, false);
    EXPECT_EQ(g_autoHostMode, 0);
    EXPECT_EQ(host.countdownSeconds, 0) << "nothing changed, nothing started";

    settings_.AutomaticHost = 1;
    host_lobby_sync_auto_controls(&screen, false);
    set_time(10);
    EXPECT_EQ(g_autoHostMode, 1);
    EXPECT_TRUE(runBox->checked);
    EXPECT_TRUE(allBox->checked);
    EXPECT_EQ(allBox->selectable, 0);
    EXPECT_EQ(screen.get_item(0)->visible, 0);
    // The wait time is 90, and the bound of 80 leaves some slack instead of asking for the exact
    // value.
    EXPECT_GT(host.countdownSeconds, 80);
    // The test has built no panel itself, so this one comes from the sync. Item 5 is the date
    // value, made from the day 15, month 1, 9:20 given to setRaceSetup.
    ASSERT_NE(g_gameInfoPanel, nullptr);
    ASSERT_EQ(g_gameInfoPanel->item_count(), 6);
    EXPECT_EQ(static_cast<fontitem*>(g_gameInfoPanel->get_item(5))->text,
              std::string("15.1. 9:20"));

    // Turning the setting off has to undo the changes to both boxes, the lock and the countdown in
    // a single call.
    settings_.AutomaticHost = 0;
    host_lobby_sync_auto_controls(&screen, false);
    set_time(20);
    EXPECT_EQ(g_autoHostMode, 0);
    EXPECT_FALSE(runBox->checked);
    EXPECT_FALSE(allBox->checked);
    EXPECT_EQ(allBox->selectable, 1);
    EXPECT_EQ(host.countdownSeconds, 0);
    g_gameServer = nullptr;
    g_autoHostMode = 0;
}

} // namespace
