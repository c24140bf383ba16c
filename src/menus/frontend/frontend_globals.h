#pragma once
// The set-up values and return states the front-end screens share: the
// chosen mode's title and game type, where the selection screens go on and
// back to, and where each notice screen continues.

#include <cstdint>

constexpr int32_t MODE_TITLE_SIZE = 100;

extern char g_modeTitle[MODE_TITLE_SIZE];
extern int32_t g_gameType; // 0..29; 0 practice
extern int32_t g_selectReturnState;
extern int32_t g_selectBackState;
extern int32_t g_setupComplete;
extern uint8_t g_teamCaptainGame;
extern uint8_t g_teamSetupForCup;
extern int32_t g_nextAfterLakeCheck;
extern int32_t g_nextAfterBugReport;
extern int32_t g_nextAfterTerms;
extern int32_t g_nextAfterRecordsCleared;
extern int32_t g_nextAfterNetRecordsInfo;
extern int32_t g_nextAfterSettings;
// Where the lake info screens go back to: 8 the lake screen, 12 the pause menu.
extern int32_t g_lakeInfoReturnState;

// The set-up of the game being prepared; they persist for the whole run.
extern int32_t g_seasonIndex;    // 0 autumn, 1 winter, 2 spring
extern int32_t g_timeOfDayIndex; // 0 early morning .. 4 night
extern int32_t g_lengthIndex;    // 0..5
extern int32_t g_startPlaceIndex;
extern int32_t g_startPlaceBackState;
// The lake screen is left for a sub-screen and comes back to its list.
extern uint8_t g_lakeScreenKept;

// Further menu state ids the front end names.
constexpr int32_t MENU_CUP_MAIN_AND_QUEST_NAME = 36;
constexpr int32_t MENU_MULTI_PLAYER = 46;
constexpr int32_t MENU_CHECK_LAKES = 47;
constexpr int32_t MENU_SEND_BUG_REPORT = 48;
constexpr int32_t MENU_SUPPORT_GAME = 63;
constexpr int32_t MENU_PRELOADING_LAKES = 64;
constexpr int32_t MENU_CAMPAIGN_SELECT = 65;
constexpr int32_t MENU_CAMPAIGN_STARTUP_SELECT = 69;
constexpr int32_t MENU_CAMPAIGN_SELECT_OR_CREATE = 70;
constexpr int32_t MENU_RECORDS_CLEARED = 72;
constexpr int32_t MENU_NET_RECORDS_INFO = 73;
constexpr int32_t MENU_LICENSE_AGREEMENT = 74;
constexpr int32_t MENU_IMPORT_EXPORT = 76;
constexpr int32_t MENU_CHALLENGE_LEVELS = 77;
constexpr int32_t MENU_CHALLENGE_RESULT = 79;
constexpr int32_t MENU_RECORDS_INDEX = 25;

// The item colours of every front-end screen.
constexpr uint32_t MENU_TEXT_NORMAL = 0xCEE8FF;
constexpr uint32_t MENU_TEXT_DISABLED = 0x8C8C8C;
constexpr uint32_t MENU_TEXT_CHOSEN = 0xFFFF9C;

class font;
class fontitem;
// A text item of a text id in the standard colours.
fontitem* menu_text_item(font* f, int32_t textId, int kind);
// The same from a text.
fontitem* menu_text_item_of(font* f, const char* text, int kind);
// True when a profile is current and its name is not empty.
bool menu_profile_named();
// The profile's challenge has no medals yet, or no profile: the "new" hint shows.
bool menu_show_new_hint();
// Writes text id's text into the mode title.
void menu_set_mode_title(int32_t textId);
// The state the screen's target becomes when the lake list is empty: 47,
// with the target as its follow-up.
int32_t menu_via_lake_check(int32_t target);
