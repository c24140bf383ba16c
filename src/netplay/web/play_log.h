#pragma once
// The lines of the play log that tell about the program's run and its
// games, composed from the game, the cup and the host, and the results of a
// finished competition written to the play log and the day's result logs.

#include <cstdint>

class Cup;
struct ResultCompetition;

// At program start, once per run: the log's paths, the result-log folder
// and the start line.
void playlog_init();
// At program exit: the play time and the number of competitions.
void playlog_game_exit();
// At shutdown: a program started again in the same process is a new run,
// with its own start line, paths and counts.
void playlog_end_run();
// A network or cup competition starts loading.
void playlog_competition_started(Cup* cup);
// A single game or practice starts loading, with the set-up screens'
// choices: game type (0 practice), length, season and time-of-day indexes.
void playlog_local_competition_started(int32_t gameType, int32_t lengthIndex, int32_t seasonIndex,
                                       int32_t timeOfDayIndex, bool slipperyIce);
void playlog_competition_aborted();
// A cup race ended early from the pause menu is played out to its end.
void playlog_competition_accelerated();
void playlog_practice_ended();
// A client joined or left the hosted game (not with the buddy-compatible log).
void playlog_player_joined(const char* label, const char* address, uint32_t machineId,
                           const char* account, const char* version);
void playlog_player_left(const char* label);

// The running game's results as plain values; false without a game.
bool results_collect(ResultCompetition* out);
// The play log's results and the day's result logs, once per results.
void results_write_logs();
