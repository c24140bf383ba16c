#pragma once
// The constant knowledge of the 32 fish species: the species table with its
// size classes, and the species-indexed tables the populations and the bite
// model read (default counts and weights, water-layer preferences, bait
// rating ranges, activity curves, stimulus and school affinities, hole
// limits). Index 0 of every table is "none"; 1..32 are the species.
// Weights in grams, depths in the lake's depth units.

#include <array>
#include <cstdint>

constexpr int32_t FISH_SPECIES_COUNT = 33; // "none" and 32 species
constexpr int32_t FISH_SIZE_CLASSES = 10;
constexpr int32_t FISH_BAIT_COUNT = 10;
constexpr int32_t FISH_STIMULUS_KINDS = 12;

constexpr int32_t SPECIES_PERCH = 1;
constexpr int32_t SPECIES_RUFFE = 2;
constexpr int32_t SPECIES_PIKE = 3;
constexpr int32_t SPECIES_ZANDER = 4;
constexpr int32_t SPECIES_RAINBOW_TROUT = 5;
constexpr int32_t SPECIES_SALMON = 10;
constexpr int32_t SPECIES_WHITEFISH = 12;
constexpr int32_t SPECIES_ROACH = 15;
constexpr int32_t SPECIES_BLEAK = 22;
constexpr int32_t SPECIES_ASP = 24;
constexpr int32_t SPECIES_BURBOT = 26;

struct FishSizeClass {
    double lowerWeight;
    double upperWeight;
    double lowerScale[3]; // model scale x, y, z at the lower weight
    double upperScale[3]; // and at the upper weight
    int32_t modelParams[2];
};

struct FishSpecies {
    int32_t textId;      // name in the text table; 0 for "none"
    char modelPath[100]; // the species' part-tree script; "-" for "none"
    int32_t number;
    int32_t classCount; // size classes in use, 2..6
    int32_t inUse;
    int32_t reserved;
    FishSizeClass classes[FISH_SIZE_CLASSES];
};

extern const std::array<FishSpecies, FISH_SPECIES_COUNT> g_fishSpecies;

// True for 1..32.
inline bool fish_species_valid(int32_t species) {
    return species >= 1 && species < FISH_SPECIES_COUNT;
}

// Text id of a species' name: 1008 + species - 1 for 1..32, else 0.
int32_t fish_species_text_id(int32_t species);

// Default fish count (also the initial count) of a new population.
int32_t fish_default_count(int32_t species);
// The default weight distribution: one normal component.
void fish_default_weight(int32_t species, double* mean, double* deviation);
// Layer preferences [season class][bottom, middle, upper] in percent; the
// older table only serves to recognise records that still carry its values.
const int32_t (*fish_layer_table(int32_t species))[3];
const int32_t (*fish_old_layer_table(int32_t species))[3];
// Season class of a month 0..7: 0 for 0..1, 1 for 2..4, 2 for 5..7.
int32_t fish_season_class(int32_t month);
// The (lowest, highest) adjustment of bait rating k, in the stored bait
// order red, green, blue, white maggot, blood worm, shrimp, striped, red,
// green paste, minnow.
void fish_bait_range(int32_t species, int32_t bait, int32_t* lowest, int32_t* highest);
// Deepest lure depth a species takes; 0 = no limit.
int32_t fish_max_lure_depth(int32_t species);
// Species of the numbering that old records (version 2 and lower) use; 0
// for numbers outside 0..32.
int32_t fish_species_from_old_number(int32_t oldNumber);

// Daily activity 0..10 of a species at a season month 0..7, hour 0..24 and
// day of month 1..30.
double fish_activity(int32_t species, int32_t month, double hour, int32_t day);

// Worth of a stimulus kind 0..11 to a species.
double fish_stimulus_affinity(int32_t species, int32_t kind);
// Worth of another school's presence: [perceiving][present].
double fish_school_affinity(int32_t perceiving, int32_t present);

// Hole limits in grams: passes the small hole freely up to, never passes it
// above, the same two for the big hole.
struct FishHoleLimits {
    int32_t smallFree, smallMax, bigFree, bigMax;
};
FishHoleLimits fish_hole_limits(int32_t species);

// The size class of a species' model for a weight and the model's scale
// there: the weight held in the species' range, the first class that holds
// it (a weight in a gap takes the class above), the scales interpolated.
const FishSizeClass& fish_size_class_for_weight(int32_t species, int32_t weight, double scale[3]);
