/*
 * Holds the values the front-end menus share, with their starting settings, and a few helpers that
 * build menu texts, look at the current profile and route through the lake check.
 */
#include "menus/frontend/frontend_globals.h"

#include <cstdio>

#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_player.h"
#include "core/list.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "ui/widgets/menuitem.h"

char g_modeTitle[MODE_TITLE_SIZE] = "Pro Vetrki 2";
int32_t g_gameType = 1;
int32_t g_selectReturnState = 4;
int32_t g_selectBackState = 4;
int32_t g_setupComplete = 0;
uint8_t g_teamCaptainGame = 0;
uint8_t g_teamSetupForCup = 0;
// Overwritten by menu_via_lake_check when it makes the detour; 2 holds until then.
int32_t g_nextAfterLakeCheck = 2;
int32_t g_nextAfterBugReport = 2;
int32_t g_nextAfterTerms = 2;
int32_t g_nextAfterRecordsCleared = 2;
int32_t g_nextAfterNetRecordsInfo = 2;
int32_t g_nextAfterSettings = 2;
int32_t g_lakeInfoReturnState = 8;
int32_t g_seasonIndex = 2;
int32_t g_timeOfDayIndex = 1;
int32_t g_lengthIndex = 0;
int32_t g_startPlaceIndex = 0;
int32_t g_startPlaceBackState = 8;
uint8_t g_lakeScreenKept = 0;

// Allocates a new item on each call and keeps no pointer to it, so the caller has to take charge
// of it.
fontitem* menu_text_item_of(font* f, const char* text, int kind) {
    return new fontitem(f, MENU_TEXT_NORMAL, MENU_TEXT_DISABLED, MENU_TEXT_CHOSEN, kind, text);
}

fontitem* menu_text_item(font* f, int32_t textId, int kind) {
    return menu_text_item_of(f, get_text(textId), kind);
}

// False both without a profile and for one whose name is still empty.
bool menu_profile_named() {
    return g_currentCampaignPlayer && g_currentCampaignPlayer->name[0] != 0;
}

bool menu_show_new_hint() {
    // New until the profile has won a medal of the challenge.
    const CampaignPlayer* profile = g_currentCampaignPlayer;
    return !profile || !profile->challenge || profile->challenge->countMedals() == 0;
}

void menu_set_mode_title(int32_t textId) {
    // The text goes in as an argument, so a percent sign in it is harmless; one too long for the
    // title is cut to fit.
    std::snprintf(g_modeTitle, sizeof g_modeTitle, "%s", get_text(textId));
}

// The caller goes to the returned state. With no lakes listed, a target of 8 is stored in
// g_nextAfterLakeCheck and MENU_CHECK_LAKES is returned instead.
int32_t menu_via_lake_check(int32_t target) {
    if (g_lakeList.count > 0) return target;
    g_nextAfterLakeCheck = target;
    return MENU_CHECK_LAKES;
}
