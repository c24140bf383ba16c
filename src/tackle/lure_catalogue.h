#pragma once
// The lure catalogue: the constant table every tackle box builds its 48
// lures from, in id order (id = group x 16 + index; group 0 vertical jigs,
// 1 horizontal jigs, 2 special lures).

#include <cstdint>

constexpr int32_t LURE_GROUP_COUNT = 3;
constexpr int32_t LURES_PER_GROUP = 16;
constexpr int32_t LURE_COUNT = LURE_GROUP_COUNT * LURES_PER_GROUP;
// Species 1..32 of the species table; species 0 ("none") has no entry.
constexpr int32_t LURE_SPECIES_COUNT = 32;
constexpr int32_t LIVE_BAIT_KIND_COUNT = 5;

struct LureCatalogueRow {
    // Per species 1..32: minimum appeal %, maximum appeal %, minimum fish
    // weight in grams.
    int16_t species[LURE_SPECIES_COUNT][3];
    int16_t attraction;
    int16_t weightClass;
    // The stored class; the built lure's bait class follows from the kinds
    // (lure_bait_class).
    int16_t storedBaitClass;
    int16_t baitKinds[LIVE_BAIT_KIND_COUNT]; // 1 = the lure takes a bait of that kind
};

extern const LureCatalogueRow g_lureCatalogue[LURE_COUNT];
// Model scale in percent.
extern const uint8_t g_lureModelScale[LURE_COUNT];
// 1 = the fisher has the lure when the box is made.
extern const uint8_t g_lureAvailableAtStart[LURE_COUNT];

// The bait class of a built lure: 0 when the row takes no bait kind, 3 when
// it takes bait fish (kind 4), else the stored value with anything but 0 and
// 1 read as 2.
int32_t lure_bait_class(const LureCatalogueRow& row);
