/*
 * Keeps the state of one fish population: its make-up from defaults or a record, its habitat, the
 * weights of its fish and its count, appetite and mood. The constructor resets everything and
 * fills in defaults by species; loadRecord then lays a record over them. The weight components
 * must be turned into tables before drawWeight can draw from them. Catches and escapes change
 * appetite and mood, and the mood returns to zero through a game timer. Count and radius are held
 * in masked form beside a guard value, so they are reached only through their functions.
 */
#include "lake/fish_population.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/byte_reader.h"
#include "core/program_state.h"
#include "core/random.h"
#include "lake/lake_fish.h"
#include "lake/weight_density.h"

namespace {

// The count and the radius each have their own pair of constants; writing, reading and checking
// must use the same pair and the same rotation.
constexpr uint32_t kCountMask = 0x3c5a96e1u, kCountGuard = 0x9e3779b9u;
constexpr uint32_t kRadiusMask = 0x7f4a7c15u, kRadiusGuard = 0x5bd1e995u;

// n must lie between 1 and 31, since a shift by 32 is undefined; the callers here use 7 and 11.
constexpr uint32_t rotl(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}
constexpr uint32_t rotr(uint32_t v, int n) {
    return (v >> n) | (v << (32 - n));
}

// Record layout.
constexpr size_t kRecLayers = 28, kRecKeep = 37, kRecBytes = 38, kRecWord = 40;
constexpr size_t kRecComponents = 48, kRecMonths = 208, kRecLures = 272;
constexpr size_t kRecShapesV3 = 320, kRecShapesV2 = 520, kShapeSize = 44;
// The month factors start at 208 and take eight doubles, which ends them at 272.
constexpr size_t kRecFixedEnd = 272; // every record holds the month factors

} // namespace

uint32_t fish_game_time() {
    // Without a game timer the time is 0.
    return g_gameTimer ? g_gameTimer->currentTime : 0;
}

// ---- habitat ----

bool habitat_contains(const HabitatShape& s, int32_t x, int32_t y) {
    bool inside;
    switch (s.kind) {
    case HABITAT_ELLIPSE_INSIDE:
    case HABITAT_ELLIPSE_OUTSIDE: {
        const double dx = std::fabs(static_cast<double>(x) - s.cx);
        const double dy = std::fabs(static_cast<double>(y) - s.cy);
        const double hw = s.halfWidth, hh = s.halfHeight;
        // The bounding box is tested first, and std::min keeps the root's argument from going
        // negative. With half sizes 100 and 50, a point 60 to the side is inside up to 40 above or
        // below the centre. The half width must not be 0; setHabitat sees to that.
        inside = dx <= hw && dy <= hh &&
                 dy <= std::sqrt(hh * hh * (1.0 - std::min(dx * dx, hw * hw) / (hw * hw)));
        break;
    }
    case HABITAT_RECT_INSIDE:
    case HABITAT_RECT_OUTSIDE:
        // Points on the edge of a rectangle are not inside, unlike those on an ellipse.
        inside = s.x0 < x && x < s.x1 && s.y0 < y && y < s.y1;
        break;
    default:
        return false;
    }
    // Relies on the order of the kinds: both outside kinds must be numbered from
    // HABITAT_RECT_OUTSIDE up and both inside kinds below it.
    return s.kind >= HABITAT_RECT_OUTSIDE ? !inside : inside;
}

int habitat_random_point(const HabitatShape& s, int32_t* x, int32_t* y) {
    switch (s.kind) {
    case HABITAT_RECT_INSIDE:
    case HABITAT_RECT_OUTSIDE:
        *x = s.x0 + random_int(s.x1 - s.x0);
        *y = s.y0 + random_int(s.y1 - s.y0);
        return 0;
    case HABITAT_ELLIPSE_INSIDE:
    case HABITAT_ELLIPSE_OUTSIDE: {
        double u, v;
        random_point_in_unit_disc(&u, &v);
        *x = static_cast<int32_t>(s.cx + s.halfWidth * u);
        *y = static_cast<int32_t>(s.cy + s.halfHeight * v);
        return 0;
    }
    default:
        // An unknown kind leaves x and y untouched, and placeInitially then tries random water
        // points.
        return -1;
    }
}

