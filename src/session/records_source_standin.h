#pragma once
// Stand-in for what the game session hands the records database, replaced
// when the game object and its catch bags exist: the stand-in game keeps no
// bag and its lake no name, so nothing is handed over.

#include <string>

#include "records/race_results_source.h"

class Game;
class lake;
class pussi;
class human;

// Gathers the catches of a bag and the game's values for the records; false
// when there is nothing to take.
bool records_race_source(Game* game, lake* lk, pussi* bag, human* h, RaceResultsSource* out);
// The display name of the running game's lake when the game keeps records;
// false outside a game or when it does not.
bool records_current_lake_name(std::string* name);
