// The records viewer's screens on the menu machine: the ways between them
// (with a game client, a game server, both, and merged records waiting),
// the question about merged records and its answers, and the tables the
// screens build: the lake table, the record rows, the species lines and the
// weather words, out-of-range values included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../app/fake_services.h"
#include "../records/record_fixtures.h"
#include "../ui/ui_test_util.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "lake/fish_species.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "menus/records/records_screens.h"
#include "menus/records/records_tables.h"
#include "records/records.h"
#include "records/viewer/record_scene.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

namespace {

using namespace ui_test;

// Opens the viewer's screens one by one, sends them keys and row clicks, and compares the state
// they lead to and the globals they leave behind; the later tests call the table and text builders
// directly. The fixture fills the globals the viewer works on, chiefly records_db, merged_records
// and the network objects, and frees them again. A choice travels between screens through
// records_view_lake_id, records_view_top_list and records_view_item_entry, so the steps of a walk
// depend on their order. A transition is seen as soon as the machine's index changes, which is why
// a test calls open on the new state before it looks at that screen's tables.
void no_build(RecordPicture*) {}

// Gives each test an empty database in its own folder and a fresh set of screens. Tests assign the
// globals directly, and TearDown deletes whatever is still there.
class RecordsViewerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        savedSettings = g_settings;
        g_settings = &settings;
        settings.screenWidth = 640;
        settings.screenHeight = 480;
        // no_build ignores the picture it gets, so no picture work is done through this hook.
        g_recordBuildHook = no_build;
        std::string pattern = testing::TempDir() + "records_viewer_XXXXXX";
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own buffer, and the name is complete only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        records_db = new Records((dir + "viewer.dat").c_str());
        // Registered before they are created, as in MenuScreenTest::enter.
        menus_register_states();
        menu_states_create();
        // The question's texts and target states are globals, and would otherwise carry over from
        // an earlier test.
        question_reset_request();
        now = 0;
    }
    void TearDown() override {
        // The order matters: first the screens, then the menus and tables they show, then the
        // lists of entries, and the databases that own the entries last. Deleting a null pointer
        // does nothing, so a test may have freed any of the deleted globals already, provided it
        // set them to null.
        menu_states_free();
        record_scene_free();
        delete records_index_menu;
        records_index_menu = nullptr;
        records_tables_free_lake();
        records_tables_free_record();
        records_tables_free_detail();
        // Drops the list's pointers while the entries they point to still exist.
        records_view_top_list.clear();
        delete g_gameClient;
        // Set to null as well as deleted, because the screens choose their way back by whether
        // these pointers are set.
        g_gameClient = nullptr;
        delete g_gameServer;
        g_gameServer = nullptr;
        delete merged_records;
        merged_records = nullptr;
        delete records_db;
        records_db = nullptr;
        g_recordBuildHook = nullptr;
        g_settings = savedSettings;
        std::error_code ignored;
        // With an error code the removal does not throw, so a leftover folder cannot fail the
        // test.
        std::filesystem::remove_all(dir, ignored);
        WidgetTest::TearDown();
    }

    // Two lakes, fish of two species and a competition.
    void seed(Records* r) {
        // release hands the entry from the fixture's smart pointer to the list, which owns it from
        // then on.
        r->lakes.append(fixture_lake(1, "Haapajarvi").release());
        r->lakes.append(fixture_lake(2, "Aittolampi").release());
        r->names.append(fixture_name(2, "Tester", 0).release());
        const int32_t lakes[4] = {1, 1, 2, 1};
        const int32_t species[4] = {5, 5, 2, 2};
        // Weights run 800, 900, 1000, 1100. Species 5 has two fish in lake 1; species 2 has the
        // 1000 g one in lake 2 and the 1100 g one in lake 1. So each species has a top list of
        // two, and lake 2 has a single fish.
        for (int i = 0; i < 4; ++i) {
            auto f = fixture_fish(species[i], 800 + 100 * i, lakes[i], 2);
            r->fish.append(f.release());
        }
        // Lies in lake 1 under the same name entry, 2, as the fish, and adds one competition
        // length to the index of all lakes.
        auto* race = new RaceEntry();
        race->lake = 1;
        race->name = 2;
        race->gameLength = 1800;
        race->setTotal(4000);
        r->races.append(race);
    }

    int32_t current() const { return g_menuMachine->currentIndex; }
    void frame() {
        now += 40;
        // The clock moves before the update, so that each frame sees 40 ms gone by.
        set_time(now);
        menu_system_update();
    }
    // Makes the state current and runs it into its running phase.
    void open(int32_t id) {
        g_menuMachine->currentIndex = id;
        g_menuMachine->currentState = g_menuStates[id];
        g_menuStates[id]->phase = State::PHASE_ENTER;
        // Clears a target left from an earlier visit, which could take the screen away again at
        // once.
        g_menuStates[id]->nextState = -1;
        for (int i = 0; i < 40 && g_menuStates[id]->phase != State::PHASE_RUNNING; ++i)
            frame();
        // One more frame after the screen runs, so that its items have been drawn and have the
        // positions click_row reads.
        frame();
    }
    // Frames until the machine runs another state (bounded); the new id.
    int32_t run_until_left(int32_t from, int frames = 60) {
        // Returns the old id when the screen does not leave within the limit, so the same call
        // also checks that a key or click leads nowhere. That costs all 60 frames, 2.4 seconds on
        // the menu clock.
        for (int i = 0; i < frames && current() == from; ++i)
            frame();
        return current();
    }
    int32_t after_key(int32_t from, int key) {
        key_queue_push(key, false);
        return run_until_left(from);
    }
    // A left click on a table row: hover, press, release.
    int32_t click_row(TableView* t, int row, int32_t from) {
        // EXPECT with an early return, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_NE(t, nullptr);
        if (!t) return from;
        menuitem* cell = t->firstColumn()->get_item(row);
        EXPECT_NE(cell, nullptr);
        if (!cell) return from;
        // Two pixels in from the left edge and half way down, a point inside the cell however
        // short its text is.
        const int32_t x = cell->absX + 2, y = cell->absY + cell->height() / 2;
        hover(x, y);
        // Each pointer change gets a frame of its own, so that the widgets see hover, press and
        // release as separate events.
        frame();
        press(x, y);
        frame();
        release(x, y);
        frame();
        hover(x, y);
        return run_until_left(from);
    }

    // Lives in the fixture, so it is there for as long as g_settings points to it.
    Settings settings;
    Settings* savedSettings = nullptr;
    uint32_t now = 0;
    std::string dir; // the test's own folder, removed at the end
};

