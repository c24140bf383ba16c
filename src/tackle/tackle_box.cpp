/*
 * Keeps one fisher's lures, baits, rods and drills, and decides which lure hangs on which rod and
 * what bait that lure carries. The box owns every object through its arrays; the lure pointer in a
 * rod and the bait pointer in a lure only borrow. Most operations work on the active rod, so a
 * caller sets activeRod first, then selectLure puts the lure there, chooseBaitForLure finds its
 * bait through selectedBait, and selectBait attaches it. Bait amounts go through the masking
 * helpers on every read and write. The free functions at the end turn a game length into amounts
 * and a bait number into its class.
 */
#include "tackle/tackle_box.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "core/debug_log.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/tackle_texts.h"
#include "core/text_table.h"

namespace {

// The kind is what a lure's baitKinds flags are tested against; the variant tells baits of one
// kind apart. Baits 6, 7 and 8 are kind 3 with variants 0, 1 and 2, so a lure accepts all three or
// none of them.
struct BaitEntry {
    int32_t kind;
    int32_t variant;
};

// In number order; 10 is "no bait".
constexpr BaitEntry kBaits[BAIT_COUNT] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0},
                                          {3, 0}, {3, 1}, {3, 2}, {4, 0}, {-1, 0}};

// What a fresh box holds before an owner rolls or sets the amounts: the
// fixed amounts of a game of up to an hour.
constexpr int32_t kBuiltInAmounts[10] = {14, 6, 6, 6, 14, 5, 4, 4, 4, 24};

