// The main road through the menus, played on an offscreen window with
// injected pointer clicks and keys: start screen, terms, main menu, single
// player, name, lake, game type (and start place), loading, the ice with
// the stand-in game, game over, the results with the hooked catch saved in
// records.dat, back to the single-player menu and out through the credits.
// Each screen is kept as a picture under the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "../ui/png_writer.h"
#include "app/app_modes.h"
#include "app/main_window.h"
#include "app/startup_loader.h"
#include "app_test_env.h"
#include "app_test_home.h"
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/game_data.h"
#include "core/input.h"
#include "core/list.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/state_machine.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "fake_services.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "lake/lake_kept_work.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/campaign/challenge_screens.h"
#include "menus/campaign/profile_screens.h"
#include "menus/campaign/start_equipment.h"
#include "menus/cups/cup_race_screens.h"
#include "menus/cups/cup_screen_parts.h"
#include "menus/cups/cup_start_screens.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/game_type_select.h"
#include "menus/frontend/lake_list_menu.h"
#include "menus/frontend/loading_pause.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/question_dialog.h"
#include "menus/frontend/start_screens.h"
#include "menus/menus_register.h"
#include "menus/results/results_player.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "menus/settings/settings_screen.h"
#include "people/human.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "program_road.h"
#include "records/records.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/obj_3d.h"
#include "render/pcx_pixels.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/surface_handler.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "session/player.h"
#include "task_lines.h"
#include "text_rows.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/objitem.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

namespace {

class MenuRoad : public ProgramRoad {
protected:
    // Every state the menu machine passes, once each time it comes.
    void after_frame() override {
        const int32_t id = current();
        if (trace.empty() || trace.back() != id) trace.push_back(id);
    }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            key_queue_push(static_cast<uint8_t>(*c), false);
        frame();
    }
    // From the main menu: single player, a single game and the player as
    // the name field has it, up to the lake screen.
    void single_game_to_lake_screen() {
        click_item(g_currentMenu, MAIN_ITEM_SINGLE);
        run_until(MENU_SINGLE_PLAYER);
        click_item(g_currentMenu, 3);
        run_until(MENU_SELECT_PLAYER);
        key(13);
        run_until(MENU_SELECT_LAKE);
    }
    // The same where the program asks for a name only the first time: the
    // player is named "Tester" where it does.
    void single_game_to_lake_screen_as_tester() {
        click_item(g_currentMenu, MAIN_ITEM_SINGLE);
        run_until(MENU_SINGLE_PLAYER);
        frame();
        click_item(g_currentMenu, SINGLE_ITEM_GAME);
        for (int i = 0; i < 400 && !running(MENU_SELECT_LAKE); ++i) {
            if (running(MENU_SELECT_PLAYER)) {
                for (const char* c = "Tester"; *c; ++c)
                    key_queue_push(*c, false);
                frame();
                key(13);
            }
            frame();
        }
        run_until(MENU_SELECT_LAKE);
        frames(3);
    }
    // From the lake screen: its Start and the game type's on to the ice, and
    // after a few frames of play the pause menu.
    void play_and_pause() {
        click_item(g_currentMenu, 15);
        run_until(MENU_SELECT_GAME_TYPE);
        frame();
        start_from_game_type();
        frames(5);
        key(27);
        run_until(MENU_PAUSE);
        frame();
    }
    // A challenge level being played run to its end in fixed steps, through
    // its results to the challenge result.
    void to_challenge_result() {
        g_game->adjustClock(300);
        g_fixedStepMode = 1;
        g_fixedStepMs = 100;
        run_until(MENU_RESULTS_START, 4000);
        g_fixedStepMode = 0;
        run_until(MENU_RESULTS_TOTAL);
        frame();
        click_item(g_currentMenu, 0);
        run_until(MENU_CHALLENGE_RESULT);
    }
    // A click on row `row` of a table's first column.
    void click_row(TableView* t, int row) {
        ASSERT_NE(t, nullptr);
        click_item(t->firstColumn(), row);
    }
    // Ends the program as the test's tear-down does and starts it again in
    // the same home, up to the first screen after the start screen.
    void restart_past_start_screen() {
        release_graph();
        app_shutdown();
        g_mainWindow = nullptr;
        platform::video_shutdown();
        platform::unregister_window_classes();
        reset_app_globals();
        g_startOptions = StartOptions();
        trace.clear();
        start_program();
        if (HasFatalFailure()) return;
        frame();
        key(27);
    }

    // Calls f(r, g, b) for every back-buffer pixel of [x0, x1) x [y0, y1).
    template <class F> void count_pixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1, F f) {
        void* memory = nullptr;
        int32_t pitch = 0, width = 0, height = 0;
        ASSERT_TRUE(lock_back_buffer(&memory, &pitch, &width, &height));
        const auto* pixels = static_cast<const uint8_t*>(memory);
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                const uint16_t p = pcx_pixels::load16(pixels + int64_t{y} * pitch + x * 2);
                f((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3);
            }
        unlock_back_buffer();
    }

    // Before the last race: the standings, the player's results and a review
    // of a finished race from there, a review from the race list, and the
    // cup continued from the saved cups.
    void review_the_cup(Cup* cup) {
        click_item(g_cupBottomMenu, 2); // Cup scores
        run_until(MENU_CUP_SCORE_TABLE);
        frame();
        picture("cup_42_standings.png");
        ASSERT_NE(g_cupTable, nullptr);
        ASSERT_EQ(g_cupTable->rowCount, static_cast<int32_t>(cup->players.size()));
        int32_t own = -1;
        for (int32_t i = 0; i < g_cupTable->rowCount; ++i)
            if (cup_table_cell(1, i) == "Cupper") own = i;
        ASSERT_GE(own, 0);
        click_item(g_cupTable->firstColumn(), own);
        run_until(MENU_CUP_PLAYER_RESULTS);
        frame();
        picture("cup_43_player_results.png");
        ASSERT_NE(g_cupTable, nullptr);
        EXPECT_EQ(g_cupTable->rowCount, 3) << "one row per finished race";
        EXPECT_EQ(cup_table_cell(3, 0), "1.") << "the pike won the first race";
        click_item(g_cupTable->firstColumn(), 1);
        run_until(MENU_RESULTS_TOTAL);
        EXPECT_EQ(g_cupResultsReview, 1);
        ASSERT_NE(g_game, nullptr);
        frame();
        click_item(g_currentMenu, 0); // Back
        run_until(MENU_CUP_PLAYER_RESULTS);
        EXPECT_EQ(g_game, nullptr);
        key(27);
        run_until(MENU_CUP_SCORE_TABLE);
        key(27);
        run_until(MENU_CUP_RACE_LIST);
        EXPECT_EQ(g_cupResultsReview, 0);
        click_item(g_cupTable->firstColumn(), 0); // a finished race
        run_until(MENU_RESULTS_TOTAL);
        EXPECT_EQ(g_cupResultsReview, 1);
        click_item(g_currentMenu, 0);
        run_until(MENU_CUP_RACE_LIST);
        EXPECT_EQ(g_game, nullptr);
        EXPECT_EQ(cup->countFinishedRaces(), 3) << "a review stores nothing";
        // Back to the cup start, then the saved cups.
        click_item(g_cupBottomMenu, 0);
        run_until(MENU_CUP_MAIN_AND_QUEST_NAME);
        click_item(g_currentMenu, 3);
        run_until(MENU_CUP_LOAD_EXISTING);
        ASSERT_NE(g_cupTable, nullptr);
        ASSERT_EQ(g_cupTable->rowCount, 1);
        EXPECT_FALSE(g_cupBottomMenu->get_item(1)->selectable);
        click_item(g_cupTable->firstColumn(), 0);
        frame();
        picture("cup_38_saved_cups.png");
        EXPECT_TRUE(g_cupBottomMenu->get_item(1)->selectable);
        EXPECT_EQ(cup_table_cell(1, 0), "3/4");
        click_item(g_cupBottomMenu, 1); // Load
        run_until(MENU_CUP_RACE_LIST);
        EXPECT_EQ(g_currentCup, cup);
        frame();
    }

    std::vector<int32_t> trace;
};