TEST_F(RecordsViewerTest, WaysBackFromTheIndexByNetworkRole) {
    seed(records_db);
    struct Case {
        const char* name;
        bool client, server;
        int32_t to;
    } cases[] = {
        {"alone", false, false, MENU_MAIN},
        {"client", true, false, MENU_LAN_CLIENT_WAITING_GAME},
        {"server", false, true, MENU_LAN_SERVER_SELECT_PLAYERS},
        {"both: the client first", true, true, MENU_LAN_CLIENT_WAITING_GAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each case, so the update counts below start afresh.
        g_gameClient = c.client ? new FakeGameClient() : nullptr;
        g_gameServer = c.server ? new FakeGameServer() : nullptr;
        open(MENU_RECORDS_INDEX);
        ASSERT_NE(records_index_menu, nullptr);
        // Import/Export is hidden while a network object exists.
        EXPECT_EQ(records_index_menu->get_item(2)->visible, c.client || c.server ? 0 : 1);
        // The network keeps running behind the screen.
        if (c.client) EXPECT_GT(fake_client()->updateCount, 0);
        if (c.server) EXPECT_GT(fake_server()->updateCount, 0);
        // With both objects present the client decides, so the fourth case ends where the second
        // does.
        EXPECT_EQ(after_key(MENU_RECORDS_INDEX, 27), c.to);
        // Leaving the index tore it down.
        EXPECT_EQ(records_index_menu, nullptr);
        EXPECT_EQ(record_strip_pictures[0], nullptr);
        // Deleted here because the next pass assigns the pointers without looking at their old
        // values.
        delete g_gameClient;
        g_gameClient = nullptr;
        delete g_gameServer;
        g_gameServer = nullptr;
    }
}

TEST_F(RecordsViewerTest, RowsAndBackKeysWalkTheViewer) {
    seed(records_db);
    open(MENU_RECORDS_INDEX);
    ASSERT_NE(records_lake_table, nullptr);
    // Rows: ALL LAKES, then the lakes by name.
    ASSERT_EQ(records_lake_table->rowCount, 3);
    EXPECT_EQ(click_row(records_lake_table, 0, MENU_RECORDS_INDEX), MENU_RECORDS_ALL_INDEX);
    // -1 stands for all lakes; a real lake's row puts its id here.
    EXPECT_EQ(records_view_lake_id, -1);
    EXPECT_EQ(records_view_lake_label, get_text(1089));
    open(MENU_RECORDS_ALL_INDEX);
    ASSERT_NE(records_view_table, nullptr);
    EXPECT_EQ(records_view_table->rowCount, 3); // two species, one length
    EXPECT_EQ(click_row(records_view_table, 0, MENU_RECORDS_ALL_INDEX), MENU_RECORDS_ALL_FISH);
    open(MENU_RECORDS_ALL_FISH);
    ASSERT_EQ(records_view_top_list.count, 2);
    EXPECT_EQ(click_row(records_view_table, 1, MENU_RECORDS_ALL_FISH), MENU_RECORDS_ALL_ITEM);
    // The very entry in the list, not a copy, so the two pointers can be compared.
    EXPECT_EQ(records_view_item_entry, records_view_top_list.itemAt(1));
    open(MENU_RECORDS_ALL_ITEM);
    ASSERT_NE(record_detail_labels, nullptr);
    // Next on the last row and End stay; Page Up and Home move back.
    EXPECT_EQ(after_key(MENU_RECORDS_ALL_ITEM, 1034), MENU_RECORDS_ALL_ITEM);
    EXPECT_EQ(records_view_item_entry, records_view_top_list.itemAt(1));
    frame();
    key_queue_push(1033, false);
    frame();
    frame();
    EXPECT_EQ(records_view_item_entry, records_view_top_list.itemAt(0));
    // Time for the key before to be dealt with in full, so that the next one meets a settled
    // screen.
    for (int i = 0; i < 4; ++i)
        frame();
    key_queue_push(1036, false); // Home on the first row: nothing
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(records_view_item_entry, records_view_top_list.itemAt(0));
    key_queue_push(1035, false); // End
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(records_view_item_entry, records_view_top_list.itemAt(1));

    struct Back {
        int32_t from, to;
    } backs[] = {{MENU_RECORDS_ALL_ITEM, MENU_RECORDS_ALL_FISH},
                 {MENU_RECORDS_ALL_FISH, MENU_RECORDS_ALL_INDEX},
                 {MENU_RECORDS_ALL_INDEX, MENU_RECORDS_INDEX},
                 {MENU_RECORDS_LAKE_INDEX, MENU_RECORDS_INDEX},
                 {MENU_RECORDS_LAKE_FISH, MENU_RECORDS_LAKE_INDEX},
                 {MENU_RECORDS_LAKE_ITEM, MENU_RECORDS_LAKE_FISH},
                 {MENU_RECORDS_ALL_PICTURE, MENU_RECORDS_ALL_ITEM},
                 {MENU_RECORDS_LAKE_PICTURE, MENU_RECORDS_LAKE_ITEM}};
    // The lake screens are opened directly below, without the row click that would have chosen a
    // lake.
    records_view_lake_id = 1;
    for (const Back& b : backs) {
        SCOPED_TRACE(b.from);
        open(b.from);
        EXPECT_EQ(after_key(b.from, 27), b.to);
    }
}

TEST_F(RecordsViewerTest, LakeRowLeadsToTheLakeAndNoRecordsLeadsNowhere) {
    open(MENU_RECORDS_INDEX);
    // An empty database still has one row. Its user data is the number -2 held in a pointer,
    // neither a lake id nor the -1 of all lakes, and a click on it stays on the index.
    ASSERT_EQ(records_lake_table->rowCount, 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(records_lake_table->firstColumn()->get_item(0)->userData),
              -2);
    EXPECT_EQ(click_row(records_lake_table, 0, MENU_RECORDS_INDEX), MENU_RECORDS_INDEX);
    // The table is built when the screen is entered, so the empty one is left before the lakes are
    // added, and the next open builds it anew.
    after_key(MENU_RECORDS_INDEX, 27);
    seed(records_db);
    open(MENU_RECORDS_INDEX);
    // Row 1 is "Aittolampi" (by name), lake 2.
    EXPECT_EQ(click_row(records_lake_table, 1, MENU_RECORDS_INDEX), MENU_RECORDS_LAKE_INDEX);
    // The lakes were added as 1 and 2 but are shown by name, so the id has to come from the row
    // and not from its position.
    EXPECT_EQ(records_view_lake_id, 2);
    EXPECT_EQ(records_view_lake_label, "Aittolampi");
    // Only Back stays on the other screens.
    EXPECT_EQ(records_index_menu->get_item(1)->visible, 0);
    EXPECT_EQ(records_index_menu->get_item(2)->visible, 0);
    open(MENU_RECORDS_LAKE_INDEX);
    ASSERT_NE(records_view_table, nullptr);
    EXPECT_EQ(records_view_table->rowCount, 1); // the one fish of lake 2
}

TEST_F(RecordsViewerTest, MergedRecordsAreCountedAndAskedAbout) {
    seed(records_db);
    merged_records = new Records((dir + "merged.dat").c_str());
    seed(merged_records);
    // One fish and one competition are marked, both of lake 1. The total and the lake's own count
    // are therefore both 2, though seed added five entries.
    static_cast<Entry*>(merged_records->fish.itemAt(0))->flags = ENTRY_FLAG_NEW;
    static_cast<Entry*>(merged_records->races.itemAt(0))->flags = ENTRY_FLAG_NEW;
    open(MENU_RECORDS_INDEX);
    auto* count = dynamic_cast<fontitem*>(records_index_menu->get_item(1));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::string(count->text), std::string(get_text(1087)) + " (2)");
    // The count takes the place of the web link's item, and is there only to be read.
    EXPECT_EQ(count->selectable, 0);
    EXPECT_EQ(records_index_menu->get_item(2)->visible, 0);
    // The lake row shows its new entries.
    auto* lakeRow = dynamic_cast<fontitem*>(records_lake_table->firstColumn()->get_item(2));
    ASSERT_NE(lakeRow, nullptr);
    EXPECT_EQ(std::string(lakeRow->text), "Haapajarvi (2)");
    // Leaving asks; Yes takes the merged records into use, says so and
    // goes on to the import/export screen.
    Records* merged = merged_records;
    EXPECT_EQ(after_key(MENU_RECORDS_INDEX, 27), MENU_QUESTION);
    EXPECT_EQ(question_ok_state, MENU_IMPORT_EXPORT);
    EXPECT_EQ(question_callback, records_merged_answer);
    // Lets the question come up before the key is sent.
    frame();
    key_queue_push(13, false);
    // run_until_left would not help, since the answer asks a second question in the same state and
    // the index stays MENU_QUESTION.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(records_db, merged);
    // The object now has one owner, records_db, so TearDown deletes it only once.
    EXPECT_EQ(merged_records, nullptr);
    EXPECT_EQ(current(), MENU_QUESTION); // the confirmation
    EXPECT_EQ(after_key(MENU_QUESTION, 13), MENU_IMPORT_EXPORT);

    // No drops them and also ends on the import/export screen.
    merged_records = new Records((dir + "merged2.dat").c_str());
    // No entry is marked as new this time; merged records that merely exist are enough for the
    // question.
    seed(merged_records);
    Records* kept = records_db;
    open(MENU_RECORDS_INDEX);
    EXPECT_EQ(after_key(MENU_RECORDS_INDEX, 27), MENU_QUESTION);
    frame();
    EXPECT_EQ(after_key(MENU_QUESTION, 27), MENU_IMPORT_EXPORT);
    EXPECT_EQ(merged_records, nullptr);
    EXPECT_EQ(records_db, kept);
}

