#pragma once
// What the cup screens share: the row of buttons along the bottom, the cup
// and race information panels, the screen titles and the six tables (the
// saved cups, the races, the standings of players or teams and one player's
// or team's results race by race). Each builder fills one shared object
// that the calling screen draws every frame and deletes in its exit.

#include <cstdint>
#include <string>

class Cup;
class CupPlayer;
class CupRace;
class CupTeam;
class State;
class TableView;
class menu;

extern menu* g_cupBottomMenu;
extern TableView* g_cupTable;
extern int32_t g_cupTableFirstRow; // the existing-cups table's first row, kept
extern menu* g_cupInfoMenu;
extern menu* g_cupRaceInfoMenu;
extern CupRace* g_selectedCupRace;
extern CupPlayer* g_selectedCupEntry;

// ---- bottom menu ----
// Makes the menu with "Back" in the colour (0xRRGGBB) when it does not exist.
void cup_bottom_menu_create(uint32_t colour);
void cup_bottom_menu_add(int32_t dx, const char* text, uint32_t colour);
void cup_bottom_menu_add_at(int32_t dx, int32_t dy, const char* text);
void cup_bottom_menu_add_label(const char* text);
// Updates and draws it at (5 % W, 87 % H); the clicked item or -1.
int cup_bottom_menu_draw(bool shadow);
void cup_bottom_menu_free();

// ---- texts ----
// "Type" or, in a team cup, "Team tournament" and the type on two lines.
std::string cup_title_text(const Cup* cup);
// The same on one line ("%s - %s").
std::string cup_title_text_wide(const Cup* cup);
// "+3" above zero, else "-" and the absolute value ("-0" for 0).
std::string cup_temperature_text(int32_t degrees);
// The race length of the race start heading: the fixed texts of 10, 15, 30,
// 60 and 120 minutes, else "%d min".
std::string cup_length_text(int32_t minutes);
// The prize line of the race information panel.
std::string cup_prize_line(const Cup* cup, const CupRace* race);
// "1.12." of a race's day and month.
std::string cup_race_date_text(const CupRace* race);
// Text 490, 492 or 494.
const char* cup_difficulty_text(int32_t difficulty);

// ---- panels ----
// g_cupInfoMenu for g_currentCup; its widest line.
int32_t cup_info_panel_build();
// g_cupRaceInfoMenu for g_selectedCupRace; its width.
int32_t cup_race_info_panel_build();
void cup_sync_saved_cups();

// ---- tables (each builds g_cupTable unless it exists) ----
void cup_existing_table_build();
void cup_race_table_build();
void cup_team_score_table_build();
void cup_player_score_table_build();
void cup_player_results_table_build();
void cup_team_results_table_build(CupTeam* team);
// The text of a cell of g_cupTable ("" when absent).
std::string cup_table_cell(int32_t column, int32_t row);
// Panel slot 0 over g_cupTable's rectangle in grey 150 at 0.7.
void cup_table_panel();
// Where the bottom row would run past the screen's right edge, its gaps close
// up evenly so that its last item ends inside it; an item standing over a row
// item (Settings over Cup scores) moves with it.
void cup_bottom_menu_fit();
void cup_table_free();
// The cup table exit of the saved cups, standings and results screens.
void cup_table_exit();

// ---- screen frame ----
// The title at (45, 17) in the title font.
void cup_draw_title(const char* title, uint32_t colour, bool shadow);
// The title slot: the cross-fade while it runs, else the background, the
// title and the bottom menu.
void cup_title_slot(State* state, const char* title);
