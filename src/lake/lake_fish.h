#pragma once
// The fish of one lake: its populations and feeding areas, the per-area
// stimulus and population lists, the nine bite curves, the fish data load
// with its per-lake cache file, the bite check and the fish cycle. The lake
// owns one LakeFish and answers its terrain questions through FishLakeMap.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/timer.h"
#include "lake/bite_curve.h"
#include "lake/checked_data_file.h"
#include "lake/feeding_area.h"
#include "lake/fish_population.h"
#include "lake/fish_stimulus.h"
#include "lake/tackle_setup.h"

// What the fish need of the lake's block map. Depths in depth units.
class FishLakeMap {
public:
    virtual ~FishLakeMap() = default;
    virtual bool isWater(int32_t x, int32_t y) const = 0;
    // Interpolated water depth at a point, 0 on land.
    virtual int32_t depthAt(int32_t x, int32_t y) const = 0;
    // The water depth of the block type at a point (the lake's depth table).
    virtual int32_t blockWaterDepth(int32_t x, int32_t y) const = 0;
    // The bottom-type byte of the block at a point.
    virtual uint8_t bottomType(int32_t x, int32_t y) const = 0;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    virtual int32_t waterBlockCount() const = 0;
    virtual void waterBlockCentre(int32_t index, int32_t* x, int32_t* y) const = 0;
    // The four corners of a game area (area -1: the running game's current
    // area); false when there is none.
    virtual bool gameAreaCorners(int32_t area, FishPoint corners[4]) const {
        (void)area, (void)corners;
        return false;
    }
};

// One map area of the grid: its rectangle, stimuli and populations.
struct FishArea {
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<FishStimulusRef> stimuli;
    std::vector<FishPopulation*> populations;
};

// What the loader hands over for the fish step.
struct FishDataSource {
    std::string baseName;    // lake file name without folder and extension
    std::string displayName; // the lake's display name
    int32_t saveCounters[2] = {};
    // Descrambled blocks; a status other than 0 or 5 means no block.
    std::vector<uint8_t> data1;
    int data1Status = 3;
    std::vector<uint8_t> data2;
    int data2Status = 3;
};

// A population's weight tables as a load left them.
struct FishWeightTables {
    uint16_t tables[3][WEIGHT_TABLE_SIZE] = {};
    int32_t counts[3] = {-1, -1, -1};
};

constexpr int32_t FISH_CYCLE_IDLE = 7;
constexpr int32_t FISH_CYCLE_LENGTH_MS = 50000;
constexpr int64_t FISH_CACHE_MAX_BYTES = 16 * 1024 * 1024;
constexpr int32_t FISH_CACHE_BLOCK = 3024;

class LakeFish {
public:
    explicit LakeFish(const FishLakeMap* map);
    ~LakeFish();
    LakeFish(const LakeFish&) = delete;
    LakeFish& operator=(const LakeFish&) = delete;

    // The map-area grid, columns x rows areas in row order.
    void setAreaGrid(int32_t columns, int32_t rows, const std::vector<FishArea>& rects);

    // ---- bite curves ----
    int loadBiteCurves(const char* path);
    const BiteCurve* pick_bite_curve(int32_t species, int32_t weight, int32_t* number) const;

    // ---- fish data ----
    // The loader's fish step. progress goes 60..80..85; damaged is set when
    // a block or cache entry had a checksum mismatch.
    // With kept tables (one per population in load order, from an earlier
    // load of the same lake file) neither cache file is read nor written.
    void load_fish_data(const FishDataSource& source, const std::function<void(double)>& progress,
                        bool* damaged, const std::vector<FishWeightTables>* keptTables = nullptr);
    int write_population_cache(const char* cachePath) const;
    // The lake identity the cache is written with.
    void setCacheIdentity(const std::string& displayName, int32_t counter1, int32_t counter2);
    void add_population(std::unique_ptr<FishPopulation> population);
    void remove_first_population();
    // Puts a population at a point and into the population list of its area.
    void relocate_population(FishPopulation* population, int32_t x, int32_t y, int32_t depth);
    void top_species(int32_t out[8]) const;
    // The cache path "<cache folder>/<base>_dat2.dat".
    static std::string cache_path(const std::string& baseName);

