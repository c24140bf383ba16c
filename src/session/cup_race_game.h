#pragma once
// The game of a cup race, as the cup asks for it (career/cups/cup_links.h):
// built from the race's settings and, with players, from every cup
// player's stored result of that race.

#include <cstdint>
#include <vector>

#include "career/cups/cup_links.h"

class Cup;
class Game;

Game* cup_create_race_game(Cup* cup, int32_t race, bool withPlayers);
// Race i's game with players computes its standings; its participants' and
// teams' points, bonus points and placings come back.
bool cup_race_standings(Cup* cup, int32_t race, std::vector<CupRaceStanding>* players,
                        std::vector<CupTeamStanding>* teams);
