/*
 * Builds a cup's race schedule on a worker thread and draws lure prizes for its coming race.
 * cup_generation_step stores the lake source, starts the worker and is polled until it returns
 * 100; the worker gathers and filters the lakes, draws lake and game type pairs, dates them and
 * adds them to the cup. The source sits in a file-level variable because the task carries just the
 * cup. Prizes need the schedule in place, since they go to the next unfinished race.
 */
#include "career/cups/cup_generation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "career/cups/cup.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/random.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "lake/lake_file.h"

namespace {

// The scan gets 98 as its span and the end of generation writes 99; 100 is left for
// cup_generation_step to return once the task is deleted.
constexpr int32_t kScanSpan = 98;
constexpr int32_t kGenerationDone = 99;
constexpr int32_t kRefillsWithoutSuccess = 3;
constexpr int32_t kDatingSpan = 140;
constexpr int32_t kModelMonthDays = 28;
constexpr int32_t kTextCupName = 557;
constexpr int32_t kTextGroup = 8; // rows per lure group

// The calendar month of a model month slot 0..7 (October to May).
constexpr int32_t kSlotMonth[8] = {10, 11, 12, 1, 2, 3, 4, 5};

struct RaceGroup {
    int32_t count = 0;
    std::vector<int32_t> types;
    bool special = false; // no two races share lake and game type
};

const std::vector<int32_t> kMainTypes = {1, 3, 7};
const std::vector<int32_t> kSpecialTypes = {4, 5, 6, 9, 10, 11, 15, 16, 24, 25};

// The groups of races of a cup type and difficulty, in drawing order.
std::vector<RaceGroup> race_groups(int32_t type, int32_t difficulty) {
    auto two = [](int32_t a, std::vector<int32_t> first, int32_t b, std::vector<int32_t> second) {
        return std::vector<RaceGroup>{{a, std::move(first), false}, {b, std::move(second), false}};
    };
    switch (type) {
    case 0:
        // Difficulty changes just this cup type: 4 races at 0 or below, 5 + 2 = 7 at 1, and 7 + 3
        // = 10 above that.
        if (difficulty <= 0) return {{4, kMainTypes, false}};
        if (difficulty == 1) return {{5, kMainTypes, false}, {2, kSpecialTypes, true}};
        return {{7, kMainTypes, false}, {3, kSpecialTypes, true}};
    case 12:
        return {{5, kMainTypes, false}, {2, kSpecialTypes, true}};
    case 1:
        return two(3, {9}, 1, {10});
    case 2:
        return two(4, {21}, 2, {22});
    case 3:
        return {{8, {4}, false}};
    case 4:
        return {{8, {3}, false}};
    case 5:
        return {{8, {6}, false}};
    case 6:
        return two(5, {11}, 1, {12});
    case 7:
        return two(6, {7}, 2, {8});
    case 8:
        return two(8, {15}, 2, {16});
    case 9:
        return two(4, {26}, 2, {27});
    case 10:
        return {{8, {5, 24, 25}, false}};
    case 11:
        return {{8, {5}, false}};
    default:
        return {};
    }
}

// The lakes still to draw from; refilled from the filtered list when empty.
class LakePool {
public:
    explicit LakePool(List* lakes) : lakes_(lakes) {}
    // A lake, or null when even a refill gives none. Counts the refills.
    const LakeListEntry* draw() {
        // Lakes are drawn without being put back, so each entry comes up once before any repeats.
        // A refill is counted even when the list is empty; that count is what ends the loop in
        // draw_group.
        if (pool_.empty()) {
            ++refills_;
            for (int32_t i = 0; i < lakes_->count; ++i)
                pool_.push_back(static_cast<const LakeListEntry*>(lakes_->itemAt(i)));
        }
        if (pool_.empty()) return nullptr;
        const int32_t i = random_int(static_cast<int32_t>(pool_.size()));
        const LakeListEntry* e = pool_[i];
        pool_.erase(pool_.begin() + i);
        return e;
    }
    int32_t refills() const { return refills_; }

private:
    List* lakes_;
    std::vector<const LakeListEntry*> pool_;
    int32_t refills_ = 0;
};

// Draws a group's races into the candidate list. Every failed draw draws
// again, until the pool has been refilled three times without a success:
// then the rest of the group is given up (a lake list that offers none of
// the types, or too few lake and type pairs for the special races).
void draw_group(const RaceGroup& group, LakePool* pool, List* candidates,
                std::vector<CupRaceCandidate*>* owned) {
    uint8_t allowed[GAME_TYPE_COUNT] = {};
    for (int32_t t : group.types)
        allowed[t] = 1;
    for (int32_t made = 0; made < group.count;) {
        const int32_t refillsBefore = pool->refills();
        bool success = false;
        // The limit counts refills, not draws. With 5 lakes and an empty pool, draws 1 to 10 use
        // two refills; draw 11 makes the third, and if it fails too the loop ends.
        while (!success && pool->refills() - refillsBefore < kRefillsWithoutSuccess) {
            const LakeListEntry* lake = pool->draw();
            int32_t type = 0;
            if (!lake || !lake_list_random_game_type(lake, allowed, &type)) continue;
            CupRaceCandidate c;
            c.lake = lake;
            c.gameType = type;
            c.startPlace = lake->startPlaceCount > 0 ? random_int(lake->startPlaceCount) : 0;
            // Must run before the insertion below, or the candidate would find itself.
            if (group.special && race_list_contains(candidates, &c)) continue;
            auto* kept = new CupRaceCandidate(c);
            owned->push_back(kept);
            candidates->insertRandom(kept);
            success = true;
        }
        if (!success) return;
        ++made;
    }
}

void add_perajarvi_races(Cup* cup, List* lakes) {
    char prefix[32] = "Per\xe4j\xe4rvi";
    charset_latin1_to_game(prefix);
    const size_t n = std::strlen(prefix);
    for (int32_t i = 0; i < lakes->count; ++i) {
        const auto* e = static_cast<const LakeListEntry*>(lakes->itemAt(i));
        // The first lake whose name starts with the prefix gets all four races, in March at 9;
        // with no match no race is added.
        if (std::strncmp(e->displayName, prefix, n) != 0) continue;
        static const int32_t kDays[4] = {3, 7, 11, 15};
        static const int32_t kTypes[4] = {15, 25, 21, 3};
        for (int32_t k = 0; k < 4; ++k)
            cup->addRace(kDays[k], 3, 0, 9, 0, e->displayName, e->fileName, e->version, kTypes[k],
                         0);
        return;
    }
}

// One random offset shifts the whole schedule, and equal steps keep the list order. With 7 races
// the step is 140 / 7 = 20; offset 10 puts race 0 at d = 10, slot 2, 11 December, race 1 at 30, 3
// January, and race 6 at 130, 19 April.
void date_and_add(Cup* cup, List* candidates) {
    const int32_t n = candidates->count;
    // No candidates: nothing to date (and no division by zero).
    if (n == 0) return;
    const int32_t r = random_int(30);
    const int32_t step = kDatingSpan / n;
    for (int32_t k = 0; k < n; ++k) {
        const auto* c = static_cast<const CupRaceCandidate*>(candidates->itemAt(k));
        const int32_t d = r + k * step;
        // The + 2 skips October and November. Ten races with offset 29 reach d = 29 + 9 * 14 =
        // 155, slot 7, May; the bound keeps a longer list inside kSlotMonth.
        const int32_t slot = std::min(d / kModelMonthDays + 2, 7);
        int32_t day = d % kModelMonthDays + 1;
        if (slot == 2 && (day == 24 || day == 25)) day = 26;
        // Six draws in ten start at 9, two at 10 and two at 12. The game type test comes last, so
        // 19 also replaces the earlier start of long races.
        const int32_t draw = random_int(10);
        int32_t hour = draw < 2 ? 10 : (draw < 4 ? 12 : 9);
        if (cup->raceLength >= 90) hour -= 1;
        if (c->gameType == 11 || c->gameType == 12) hour = 19;
        cup->addRace(day, kSlotMonth[slot], 0, hour, 0, c->lake->displayName, c->lake->fileName,
                     c->lake->version, c->gameType, c->startPlace);
    }
}

int32_t scan_lakes_folder(List* out, ThreadTask* task) {
    return lake_list_scan(out, kScanSpan, task);
}

CupLakeSource g_generationLakes;

} // namespace