    // ---- bites ----
    void check_bite(const TackleSetup& setup, BiteResult* result);
    double bite_chance_near(const TackleSetup& setup, BiteResult* result);
    // The game-start roll of every population's preferences.
    void roll_fish_preferences(const LureTraits* const* lures, int32_t count);

    // ---- points and areas ----
    int32_t area_index_at(int32_t x, int32_t y) const;
    int random_water_point(FishPoint* point) const;
    int random_water_point_near(FishPoint* point, int32_t x, int32_t y, int32_t inner,
                                int32_t size) const;
    int random_point_in_game_area(FishPoint* point, int32_t area) const;
    // The same inside the quadrilateral of four corners going round.
    int random_point_in_corners(FishPoint* point, const FishPoint corners[4]) const;
    FishStimulusRef make_ground_stimulus(int32_t x, int32_t y) const;
    int32_t depth_variation(int32_t x, int32_t y) const;
    const FeedingArea* feeding_area_at(int32_t x, int32_t y, int32_t species,
                                       double* relative) const;

    // ---- fish cycle ----
    // The lake frame update's part: starts cycles on the cycle timer or
    // early for queued stimuli, and runs one frame's work.
    void fish_frame_update();
    void fish_cycle_step(bool mayStart);
    bool fish_cycle_ground(bool all);
    bool fish_cycle_feeding_areas();
    bool fish_cycle_presence();
    bool fish_cycle_queued();
    bool fish_cycle_perceive();
    bool fish_cycle_clear();
    bool fish_cycle_think();
    // A stimulus from an ice object (a hole being drilled), handled at the
    // next cycle.
    void queue_stimulus(FishStimulusRef stimulus);
    // A hole drilled at a point (ice objects of types 3 and 5 added with the
    // notify flag): a drilling stimulus of strength 100, of its own kind on
    // slippery ice, queued for the next cycle.
    void notify_drilling(int32_t x, int32_t y);
    // Puts a stimulus into the list of its area; false (and dropped) when
    // no area holds it.
    bool add_area_stimulus(FishStimulusRef stimulus);

    const FishLakeMap* map = nullptr;
    std::vector<std::unique_ptr<FishPopulation>> populations;
    std::vector<FeedingArea> feedingAreas;
    std::vector<FishArea> areas;
    int32_t areaColumns = 0, areaRows = 0;
    std::vector<FishStimulusRef> queued;
    BiteCurve biteCurves[BITE_CURVE_SLOTS];

    // Season and conditions, set by the game.
    int32_t month = 0; // 0..7, October to May
    int32_t day = 1;   // 1..30
    double hour = 12.0;
    bool slipperyIce = false;
    bool recordsExempt = false; // the running game keeps its catches out of the records
    bool gameRunning = false;
    bool networkClient = false;
    bool simulationOn = false;
    bool hasRuffe = false;

    // Fish-cycle state.
    int32_t cycleStep = 0;
    size_t areaCursor = 0;
    size_t itemCursor = 0;
    uint32_t cycleStart = 0; // real ms
    uint32_t frameStart = 0; // real ms
    TimerHandle cycleTimer = 0;
    int32_t cycleProgress = 0;
    int32_t cycleLength = 0; // 0 or less: 50000 ms

private:
    bool overBudget() const;
    void collectAround(int32_t x, int32_t y, std::vector<FishPopulation*>* out, bool shuffle) const;
    void moveToArea(FishPopulation* p, int32_t index);

    // What the cache file names: the lake's display name and save counters.
    std::string cacheName_;
    int32_t cacheCounters_[2] = {};
};

// The fish cache's parts: true when its first two entries name the lake file
// (a damaged entry sets damaged), and the weight tables of one "PU_%d"
// block (false, the population untouched, when its counts do not fit).
bool fish_cache_matches(const std::vector<CheckedDataEntry>& entries, const FishDataSource& source,
                        bool* damaged);
bool fish_cache_fill(FishPopulation* population, const std::vector<uint8_t>& block);