TEST_F(MenuRoad, SingleGameFromTheStartScreenToTheResultsAndOut) {
    start_program();
    if (HasFatalFailure()) return;
    frame();
    picture("menu_road_01_start.png");
    key(27);
    run_until(74); // the terms of use, not accepted in a fresh home
    picture("menu_road_02_terms.png");
    click_item(g_currentMenu, 0);
    run_until(MENU_MAIN);
    EXPECT_EQ(g_settings->LicenseAccepted, 1);
    picture("menu_road_03_main.png");
    click_item(g_currentMenu, 1);
    run_until(MENU_SINGLE_PLAYER);
    picture("menu_road_04_single_player.png");
    click_item(g_currentMenu, 3); // single game
    run_until(MENU_SELECT_PLAYER);
    for (const char* c = "Tester"; *c; ++c)
        key_queue_push(*c, false);
    frame();
    picture("menu_road_05_name.png");
    key(13);
    run_until(MENU_SELECT_LAKE);
    ASSERT_NE(g_lakeListMenu, nullptr);
    ASSERT_GT(g_lakeListMenu->item_count(), 0);
    click_item(g_lakeListMenu, 0);
    frame();
    picture("menu_road_06_lake.png");
    // Each row of choices stands on one line: seasons, times, Back/Info/Start.
    for (int first : {0, 3, 13})
        EXPECT_EQ(g_currentMenu->get_item(first)->y, g_currentMenu->get_item(first + 2)->y)
            << "row from item " << first;
    click_item(g_currentMenu, 15); // Start...
    run_until(MENU_SELECT_GAME_TYPE);
    frame();
    picture("menu_road_07_game_type.png");
    {
        // The rows stand in green, the chosen one in white, a hovered one grey.
        int32_t green = 0, light = 0;
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        count_pixels(W / 4, H / 5, W * 3 / 4, H / 5 + H * 5 / 9, [&](int r, int g, int b) {
            if (g >= 200 && r <= 80 && b <= 80) ++green;
            if (r >= 200 && g >= 200 && b >= 160) ++light;
        });
        EXPECT_GT(green, light) << green << " green, " << light << " light pixels";
        EXPECT_GT(light, 0);
    }
    EXPECT_EQ(g_currentMenu->get_item(0)->y, g_currentMenu->get_item(2)->y); // Back and Start
    click_item(g_currentMenu, 2);                                            // Start
    for (int i = 0; i < 200 && current() != MENU_SELECT_START_PLACE && current() != MENU_PLAY; ++i)
        frame();
    if (current() == MENU_SELECT_START_PLACE) {
        run_until(MENU_SELECT_START_PLACE);
        frame();
        picture("menu_road_08_start_place.png");
        click_item(g_currentMenu, 2);
    }
    // The loading screen: the lake loads at once here, so the screen is
    // drawn at two thirds over its background while it fades in.
    for (int i = 0; i < 400 && current() != MENU_PLAY &&
                    (current() != MENU_LOADING_LAKE ||
                     g_menuMachine->currentState->phase == State::PHASE_ENTER);
         ++i)
        frame();
    if (current() == MENU_LOADING_LAKE) {
        // The drawn weather waits in the queue with a changed one after it
        // (none follows a foggy weather), to be taken during play.
        ASSERT_NE(g_game, nullptr);
        EXPECT_EQ(g_game->weatherQueue.count, g_game->weather.fog == 1 ? 1 : 2);
        ASSERT_EQ(device_begin_scene(), 0);
        g_inScene = 1;
        loading_screen_draw(66);
        g_inScene = 0;
        device_end_scene();
        present_frame();
        picture("menu_road_08b_loading.png");
    }
    run_until(MENU_PLAY);
    ASSERT_NE(g_game, nullptr);
    EXPECT_EQ(g_game->gameType, 1);
    // The game's date and weather come from the set-up: a day of 12..18.
    EXPECT_GE(g_game->seasonDay, 12);
    EXPECT_LE(g_game->seasonDay, 18);
    // The weather schedule runs: its first change may already be on (the
    // ice's first frame comes with the loading screen's last).
    EXPECT_TRUE(g_game->weatherQueue.count > 0 || g_game->weatherTimer != 0);

    // Esc on the ice pauses; the pause menu, then Esc back to the game.
    for (int i = 0; i < 5; ++i)
        frame();
    key(27);
    run_until(MENU_PAUSE);
    frame();
    picture("menu_road_08c_pause.png");
    ASSERT_NE(g_currentMenu, nullptr);
    EXPECT_GE(g_currentMenu->item_count(), 5); // continue, quit and the column
    // Continue and Quit stand on one line.
    EXPECT_EQ(g_currentMenu->get_item(0)->y, g_currentMenu->get_item(1)->y);
    key(27);
    run_until(MENU_PLAY);

    // The real load brought the player and five computer opponents onto
    // the chosen lake.
    ASSERT_NE(g_lake, nullptr);
    EXPECT_EQ(g_game->boundLake, g_lake);
    EXPECT_EQ(g_game->joinOrder.count, 6);
    ASSERT_NE(g_ownHuman, nullptr);
    EXPECT_STREQ(g_ownHuman->name, g_settings->GuestName);
    for (int i = 0; i < 20; ++i)
        frame();
    // The player lands one pike; then the clock is set three seconds from
    // its end, as a host's correction would, and the game ends by itself.
    g_ownHuman->bag.add_catch(5, 4321, true);
    g_game->adjustClock(300);
    g_fixedStepMode = 1;
    g_fixedStepMs = 100;
    run_until(MENU_RESULTS_START, 2000);
    g_fixedStepMode = 0;
    frame();
    picture("menu_road_09a_results_start.png");
    run_until(MENU_RESULTS_TOTAL);
    frame();
    picture("menu_road_09_results.png");
    // The standings: the table shows the six participants in the game's
    // order with their places, names and scores; the player's row carries
    // the pike, and whoever did not qualify is marked so.
    ASSERT_NE(g_game, nullptr);
    ASSERT_EQ(g_game->standings.count, 6);
    scroll_menu* places = results_table_column(0);
    scroll_menu* names = results_table_column(1);
    scroll_menu* scores = results_table_column(2);
    scroll_menu* marks = results_table_column(3);
    ASSERT_NE(places, nullptr);
    ASSERT_NE(names, nullptr);
    ASSERT_NE(scores, nullptr);
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(names->item_count(), 6);
    int32_t ownRows = 0, lastPlace = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* p = static_cast<Player*>(g_game->standings.itemAt(i));
        const std::string place = p->place > 0 ? std::to_string(p->place) + "." : "-";
        EXPECT_EQ(static_cast<fontitem*>(places->get_item(i))->text, place);
        // The name, or its start with a dot where it is cut to fit.
        const std::string shown = static_cast<fontitem*>(names->get_item(i))->text;
        const std::string full = p->name();
        if (shown != full) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), '.');
            EXPECT_EQ(full.rfind(shown.substr(0, shown.size() - 1), 0), 0u) << shown;
        }
        EXPECT_EQ(std::string(static_cast<fontitem*>(scores->get_item(i))->text)
                      .rfind(std::to_string(p->score) + " ", 0),
                  0u);
        if (!p->counts())
            EXPECT_STREQ(static_cast<fontitem*>(marks->get_item(i))->text, get_text(1283));
        if (p->place > 0) {
            EXPECT_GE(p->place, lastPlace) << "places run down the table";
            lastPlace = p->place;
        }
        if (p->isLocal()) {
            ++ownRows;
            if (p->counts()) EXPECT_EQ(p->score, 4321);
        }
    }
    EXPECT_EQ(ownRows, 1);
    // The player's own row opens its catches: the pike, then back to the table.
    {
        const int32_t own = g_game->standings.indexOf(g_game->findPlayerByHuman(g_ownHuman));
        ASSERT_GE(own, 0);
        click_item(names, own);
        run_until(MENU_RESULTS_PLAYER);
        frame();
        picture("results_18_player.png");
        {
            // The column headers read apart: a clear gap of the headers'
            // colour between the amount's header and the total weight's.
            int32_t width = 0;
            const std::vector<uint16_t> screen = back_buffer_pixels(&width);
            std::vector<bool> inked(300, false);
            for (int32_t y = 140; y < 168; ++y) // above the line under them
                for (int32_t x = 150; x < 300; ++x) {
                    const uint16_t p = screen[static_cast<size_t>(y) * width + x];
                    if (std::abs(((p >> 11) << 3) - 255) <= 8 &&
                        std::abs((((p >> 5) & 63) << 2) - 200) <= 8 &&
                        std::abs(((p & 31) << 3) - 156) <= 8)
                        inked[static_cast<size_t>(x)] = true;
                }
            // From the amount header's right edge, at 250.
            int32_t gap = 0;
            for (int32_t x = 251; x < 300 && !inked[static_cast<size_t>(x)]; ++x)
                ++gap;
            EXPECT_GE(gap, 6) << "the amount and total weight headers run together";
            EXPECT_TRUE(std::find(inked.begin() + 150, inked.begin() + 251, true) !=
                        inked.begin() + 251)
                << "the amount header stands before 250";
        }
        scroll_menu* weights = results_player_column(3);
        ASSERT_NE(weights, nullptr);
        ASSERT_EQ(weights->item_count(), 1);
        EXPECT_STREQ(static_cast<fontitem*>(weights->get_item(0))->text, "4321 g");
        key(27);
        run_until(MENU_RESULTS_TOTAL);
    }
    click_item(g_currentMenu, 0);
    run_until(MENU_SINGLE_PLAYER);
    EXPECT_EQ(g_game, nullptr);
    key(27);
    run_until(MENU_MAIN);

    // A question over the main menu, answered with Esc.
    menu_ask(183, 184, -1, QUESTION_YES_NO, MENU_MAIN, MENU_MAIN);
    g_menuMachine->currentState->goToState(MENU_QUESTION);
    run_until(MENU_QUESTION);
    frame();
    picture("menu_road_11_question.png");
    key(27);
    run_until(MENU_MAIN);
    // The lake check scans the lakes again and comes back.
    g_nextAfterLakeCheck = MENU_MAIN;
    g_menuMachine->currentState->goToState(MENU_CHECK_LAKES);
    frame();
    for (int i = 0; i < 200 && current() == MENU_CHECK_LAKES; ++i) {
        picture("menu_road_12_lake_check.png");
        frame();
    }
    run_until(MENU_MAIN);

    key(27);
    run_until(MENU_END_SCREEN);
    // The credits scroll up a pixel a tick; a few hundred frames bring them in.
    for (int i = 0; i < 300; ++i)
        frame();
    picture("menu_road_10_credits.png");
    {
        // A dark band behind the credits keeps them readable on the snowy
        // picture: the column is well darker than the picture beside it.
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        const int32_t x = (W - 580) / 2;
        double column = 0, beside = 0;
        int64_t inColumn = 0, besideCount = 0;
        count_pixels(x, H / 2, x + 580, H, [&](int r, int g, int b) {
            column += r + g + b;
            ++inColumn;
        });
        count_pixels(0, H / 2, x - 40, H, [&](int r, int g, int b) {
            beside += r + g + b;
            ++besideCount;
        });
        ASSERT_GT(inColumn, 0);
        ASSERT_GT(besideCount, 0);
        EXPECT_LT(column / inColumn, 0.7 * beside / besideCount);
    }
    key_queue_push(' ', false);
    int result = APP_FRAME_GO_ON;
    for (int i = 0; i < 4000 && result == APP_FRAME_GO_ON; ++i) {
        result = app_frame();
        if (g_menuMachine && (trace.empty() || trace.back() != current()))
            trace.push_back(current());
    }
    EXPECT_EQ(result, APP_FRAME_QUIT);

    // The road, each state once in order (states visited on the way between
    // these, such as the sequencer's own frames, may lie between).
    // MENU_QUIT (14) ends the program: the quit frame above shows it was reached.
    const std::vector<int32_t> road = {1,  74, 2,  3,  4, 7, 4,  8, 9, 15,
                                       12, 15, 16, 17, 3, 2, 35, 2, 11};
    size_t at = 0;
    for (int32_t id : trace)
        if (at < road.size() && id == road[at]) ++at;
    EXPECT_EQ(at, road.size()) << "stopped before state " << (at < road.size() ? road[at] : -1);

    // The hooked catch is in records.dat.
    Records saved;
    ASSERT_TRUE(saved.load(0, 0, nullptr, 0));
    bool found = false;
    for (int32_t i = 0; i < saved.fish.count; ++i) {
        auto* fish = static_cast<FishEntry*>(saved.fish.itemAt(i));
        if (fish->species == 5 && fish->weight() == 4321) found = true;
    }
    EXPECT_TRUE(found);
}

