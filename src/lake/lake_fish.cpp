/*
 * Builds the fish side of a lake from two data blocks, one of populations and one of feeding
 * areas, and answers point queries against the lake map. Populations are owned by one vector,
 * while the grid areas hold raw pointers to them, so moves and removals go through moveToArea to
 * keep both in step. The grid has to be set before the data is loaded, because adding a population
 * looks up its area at once. Weight tables come from the caller, from a cache file, or from the
 * record itself, and a cache that does not fit is written anew after loading.
 */
#include "lake/lake_fish.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numeric>

#include "core/atomic_file.h"
#include "core/byte_reader.h"
#include "core/data_file.h"
#include "core/folders.h"
#include "core/random.h"
#include "lake/checked_data_file.h"

LakeFish::LakeFish(const FishLakeMap* lakeMap) : map(lakeMap) {}

// Populations go one at a time through remove_first_population, so each is unlinked from its area
// list before it is freed. The timer is removed only if the global game timer still exists.
LakeFish::~LakeFish() {
    while (!populations.empty())
        remove_first_population();
    if (g_gameTimer) g_gameTimer->remove(cycleTimer);
}

// Takes the rectangles row by row, columns * rows of them. Any other count, or a side of zero or
// less, leaves an empty grid, for which area_index_at gives -1. Only the bounds are copied, so the
// new areas start with empty population lists.
void LakeFish::setAreaGrid(int32_t columns, int32_t rows, const std::vector<FishArea>& rects) {
    areaColumns = columns;
    areaRows = rows;
    areas.clear();
    if (columns <= 0 || rows <= 0 || rects.size() != static_cast<size_t>(columns) * rows) {
        areaColumns = areaRows = 0;
        return;
    }
    for (const FishArea& r : rects) {
        FishArea a;
        a.x0 = r.x0, a.x1 = r.x1, a.y0 = r.y0, a.y1 = r.y1;
        areas.push_back(std::move(a));
    }
}

int LakeFish::loadBiteCurves(const char* path) {
    return bite_curves_load_or_quit(path, biteCurves);
}

// ---- registry ----

void LakeFish::add_population(std::unique_ptr<FishPopulation> population) {
    // The raw pointer stays good after the unique_ptr is moved into the vector, since the object
    // itself does not move.
    FishPopulation* p = population.get();
    p->id = static_cast<int32_t>(populations.size());
    p->lake = this;
    populations.push_back(std::move(population));
    p->placeInitially();
    // The area can be looked up only after placeInitially, since it depends on x and y.
    p->areaIndex = area_index_at(p->x, p->y);
    if (p->species == SPECIES_RUFFE) hasRuffe = true;
    if (p->areaIndex >= 0) areas[static_cast<size_t>(p->areaIndex)].populations.push_back(p);
}

// Unlinks the population from its present area, then links it to the new one. An index of -1 only
// unlinks. A non-negative index must lie inside the grid, as those from area_index_at do.
void LakeFish::moveToArea(FishPopulation* p, int32_t index) {
    if (p->areaIndex >= 0 && static_cast<size_t>(p->areaIndex) < areas.size()) {
        auto& list = areas[static_cast<size_t>(p->areaIndex)].populations;
        list.erase(std::remove(list.begin(), list.end(), p), list.end());
    }
    p->areaIndex = index;
    if (index >= 0) areas[static_cast<size_t>(index)].populations.push_back(p);
}

// Position and area membership change together here; setting x and y alone would leave the
// population listed in its old area.
void LakeFish::relocate_population(FishPopulation* p, int32_t px, int32_t py, int32_t pdepth) {
    p->x = px;
    p->y = py;
    p->depth = pdepth;
    moveToArea(p, area_index_at(px, py));
}

void LakeFish::remove_first_population() {
    if (populations.empty()) return;
    FishPopulation* p = populations.front().get();
    // Must come before the erase, which frees the population and would leave a dangling pointer in
    // the area list.
    moveToArea(p, -1);
    populations.erase(populations.begin());
    // An id equals the position in the vector, so the remaining ones all shift down by one.
    for (size_t i = 0; i < populations.size(); ++i)
        populations[i]->id = static_cast<int32_t>(i);
}

