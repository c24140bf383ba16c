#pragma once
// MENU_RESULTS_PLAYER (18): the catches of one participant or team of the
// results table (row g_resultsSelectedRow of the shown list), one row per
// species or every fish in weight order; PageUp and PageDown step to the
// previous and next entry, Back and Esc return to the table.

#include <cstdint>
#include <string>

class Player;
class State;
class scroll_menu;

// Every fish in weight order instead of one row per species; kept while the
// results last.
extern uint8_t g_resultsAllFishView;

// The columns while state 18 shows them (null else): 0..4 from the left.
// A disqualified entry has one line in column 0 and nothing else.
scroll_menu* results_player_column(int32_t column);

// The cup points beside the entry's name: "(cup points: 12)", with the
// bonus "(cup points: 12 + 3)"; a blank when the cup's kind (team or player)
// is not the one the view shows.
std::string results_player_cup_points_text(Player* entry, bool teamCup, bool teamView);

State* results_player_create(int32_t id);