// ---- creation ----

FishPopulation::FishPopulation() {
    reset();
    // The species must be set before the defaults, which are looked up by it. The count of 60
    // given here is replaced by the species' own default right after.
    setBasics(1, 2000, 60, 60);
    setDefaultCount();
    setDefaultLayers();
    setDefaultWeights();
}

FishPopulation::~FishPopulation() {
    // The timers hold pointers to the position and mood of this object and must not outlive it.
    removeTimers();
}

void FishPopulation::removeTimers() {
    if (g_gameTimer) {
        for (TimerHandle h : moveTimers)
            g_gameTimer->remove(h);
        g_gameTimer->remove(noiseWindowTimer);
        g_gameTimer->remove(moodTimer);
        g_gameTimer->remove(huntTimer);
    }
    // The handles are cleared even when there is no game timer, so that an old handle is never
    // used with a later one.
    for (TimerHandle& h : moveTimers)
        h = 0;
    noiseWindowTimer = moodTimer = huntTimer = 0;
}

// Puts the changing state back to its start. Species, count, layers and weight components are not
// touched; the constructor and loadRecord set those.
void FishPopulation::reset() {
    appetite = 15;
    heading = -1;
    // -1 marks tables that were never built; drawWeight treats it as 0.
    for (int32_t& c : weightCounts)
        c = -1;
    areaIndex = 0;
    id = 0;
    habitat.clear();
    perceived.clear();
    description = "No description";
    presence.reset();
    removeTimers();
    setRadius(100);
    x = y = depth = 0;
    for (int32_t& v : recordValues)
        v = 0;
    for (double& v : moveVector)
        v = 0.0;
    for (double& v : sectorAttraction)
        v = 0.0;
    for (double& v : sectorNoise)
        v = 0.0;
    noiseTotal = 0.0;
    for (double& f : monthFactors)
        f = 1.0;
    std::memset(lurePreferences, 0, sizeof lurePreferences);
    preferences = TackleSetup();
    preferences.dayMood = 0;
    preferences.bestAppeal = 0;
    mood = 0;
    stayCount = 0;
    hunting = false;
    roaming = false;
    lastThinkTime = fish_game_time();
    appetiteTime = lastThinkTime;
}

void FishPopulation::setBasics(int32_t newSpecies, int32_t newRadius, int32_t newInitial,
                               int32_t newCount) {
    // -1 means leave the value as it is, so a record field holding -1 keeps what the population
    // had.
    if (newSpecies != -1) species = newSpecies;
    if (newRadius != -1) setRadius(newRadius);
    if (newInitial != -1) initialCount = newInitial;
    if (newCount != -1) setCount(newCount);
}

void FishPopulation::setDefaultCount() {
    const int32_t n = fish_default_count(species);
    initialCount = n;
    setCount(n);
}

void FishPopulation::setDefaultLayers() {
    const int32_t(*table)[3] = fish_layer_table(species);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            layers[c][k] = table[c][k];
}

void FishPopulation::setDefaultWeights() {
    // All components are cleared first, so the default curve alone makes up the whole share.
    for (WeightComponent& w : weights)
        w = WeightComponent{};
    fish_default_weight(species, &weights[0].mean, &weights[0].deviation);
    weights[0].share = 1.0;
}

bool FishPopulation::layersMatchTable() const {
    const int32_t(*table)[3] = fish_layer_table(species);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            if (layers[c][k] != table[c][k]) return false;
    return true;
}

// ---- guarded values ----

