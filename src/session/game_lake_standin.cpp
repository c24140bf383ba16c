/*
 * Answers each question with a fixed value whatever game is passed: an emptied list, zero counts,
 * noon, no start place, no pending change; null out pointers are skipped.
 */
#include "session/game_lake_standin.h"

int32_t game_collect_human_states(Game* game, int32_t, int32_t, int32_t,
                                  std::vector<int32_t>* states) {
    (void)game;
    if (states) states->clear();
    return 0;
}

int32_t game_count_on_start_area(Game*) {
    return 0;
}

double game_time_of_day(const Game*) {
    return 12.0;
}

int32_t game_start_place(const Game*) {
    return -1;
}

bool game_next_weather(const Game*, const WeatherState** next, int32_t* msToChange) {
    if (next) *next = nullptr;
    if (msToChange) *msToChange = 0;
    return false;
}
