/*
 * Holds the fixed data for the fish species, indexed by species number, and the lookups that read
 * it. Some tables are literals; size classes, activity rows and affinities are worked out by
 * builder functions during static initialisation and are constant afterwards, so the lookups share
 * no changing state. Most lookups answer an unknown species with a neutral or default value, but
 * the size class lookup needs a valid index. Activity is blended between half hours and, in some
 * months, between seasonal rows. Model scale is blended by weight within a size class.
 */
#include "lake/fish_species.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// Source row from which build_species_table makes one species. Adjacent classes share a bound, so
// n + 1 bounds describe n classes: the zander row lists six bounds, which make five classes, and
// puts four of them in use.
struct SpeciesRow {
    // Base name of the model file, without folder or extension; the builder adds both.
    const char* model;
    std::initializer_list<int> bounds; // class bounds in grams
    int classCount;                    // classes in use (the table may hold one more)
};

// Index 0 is "none".
const SpeciesRow kSpeciesRows[FISH_SPECIES_COUNT] = {
    {"", {}, 0},
    {"ahven", {4, 50, 120, 250, 450, 1200}, 5},
    {"kiiski", {4, 50, 120, 250, 450, 1200}, 5},
    {"hauki", {4, 100, 300, 500, 2000, 5000, 10000}, 6},
    {"kuha", {4, 100, 300, 500, 2000, 4000}, 4},
    {"kirjo", {4, 250, 450, 800, 2000}, 4},
    {"taimen", {4, 250, 450, 800, 2000}, 4},
    {"rautu", {4, 250, 450, 800, 2000}, 4},
    {"pnier", {4, 250, 450, 800, 2000}, 4},
    {"hnier", {4, 250, 450, 800, 2000}, 4},
    {"lohi", {4, 250, 450, 800, 2000, 5000}, 5},
    {"harjus", {4, 250, 450, 800, 2000}, 4},
    {"siika", {4, 250, 450, 800, 2000}, 4},
    {"muikku", {4, 250, 450, 800}, 3},
    {"kuore", {4, 100, 250, 450, 800}, 4},
    {"sarki", {4, 70, 200, 330, 700, 1300, 2000}, 6},
    {"seipi", {4, 200, 300, 600, 1100, 2000}, 5},
    {"lahna", {4, 100, 250, 450, 800, 2000}, 5},
    {"pasuri", {4, 100, 250, 450, 800, 2000}, 5},
    {"sulkava", {4, 100, 250, 450, 800, 2000}, 5},
    {"sayne", {4, 200, 300, 600, 1100, 2000}, 5},
    {"sorva", {4, 200, 300, 600, 1100, 2000}, 5},
    {"salakka", {4, 150, 450, 800, 2000}, 4},
    {"turpa", {4, 250, 450, 800, 2000, 5000}, 5},
    {"toutain", {4, 250, 450, 800, 2000, 5000}, 5},
    {"ruutana", {4, 250, 450, 800, 2000}, 4},
    {"made", {4, 100, 250, 450, 800, 2000, 5000, 10000}, 6},
    {"kivinilkka", {4, 100, 250, 450, 800}, 4},
    {"isosimppu", {4, 100, 250, 450, 800}, 4},
    {"miekkasarki", {4, 70, 200, 330, 700, 1300, 2000}, 6},
    {"suutari", {4, 250, 450, 800, 2000, 4000}, 4},
    {"silakka", {4, 150, 450, 800, 1500}, 4},
    {"kolmipiikki", {4, 100, 250}, 2},
};

// Model scale by weight: the perch's growth, continued for the big species.
struct ScalePoint {
    // Points must stand in rising order of weight, because scale_at takes the first one that is
    // not below the weight it is given.
    double weight, scale;
};
const ScalePoint kScaleCurve[] = {{4, 0.5},    {50, 0.75},  {120, 0.96},  {250, 1.2},
                                  {450, 1.4},  {1200, 1.7}, {2000, 1.85}, {4000, 2.1},
                                  {5000, 2.2}, {10000, 2.6}};

// Interpolates linearly between the two curve points around the weight and holds the end values
// outside the curve: 4 g and less give 0.5, more than 10000 g gives 2.6. For 85 g the points are
// 50 and 120, so the result is 0.75 + 0.21 * 35 / 70 = 0.855.
double scale_at(double weight) {
    const int n = static_cast<int>(sizeof kScaleCurve / sizeof kScaleCurve[0]);
    if (weight <= kScaleCurve[0].weight) return kScaleCurve[0].scale;
    for (int i = 1; i < n; ++i) {
        if (weight <= kScaleCurve[i].weight) {
            const ScalePoint& a = kScaleCurve[i - 1];
            const ScalePoint& b = kScaleCurve[i];
            return a.scale + (b.scale - a.scale) * (weight - a.weight) / (b.weight - a.weight);
        }
    }
    return kScaleCurve[n - 1].scale;
}

