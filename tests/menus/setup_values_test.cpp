// The set-up values and their rules: name acceptance, time and length
// choice, the game-type rows by night, day and version, the loader's date
// and length, and the bounded lake preview decode.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/game_type_select.h"
#include "menus/frontend/lake_select.h"
#include "menus/frontend/loading_pause.h"
#include "menus/frontend/player_select.h"
#include "render/pcx.h"
#include "ui/states/menu_states.h"

namespace {

// Calls the set-up rules directly with tables of cases and fixed numbers, so no menu machine has
// to run. time_of_day_for_length() reads g_timeOfDayIndex and g_lengthIndex, so its test sets them
// before each call. The lake preview test takes its input from corpus files, which seed() loads
// without their first byte, and passes the status as an argument instead.
TEST(PlayerName, AcceptanceByTrimmedNameAndSetUp) {
    struct Case {
        const char* name;
        int32_t returnState, afterLakeCheck;
        bool ok;
    } cases[] = {
        {"Tester", MENU_SINGLE_GAME, 2, true},
        {"", MENU_SINGLE_GAME, 2, false},
        {"   \t ", MENU_SINGLE_GAME, 2, false}, // blanks only: empty once trimmed
        {"  Tester  ", MENU_SINGLE_GAME, 2, true},
        {"spectator1", MENU_LAN_SERVER_SELECT_PLAYERS, 2, false},
        {"spectator1", MENU_CHECK_LAKES, MENU_LAN_SERVER_SELECT_PLAYERS, false},
        {"spectator1", 55, 2, true}, // a client may
        {"spectator1", MENU_SINGLE_GAME, 2, true},
        {" pro vetrki team ", 55, 2, false},
        {"pro vetrki team", MENU_SINGLE_GAME, 2, true},
    };
    // The LAN player screen can stand in returnState itself or, behind MENU_CHECK_LAKES, in
    // afterLakeCheck. "spectator1" is refused in both places and accepted for the single game.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player_name_acceptable(c.name, c.returnState, c.afterLakeCheck), c.ok);
    }
}

TEST(SetupValues, TimeOfDayFollowsTheLength) {
    // Morning with 1.5 h or more is the early-morning start.
    EXPECT_EQ(time_index_for_choice(0, 5), 0);
    EXPECT_EQ(time_index_for_choice(0, 4), 0);
    EXPECT_EQ(time_index_for_choice(0, 3), 1);
    // Index 0 is the early start, so the choices lie one index up: choice 3 gives 4, as choice 0
    // gives 1 with length 3.
    EXPECT_EQ(time_index_for_choice(3, 5), 4);
    g_timeOfDayIndex = 1;
    g_lengthIndex = 5;
    EXPECT_EQ(time_of_day_for_length(), 0);
    g_lengthIndex = 0;
    EXPECT_EQ(time_of_day_for_length(), 1);
    g_lengthIndex = 9; // out of range: no change
    EXPECT_EQ(time_of_day_for_length(), 1);
    // The globals outlive the test, so the length goes back into range for whatever runs next in
    // this process.
    g_lengthIndex = 0;
}

TEST(SetupValues, GameTypeRowsByNightDayAndVersion) {
    uint8_t all[100];
    std::fill(std::begin(all), std::end(all), 1);
    const std::vector<int32_t> night = game_type_rows(all, true, true);
    EXPECT_EQ(night, (std::vector<int32_t>{11, 12, 24, 25}));
    const std::vector<int32_t> day = game_type_rows(all, false, true);
    EXPECT_EQ(day.size(), 27u); // 1..29 without 11 and 12
    EXPECT_EQ(std::count(day.begin(), day.end(), 11), 0);
    EXPECT_EQ(day.back(), 29);
    EXPECT_EQ(game_type_rows(all, false, false).back(), 27); // no area games
    uint8_t few[100] = {};
    // The flags are indexed by game type. Type 11 is dropped by day although its flag is set, and
    // by night it is the one left of the three.
    few[1] = few[5] = few[11] = 1;
    EXPECT_EQ(game_type_rows(few, false, true), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(game_type_rows(few, true, true), (std::vector<int32_t>{11}));
    EXPECT_TRUE(game_type_rows(nullptr, false, true).empty());
}

TEST(SetupValues, LoaderDateAndLength) {
    int32_t day = 0, month = 0;
    loading_game_date(0, 0, &day, &month);
    EXPECT_EQ(day, 12);
    EXPECT_EQ(month, 1);
    // The day fits 12 plus the draw: 0 gives 12 and 6 gives 18. It stops there, so the draw of 9
    // below gives 18 too.
    loading_game_date(2, 6, &day, &month);
    EXPECT_EQ(day, 18);
    EXPECT_EQ(month, 5);
    loading_game_date(7, 9, &day, &month); // bad season and draw: autumn, 18
    EXPECT_EQ(day, 18);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(loading_game_length(0, 3), 86400);
    EXPECT_EQ(loading_game_length(1, 3), 3600);
    EXPECT_EQ(loading_game_length(1, 12), 600);
    EXPECT_DOUBLE_EQ(loading_start_hour(4), 18.3);
    EXPECT_DOUBLE_EQ(loading_start_hour(-1), 7.3);
}

std::vector<uint8_t> seed(const char* name) {
    std::ifstream in(std::string(PV2_SOURCE_DIR) + "/fuzz/corpus/lake_preview/" + name,
                     std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened reads as empty, and erasing begin() of an empty vector is
    // undefined.
    if (!bytes.empty()) bytes.erase(bytes.begin()); // the fuzz target's status byte
    return bytes;
}

TEST(LakePreview, DecodesOnlyAcceptedStatusesAndBoundedPictures) {
    const std::vector<uint8_t> map = seed("map_8bit");
    // A PCX header is 128 bytes, so a longer seed has picture data too; a seed that was not found
    // stops the test here.
    ASSERT_GT(map.size(), 128u);
    std::unique_ptr<pcx> ok(menu_decode_lake_preview(map, 0));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->width, 4);
    EXPECT_EQ(ok->height, 2);
    std::unique_ptr<pcx> mismatch(menu_decode_lake_preview(map, 5));
    EXPECT_NE(mismatch, nullptr);
    // The same bytes decode with status 0 and 5, so this refusal comes from the status and not
    // from the map.
    EXPECT_EQ(menu_decode_lake_preview(map, 4), nullptr);
    EXPECT_EQ(menu_decode_lake_preview(seed("huge_sides"), 0), nullptr);
    EXPECT_EQ(menu_decode_lake_preview(seed("header_only"), 0), nullptr);
    EXPECT_EQ(menu_decode_lake_preview({}, 0), nullptr);
}

} // namespace
