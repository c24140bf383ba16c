/*
 * Binds menu state ids to the functions that create their screens. One constant table pairs each
 * id with a factory: menus_register_states feeds its rows to the menu state registry and then
 * installs the challenge upload, while menu_state_built searches the same rows to tell whether an
 * id has a screen. As both read the one table, a new row is enough to get a screen registered and
 * reported as built. Nothing here changes at run time, so the lookup gives the same answers before
 * and after the registration.
 */
#include "menus/menus_register.h"

#include "menus/campaign/campaign_shared.h"
#include "menus/campaign/challenge_screens.h"
#include "menus/campaign/player_edit.h"
#include "menus/campaign/profile_screens.h"
#include "menus/campaign/start_equipment.h"
#include "menus/cups/cup_race_screens.h"
#include "menus/cups/cup_start_screens.h"
#include "menus/frontend/end_screen.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/game_type_select.h"
#include "menus/frontend/lake_select.h"
#include "menus/frontend/loading_pause.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/play_state.h"
#include "menus/frontend/player_select.h"
#include "menus/frontend/question_dialog.h"
#include "menus/frontend/setup_sequencer.h"
#include "menus/frontend/start_screens.h"
#include "menus/frontend/team_captain.h"
#include "menus/info/import_export_screen.h"
#include "menus/info/lake_info_screens.h"
#include "menus/info/lake_preload_screen.h"
#include "menus/info/notice_screens.h"
#include "menus/online/challenge_upload.h"
#include "menus/online/http_wait_screen.h"
#include "menus/records/records_screens.h"
#include "menus/results/cup_results_screens.h"
#include "menus/results/results_player.h"
#include "menus/results/results_screens.h"
#include "menus/settings/settings_screen.h"
#include "ui/states/menu_states.h"

namespace {

// One row of the table. The id is the key: a factory may stand in many rows, so it does not
// identify a screen by itself.
struct ScreenFactory {
    int32_t id;
    MenuStateFactory factory;
};

// Each id stands here once. A second row for an id would reach the registry too, after the first,
// and menu_state_built would not show the difference. Screens of one family share a factory, as
// the nine records screens do with records_screens_create, so moving a screen to another source
// file means changing the factory in its row.
const ScreenFactory SCREENS[] = {
    {MENU_LOAD_ADDON_PACKAGE, start_screens_create},
    {MENU_START_SCREEN, start_screens_create},
    {MENU_MAIN, main_menus_create},
    {MENU_SINGLE_PLAYER, main_menus_create},
    {MENU_SINGLE_GAME, setup_sequencer_create},
    {MENU_PRACTICE, setup_sequencer_create},
    {MENU_TEAM_CAPTAIN_GAME, team_captain_create},
    {MENU_SELECT_PLAYER, player_select_create},
    {MENU_SELECT_LAKE, lake_select_create},
    {MENU_SELECT_GAME_TYPE, game_type_select_create},
    {MENU_SELECT_START_PLACE, game_type_select_create},
    {MENU_LOADING_LAKE, loading_pause_create},
    {MENU_PAUSE, loading_pause_create},
    {MENU_PLAY, play_state_create},
    {MENU_RESULTS_START, results_screens_create},
    {MENU_RESULTS_TOTAL, results_screens_create},
    {MENU_RESULTS_OWN_PRIZES, cup_results_screens_create},
    {MENU_RESULTS_CUP_FINISHED, cup_results_screens_create},
    {MENU_RACE_RUNNING_TO_END, cup_results_screens_create},
    {MENU_RESULTS_PLAYER, results_player_create},
    {MENU_QUESTION, question_dialog_state_create},
    {MENU_RECORDS_INDEX, records_screens_create},
    {MENU_RECORDS_ALL_INDEX, records_screens_create},
    {MENU_RECORDS_ALL_FISH, records_screens_create},
    {MENU_RECORDS_ALL_ITEM, records_screens_create},
    {MENU_RECORDS_ALL_PICTURE, records_screens_create},
    {MENU_RECORDS_LAKE_INDEX, records_screens_create},
    {MENU_RECORDS_LAKE_FISH, records_screens_create},
    {MENU_RECORDS_LAKE_ITEM, records_screens_create},
    {MENU_RECORDS_LAKE_PICTURE, records_screens_create},
    {MENU_LAKE_INFO, lake_info_screens_create},
    {MENU_LAKE_INFO_DEPTH, lake_info_screens_create},
    {MENU_END_SCREEN, end_screen_create},
    {MENU_CHECK_LAKES, notice_screens_create},
    {MENU_LICENSE_AGREEMENT, notice_screens_create},
    {MENU_SUPPORT_GAME, notice_screens_create},
    {MENU_RECORDS_CLEARED, notice_screens_create},
    {MENU_SEND_BUG_REPORT, notice_screens_create},
    {MENU_NET_RECORDS_INFO, notice_screens_create},
    {MENU_INFO_TEXT_WITH_LINK, notice_screens_create},
    {MENU_PRELOADING_LAKES, lake_preload_screen_create},
    {MENU_SETTINGS, settings_screen_create},
    {MENU_CAMPAIGN_SELECT, profile_screens_create},
    {MENU_CAMPAIGN_PLAYER_EDIT, player_edit_create},
    {MENU_CAMPAIGN_PASSWORD_CLEAR, profile_screens_create},
    {MENU_CAMPAIGN_START_EQUIPMENT, start_equipment_create},
    {MENU_CAMPAIGN_STARTUP_SELECT, profile_screens_create},
    {MENU_CAMPAIGN_SELECT_OR_CREATE, profile_screens_create},
    {MENU_CHALLENGE_LEVELS, challenge_screens_create},
    {MENU_CHALLENGE_MAIN, challenge_screens_create},
    {MENU_CHALLENGE_RESULT, challenge_screens_create},
    {MENU_CHALLENGE_PRIZE, challenge_screens_create},
    {MENU_CHALLENGE_PRIZE_LIST, challenge_screens_create},
    {MENU_HTTP_CONNECT, http_wait_screen_create},
    {MENU_CUP_MAIN_AND_QUEST_NAME, cup_start_screens_create},
    {MENU_CUP_LOAD_PLAYER, cup_start_screens_create},
    {MENU_CUP_LOAD_EXISTING, cup_start_screens_create},
    {MENU_CUP_START_SUMMARY, cup_start_screens_create},
    {MENU_CUP_RANDOMIZING, cup_start_screens_create},
    {MENU_CUP_RACE_LIST, cup_race_screens_create},
    {MENU_CUP_SCORE_TABLE, cup_race_screens_create},
    {MENU_CUP_PLAYER_RESULTS, cup_race_screens_create},
    {MENU_CUP_START_RACE, cup_race_screens_create},
    {MENU_IMPORT_EXPORT, import_export_screen_create},
};

} // namespace

// Registers the rows from top to bottom, so the order of the table is the order in which the
// registry sees the ids.
void menus_register_states() {
    for (const ScreenFactory& s : SCREENS)
        menu_state_register(s.id, s.factory);
    // The upload is no row of the table and has its own installer, so it must be called here
    // separately; dropping the call would not show up in menu_state_built.
    challenge_upload_install();
}

// A linear search that does not ask the registry. MENU_PAUSE is found in its row and gives true;
// MENU_QUIT has no row, runs through the loop and gives true by the last comparison; an id in
// neither place gives false.
bool menu_state_built(int32_t id) {
    for (const ScreenFactory& s : SCREENS)
        if (s.id == id) return true;
    // Screens of the menu layer itself.
    return id == MENU_QUIT;
}
