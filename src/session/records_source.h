#pragma once
// What the game session hands the records database of a finished game: the
// catches of one participant's bag and the game's values, gathered here so
// that the records never read the session's objects themselves.

#include <string>

#include "records/race_results_source.h"

class Game;
class lake;
class pussi;
class human;

// Gathers the catches of a bag and the game's values for the records; false
// without a game or a bag.
bool records_race_source(Game* game, lake* lk, pussi* bag, human* h, RaceResultsSource* out);
// The display name of the running game's lake when the game keeps records;
// false outside a game or when it does not.
bool records_current_lake_name(std::string* name);