int32_t FishPopulation::count() const {
    // Undoes setCount in the opposite order: rotate back, then remove the mask.
    return static_cast<int32_t>(rotr(maskedCount_, 7) ^ kCountMask);
}
int32_t FishPopulation::radius() const {
    return static_cast<int32_t>(rotr(maskedRadius_, 11) ^ kRadiusMask);
}
void FishPopulation::setCount(int32_t value) {
    maskedCount_ = rotl(static_cast<uint32_t>(value) ^ kCountMask, 7);
    // The guard is made from the plain value, not from the masked one, so a change to just one of
    // the two stored numbers shows up in guardsHold.
    countGuard_ = ~static_cast<uint32_t>(value) ^ kCountGuard;
}
void FishPopulation::setRadius(int32_t value) {
    maskedRadius_ = rotl(static_cast<uint32_t>(value) ^ kRadiusMask, 11);
    radiusGuard_ = ~static_cast<uint32_t>(value) ^ kRadiusGuard;
}
bool FishPopulation::guardsHold() const {
    return static_cast<uint32_t>(count()) == ~(countGuard_ ^ kCountGuard) &&
           static_cast<uint32_t>(radius()) == ~(radiusGuard_ ^ kRadiusGuard);
}
bool FishPopulation::guardCheckOrQuit() const {
    if (guardsHold()) return true;
    // Only raises the quit flag; the caller must still stop its own work on false, as think does.
    g_quitNow = 1;
    return false;
}

// ---- records ----

static bool weight_component_usable(const WeightComponent& w) {
    // Tells damage from a component that is merely unused: share 0 or deviation 0 passes, while a
    // value that is not finite does not.
    if (!std::isfinite(w.mean) || !std::isfinite(w.deviation) || !std::isfinite(w.share))
        return false;
    // Components without share or spread take no part; the others must give
    // a density of numbers.
    if (!(w.share > 0.0) || !(std::fabs(w.deviation) > 0.0)) return true;
    const double sd = std::fabs(w.deviation);
    // A tiny deviation such as 1e-200 has a square that underflows to 0, and the division then
    // gives infinity.
    return std::isfinite(1.0 / (2.0 * sd * sd)) &&
           std::isfinite(1.0 / (sd * std::sqrt(2.0 * M_PI)));
}

