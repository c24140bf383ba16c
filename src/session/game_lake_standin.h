#pragma once
// Stand-in for what the lake asks of the running game until the game session
// gives Game these services: the people near a point, the crowd on the start
// area, the time of day, the start place and the coming weather change. With
// no game, or with the stand-in's game, nobody stands anywhere.

#include <cstdint>
#include <vector>

class Game;
struct WeatherState;

// The animation states of the game's people within the square of half-size
// halfSize around (x, y), in participant order; their number.
int32_t game_collect_human_states(Game* game, int32_t x, int32_t y, int32_t halfSize,
                                  std::vector<int32_t>* states);
// Participants standing in the game's start area.
int32_t game_count_on_start_area(Game* game);
// The game's time of day in hours.
double game_time_of_day(const Game* game);
// The start place id the game uses; -1 none.
int32_t game_start_place(const Game* game);
// The next weather change: its record and the milliseconds to it; false when
// none is pending.
bool game_next_weather(const Game* game, const WeatherState** next, int32_t* msToChange);