// Turns the source rows into the full species table. The curve is sampled at the class bounds
// only; weights inside a class are later blended between those two samples, so the table needs
// rebuilding if the curve or the bounds change.
std::array<FishSpecies, FISH_SPECIES_COUNT> build_species_table() {
    std::array<FishSpecies, FISH_SPECIES_COUNT> table{};
    for (int s = 0; s < FISH_SPECIES_COUNT; ++s) {
        FishSpecies& f = table[s];
        const SpeciesRow& row = kSpeciesRows[s];
        f.number = s;
        // Species 0 gets a placeholder path and skips the rest. Its empty bounds list would
        // otherwise give a class count of -1, and it is never marked as in use.
        if (s == 0) {
            std::snprintf(f.modelPath, sizeof f.modelPath, "-");
            continue;
        }
        // Text ids run without gaps in species order from 1008 for species 1 to 1039 for species
        // 32, so inserting a species in the middle shifts the texts of those after it.
        f.textId = 1008 + s - 1;
        std::snprintf(f.modelPath, sizeof f.modelPath, "gfx\\3ds\\fish\\%s.3ds", row.model);
        f.classCount = row.classCount;
        f.inUse = 1;
        // An initializer_list has no index operator, so the bounds are copied to a vector to reach
        // c and c + 1.
        const std::vector<int> bounds(row.bounds);
        const int classes = static_cast<int>(bounds.size()) - 1;
        // Classes beyond classCount are filled too, if the array has room. The second condition
        // keeps a long bounds list from writing past the end of the class array.
        for (int c = 0; c < classes && c < FISH_SIZE_CLASSES; ++c) {
            FishSizeClass& k = f.classes[c];
            k.lowerWeight = bounds[c];
            k.upperWeight = bounds[c + 1];
            const double lo = scale_at(k.lowerWeight), hi = scale_at(k.upperWeight);
            // Big fish grow longer than they grow round.
            const double loZ = c == 0 ? lo : lo * 1.18, hiZ = hi * 1.18;
            k.lowerScale[0] = k.lowerScale[1] = lo;
            k.lowerScale[2] = c == 0 ? lo : loZ;
            k.upperScale[0] = k.upperScale[1] = hi;
            k.upperScale[2] = c + 1 == classes ? hiZ : hi;
            const bool small = c < 2;
            k.modelParams[0] = small ? 49 : 64;
            k.modelParams[1] = small ? 135 : 84;
        }
    }
    return table;
}

// Indexed by species number. The species with a count of 1 are 3 to 10, 24 and 26; they start as a
// single fish instead of a school.
const int32_t kDefaultCount[FISH_SPECIES_COUNT] = {0,  60, 60, 1,  1,  1,  1,  1,  1,  1,  1,
                                                   60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60,
                                                   60, 5,  1,  5,  1,  5,  5,  60, 5,  5,  5};

// Mean and deviation in grams, indexed by species number. For perch that is a mean of 100 with a
// deviation of 50.
const double kDefaultWeight[FISH_SPECIES_COUNT][2] = {
    {0, 0},     {100, 50},  {10, 5},     {500, 300},  {500, 300}, {1000, 200}, {800, 300},
    {600, 300}, {400, 200}, {600, 300},  {1000, 300}, {150, 70},  {150, 70},   {30, 10},
    {20, 10},   {100, 50},  {100, 50},   {500, 300},  {100, 50},  {100, 50},   {100, 50},
    {100, 50},  {20, 10},   {100, 50},   {1000, 300}, {100, 50},  {1000, 300}, {15, 5},
    {30, 10},   {100, 50},  {1000, 300}, {100, 50},   {15, 5}};

using LayerRows = int32_t[3][3];
// Answer for a species number that fails the validity check, so callers of the layer lookups get a
// readable table and never a null pointer.
constexpr LayerRows kBottomOnly = {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}};

