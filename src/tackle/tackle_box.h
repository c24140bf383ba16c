#pragma once
// TackleBox: one fisher's whole equipment. The 48 standard lures of the
// catalogue, the eleven bait entries (ten baits and "no bait"), four rods
// each carrying at most one lure, the active rod, two drills and the
// selected drill. A box belongs to its owner's thread and takes no lock.
//
// Every operation that takes a lure (group, index), a bait number, a rod or
// a drill checks both ends of its range and answers -1, false or none
// without changing anything: the numbers also arrive from client reports.

#include <cstdint>

#include "tackle/lure_catalogue.h"

constexpr int32_t BAIT_COUNT = 11;
constexpr int32_t BAIT_NONE = 10; // the "no bait" entry
constexpr int32_t ROD_COUNT = 4;
constexpr int32_t DRILL_COUNT = 2;
constexpr int32_t DEFAULT_LURE_LIST_SIZE = 38;
// Amounts are kept within this range by the setters.
constexpr int32_t BAIT_AMOUNT_MAX = 30000;
// A lure put on a rod with a fresh bait.
constexpr int32_t BAIT_LIFE_FRESH = 5;
constexpr int32_t BAIT_STATE_FRESH = 3;

// selectLure modes.
constexpr int32_t LURE_CHOICE_ORDINARY = 0; // one unit of the chosen bait is used
constexpr int32_t LURE_CHOICE_SETUP = 1;    // no bait is used
constexpr int32_t LURE_CHOICE_MIRRORED = 3; // no bait used, life and state left 0

// One bait entry. The amounts are stored masked: every reader unmasks and
// every writer masks; an unmasking that fails its check logs which check
// failed and raises the quit flag.
class BaitItem {
public:
    // The amount after one use: the step is added while the amount is above 0.
    int32_t use();
    int32_t amount() const;
    int32_t startAmount() const;
    // Both clamped to 0..BAIT_AMOUNT_MAX.
    void setAmount(int32_t value);
    void setStartAmount(int32_t value);
    bool hasStock() const { return amount() > 0; }

    int32_t kind = -1; // -1 "no bait", else the live-bait kind 0..4
    int32_t variant = 0;
    int32_t number = 0; // 0..10, the place in the box
    int32_t step = 0;   // -1 for the ten baits, 0 for "no bait"
    uint32_t maskedAmount = 0;
    uint32_t maskedStartAmount = 0;
};

struct LureSpeciesValues {
    int32_t minAppeal = 0; // percent
    int32_t maxAppeal = 0;
    int32_t appeal = 0;    // current; 0 until the lake's percentages are applied
    int32_t minWeight = 0; // grams
};

class Lure {
public:
    // True for kind -1 (no bait) and for kinds 0..4 whose flag is set.
    bool acceptsBait(int32_t kind) const;

    int32_t id = -1;
    int32_t group = 0;
    int32_t index = 0;
    bool available = false;
    LureSpeciesValues species[LURE_SPECIES_COUNT]; // entry k for species k + 1
    int32_t attraction = 0;
    int32_t weightClass = 0; // 1..35
    int32_t baitClass = 0;   // 0 no bait, 1 baits 0..4, 2 baits 5..8, 3 bait 9
    uint8_t baitKinds[LIVE_BAIT_KIND_COUNT] = {};
    double modelScale = 1.0;
    BaitItem* bait = nullptr; // of the same box
    int32_t baitLife = 0;     // 0 = no fresh bait
    int32_t baitState = 0;
};

struct RodSlot {
    int32_t rodType = 0;   // 0..7
    int32_t lineClass = 0; // 10, 20, 30, 40
    int32_t owned = 1;
    int32_t listKind = 0; // selects the default-lure list
    Lure* lure = nullptr;
};

struct DrillSlot {
    int32_t present = 1;
    int32_t number = 0;
    int32_t dullness = 0; // 0 sharp .. 15
    int32_t size = 0;     // 0 the 4-inch, 1 the 6-inch auger
};