// Returns 0, or -1 for a record that is refused. Refusals before setBasics leave the population
// unchanged; the one for damaged weights comes after species, count and layers have been replaced,
// and leaves the weight components at zero.
int FishPopulation::loadRecord(const uint8_t* record, size_t size, bool buildTables) {
    if (!record || size < kRecFixedEnd) return -1;
    ByteReader in(record, size);
    const int32_t version = in.i32();
    const uint32_t flags = in.u32();
    // Versions above 5 are read only when flag bit 0x10 is set.
    if (version > 5 && !(flags & 0x10)) return -1;
    int32_t recordSpecies = in.i32();
    // Records up to version 2 use the old species numbers, which must be mapped before the check
    // below.
    if (version <= 2) recordSpecies = fish_species_from_old_number(recordSpecies);
    if (!fish_species_valid(recordSpecies)) return -1;
    const int32_t recordRadius = in.i32();
    const int32_t recordInitial = in.i32();
    const int32_t recordCount = in.i32();
    const int32_t shapeCount = in.i32();

    setBasics(recordSpecies, recordRadius, recordInitial, recordCount);
    // The table of the new species goes in first, as the code below replaces it only in some
    // cases.
    setDefaultLayers();

    uint8_t keep = record[kRecKeep];
    uint8_t twoBytes[2] = {record[kRecBytes], record[kRecBytes + 1]};
    int32_t word = static_cast<int32_t>(load_le32(record + kRecWord));
    if (version == 4) {
        // For version 4 these bytes are not taken from the record; keep 0 means that its stored
        // layers are looked at.
        keep = 0;
        twoBytes[0] = twoBytes[1] = 0;
        word = 0;
    }
    if (version >= 4) {
        // A set keep byte means that the species' default layers stand and the stored ones are
        // ignored.
        if (!keep) {
            int32_t taken[3][3];
            // Stored as bottom for the three season classes, then middle, then upper.
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c)
                    taken[c][k] = record[kRecLayers + k * 3 + c];
            bool oldDefaults = version == 4;
            const int32_t(*old)[3] = fish_old_layer_table(species);
            for (int c = 0; c < 3 && oldDefaults; ++c)
                for (int k = 0; k < 3; ++k) {
                    const int32_t v = taken[c][k];
                    // A version 4 record still counts as holding the old defaults while each value
                    // is within 3 of the old table or lies between 76 and 90. Old 40 and stored 43
                    // pass, stored 44 does not. If all pass, the present defaults stay in place.
                    if (std::abs(v - old[c][k]) > 3 && !(v >= 76 && v <= 90)) oldDefaults = false;
                }
            if (!oldDefaults) std::memcpy(layers, taken, sizeof layers);
        }
        recordBytes[0] = twoBytes[0];
        recordBytes[1] = twoBytes[1];
        recordWord = word;
    } else {
        recordBytes[0] = recordBytes[1] = 0;
        recordWord = 0;
    }

    in.seek(kRecComponents);
    for (WeightComponent& w : weights) {
        w.mean = in.f64();
        w.deviation = in.f64();
        w.share = in.f64();
        // Each component takes 32 bytes: three doubles and eight bytes that are not used.
        in.skip(8);
    }
    // A weight component that is not a number, or a spread so narrow that
    // its density is no number either, is damage: the record is refused
    // rather than walked with a cumulative share of NaN.
    for (const WeightComponent& w : weights)
        if (!weight_component_usable(w)) {
            std::memset(weights, 0, sizeof weights);
            return -1;
        }
    // Built only after every component has passed the check. The result is not looked at, so a
    // record whose curve gives no tables still loads.
    if (buildTables) buildWeightTables();
    in.seek(kRecMonths);
    for (double& f : monthFactors)
        f = in.f64();

    clearHabitat();
    // Version 1 ends here, without shapes, record values or lure preferences; the last two keep
    // what they held.
    if (version < 2) return 0;
    const size_t shapesAt = version == 2 ? kRecShapesV2 : kRecShapesV3;
    // Only the shapes the record really holds; a count past its end is cut.
    const size_t room = size > shapesAt ? (size - shapesAt) / kShapeSize : 0;
    // A record of 420 bytes with shapes from 320 has room for 100 / 44 = 2, whatever count it
    // states. A negative count gives none.
    const size_t shapes =
        shapeCount < 0 ? 0 : std::min<size_t>(static_cast<size_t>(shapeCount), room);
    for (size_t i = 0; i < shapes; ++i) {
        ByteReader s(record + shapesAt + i * kShapeSize, kShapeSize);
        int32_t kind = s.i32();
        const int32_t hw = s.i32(), hh = s.i32();
        // Ellipses: centre x, y, depth at +12; rectangles: x0, y0 at +12, x1, y1 at +24.
        const int32_t a = s.i32(), b = s.i32(), c = s.i32();
        const int32_t d = s.i32(), e = s.i32();
        // Version 2 knows just two kinds: 1 is an ellipse and anything else a rectangle.
        if (version == 2) kind = kind == 1 ? HABITAT_ELLIPSE_INSIDE : HABITAT_RECT_INSIDE;
        if (kind == HABITAT_ELLIPSE_INSIDE || kind == HABITAT_ELLIPSE_OUTSIDE) {
            setHabitat(hw, hh, FishPoint{a, b, c}, kind);
        } else {
            // A rectangle by its corners: its centre and half sizes.
            const int64_t cx = (static_cast<int64_t>(a) + d) / 2,
                          cy = (static_cast<int64_t>(b) + e) / 2;
            // Corners at 200 and 600 give centre 400 and half size 200. The 64-bit arithmetic
            // keeps far corners from overflowing, and llabs accepts them in either order.
            const int64_t halfW = std::llabs(static_cast<int64_t>(d) - a) / 2;
            const int64_t halfH = std::llabs(static_cast<int64_t>(e) - b) / 2;
            setHabitat(static_cast<int32_t>(std::min<int64_t>(halfW, INT32_MAX / 2)),
                       static_cast<int32_t>(std::min<int64_t>(halfH, INT32_MAX / 2)),
                       FishPoint{static_cast<int32_t>(cx), static_cast<int32_t>(cy), 0}, kind);
        }
    }
    // The three record values follow directly after the last shape that was read. In a record too
    // short for them they keep their values.
    const size_t valuesAt = shapesAt + shapes * kShapeSize;
    if (valuesAt + 12 <= size) {
        ByteReader v(record + valuesAt, 12);
        for (int32_t& r : recordValues)
            r = v.i32();
    }
    if (version >= 3 && size >= kRecLures + LURE_PREFERENCES)
        std::memcpy(lurePreferences, record + kRecLures, LURE_PREFERENCES);
    return 0;
}