// A cup through the menus as a guest: the cup start screen with the guest
// name, the set-up (standard cup, 15 min, easy: four races), the
// randomizing, the race list and the race start; each race is played to
// its end on the ice and its results lead back to the race list, until the
// last race's results end the cup. The cup is in game.dat with its
// standings.
TEST_F(MenuRoad, CupAsAGuestFromTheSinglePlayerMenuToItsEnd) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    pv_srand(4141);
    click_item(g_currentMenu, 1);
    run_until(MENU_SINGLE_PLAYER);
    ASSERT_TRUE(g_currentMenu->get_item(SINGLE_ITEM_CUP)->selectable);
    click_item(g_currentMenu, SINGLE_ITEM_CUP);
    run_until(MENU_CUP_MAIN_AND_QUEST_NAME);
    frame();
    picture("cup_36_start.png");
    click_item(g_currentMenu, 1); // New cup as guest: the name field
    frame();
    ASSERT_TRUE(g_currentMenu->get_item(5)->visible);
    EXPECT_FALSE(g_currentMenu->get_item(1)->visible);
    for (int i = 0; i < 30; ++i)
        key_queue_push(8, false);
    frame();
    frame();
    EXPECT_EQ(g_playerNameField[0], 0);
    EXPECT_FALSE(g_currentMenu->get_item(5)->selectable) << "OK waits for a name";
    for (const char* c = "Cupper"; *c; ++c)
        key_queue_push(*c, false);
    frame();
    frame();
    picture("cup_36_name.png");
    key(13);
    run_until(MENU_CUP_START_SUMMARY);
    EXPECT_STREQ(g_settings->GuestName, "Cupper");
    frame();
    click_item(g_currentMenu, 2); // 15 min
    click_item(g_currentMenu, 7); // Easy
    frame();
    picture("cup_39_setup.png");
    EXPECT_EQ(g_currentMenu->chosen_index_in_group(0), 1);
    EXPECT_EQ(g_currentMenu->chosen_index_in_group(1), 0);
    click_item(g_currentMenu, 12); // Start!
    run_until(MENU_CUP_RANDOMIZING, 50);
    frame();
    picture("cup_40_randomizing.png");
    run_until(MENU_CUP_RACE_LIST);
    ASSERT_NE(g_currentCup, nullptr);
    Cup* cup = g_currentCup;
    EXPECT_EQ(cup->cupType, 0);
    EXPECT_EQ(cup->difficulty, 0);
    EXPECT_EQ(cup->raceLength, 15);
    EXPECT_STREQ(cup->name, "Cupper");
    ASSERT_EQ(cup->raceCount(), 4);
    ASSERT_NE(cup->findHumanPlayer(), nullptr);
    EXPECT_STREQ(cup->findHumanPlayer()->name, "Cupper");
    frame();
    frame();
    picture("cup_41_race_list.png");
    // The panel's last line shows the rules over the list; a click closes them.
    ASSERT_NE(g_cupInfoMenu, nullptr);
    click_item(g_cupInfoMenu, g_cupInfoMenu->item_count() - 1);
    EXPECT_EQ(g_cupRulesShown, 1);
    frame();
    picture("cup_41_rules.png");
    click_at(10, 10);
    EXPECT_EQ(g_cupRulesShown, 0);
    EXPECT_EQ(current(), MENU_CUP_RACE_LIST);
    // A narrow screen: Settings stands above Cup scores.
    g_settings->screenWidth = 640;
    g_settings->screenHeight = 480;
    frame();
    click_item(g_cupBottomMenu, 2);
    run_until(MENU_CUP_SCORE_TABLE);
    key(27);
    run_until(MENU_CUP_RACE_LIST);
    frame();
    EXPECT_LT(g_cupBottomMenu->get_item(3)->y, g_cupBottomMenu->get_item(2)->y);
    EXPECT_EQ(g_cupBottomMenu->get_item(3)->x, g_cupBottomMenu->get_item(2)->x);
    g_settings->screenWidth = 1280;
    g_settings->screenHeight = 720;
    frame();
    click_item(g_cupBottomMenu, 2);
    run_until(MENU_CUP_SCORE_TABLE);
    key(27);
    run_until(MENU_CUP_RACE_LIST);
    frame();

    // The road: the set-up, then each race from the race list through the
    // results (and the prize screen where a prize was won) back to it; the
    // last one ends the cup.
    std::vector<int32_t> expected = {2, 3, 36, 39, 40, 41};
    auto owned_lures = [&] {
        const CupPlayer* own = cup->findHumanPlayer();
        return std::count_if(own->lures, own->lures + CUP_LURE_FLAGS,
                             [](uint8_t f) { return f != 0; });
    };
    const auto lures_at_start = owned_lures();
    bool anyPrize = false;
    for (int race = 0; race < 4; ++race) {
        SCOPED_TRACE(race);
        ASSERT_EQ(current(), MENU_CUP_RACE_LIST);
        ASSERT_EQ(cup->countFinishedRaces(), race);
        if (race == 3) {
            review_the_cup(cup);
            for (int32_t id : {42, 43, 17, 43, 42, 41, 17, 41, 36, 38, 41})
                expected.push_back(id);
        }
        for (int32_t id : {44, 10, 15, 16, 17})
            expected.push_back(id);
        ASSERT_FALSE(HasFatalFailure());
        click_item(g_cupBottomMenu, 1); // Start next competition
        run_until(MENU_CUP_START_RACE);
        frame();
        if (race == 0) picture("cup_44_race_start.png");
        ASSERT_TRUE(g_cupBottomMenu->get_item(1)->selectable);
        click_item(g_cupBottomMenu, 1); // Start!
        run_until(MENU_PLAY);
        ASSERT_NE(g_game, nullptr);
        EXPECT_EQ(g_game->gameType, cup->race(race)->gameType);
        for (int i = 0; i < 20; ++i)
            frame();
        // The player lands a pike in every race, so wins each one and the
        // lure prizes of the race (the last race has none).
        ASSERT_NE(g_ownHuman, nullptr);
        g_ownHuman->bag.add_catch(5, 4321 + race, true);
        const bool prizes = cup->race(race)->prizeCount > 0;
        if (race == 3) EXPECT_FALSE(prizes);
        g_game->adjustClock(300);
        g_fixedStepMode = 1;
        g_fixedStepMs = 100;
        run_until(MENU_RESULTS_START, 2000);
        g_fixedStepMode = 0;
        run_until(MENU_RESULTS_TOTAL);
        frame();
        if (race == 0) picture("cup_17_results.png");
        EXPECT_EQ(cup->countFinishedRaces(), race + 1);
        click_item(g_currentMenu, 0); // Continue
        for (int i = 0; i < 400 && current() == MENU_RESULTS_TOTAL; ++i)
            frame();
        if (race < 3) {
            // The won prize is picked on the prize screen: a lure to own.
            if (prizes) {
                run_until(MENU_RESULTS_OWN_PRIZES);
                frame();
                if (race == 0) picture("cup_20_prizes.png");
                ASSERT_NE(g_currentMenu, nullptr);
                ASSERT_GT(g_currentMenu->item_count(), 0);
                click_item(g_currentMenu, 0);
                expected.push_back(MENU_RESULTS_OWN_PRIZES);
                anyPrize = true;
            }
            run_until(MENU_CUP_RACE_LIST);
            EXPECT_EQ(cup->race(race)->prizesHandedOut, 1);
            frame();
            expected.push_back(MENU_CUP_RACE_LIST);
        }
    }
    // The last race's results end the cup.
    EXPECT_EQ(current(), MENU_RESULTS_CUP_FINISHED);
    expected.push_back(MENU_RESULTS_CUP_FINISHED);
    if (anyPrize) EXPECT_GT(owned_lures(), lures_at_start) << "the picked lures are the player's";
    EXPECT_EQ(cup->countFinishedRaces(), 4);

    const std::vector<int32_t>& road = expected;
    size_t at = 0;
    for (int32_t id : trace)
        if (at < road.size() && id == road[at]) ++at;
    EXPECT_EQ(at, road.size()) << "stopped before state " << (at < road.size() ? road[at] : -1);

    // The cup is saved in game.dat with every race finished and its standings.
    GameData saved;
    saved.gameDataFile = g_settings->gameDataFile;
    saved.gameDataTempFile = g_settings->gameDataTempFile;
    ASSERT_TRUE(saved.readGameDataFile());
    ASSERT_EQ(saved.cups.count, 1);
    auto* stored = static_cast<Cup*>(saved.cups.itemAt(0));
    EXPECT_STREQ(stored->name, "Cupper");
    EXPECT_EQ(stored->countFinishedRaces(), 4);
    ASSERT_EQ(stored->players.size(), cup->players.size());
    // The standings recomputed from the saved cup's catches equal the played cup's.
    g_currentCup = stored;
    cup_recompute_standings();
    g_currentCup = cup;
    cup_recompute_standings();
    int32_t last = INT32_MAX, humans = 0;
    for (const CupPlayer* p : cup->players) {
        EXPECT_LE(p->total, last) << "standings run down";
        last = p->total;
        humans += p->humanPlayer;
        CupPlayer* same = stored->findPlayerById(p->id);
        ASSERT_NE(same, nullptr);
        for (int32_t r = 0; r < 4; ++r)
            EXPECT_EQ(same->result(r)->points, p->result(r)->points) << p->name << " race " << r;
        EXPECT_EQ(same->total, p->total) << p->name;
    }
    EXPECT_EQ(humans, 1);
    EXPECT_EQ(cup->players.front()->id, cup->findHumanPlayer()->id) << "the pike wins the cup";

    // The finished cup is deleted from the saved cups: no longer current, and
    // game.dat holds no cup.
    if (menu_state_built(MENU_RESULTS_CUP_FINISHED)) {
        run_until(MENU_RESULTS_CUP_FINISHED);
        frame();
        picture("cup_21_finished.png");
        click_item(g_currentMenu, 0);
        run_until(MENU_CUP_RACE_LIST);
        click_item(g_cupBottomMenu, 0);
    } else {
        // Until the cup's end screen is built its placeholder leads to the main menu.
        run_until(MENU_MAIN);
        click_item(g_currentMenu, 1);
        run_until(MENU_SINGLE_PLAYER);
        click_item(g_currentMenu, SINGLE_ITEM_CUP);
    }
    run_until(MENU_CUP_MAIN_AND_QUEST_NAME);
    click_item(g_currentMenu, 3);
    run_until(MENU_CUP_LOAD_EXISTING);
    ASSERT_EQ(g_cupTable->rowCount, 1);
    EXPECT_EQ(cup_table_cell(1, 0), "4/4");
    click_item(g_cupTable->firstColumn(), 0);
    click_item(g_cupBottomMenu, 2); // Delete
    run_until(MENU_QUESTION);
    frame();
    picture("cup_35_delete.png");
    key(13);
    run_until(MENU_CUP_LOAD_EXISTING);
    EXPECT_EQ(g_cupTable->rowCount, 0);
    EXPECT_EQ(g_currentCup, nullptr);
    GameData after;
    after.gameDataFile = g_settings->gameDataFile;
    after.gameDataTempFile = g_settings->gameDataTempFile;
    ASSERT_TRUE(after.readGameDataFile());
    EXPECT_EQ(after.cups.count, 0);
}

// The lake info screens from the lake screen and from the pause menu: each
// goes back to its caller; on a 1280-pixel screen the depth map stands
// beside the text and "Depth map" is not offered, below 1280 it is, and
// leads to the depth map screen, which goes back to the lake info.
TEST_F(MenuRoad, LakeInfoFromTheLakeScreenAndThePauseMenu) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    single_game_to_lake_screen();
    ASSERT_NE(g_lakeListMenu, nullptr);
    click_item(g_lakeListMenu, 0);
    frame();
    const std::string lakeName = g_lastChosenLakeName;
    ASSERT_FALSE(lakeName.empty());
    ASSERT_TRUE(g_currentMenu->get_item(14)->selectable);
    click_item(g_currentMenu, 14); // Lake info
    run_until(MENU_LAKE_INFO);
    frame();
    picture("lake_info_23_wide.png");
    ASSERT_NE(g_currentMenu, nullptr);
    EXPECT_EQ(g_currentMenu->item_count(), 1) << "the depth map is shown, no Depth map item";
    EXPECT_STREQ(static_cast<fontitem*>(g_currentMenu->get_item(0))->text, get_text(382));
    {
        // The depth map stands around (3/4 width, height / 2): not the
        // background's colours only, so something was drawn there.
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        std::vector<int> seen;
        count_pixels(W * 3 / 4 - 20, H / 2 - 20, W * 3 / 4 + 20, H / 2 + 20,
                     [&](int r, int g, int b) {
                         const int c = (r << 16) | (g << 8) | b;
                         if (std::find(seen.begin(), seen.end(), c) == seen.end())
                             seen.push_back(c);
                     });
        EXPECT_GT(seen.size(), 1u);
    }
    click_item(g_currentMenu, 0); // Back
    run_until(MENU_SELECT_LAKE);
    // The lake screen kept its list and its choice.
    ASSERT_NE(g_lakeListMenu, nullptr);
    EXPECT_EQ(std::string(g_lastChosenLakeName), lakeName);
    ASSERT_TRUE(g_currentMenu->get_item(15)->selectable);

    // A narrow screen: the lake info offers the depth map screen.
    g_settings->screenWidth = 640;
    g_settings->screenHeight = 480;
    click_item(g_currentMenu, 14);
    run_until(MENU_LAKE_INFO);
    frame();
    picture("lake_info_23_narrow.png");
    ASSERT_EQ(g_currentMenu->item_count(), 2);
    EXPECT_STREQ(static_cast<fontitem*>(g_currentMenu->get_item(1))->text, get_text(383));
    click_item(g_currentMenu, 1);
    run_until(MENU_LAKE_INFO_DEPTH);
    frame();
    picture("lake_info_24_depth.png");
    key(27);
    run_until(MENU_LAKE_INFO);
    key(27);
    run_until(MENU_SELECT_LAKE);
    g_settings->screenWidth = 1280;
    g_settings->screenHeight = 720;
    frame();

    // On to the ice, then the pause menu's Lake info.
    play_and_pause();
    ASSERT_GE(g_currentMenu->item_count(), 5);
    ASSERT_TRUE(g_currentMenu->get_item(4)->selectable);
    click_item(g_currentMenu, 4);
    run_until(MENU_LAKE_INFO);
    frame();
    picture("lake_info_23_pause.png");
    key(27);
    run_until(MENU_PAUSE);
    key(27);
    run_until(MENU_PLAY);
}

// The Russian game: the player's default name is the English "Player"
// (player names are Latin letters), the lake list shows every lake by its
// Cyrillic name, each row within its width, a name too long for it cut
// after a whole word with dots behind; the lake screen's and the lake
// info's titles show the chosen lake's Cyrillic name (pictures for review).
TEST_F(MenuRoad, TheRussianLakeListShowsTheCyrillicNames) {
    const std::string settings = static_path("/settings.dat");
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    write_file_bytes(settings, "Language = RU\r\n");
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    click_item(g_currentMenu, MAIN_ITEM_SINGLE);
    run_until(MENU_SINGLE_PLAYER);
    click_item(g_currentMenu, 3);
    run_until(MENU_SELECT_PLAYER);
    frame();
    EXPECT_STREQ(g_playerNameField, "Player");
    key(13);
    run_until(MENU_SELECT_LAKE);
    frames(3);
    ASSERT_NE(g_lakeListMenu, nullptr);
    ASSERT_NE(g_isoFont, nullptr);
    const int32_t room = lake_list_row_width();
    EXPECT_EQ(room, 324) << "the 1280 screen's room";
    int rows = 0, cut = 0, harju = -1;
    for (int i = 0; i < g_lakeListMenu->item_count(); ++i) {
        auto* item = dynamic_cast<fontitem*>(g_lakeListMenu->get_item(i));
        ASSERT_NE(item, nullptr);
        const auto* entry = static_cast<const LakeListEntry*>(item->userData);
        ASSERT_NE(entry, nullptr);
        const BuiltinLakeTexts* row = builtin_lake_texts_lookup(LANG_RUSSIAN, entry->displayName);
        ASSERT_NE(row, nullptr) << entry->displayName;
        std::string full = row->name;
        charset_utf8_to_game(full.data(), false, false, nullptr);
        full.resize(std::strlen(full.c_str()));
        const std::string shown = item->text;
        SCOPED_TRACE(row->name);
        ++rows;
        EXPECT_TRUE(charset_has_cyrillic(shown.c_str())) << entry->displayName;
        EXPECT_LE(g_isoFont->text_width(shown.c_str()), room);
        if (std::strcmp(entry->displayName, "Harjukankaan monttu") == 0) harju = i;
        if (shown == full) continue;
        ++cut;
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "...");
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(full.compare(0, kept.size(), kept), 0) << "not the name's beginning";
        if (full.find(' ') != std::string::npos) {
            EXPECT_EQ(full[kept.size()], ' ') << "cut inside a word";
        }
    }
    EXPECT_EQ(rows, g_lakeListMenu->item_count());
    EXPECT_GE(rows, 44);
    EXPECT_LE(cut, 2) << "on a wide screen nearly every name fits its row";
    // In the narrower row of a 640 screen long names are cut at a word.
    for (const char* name :
         {"Harjukankaan monttu", "Venetjoen tekojärvi", "Koivusaaren matalikko"}) {
        std::string game = name;
        charset_utf8_to_game(game.data(), false, false, nullptr);
        game.resize(std::strlen(game.c_str()));
        const std::string fitted = lake_list_fit_name(g_isoFont, game, 218);
        EXPECT_LE(g_isoFont->text_width(fitted.c_str()), 218) << name;
        if (fitted != game) {
            EXPECT_EQ(fitted, game.substr(0, game.find(' ')) + "...") << name;
        }
    }
    picture("lake_list_ru.png");
    ASSERT_GE(harju, 0);
    g_lakeListMenu->scroll(harju);
    frame();
    click_item(g_lakeListMenu, harju);
    frames(2);
    EXPECT_STREQ(g_lastChosenLakeName, "Harjukankaan monttu") << "the Finnish name stays the key";
    picture("lake_screen_ru_title.png");
    ASSERT_TRUE(g_currentMenu->get_item(14)->selectable);
    click_item(g_currentMenu, 14); // Lake info
    run_until(MENU_LAKE_INFO);
    frames(2);
    picture("lake_info_ru.png");
    EXPECT_TRUE(charset_has_cyrillic(g_lakeDescription)) << "the Russian description";
    key(27);
    run_until(MENU_SELECT_LAKE);
}