// [season class][bottom, middle, upper].
const LayerRows kLayers[FISH_SPECIES_COUNT] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{100, 30, 10}, {100, 30, 10}, {100, 40, 15}}, // perch
    {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}},       // ruffe
    {{100, 80, 20}, {100, 60, 10}, {100, 80, 30}}, // pike
    {{100, 50, 10}, {100, 40, 10}, {100, 50, 20}}, // zander
    {{100, 70, 60}, {100, 70, 50}, {100, 80, 80}}, // rainbow trout
    {{100, 70, 50}, {100, 60, 40}, {100, 80, 70}}, // trout
    {{100, 60, 40}, {100, 50, 30}, {100, 70, 50}}, // arctic charr
    {{100, 70, 50}, {100, 60, 40}, {100, 80, 70}}, // brook trout
    {{100, 50, 30}, {100, 40, 20}, {100, 60, 40}}, // lake trout
    {{100, 70, 60}, {100, 70, 50}, {100, 80, 80}}, // salmon
    {{100, 60, 40}, {100, 50, 30}, {100, 70, 60}}, // grayling
    {{100, 50, 30}, {100, 50, 30}, {100, 50, 90}}, // whitefish
    {{100, 80, 60}, {100, 80, 60}, {100, 90, 70}}, // vendace
    {{100, 70, 50}, {100, 70, 50}, {100, 80, 60}}, // smelt
    {{100, 60, 30}, {100, 50, 20}, {100, 70, 40}}, // roach
    {{100, 50, 30}, {100, 40, 20}, {100, 60, 40}}, // dace
    {{100, 40, 10}, {100, 30, 10}, {100, 50, 20}}, // bream
    {{100, 40, 10}, {100, 30, 10}, {100, 50, 20}}, // silver bream
    {{100, 40, 10}, {100, 30, 10}, {100, 50, 20}}, // zope
    {{100, 50, 30}, {100, 40, 20}, {100, 60, 40}}, // ide
    {{100, 50, 30}, {100, 40, 20}, {100, 60, 50}}, // rudd
    {{100, 70, 60}, {100, 60, 50}, {100, 80, 80}}, // bleak
    {{100, 50, 30}, {100, 40, 20}, {100, 60, 40}}, // chub
    {{100, 60, 40}, {100, 50, 30}, {100, 70, 60}}, // asp
    {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}},       // crucian carp
    {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}},       // burbot
    {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}},       // viviparous
    {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}},       // bull-rout
    {{100, 60, 30}, {100, 50, 20}, {100, 70, 40}}, // sabrefish
    {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}},       // tench
    {{100, 80, 60}, {100, 70, 50}, {100, 80, 70}}, // herring
    {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}},       // stickleback
};

// The older defaults differ from the current ones only for these species.
const LayerRows kOldPerch = {{100, 40, 10}, {100, 40, 10}, {100, 60, 40}};
// Differs from the current pike rows in season class 2 alone: middle 100 and upper 50 instead of
// 80 and 30.
const LayerRows kOldPike = {{100, 80, 20}, {100, 60, 10}, {100, 100, 50}};
const LayerRows kOldWhitefish = {{100, 80, 80}, {100, 90, 60}, {100, 85, 90}};

// Bounds for one species and one bait. Equal bounds leave no spread, as in the first nine pike
// entries, where lowest and highest are both -20 or both 0.
struct BaitRange {
    int16_t lowest, highest;
};
using BaitRow = BaitRange[FISH_BAIT_COUNT];

// Used for species without a row of their own. The column is the bait number, so all the rows must
// keep the same column order.
constexpr BaitRow kBaitsCommon = {{-22, 10},  {-25, -12},  {-40, 10},   {-30, 5},    {-5, 8},
                                  {-60, -20}, {-100, -80}, {-100, -80}, {-100, -80}, {-100, -100}};
// Departs from the common row in two columns: bait 3 starts at -20 instead of -30, and bait 5 is
// fixed at -85.
constexpr BaitRow kBaitsPerch = {{-22, 10},  {-25, -12},  {-40, 10},   {-20, 5},    {-5, 8},
                                 {-85, -85}, {-100, -80}, {-100, -80}, {-100, -80}, {-100, -100}};
constexpr BaitRow kBaitsPike = {{-20, -20}, {-20, -20}, {-20, -20}, {-20, -20}, {0, 0},
                                {-20, -20}, {-20, -20}, {-20, -20}, {-20, -20}, {-100, -100}};
// Departs from the common row in bait 5 alone, which reaches from -35 up to 15 instead of from -60
// to -20.
constexpr BaitRow kBaitsTrout = {{-22, 10}, {-25, -12},  {-40, 10},   {-30, 5},    {-5, 8},
                                 {-35, 15}, {-100, -80}, {-100, -80}, {-100, -80}, {-100, -100}};