// ---- weight tables ----

namespace {

// The nearest whole number of v, 0 for what is not a number and the int
// range's ends beyond it.
int nearest(double v) {
    const double r = v + 0.5;
    // The comparison is negated so that NaN lands here as well and gives 0.
    if (!(r >= static_cast<double>(INT_MIN))) return r > 0 ? INT_MAX : (r < 0 ? INT_MIN : 0);
    if (!(r < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(r);
}

// The factors a component adds to the density: 1 / (2 sd^2) and the normal
// curve's height 1 / (sd sqrt(2 pi)); false when either is no finite number.
bool density_factors(const WeightComponent& w, double* inv2var, double* norm) {
    const double sd = std::fabs(w.deviation);
    *inv2var = 1.0 / (2.0 * sd * sd);
    *norm = 1.0 / (sd * std::sqrt(2.0 * M_PI));
    return std::isfinite(*inv2var) && std::isfinite(*norm);
}

uint16_t clamp_weight(double x) {
    // This is the floor of x + 1, so 0 g becomes 1 and 12.3 g becomes 13; the walk from 0 g up
    // therefore never stores weight 0.
    const double w = std::floor(x + 0.5 + 0.5);
    // Negated so that NaN gives 0 too.
    if (!(w >= 0.0)) return 0;
    if (w > MAX_FISH_WEIGHT) return MAX_FISH_WEIGHT;
    return static_cast<uint16_t>(w);
}

} // namespace

// Turns the mixture of normal curves into three tables that lead from a cumulative share back to a
// weight. It walks up from 0 g in steps of 0.01, adds up the share c and stores the weight at the
// index belonging to c. Table 0 covers c below 0.05, table 1 the range up to 0.95 and table 2 the
// heavy end. Returns -1 when there is nothing to draw from.
int FishPopulation::buildWeightTables() {
    // Cleared first, so that each early return leaves empty tables with counts of 0 and not those
    // of an earlier curve.
    std::memset(weightTables, 0, sizeof weightTables);
    for (int32_t& c : weightCounts)
        c = 0;
    Density f;
    for (const WeightComponent& w : weights) {
        // Components that cannot be a density (no share, no spread, not a
        // number) take no part.
        double inv2var = 0.0, norm = 0.0;
        if (!(w.share > 0.0) || !std::isfinite(w.share) || !std::isfinite(w.mean) ||
            !std::isfinite(w.deviation) || !(std::fabs(w.deviation) > 0.0) ||
            !density_factors(w, &inv2var, &norm))
            continue;
        f.share[f.n] = w.share;
        f.mean[f.n] = w.mean;
        f.inv2var[f.n] = inv2var;
        f.norm[f.n] = norm;
        f.total += w.share;
        ++f.n;
    }
    if (f.n == 0 || !std::isfinite(f.total)) return -1;
    // Nearly all the mass below 0 g leaves nothing to draw from; the stepped
    // search below can miss a distribution lying far under zero.
    double below = 0.0, top = 0.0;
    for (int k = 0; k < f.n; ++k) {
        // Gets the deviation back from 1 / (2 sd^2). The erfc term is the part of a normal curve
        // below zero, half of it for mean 0, and 12 deviations above the mean practically no mass
        // is left.
        const double sd = std::sqrt(0.5 / f.inv2var[k]);
        below += f.share[k] * 0.5 * std::erfc(f.mean[k] / (sd * std::sqrt(2.0)));
        top = std::max(top, f.mean[k] + 12.0 * sd);
    }
    if (!(below / f.total < 0.999)) return -1;

    // The mass below 0 g.
    double prevBound = 0.0, b = -1000.0;
    // Goes down in steps of 1000 until a slab holds less than 0.001 of the mass, or to -10000.
    // That b is where the fine sum below begins.
    for (; b > -10000.0; b -= 1000.0) {
        if ((f.at(b) + f.at(prevBound)) * 0.5 * (prevBound - b) < 0.001) break;
        prevBound = b;
    }
    double m = 0.0;
    DensityWalk below0(f, b, 0.01);
    // A start at -1000 means 100000 steps of 0.01.
    for (long i = 0, steps = std::lround(-b / 0.01); i < steps; ++i)
        m += below0.next() * 0.01;
    // Nearly all the mass below 0 g leaves nothing to draw from.
    if (!(m < 0.999)) return -1;

    int table = 0, last = -1;
    uint16_t w = 0;
    auto fillGap = [&](int from, int to, uint16_t target) {
        // Entries from..to-1 of the current table, rising from the previous weight.
        if (from >= to) return;
        int prev;
        if (from > 0)
            prev = weightTables[table][from - 1];
        else if (table > 0)
            prev = weightTables[table - 1]
                               [std::clamp(weightCounts[table - 1], 0, WEIGHT_TABLE_SIZE - 1)];
        else
            prev = target;
        // Table 0 has no lighter weight to rise from, so its gap is filled with the target itself.
        if (table == 0) {
            for (int j = from; j < to; ++j)
                weightTables[0][j] = target;
            return;
        }
        const int gap = to - from + 1;
        // With 100 before the gap, target 130 and entries 3 and 4 to fill, gap is 3 and step 10:
        // the entries become 110 and 120, and the caller writes 130 at 5.
        const int step = (static_cast<int>(target) - prev) / gap;
        for (int j = from; j < to; ++j)
            weightTables[table][j] =
                static_cast<uint16_t>(std::clamp(prev + step * (j - from + 1), 0, MAX_FISH_WEIGHT));
    };
    auto closeTable = [&](uint16_t weight) {
        // The rest of the table, from the last index written, gets the closing weight. That index
        // becomes the count, the bound for drawWeight's pick. A table that was never written is
        // filled whole and gets count 0.
        const int from = std::max(last, 0);
        for (int j = from; j < WEIGHT_TABLE_SIZE; ++j)
            weightTables[table][j] = weight;
        weightCounts[table] = from;
    };

    double c = 0.0;
    // Step width divided by the mass above 0 g, so that c still runs toward 1: with m at 0.2 each
    // density value counts 0.0125.
    const double scale = 0.01 / (1.0 - m);
    // The walk ends at 0.999 of the mass, where no mass is left, or at the
    // heaviest weight a catch record can hold.
    const double end = std::min<double>(MAX_FISH_WEIGHT, top);
    DensityWalk walk(f, 0.0, 0.01);
    for (long i = 0;; ++i) {
        // Worked out from i rather than added up, so rounding errors do not gather over the many
        // steps.
        const double x = i * 0.01;
        if (x > end) break;
        c += walk.next() * scale;
        if (!std::isfinite(c)) {
            // No number to walk by: no tables rather than a walk to the end.
            std::memset(weightTables, 0, sizeof weightTables);
            for (int32_t& count : weightCounts)
                count = 0;
            return -1;
        }
        if (c >= 0.999) break;
        w = clamp_weight(x);
        const int want = c < 0.05 ? 0 : (c < 0.95 ? 1 : 2);
        // With a very narrow curve one step can pass both limits; each table passed over is then
        // closed in turn.
        while (table < want) {
            closeTable(w);
            ++table;
            last = -1;
        }
        // Each range is stretched over its table: c 0.03 gives index 300 in table 0, c 0.5 gives
        // 250 in table 1 and c 0.97 gives 200 in table 2.
        int idx;
        if (table == 0)
            idx = nearest(c * 10000.0);
        else if (table == 1)
            idx = nearest((c - 0.05) * 555.5556);
        else
            idx = nearest((c - 0.95) * 10000.0);
        idx = std::clamp(idx, 0, WEIGHT_TABLE_SIZE - 1);
        // Indexes must not go back. An equal index is written again, so an entry ends up with the
        // heaviest weight that maps to it.
        if (idx < last) continue;
        fillGap(last + 1, idx, w);
        weightTables[table][idx] = w;
        last = idx;
    }
    // The walk can end before table 2 is reached; the tables left over are filled with the last
    // weight.
    while (table < 2) {
        closeTable(w);
        ++table;
        last = -1;
    }
    closeTable(w);
    return 0;
}

int32_t FishPopulation::drawWeight() const {
    const int r = random_int(550);
    // About one draw in twenty takes the light table and one in twenty the heavy one, in keeping
    // with the limits 0.05 and 0.95 used to build them.
    const int t = r <= 27 ? 0 : (r >= 523 ? 2 : 1);
    // Tables never built have count -1, which becomes 0 and leads to entry 0.
    const int32_t n = std::clamp(weightCounts[t], 0, WEIGHT_TABLE_SIZE);
    const int k = n > 0 ? random_int(n) : 0;
    double weight = weightTables[t][k];
    if (k + 1 != n && k + 1 < WEIGHT_TABLE_SIZE) {
        const int j = random_int(50);
        // Blends toward the next entry in fiftieths: entries 100 and 110 with j 25 give 105. The
        // last entry within the count is used as it stands.
        weight += (static_cast<double>(weightTables[t][k + 1]) - weightTables[t][k]) * j * 0.02;
    }
    return static_cast<int32_t>(weight);
}

// ---- habitat ----

void FishPopulation::setHabitat(int32_t halfWidth, int32_t halfHeight, const FishPoint& centre,
                                int32_t kind) {
    // The old shape goes first, so a population has at most one, and habitat.front() elsewhere
    // means that one.
    clearHabitat();
    HabitatShape s;
    s.kind = kind;
    // The minimum of 50 also keeps habitat_contains from dividing by a half width of 0.
    s.halfWidth = std::max(halfWidth, 50);
    s.halfHeight = std::max(halfHeight, 50);
    s.cx = centre.x;
    s.cy = centre.y;
    s.cdepth = centre.depth;
    // The bounds are computed in 64 bits and clamped, since a centre near the int limits would
    // overflow.
    s.x0 = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(centre.x) - s.halfWidth, INT32_MIN, INT32_MAX));
    s.x1 = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(centre.x) + s.halfWidth, INT32_MIN, INT32_MAX));
    s.y0 = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(centre.y) - s.halfHeight, INT32_MIN, INT32_MAX));
    s.y1 = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(centre.y) + s.halfHeight, INT32_MIN, INT32_MAX));
    habitat.push_back(s);
}