// The lake list of a 640 screen in the Russian and Ukrainian game: the rows
// stand in the alphabetical order of the Cyrillic names they show (the
// Finnish names stay the lakes' keys), and each name is whole within its
// row or, too long for it, cut after a whole word with dots behind.
class CyrillicLakeList : public MenuRoad, public ::testing::WithParamInterface<const char*> {};

// A letter's place in the language's alphabet (capital and small alike);
// Latin letters before the Cyrillic ones, spaces and marks before both.
int32_t alphabet_place(char32_t c, bool ukrainian) {
    const std::u32string russian = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    const std::u32string ukrainianOrder = U"АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ";
    const std::u32string& order = ukrainian ? ukrainianOrder : russian;
    char32_t capital = c;
    if (c >= U'а' && c <= U'я') capital = c - 0x20;
    if (c >= 0x450 && c <= 0x45F) capital = c - 0x50;
    if (c == U'ґ') capital = U'Ґ';
    const size_t at = order.find(capital);
    if (at != std::u32string::npos) return 1000 + static_cast<int32_t>(at);
    if (c >= U'a' && c <= U'z') return 500 + static_cast<int32_t>(c - U'a');
    if (c >= U'A' && c <= U'Z') return 500 + static_cast<int32_t>(c - U'A');
    return static_cast<int32_t>(c < 500 ? c : 499);
}

std::u32string code_points(const std::string& gameText) {
    std::u32string out;
    for (char c : gameText)
        out += static_cast<char32_t>(charset_game_char_to_unicode(static_cast<uint8_t>(c)));
    return out;
}

TEST_P(CyrillicLakeList, RowsStandInTheOrderOfTheShownNames) {
    const bool ukrainian = std::string(GetParam()) == "UA";
    const std::string settings = static_path("/settings.dat");
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    write_file_bytes(settings,
                     std::string("Resolution = 640x480\r\nLanguage = ") + GetParam() + "\r\n");
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    single_game_to_lake_screen();
    frames(3);
    ASSERT_NE(g_lakeListMenu, nullptr);
    ASSERT_NE(g_isoFont, nullptr);
    const int32_t room = lake_list_row_width();
    std::vector<std::u32string> names;
    for (int i = 0; i < g_lakeListMenu->item_count(); ++i) {
        auto* item = dynamic_cast<fontitem*>(g_lakeListMenu->get_item(i));
        ASSERT_NE(item, nullptr);
        const auto* entry = static_cast<const LakeListEntry*>(item->userData);
        ASSERT_NE(entry, nullptr);
        const std::string full = lake_shown_name(entry->displayName);
        const std::string shown = item->text;
        SCOPED_TRACE(entry->displayName);
        EXPECT_TRUE(charset_has_cyrillic(shown.c_str()));
        EXPECT_LE(g_isoFont->text_width(shown.c_str()), room);
        if (shown != full) {
            ASSERT_GT(shown.size(), 3u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "...");
            const std::string kept = shown.substr(0, shown.size() - 3);
            EXPECT_EQ(full.compare(0, kept.size(), kept), 0) << "the name's beginning";
            if (full.find(' ') != std::string::npos) EXPECT_EQ(full[kept.size()], ' ');
        }
        names.push_back(code_points(full));
    }
    ASSERT_GE(names.size(), 44u);
    for (size_t i = 1; i < names.size(); ++i) {
        const std::u32string &a = names[i - 1], &b = names[i];
        std::vector<int32_t> pa, pb;
        for (char32_t c : a)
            pa.push_back(alphabet_place(c, ukrainian));
        for (char32_t c : b)
            pb.push_back(alphabet_place(c, ukrainian));
        EXPECT_TRUE(pa <= pb) << "row " << i - 1 << " before row " << i << " out of order";
    }
    for (int first = 0; first < g_lakeListMenu->item_count();
         first += g_lakeListMenu->visibleRows) {
        g_lakeListMenu->scroll(first);
        frames(2);
        picture(std::string("lake_list_640_") + GetParam() + "_" + std::to_string(first) + ".png");
    }
    // A row chosen anywhere in the list is the lake it shows.
    const int last = g_lakeListMenu->item_count() - 1;
    auto* lastRow = g_lakeListMenu->get_item(last);
    const auto* lastEntry = static_cast<const LakeListEntry*>(lastRow->userData);
    g_lakeListMenu->scroll(last);
    frames(2);
    click_item(g_lakeListMenu, last);
    frames(2);
    EXPECT_STREQ(g_lastChosenLakeName, lastEntry->displayName) << "the Finnish name is the key";
}

INSTANTIATE_TEST_SUITE_P(Languages, CyrillicLakeList, ::testing::Values("RU", "UA"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// A lake of its own whose Finnish name is one word too long for the row of
// a 640 screen: the row shows the word's beginning with dots right after
// it, within the row and clear of the scroll bar, every letter whole.
TEST_F(MenuRoad, AOneWordLakeNameTooLongForTheRowIsCutWithDots) {
    namespace fs = std::filesystem;
    const std::string install = home.path + "/install";
    fs::create_directories(install + "/lakes");
    for (const auto& entry : fs::directory_iterator(PV2_GAME_DIR))
        if (entry.path().filename() != "lakes")
            fs::create_symlink(entry.path(), install + "/" + entry.path().filename().string());
    std::string longName = "Kaakkoislahdenper\xe4j\xe4rvenselk\xe4lampi";
    {
        DataFile in, out;
        ASSERT_TRUE(in.openRead((std::string(PV2_GAME_DIR) + "/lakes/Haapolahti.ves").c_str()));
        ASSERT_EQ(out.create((install + "/lakes/Pitkanimi.ves").c_str()), 0);
        for (;;) {
            char name[200];
            int status = 0;
            std::vector<uint8_t> data = in.readNextEntry(name, sizeof name, &status);
            if (status == 3 || status == 4) break;
            if (std::string(name) == lake_block::STRINGS_FI) {
                // The block's first text is the lake's name.
                const auto end = std::find(data.begin(), data.end(), uint8_t{0});
                std::string game = longName;
                charset_latin1_to_game(game.data());
                data.erase(data.begin(), end);
                data.insert(data.begin(), game.begin(), game.end());
            }
            ASSERT_EQ(out.writeEntry(name, data.data(), static_cast<int32_t>(data.size())), 0);
        }
        ASSERT_EQ(out.finish(), 0);
    }
    set_installation_folder(install.c_str());
    content_path_cache_clear();
    // The installation's own folder again however the test ends.
    struct Restore {
        ~Restore() {
            set_installation_folder(PV2_GAME_DIR);
            content_path_cache_clear();
        }
    } restore;
    const std::string settings = static_path("/settings.dat");
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    write_file_bytes(settings, "Resolution = 640x480\r\n");
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    single_game_to_lake_screen();
    frames(3);
    ASSERT_NE(g_lakeListMenu, nullptr);
    ASSERT_EQ(g_lakeListMenu->item_count(), 1);
    auto* row = dynamic_cast<fontitem*>(g_lakeListMenu->get_item(0));
    ASSERT_NE(row, nullptr);
    point_at(2, 2);
    frames(2);
    picture("lake_list_640_one_long_word.png");
    std::string game = longName;
    charset_latin1_to_game(game.data());
    ASSERT_STREQ(g_lastChosenLakeName, game.c_str()) << "the only lake is the chosen one";
    const std::string shown = row->text;
    const int32_t room = lake_list_row_width();
    EXPECT_LE(row->fnt->text_width(shown.c_str()), room);
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...") << "the row shows where the name was cut";
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_GE(kept.size(), 10u) << "as many letters as fit";
    EXPECT_EQ(game.compare(0, kept.size(), kept), 0) << "the name's beginning";
    int32_t width = 0;
    const std::vector<uint16_t> screen = back_buffer_pixels(&width);
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    auto ink_right_of = [&](int32_t x0, int32_t y0, int32_t y1, uint32_t rgb) {
        const std::vector<int32_t> rows =
            text_rows::rows_with_colour(screen, width, x0, y0, W, y1, rgb);
        return rows.size();
    };
    // The row's letters and dots end before the scroll bar.
    ASSERT_NE(g_lakeListMenu->bar, nullptr);
    const int32_t barX = g_lakeListMenu->bar->drawX + g_lakeListMenu->bar->offsetX;
    ASSERT_GT(barX, row->absX) << "the bar is drawn right of the rows";
    EXPECT_EQ(ink_right_of(barX, row->absY, row->absY + row->height(), 0xFF9696), 0u)
        << "the chosen row's ink runs under the scroll bar at " << barX;
    EXPECT_GT(text_rows::rows_with_colour(screen, width, row->absX, row->absY, barX,
                                          row->absY + row->height(), 0xFF9696)
                  .size(),
              5u)
        << "the row is drawn";
    // The chosen lake's name over the options stays left of the list's panel.
    const int32_t titleY = H / 24 + H / 12;
    EXPECT_EQ(ink_right_of(W / 32 + 335, titleY, titleY + g_isoFont->line_height(), 0xFFFF9C), 0u)
        << "the title runs over the lake list";
}

// A lake folder of its own with one lake whose file has no depth picture:
// the lake info offers the depth map screen even on a wide screen, and that
// screen says there is no depth map.
TEST_F(MenuRoad, LakeInfoOfALakeWithoutADepthPicture) {
    namespace fs = std::filesystem;
    const std::string install = home.path + "/install";
    fs::create_directories(install + "/lakes");
    for (const auto& entry : fs::directory_iterator(PV2_GAME_DIR))
        if (entry.path().filename() != "lakes")
            fs::create_symlink(entry.path(), install + "/" + entry.path().filename().string());
    {
        DataFile in, out;
        ASSERT_TRUE(in.openRead((std::string(PV2_GAME_DIR) + "/lakes/Haapolahti.ves").c_str()));
        ASSERT_EQ(out.create((install + "/lakes/Haapolahti.ves").c_str()), 0);
        int kept = 0;
        for (;;) {
            char name[200];
            int status = 0;
            const std::vector<uint8_t> data = in.readNextEntry(name, sizeof name, &status);
            if (status == 3 || status == 4) break;
            if (std::string(name) == "VISUAL_DEPTH") continue;
            ASSERT_EQ(out.writeEntry(name, data.data(), static_cast<int32_t>(data.size())), 0);
            ++kept;
        }
        ASSERT_GT(kept, 10);
        ASSERT_EQ(out.finish(), 0);
    }
    set_installation_folder(install.c_str());
    content_path_cache_clear();
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    single_game_to_lake_screen();
    ASSERT_NE(g_lakeListMenu, nullptr);
    ASSERT_EQ(g_lakeList.count, 1);
    click_item(g_lakeListMenu, 0);
    frame();
    ASSERT_EQ(std::string(g_lastChosenLakeName), "Haapolahti");
    click_item(g_currentMenu, 14); // Lake info
    run_until(MENU_LAKE_INFO);
    frame();
    ASSERT_EQ(settings_screen_width(), 1280);
    ASSERT_EQ(g_currentMenu->item_count(), 2) << "no picture to show beside the text";
    EXPECT_STREQ(static_cast<fontitem*>(g_currentMenu->get_item(1))->text, get_text(383));
    click_item(g_currentMenu, 1);
    run_until(MENU_LAKE_INFO_DEPTH);
    frame();
    picture("lake_info_24_no_depth.png");
    // Text 384 in pale yellow at the text's left edge, 100 pixels down.
    const int32_t x0 = static_cast<int32_t>(0.05 * settings_screen_width());
    int yellow = 0;
    count_pixels(x0, 95, x0 + 400, 140, [&](int r, int g, int b) {
        if (r >= 240 && g >= 240 && b >= 140 && b <= 170) ++yellow;
    });
    EXPECT_GT(yellow, 50) << "the no-depth-map text is drawn";
    key(27);
    run_until(MENU_LAKE_INFO);
    key(27);
    run_until(MENU_SELECT_LAKE);
    set_installation_folder(PV2_GAME_DIR);
    content_path_cache_clear();
}

// The lake screen keeps its list for the way back from the game type
// screen; the window closed there ends the program with that list freed,
// so that nothing is left holding the fonts and lake entries that go.
TEST_F(MenuRoad, ClosingTheWindowBehindTheLakeScreenFreesItsKeptList) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    single_game_to_lake_screen();
    ASSERT_NE(g_lakeListMenu, nullptr);
    click_item(g_lakeListMenu, 0);
    frame();
    click_item(g_currentMenu, 15); // Start...
    run_until(MENU_SELECT_GAME_TYPE);
    ASSERT_EQ(g_lakeScreenKept, 1);
    ASSERT_NE(g_lakeListMenu, nullptr);
    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(g_menuMachine, nullptr);
    EXPECT_EQ(g_lakeListMenu, nullptr);
    EXPECT_EQ(g_lakeScreenKept, 0);
}

// The lake list scrolled with the wheel under a still pointer: at every
// scroll position the row under the pointer is the one lit, the one whose
// map is shown beside the list and the one a click chooses.
TEST_F(MenuRoad, TheLakeUnderThePointerIsLitPreviewedAndChosenAtEveryScroll) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    single_game_to_lake_screen();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(g_lakeListMenu, nullptr);
    frames(2);
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    ASSERT_GE(W, 1280) << "the map is shown beside the list on wide screens";
    scroll_menu* list = g_lakeListMenu;
    const int32_t visible = list->visibleRows, count = list->item_count();
    ASSERT_GT(count, visible + 6) << "a list that scrolls";
    const int32_t slot = 4;
    // The map of each lake as it shows when its row is pointed at unscrolled.
    const int32_t mapX0 = W * 3 / 4 - 40, mapY0 = H / 2 - 40;
    auto shown_map = [&] {
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        std::vector<uint16_t> out;
        for (int32_t y = mapY0; y < mapY0 + 80; ++y)
            for (int32_t x = mapX0; x < mapX0 + 80; ++x)
                out.push_back(screen[static_cast<size_t>(y) * width + x]);
        return out;
    };
    auto row_centre_y = [&](int32_t row) {
        menuitem* item = list->get_item(row);
        return item->absY + item->height() / 2;
    };
    const int32_t pointerX = list->get_item(0)->absX + 12;
    std::vector<std::vector<uint16_t>> maps;
    for (int32_t row = 0; row < slot + 8; ++row) {
        point_at(pointerX, row_centre_y(row));
        frames(2);
        maps.push_back(shown_map());
    }
    EXPECT_NE(maps[slot], maps[slot + 1]) << "two lakes, two maps";
    const int32_t pointerY = row_centre_y(slot);
    point_at(pointerX, pointerY);
    frames(2);
    // Rows light in the highlight colour; the list's own panel.
    const int32_t listX0 = list->get_item(0)->absX - 2, listX1 = listX0 + 220;
    for (int32_t steps : {1, 2, 3, 1}) {
        const int32_t before = list->firstRow;
        g_mouseWheel = steps;
        frame();
        g_mouseWheel = 0;
        frames(2);
        const int32_t first = list->firstRow;
        SCOPED_TRACE("first row " + std::to_string(first));
        ASSERT_EQ(first, before + steps);
        const int32_t under = first + slot;
        ASSERT_LT(under - first, visible);
        EXPECT_EQ(list->item_under_mouse(), under);
        picture("lake_list_scrolled_" + std::to_string(first) + ".png");
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        const std::vector<int32_t> lit =
            text_rows::rows_with_colour(screen, width, listX0, 40, listX1, H - 40, 0xFFFF9C);
        ASSERT_FALSE(lit.empty()) << "the row under the pointer is lit";
        EXPECT_EQ(text_rows::bands(lit), 1) << "one row lit";
        menuitem* item = list->get_item(under);
        EXPECT_GE(lit.front(), item->absY - 2);
        EXPECT_LE(lit.back(), item->absY + item->height() + 2);
        if (under < static_cast<int32_t>(maps.size()))
            EXPECT_EQ(shown_map(), maps[under]) << "the map of the lake under the pointer";
    }
    // A click chooses the row under the pointer.
    const int32_t under = list->firstRow + slot;
    const auto* entry = static_cast<const LakeListEntry*>(list->get_item(under)->userData);
    ASSERT_NE(entry, nullptr);
    click_at(pointerX, pointerY);
    frame();
    EXPECT_STREQ(g_lastChosenLakeName, entry->displayName);
}