// The list named all owns the lake entries; the filtered list, the pool and the candidates just
// point at them, so the entries are deleted last. A null filter lets every scanned lake through.
void cup_generate_races(Cup* cup, ThreadTask* task, const CupLakeSource& lakes) {
    List all;
    (lakes.scan ? lakes.scan : scan_lakes_folder)(&all, task);
    List filtered;
    if (lakes.filter)
        lakes.filter(&all, &filtered);
    else
        filtered.initCopy(&all);

    List candidates;
    std::vector<CupRaceCandidate*> owned;
    if (cup->cupType == CUP_TYPE_PERAJARVI) {
        cup->raceLength = 10;
        add_perajarvi_races(cup, &filtered);
    } else {
        LakePool pool(&filtered);
        for (const RaceGroup& g : race_groups(cup->cupType, cup->difficulty))
            draw_group(g, &pool, &candidates, &owned);
        date_and_add(cup, &candidates);
    }
    cup->setRaceCountAll();

    for (CupRaceCandidate* c : owned)
        delete c;
    candidates.clear();
    filtered.clear();
    while (all.count > 0)
        delete static_cast<LakeListEntry*>(all.popBack());
    if (task) task->progress = kGenerationDone;
}

void Cup::generateRaces(ThreadTask* task) {
    cup_generate_races(this, task, g_generationLakes);
}