void FishPopulation::clearHabitat() {
    habitat.clear();
}

bool FishPopulation::inHabitat(int32_t px, int32_t py, int32_t) const {
    // No shape means that the whole lake is open. The depth argument is not used.
    return habitat.empty() || habitat_contains(habitat.front(), px, py);
}

// ---- catch, escape, mood ----

double FishPopulation::appetiteDrop() const {
    if (initialCount >= 60) return 1;
    // A population recorded with no fish counts as a single fish.
    const double start = initialCount > 0 ? initialCount : 1;
    // The fewer fish at the start, the more each catch costs: 9 fish give 5, a single fish gives
    // 45, which empties an appetite of at most 15 at once.
    return static_cast<int>(15.0 / (start / 3.0) + 0.5);
}

void FishPopulation::stampAppetite(int32_t drop) {
    appetite = std::max(0, appetite - drop);
    // The new time stamp also makes think wait a full 60 seconds before appetite rises again.
    appetiteTime = fish_game_time();
}

bool FishPopulation::fishLanded() {
    const int32_t left = count();
    // An empty population changes nothing, so the count never falls below 0.
    if (left <= 0) return false;
    stampAppetite(static_cast<int32_t>(appetiteDrop()));
    setCount(left - 1);
    // True only when a population that began as a single fish has just lost it; larger ones report
    // false even when emptied.
    return initialCount == 1 && left - 1 == 0;
}

