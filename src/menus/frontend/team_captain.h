#pragma once
// MENU_TEAM_CAPTAIN_GAME (6): the teams of a team-captain competition or of a
// team cup. The teams live in g_teamInfo (a Cup used as a list of players
// with team names and team looks); one table per team, renames of teams and
// bot fishermen with the bots' skill, dragging members between teams, and
// named team sets saved in the settings. Continue wants 2 to 6 members in
// every team.
//
// The operations below work on g_teamInfo; the screen calls them and the
// tests call them directly.

#include <cstdint>
#include <string>
#include <vector>

class Cup;
class CupPlayer;
class State;
class AdvancedTextBox;
class PopupBox;

// The screen has one panel slot per team.
constexpr int32_t TEAM_SETUP_MAX_TEAMS = 5;
// Team looks are 0..21.
constexpr int32_t TEAM_LOOKS_COUNT = 22;
constexpr int32_t TEAM_SIZE_MIN = 2, TEAM_SIZE_MAX = 6;
// The looks of the own team without a profile.
constexpr int32_t TEAM_OWN_LOOKS = 14;
// Further states the set-up leads to.
constexpr int32_t MENU_CUP_START_SUMMARY = 39;

// The own player of a set: its human player, else the one of the lowest id.
CupPlayer* team_setup_own_player(Cup* set);
// A set this screen can show: one to five teams and an own player.
bool team_setup_set_usable(Cup* set);
// A fresh g_teamInfo of four teams of four: the own player (the profile's
// name, team and looks, or the settings' player name, "Team 1" and looks
// 14) with three opponents, and three more teams of distinct looks.
void team_setup_make_defaults();
// Brings an existing g_teamInfo in step with the profile (the own player
// takes its name, a bot holding that name gets " (2)" or the next free
// number; the own team its looks), or without a profile gives an own team
// of looks above 44 new looks. A g_teamInfo this screen cannot show is
// replaced by the defaults; none is created.
void team_setup_prepare();
// Team names in display order: the own team first, the rest by text.
std::vector<std::string> team_setup_team_order();
// A random look 0..21 not in used (any look when all are used).
int32_t team_setup_random_looks(const std::vector<int32_t>& used);
// Gives the team the looks (value < 0: unused random looks), then new looks
// to every other team whose looks repeat an earlier team's or differ
// within the team, so that every team differs.
void team_setup_set_team_value(const char* teamName, int32_t value);
// Moves a member to the team: with a profile the own player takes the own
// looks along (the team left behind takes the target's old looks); anyone
// else takes the target's looks.
void team_setup_move_member(CupPlayer* member, const char* targetTeam);
// Every team of g_teamInfo has 2 to 6 members (false without teams).
bool team_setup_teams_complete();
// The skill choice (0 one star, 1 two, 2 three) of a bot's skill and bonus.
int32_t team_setup_skill_choice(const CupPlayer* bot);
// The skill a choice sets: 3, 5 or 8.
int32_t team_setup_choice_skill(int32_t choice);
// The text without leading and trailing white space.
std::string team_setup_trimmed(const char* text);
// Renames of the name box: a name empty after trimming is refused (false).
bool team_setup_rename_team(const char* oldName, const char* newName);
bool team_setup_rename_player(CupPlayer* player, const char* newName);

// The screen's tables while it runs (for the tests): how many and the
// rows' players of table i.
int32_t team_setup_table_count();
std::vector<CupPlayer*> team_setup_table_players(int32_t table);
// The texts a team table's rows show, top down.
std::vector<std::string> team_setup_table_texts(int32_t table);
// The line height of the tables' rows (their font's).
int32_t team_setup_row_height();
// Where table i lies: x, y, width, height; false when there is none.
bool team_setup_table_rect(int32_t table, int32_t* x, int32_t* y, int32_t* w, int32_t* h);

// The name box and the saved-sets pop-up while the screen runs (null else).
AdvancedTextBox* team_setup_name_box();
PopupBox* team_setup_sets_popup();

State* team_captain_create(int32_t id);
