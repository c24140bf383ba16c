#pragma once
// The loading of a game's lake content: the lake is built on its worker
// task, then the participants task of the kind of game creates and places
// the humans. The loading screens poll load_lake_content every frame and
// show its percentage; the lake's and the participants' shares of it depend
// on how many participants there are. One load runs at a time.

#include <cstdint>

#include "core/thread_task.h"

class Game;

// The lake build and the participants task of the load, while they exist.
extern ThreadTask* g_lakeLoadTask;
extern ThreadTask* g_participantsTask;
// The task being run (one of the two), null between loads.
extern ThreadTask* g_runningLoadTask;
// The shares of the percentage (they add up to 1).
extern double g_lakeLoadShare;
extern double g_participantsLoadShare;

// The participants' share: min(2 x count / 100, 0.4) + 0.2; the lake's is
// the rest.
void set_loading_weights(int32_t count);

// The participants task body of the kind of game being set up, and the
// participant count that weighs it.
ThreadTask::Body choose_participants_task(const Game* game, int32_t* count);

// The load's percentage: 0..99 while the lake and then the participants
// load, 100 once both are done (the tasks are freed then). game is the game
// being loaded (null: g_game); lightHeading is handed to the lake build (30
// for a day game, -80 from 18.0). A lake that fails to build or is not the
// chosen one, and participants that cannot be loaded, end the program with
// the damaged-data box; the load then frees its tasks and never reports 100.
int load_lake_content(Game* game, int lightHeading);

// After the load reached 100: the game takes the loaded lake (and the lake
// the game), the HUD is bound to the game and the game's clock runs.
void start_loaded_game();