void FishPopulation::fishEscaped() {
    // The count stays as it is. A last fish takes a fright of 15 units, which wears off in 600
    // seconds from a neutral mood; in a larger school 0.7 units take 28.
    changeMood(count() == 1 ? -15.0 : -0.7);
    stampAppetite(static_cast<int32_t>(appetiteDrop()));
}

// Mood is kept in thousandths, so delta 0.5 adds 500. The running timer is replaced by one that
// brings the new mood back to 0; without a game timer the mood stays where it is.
void FishPopulation::changeMood(double delta) {
    mood += static_cast<int32_t>(delta * 1000.0);
    if (!g_gameTimer) return;
    // The old timer still drives mood toward zero from its former value and must go before a new
    // one starts.
    g_gameTimer->remove(moodTimer);
    moodTimer = 0;
    if (mood == 0) return;
    // 10 s per unit of good mood, 40 s per unit of fright.
    const double perUnit = mood > 0 ? 10000.0 : 40000.0;
    const int32_t duration = static_cast<int32_t>(std::fabs(mood / 1000.0) * perUnit);
    moodTimer = g_gameTimer->addLocked(mood, 0, duration, &mood, TIMER_KEEP);
}

void FishPopulation::changeMoodClamped(double delta, double floor, double ceiling) {
    const double m = mood / 1000.0;
    if (delta < 0.0) {
        // A mood already past the limit is left alone and not pulled back to it.
        if (m <= floor) return;
        // At mood -2.2 with floor -2.5, a delta of -1 is cut to -0.3.
        if (m + delta < floor) delta = floor - m;
    } else if (delta > 0.0) {
        if (m >= ceiling) return;
        if (m + delta > ceiling) delta = ceiling - m;
    }
    // Changes this small are dropped, which also spares the timer a restart.
    if (std::fabs(delta) < 0.01) return;
    changeMood(delta);
}