// Lakes are compared by entry address and the start place is ignored, so the same lake and type
// from another start place counts as a duplicate.
bool race_list_contains(List* candidates, const CupRaceCandidate* candidate) {
    for (int32_t i = 0; i < candidates->count; ++i) {
        const auto* c = static_cast<const CupRaceCandidate*>(candidates->itemAt(i));
        if (c->lake == candidate->lake && c->gameType == candidate->gameType) return true;
    }
    return false;
}

int32_t cup_generation_thread(ThreadTask* task) {
    auto* cup = reinterpret_cast<Cup*>(task->arg(0));
    if (cup) cup->generateRaces(task);
    return 0;
}

// Stop calling once it returns 100: the task pointer is null again by then, and another call would
// start a second generation. The lakes argument matters just on the call that starts the worker.
int32_t cup_generation_step(const CupLakeSource& lakes) {
    Cup* cup = g_currentCup;
    if (!cup) return 100;
    if (!cup->generationTask) {
        g_generationLakes = lakes;
        ThreadTask* task =
            ThreadTask::initWithArg(cup_generation_thread, reinterpret_cast<intptr_t>(cup));
        cup->generationTask = task;
        // The worker draws from a seed of this thread's generator: a seeded
        // program generates the same cup every time.
        task->seedRandom = 2;
        task->randomSeed = static_cast<uint32_t>(random_int(1 << 30));
        if (task->start() != 0) {
            // No worker: the cup is generated here, so that it does not stay
            // without races while the screen waits.
            debug_log_line("Cup generation: no worker thread, generating on this thread.");
            cup->generateRaces(task);
        }
        if (!task->done) return static_cast<int32_t>(task->progress);
    }
    ThreadTask* task = cup->generationTask;
    // Capped at 99 to keep 100 for the finished state. The delete below has to wait for done,
    // because the worker still writes its progress into the task.
    if (!task->done) return std::clamp(static_cast<int32_t>(task->progress), 0, 99);
    delete task;
    cup->generationTask = nullptr;
    return 100;
}

// ---- prizes ----