TEST_F(RecordsViewerTest, AnswersToTheMergedRecordsQuestion) {
    struct Case {
        const char* name;
        int answer;
        bool saveFails;
        // Text id of the confirmation, or -1 where No shows none.
        int text;
    } cases[] = {{"yes", 1, false, 147}, {"yes, save fails", 1, true, 152}, {"no", 0, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The merged database waits under a file of its own; accepted, it
        // takes the records file's place.
        const std::string ownPath =
            c.saveFails ? "/nonexistent-folder/records.dat" : dir + "viewer.dat";
        // The path of the database in use, which the accepted one takes over. In the failing case
        // its folder does not exist, so the file cannot be made.
        records_db->setFilePath(ownPath.c_str());
        merged_records = new Records((dir + "merged_waiting.dat").c_str());
        seed(merged_records);
        merged_records->modified = 1;
        Records* merged = merged_records;
        question_reset_request();
        // Called directly, without the machine, so the request globals can be read before a screen
        // uses them.
        records_merged_answer(c.answer, nullptr);
        EXPECT_EQ(merged_records, nullptr);
        EXPECT_EQ(question_ok_state, MENU_IMPORT_EXPORT);
        // The confirmation has only one way on, so no cancel state is set.
        EXPECT_EQ(question_cancel_state, -1);
        if (c.answer == 1) {
            EXPECT_EQ(records_db, merged);
            EXPECT_EQ(question_texts[0], get_text(c.text));
            EXPECT_EQ(question_mode, QUESTION_OK);
            // Set because the answer to one question asks another.
            EXPECT_TRUE(question_reask);
            // A failed save keeps the records in memory for the next save.
            EXPECT_EQ(records_db->saveFailed != 0, c.saveFails);
            EXPECT_EQ(records_db->fish.count, 4);
            // The waiting file's name is gone: the accepted database has taken the old path even
            // when the save failed.
            EXPECT_EQ(records_db->filePath, ownPath);
            EXPECT_EQ(std::filesystem::exists(ownPath), !c.saveFails);
        } else {
            EXPECT_NE(records_db, merged);
        }
    }
}

TEST_F(RecordsViewerTest, WebPageAddressByServiceHost) {
    ServiceAddresses& a = settings.services;
    EXPECT_EQ(records_web_address("x"), ""); // no host: no link
    a.serviceHost.assign("plain.example");
    // The nick goes into the address as it is, so the caller must have encoded it: "N%20ick" stays
    // "N%20ick".
    EXPECT_EQ(records_web_address("N%20ick"),
              "http://plain.example/provetrki2/DO_zodavar/DO_zodavar.php?nick=N%20ick");
    std::snprintf(a.secureRecordsHost, sizeof a.secureRecordsHost, "%s", "secure.example");
    // Once set, the secure host wins over the plain one, which is still there, and the scheme
    // changes to https.
    EXPECT_EQ(records_web_address(""),
              "https://secure.example/provetrki2/DO_zodavar/DO_zodavar.php?nick=");
    // With a host the link shows on the index.
    seed(records_db);
    open(MENU_RECORDS_INDEX);
    // Item 1 is the link here, because a host is set and no merged records are waiting.
    EXPECT_EQ(records_index_menu->get_item(1)->visible, 1);
    EXPECT_EQ(records_web_page_url,
              "https://secure.example/provetrki2/DO_zodavar/DO_zodavar.php?nick=");
    after_key(MENU_RECORDS_INDEX, 27);
}

// ---- tables ----

TEST_F(RecordsViewerTest, WeatherWordsAndTheirRanges) {
    struct Case {
        int32_t cloud, precipitation;
        int text;
    } skies[] = {{0, 2, 1136}, {1, 2, 1140},  {0, 0, 1139}, {2, 0, 1141}, {0, 4, 1138},
                 {0, 5, 1164}, {0, -1, 1164}, {3, 0, 1164}, {-1, 0, 1164}};
    // The known pairs follow two rules. Under cloud 0 with precipitation the id is 1134 plus the
    // precipitation, so (0, 4) gives 1138; otherwise it is 1139 plus the cloud, so (1, 2) gives
    // 1140 and the precipitation is passed over. A value outside either range gives 1164.
    for (const Case& c : skies) {
        SCOPED_TRACE(c.cloud * 10 + c.precipitation);
        EXPECT_STREQ(records_sky_word(c.cloud, c.precipitation), get_text(c.text));
    }
    EXPECT_STREQ(records_wind_word(0), get_text(1125));
    // Eight directions from 1125 on, so 7 is the last and 8 already falls back to 1164.
    EXPECT_STREQ(records_wind_word(7), get_text(1132));
    EXPECT_STREQ(records_wind_word(8), get_text(1164));
    EXPECT_STREQ(records_wind_word(-1), get_text(1164));
    std::string wind;
    // With no wind the direction is left out. In the next check an unknown direction still keeps
    // its speed.
    EXPECT_EQ(std::string(records_wind_text(3, 0, &wind)), get_text(1133));
    EXPECT_EQ(std::string(records_wind_text(99, 4, &wind)),
              std::string(get_text(1164)) + ", 4 " + get_text(1444));
    // Only values above zero get a sign added; zero stays bare.
    EXPECT_EQ(records_temperature_text(1), "+1");
    EXPECT_EQ(records_temperature_text(0), "0");
    EXPECT_EQ(records_temperature_text(-5), "-5");
}

TEST_F(RecordsViewerTest, SpeciesLinesTwoSpeciesALine) {
    const auto name = [](int s) { return std::string(records_species_name(s)); };
    const std::string pcs = get_text(1111);
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE(n);
        RaceEntry race;
        for (int i = 0; i < n; ++i) {
            race.speciesCounts[i + 1] = i + 1;
            // The second species weighs nothing, so its text ends after the count: "(2" and the
            // word for pieces, with no grams.
            race.speciesWeight[i + 1] = i == 1 ? 0 : 100 * (i + 1);
        }
        const std::vector<std::string> lines = records_species_lines(&race);
        // Even an empty result has one line. Beyond that it is half the species, rounded up: 3 and
        // 4 give two lines, 5 gives three.
        ASSERT_EQ(lines.size(), static_cast<size_t>(n <= 2 ? 1 : (n + 1) / 2));
        if (n == 0) EXPECT_EQ(lines[0], "");
        // rfind from position 0 tests only the beginning, since the line goes on when there is a
        // second species.
        if (n >= 1) EXPECT_EQ(lines[0].rfind(name(1) + "(1" + pcs + " 100g)", 0), 0u);
        // The comma at the end appears only when another line follows.
        if (n >= 2)
            EXPECT_EQ(lines[0], name(1) + "(1" + pcs + " 100g), " + name(2) + "(2" + pcs + ")" +
                                    (n > 2 ? "," : ""));
        if (n == 3) EXPECT_EQ(lines[1], name(3) + "(3" + pcs + " 300g)");
    }
}

