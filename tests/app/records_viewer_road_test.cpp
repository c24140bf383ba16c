// The records viewer played on an offscreen window with the installed
// content: from the main menu to the records index with its latest-records
// strip, a picture enlarged by pointing at it and copied with the share
// button (and a clipboard that refuses it), then all lakes, a top twenty and
// one record with its picture and the lake map. Each screen is kept as a
// picture under the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "../records/record_fixtures.h"
#include "../ui/png_writer.h"
#include "app/app_modes.h"
#include "app/main_window.h"
#include "app/startup_loader.h"
#include "app_test_env.h"
#include "app_test_home.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_state.h"
#include "core/start_options.h"
#include "core/state_machine.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/main_menus.h"
#include "menus/records/records_screens.h"
#include "menus/records/records_tables.h"
#include "platform/clipboard_picture.h"
#include "platform/window.h"
#include "program_road.h"
#include "records/records.h"
#include "records/viewer/record_scene.h"
#include "render/pcx_pixels.h"
#include "render/render_state.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

namespace {

class RecordsRoad : public ProgramRoad {
protected:
    void TearDown() override {
        platform::clipboard_set_picture_failure(false);
        ProgramRoad::TearDown();
    }

    // Frames until the condition holds (bounded by game time as well).
    template <class F> bool frames_until(F done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
            if (HasFatalFailure()) return false;
        }
        return done();
    }
    using ProgramRoad::click_item;
    void click_item(menuitem* item) {
        ASSERT_NE(item, nullptr);
        click_at(item->absX + item->width() / 2, item->absY + item->height() / 2);
    }

    // Five fish of two species on the first installed lake, the newest a
    // light snowfall, one competition.
    void seed_records() {
        ASSERT_NE(records_db, nullptr);
        ASSERT_GT(g_lakeList.count, 0);
        auto* lakeInfo = static_cast<LakeListEntry*>(g_lakeList.itemAt(0));
        records_db->lakes.append(fixture_lake(1, lakeInfo->displayName).release());
        records_db->names.append(fixture_name(2, "Tester", 0).release());
        const int32_t weights[5] = {4321, 1250, 830, 2710, 160};
        const int32_t species[5] = {5, 2, 5, 2, 5};
        for (int i = 0; i < 5; ++i) {
            auto f = fixture_fish(species[i], weights[i], 1, 2);
            f->realDate = {10 + i, 2, 2026, 12, 5 * i};
            f->precipitation = i == 4 ? 1 : 0;
            f->cloudiness = i == 4 ? 0 : 2;
            f->positionX = 2000 + i * 500;
            f->positionY = 2000 + i * 300;
            records_db->fish.append(f.release());
        }
        auto* race = new RaceEntry();
        race->lake = 1;
        race->name = 2;
        race->gameLength = 1800;
        race->setTotal(5391);
        race->fishCount = 2;
        race->speciesCounts[5] = 2;
        race->speciesWeight[5] = 5391;
        records_db->races.append(race);
    }
};

