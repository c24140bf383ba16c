#pragma once
// A new cup's opponents (Cup::generatePlayers), its race schedule (built on
// a worker while the randomizing screen polls cup_generation_step) and the
// lure prizes of the race to come.

#include <cstdint>

#include "core/list.h"

class Cup;
class LakeListEntry;
class ThreadTask;

// Where the races' lakes come from. scan fills a list with heap
// LakeListEntry items (lake_list_scan over the lakes folder when null) and
// reports its progress into the task; filter, when given, copies the lakes
// this player may race on into its second list (the set-up screens'
// lake filter, which lives above the career).
struct CupLakeSource {
    int32_t (*scan)(List* out, ThreadTask* task) = nullptr;
    void (*filter)(List* source, List* out) = nullptr;
};

// One race to be: the lake, its start place and game type.
struct CupRaceCandidate {
    const LakeListEntry* lake = nullptr;
    int32_t startPlace = 0;
    int32_t gameType = 0;
};

// Progress 0..100 of g_currentCup's generation: the first call starts the
// worker (on this thread when no worker can start); 100 once done.
int32_t cup_generation_step(const CupLakeSource& lakes);
int32_t cup_generation_thread(ThreadTask* task);
// Builds the cup's races from the lakes (Cup::generateRaces).
void cup_generate_races(Cup* cup, ThreadTask* task, const CupLakeSource& lakes);
// A candidate of the same lake entry and game type is in the list.
bool race_list_contains(List* candidates, const CupRaceCandidate* candidate);
// Fills the prize slots of g_currentCup's next race.
void cup_award_race_prizes();
// Text 557 + type.
const char* cup_type_name(int32_t type);