double FishPopulation::moodFactor() const {
    return std::clamp(mood / 1000.0, -1.0, 1.0);
}

// ---- per-game preferences ----

void FishPopulation::rollBaitRatings(const int32_t percentages[10]) {
    // Stored pair k (red, green, blue, white maggot, then the rest) to rating.
    static const int32_t kRatingOfPair[10] = {
        RATING_RED_MAGGOT,  RATING_GREEN_MAGGOT, RATING_BLUE_MAGGOT,   RATING_WHITE_MAGGOT,
        RATING_BLOOD_WORM,  RATING_SHRIMP,       RATING_STRIPED_PASTE, RATING_RED_PASTE,
        RATING_GREEN_PASTE, RATING_MINNOW};
    for (int k = 0; k < 10; ++k) {
        int32_t lo, hi;
        fish_bait_range(species, k, &lo, &hi);
        // Percentage 50 in a range from 20 to 80 adds 50. The value is added to the factor already
        // there, so a second call without a reset in between would count twice.
        preferences.factors[kRatingOfPair[k]] +=
            lo + static_cast<int32_t>((hi - lo) * percentages[k] / 100.0 + 0.5);
    }
}

// The line class a population rates the tackle box's lures with.
constexpr int32_t kRatingLineClass = 20;

void FishPopulation::rateBestLure(const LureTraits* const* lures, int32_t n) {
    const int32_t* r = preferences.factors;
    int32_t best = 0;
    // The index also selects from lurePreferences, so it stops at that array's length. A null list
    // gives a best appeal of 0.
    for (int i = 0; lures && i < n && i < LURE_PREFERENCES; ++i) {
        const LureTraits* lure = lures[i];
        if (!lure) continue;
        double bait;
        // Kind 0 uses the mean of the red and white ratings, kind 2 a fixed 0.8, and the others
        // the best of four maggot ratings. A rating of 100 counts as 1.
        if (lure->kind == 0)
            bait = (r[RATING_RED_MAGGOT] + r[RATING_WHITE_MAGGOT]) / 200.0;
        else if (lure->kind == 2)
            bait = 0.8;
        else
            bait = std::max({r[RATING_RED_MAGGOT], r[RATING_WHITE_MAGGOT], r[RATING_GREEN_MAGGOT],
                             r[RATING_BLUE_MAGGOT]}) /
                   100.0;
        // With day mood 0, bait 0.8, appeal 50, preference 2 and line factor 1 this gives 100 *
        // 0.8 * (0.5 + 0.5) = 80. One step of preference is worth 25 points of appeal.
        const double v = 100.0 * (preferences.dayMood + 100) / 100.0 * bait *
                             (lure->appeal[species] / 100.0 + lurePreferences[i] * 0.25) *
                             line_lure_weight_factor(kRatingLineClass, lure->weightClass) +
                         0.5;
        best = std::max(best, static_cast<int32_t>(v));
    }
    preferences.bestAppeal = best;
}