// The main menu's Support: the support notice, a click on its text opens the
// page of the current language from the data folder, Esc goes back.
TEST_F(MenuRoad, SupportNoticeOpensTheShippedPage) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(g_currentMenu->get_item(8)->selectable);
    click_item(g_currentMenu, 8);
    run_until(MENU_SUPPORT_GAME);
    frame();
    picture("support_63.png");
    platform::shell_set_recording(true);
    click_at(settings_screen_width() / 2, 120); // inside the text
    const auto opened = platform::shell_take_recorded();
    platform::shell_set_recording(false);
    ASSERT_EQ(opened.size(), 1u);
    const std::string page = opened[0].back();
    const std::string name = g_settings->Language == 0 ? "support_fi.html" : "support_en.html";
    ASSERT_GE(page.size(), name.size());
    EXPECT_EQ(page.substr(page.size() - name.size()), name);
    EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;
    // A click beside the text opens nothing.
    platform::shell_set_recording(true);
    click_at(5, settings_screen_height() - 5);
    EXPECT_TRUE(platform::shell_take_recorded().empty());
    platform::shell_set_recording(false);
    key(27);
    run_until(MENU_MAIN);

    // The records-cleared notice over the main menu: the long export path
    // on two lines, the folder link, and the box that switches the note off.
    Records* records = merged_records ? merged_records : records_db;
    ASSERT_NE(records, nullptr);
    const std::string longPath = static_path("") + "/" + std::string(60, 'r') + "/old_records.txt";
    records->exportPathFinnish = records->exportPathEnglish = longPath;
    g_settings->RecordsResetedNoteOnStartup = 1;
    std::filesystem::create_directories(static_path(""));
    g_nextAfterRecordsCleared = MENU_MAIN;
    g_menuMachine->currentState->goToState(MENU_RECORDS_CLEARED);
    run_until(MENU_RECORDS_CLEARED);
    frame();
    picture("records_cleared_72.png");
    ASSERT_EQ(g_currentMenu->item_count(), 5);
    const std::string shown = static_cast<fontitem*>(g_currentMenu->get_item(1))->text;
    EXPECT_NE(shown.find("...\n..."), std::string::npos) << shown;
    platform::shell_set_recording(true);
    {
        // Near its top: the check box below reaches into the link's lower edge.
        menuitem* link = g_currentMenu->get_item(2);
        click_at(link->absX + link->width() / 2, link->absY + 3);
    }
    const auto folder = platform::shell_take_recorded();
    platform::shell_set_recording(false);
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].back(), static_path(""));
    click_item(g_currentMenu, 0); // Continue, the box unchecked
    run_until(MENU_MAIN);
    EXPECT_EQ(g_settings->RecordsResetedNoteOnStartup, 1);
    g_menuMachine->currentState->goToState(MENU_RECORDS_CLEARED);
    run_until(MENU_RECORDS_CLEARED);
    click_item(g_currentMenu, 3); // the box
    key(27);
    run_until(MENU_MAIN);
    EXPECT_EQ(g_settings->RecordsResetedNoteOnStartup, 0);

    // The network-records notice and the help with a link over the main menu.
    g_nextAfterNetRecordsInfo = MENU_MAIN;
    g_menuMachine->currentState->goToState(MENU_NET_RECORDS_INFO);
    run_until(MENU_NET_RECORDS_INFO);
    frame();
    picture("net_records_info_73.png");
    key(27);
    run_until(MENU_MAIN);
    info_link_screen_set_texts(2, MENU_MAIN);
    g_infoLinkTexts.linkTexts[0] = "https://example.org/ohje";
    g_menuMachine->currentState->goToState(MENU_INFO_TEXT_WITH_LINK);
    run_until(MENU_INFO_TEXT_WITH_LINK);
    frame();
    picture("info_link_75.png");
    key(27);
    run_until(MENU_MAIN);
    // Without a report service the bug report fails at once and asks again.
    g_nextAfterBugReport = MENU_MAIN;
    g_menuMachine->currentState->goToState(MENU_SEND_BUG_REPORT);
    run_until(MENU_QUESTION);
    frame();
    picture("bug_report_48_failed.png");
    EXPECT_EQ(question_texts[0], get_text(187));
    key(27);
    run_until(MENU_MAIN);
}

// The settings from the main menu: the screen drawn, a change of the display
// mode re-creates the device at the new size and comes back to the screen
// drawn for it, and Back writes settings.dat and returns to the main menu.
// From the pause menu the screen runs over the game and goes back to it.
TEST_F(MenuRoad, SettingsFromTheMainMenuAndThePauseMenu) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(g_currentMenu->get_item(MAIN_ITEM_SETTINGS)->selectable);
    click_item(g_currentMenu, MAIN_ITEM_SETTINGS);
    run_until(MENU_SETTINGS);
    frame();
    picture("settings_34.png");
    // The display-mode pop-up, then the small screen.
    click_item(settings_options_menu(), 4);
    frame();
    picture("settings_34_display_modes.png");
    PopupBox* popup = settings_popup();
    ASSERT_TRUE(popup && popup->shown);
    int small = -1;
    for (int i = 0; i < popup->choiceMenu->item_count(); ++i)
        if (popup->choiceMenu->get_item(i)->freeWord == 6 * 256 + 3) small = i;
    ASSERT_GE(small, 0);
    click_item(popup->choiceMenu, small);
    run_until(MENU_SETTINGS);
    frame();
    EXPECT_EQ(g_settings->Resolution, 6);
    EXPECT_EQ(settings_screen_width(), 640);
    picture("settings_34_small.png");
    {
        // The four language names stay whole on the small screen, right of
        // their label.
        menu* options = settings_options_menu();
        ASSERT_NE(options, nullptr);
        menuitem* label = settings_main_menu()->get_item(0);
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(c);
            menuitem* name = options->get_item(c);
            EXPECT_LE(name->absX + name->width(), 640);
            EXPECT_GT(name->absX, label->absX + label->width());
        }
    }
    click_item(settings_main_menu(), 12); // Back
    run_until(MENU_MAIN);
    EXPECT_NE(read_file_bytes(static_path("/settings.dat")).find("Resolution = 640x480"),
              std::string::npos);

    // The pause menu's settings over the game.
    single_game_to_lake_screen();
    click_item(g_lakeListMenu, 0);
    frame();
    play_and_pause();
    ASSERT_TRUE(g_currentMenu->get_item(2)->selectable);
    click_item(g_currentMenu, 2);
    run_until(MENU_SETTINGS);
    frame();
    picture("settings_34_pause.png");
    key(27);
    run_until(MENU_PAUSE);
    key(27);
    run_until(MENU_PLAY);
}