// Carp-like fish take the pastes.
constexpr BaitRow kBaitsCarp = {{-22, 10},  {-25, -12}, {-40, 10}, {-30, 5}, {-5, 8},
                                {-60, -20}, {-40, 0},   {-40, 0},  {-40, 0}, {-100, -100}};
// Departs from the common row in bait 9 alone: -10 to 10, where the other rows are fixed at -100.
constexpr BaitRow kBaitsBurbot = {{-22, 10},  {-25, -12},  {-40, 10},   {-30, 5},    {-5, 8},
                                  {-60, -20}, {-100, -80}, {-100, -80}, {-100, -80}, {-10, 10}};

// Picks the row shared by a group of species and returns its first element, to be indexed by bait
// number. The default case also takes unknown species numbers, so the result is never null and the
// species needs no check beforehand.
const BaitRange* bait_row(int32_t species) {
    switch (species) {
    case 1:
        return kBaitsPerch;
    case 3:
        return kBaitsPike;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return kBaitsTrout;
    case 17:
    case 18:
    case 19:
    case 25:
    case 30:
        return kBaitsCarp;
    case 26:
        return kBaitsBurbot;
    default:
        return kBaitsCommon;
    }
}

// The index is the old number and the value is the current one: old number 2 becomes species 15.
// Old numbers 13 and 26 both lead to 26, so the table cannot be read backwards to recover an old
// number.
const int32_t kOldNumbering[FISH_SPECIES_COUNT] = {0,  1,  15, 2,  12, 3,  5,  17, 18, 6,  10,
                                                   11, 7,  26, 14, 13, 16, 22, 4,  20, 21, 8,
                                                   9,  19, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// Activity rows: runs of (first half hour, value) that hold up to the next run.
struct Run {
    // The index counts half hours from midnight, so 14 means 07:00.
    int from, value;
};
using Row = std::array<int8_t, 48>;

// Spreads the runs over the 48 half hours of a day. Runs must be in rising order and start at 0 to
// 47, since the indexes are not checked, and values must fit in int8_t. With {14, 1}, {15, 2} half
// hour 14 gets 1 and the 2 begins at 15; the last run lasts through 47. Half hours before the
// first run would stay 0.
Row make_row(std::initializer_list<Run> runs) {
    Row row{};
    const Run* r = runs.begin();
    for (; r != runs.end(); ++r) {
        const int end = r + 1 != runs.end() ? (r + 1)->from : 48;
        for (int i = r->from; i < end; ++i)
            row[i] = static_cast<int8_t>(r->value);
    }
    return row;
}

// For groups other than burbot, row 0 is the winter row and row 1 the spring row. Their third row
// is left out of the initialiser, so it is all zeros and must not be read as a season.
struct ActivityRows {
    Row rows[3];
};

// Groups: 0 perch, 1 ruffe, 2 pike, 3 zander, 4 trout family, 5 grayling and
// whitefish, 6 roach, 7 carp-like, 8 burbot (three rows), 9 the others.
const ActivityRows kActivity[10] = {
    {{make_row({{0, 0},
                {14, 1},
                {15, 2},
                {16, 3},
                {17, 4},
                {18, 5},
                {20, 6},
                {22, 7},
                {24, 8},
                {25, 7},
                {27, 6},
                {28, 5},
                {30, 4},
                {31, 3},
                {32, 2},
                {33, 1},
                {34, 0}}),
      make_row({{0, 0},   {7, 1},  {8, 3},  {9, 5},  {10, 6}, {11, 7}, {12, 8}, {13, 9},
                {14, 10}, {15, 9}, {16, 8}, {17, 7}, {18, 6}, {19, 5}, {21, 4}, {23, 3},
                {26, 4},  {28, 5}, {30, 6}, {32, 7}, {34, 8}, {36, 7}, {37, 6}, {38, 5},
                {39, 4},  {40, 3}, {41, 2}, {42, 1}, {43, 0}})}},
    {{make_row({{0, 2},
                {12, 3},
                {13, 4},
                {14, 5},
                {15, 6},
                {16, 7},
                {17, 8},
                {18, 9},
                {21, 10},
                {27, 9},
                {28, 8},
                {29, 7},
                {30, 6},
                {31, 5},
                {32, 4},
                {33, 3},
                {34, 2}}),
      make_row({{0, 2},
                {8, 4},
                {9, 6},
                {10, 8},
                {11, 9},
                {12, 10},
                {21, 9},
                {29, 8},
                {30, 7},
                {31, 6},
                {32, 5},
                {33, 4},
                {34, 2}})}},
    {{make_row({{0, 0},
                {15, 2},
                {16, 4},
                {17, 5},
                {18, 6},
                {20, 5},
                {21, 4},
                {26, 5},
                {28, 6},
                {30, 5},
                {31, 3},
                {32, 1},
                {33, 0}}),
      make_row({{0, 0},
                {9, 4},
                {11, 6},
                {12, 10},
                {13, 9},
                {14, 8},
                {15, 7},
                {16, 6},
                {17, 5},
                {18, 4},
                {30, 5},
                {31, 6},
                {32, 7},
                {34, 6},
                {35, 5},
                {36, 3},
                {37, 1},
                {38, 0}})}},
    {{make_row({{0, 3},
                {6, 2},
                {13, 3},
                {14, 4},
                {15, 3},
                {16, 2},
                {29, 3},
                {30, 4},
                {31, 6},
                {32, 7},
                {33, 8},
                {35, 7},
                {36, 6},
                {37, 5},
                {38, 4}}),
      make_row({{0, 4},
                {6, 5},
                {7, 6},
                {8, 7},
                {9, 6},
                {10, 5},
                {11, 2},
                {31, 3},
                {32, 4},
                {33, 5},
                {34, 6},
                {35, 7},
                {36, 8},
                {38, 7},
                {39, 6},
                {40, 5}})}},
    {{make_row({{0, 1},
                {14, 2},
                {15, 3},
                {16, 4},
                {17, 5},
                {18, 6},
                {21, 5},
                {26, 6},
                {29, 5},
                {30, 4},
                {31, 3},
                {32, 2},
                {33, 1}}),
      make_row({{0, 1},
                {8, 3},
                {9, 5},
                {10, 7},
                {11, 8},
                {13, 7},
                {14, 6},
                {15, 5},
                {28, 6},
                {29, 7},
                {30, 8},
                {32, 7},
                {33, 5},
                {34, 3},
                {35, 1}})}},
    {{make_row({{0, 0},
                {16, 2},
                {17, 4},
                {18, 6},
                {19, 7},
                {20, 8},
                {22, 7},
                {23, 6},
                {26, 7},
                {28, 6},
                {29, 4},
                {30, 2},
                {31, 0}}),
      make_row({{0, 0},
                {10, 3},
                {11, 5},
                {12, 7},
                {13, 8},
                {15, 7},
                {16, 6},
                {28, 7},
                {29, 8},
                {31, 6},
                {32, 4},
                {33, 2},
                {34, 0}})}},
    {{make_row({{0, 1},
                {16, 3},
                {17, 5},
                {18, 6},
                {19, 7},
                {22, 8},
                {25, 7},
                {27, 6},
                {28, 5},
                {29, 4},
                {30, 3},
                {31, 2},
                {32, 1}}),
      make_row({{0, 1},
                {10, 3},
                {11, 5},
                {12, 7},
                {13, 8},
                {14, 9},
                {16, 8},
                {17, 7},
                {28, 8},
                {30, 7},
                {31, 5},
                {32, 3},
                {33, 1}})}},
    {{make_row({{0, 1}, {18, 3}, {19, 4}, {20, 5}, {21, 6}, {26, 5}, {27, 4}, {28, 3}, {29, 1}}),
      make_row({{0, 1},
                {12, 3},
                {13, 5},
                {14, 6},
                {15, 7},
                {16, 6},
                {31, 7},
                {33, 6},
                {34, 4},
                {35, 2},
                {36, 1}})}},
    {{make_row({{0, 2},
                {2, 1},
                {4, 0},
                {32, 1},
                {34, 2},
                {35, 3},
                {36, 4},
                {37, 5},
                {40, 6},
                {41, 5},
                {43, 4},
                {45, 3},
                {47, 2}}),
      make_row({{0, 7},
                {2, 6},
                {3, 5},
                {4, 4},
                {5, 3},
                {6, 2},
                {7, 1},
                {8, 0},
                {30, 1},
                {31, 2},
                {32, 3},
                {33, 4},
                {34, 5},
                {35, 6},
                {36, 7},
                {37, 8},
                {39, 9},
                {43, 8},
                {46, 7}}),
      make_row({{0, 4},
                {2, 3},
                {4, 2},
                {5, 1},
                {6, 0},
                {34, 1},
                {35, 2},
                {36, 3},
                {37, 4},
                {39, 5},
                {45, 4}})}},
    {{make_row({{0, 1}, {16, 2}, {17, 3}, {18, 4}, {19, 5}, {30, 4}, {31, 3}, {32, 2}, {33, 1}}),
      make_row({{0, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}, {32, 4}, {33, 3}, {34, 2}, {35, 1}})}},
};

// Gives the index into kActivity, so its results must stay in step with the order of the groups
// there. The ranges in the default case are reached only by species without a case above. Group 9
// catches what is left, such as 13, 14, 27, 28 and 32, and also unknown numbers, so the result is
// always a usable index.
int activity_group(int32_t species) {
    switch (species) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return 4;
    case 11:
    case 12:
        return 5;
    case 15:
        return 6;
    case 26:
        return 8;
    default:
        if ((species >= 16 && species <= 25) || (species >= 29 && species <= 31)) return 7;
        return 9;
    }
}

