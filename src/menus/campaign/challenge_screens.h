#pragma once
// The challenge screens: the list of level groups (77), the carousel of a
// group's levels (78), a played level's result (79), a won prize (80) and
// the list of won prizes (81); what they share and what the single-player
// menu, the profile screens and the results ask of them.

#include <cstdint>
#include <string>

class ChallengeLevel;
class ChallengeLevelGroup;
struct ChallengePrize;
class State;

extern ChallengeLevelGroup* g_challengeGroup;
extern int32_t g_prizeReturnState;
// The game clock when the level being played was prepared.
extern uint32_t g_challengeStartStamp;

// Opens the screens for the current profile: the shown state, a new
// updater, the star spin and the models.
void challenge_screens_open();
// Frees the updater, the models and timers; no group, level or shown state.
void challenge_screens_close();
// 80 with the due prize set up (its return state next), or next.
int32_t challenge_next_state_via_prize(int32_t next);
void challenge_prize_screen_setup(const ChallengePrize& prize);
// Ctrl+C (key 3 with Ctrl held) copies the text with CR LF line ends; any
// other key goes back to the queue.
bool challenge_copy_text_on_ctrl_c(const char* text);
// The lake, the bronze task and the two further tasks of a level.
std::string challenge_level_describe(const ChallengeLevel& level);
// Makes the level's race the current cup with the profile in it and
// begins the attempt; false when its lake is missing.
bool challenge_level_prepare_game(ChallengeLevel* level);
// The result message of a played level: bronze before and now, the grades
// achieved before and now, and whether its group is complete.
int32_t challenge_result_text(bool bronzeBefore, bool bronzeNow, int32_t starsBefore,
                              int32_t starsNow, bool groupComplete);

// What the prize screen shows (set up before going to 80).
struct ChallengePrizeView {
    std::string announcement;
    std::string personModel;
    std::string outfitTexture;
    int32_t appearance = -1;
    std::string picture;
    std::string lakeFile;
};
extern ChallengePrizeView g_prizeView;

// The table of the screen shown (groups on 77, prizes on 81), else null.
class TableView;
class menu;
TableView* challenge_screen_table();
// Page i's menu of the carousel shown (title, OK, Start, Info, three
// stars), else null; and the carousel's scroll offset in pixels.
menu* challenge_page_menu(int32_t i);
int32_t challenge_carousel_offset();

State* challenge_screens_create(int32_t id);