// Picks the most frequent species eight times, clearing each winner's count. Ties go to the lower
// number, and 0 fills the places left over: five populations of species 7, five of species 3 and
// two of species 1 give 3, 7, 1, 0, 0, 0, 0, 0.
void LakeFish::top_species(int32_t out[8]) const {
    int32_t counts[FISH_SPECIES_COUNT] = {};
    for (const auto& p : populations)
        if (fish_species_valid(p->species)) ++counts[p->species];
    for (int k = 0; k < 8; ++k) {
        int best = 0;
        for (int s = 1; s < FISH_SPECIES_COUNT; ++s)
            if (counts[s] > (best ? counts[best] : 0)) best = s;
        out[k] = best;
        if (best) counts[best] = 0;
    }
}

// ---- the fish cache ----

std::string LakeFish::cache_path(const std::string& baseName) {
    return data_cache_path() + "/" + baseName + "_dat2.dat";
}

// A cache whose header entries name this lake file's version.
bool fish_cache_matches(const std::vector<CheckedDataEntry>& entries, const FishDataSource& source,
                        bool* damaged) {
    // The first two entries are the header; the population entries follow from index 2.
    if (entries.size() < 2) return false;
    const CheckedDataEntry& name = entries[0];
    const CheckedDataEntry& ident = entries[1];
    if (name.name != "LAKE_NAME" || ident.name != "IDENTIFICATION") return false;
    const size_t len = strnlen(reinterpret_cast<const char*>(name.data.data()), name.data.size());
    if (std::string(reinterpret_cast<const char*>(name.data.data()), len) != source.displayName)
        return false;
    ByteReader in(ident.data.data(), ident.data.size());
    const int32_t c1 = in.i32(), c2 = in.i32();
    // Skips the population count that write_population_cache stores between the save counters and
    // the layout number.
    in.i32();
    const int32_t layout = in.i32();
    if (!in.ok() || layout != 1 || c1 != source.saveCounters[0] || c2 != source.saveCounters[1])
        return false;
    // Checksum damage is reported only once the header has matched, so a cache belonging to other
    // lake data does not raise the flag. The damaged cache is still used.
    if (name.status == DATAFILE_BAD_CHECKSUM || ident.status == DATAFILE_BAD_CHECKSUM)
        *damaged = true;
    return true;
}

// Reads six int32 values, three used counts and three copy counts, then the 16-bit tables.
// Everything is collected in local tables first, so a refused block leaves the population
// unchanged.
bool fish_cache_fill(FishPopulation* p, const std::vector<uint8_t>& block) {
    ByteReader in(block.data(), block.size());
    int32_t used[3], copies[3];
    for (int32_t& u : used)
        u = in.i32();
    for (int32_t& c : copies)
        c = in.i32();
    if (!in.ok()) return false;
    for (int k = 0; k < 3; ++k)
        if (used[k] < 0 || used[k] > WEIGHT_TABLE_SIZE || copies[k] < 0 ||
            copies[k] > WEIGHT_TABLE_SIZE)
            return false;
    // A table starts after the used entries of those before it, not after their copy counts. With
    // used counts 10, 20 and 5 the starts are 24, 44 and 84 bytes.
    const size_t starts[3] = {24, 24 + 2 * static_cast<size_t>(used[0]),
                              24 + 2 * static_cast<size_t>(used[0]) +
                                  2 * static_cast<size_t>(used[1])};
    uint16_t tables[3][WEIGHT_TABLE_SIZE] = {};
    for (int k = 0; k < 3; ++k) {
        ByteReader t(block.data(), block.size());
        if (!t.seek(starts[k])) return false;
        for (int32_t i = 0; i < copies[k]; ++i)
            tables[k][i] = t.u16();
        if (!t.ok()) return false;
    }
    std::memcpy(p->weightTables, tables, sizeof tables);
    for (int k = 0; k < 3; ++k)
        p->weightCounts[k] = used[k];
    return true;
}