// The challenge from a fresh home: the single-player menu's Challenge asks
// for a profile (70), one is made, the level list (77) and the first
// group's carousel (78) show, Start loads the first level, the game plays
// to its end with the first level's tasks done as the hole view reports
// them, the results lead to the level's result (79) with the bronze star,
// and Continue opens the next level's page (78). After a restart the
// start-up selection (69) offers the profile and its star is still there.
TEST_F(MenuRoad, ChallengeFromNoProfileToABronzeStarKeptOverARestart) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(g_settings->campaignManager->profileCount(), 0);
    click_item(g_currentMenu, 1);
    run_until(MENU_SINGLE_PLAYER);
    ASSERT_TRUE(g_currentMenu->get_item(5)->selectable) << "Challenge is offered";
    click_item(g_currentMenu, 5);
    run_until(MENU_CAMPAIGN_SELECT_OR_CREATE);
    frame();
    picture("challenge_road_70_select_or_create.png");
    ASSERT_NE(campaign_table, nullptr);
    EXPECT_EQ(campaign_table->rowCount, 1) << "only Create new...";
    click_row(campaign_table, 0);
    frame();
    ASSERT_TRUE(campaign_entry_open_now());
    type("  Ahti  ");
    frame();
    picture("challenge_road_70_name_entry.png");
    key(13);
    run_until(MENU_CHALLENGE_LEVELS);
    ASSERT_EQ(g_settings->campaignManager->profileCount(), 1);
    ASSERT_NE(g_currentCampaignPlayer, nullptr);
    EXPECT_STREQ(g_currentCampaignPlayer->name, "Ahti") << "trimmed as on the selection screen";
    for (int i = 0; i < 3; ++i)
        frame();
    picture("challenge_road_77_levels.png");
    TableView* groups = challenge_screen_table();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->rowCount, CHALLENGE_GROUP_COUNT);
    click_row(groups, 0);
    run_until(MENU_CHALLENGE_MAIN);
    for (int i = 0; i < 3; ++i)
        frame();
    picture("challenge_road_78_intro.png");
    menu* page = challenge_page_menu(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->get_item(1)->visible) << "OK under the intro";
    EXPECT_FALSE(page->get_item(2)->visible);
    click_item(page, 1); // OK
    frame();
    EXPECT_FALSE(page->get_item(1)->visible);
    ASSERT_TRUE(page->get_item(2)->visible) << "Start with the tasks";
    EXPECT_TRUE(page->get_item(3)->visible);
    picture("challenge_road_78_tasks.png");
    ChallengeLevel* level = g_currentChallengeLevel;
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level, g_currentCampaignPlayer->challenge->levelAt(0));
    click_item(page, 2); // Start
    run_until(MENU_PLAY);
    ASSERT_NE(g_game, nullptr);
    ASSERT_EQ(g_currentChallengeLevel, level);
    for (int i = 0; i < 20; ++i)
        frame();
    {
        // The first task's page in the message lines of the top bar: once it
        // has come to rest every line of the task stands whole in the pane.
        const std::string task = level->goalSets[0].text();
        ASSERT_FALSE(task.empty());
        MessagePane& pane = *g_hud->mainPane;
        for (int i = 0; i < 600 && (task_lines::of(pane, task).empty() || pane.isScrolling()); ++i)
            frame();
        frames(5);
        picture("challenge_road_78b_task_line.png");
        task_lines::expect_whole(pane, task);
    }
    // The first level asks for a drilled hole and the lure in the water.
    challenge_report_event(CHALLENGE_EVENT_HOLE_DRILLED, 0, nullptr, 0);
    challenge_report_event(CHALLENGE_EVENT_FISHING_STARTED, 0, nullptr, 0);
    EXPECT_TRUE(level->goalSets[0].achieved);
    to_challenge_result();
    for (int i = 0; i < 60; ++i)
        frame();
    picture("challenge_road_79_result.png");
    click_item(g_currentMenu, g_currentMenu->item_count() - 1); // Continue
    for (int i = 0; i < 20 && current() == MENU_CHALLENGE_PRIZE; ++i) {
        run_until(MENU_CHALLENGE_PRIZE);
        frame();
        picture("challenge_road_80_prize.png");
        click_item(g_currentMenu, g_currentMenu->item_count() - 1);
    }
    run_until(MENU_CHALLENGE_MAIN);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(g_currentChallengeLevel, g_currentCampaignPlayer->challenge->levelAt(1))
        << "the next level's page";
    EXPECT_EQ(challenge_carousel_offset(), -settings_screen_width());
    picture("challenge_road_78_next.png");
    const int32_t id = g_currentCampaignPlayer->id;

    const std::vector<int32_t> road = {2, 3, 70, 77, 78, 10, 15, 16, 17, 79, 78};
    size_t at = 0;
    for (int32_t s : trace)
        if (at < road.size() && s == road[at]) ++at;
    EXPECT_EQ(at, road.size()) << "stopped before state " << (at < road.size() ? road[at] : -1);

    restart_past_start_screen();
    ASSERT_FALSE(HasFatalFailure());
    run_until(MENU_CAMPAIGN_STARTUP_SELECT);
    frame();
    picture("challenge_road_69_startup.png");
    ASSERT_NE(campaign_table, nullptr);
    ASSERT_EQ(campaign_table->rowCount, 2) << "the guest and the profile";
    auto* row = campaign_table->firstColumn()->get_item(1);
    ASSERT_NE(row, nullptr);
    auto* profile = static_cast<CampaignPlayer*>(row->userData);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->id, id);
    EXPECT_STREQ(profile->name, "Ahti");
    ASSERT_NE(profile->challenge, nullptr);
    EXPECT_TRUE(profile->challenge->levelAt(0)->goalSets[0].achieved) << "the star is kept";
    click_row(campaign_table, 1);
    click_item(campaign_menu, 0); // OK
    run_until(MENU_MAIN);
    EXPECT_EQ(g_currentCampaignPlayer, profile);

    // The level list again in the new run, its star drawn from the new run's
    // textures: the first run ended with the challenge screens open.
    frame();
    click_item(g_currentMenu, 1);
    run_until(MENU_SINGLE_PLAYER);
    frame();
    click_item(g_currentMenu, 5);
    run_until(MENU_QUESTION); // the hint about a network records account
    frame();
    click_item(g_currentMenu, g_currentMenu->item_count() - 1); // OK
    run_until(MENU_CHALLENGE_LEVELS);
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 3; ++i)
        frame();
    picture("challenge_road_77_after_restart.png");
}

// Profiles made the way the selection screen makes them, A and B with
// profile passwords, C without.
class ProfileRoad : public MenuRoad {
protected:
    void SetUp() override {
        MenuRoad::SetUp();
        start_to_main_menu();
        ASSERT_FALSE(HasFatalFailure());
        CampaignManager* m = g_settings->campaignManager;
        const char* names[3] = {"Aino", "Bertta", "Cecilia"};
        for (int i = 0; i < 3; ++i) {
            profiles[i] = m->createPlayer();
            profiles[i]->setName(names[i]);
        }
        profiles[0]->setPlayerPassword("aa");
        profiles[1]->setPlayerPassword("bb");
        ASSERT_TRUE(g_settings->commit());
        // The lake list, as the single-player menu's lake check fills it.
        g_nextAfterLakeCheck = MENU_MAIN;
        g_menuMachine->currentState->goToState(MENU_CHECK_LAKES);
        frame();
        run_until(MENU_MAIN);
        ASSERT_GT(g_lakeList.count, 0);
    }
    void go(int32_t state) {
        g_menuMachine->currentState->goToState(state);
        run_until(state);
    }
    // Chooses the profile's row on the selection screen, clicks Select and
    // types the password; where the screen went.
    int32_t select_with_password(int profile, const char* password) {
        click_row(campaign_table, profile + 1);
        click_item(campaign_menu, 0);
        frame();
        EXPECT_TRUE(campaign_entry_open_now());
        type(password);
        key(13);
        for (int i = 0; i < 50 && current() == MENU_CAMPAIGN_SELECT; ++i)
            frame();
        return current();
    }
    CampaignPlayer* profiles[3] = {};
};

// Select, Edit and Delete ask for a password only for a protected profile
// that is not current; the third wrong password in a row for one profile
// offers the clearing, a wrong one for another starts the count again, and
// every wrong answer leaves no profile current.
TEST_F(ProfileRoad, SelectionAsksPasswordsAndCountsWrongOnesPerProfile) {
    go(MENU_CAMPAIGN_SELECT);
    frame();
    picture("profile_65_select.png");
    ASSERT_NE(campaign_table, nullptr);
    ASSERT_EQ(campaign_table->rowCount, 4);
    const std::string row1 =
        static_cast<fontitem*>(campaign_table->firstColumn()->get_item(1))->text;
    EXPECT_EQ(row1, std::string("Aino (") + get_text(595) + ")");
    EXPECT_EQ(std::string(static_cast<fontitem*>(campaign_table->firstColumn()->get_item(3))->text),
              "Cecilia");

    struct Attempt {
        int profile;
        const char* password;
        int32_t next;         // where the screen goes
        bool clearingOffered; // the question offers the clearing
        int32_t failures;
    } attempts[] = {
        {0, "aa", MENU_MAIN, false, 0},     {0, "x", MENU_QUESTION, false, 1},
        {0, "AA", MENU_QUESTION, false, 2}, {0, "aa ", MENU_QUESTION, true, 3},
        {1, "x", MENU_QUESTION, false, 1},  {1, "bb", MENU_MAIN, false, 0},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(std::string(a.password) + " for " + profiles[a.profile]->name);
        if (current() != MENU_CAMPAIGN_SELECT) {
            g_settings->campaignManager->selectPlayer(nullptr);
            go(MENU_CAMPAIGN_SELECT);
        }
        ASSERT_EQ(select_with_password(a.profile, a.password), a.next);
        EXPECT_EQ(campaign_password_failures, a.failures);
        if (a.next == MENU_MAIN) {
            EXPECT_EQ(g_currentCampaignPlayer, profiles[a.profile]);
            continue;
        }
        EXPECT_EQ(g_currentCampaignPlayer, nullptr);
        run_until(MENU_QUESTION);
        EXPECT_EQ(question_texts[0], get_text(643));
        EXPECT_EQ(question_texts[1], a.clearingOffered ? get_text(644) : "");
        if (a.clearingOffered) picture("profile_65_clearing_offer.png");
        key(27);
        run_until(MENU_CAMPAIGN_SELECT);
    }
}

// New trims the name and a name of blanks makes nothing; Delete asks and
// removes the profile; the guest row leaves Edit and Delete disabled.
TEST_F(ProfileRoad, NewTrimsAndDeleteAsksFirst) {
    go(MENU_CAMPAIGN_SELECT);
    click_row(campaign_table, 0);
    EXPECT_FALSE(campaign_menu->get_item(1)->selectable) << "Edit";
    EXPECT_FALSE(campaign_menu->get_item(3)->selectable) << "Delete";
    EXPECT_TRUE(campaign_menu->get_item(2)->selectable) << "New";
    for (const char* typed : {"    ", "  Dora   "}) {
        click_item(campaign_menu, 2);
        frame();
        ASSERT_TRUE(campaign_entry_open_now());
        type(typed);
        key(13);
        frame();
    }
    ASSERT_EQ(g_settings->campaignManager->profileCount(), 4);
    EXPECT_STREQ(g_settings->campaignManager->players.back()->name, "Dora");
    EXPECT_EQ(g_currentCampaignPlayer, g_settings->campaignManager->players.back());
    click_row(campaign_table, 3); // Cecilia: no password
    click_item(campaign_menu, 3);
    run_until(MENU_QUESTION);
    EXPECT_EQ(question_texts[0], get_text(646));
    EXPECT_EQ(question_texts[1], "(Cecilia)");
    key(13);
    run_until(MENU_CAMPAIGN_SELECT);
    EXPECT_EQ(g_settings->campaignManager->profileCount(), 3);
    EXPECT_EQ(g_currentCampaignPlayer, nullptr);
}

// The clearing screen counts 30 minutes of game time down and clears the
// password at 0; Cancel leaves it as it was.
TEST_F(ProfileRoad, ClearingCountsThirtyMinutesOfGameTimeDown) {
    campaign_password_clear_profile = profiles[0];
    go(MENU_CAMPAIGN_PASSWORD_CLEAR);
    frame();
    EXPECT_NEAR(campaign_countdown_seconds, 1800, 1) << "30 min 0 s, less the fade-in";
    picture("profile_67_clearing.png");
    click_item(campaign_menu, 0);
    run_until(MENU_CAMPAIGN_SELECT);
    EXPECT_TRUE(profiles[0]->hasPlayerPassword());

    go(MENU_CAMPAIGN_PASSWORD_CLEAR);
    g_fixedStepMode = 1;
    g_fixedStepMs = 60000;
    for (int i = 0; i < 40 && current() == MENU_CAMPAIGN_PASSWORD_CLEAR; ++i) {
        frame();
        if (i == 10) EXPECT_LT(campaign_countdown_seconds, 1800);
    }
    g_fixedStepMode = 0;
    run_until(MENU_QUESTION);
    EXPECT_EQ(question_texts[0], get_text(645));
    EXPECT_FALSE(profiles[0]->hasPlayerPassword());
    EXPECT_TRUE(profiles[0]->checkPlayerPassword(""));
    key(13);
    run_until(MENU_CAMPAIGN_SELECT);
}

// The start-up selection with start options: the option picks the profile
// without the user, a protected one only with its password.
TEST_F(ProfileRoad, StartupSelectionFollowsTheStartOptions) {
    struct Case {
        bool host;
        const char* name;
        const char* password;
        int32_t next; // -1: the screen waits
        int expected; // profile index, -1 none
        bool passwordAsked;
    } cases[] = {
        {false, "Cecilia", "", MENU_MAIN, 2, false},
        {false, "Nobody", "", -1, -1, false},
        {false, "Aino", "aa", MENU_MAIN, 0, false},
        {false, "Aino", "", -1, -1, true},
        {true, "", "", MENU_CHECK_LAKES, 2, false},
        {true, "Bertta", "bb", MENU_CHECK_LAKES, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host ? "-host " : "") + c.name);
        g_settings->campaignManager->selectPlayer(nullptr);
        g_startOptions.autoHost = c.host ? 1 : 0;
        std::snprintf(g_startOptions.hostPlayerName, sizeof g_startOptions.hostPlayerName, "%s",
                      c.name);
        std::snprintf(g_startOptions.playerPassword, sizeof g_startOptions.playerPassword, "%s",
                      c.password);
        g_menuMachine->currentState->goToState(MENU_CAMPAIGN_STARTUP_SELECT);
        frame();
        if (c.next < 0) {
            run_until(MENU_CAMPAIGN_STARTUP_SELECT);
            for (int i = 0; i < 10; ++i)
                frame();
            EXPECT_EQ(current(), MENU_CAMPAIGN_STARTUP_SELECT);
            EXPECT_EQ(campaign_entry_open_now(), c.passwordAsked);
            if (c.passwordAsked) {
                picture("profile_69_password.png");
                key(27);
                frame();
                EXPECT_FALSE(campaign_entry_open_now());
                EXPECT_EQ(g_startOptions.hostPlayerName[0], 0) << "the option is used once";
            }
            g_startOptions = StartOptions();
            go(MENU_MAIN);
            continue;
        }
        for (int i = 0; i < 200 && current() != c.next; ++i)
            frame();
        ASSERT_EQ(current(), c.next);
        EXPECT_EQ(g_currentCampaignPlayer, c.expected < 0 ? nullptr : profiles[c.expected]);
        if (c.host) EXPECT_EQ(g_nextAfterLakeCheck, MENU_LAN_SERVER_SELECT_PLAYERS);
        g_startOptions = StartOptions();
        if (c.next != MENU_MAIN) go(MENU_MAIN);
    }
}