// Default-lure preference lists by the rod's list kind; -1 ends a list.
// clang-format off
constexpr int8_t kDefaultLures[4][DEFAULT_LURE_LIST_SIZE] = {
    {40, 41, 42, 43, 44, 45, 46, 47, 38, 39, 26, 27, 28, 29, 30, 31,
     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 3, 8, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31, 38, 39,
     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {34, 36, 35, 37, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 3, 8, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13,
     14, 15, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33},
    {16, 17, 18, 19, 20, 21, 22, 23, 34, 36, 35, 37, 0, 1, 3, 8, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13,
     14, 15, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33},
};

// Bait amounts by game-length class: the fixed set and the range set.
constexpr int16_t kFixedAmounts[6][10] = {
    {7, 3, 3, 3, 7, 2, 2, 2, 2, 12},
    {9, 4, 4, 4, 9, 3, 3, 3, 3, 16},
    {14, 6, 6, 6, 14, 5, 4, 4, 4, 24},
    {20, 10, 10, 10, 20, 6, 5, 5, 5, 30},
    {30, 15, 15, 15, 30, 7, 6, 6, 6, 40},
    {40, 20, 20, 20, 40, 10, 7, 7, 7, 55},
};
// Rows follow bait_length_class, columns the bait numbers 0..9, and each pair is the low and high
// end of the draw. A game of 2700 seconds is class 2, so bait 9 is drawn from {18, 25} here, while
// the fixed set gives 24.
constexpr int16_t kRangeAmounts[6][10][2] = {
    {{6, 8}, {2, 4}, {2, 4}, {2, 4}, {4, 8}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {10, 14}},
    {{8, 12}, {3, 5}, {3, 5}, {3, 5}, {8, 12}, {2, 4}, {2, 4}, {2, 4}, {2, 4}, {14, 18}},
    {{12, 20}, {5, 8}, {5, 8}, {5, 8}, {12, 20}, {4, 8}, {3, 6}, {3, 6}, {3, 6}, {18, 25}},
    {{18, 27}, {8, 12}, {8, 12}, {8, 12}, {15, 25}, {4, 6}, {2, 4}, {2, 4}, {2, 4}, {25, 35}},
    {{22, 36}, {10, 20}, {10, 20}, {10, 20}, {22, 36}, {6, 9}, {4, 6}, {4, 6}, {4, 6}, {35, 45}},
    {{35, 45}, {15, 25}, {15, 25}, {15, 25}, {35, 50}, {8, 16}, {5, 7}, {5, 7}, {5, 7}, {45, 60}},
};
// clang-format on

constexpr int32_t kLengthLimits[5] = {900, 1800, 3600, 5400, 7200};

// The default-lure lists also rely on these counts: they hold ids up to 47, which is 3 x 16 - 1,
// and one row for each of the four list kinds.
static_assert(LURE_GROUP_COUNT == 3 && LURES_PER_GROUP == 16 && ROD_COUNT == 4,
              "the display-name text ids cover the tackle tables");

// Both numbers must be tested before they are joined into an id. Group 0, index 16 would otherwise
// give 0 x 16 + 16 = 16, which is a real lure, but the one at group 1, index 0.
bool lure_in_range(int32_t group, int32_t index) {
    return group >= 0 && group < LURE_GROUP_COUNT && index >= 0 && index < LURES_PER_GROUP;
}

// The masked form: the amount in the high half, its complement in the low
// half (the check), turned and mixed with a key.
constexpr uint32_t kMaskKey = 0x5A3C96E1u;

// n must be 1..31, since a shift of a 32-bit value by 32 is undefined. The two uses, 11 and 21,
// add up to 32, so the second turn undoes the first.
uint32_t rotate_left(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

// An amount of 14 is 0x000E, its complement 0xFFF1, so the word is 0x000EFFF1 before it is turned
// and mixed with the key. unmask_amount must undo these steps in reverse order: key first, then
// the turn.
uint32_t mask_amount(int32_t amount) {
    const uint32_t a = static_cast<uint32_t>(amount) & 0xFFFFu;
    return rotate_left((a << 16) | (~a & 0xFFFFu), 11) ^ kMaskKey;
}

// Only the first failed check is logged; each raises the quit flag.
std::atomic<bool> g_maskFailureLogged{false};

// Returns the amount, or 0 when the two halves do not complement each other, so a failed entry
// counts as out of stock. A word still at its initial 0 fails too: it unmasks to 0xDC2B4792, and
// the complement of 0xDC2B is 0x23D4. Both setters must therefore run on a new BaitItem before its
// amounts are read.
int32_t unmask_amount(uint32_t word, int32_t number, const char* which) {
    const uint32_t plain = rotate_left(word ^ kMaskKey, 21);
    const uint32_t a = plain >> 16;
    if ((~a & 0xFFFFu) != (plain & 0xFFFFu)) {
        // exchange sets the flag and tells its old value in one step, so when boxes on different
        // threads fail together, just one of them writes the line.
        if (!g_maskFailureLogged.exchange(true)) {
            char line[96];
            std::snprintf(line, sizeof line, "Bait amount check failed: bait %d %s",
                          static_cast<int>(number), which);
            debug_log_line(line);
        }
        // Raised outside the logging test, so later failures ask for the quit as well, though they
        // are not logged.
        g_quitNow = 1;
        return 0;
    }
    // The stored half is 16 bits wide. BAIT_AMOUNT_MAX is 30000, below 32767, so a clamped amount
    // comes back from this cast unchanged and never negative.
    return static_cast<int32_t>(static_cast<int16_t>(a));
}

// Negative values become 0 and large ones 30000, so 40000 is stored as 30000. Raising the limit
// above 32767 would make unmask_amount return negative amounts.
int32_t clamp_amount(int32_t value) {
    return std::clamp(value, 0, BAIT_AMOUNT_MAX);
}

} // namespace

// ---- BaitItem ----

int32_t BaitItem::amount() const {
    return unmask_amount(maskedAmount, number, "amount");
}

int32_t BaitItem::startAmount() const {
    return unmask_amount(maskedStartAmount, number, "start amount");
}

void BaitItem::setAmount(int32_t value) {
    maskedAmount = mask_amount(clamp_amount(value));
}

void BaitItem::setStartAmount(int32_t value) {
    maskedStartAmount = mask_amount(clamp_amount(value));
}

// Returns what is left after the use. With step -1 an amount of 1 becomes 0, and a further call
// returns 0 without writing. The "no bait" entry has amount 0 and so stops at the first test.
int32_t BaitItem::use() {
    const int32_t now = amount();
    if (now <= 0) return now;
    setAmount(now + step);
    return amount();
}

// ---- Lure ----

bool Lure::acceptsBait(int32_t kind) const {
    // The range test has to come before the array access, because kind is used directly as the
    // index into baitKinds.
    if (kind == -1) return true;
    if (kind < 0 || kind >= LIVE_BAIT_KIND_COUNT) return false;
    return baitKinds[kind] != 0;
}

// ---- TackleBox: life ----

TackleBox::TackleBox() {
    // The lures must exist before the other steps run: buildBaits walks them to clear their bait
    // pointers, and resetSelection reads lures, rods and baits without a null test.
    for (int32_t id = 0; id < LURE_COUNT; ++id) {
        const LureCatalogueRow& row = g_lureCatalogue[id];
        Lure* l = new Lure();
        l->id = id;
        // The id splits into group and index by 16: id 35 is group 2, index 3. lure() joins them
        // again as 2 x 16 + 3.
        l->group = id / LURES_PER_GROUP;
        l->index = id % LURES_PER_GROUP;
        for (int32_t s = 0; s < LURE_SPECIES_COUNT; ++s) {
            l->species[s].minAppeal = row.species[s][0];
            l->species[s].maxAppeal = row.species[s][1];
            // Stays 0 until setLureCurves places it between the two limits read above.
            l->species[s].appeal = 0;
            l->species[s].minWeight = row.species[s][2];
        }
        l->attraction = row.attraction;
        l->weightClass = row.weightClass;
        l->baitClass = lure_bait_class(row);
        for (int32_t k = 0; k < LIVE_BAIT_KIND_COUNT; ++k)
            l->baitKinds[k] = row.baitKinds[k] != 0 ? 1 : 0;
        l->available = g_lureAvailableAtStart[id] != 0;
        // The table holds percentages, so 100 becomes a scale of 1.0.
        l->modelScale = g_lureModelScale[id] / 100.0;
        lures[id] = l;
    }
    buildBaits();
    buildRods();
    buildDrills();
    resetSelection();
}

// Each object is deleted once, through the array that owns it. The pointers inside rods and lures
// are not followed, so a lure on a rod is not deleted twice.
TackleBox::~TackleBox() {
    for (Lure*& l : lures) {
        delete l;
        l = nullptr;
    }
    freeBaits();
    freeRods();
    freeDrills();
}

void TackleBox::freeBaits() {
    for (BaitItem*& b : baits) {
        delete b;
        b = nullptr;
    }
}

void TackleBox::freeRods() {
    for (RodSlot*& r : rods) {
        delete r;
        r = nullptr;
    }
}

void TackleBox::freeDrills() {
    for (DrillSlot*& d : drills) {
        delete d;
        d = nullptr;
    }
}

// Replaces all eleven entries, so a BaitItem pointer obtained earlier from bait() or activeBait()
// is no longer valid afterwards. It can run again on a filled box, because the old entries are
// freed first.
void TackleBox::buildBaits() {
    // Lures point at the old entries: they lose their baits.
    for (Lure* l : lures)
        if (l) l->bait = nullptr;
    freeBaits();
    for (int32_t n = 0; n < BAIT_COUNT; ++n) {
        BaitItem* b = new BaitItem();
        b->kind = kBaits[n].kind;
        b->variant = kBaits[n].variant;
        b->number = n;
        b->step = n == BAIT_NONE ? 0 : -1;
        // kBuiltInAmounts has ten values, and BAIT_NONE is 10, one past its end; the test keeps
        // the "no bait" entry from reading there and gives it 0.
        const int32_t start = n == BAIT_NONE ? 0 : kBuiltInAmounts[n];
        b->setAmount(start);
        b->setStartAmount(start);
        baits[n] = b;
    }
    // The first bait of each class: 0 of 0..4, 5 of 5..8, and 9, the single bait of class 3.
    selectedBait[0] = 0;
    selectedBait[1] = 5;
    selectedBait[2] = 9;
}

// New slots start without a lure, so a rebuild leaves every rod empty until a lure is selected
// again. Earlier RodSlot pointers become invalid. Rod 0 gets line class 10 and rod 3 gets 40.
void TackleBox::buildRods() {
    freeRods();
    for (int32_t n = 0; n < ROD_COUNT; ++n) {
        RodSlot* r = new RodSlot();
        r->rodType = n;
        r->lineClass = 10 * (n + 1);
        r->owned = 1;
        r->listKind = n;
        rods[n] = r;
    }
}

// The drill's size is set to its number, which is why selectDrill, searching by size, finds drill
// 1 for size 1 after a build.
void TackleBox::buildDrills() {
    freeDrills();
    for (int32_t n = 0; n < DRILL_COUNT; ++n) {
        DrillSlot* d = new DrillSlot();
        d->number = n;
        d->size = n;
        drills[n] = d;
    }
    selectedDrill = 0;
}

// Needs all arrays filled. It does not touch selectedBait, so the baits last chosen for each class
// still guide which bait the default lures receive.
void TackleBox::resetSelection() {
    for (RodSlot* r : rods)
        r->lure = nullptr;
    // Clearing the life makes selectLure treat every lure as unbaited. With a life left over, it
    // would keep the old bait and skip choosing a new one.
    for (Lure* l : lures)
        l->baitLife = 0;
    // The amounts are restored before the rods are filled, so the units used below come out of the
    // full start amounts: a start of 14 reads 13 after one default lure has taken that bait.
    for (BaitItem* b : baits)
        b->setAmount(b->startAmount());
    // pickDefaultLure and selectLure both act on the active rod, so each rod is made active in
    // turn. The rods share many ids in their lists; a lure given to a lower rod is already carried
    // and is passed over for the later ones.
    for (int32_t n = 0; n < ROD_COUNT; ++n) {
        if (!rods[n]->owned) continue;
        activeRod = n;
        updateBaitClasses();
        int32_t group = -1, index = -1;
        pickDefaultLure(&group, &index);
        if (group >= 0) selectLure(group, index, LURE_CHOICE_ORDINARY);
    }
    // The loop leaves the last owned rod active. After the switch to rod 1, its bait becomes the
    // selected one of its class.
    activeRod = 1;
    updateBaitClasses();
    selectedDrill = 0;
}

// ---- lures ----

Lure* TackleBox::lure(int32_t group, int32_t index) {
    if (!lure_in_range(group, index)) return nullptr;
    return lures[group * LURES_PER_GROUP + index];
}

bool TackleBox::isLureAvailable(int32_t group, int32_t index) const {
    if (!lure_in_range(group, index)) return false;
    return lures[group * LURES_PER_GROUP + index]->available;
}

// Compares pointers, which is enough because the box holds one object per lure. selectLure takes a
// lure off its old rod before hanging it on another, so there is at most one match.
int32_t TackleBox::rodOfLure(int32_t group, int32_t index) const {
    if (!lure_in_range(group, index)) return -1;
    const Lure* l = lures[group * LURES_PER_GROUP + index];
    for (int32_t n = 0; n < ROD_COUNT; ++n)
        if (rods[n]->lure == l) return n;
    return -1;
}

// The common range check for activeRod, which is a public field. The null result passes on through
// activeLure and activeBait, so callers test one pointer instead of the rod number.
RodSlot* TackleBox::activeRodSlot() const {
    if (activeRod < 0 || activeRod >= ROD_COUNT) return nullptr;
    return rods[activeRod];
}

Lure* TackleBox::activeLure() const {
    const RodSlot* r = activeRodSlot();
    return r ? r->lure : nullptr;
}

int32_t TackleBox::activeLureGroup() const {
    const Lure* l = activeLure();
    return l ? l->group : -1;
}

int32_t TackleBox::activeLureIndex() const {
    const Lure* l = activeLure();
    return l ? l->index : -1;
}

// Hangs a lure on the active rod and settles its bait. A lure on another rod is moved and leaves
// that rod empty. A lure with bait life left keeps its bait; otherwise one is chosen, and the mode
// decides whether a unit is used and whether the life starts fresh.
int32_t TackleBox::selectLure(int32_t group, int32_t index, int32_t mode) {
    if (!lure_in_range(group, index)) return -1;
    RodSlot* active = activeRodSlot();
    if (!active) return -1;
    Lure* l = lures[group * LURES_PER_GROUP + index];
    if (!l->available) {
        active->lure = nullptr;
        return -1;
    }
    const int32_t carrier = rodOfLure(group, index);
    // Selecting the lure the rod already carries changes nothing, so repeating the call does not
    // use up bait.
    if (carrier == activeRod) return 0;
    if (carrier >= 0) rods[carrier]->lure = nullptr;
    active->lure = l;
    // The lure was baited earlier and still has life, so it comes with its bait, life and state,
    // and no unit is used.
    if (l->baitLife != 0) {
        updateBaitClasses();
        return 0;
    }
    // Works on activeLure(), so it must come after the lure has been hung on the active rod.
    // Called earlier, it would change the bait of the rod's previous lure.
    chooseBaitForLure();
    if (mode == LURE_CHOICE_ORDINARY && l->bait) l->bait->use();
    // Tests which bait it is, not its stock. When the use above took the last unit, the amount is
    // now 0, yet that unit is on the hook and the lure starts with a fresh life. In setup mode the
    // life is fresh although no unit was taken.
    if (!l->bait || l->bait->number == BAIT_NONE || mode == LURE_CHOICE_MIRRORED) {
        l->baitLife = 0;
        l->baitState = 0;
    } else {
        l->baitLife = BAIT_LIFE_FRESH;
        l->baitState = BAIT_STATE_FRESH;
    }
    return 0;
}

// No replacement is chosen here: if the active rod carried the lure, activeLure() is null until
// another one is selected.
int32_t TackleBox::removeLure(int32_t group, int32_t index) {
    if (!lure_in_range(group, index)) return -1;
    const int32_t carrier = rodOfLure(group, index);
    lures[group * LURES_PER_GROUP + index]->available = false;
    if (carrier >= 0) rods[carrier]->lure = nullptr;
    return 0;
}

int32_t TackleBox::removeLureRecord(const Lure* l) {
    if (!l) return -1;
    return removeLure(l->group, l->index);
}

// Takes the first lure of the rod's list that is available and on no rod, so list order is
// preference order. Id 41 is returned as group 2, index 9. Both results stay -1 when no entry fits
// or the active rod or its list kind is out of range. Either pointer may be null.
void TackleBox::pickDefaultLure(int32_t* group, int32_t* index) const {
    int32_t g = -1, i = -1;
    const RodSlot* active = activeRodSlot();
    if (active && active->listKind >= 0 && active->listKind < 4) {
        for (int8_t id : kDefaultLures[active->listKind]) {
            if (id < 0) continue;
            const int32_t lg = id / LURES_PER_GROUP, li = id % LURES_PER_GROUP;
            if (isLureAvailable(lg, li) && rodOfLure(lg, li) < 0) {
                g = lg;
                i = li;
                break;
            }
        }
    }
    if (group) *group = g;
    if (index) *index = i;
}

// The caller must hand in LURE_COUNT x (LURE_SPECIES_COUNT + 1) bytes, as the length is not
// passed. Example: limits 10 and 25 with 50 percent give 10 + 7.5 = 17.5, stored as 17. A value of
// 200 counts as 100 and gives 25.
void TackleBox::setLureCurves(const uint8_t* percentages) {
    if (!percentages) return;
    for (int32_t id = 0; id < LURE_COUNT; ++id) {
        const uint8_t* block = percentages + id * (LURE_SPECIES_COUNT + 1);
        for (int32_t s = 0; s < LURE_SPECIES_COUNT; ++s) {
            LureSpeciesValues& v = lures[id]->species[s];
            // Handed-in percentages may come from a host: kept to 0..100 so
            // an appeal never leaves its lure's range.
            const int32_t percent = std::min<int32_t>(block[s + 1], 100);
            v.appeal =
                static_cast<int32_t>(v.minAppeal + (v.maxAppeal - v.minAppeal) * percent * 0.01);
        }
    }
}

// ---- baits ----

BaitItem* TackleBox::bait(int32_t number) {
    if (number < 0 || number >= BAIT_COUNT) return nullptr;
    return baits[number];
}

// Attaches the bait even when it has no stock; the lure then has a bait pointer but life 0, and 0
// is still returned. With stock the bait becomes the selected one of its class, and the life is
// left for the caller to set. The "no bait" entry has amount 0 and takes the branch without stock.
int32_t TackleBox::selectBait(int32_t number) {
    if (number < 0 || number >= BAIT_COUNT) return -1;
    Lure* l = activeLure();
    if (!l) return -1;
    BaitItem* b = baits[number];
    l->bait = b;
    if (b->hasStock()) {
        updateBaitClasses();
    } else {
        l->baitLife = 0;
    }
    return 0;
}

BaitItem* TackleBox::activeBait() const {
    const Lure* l = activeLure();
    return l ? l->bait : nullptr;
}

int32_t TackleBox::activeBaitNumber() const {
    const BaitItem* b = activeBait();
    return b ? b->number : -1;
}

// Searches in number order across all classes, so a lure may be given a bait outside its own
// class. The loop ends before BAIT_NONE, which leaves -1 as the answer for an empty box.
int32_t TackleBox::firstUsableBait() const {
    const Lure* l = activeLure();
    if (!l) return -1;
    for (int32_t n = 0; n < BAIT_NONE; ++n)
        if (baits[n]->hasStock() && l->acceptsBait(baits[n]->kind)) return n;
    return -1;
}

// Starts from the selected bait of the lure's class: class 2 reads selectedBait[1], which is 5 in
// a new box. If that bait is out of stock or not accepted, the first usable one takes its place,
// and if there is none, "no bait". As selectBait is called in every case, a lure on the active rod
// ends with a bait entry, never a null one.
void TackleBox::chooseBaitForLure() {
    const Lure* l = activeLure();
    if (!l) return;
    int32_t candidate =
        l->baitClass >= 1 && l->baitClass <= 3 ? selectedBait[l->baitClass - 1] : BAIT_NONE;
    if (candidate < 0 || candidate >= BAIT_COUNT) candidate = BAIT_NONE;
    if (candidate != BAIT_NONE) {
        const BaitItem* b = baits[candidate];
        if (!b->hasStock() || (b->kind != -1 && !l->acceptsBait(b->kind))) {
            candidate = firstUsableBait();
            if (candidate < 0) candidate = BAIT_NONE;
        }
    }
    selectBait(candidate);
}

// Bait 7 is class 2, so it is written to selectedBait[1], and the next unbaited lure of that class
// starts from it. "No bait" has class 0 and leaves the last real choice in place.
void TackleBox::updateBaitClasses() {
    const BaitItem* b = activeBait();
    if (!b) return;
    const int32_t c = bait_class_of_number(b->number);
    if (c > 0) selectedBait[c - 1] = b->number;
}

// Reads ten values, so the array must hold that many. Setting the start amounts as well makes a
// later resetSelection return to these numbers instead of the built-in ones.
void TackleBox::setBaitAmounts(const int32_t* amounts) {
    if (!amounts) return;
    for (int32_t n = 0; n < BAIT_NONE; ++n) {
        baits[n]->setAmount(amounts[n]);
        baits[n]->setStartAmount(amounts[n]);
        baits[n]->step = -1;
    }
}

// Without loaded settings the amounts are drawn at random, as if the setting were on.
void TackleBox::rollBaitAmounts(int32_t gameLengthSeconds) {
    const bool random = !g_settings || g_settings->RandomBaits != 0;
    int32_t amounts[10];
    bait_amounts_for_length(gameLengthSeconds, random, amounts);
    setBaitAmounts(amounts);
}

// ---- rods and drills ----

RodSlot* TackleBox::rod(int32_t number) {
    if (number < 0 || number >= ROD_COUNT) return nullptr;
    return rods[number];
}

// On a rod without a lure the class update finds no bait and changes nothing.
int32_t TackleBox::setActiveRod(int32_t number) {
    if (number < 0 || number >= ROD_COUNT) return -1;
    activeRod = number;
    updateBaitClasses();
    return 0;
}

DrillSlot* TackleBox::drill(int32_t number) {
    if (number < 0 || number >= DRILL_COUNT) return nullptr;
    return drills[number];
}

// When both drills have the wanted size, the lower number is selected.
void TackleBox::selectDrill(int32_t size) {
    for (int32_t n = 0; n < DRILL_COUNT; ++n)
        if (drills[n]->size == size) {
            selectedDrill = n;
            return;
        }
}

// Steps from 1 up to DRILL_COUNT, so the selected drill is tried last and is returned when it is
// the only one present. With drill 1 selected and both present, (1 + 1) % 2 gives drill 0. A
// selectedDrill out of range counts as 0.
int32_t TackleBox::nextDrill() const {
    const int32_t from = selectedDrill >= 0 && selectedDrill < DRILL_COUNT ? selectedDrill : 0;
    for (int32_t step = 1; step <= DRILL_COUNT; ++step) {
        const DrillSlot* d = drills[(from + step) % DRILL_COUNT];
        if (d->present) return d->number;
    }
    return 0;
}

// ---- free functions ----

int32_t bait_length_class(int32_t gameLengthSeconds) {
    // Each limit belongs to the class above it: 899 seconds is class 0, 900 is class 1, and 7200
    // or more is class 5. The test c < 5 comes first and keeps the read inside kLengthLimits. A
    // negative length gives class 0.
    int32_t c = 0;
    while (c < 5 && gameLengthSeconds >= kLengthLimits[c])
        ++c;
    return c;
}

void bait_amounts_for_length(int32_t gameLengthSeconds, bool random, int32_t out[10]) {
    const int32_t c = bait_length_class(gameLengthSeconds);
    for (int32_t n = 0; n < 10; ++n) {
        if (!random) {
            out[n] = kFixedAmounts[c][n];
            continue;
        }
        const int32_t lo = kRangeAmounts[c][n][0], hi = kRangeAmounts[c][n][1];
        // The argument is the count of values in the range, both ends included: {12, 20} asks for
        // 9. A range with equal ends needs no draw and gives its low end.
        out[n] = hi > lo ? lo + random_int(hi - lo + 1) : lo;
    }
}

int32_t line_class_bonus(int32_t lineClass) {
    if (lineClass == 10 || lineClass == 20) return 5;
    if (lineClass == 30 || lineClass == 40) return -20;
    return 0;
}

// These limits must agree with the defaults of selectedBait, 0, 5 and 9, and with the order of
// kBaits; a result c is used as index c - 1 there, so 0 has to be tested before use.
int32_t bait_class_of_number(int32_t number) {
    if (number >= 0 && number <= 4) return 1;
    if (number >= 5 && number <= 8) return 2;
    if (number == 9) return 3;
    return 0;
}

const char* lure_display_name(int32_t group, int32_t index) {
    return get_text(lure_name_text_id(group, index));
}

const char* bait_display_name(int32_t number) {
    return get_text(bait_name_text_id(number));
}

const char* rod_display_name(int32_t number) {
    return get_text(rod_name_text_id(number));
}