// Tables come from keptTables if given, else from the cache, else from loadRecord with true as its
// last argument. Progress runs from 60 to 80 over the populations and to 85 over the feeding
// areas; with four records, the second reports 70.
void LakeFish::load_fish_data(const FishDataSource& source,
                              const std::function<void(double)>& progress, bool* damaged,
                              const std::vector<FishWeightTables>* keptTables) {
    bool localDamaged = false;
    if (!damaged) damaged = &localDamaged;
    std::vector<CheckedDataEntry> cache;
    bool cacheValid = false;
    // The working folder's copy first, then the data cache folder's; both
    // must pass the same checks.
    const std::string candidates[2] = {source.baseName + "_dat2.dat", cache_path(source.baseName)};
    for (const std::string& path : candidates) {
        // With kept tables the cache is neither read nor rewritten.
        if (keptTables) break;
        // The first candidate that can be read settles the matter: if it does not match, the other
        // is not tried and the cache counts as invalid.
        if (!read_checked_data_file(path.c_str(), FISH_CACHE_MAX_BYTES, &cache)) continue;
        cacheValid = fish_cache_matches(cache, source, damaged);
        break;
    }
    size_t cacheCursor = 2;

    if (source.data1Status == DATAFILE_OK || source.data1Status == DATAFILE_BAD_CHECKSUM) {
        if (source.data1Status == DATAFILE_BAD_CHECKSUM) *damaged = true;
        ByteReader in(source.data1.data(), source.data1.size());
        const int32_t n = in.i32();
        for (int32_t i = 0; in.ok() && i < n; ++i) {
            const int32_t size = in.i32();
            // The record count and sizes come from the file, so each size is checked against the
            // bytes left before the cursor moves. A bad size ends the loop and keeps the
            // populations already added.
            if (!in.ok() || size < 0 || !in.need(static_cast<uint64_t>(size))) break;
            const uint8_t* record = in.cursor();
            in.skip(static_cast<uint64_t>(size));
            auto p = std::make_unique<FishPopulation>();
            const int32_t index = static_cast<int32_t>(populations.size());
            int result;
            // Kept tables are matched by the number of populations accepted so far, not by record
            // number, so a refused record uses up none.
            const size_t kept = populations.size();
            if (keptTables && kept < keptTables->size()) {
                result = p->loadRecord(record, static_cast<size_t>(size), false);
                const FishWeightTables& t = (*keptTables)[kept];
                std::memcpy(p->weightTables, t.tables, sizeof t.tables);
                std::copy_n(t.counts, 3, p->weightCounts);
            } else if (keptTables) {
                result = p->loadRecord(record, static_cast<size_t>(size), true);
            } else if (cacheValid) {
                result = p->loadRecord(record, static_cast<size_t>(size), false);
                if (result == 0) {
                    char name[32];
                    std::snprintf(name, sizeof name, "PU_%d", index);
                    // The cursor advances only for accepted records, in step with the PU_ number,
                    // because the cache holds entries for accepted populations alone.
                    const CheckedDataEntry* e =
                        cacheCursor < cache.size() ? &cache[cacheCursor++] : nullptr;
                    if (e && e->name == name && fish_cache_fill(p.get(), e->data)) {
                        if (e->status == DATAFILE_BAD_CHECKSUM) *damaged = true;
                    } else {
                        // One missing, misnamed or unreadable entry ends use of the cache for all
                        // later records too, and makes the whole cache be rewritten after the
                        // loop.
                        cacheValid = false;
                        result = p->loadRecord(record, static_cast<size_t>(size), true);
                    }
                }
            } else {
                result = p->loadRecord(record, static_cast<size_t>(size), true);
            }
            if (result == 0) add_population(std::move(p));
            if (progress) progress(60.0 + 20.0 * (i + 1) / n);
        }
    }
    if (!cacheValid && !keptTables) {
        const std::string path = cache_path(source.baseName);
        // The identity must be set before writing, since write_population_cache takes the header
        // from these stored values.
        setCacheIdentity(source.displayName, source.saveCounters[0], source.saveCounters[1]);
        write_population_cache(path.c_str());
    }
    if (progress) progress(80.0);

    if (source.data2Status == DATAFILE_OK || source.data2Status == DATAFILE_BAD_CHECKSUM) {
        if (source.data2Status == DATAFILE_BAD_CHECKSUM) *damaged = true;
        ByteReader in(source.data2.data(), source.data2.size());
        const int32_t n = in.i32();
        for (int32_t i = 0; in.ok() && i < n; ++i) {
            const int32_t size = in.i32();
            if (!in.ok() || size < 0 || !in.need(static_cast<uint64_t>(size))) break;
            FeedingArea area;
            feeding_area_init(&area);
            feeding_area_read(&area, in.cursor(), static_cast<size_t>(size));
            in.skip(static_cast<uint64_t>(size));
            feedingAreas.push_back(area);
            if (progress) progress(80.0 + 5.0 * (i + 1) / n);
        }
    }
    if (progress) progress(85.0);
}