// Reads a row at any time of day by blending the two half hours around it. For the perch winter
// row at 7.25 hours, s is 14.5, so the values 1 and 2 at half hours 14 and 15 give 1.5.
double row_value(const Row& row, double hour) {
    double s = hour * 2.0;
    // Written as a negation so that NaN, for which every comparison is false, also becomes 0.
    // Without it the conversion to int below would be undefined for NaN.
    if (!(s >= 0.0)) s = 0.0;
    if (s > 48.0) s = 48.0;
    int i = static_cast<int>(s);
    const double f = s - i;
    if (i >= 48) i = 0; // 24:00 reads as 00:00
    // The day wraps: the last half hour blends toward the value at midnight instead of reading
    // past the row.
    const int next = (i + 1) % 48;
    return row[i] * (1.0 - f) + row[next] * f;
}

// The first index of both tables is the species that perceives. The second is the kind of stimulus
// in one and the species that is present in the other.
struct AffinityTable {
    double stimulus[FISH_SPECIES_COUNT][FISH_STIMULUS_KINDS];
    double school[FISH_SPECIES_COUNT][FISH_SPECIES_COUNT];
};

// Works in layers, and later writes win: common values for all real species, then exceptions for
// single species, then the table between species. Entries that no step touches stay 0 from the
// value initialisation, among them the whole row of species 0.
AffinityTable build_affinities() {
    AffinityTable t{};
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s) {
        double* a = t.stimulus[s];
        a[2] = 0.0;
        a[3] = 1.0;
        a[4] = 0.5;
        a[5] = 0.2;
        a[6] = 1.0;
        a[10] = 1.0;
        a[11] = -0.8;
    }
    // Overwrites a single entry, so these calls must come after the loop with the common values.
    // Species 1, for example, ends with 2.0 for kind 2 and -0.5 for kind 11, and keeps the common
    // 1.0 for kind 3.
    auto set = [&](int s, int kind, double v) { t.stimulus[s][kind] = v; };
    set(1, 2, 2.0), set(1, 11, -0.5);
    set(2, 11, -0.5);
    set(3, 2, -1.6), set(3, 11, -1.6);
    set(5, 2, -1.0), set(5, 11, -1.0);
    set(6, 2, -1.0), set(6, 5, 2.0), set(6, 11, -1.0);
    set(7, 2, -0.4), set(7, 4, 1.0), set(7, 5, 2.0);
    for (int s : {8, 9})
        set(s, 2, -1.0), set(s, 4, 1.0), set(s, 5, 2.0);
    set(10, 2, -1.0), set(10, 5, 2.0);
    set(11, 2, -0.8), set(11, 4, 1.0), set(11, 5, 2.0);
    set(12, 2, -1.6), set(12, 5, 1.0), set(12, 11, -1.6);
    set(4, 11, -0.8);
    set(23, 5, 0.5);
    set(25, 4, 0.0), set(25, 5, 0.0);
    // Species 32 ends with no affinity to any kind of stimulus. This clears the common values set
    // above, so it has to stay behind them.
    for (int k = 0; k < FISH_STIMULUS_KINDS; ++k)
        t.stimulus[32][k] = 0.0;

    // The species that get negative values toward hunters. The hunters themselves, 3, 4, 6, 10 and
    // 24, are not among them, so this loop and the next one write to different rows and their
    // order does not matter.
    auto prey = [](int s) {
        return s == 1 || s == 2 || (s >= 11 && s <= 22) || (s >= 26 && s <= 31);
    };
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s) {
        if (!prey(s)) continue;
        // Column 3, the pike, weighs ten times as much as each of the other hunters below.
        t.school[s][3] = -10.0;
        for (int hunter : {4, 6, 10, 24})
            t.school[s][hunter] = -1.0;
    }
    // The species that get a positive value from the hunters' side. It is not the same set as
    // prey: species 25 is in this one alone, while 2 and 26 to 29 are in prey alone.
    auto food = [](int s) {
        return s == 1 || (s >= 11 && s <= 22) || s == 25 || s == 30 || s == 31;
    };
    for (int s = 1; s < FISH_SPECIES_COUNT; ++s) {
        // The row is now the hunter and the column the species present. Species 3 also gets 1.0
        // toward species 6, which is itself one of the hunters.
        if (food(s) || s == 6) t.school[3][s] = 1.0;
        if (food(s)) t.school[6][s] = t.school[10][s] = 1.0;
    }
    return t;
}