TEST_F(RecordsRoad, IndexStripShareTopTwentyAndOneRecord) {
    start_to_main_menu();
    if (HasFatalFailure()) return;
    // Records is offered now that its screen exists; the first visit passes
    // the lake check and finds an empty database.
    ASSERT_NE(g_currentMenu, nullptr);
    menuitem* records = g_currentMenu->get_item(MAIN_ITEM_RECORDS);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->selectable, 1);
    click_item(records);
    run_until(MENU_RECORDS_INDEX);
    ASSERT_NE(records_lake_table, nullptr);
    ASSERT_EQ(records_lake_table->rowCount, 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(records_lake_table->firstColumn()->get_item(0)->userData),
              -2);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(record_strip_state, STRIP_IDLE);
    key_queue_push(27, false);
    run_until(MENU_MAIN);
    seed_records();
    click_item(g_currentMenu->get_item(MAIN_ITEM_RECORDS));
    run_until(MENU_RECORDS_INDEX);

    // The lake table: "ALL LAKES" first, then the lake.
    ASSERT_NE(records_lake_table, nullptr);
    EXPECT_EQ(records_lake_table->rowCount, 2);
    // Without a service host the web link is hidden; Back shows.
    ASSERT_NE(records_index_menu, nullptr);
    EXPECT_EQ(records_index_menu->get_item(1)->visible, 0);
    EXPECT_EQ(records_index_menu->get_item(0)->visible, 1);

    // Three pictures fill the strip, newest first, then it pauses.
    point_at(5, 5);
    ASSERT_TRUE(frames_until(
        [] { return record_strip_count == 3 && record_strip_state == STRIP_SHOWING; }));
    EXPECT_EQ(record_strip_entries[0]->realDate.day, 14);
    EXPECT_EQ(record_strip_entries[2]->realDate.day, 12);
    for (int i = 0; i < 10; ++i)
        frame();
    picture("records_25_index_strip.png");

    // Pointing at the middle picture enlarges it; the share button shows.
    RecordPicture* middle = record_strip_pictures[1];
    ASSERT_NE(middle, nullptr);
    const int32_t cx = (middle->corners[1][0] + middle->corners[3][0]) / 2;
    const int32_t cy = (middle->corners[1][1] + middle->corners[3][1]) / 2;
    ASSERT_GT(std::abs(middle->corners[1][0] - middle->corners[3][0]), 20)
        << "the picture has no size on screen";
    point_at(cx, cy);
    ASSERT_TRUE(frames_until([&] { return middle->enlargeLevel >= 1000; }));
    frame();
    menuitem* share = record_share_menu->get_item(0);
    ASSERT_EQ(share->visible, 1);
    picture("records_25_enlarged.png");

    // A clipboard that refuses the picture: no confirmation.
    platform::clipboard_set_picture_failure(true);
    record_export_message_time = 0;
    click_item(share);
    EXPECT_FALSE(record_copied_message_shown());
    platform::clipboard_set_picture_failure(false);

    // The copy: the cropped picture is on the clipboard, smaller than the
    // screen, and the confirmation shows for three seconds of game time.
    point_at(cx, cy);
    ASSERT_TRUE(frames_until([&] { return middle->enlargeLevel >= 1000; }));
    frame();
    click_item(share);
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(platform::clipboard_get_bitmap(w, h, pixels));
    EXPECT_GT(w, 50);
    EXPECT_LT(w, 640);
    EXPECT_GT(h, 50);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h);
    EXPECT_TRUE(record_copied_message_shown());
    {
        std::vector<uint8_t> rgb;
        for (uint32_t p : pixels) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        EXPECT_TRUE(
            ui_test::write_png(ui_test::review_picture_path("records_share_copy.png"), w, h, rgb));
    }
    const uint32_t copiedAt = record_export_message_time;
    ASSERT_TRUE(frames_until([&] { return g_gameTime.load() - copiedAt >= 3100; }, 20000));
    EXPECT_FALSE(record_copied_message_shown());

    // Away from the pictures, "ALL LAKES" leads to the best lists.
    point_at(5, 5);
    ASSERT_TRUE(frames_until([] { return !record_strip_any_enlarged(); }));
    scroll_menu* lakes = records_lake_table->firstColumn();
    click_item(lakes->get_item(0));
    run_until(MENU_RECORDS_ALL_INDEX);
    ASSERT_NE(records_view_table, nullptr);
    EXPECT_EQ(records_view_table->rowCount, 3); // two species, one length
    frame();
    picture("records_26_all_lakes.png");

    // The first row (by species name) opens its top list.
    click_item(records_view_table->firstColumn()->get_item(0));
    run_until(MENU_RECORDS_ALL_FISH);
    ASSERT_NE(records_view_table, nullptr);
    ASSERT_GE(records_view_top_list.count, 2);
    // Heaviest first.
    EXPECT_GE(records_entry_weight(static_cast<Entry*>(records_view_top_list.itemAt(0))),
              records_entry_weight(static_cast<Entry*>(records_view_top_list.itemAt(1))));
    frame();
    picture("records_27_top.png");

    click_item(records_view_table->firstColumn()->get_item(0));
    run_until(MENU_RECORDS_ALL_ITEM);
    ASSERT_NE(record_detail_labels, nullptr);
    ASSERT_TRUE(frames_until([] { return record_picture_state == ITEM_SHOWING; }));
    EXPECT_NE(record_map_picture, nullptr);
    point_at(5, 5);
    for (int i = 0; i < 20; ++i)
        frame();
    picture("records_28_record.png");

    // Page Down shows the next record of the list; Esc goes back to 27.
    Entry* first = records_view_item_entry;
    key_queue_push(1034, false);
    frame();
    run_until(MENU_RECORDS_ALL_ITEM);
    EXPECT_NE(records_view_item_entry, first);
    EXPECT_EQ(records_view_item_entry, records_view_top_list.itemAt(1));
    key_queue_push(27, false);
    run_until(MENU_RECORDS_ALL_FISH);
    key_queue_push(27, false);
    run_until(MENU_RECORDS_ALL_INDEX);
    key_queue_push(27, false);
    run_until(MENU_RECORDS_INDEX);
    key_queue_push(27, false);
    run_until(MENU_MAIN);
    // Leaving the index freed the strip and its pictures.
    EXPECT_EQ(record_strip_list.count, 0);
    EXPECT_EQ(record_strip_pictures[0], nullptr);
    EXPECT_EQ(records_index_menu, nullptr);
}

} // namespace