class TackleBox {
public:
    // The 48 lures from the catalogue, the baits, rods and drills, then a
    // reset of the selection.
    TackleBox();
    ~TackleBox();
    TackleBox(const TackleBox&) = delete;
    TackleBox& operator=(const TackleBox&) = delete;

    void buildBaits();
    void buildRods();
    void buildDrills();
    // Every rod loses its lure, every bait gets its start amount back, each
    // owned rod gets its default lure (using one unit of bait), rod 1 becomes
    // active and drill 0 selected.
    void resetSelection();

    // ---- lures ----
    Lure* lure(int32_t group, int32_t index);
    bool isLureAvailable(int32_t group, int32_t index) const;
    // The rod 0..3 carrying the lure, or -1.
    int32_t rodOfLure(int32_t group, int32_t index) const;
    int32_t activeLureGroup() const;
    int32_t activeLureIndex() const;
    Lure* activeLure() const;
    // 0, or -1 when out of range or the lure is not available (the active
    // rod then loses its lure).
    int32_t selectLure(int32_t group, int32_t index, int32_t mode);
    // The lure becomes unavailable and its rod has no lure; 0 or -1.
    int32_t removeLure(int32_t group, int32_t index);
    int32_t removeLureRecord(const Lure* lure);
    // The default lure for the active rod, or (-1, -1).
    void pickDefaultLure(int32_t* group, int32_t* index) const;
    // 48 blocks of 33 percentages 0..100 (the first of each block unused):
    // each current appeal = min + (max - min) x percentage / 100, truncated.
    void setLureCurves(const uint8_t* percentages);

    // ---- baits ----
    BaitItem* bait(int32_t number);
    // 0, or -1 when the number is outside 0..10 or the active rod has no lure.
    int32_t selectBait(int32_t number);
    BaitItem* activeBait() const;
    int32_t activeBaitNumber() const;
    // The first bait with stock that the active lure accepts; -1 when none
    // ("no bait" is never the answer).
    int32_t firstUsableBait() const;
    void chooseBaitForLure();
    // The active lure's bait becomes the selected bait of its class.
    void updateBaitClasses();
    // Amount and start amount of baits 0..9 (null changes nothing).
    void setBaitAmounts(const int32_t* amounts);
    // Draws the ten amounts for a game of that many seconds, by the
    // "RandomBaits" setting.
    void rollBaitAmounts(int32_t gameLengthSeconds);

    // ---- rods and drills ----
    RodSlot* rod(int32_t number);
    // 0, or -1 for a rod outside 0..3.
    int32_t setActiveRod(int32_t number);
    DrillSlot* drill(int32_t number);
    // The drill whose size equals the argument; nothing when none does.
    void selectDrill(int32_t size);
    // The next present drill after the selected one, wrapping; 0 when none.
    int32_t nextDrill() const;

    Lure* lures[LURE_COUNT] = {};
    BaitItem* baits[BAIT_COUNT] = {};
    int32_t selectedBait[3] = {0, 5, 9}; // of bait classes 1, 2, 3
    RodSlot* rods[ROD_COUNT] = {};
    int32_t activeRod = 0;
    DrillSlot* drills[DRILL_COUNT] = {};
    int32_t selectedDrill = 0;

private:
    RodSlot* activeRodSlot() const;
    void freeBaits();
    void freeRods();
    void freeDrills();
};

// The amounts of baits 0..9 for a game of that length: the fixed set, or
// a draw from the range set when random is true.
void bait_amounts_for_length(int32_t gameLengthSeconds, bool random, int32_t out[10]);
// The length class 0..5 of a game length in seconds.
int32_t bait_length_class(int32_t gameLengthSeconds);
// 5 for line classes 10 and 20, -20 for 30 and 40, 0 otherwise.
int32_t line_class_bonus(int32_t lineClass);
// The bait class (1..3) of a bait number, 0 for "no bait" and numbers
// outside 0..10.
int32_t bait_class_of_number(int32_t number);

// Display names; any other argument gives "-" (text 1164).
const char* lure_display_name(int32_t group, int32_t index);
const char* bait_display_name(int32_t number);
const char* rod_display_name(int32_t number);