// Must stay below build_affinities and be initialised before any lookup runs. It is filled at run
// time during static initialisation, not by the compiler as a literal.
const AffinityTable kAffinity = build_affinities();

} // namespace

// Stands after the source rows because objects in one source file are initialised in the order of
// their definitions. Between source files that order is not guaranteed, so a static initialiser
// elsewhere must not rely on this table being filled.
const std::array<FishSpecies, FISH_SPECIES_COUNT> g_fishSpecies = build_species_table();

int32_t fish_species_text_id(int32_t species) {
    return fish_species_valid(species) ? g_fishSpecies[species].textId : 0;
}

int32_t fish_default_count(int32_t species) {
    return fish_species_valid(species) ? kDefaultCount[species] : 0;
}

// Writes both outputs in every case, so neither pointer may be null. An unknown species reads row
// 0 and gets a mean and a deviation of 0.
void fish_default_weight(int32_t species, double* mean, double* deviation) {
    const int s = fish_species_valid(species) ? species : 0;
    *mean = kDefaultWeight[s][0];
    *deviation = kDefaultWeight[s][1];
}

// Returns a pointer to the first of three season rows, to be indexed as [season class][layer]. The
// table is static: the pointer stays valid for the whole run and the caller does not own it.
const int32_t (*fish_layer_table(int32_t species))[3] {
    return fish_species_valid(species) ? kLayers[species] : kBottomOnly;
}