TEST_F(RecordsViewerTest, RecordRowsFitTheirColumns) {
    // The test font is 8 pixels a glyph: the weight column (75 below 1280
    // pixels) drops the blank from 9 characters on.
    EXPECT_EQ(records_weight_text(12345, 75, g_smallFont), "12345 g");
    EXPECT_EQ(records_weight_text(1234567, 75, g_smallFont), "1234567g");
    // Place: shortened with a dot to the longest text within 168 pixels.
    const auto width = [](const std::string& t) { return g_smallFont->text_width(t.c_str()); };
    // 178 less a margin of 10 leaves 168 pixels, or 21 glyphs: 20 letters and the dot. One glyph
    // more would be 176.
    const std::string place = records_fit_place(std::string(40, 'x'), 178, g_smallFont);
    ASSERT_GE(place.size(), 2u);
    EXPECT_EQ(place.back(), '.');
    EXPECT_LE(width(place), 168);
    EXPECT_GT(width(std::string(place.size(), 'x') + "."), 168);
    EXPECT_EQ(records_fit_place("Short", 178, g_smallFont), "Short");
    EXPECT_EQ(records_fit_player(nullptr, 225, g_smallFont), "?");
    // Here the margin is 9: 216 pixels hold 27 glyphs, and the name is cut without a dot.
    const std::string player = records_fit_player(std::string(40, 'y').c_str(), 225, g_smallFont);
    EXPECT_LE(width(player), 216);
    EXPECT_GT(width(player + "y"), 216);

    // The table: a row without a name entry shows "?", one of a local
    // profile the profile colour, one without a lake an empty place.
    seed(records_db);
    // Name entry 7 belongs to profile 42, the id given to the local player below; that match
    // brings the profile colour.
    records_db->names.append(fixture_name(7, "Own", 42).release());
    auto* ownFish = fixture_fish(9, 300, 1, 7).release();
    // Lake 99 and name 98 are in no list, so both look-ups fail for this row.
    auto* lost = fixture_fish(9, 200, 99, 98).release();
    records_db->fish.append(ownFish);
    records_db->fish.append(lost);
    ASSERT_NE(settings.campaignManager, nullptr);
    auto* profile = new CampaignPlayer();
    profile->id = 42;
    settings.campaignManager->addPlayer(profile);
    List rows;
    rows.append(ownFish);
    rows.append(lost);
    build_record_table(&rows, true, 0, 0, false);
    ASSERT_NE(records_view_table, nullptr);
    auto text_at = [](int c, int r) {
        return std::string(
            dynamic_cast<fontitem*>(records_view_table->columns[c]->get_item(r))->text);
    };
    EXPECT_EQ(text_at(3, 0), "Own");
    // Column 3 holds the player; text_at takes the column first and then the row.
    EXPECT_EQ(dynamic_cast<fontitem*>(records_view_table->columns[3]->get_item(0))->normalColour,
              0x963028u);
    EXPECT_EQ(text_at(3, 1), "?");
    EXPECT_EQ(text_at(2, 1), "");
    EXPECT_EQ(text_at(2, 0), "Haapajarvi");
    EXPECT_EQ(text_at(1, 0), "300 g");
    EXPECT_EQ(text_at(5, 1), " 2.");
    // The fish belong to records_db as well, so the list only lets go of them.
    rows.clear();
    records_tables_free_record();
}

} // namespace