namespace {

struct PrizeRow {
    int32_t index;
    int32_t weight;
};

// Rank 8 down to 1 in each group: the common lures first.
constexpr PrizeRow kPrizeRows[3][kTextGroup] = {
    {{9, 350}, {7, 250}, {12, 200}, {14, 100}, {11, 70}, {6, 30}, {10, 10}, {4, 5}},
    {{5, 350}, {8, 250}, {3, 200}, {2, 100}, {6, 70}, {10, 30}, {12, 10}, {13, 5}},
    {{-1, 0}, {5, 300}, {3, 200}, {14, 100}, {12, 70}, {10, 30}, {6, 10}, {13, 5}},
};

struct DrawnPrize {
    int32_t group, index, weight;
};

} // namespace

// Draws at most one lure from each of the three groups, leaving out those the human player owns,
// and returns how many entries of out it filled.
int32_t Cup::drawLurePrizes(CupRacePrize out[3]) {
    CupPlayer* human = nullptr;
    for (CupPlayer* p : players)
        if (p->humanPlayer) human = p;
    if (!human) return 0;
    static const int32_t kOrders[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    const int32_t* order = kOrders[random_int(3)];
    int32_t weights[3][kTextGroup];
    int32_t totals[3] = {};
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t g = order[k];
        for (int32_t row = 0; row < kTextGroup; ++row) {
            const PrizeRow& r = kPrizeRows[g][row];
            // Lures lie 16 to a group: group 2, index 5 is element 37. The index test keeps the -1
            // row from reading the array.
            const bool owned = r.index >= 0 && human->lures[g * 16 + r.index];
            weights[g][row] = r.weight > 0 && !owned ? r.weight : 0;
            totals[g] += weights[g][row];
        }
    }
    std::vector<DrawnPrize> drawn;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t g = order[k];
        const int32_t t = totals[g];
        if (t <= 0) continue;
        int32_t d = random_int(t);
        // Lower values pick the common rows: easier cups draw toward them.
        const int32_t steps = difficulty >= 2 ? 0 : (difficulty == 1 ? 1 : 2);
        // Each step keeps d if it lies below a second draw and otherwise draws d afresh, which
        // tilts it toward low values without taking the smaller of the two.
        for (int32_t s = 0; s < steps; ++s) {
            const int32_t e = random_int(t);
            if (!(d < e)) d = random_int(t);
        }
        int32_t sum = 0;
        for (int32_t row = 0; row < kTextGroup; ++row) {
            sum += weights[g][row];
            // Walks running sums: with no lure of group 0 owned (total 1015) and d = 400, 350 is
            // not above d but 600 is, so index 7 is taken. Owned rows add 0 and cannot be hit.
            if (sum > d) {
                drawn.push_back({g, kPrizeRows[g][row].index, weights[g][row]});
                break;
            }
        }
    }
    // Ascending weight puts the rarest lure first: 350, 5, 100 becomes 5, 100, 350.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const DrawnPrize& a, const DrawnPrize& b) { return a.weight < b.weight; });
    for (size_t i = 0; i < drawn.size(); ++i) {
        out[i] = CupRacePrize();
        out[i].kind = 0;
        out[i].group = drawn[i].group;
        out[i].index = drawn[i].index;
    }
    return static_cast<int32_t>(drawn.size());
}

void cup_award_race_prizes() {
    Cup* cup = g_currentCup;
    if (!cup || cup->cupType != CUP_TYPE_STANDARD) return;
    const int32_t next = cup->countFinishedRaces();
    // The number of finished races is the index of the next one. The last race gets no prizes
    // here: with 7 races, 6 finished returns.
    if (next >= cup->raceCount() - 1) return;
    CupRace* race = cup->race(next);
    // Starting from 0 makes a repeated call replace the earlier draw instead of adding to it.
    race->prizeCount = 0;
    CupRacePrize drawn[3];
    const int32_t n = cup->drawLurePrizes(drawn);
    for (int32_t i = 0; i < n && race->prizeCount < CUP_PRIZE_SLOTS; ++i) {
        CupRacePrize& slot = race->prizes[race->prizeCount++];
        slot = drawn[i];
        slot.rule = 0;
        slot.firstPlacing = 1;
        slot.lastPlacing = n;
        slot.active = 1;
    }
}

// The texts must follow the numbering of the cup types: type 12 reads text 569.
const char* cup_type_name(int32_t type) {
    return get_text(kTextCupName + type);
}