// Falls back to the current table for species whose defaults never differed, and through it to the
// bottom-only rows for unknown numbers.
const int32_t (*fish_old_layer_table(int32_t species))[3] {
    switch (species) {
    case 1:
        return kOldPerch;
    case 3:
        return kOldPike;
    case 12:
        return kOldWhitefish;
    default:
        return fish_layer_table(species);
    }
}

// Gives the first index into the layer tables. Months up to 1 are class 0, 2 to 4 are class 1 and
// later ones class 2, so any month number, even one out of range, yields a valid index.
int32_t fish_season_class(int32_t month) {
    if (month <= 1) return 0;
    if (month <= 4) return 1;
    return 2;
}

void fish_bait_range(int32_t species, int32_t bait, int32_t* lowest, int32_t* highest) {
    // The bait has to be checked here because it indexes the row directly, whereas bait_row
    // accepts any species number.
    if (bait < 0 || bait >= FISH_BAIT_COUNT) {
        *lowest = *highest = 0;
        return;
    }
    const BaitRange r = bait_row(species)[bait];
    *lowest = r.lowest;
    *highest = r.highest;
}

int32_t fish_max_lure_depth(int32_t species) {
    return species == 15 || species == 16 || species == 28 ? 400 : 0;
}

// Numbers outside the table become 0, the "none" species, so values from old data can be passed in
// unchecked.
int32_t fish_species_from_old_number(int32_t oldNumber) {
    return oldNumber >= 0 && oldNumber < FISH_SPECIES_COUNT ? kOldNumbering[oldNumber] : 0;
}