void LakeFish::setCacheIdentity(const std::string& displayName, int32_t counter1,
                                int32_t counter2) {
    cacheName_ = displayName;
    cacheCounters_[0] = counter1;
    cacheCounters_[1] = counter2;
}

// Writes to a temporary file and puts it in place of the cache only when complete, so a failed
// write leaves the old cache as it was. Returns 0, or -1 on failure with the temporary file
// removed. Entry names, order and layout number must agree with fish_cache_matches and
// fish_cache_fill.
int LakeFish::write_population_cache(const char* cachePath) const {
    // A name of its own, so two copies of the game never write one file.
    const std::string temp = atomic_temp_path(cachePath);
    const char* tempPath = temp.c_str();
    DataFile out;
    if (out.createExclusive(tempPath) != 0) return -1;
    bool ok = out.writeEntry("LAKE_NAME", cacheName_.c_str(),
                             static_cast<int32_t>(cacheName_.size() + 1)) == 0;
    ByteWriter ident;
    ident.i32(cacheCounters_[0]);
    ident.i32(cacheCounters_[1]);
    ident.i32(static_cast<int32_t>(populations.size()));
    ident.i32(1);
    ok = ok && out.writeEntry("IDENTIFICATION", ident.data().data(), 16) == 0;
    for (size_t n = 0; ok && n < populations.size(); ++n) {
        const FishPopulation& p = *populations[n];
        int32_t used[3];
        for (int k = 0; k < 3; ++k)
            used[k] = std::clamp(p.weightCounts[k], 0, WEIGHT_TABLE_SIZE);
        ByteWriter block;
        for (int32_t u : used)
            block.i32(u);
        for (int k = 0; k < 3; ++k)
            block.i32(WEIGHT_TABLE_SIZE);
        // The first two tables are stored with their used entries only, the third in full;
        // fish_cache_fill finds the starts from the used counts. The block is then brought to one
        // fixed size with zeros.
        for (int32_t i = 0; i < used[0]; ++i)
            block.u16(p.weightTables[0][i]);
        for (int32_t i = 0; i < used[1]; ++i)
            block.u16(p.weightTables[1][i]);
        for (int32_t i = 0; i < WEIGHT_TABLE_SIZE; ++i)
            block.u16(p.weightTables[2][i]);
        block.data().resize(FISH_CACHE_BLOCK, 0);
        char name[32];
        std::snprintf(name, sizeof name, "PU_%zu", n);
        ok = out.writeEntry(name, block.data().data(), FISH_CACHE_BLOCK) == 0;
    }
    // finish stands first in the condition so that it runs even after a failed entry, before the
    // file is removed.
    if (out.finish() != 0 || !ok) {
        std::remove(tempPath);
        return -1;
    }
    if (atomic_replace_file(tempPath, cachePath) != 0) {
        std::remove(tempPath);
        return -1;
    }
    return 0;
}

// ---- points and areas ----

