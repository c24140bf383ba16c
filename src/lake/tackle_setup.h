#pragma once
// The question and the answer of a bite check: the description of one
// fishing line (TackleSetup) and what bit it (BiteResult).

#include <cstdint>

#include "lake/fish_species.h"

class BiteCurve;
class Lure;

// What the bite model reads of a lure of the catalogue: its kind (0..4),
// weight class, noise value, and per species its current appeal percentage
// and smallest fish weight in grams. The ice-hole view, the computer
// fishermen and the host fill it from their lure records.
struct LureTraits {
    int32_t kind = 0;
    int32_t weightClass = 0;
    int32_t noise = 0;
    int32_t appeal[FISH_SPECIES_COUNT] = {};
    int32_t minWeight[FISH_SPECIES_COUNT] = {};
};

// Fills the bite model's view of a lure of a tackle box: kind from the bait
// class, the weight class, the attraction as its noise, appeal and smallest
// weight per species.
void lure_traits_of(const Lure& lure, LureTraits* out);

// Bait classes.
constexpr int32_t BAIT_CLASS_NONE = -1;
constexpr int32_t BAIT_CLASS_MAGGOT = 0;
constexpr int32_t BAIT_CLASS_BLOOD_WORM = 1;
constexpr int32_t BAIT_CLASS_SHRIMP = 2;
constexpr int32_t BAIT_CLASS_PASTE = 3;
constexpr int32_t BAIT_CLASS_MINNOW = 4;

// Bait ratings in the order the populations keep them.
enum BaitRating : int32_t {
    RATING_RED_MAGGOT,
    RATING_WHITE_MAGGOT,
    RATING_GREEN_MAGGOT,
    RATING_BLUE_MAGGOT,
    RATING_BLOOD_WORM,
    RATING_SHRIMP,
    RATING_STRIPED_PASTE,
    RATING_RED_PASTE,
    RATING_GREEN_PASTE,
    RATING_MINNOW,
};

struct TackleSetup {
    TackleSetup() { reset(); }
    // The ten factors 100, the jig, rest and bait values and big hole 0;
    // lure, fixed appeal, lure id, position and line class stay.
    void reset();

    const LureTraits* lure = nullptr;
    int32_t fixedAppeal = -1; // a computer fisherman's skill x 10 instead of a lure
    int32_t lureId = -1;      // group x 16 + index
    // A line leaves these at 100; a population's preferences use them as
    // its bait ratings (BaitRating order).
    int32_t factors[10] = {};
    int32_t x = 0, y = 0;
    int32_t depth = 0;
    int32_t jigStrength = 0;
    int32_t resting = 0;
    int32_t lineClass = 0; // 10, 20, 30, 40
    int32_t baitClass = 0;
    int32_t baitVariant = 0;
    int32_t baitLiveliness = 0; // 0 dead .. 5 fresh
    int32_t baitColourState = 0;
    int32_t larvaWear = 0;
    int32_t bigHole = 0;
    // Of a population's preferences only.
    int32_t dayMood = 0;
    int32_t bestAppeal = 0;
};

class BiteResult {
public:
    int32_t weight() const { return static_cast<int32_t>(maskedWeight_ ^ kWeightMask); }
    void setWeight(int32_t grams) { maskedWeight_ = static_cast<uint32_t>(grams) ^ kWeightMask; }

    const BiteCurve* curve = nullptr; // null: nothing bites
    int32_t curveNumber = 0;
    int32_t species = 0;
    double pull = 0.0;
    int32_t populationId = -1; // -1 for a stray ruffe
    double escapeChance = 0.0, snapChance = 0.0;
    double laterEscapeChance = 0.0, laterSnapChance = 0.0;
    int32_t noPopulation = 0;
    int32_t lureX = 0, lureY = 0, lureDepth = 0;
    int32_t baitLiveliness = 0;
    int32_t holeFit = 0; // 0 passes, 1 after a struggle, 2 or 3 too big

private:
    // The weight is kept masked in memory so that a memory editor finds no
    // plain catch weight.
    static constexpr uint32_t kWeightMask = 0x6d2b79f5u;
    uint32_t maskedWeight_ = kWeightMask;
};

// The line table row of a class: pull cap and divisor, weight limit B, the
// pike's extra snap chance E and the snap rates D. known is false for a
// class outside 10, 20, 30, 40 (the "other" row).
struct LineRow {
    double cap, divisor;
    int32_t limit;
    double pikeExtra, ratePike, rateOthers;
    bool known;
};
LineRow line_row(int32_t lineClass);

// The factor functions of the bite model.
double line_lure_weight_factor(int32_t lineClass, int32_t weightClass, int32_t* extra = nullptr);
double lure_appeal_factor(const TackleSetup& preferences, const TackleSetup& setup);
double bite_lure_factor(const TackleSetup& preferences, const TackleSetup& setup, int32_t species,
                        int32_t lurePreference);
double fish_line_factor(int32_t species, int32_t weight, int32_t lineClass);
double lure_min_weight_factor(const TackleSetup& setup, int32_t species, int32_t weight);
// Wear of a larva bait on a lure of kind 1.
double bait_wear_factor(int32_t species, const TackleSetup& setup);