// The start equipment screen shows its bar while the loader runs, at
// least 700 ms, then the rods, set-ups and drills; with no thread to be
// had the same work runs on the main thread.
TEST_F(ProfileRoad, StartEquipmentLoadsBehindItsBarAndWithoutAThread) {
    for (bool failThreads : {false, true}) {
        SCOPED_TRACE(failThreads ? "no threads" : "loader thread");
        g_settings->campaignManager->selectPlayer(profiles[2]);
        thread_task_set_start_failure(failThreads);
        const uint32_t began = millisecond_clock();
        go(MENU_CAMPAIGN_START_EQUIPMENT);
        thread_task_set_start_failure(false);
        std::vector<double> seen;
        for (int i = 0; i < 400 && equipment_loader; ++i) {
            seen.push_back(equipment_loader->progress);
            if (i == 2) picture("profile_68_loading.png");
            frame();
        }
        EXPECT_EQ(equipment_loader, nullptr);
        EXPECT_GE(timer_clock_difference(began, millisecond_clock()), 700u);
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_GE(seen[i], seen[i - 1]);
        frame();
        ASSERT_NE(equipment_menu, nullptr);
        EXPECT_EQ(equipment_menu->item_count(), 14);
        if (!failThreads) picture("profile_68_equipment.png");
        key(27);
        for (int i = 0; i < 5; ++i)
            frame();
        go(MENU_MAIN);
    }
}

// The carousel of the first group: a drag moves the pages and stops at the
// first page, a release between pages snaps back in 200 ms, a dot and an
// arrow move a page on, the arrows show only where there is a page, and
// Ctrl+C copies the page's text with CR LF line ends.
TEST_F(ProfileRoad, CarouselDragsSnapsAndCopies) {
    g_settings->campaignManager->selectPlayer(profiles[2]);
    go(MENU_CHALLENGE_LEVELS);
    click_row(challenge_screen_table(), 0);
    run_until(MENU_CHALLENGE_MAIN);
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    ASSERT_EQ(challenge_carousel_offset(), 0);
    menu* m = g_currentMenu;
    const int right = 2, left = 3; // the arrows
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(m->get_item(left)->visible) << "no page before the first";
    EXPECT_TRUE(m->get_item(right)->visible);

    // A slow drag to the right on the first page stays at its end.
    g_pointerX = W / 2;
    g_pointerY = H / 2;
    frame();
    g_leftHeld = 1;
    for (int i = 0; i < 10; ++i) {
        g_pointerX += 20;
        frame();
        EXPECT_EQ(challenge_carousel_offset(), 0);
    }
    g_leftHeld = 0;
    for (int i = 0; i < 30; ++i)
        frame();
    // A slow drag to the left moves the pages with the pointer.
    g_pointerX = W / 2 + 150;
    frame();
    g_leftHeld = 1;
    for (int i = 0; i < 15; ++i) {
        g_pointerX -= 20;
        frame();
    }
    for (int i = 0; i < 20; ++i)
        frame(); // held still: no swing left
    EXPECT_LT(challenge_carousel_offset(), -200);
    EXPECT_GT(challenge_carousel_offset(), -W / 2);
    EXPECT_FALSE(m->get_item(left)->visible) << "no arrows while no page is centred";
    EXPECT_FALSE(m->get_item(right)->visible);
    picture("challenge_78_dragged.png");
    g_leftHeld = 0;
    const uint32_t released = millisecond_clock();
    uint32_t centredAfter = 0;
    for (int i = 0; i < 200 && !centredAfter; ++i) {
        frame();
        if (challenge_carousel_offset() == 0)
            centredAfter = timer_clock_difference(released, millisecond_clock());
    }
    EXPECT_GT(centredAfter, 0u) << "snapped back to the nearer page";
    EXPECT_LT(centredAfter, 1000u);

    // The fourth dot.
    click_item(m, 5 + 3);
    for (int i = 0; i < 100 && challenge_carousel_offset() != -3 * W; ++i)
        frame();
    EXPECT_EQ(challenge_carousel_offset(), -3 * W);
    EXPECT_TRUE(m->get_item(left)->visible);
    EXPECT_TRUE(m->get_item(right)->visible);
    picture("challenge_78_fourth_page.png");
    click_item(m, left);
    for (int i = 0; i < 100 && challenge_carousel_offset() != -2 * W; ++i)
        frame();
    EXPECT_EQ(challenge_carousel_offset(), -2 * W);

    // Ctrl+C on the first page (open, its intro shown).
    click_item(m, 5);
    for (int i = 0; i < 100 && challenge_carousel_offset() != 0; ++i)
        frame();
    g_ctrlDown = 1;
    key(3);
    g_ctrlDown = 0;
    char* copied = clipboard_get_text();
    ASSERT_NE(copied, nullptr);
    const std::string text = copied;
    std::free(copied);
    std::string expected;
    for (const char* c = get_text(g_currentChallengeLevel->introTextId); *c; ++c) {
        if (*c == '\n') expected += '\r';
        expected += *c;
    }
    EXPECT_EQ(text, expected);
    key(27);
    run_until(MENU_CHALLENGE_LEVELS);
    key(27);
    run_until(MENU_SINGLE_PLAYER);
}

// The page arrows point away from the page, the next-page arrow to the
// right, as drawn; the page dots stay at their fourth frame, the current
// page's in its own sprite.
TEST_F(ProfileRoad, CarouselArrowsPointOutwardAndThePageDotsHoldTheirFrame) {
    g_settings->campaignManager->selectPlayer(profiles[2]);
    go(MENU_CHALLENGE_LEVELS);
    click_row(challenge_screen_table(), 0);
    run_until(MENU_CHALLENGE_MAIN);
    const int32_t W = settings_screen_width();
    menu* m = g_currentMenu;
    const int right = 2, left = 3, firstDot = 5;
    click_item(m, firstDot + 3);
    for (int i = 0; i < 100 && challenge_carousel_offset() != -3 * W; ++i)
        frame();
    frames(3);
    ASSERT_TRUE(m->get_item(left)->visible);
    ASSERT_TRUE(m->get_item(right)->visible);
    picture("challenge_78_arrows.png");
    // Where the arrow's green is tallest lies its head, beside the tip.
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    pixels = back_buffer_pixels(&width);
    ASSERT_GT(width, 0);
    auto head_side = [&](int index) {
        auto* arrow = dynamic_cast<objitem*>(m->get_item(index));
        EXPECT_NE(arrow, nullptr);
        if (!arrow || arrow->minX < 0) return 0;
        int32_t tallest = -1, tallestX = 0;
        for (int32_t x = arrow->minX; x <= arrow->maxX && x < width; ++x) {
            int32_t h = 0;
            for (int32_t y = arrow->minY; y <= arrow->maxY; ++y) {
                const uint16_t p = pixels[static_cast<size_t>(y) * width + x];
                const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
                if (g > r + 40 && g > b + 40) ++h;
            }
            if (h > tallest) {
                tallest = h;
                tallestX = x;
            }
        }
        EXPECT_GT(tallest, 4) << "arrow " << index << " is drawn green";
        return tallestX * 2 > arrow->minX + arrow->maxX ? 1 : -1;
    };
    EXPECT_EQ(head_side(right), 1) << "the next-page arrow points right";
    EXPECT_EQ(head_side(left), -1) << "the previous-page arrow points left";
    auto* pageRight = dynamic_cast<objitem*>(m->get_item(right));
    auto* pageLeft = dynamic_cast<objitem*>(m->get_item(left));
    ASSERT_NE(pageRight, nullptr);
    ASSERT_NE(pageLeft, nullptr);
    EXPECT_GT(pageRight->minX, pageLeft->maxX) << "the right arrow on the right";

    // The dots: the fourth is the current page's; every one at frame 4.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* dot = dynamic_cast<spritem*>(m->get_item(firstDot + i));
        ASSERT_NE(dot, nullptr);
        ASSERT_NE(dot->current, nullptr);
        EXPECT_EQ(dot->current, dot->states[i == 3 ? 1 : 0]);
        ASSERT_GT(dot->current->frames, 3);
        EXPECT_EQ(dot->current->currentFrame, 4);
    }
    // Still there a second later: the dots do not run through their frames.
    const uint32_t start = millisecond_clock();
    while (timer_clock_difference(start, millisecond_clock()) < 1000)
        frame();
    for (int i = 0; i < 4; ++i) {
        auto* dot = static_cast<spritem*>(m->get_item(firstDot + i));
        EXPECT_EQ(dot->current->currentFrame, 4) << i;
    }
    // With the pointer over another dot, the current page's dot stays its own.
    menuitem* second = m->get_item(firstDot + 1);
    point_at(second->absX + second->width() / 2, second->absY + second->height() / 2);
    frames(3);
    EXPECT_EQ(static_cast<spritem*>(m->get_item(firstDot + 1))->current,
              static_cast<spritem*>(m->get_item(firstDot + 1))->states[0]);
    EXPECT_EQ(static_cast<spritem*>(m->get_item(firstDot + 3))->current,
              static_cast<spritem*>(m->get_item(firstDot + 3))->states[1]);
    key(27);
    run_until(MENU_CHALLENGE_LEVELS);
}

// The first level played three times, each time one task further: the
// result screen draws as many won stars as the tasks done, gold last.
TEST_F(ProfileRoad, TheChallengeResultShowsAStarForEachTaskDone) {
    CampaignPlayer* profile = profiles[2];
    g_settings->campaignManager->selectPlayer(profile);
    go(MENU_CHALLENGE_LEVELS);
    click_row(challenge_screen_table(), 0);
    run_until(MENU_CHALLENGE_MAIN);
    frames(3);
    menu* page = challenge_page_menu(0);
    ASSERT_NE(page, nullptr);
    click_item(page, 1); // OK under the intro
    frame();
    ChallengeLevel* level = profile->challenge->levelAt(0);
    ASSERT_EQ(level->goalSets[1].goals[0].kind, 3) << "silver: a fish";
    ASSERT_EQ(level->goalSets[2].goals[0].kind, 4) << "gold: two species";
    click_item(page, 2); // Start
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    const int32_t apart = W >= 1280 ? 140 : 92, starY = 25 + static_cast<int32_t>(0.1 * H);
    // The catch as the hole view lands it: into the own human's bag, then
    // the level's catch goals.
    auto land = [](int32_t species, int32_t grams) {
        HumanBiteRecord r;
        r.bite.species = species;
        r.bite.setWeight(grams);
        g_ownHuman->add_catch(&r, nullptr);
        challenge_report_event(CHALLENGE_EVENT_CATCH, 0, &g_ownHuman->bag, 0);
    };
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        run_until(MENU_PLAY);
        ASSERT_EQ(g_currentChallengeLevel, level);
        ASSERT_NE(g_ownHuman, nullptr);
        frames(20);
        challenge_report_event(CHALLENGE_EVENT_HOLE_DRILLED, 0, nullptr, 0);
        challenge_report_event(CHALLENGE_EVENT_FISHING_STARTED, 0, nullptr, 0);
        if (stars >= 2) land(5, 2000);
        if (stars >= 3) land(1, 2500);
        to_challenge_result();
        // Past the stars' zoom.
        const uint32_t start = millisecond_clock();
        while (timer_clock_difference(start, millisecond_clock()) < 1600)
            frame();
        picture("challenge_79_stars_" + std::to_string(stars) + ".png");
        int won = 0;
        for (int g = 0; g < 3; ++g) {
            int yellow = 0;
            count_pixels(W / 2 + (g - 1) * apart - 40, starY - 40, W / 2 + (g - 1) * apart + 40,
                         starY + 40, [&](int r, int gr, int b) {
                             if (r > 180 && gr > 150 && b < 110) ++yellow;
                         });
            if (yellow > 40) ++won;
            EXPECT_EQ(yellow > 40, g < stars) << "star " << g << ": " << yellow;
        }
        EXPECT_EQ(won, stars);
        int achieved = 0;
        for (const ChallengeGoalSet& set : level->goalSets)
            achieved += set.achieved ? 1 : 0;
        EXPECT_EQ(achieved, stars);
        if (stars < 3) {
            // "Try to win additional stars." plays the level again.
            menuitem* more = nullptr;
            for (int i = 0; i < g_currentMenu->item_count(); ++i)
                if (auto* t = dynamic_cast<fontitem*>(g_currentMenu->get_item(i)))
                    if (t->text == std::string(get_text(711))) more = t;
            ASSERT_NE(more, nullptr);
            ASSERT_TRUE(more->visible);
            click_at(more->absX + more->width() / 2, more->absY + more->height() / 2);
        }
    }
}