int32_t LakeFish::area_index_at(int32_t px, int32_t py) const {
    // Columns are searched along the first row and rows down the first column, so the rectangles
    // must form a regular grid. The lower bound is excluded and the upper included: with bounds 0
    // and 1000, x = 1000 is inside and x = 0 is not, so a shared border belongs to one area. In a
    // grid of 4 columns, column 2 of row 1 gives index 6.
    if (areaColumns <= 0 || areaRows <= 0) return -1;
    int32_t col = -1, row = -1;
    for (int32_t c = 0; c < areaColumns; ++c) {
        const FishArea& a = areas[static_cast<size_t>(c)];
        if (a.x0 < px && px <= a.x1) {
            col = c;
            break;
        }
    }
    for (int32_t r = 0; r < areaRows; ++r) {
        const FishArea& a = areas[static_cast<size_t>(r * areaColumns)];
        if (a.y0 < py && py <= a.y1) {
            row = r;
            break;
        }
    }
    if (col < 0 || row < 0) return -1;
    return row * areaColumns + col;
}

// Picks a water block at random and shifts its centre by -300 to 299 on both axes. If that lands
// off the water, the block centre is used instead, so no retry is needed. Returns -1 without a map
// or water blocks.
int LakeFish::random_water_point(FishPoint* p) const {
    if (!map) return -1;
    const int32_t n = map->waterBlockCount();
    if (n <= 0) return -1;
    int32_t cx, cy;
    map->waterBlockCentre(random_int(n), &cx, &cy);
    p->x = cx + random_int(600) - 300;
    p->y = cy + random_int(600) - 300;
    p->depth = 0;
    if (!map->isWater(p->x, p->y)) p->x = cx, p->y = cy;
    return 0;
}

namespace {

// One random order of 0 to 99, shuffled on first use and then shared by all callers. call_once
// keeps two threads from shuffling it at the same time.
const int32_t* shuffled_hundred() {
    static int32_t order[100];
    static std::once_flag once;
    std::call_once(once, [] {
        std::iota(order, order + 100, 0);
        for (int i = 99; i > 0; --i)
            std::swap(order[i], order[random_int(i + 1)]);
    });
    return order;
}

} // namespace

// Tries up to 10000 grid points in a square of side size around the centre, and takes the first
// one on water with depth that is farther away than inner. For a centre of 5000 and a size of
// 1000, the candidates run from 4500 to 5490 in steps of 10. Corners lie about 0.71 * size away,
// so a larger inner finds nothing and gives -1.
int LakeFish::random_water_point_near(FishPoint* p, int32_t cx, int32_t cy, int32_t inner,
                                      int32_t size) const {
    if (!map) return -1;
    const int32_t* order = shuffled_hundred();
    // Random starting offsets into the shared order vary the result between calls, while the
    // modulo still visits each pair once.
    const int o = random_int(100), t = random_int(100);
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            const int32_t px =
                static_cast<int32_t>(cx - size / 2 + size * 0.01 * order[(o + i) % 100]);
            const int32_t py =
                static_cast<int32_t>(cy - size / 2 + size * 0.01 * order[(t + j) % 100]);
            if (px < 0 || py < 0 || px >= map->width() || py >= map->height()) continue;
            const double dx = static_cast<double>(px) - cx, dy = static_cast<double>(py) - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (!(d > inner && d < size)) continue;
            if (!map->isWater(px, py) || map->blockWaterDepth(px, py) <= 0) continue;
            *p = FishPoint{px, py, 0};
            return 0;
        }
    }
    return -1;
}

int LakeFish::random_point_in_game_area(FishPoint* p, int32_t area) const {
    FishPoint c[4];
    if (!map || !map->gameAreaCorners(area, c)) return -1;
    return random_point_in_corners(p, c);
}

// Spans a parallelogram from corner 0 along the sides to corners 1 and 3; corner 2 is not read.
// Both factors stay between 0.05 and 0.95, which keeps points off the edges. Gives up with -1
// after 100 tries without water of some depth.
int LakeFish::random_point_in_corners(FishPoint* p, const FishPoint c[4]) const {
    if (!map) return -1;
    for (int i = 0; i < 100; ++i) {
        const double u = random_int(10000) * 0.0001 * 0.9 + 0.05;
        const double v = random_int(10000) * 0.0001 * 0.9 + 0.05;
        const int32_t px =
            static_cast<int32_t>(c[0].x + (c[1].x - c[0].x) * u + (c[3].x - c[0].x) * v + 0.5);
        const int32_t py =
            static_cast<int32_t>(c[0].y + (c[1].y - c[0].y) * u + (c[3].y - c[0].y) * v + 0.5);
        if (map->isWater(px, py) && map->blockWaterDepth(px, py) > 0) {
            *p = FishPoint{px, py, 0};
            return 0;
        }
    }
    return -1;
}