namespace {

// Every records file of the records fuzz corpus, loaded as the database:
// the four tables build over all of it, every row has its texts, and every
// weather word comes from its table or is "-".
TEST_F(RecordsViewerTest, TablesOverTheRecordsCorpus) {
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(PV2_SOURCE_DIR) / "fuzz" / "corpus" / "records";
    int files = 0;
    for (const auto& file : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(file.path().filename().string());
        const fs::path copy = fs::path(dir) / "corpus_records.dat";
        // The database works on a copy, so nothing it writes can reach the corpus file.
        fs::copy_file(file.path(), copy, fs::copy_options::overwrite_existing);
        delete records_db;
        records_db = new Records(copy.string().c_str());
        // The result is not looked at: the tables have to build over whatever the load leaves, a
        // partly read file included.
        records_db->load(0, 1, nullptr, 0);
        ++files;
        build_lake_table();
        ASSERT_NE(records_lake_table, nullptr);
        // One row for all lakes and one for each lake; with no lakes the single row remains.
        EXPECT_EQ(records_lake_table->rowCount, std::max(1, records_db->lakes.count + 1));
        records_tables_free_lake();
        // -1 comes first, so the tables over all lakes are built even for a file without lakes.
        std::vector<int32_t> lakes = {-1};
        for (int32_t i = 0; i < records_db->lakes.count; ++i)
            lakes.push_back(static_cast<LakeEntry*>(records_db->lakes.itemAt(i))->id);
        for (int32_t lake : lakes) {
            List rows;
            records_collect_index(lake, &rows);
            build_record_table(&rows, false, 0, lake < 0 ? 0 : 1, lake >= 0);
            ASSERT_NE(records_view_table, nullptr);
            EXPECT_EQ(records_view_table->rowCount, rows.count);
            records_tables_free_record();
            for (int32_t r = 0; r < rows.count; ++r) {
                List top;
                // Each index row is followed to its own best list, as a click on it would do.
                records_collect_top(static_cast<Entry*>(rows.itemAt(r)), lake, &top);
                EXPECT_LE(top.count, RECORDS_BEST_LIST);
                build_record_table(&top, true, 0, 0, false);
                records_tables_free_record();
                for (int32_t t = 0; t < top.count; ++t) {
                    // Both detail builders take their entry from this global, so it is set before
                    // they are called.
                    records_view_item_entry = static_cast<Entry*>(top.itemAt(t));
                    build_fish_detail(t + 1);
                    // Both are called for every entry, whether it is a fish or a competition, so
                    // each also meets entries of the other kind.
                    build_competition_detail(t + 1);
                    if (record_detail_values)
                        for (menuitem* item : record_detail_values->items)
                            EXPECT_NE(dynamic_cast<fontitem*>(item), nullptr);
                    // Freed for each entry, before the next pair of calls builds new labels and
                    // values.
                    records_tables_free_detail();
                }
                top.clear();
            }
            rows.clear();
        }
        for (int32_t i = 0; i < records_db->fish.count; ++i) {
            auto* f = static_cast<FishEntry*>(records_db->fish.itemAt(i));
            const char* sky = records_sky_word(f->cloudiness, f->precipitation);
            // Begins with the fallback word and then tries the eight sky words, 1134 to 1141. The
            // wind below is checked the same way against 1125 to 1132.
            bool known = std::strcmp(sky, get_text(1164)) == 0;
            for (int id = 1134; id <= 1141; ++id)
                known = known || std::strcmp(sky, get_text(id)) == 0;
            EXPECT_TRUE(known);
            const char* wind = records_wind_word(f->windDirection);
            known = std::strcmp(wind, get_text(1164)) == 0;
            for (int id = 1125; id <= 1132; ++id)
                known = known || std::strcmp(wind, get_text(id)) == 0;
            EXPECT_TRUE(known);
        }
    }
    // An empty corpus folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0);
}

} // namespace