// Combines the time of day with the season. Each blend uses weights that add up to 1, so a blended
// value stays between its two rows. The species needs no check, because unknown numbers fall into
// the last group.
double fish_activity(int32_t species, int32_t month, double hour, int32_t day) {
    const int d = std::clamp(day, 1, 30);
    // Share of the month gone by: 0 on day 1, 0.5 on day 16 and about 0.97 on day 30. Day 31
    // counts as day 30, so the share stays below 1.
    const double g = (d - 1) / 30.0;
    const ActivityRows& rows = kActivity[activity_group(species)];
    // Burbot has three rows and its own calendar: it moves from the first to the second during
    // month 2 and from the second to the third during month 5.
    if (species == SPECIES_BURBOT) {
        const double a = row_value(rows.rows[0], hour), b = row_value(rows.rows[1], hour),
                     c = row_value(rows.rows[2], hour);
        double v;
        if (month <= 1)
            v = a;
        else if (month == 2)
            v = a * (1.0 - g) + b * g;
        else if (month <= 4)
            v = b;
        else if (month == 5)
            v = b * (1.0 - g) + c * g;
        else
            v = c;
        // Damps weak activity after the seasonal blend: 2.0 becomes 0.4, while 2.5 and above pass
        // unchanged. The value therefore jumps at the threshold.
        return v < 2.5 ? v * 0.2 : v;
    }
    const double winter = row_value(rows.rows[0], hour), spring = row_value(rows.rows[1], hour);
    if (month <= 3) return winter;
    // The change from winter to spring takes two months. In month 4 the spring share grows from 0
    // to nearly one half, and month 5 carries on from one half. On day 16 the spring share is 0.25
    // in month 4 and 0.75 in month 5.
    if (month == 4) return winter * (1.0 - g / 2) + spring * g / 2;
    if (month == 5) return winter * (0.5 - g / 2) + spring * (0.5 + g / 2);
    return spring;
}

double fish_stimulus_affinity(int32_t species, int32_t kind) {
    if (!fish_species_valid(species) || kind < 0 || kind >= FISH_STIMULUS_KINDS) return 0.0;
    return kAffinity.stimulus[species][kind];
}

// The order of the arguments matters: a perch that perceives a pike gives -10, a pike that
// perceives a perch gives 1. Pairs without an entry, like unknown species, give 0.
double fish_school_affinity(int32_t perceiving, int32_t present) {
    if (!fish_species_valid(perceiving) || !fish_species_valid(present)) return 0.0;
    return kAffinity.school[perceiving][present];
}

// The values are given by position, so they depend on the order of the fields in FishHoleLimits;
// reordering those would reassign the numbers without an error. Species without a case, and
// unknown numbers, get the default row.
FishHoleLimits fish_hole_limits(int32_t species) {
    switch (species) {
    case 1:
    case 2:
    case 28:
        return {800, 1450, 2000, 6500};
    case 3:
        return {1200, 2250, 4200, 16500};
    case 4:
        return {1100, 1500, 2000, 8500};
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return {1200, 2150, 3500, 7400};
    case 17:
    case 18:
    case 19:
        return {750, 1200, 1750, 4200};
    case 20:
    case 21:
    case 23:
    case 24:
        return {1200, 1850, 3500, 7000};
    case 25:
    case 30:
        return {850, 1400, 1750, 5200};
    case 26:
    case 27:
        return {1250, 1900, 2600, 7200};
    default:
        return {1650, 2300, 4200, 16500};
    }
}

// Finds the size class for a weight and writes the blended model scale for three axes. The species
// must already be a valid table index, since it is used without a check, and scale must have room
// for three values. The returned reference points into the static table and stays valid.
const FishSizeClass& fish_size_class_for_weight(int32_t species, int32_t weight, double scale[3]) {
    const FishSpecies& sp = g_fishSpecies[static_cast<size_t>(species)];
    // At least one class is assumed, so that the index n - 1 below cannot become negative for a
    // species without classes.
    const int32_t n = std::clamp(sp.classCount, 1, FISH_SIZE_CLASSES);
    // Weights outside the classes in use take the nearest end. A zander of 3000 g is treated as
    // 2000 g, the upper bound of its fourth class, although a fifth is stored.
    const double w = std::clamp(static_cast<double>(weight), sp.classes[0].lowerWeight,
                                sp.classes[n - 1].upperWeight);
    int32_t k = n - 1;
    for (int32_t i = 0; i < n; ++i)
        if (w <= sp.classes[i].upperWeight) {
            // The first match wins, so a weight exactly on a shared bound belongs to the lighter
            // class: a perch of 50 g is class 0, one of 51 g class 1.
            k = i;
            break;
        }
    const FishSizeClass& c = sp.classes[k];
    const double span = c.upperWeight - c.lowerWeight;
    // Position within the class from 0 to 1; a perch of 85 g lies halfway between 50 and 120, so t
    // is 0.5. A class without width gives 0 and avoids a division by zero.
    const double t = span > 0 ? std::clamp((w - c.lowerWeight) / span, 0.0, 1.0) : 0.0;
    for (int i = 0; i < 3; ++i)
        scale[i] = c.lowerScale[i] + (c.upperScale[i] - c.lowerScale[i]) * t;
    return c;
}