// Compares the depth here with four points 1000 units away, where land counts as depth 0, and
// takes the largest difference. It counts in full only in the shallowest fifth of the neighbours'
// range with no neighbour at 0; otherwise a tenth is returned. With neighbours 200, 400, 600 and
// 300 the limit is 280: depth 210 gives 390, depth 300 gives 30.
int32_t LakeFish::depth_variation(int32_t px, int32_t py) const {
    if (!map) return 0;
    const int32_t h = map->depthAt(px, py);
    const int32_t offsets[4][2] = {{0, -1000}, {0, 1000}, {-1000, 0}, {1000, 0}};
    int32_t hi = 0, lo = 10000, v = 0;
    for (const auto& o : offsets) {
        const int32_t qx = px + o[0], qy = py + o[1];
        const int32_t d = map->isWater(qx, qy) ? map->depthAt(qx, qy) : 0;
        hi = std::max(hi, d);
        lo = std::min(lo, d);
        v = std::max(v, std::abs(d - h));
    }
    if (lo == 0 || h > lo + 0.2 * (hi - lo)) return v / 10;
    return v;
}

FishStimulusRef LakeFish::make_ground_stimulus(int32_t px, int32_t py) const {
    FishStimulusRef s = make_fish_stimulus();
    const int32_t c = std::min(100, depth_variation(px, py));
    const uint8_t type = map ? map->bottomType(px, py) : 0;
    // The bottom type packs two codes: bits 3 to 5 in u and bits 0 to 2 in l. Both add to g, but l
    // is handled last, so its kind replaces the one set by u.
    const int u = (type >> 3) & 7, l = type & 7;
    const int32_t h = map ? map->depthAt(px, py) : 0;
    int g = h <= 40 ? -4 : 0;
    s->kind = STIMULUS_PLAIN_BOTTOM;
    if (u == 2)
        s->kind = STIMULUS_WEED_BOTTOM, g += 1;
    else if (u == 3)
        s->kind = STIMULUS_STONY_BOTTOM_2, g += 2;
    if (l == 1)
        s->kind = STIMULUS_STONY_BOTTOM_2, g += 2;
    else if (l == 2)
        s->kind = STIMULUS_STONY_BOTTOM, g += 1;
    // With depth 200, u = 2, l = 2 and a variation of 20, g is 2 and the strength 0.25 + 10 =
    // 10.25. Depths up to 40 start from g = -4, which could go below zero on an even bottom, hence
    // the floor.
    s->strength = std::max(0.0, g * 0.125 + c * 0.5);
    for (int8_t& i : s->interest)
        i = 10;
    s->owner = -1;
    s->bottomDepth = h;
    s->x = px;
    s->y = py;
    return s;
}

// Returns the first area in load order that contains the point and interests the species, not the
// nearest. relative is the distance as a share of the radius: an offset of 180 and 240 with radius
// 500 gives 0.6. It is left untouched when nothing is found. The pointer refers into feedingAreas,
// so it must not be kept across a change to that vector.
const FeedingArea* LakeFish::feeding_area_at(int32_t px, int32_t py, int32_t species,
                                             double* relative) const {
    for (const FeedingArea& a : feedingAreas) {
        if (a.strength <= 0 || !fish_species_valid(species) || a.interest[species] <= 0) continue;
        const double dx = static_cast<double>(px) - a.x, dy = static_cast<double>(py) - a.y;
        const double r = a.radius;
        if (dx * dx + dy * dy < r * r) {
            if (relative) *relative = r > 0 ? std::sqrt(dx * dx + dy * dy) / r : 0.0;
            return &a;
        }
    }
    return nullptr;
}
