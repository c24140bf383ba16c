#pragma once
// The crows of a game: made by the participant loaders on the host and in a
// single game (a network client gets them from the host), and freed with
// the game.

#include <cstdint>

class PeopleGame;
class lake;

constexpr double CROWS_LAST_START_HOUR = 18.0; // no crows in games starting later
constexpr int32_t CROWS_MAX = 6;

// The number of crows a lake of that extent gets before the random step of
// -1, 0 or +1 (single precision, as the count has always been worked out).
int32_t lake_crow_base_count(int32_t width, int32_t height);
// Puts the crows of the current lake into the current game (g_lake,
// g_game): none without both, or when the game starts at 18.0 or later.
void add_lake_crows();
// Takes every bird of the game off its lake and out of the human list and
// deletes it; the bird list ends empty.
void game_free_birds(PeopleGame* game);
