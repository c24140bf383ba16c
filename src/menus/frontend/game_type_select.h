#pragma once
// The game-type screen (state 9): a table of the types the chosen lake
// allows by day or by night; and the start-place screen (state 45): the
// lake's start places as a list beside its map with a marker on the chosen
// one. Both hand the finished set-up to g_selectReturnState.

#include <cstdint>
#include <vector>

class State;
class TableView;
class menu;

// The game-type screen's table while the screen runs (one per visit).
extern TableView* g_gameTypeTable;
// The bottom of the chosen game type's rule text as last drawn.
extern int32_t g_gameTypeRuleBottom;
// The start-place screen's list of places while the screen runs.
extern menu* g_startPlaceRows;

// The ids a lake with these game-type bytes lists, in id order: night games
// only 11, 12, 24 and 25, day games all but 11 and 12; area games (28, 29)
// only when areaGames is set.
std::vector<int32_t> game_type_rows(const uint8_t* lakeTypes, bool night, bool areaGames);
// Area games are offered: not hosting, or hosting with a minimum client
// version of at least "1.7.2".
bool game_type_area_games_offered();

State* game_type_select_create(int32_t id);
