#pragma once
// One fish population: a school (or one big fish) of a species with a
// position in the water, a radius, a number of fish left, weight tables to
// draw a landed fish's weight from, a mood, an appetite and preferences for
// baits, lures and water layers. It senses stimuli and moves on game time
// (game Timer entries write its position and mood), and decides bites.
// Weights in grams, positions in lake units, depths in depth units.

#include <cstdint>
#include <string>
#include <vector>

#include "core/timer.h"
#include "lake/fish_species.h"
#include "lake/fish_stimulus.h"
#include "lake/tackle_setup.h"

class LakeFish;

constexpr int32_t WEIGHT_TABLE_SIZE = 500;
constexpr int32_t WEIGHT_COMPONENTS = 5;
constexpr int32_t LURE_PREFERENCES = 48;
constexpr int32_t MAX_FISH_WEIGHT = 65535;

enum HabitatKind : int32_t {
    HABITAT_RECT_INSIDE = 0,
    HABITAT_ELLIPSE_INSIDE = 1,
    HABITAT_RECT_OUTSIDE = 2,
    HABITAT_ELLIPSE_OUTSIDE = 3,
};

struct HabitatShape {
    int32_t kind = 0;
    int32_t halfWidth = 50, halfHeight = 50;
    int32_t cx = 0, cy = 0, cdepth = 0;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

bool habitat_contains(const HabitatShape& shape, int32_t x, int32_t y);
int habitat_random_point(const HabitatShape& shape, int32_t* x, int32_t* y);

struct WeightComponent {
    double mean = 0.0, deviation = 0.0, share = 0.0;
};

struct FishPoint {
    int32_t x = 0, y = 0, depth = 0;
};

// Decoded population records: where the fields lie.
constexpr size_t POPULATION_RECORD_MIN = 48;

class FishPopulation {
public:
    // Species 1, radius 2000, 60 fish of 60, then the species defaults.
    FishPopulation();
    // Removes its timers; its stimuli go with their last holder.
    ~FishPopulation();
    FishPopulation(const FishPopulation&) = delete;
    FishPopulation& operator=(const FishPopulation&) = delete;

    void reset();
    // Each -1 keeps the current value.
    void setBasics(int32_t species, int32_t radius, int32_t initialCount, int32_t count);
    void setDefaultCount();
    void setDefaultLayers();
    void setDefaultWeights();
    bool layersMatchTable() const;

    // 0, or -1 for a record of a newer version without the accepting flag,
    // one too short for its fields or with an unknown species.
    int loadRecord(const uint8_t* record, size_t size, bool buildTables);
    // 0, -1 when no component has a share (the tables are then empty).
    int buildWeightTables();
    int32_t drawWeight() const;

    void setHabitat(int32_t halfWidth, int32_t halfHeight, const FishPoint& centre, int32_t kind);
    void clearHabitat();
    bool inHabitat(int32_t x, int32_t y, int32_t depth) const;

    // A fish of the population was landed; true when it was the last one of
    // a single-fish population.
    bool fishLanded();
    // A hooked fish got away or stole the lure.
    void fishEscaped();

    void changeMood(double delta);
    void changeMoodClamped(double delta, double floor, double ceiling);
    double moodFactor() const;

    void rollBaitRatings(const int32_t percentages[10]);
    void rateBestLure(const LureTraits* const* lures, int32_t count);

    // Bites (bite model).
    int tryBite(const TackleSetup& setup, BiteResult* result);
    double biteChance(const TackleSetup& setup, BiteResult* result);
    void noticeLure(const TackleSetup& setup);
    double activityFactor(const TackleSetup* setup) const;
    double layerFactor(const TackleSetup& setup) const;
    void proximity(const TackleSetup& setup, double* closeness, int32_t* draws) const;

    // Movement (fish cycle).
    void think();
    void senseSectors();
    double stimulusValue(const FishStimulus& s, bool fallOff) const;
    void reactToStimulus(const FishStimulus& s);
    FishStimulusRef makePresenceStimulus();
    void releasePerceived();
    bool chooseTarget(FishPoint* target, double* speed);
    int pickPointInSector(int32_t sector, FishPoint* point, int32_t neighbourSteps,
                          int32_t distance);
    bool roamFeedingArea(FishPoint* point, double* speed);
    void moveTo(double speed, const FishPoint& point);
    double speedFactor() const;
    void updatePikeHunt();
    int placeInitially();

    // The guarded values.
    int32_t count() const;
    int32_t radius() const;
    void setCount(int32_t value);
    void setRadius(int32_t value);
    // False when a disguised value and its guard copy disagree.
    bool guardsHold() const;

    // The tables, filled by buildWeightTables or from the fish cache.
    uint16_t weightTables[3][WEIGHT_TABLE_SIZE] = {};
    int32_t weightCounts[3] = {-1, -1, -1};

    std::vector<HabitatShape> habitat; // at most one shape
    WeightComponent weights[WEIGHT_COMPONENTS];
    std::string description;
    bool roaming = false;
    std::vector<FishStimulusRef> perceived;
    FishStimulusRef presence;
    int32_t species = 1;
    double monthFactors[8] = {};
    double sectorAttraction[8] = {};
    double sectorNoise[8] = {};
    double noiseTotal = 0.0;
    int32_t initialCount = 0;
    int32_t appetite = 15;
    uint32_t appetiteTime = 0;
    int32_t areaIndex = 0;
    int32_t id = -1;
    int32_t x = 0, y = 0, depth = 0;
    int32_t recordValues[3] = {};
    double moveVector[3] = {};
    uint32_t lastThinkTime = 0;
    int32_t heading = -1;
    bool hunting = false;
    TimerHandle moveTimers[3] = {};
    TimerHandle noiseWindowTimer = 0;
    TimerHandle moodTimer = 0;
    TimerHandle huntTimer = 0;
    int32_t stayCount = 0;
    int32_t layers[3][3] = {}; // [season class][bottom, middle, upper]
    int8_t lurePreferences[LURE_PREFERENCES] = {};
    TackleSetup preferences; // day mood, best appeal and the ten bait ratings
    int32_t mood = 0;        // thousandths
    LakeFish* lake = nullptr;
    uint8_t recordBytes[2] = {};
    int32_t recordWord = 0;

private:
    // The six game-Timer entries that write into this population.
    void removeTimers();
    double appetiteDrop() const;
    void stampAppetite(int32_t drop);
    bool guardCheckOrQuit() const;

    uint32_t maskedCount_ = 0, countGuard_ = 0;
    uint32_t maskedRadius_ = 0, radiusGuard_ = 0;
};

// Game time in milliseconds of the game Timer (0 without one).
uint32_t fish_game_time();

// Sector 0..7 of the direction from (x0, y0) to (x, y): 45-degree sectors
// from the +x axis toward -y.
int32_t fish_sector_of(int32_t x0, int32_t y0, int32_t x, int32_t y);