// A level whose lake is not installed: the level list gives way to the
// question of the missing lakes, which returns to the single-player menu.
TEST_F(ProfileRoad, MissingLakeReplacesTheLevelList) {
    g_settings->campaignManager->selectPlayer(profiles[2]);
    CupRace* race = profiles[2]->challenge->levelAt(4)->race->race(0);
    std::snprintf(race->lakeDisplayName, sizeof race->lakeDisplayName, "%s", "No such lake");
    go(MENU_SINGLE_PLAYER);
    g_menuMachine->currentState->goToState(MENU_CHALLENGE_LEVELS);
    for (int i = 0; i < 100 && current() != MENU_QUESTION; ++i)
        frame();
    ASSERT_EQ(current(), MENU_QUESTION);
    EXPECT_EQ(question_texts[0].substr(0, 10), std::string(get_text(664)).substr(0, 10));
    picture("challenge_77_missing_lake.png");
    key(13);
    run_until(MENU_SINGLE_PLAYER);
}

// Two prizes due at once are announced one after the other, then the
// levels show; the single-player menu's tip comes first, once a run.
TEST_F(ProfileRoad, TwoDuePrizesAreShownInTurn) {
    CampaignPlayer* p = profiles[2];
    g_settings->campaignManager->selectPlayer(p);
    ChallengeGame* game = p->challenge;
    // Every level's bronze, silver and gold: more than one prize is due.
    for (ChallengeLevelGroup* g : game->groups)
        for (ChallengeLevel* l : g->levels)
            for (ChallengeGoalSet& s : l->goalSets)
                s.achieved = 1;
    game->updateAllUnlocks();
    int due = 0;
    for (ChallengePrize* prize : game->prizes)
        due += !prize->shown && game->prizeRequirementsHold(*prize);
    ASSERT_GE(due, 2);
    g_challengeTipShown = false;
    go(MENU_SINGLE_PLAYER);
    click_item(g_currentMenu, 5);
    run_until(MENU_QUESTION);
    EXPECT_EQ(question_texts[0], get_text(669));
    key(13);
    std::vector<std::string> announced;
    for (int n = 0; n < due + 1 && current() != MENU_CHALLENGE_LEVELS; ++n) {
        run_until(MENU_CHALLENGE_PRIZE);
        frame();
        announced.push_back(g_prizeView.announcement);
        if (n < 3) picture(("challenge_80_prize_" + std::to_string(n) + ".png").c_str());
        click_item(g_currentMenu, g_currentMenu->item_count() - 1);
        for (int i = 0; i < 5; ++i)
            frame();
    }
    run_until(MENU_CHALLENGE_LEVELS);
    EXPECT_EQ(static_cast<int>(announced.size()), due);
    for (ChallengePrize* prize : game->prizes)
        if (game->prizeRequirementsHold(*prize)) EXPECT_TRUE(prize->shown);
    EXPECT_FALSE(g_settings->campaignManager->needsSave()) << "saved once shown";
    frame();
    picture("challenge_77_after_prizes.png");
    click_item(g_currentMenu, g_currentMenu->item_count() - 1); // Show prizes...
    run_until(MENU_CHALLENGE_PRIZE_LIST);
    frame();
    picture("challenge_81_prize_list.png");
    ASSERT_NE(challenge_screen_table(), nullptr);
    EXPECT_EQ(challenge_screen_table()->rowCount, due);
    key(27);
    run_until(MENU_CHALLENGE_LEVELS);
}

// The player edit screen of a profile: its rows, a nationality stored in
// capitals, and a password set in two steps that must match.
TEST_F(ProfileRoad, PlayerEditStoresNationalityAndVerifiesThePassword) {
    g_settings->campaignManager->selectPlayer(profiles[2]);
    go(MENU_CAMPAIGN_PLAYER_EDIT);
    frame();
    picture("profile_66_edit.png");
    ASSERT_NE(campaign_table, nullptr);
    click_row(campaign_table, 1);
    frame();
    ASSERT_TRUE(campaign_entry_open_now());
    type("fiN");
    key(13);
    frame();
    EXPECT_STREQ(profiles[2]->nationality, "FIN");
    for (const char* second : {"kala", "kalb"}) {
        click_row(campaign_table, 3);
        frame();
        type("kala");
        key(13);
        frame();
        ASSERT_TRUE(campaign_entry_open_now()) << "the verification";
        type(second);
        key(13);
        for (int i = 0; i < 5; ++i)
            frame();
        if (second[3] == 'a') {
            EXPECT_TRUE(profiles[2]->checkPlayerPassword("kala"));
        } else {
            EXPECT_FALSE(profiles[2]->hasPlayerPassword());
            run_until(MENU_QUESTION);
            EXPECT_EQ(question_texts[0], get_text(641));
            key(13);
            run_until(MENU_CAMPAIGN_PLAYER_EDIT);
        }
    }
    key(27);
    run_until(MENU_CAMPAIGN_SELECT);
}

// "-host -playername" finds or makes the profile; the account state
// becomes 5 only when both the login and its password were given, so no
// sign-in is tried with the digest of an empty e-mail.
TEST_F(ProfileRoad, HostStartOptionsSetTheLoginOnlyWhenBothAreGiven) {
    struct Case {
        const char* name;
        const char* login;
        const char* password;
        int32_t state;
        size_t profiles;
    } cases[] = {
        {"Cecilia", "", "", ACCOUNT_NONE, 3},
        {"Eemeli", "", "", ACCOUNT_NONE, 4},
        {"Eemeli", "e@x.fi", "", ACCOUNT_NONE, 4},
        {"Eemeli", "e@x.fi", "salasana", ACCOUNT_KNOWN, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.login + " " + c.password);
        g_startOptions = StartOptions();
        g_startOptions.autoHost = 1;
        std::snprintf(g_startOptions.hostPlayerName, sizeof g_startOptions.hostPlayerName, "%s",
                      c.name);
        std::snprintf(g_startOptions.accountLogin, sizeof g_startOptions.accountLogin, "%s",
                      c.login);
        std::snprintf(g_startOptions.accountPassword, sizeof g_startOptions.accountPassword, "%s",
                      c.password);
        startup_host_profile();
        CampaignManager* m = g_settings->campaignManager;
        ASSERT_EQ(m->players.size(), c.profiles);
        CampaignPlayer* p = nullptr;
        for (CampaignPlayer* q : m->players)
            if (std::string(q->name) == c.name) p = q;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->accountState, c.state);
        EXPECT_FALSE(m->needsSave()) << "committed";
    }
    g_startOptions = StartOptions();
}

} // namespace

// Night chosen on the lake screen, then back to the menus and a single game
// once more in the same run: the lake screen keeps the night, so the game
// type screen offers the night's types, one of them marked, and Start goes
// on. Before, the new single game asked for the day's type, which the night
// list does not hold: nothing was marked, the rule text was empty and Start
// stayed dim.
TEST_F(MenuRoad, ASecondSingleGameAfterANightChoiceStartsFromTheGameTypeScreen) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    single_game_to_lake_screen_as_tester();
    ASSERT_FALSE(HasFatalFailure());
    click_item(g_currentMenu, 6); // the night
    run_until(MENU_SELECT_LAKE);
    frames(3);
    ASSERT_EQ(g_timeOfDayIndex, 4);
    click_item(g_currentMenu, 13); // Back
    for (int i = 0; i < 400 && !running(MENU_MAIN); ++i) {
        if (running(MENU_SINGLE_PLAYER)) {
            frame();
            click_item(g_currentMenu, SINGLE_ITEM_BACK);
        } else if (running(MENU_SELECT_PLAYER)) {
            frame();
            key(27);
        }
        frame();
    }
    run_until(MENU_MAIN);
    frame();
    single_game_to_lake_screen_as_tester();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(g_timeOfDayIndex, 4) << "the lake screen keeps the night";
    ASSERT_NE(g_lakeListMenu, nullptr);
    ASSERT_GT(g_lakeListMenu->item_count(), 0);
    click_item(g_lakeListMenu, 0);
    frame();
    click_item(g_currentMenu, 15); // Start
    run_until(MENU_SELECT_GAME_TYPE);
    frames(3);
    ASSERT_NE(g_gameTypeTable, nullptr);
    EXPECT_NE(g_gameTypeTable->chosenRowData(), nullptr) << "a night type is marked";
    click_item(g_currentMenu, 2); // Start
    for (int i = 0; i < 200 && current() == MENU_SELECT_GAME_TYPE; ++i)
        frame();
    EXPECT_NE(current(), MENU_SELECT_GAME_TYPE) << "Start goes on from the game type screen";
}

namespace {

// The render bytes of the lake's terrain, tree walls and distant layers.
uint64_t lake_mesh_bytes_hash(const lake& lk) {
    uint64_t h = 0;
    auto buffer = [&h](int32_t handle) {
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        const render_buffer* b = render_handle_lookup(handle);
        h = b ? lake_work_hash(b->data, static_cast<size_t>(b->size), h) : h * 31 + 1;
    };
    auto mesh = [&](const obj_3d* m) {
        buffer(m->vertexHandle);
        for (int32_t i = 0; i < OBJ_MAX_TEXTURES; ++i) {
            buffer(m->oneSidedHandles[i]);
            buffer(m->twoSidedHandles[i]);
        }
    };
    for (const LakeAreaLists& lists : lk.areaLists) {
        mesh(lists.terrain);
        for (const List* meshes : {&lists.meshListA, &lists.meshListB})
            for (ListNode* n = meshes->head->next; n != meshes->tail; n = n->next)
                mesh(static_cast<const obj_3d*>(n->item));
    }
    return h;
}

} // namespace

// Two single games on the same lake in one run: the second game's lake
// takes the built work the first one left when it was freed (nothing is
// kept beside a running game), the work is as the first game got it, and
// the second game plays and draws its ice.
TEST_F(MenuRoad, ASecondGameOnTheSameLakeTakesTheFirstOnesBuiltWork) {
    start_to_main_menu();
    ASSERT_FALSE(HasFatalFailure());
    auto play_on_first_lake = [this] {
        single_game_to_lake_screen_as_tester();
        ASSERT_NE(g_lakeListMenu, nullptr);
        click_item(g_lakeListMenu, 0);
        frame();
        // The same draws for both games' set-ups, so that both load the lake
        // in the same weather.
        pv_srand(4711);
        click_item(g_currentMenu, 15); // Start
        run_until(MENU_SELECT_GAME_TYPE);
        frame();
        start_from_game_type();
        frames(20);
    };
    auto end_game = [this] {
        g_game->adjustClock(300);
        g_fixedStepMode = 1;
        g_fixedStepMs = 100;
        run_until(MENU_RESULTS_START, 2000);
        g_fixedStepMode = 0;
        run_until(MENU_RESULTS_TOTAL);
        frame();
        click_item(g_currentMenu, 0);
        run_until(MENU_SINGLE_PLAYER);
        key(27);
        run_until(MENU_MAIN);
    };

    play_on_first_lake();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(g_lake, nullptr);
    const std::string firstLake = g_lake->stringsFi.name;
    const int32_t firstSnow = g_game->weather.snowOnGround(), firstIce = g_game->weather.iceKind();
    std::vector<const obj_3d*> firstTerrain;
    for (const LakeAreaLists& lists : g_lake->areaLists)
        firstTerrain.push_back(lists.terrain);
    const uint64_t firstBytes = lake_mesh_bytes_hash(*g_lake);
    EXPECT_FALSE(lake_kept_work_held());
    end_game();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_lake, nullptr);
    EXPECT_TRUE(lake_kept_work_held()) << "the freed lake keeps its built work";

    play_on_first_lake();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(g_lake, nullptr);
    EXPECT_EQ(g_lake->stringsFi.name, firstLake);
    EXPECT_FALSE(lake_kept_work_held()) << "nothing kept beside the running game";
    std::vector<const obj_3d*> terrain;
    for (const LakeAreaLists& lists : g_lake->areaLists)
        terrain.push_back(lists.terrain);
    // The seeded set-ups give both games the same ice and snow (another
    // would build the lake anew).
    ASSERT_EQ(g_game->weather.snowOnGround(), firstSnow);
    ASSERT_EQ(g_game->weather.iceKind(), firstIce);
    EXPECT_EQ(terrain, firstTerrain) << "the kept meshes themselves";
    EXPECT_EQ(lake_mesh_bytes_hash(*g_lake), firstBytes) << "as the first game got them";
    // The meshes look through this lake's cameras, not the freed one's.
    for (const LakeAreaLists& lists : g_lake->areaLists)
        EXPECT_TRUE(lists.terrain->viewCamera == &g_lake->viewCamera ||
                    lists.terrain->viewCamera == g_lake->activeCamera);
    // The ice is drawn: the lower half of the frame holds many colours.
    frame();
    picture("menu_road_second_game_ice.png");
    int32_t width = 0;
    const std::vector<uint16_t> screen = back_buffer_pixels(&width);
    ASSERT_GT(width, 0);
    std::vector<bool> seen(65536, false);
    int32_t colours = 0;
    for (size_t i = screen.size() / 2; i < screen.size(); ++i)
        if (!seen[screen[i]]) seen[screen[i]] = true, ++colours;
    EXPECT_GT(colours, 50) << "the second game's ice is not drawn";
    end_game();
}
