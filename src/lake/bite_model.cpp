// The bite model: does a fish take the bait at a hole now, and if so which
// species, how heavy, with which curve and which chances of losing it.
#include <algorithm>
#include <cmath>

#include "core/debug_log.h"
#include "core/geometry.h"
#include "core/random.h"
#include "lake/fish_population.h"
#include "lake/lake_fish.h"
#include "lake/tackle_setup.h"
#include "tackle/tackle_box.h"

// A factor of 100 is neutral, since the ratings are multiplied by 0.01 where they are used. The
// lure, its position, the line class and the fixed appeal keep their values.
void TackleSetup::reset() {
    for (int32_t& f : factors)
        f = 100;
    jigStrength = 0;
    resting = 0;
    baitClass = 0;
    baitVariant = 0;
    baitLiveliness = 0;
    baitColourState = 0;
    larvaWear = 0;
    bigHole = 0;
}

// An unlisted class still gets a usable row, with known false; check_bite logs the class and goes
// on with these numbers.
LineRow line_row(int32_t lineClass) {
    switch (lineClass) {
    case 10:
        return {300, 60, 300, 0.4, 5, 6, true};
    case 20:
        return {30, 115, 700, 0.2, 3, 1.5, true};
    case 30:
        return {30, 160, 1200, 0.05, 2, 1, true};
    case 40:
        return {30, 230, 1500, 0, 1, 0.5, true};
    default:
        return {30, 90, 1500, 0, 1, 0.5, false};
    }
}

// Extra may be null; it is above zero only for class 10 with h of 10 or more. With class 10 and h
// 17 the extra is 50 and the factor 1.0. Class 40 has no case of its own and shares the default
// steps, where h 4 leaves just 0.05.
double line_lure_weight_factor(int32_t lineClass, int32_t h, int32_t* extra) {
    if (extra) {
        *extra = 0;
        if (lineClass == 10) {
            if (h > 20)
                *extra = 80;
            else if (h >= 19)
                *extra = 70;
            else if (h == 18)
                *extra = 60;
            else if (h >= 16)
                *extra = 50;
            else if (h >= 14)
                *extra = 40;
            else if (h == 13)
                *extra = 30;
            else if (h >= 10)
                *extra = 20;
        }
    }
    switch (lineClass) {
    case 10:
        return h <= 4 ? 1.6 : (h <= 8 ? 1.3 : 1.0);
    case 20:
        return 1.17;
    case 30:
        if (h <= 2) return 0.3;
        if (h == 3) return 0.5;
        if (h == 4) return 0.7;
        if (h <= 6) return 0.8;
        return 1.0;
    default:
        if (h <= 4) return 0.05;
        if (h <= 7) return 0.2;
        if (h <= 9) return 0.4;
        return 1.0;
    }
}

// Here p holds the fish's ratings and s the fisher's tackle. Kind 0 ignores the bait and takes the
// mean of two maggot ratings: 80 and 120 give 1.0. Without a lure the kind is -1 and the bait
// alone decides.
double lure_appeal_factor(const TackleSetup& p, const TackleSetup& s) {
    const int32_t* r = p.factors;
    const int32_t kind = s.lure ? s.lure->kind : -1;
    if (kind == 0) return (r[RATING_RED_MAGGOT] + r[RATING_WHITE_MAGGOT]) * 0.01 * 0.5;
    if (kind == 2 && (s.baitClass == BAIT_CLASS_NONE || s.baitLiveliness == 0)) return 0.8;
    const int32_t l = s.baitLiveliness;
    // Each step of liveliness below 5 takes 3 points off the rating: 100 gives 1.0 at liveliness 5
    // and 0.88 at 1. A dead bait gives 0, and the result is not allowed below 0.
    auto lively = [l](int32_t c) {
        if (l <= 0) return 0.0;
        const double v = (c - (15 - 3 * l)) * 0.01;
        return v < 0.0 ? 0.0 : v;
    };
    switch (s.baitClass) {
    case BAIT_CLASS_MAGGOT: {
        const double v = s.baitVariant >= 0 && s.baitVariant <= 3 ? r[s.baitVariant] : 100.0;
        // The colour state shifts the weight from the white rating (0) to the variant's own (3).
        // White 90, variant 120 and state 1 give 0.9 x 2/3 + 1.2 x 1/3 = 1.0. The state must stay
        // in 0..3, or one share turns negative.
        const int k = s.baitColourState;
        return r[RATING_WHITE_MAGGOT] * 0.01 * (3 - k) / 3.0 + v * 0.01 * k / 3.0;
    }
    case BAIT_CLASS_BLOOD_WORM:
        // Two ratings are added, not averaged, so 100 each at liveliness 5 gives 2.0.
        return lively(r[RATING_BLOOD_WORM] + r[RATING_RED_MAGGOT]);
    case BAIT_CLASS_SHRIMP:
        return lively(r[RATING_SHRIMP]);
    case BAIT_CLASS_PASTE: {
        // The three paste ratings must lie next to each other in the order of the variants.
        const int32_t c =
            s.baitVariant >= 0 && s.baitVariant <= 2 ? r[RATING_STRIPED_PASTE + s.baitVariant] : 0;
        return lively(c);
    }
    case BAIT_CLASS_MINNOW:
        // A dead minnow keeps three quarters of its value, unlike the baits above, which drop to
        // 0.
        return r[RATING_MINNOW] * (l > 0 ? 0.01 : 0.0075);
    default:
        return 1.0;
    }
}

// A fixed appeal other than -1 replaces lure, bait and line altogether: best appeal 100, fixed
// appeal 50 and day mood -20 give 0.5 x 0.8 = 0.4. Otherwise the species' appeal and the
// preference b are summed before scaling, so appeal 60 with b = 1 counts as 0.85.
double bite_lure_factor(const TackleSetup& p, const TackleSetup& s, int32_t species, int32_t b) {
    if (s.fixedAppeal != -1)
        return p.bestAppeal * 0.01 * 0.01 * s.fixedAppeal * (p.dayMood + 100) * 0.01;
    const int32_t appeal = s.lure && fish_species_valid(species) ? s.lure->appeal[species] : 0;
    const int32_t weightClass = s.lure ? s.lure->weightClass : 0;
    return (p.dayMood + 100) * 0.01 * lure_appeal_factor(p, s) * (appeal * 0.01 + b * 0.25) *
           line_lure_weight_factor(s.lineClass, weightClass);
}

// Rainbow trout is settled first, so the weight steps of class 40 do not touch it. Whitefish has
// its own value for class 30 only and follows the steps on class 40, where 60 g gives 0.1.
double fish_line_factor(int32_t species, int32_t w, int32_t lineClass) {
    if (species == SPECIES_RAINBOW_TROUT) return lineClass == 40 ? 0.4 : 1.0;
    if (species == SPECIES_WHITEFISH && lineClass == 30) return 0.5;
    if (lineClass != 40) return 1.0;
    if (w < 80) return 0.1;
    if (w < 250) return 0.2;
    if (w < 500) return 0.3;
    return 1.0;
}

// The factor climbs as a square from 0 at the minimum weight to 1 at 1.4 times that weight. With a
// minimum of 100 g a fish of 120 g gets (20 / 40) squared = 0.25.
double lure_min_weight_factor(const TackleSetup& s, int32_t species, int32_t w) {
    const int32_t a = s.lure && fish_species_valid(species) ? s.lure->minWeight[species] : 0;
    int32_t b = static_cast<int32_t>(1.4 * a);
    // For minimums of 0 to 2 the truncation can make both ends equal; the range is then one gram
    // wide, and a fish of exactly the minimum still gets 0.
    if (b == a) b = a + 1;
    if (w < a) return 0.0;
    if (w >= b) return 1.0;
    const double q = static_cast<double>(w - a) / (b - a);
    return q * q;
}

// Wear counts only for lures of kind 1, and the species listed here ignore it. A negative wear is
// taken as unworn, and 3 or more as 0.01.
double bait_wear_factor(int32_t species, const TackleSetup& s) {
    if (!s.lure || s.lure->kind != 1) return 1.0;
    if (species == SPECIES_PIKE || (species >= 5 && species <= 10) || species == SPECIES_ASP ||
        species == SPECIES_BURBOT)
        return 1.0;
    switch (s.larvaWear) {
    case 0:
        return 1.0;
    case 1:
        return 0.7;
    case 2:
        return 0.05;
    default:
        return s.larvaWear < 0 ? 1.0 : 0.01;
    }
}

// ---- the population's side ----

double FishPopulation::activityFactor(const TackleSetup* s) const {
    if (!lake) return 1.0;
    const int m = std::clamp(lake->month, 0, 7);
    // The cap of 20 limits the base to 2.0. The two bonuses come after it, so a running game can
    // reach 2.0 x 1.2 x 1.3 = 3.12.
    double a =
        std::min(20.0, fish_activity(species, m, lake->hour, lake->day) * monthFactors[m]) * 0.1;
    if (lake->gameRunning && s) {
        if (lake->recordsExempt && s->fixedAppeal == -1) a *= 1.2;
        if (lake->slipperyIce) a *= 1.3;
    }
    return a;
}

// Layer preferences and the lure's layer shares are both on a scale of 100, hence the 0.0001. A
// preference of 50 and a share of 100 give 0.5. Shallower water has fewer layers: up to 250 the
// upper two share their better preference, and up to 130 the best of the three counts.
double FishPopulation::layerFactor(const TackleSetup& s) const {
    const int32_t limit = fish_max_lure_depth(species);
    if (limit > 0 && s.depth > limit) return 0.0;
    const int32_t bottom = lake && lake->map ? lake->map->depthAt(s.x, s.y) : 0;
    int32_t u, m, t;
    depth_layer_split(bottom, s.depth, &u, &m, &t);
    // The table runs from bottom to top, the reverse of the u, m, t order of the split.
    const int32_t* p = layers[fish_season_class(lake ? lake->month : 0)];
    const int32_t pBottom = p[0], pMid = p[1], pUp = p[2];
    if (bottom > 250) return (pUp * u + pMid * m + pBottom * t) * 0.0001;
    if (bottom > 130) return (std::max(pMid, pUp) * u + pBottom * t) * 0.0001;
    return std::max({pBottom, pMid, pUp}) * t * 0.0001;
}

void FishPopulation::proximity(const TackleSetup& s, double* closeness, int32_t* draws) const {
    double r = radius() * 1.3;
    if (lake && lake->gameRunning) {
        if (lake->recordsExempt && s.fixedAppeal == -1) r *= 1.5;
        if (lake->slipperyIce) r *= 1.15;
    }
    const double dx = static_cast<double>(s.x) - x, dy = static_cast<double>(s.y) - y;
    // Distance is measured in units of 1.2 radii. Closeness is 1.0 at f = 0, 0.375 at 0.5 and
    // 0.031 at 1.0, and reaches 0 shortly after that, before the cut at 1.2. A radius of zero
    // gives f = 2, which is out of range.
    const double f = r > 0.0 ? std::sqrt(dx * dx + dy * dy) / (r * 1.2) : 2.0;
    if (!(f <= 1.2)) {
        *closeness = 0.0;
        *draws = 0;
        return;
    }
    *closeness = std::clamp(0.5 * (std::pow(2.0, -4.0 * f) + 1.0 - f), 0.0, 1.0);
    *draws = 1;
    // A group of more than 10 moving towards the lure gets three weight draws, of which tryBite
    // keeps the heaviest. The vector is scaled by 1000 because the angle function is given
    // integers and small fractions would be cut to 0.
    if (count() > 10 && f >= 0.4 && f <= 1.0) {
        const double angle = vector_angle(static_cast<int>(moveVector[0] * 1000.0),
                                          static_cast<int>(moveVector[1] * 1000.0),
                                          static_cast<int>(dx), static_cast<int>(dy));
        if (angle < M_PI / 2) *draws = 3;
    }
}

namespace {

double count_ratio(int32_t left, int32_t initial) {
    if (initial > 0) return static_cast<double>(left) / initial;
    return left > 0 ? 1.0 : 0.0;
}

// A still lure only tempts with a live bait, and never a lure of kind 0 or 3.
bool resting_without_bait(const TackleSetup& s) {
    if (!s.resting) return false;
    if (s.lure && (s.lure->kind == 0 || s.lure->kind == 3)) return true;
    return s.baitClass == BAIT_CLASS_NONE || s.baitLiveliness <= 0;
}

} // namespace

// Returns 1 for a bite. The result's noPopulation is 0 once the lure is in range, even if nothing
// bites, and check_bite relies on that. Species and weight may already be written when the weight
// test at the end returns 0, so callers must go by the return value.
int FishPopulation::tryBite(const TackleSetup& s, BiteResult* result) {
    if (count() <= 0 || resting_without_bait(s)) {
        result->curve = nullptr;
        result->noPopulation = 1;
        return 0;
    }
    // This comes before the range test because noise is noticed up to 2000 away, also where no
    // bite is possible.
    noticeLure(s);
    double c;
    int32_t n;
    proximity(s, &c, &n);
    if (n == 0 || c < 0.001) {
        result->curve = nullptr;
        result->noPopulation = 1;
        return 0;
    }
    if (!guardCheckOrQuit()) return 0;
    result->noPopulation = 0;
    const double r = count_ratio(count(), initialCount);
    const int32_t b = s.lureId >= 0 && s.lureId < LURE_PREFERENCES ? lurePreferences[s.lureId] : 0;
    const double lureFactor = bite_lure_factor(preferences, s, species, b);
    double x = bait_wear_factor(species, s) * lureFactor * activityFactor(&s);
    // A mood below -0.5 leaves one percent, a milder bad mood is subtracted, and a good mood adds
    // up to half the lure factor, but only if x is already above 0.05. For x = 0.4, mood -0.3
    // gives 0.1; mood 0.5 with lure factor 0.8 gives 0.6.
    const double m = moodFactor();
    if (m < -0.5)
        x *= 0.01;
    else if (m < 0.0)
        x = std::max(0.0, x + m);
    else if (x > 0.05)
        x += m * lureFactor * 0.5;
    x = std::min(x, 1.0);
    const double y = layerFactor(s) * x * 0.35;
    const double a = appetite / 15.0;
    // The roll is 1..1000. Appetite 15, a full population, y = 0.35 and closeness 1 give 350, a 35
    // percent chance.
    if (random_int(1000) + 1 > a * r * y * c * 1000.0) return 0;
    if (!guardCheckOrQuit()) return 0;
    result->species = species;
    int32_t weight = 8;
    for (int i = 0; i < n; ++i)
        weight = std::max(weight, drawWeight());
    result->setWeight(weight);
    double sFactor = 1.0, zFactor = 1.0;
    // A second roll turns away fish too light for the lure or shy of the line; a fixed appeal
    // skips both factors.
    if (s.fixedAppeal == -1) {
        sFactor = lure_min_weight_factor(s, species, weight);
        zFactor = fish_line_factor(species, weight, s.lineClass);
    }
    return random_int(1000) + 1 <= sFactor * zFactor * 1000.0 ? 1 : 0;
}

// An estimate by the same factors without the bite rolls or the noise. It is neither capped at 1
// nor held above 0, and the layer factor goes in before the mood. The weight is set only when the
// population is in range.
double FishPopulation::biteChance(const TackleSetup& s, BiteResult* result) {
    double c = 0.0;
    int32_t n = 0;
    if (count() > 0) proximity(s, &c, &n);
    if (count() <= 0 || n == 0 || c < 0.001) {
        result->curve = nullptr;
        return 0.0;
    }
    const int32_t b = s.lureId >= 0 && s.lureId < LURE_PREFERENCES ? lurePreferences[s.lureId] : 0;
    const double lureFactor = bite_lure_factor(preferences, s, species, b);
    double x = lureFactor * bait_wear_factor(species, s) * activityFactor(&s) * layerFactor(s);
    // The mood is in thousandths here: 500 with lure factor 0.8 adds 0.2.
    const double M = mood;
    if (M > 1000) {
        if (x > 0.05) x += 1.0 * lureFactor * 0.5;
    } else if (M < -1000 || M / 1000 < -0.5) {
        x *= 0.01;
    } else if (M / 1000 < 0) {
        x += M / 1000;
    } else if (x > 0.05) {
        x += M / 1000 * lureFactor * 0.5;
    }
    result->setWeight(drawWeight());
    return x * count_ratio(count(), initialCount) * c * appetite / 15.0;
}

// Noise is summed by direction over a timed window. When the window ends, the loudest direction
// becomes a stimulus for the population and the sums start again from zero.
void FishPopulation::noticeLure(const TackleSetup& s) {
    if (!g_gameTimer) return;
    if (!noiseWindowTimer) {
        noiseWindowTimer = g_gameTimer->addLocked(0, 0, 5000, nullptr, TIMER_KEEP);
        for (double& v : sectorNoise)
            v = 0.0;
        noiseTotal = 0.0;
    }
    const double dx = static_cast<double>(s.x) - x, dy = static_cast<double>(s.y) - y,
                 dz = static_cast<double>(s.depth) - depth;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < 2000.0) {
        const int32_t sector = fish_sector_of(x, y, s.x, s.y);
        // Jig strength 10 with lure noise 50 adds 2.0 per call, as does a fixed appeal of 50;
        // beyond 1000 half of it counts.
        double g = s.fixedAppeal != -1 ? s.fixedAppeal * 0.04
                                       : s.jigStrength * 0.2 * (s.lure ? s.lure->noise : 0) * 0.02;
        if (d > 1000.0) g *= 0.5;
        sectorNoise[sector] += g;
        noiseTotal += g;
        // Too much noise acts at once and again on each further call in the window, while the
        // moderate range below is judged only at its end.
        if (noiseTotal > 70.0) changeMoodClamped(-0.7, -1.0, 15.0);
    }
    if (!g_gameTimer->isFinished(noiseWindowTimer)) return;
    if (noiseTotal > 10.0 && noiseTotal < 30.0) changeMoodClamped(1.5, -15.0, 2.0);
    noiseTotal = 0.0;
    int best = 0;
    for (int k = 1; k < 8; ++k)
        if (sectorNoise[k] > sectorNoise[best]) best = k;
    FishStimulusRef st = make_fish_stimulus();
    st->kind = STIMULUS_LURE_NOISE;
    // The stimulus is put 1000 away along the middle of the sector: sector 2 gives 112.5 degrees.
    // The sine is subtracted because y grows against the angle.
    const double angle = (best * 45 + 22.5) * M_PI / 180.0;
    st->x = static_cast<int32_t>(x + std::cos(angle) * 1000.0);
    st->y = static_cast<int32_t>(y - std::sin(angle) * 1000.0);
    const int32_t water = lake && lake->map ? lake->map->depthAt(st->x, st->y) : 0;
    st->depth = water > 0 ? random_int(water) : 0;
    st->noiseStrength = static_cast<int32_t>(sectorNoise[best]);
    st->interest[species] = 10;
    st->owner = -1;
    // The holder count must go up together with the entry in perceived. A population with a
    // negative id neither reacts nor keeps the stimulus.
    if (id >= 0) {
        reactToStimulus(*st);
        ++st->holders;
        perceived.push_back(st);
    }
    for (double& v : sectorNoise)
        v = 0.0;
    g_gameTimer->remove(noiseWindowTimer);
    noiseWindowTimer = g_gameTimer->addLocked(0, 0, 5000, nullptr, TIMER_KEEP);
}

// ---- the lake's side ----

namespace {

// A number repeated in a row is drawn more often: curve 6 comes up in 4 of 8 pike draws. The
// entries index biteCurves and must stay in 1..9, as slot 0 holds no recorded curve.
const int32_t kCurvesPike[8] = {6, 6, 6, 6, 7, 7, 4, 4};
const int32_t kCurvesRoach[8] = {3, 4, 5, 5, 9, 9, 3, 8};
const int32_t kCurvesBleak[8] = {3, 9, 5, 5, 9, 9, 3, 8};
const int32_t kCurvesSmall[8] = {1, 1, 1, 2, 2, 2, 3, 8};
const int32_t kCurvesMedium[8] = {1, 1, 2, 2, 3, 4, 7, 8};
const int32_t kCurvesLarge[8] = {6, 7, 7, 7, 9, 1, 1, 2};

} // namespace

// Species with their own table are tested before the weight. The pointer leads into this lake's
// own curves, so it must not outlive them.
const BiteCurve* LakeFish::pick_bite_curve(int32_t species, int32_t weight, int32_t* number) const {
    const int32_t* table;
    if (species == SPECIES_PIKE || species == SPECIES_RAINBOW_TROUT)
        table = kCurvesPike;
    else if (species == SPECIES_ROACH)
        table = kCurvesRoach;
    else if (species == SPECIES_BLEAK)
        table = kCurvesBleak;
    else if (weight < 30)
        table = kCurvesSmall;
    else if (weight < 200)
        table = kCurvesMedium;
    else
        table = kCurvesLarge;
    const int32_t n = table[random_int(8)];
    if (number) *number = n;
    return &biteCurves[n];
}

void LakeFish::collectAround(int32_t px, int32_t py, std::vector<FishPopulation*>* out,
                             bool shuffle) const {
    out->clear();
    const int32_t index = area_index_at(px, py);
    if (index < 0 || areaColumns <= 0) return;
    const int32_t col = index % areaColumns, row = index / areaColumns;
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            // Without the column test, a step past the edge would land in the neighbouring row of
            // the flat array.
            if (r < 0 || c < 0 || r >= areaRows || c >= areaColumns) continue;
            for (FishPopulation* p : areas[static_cast<size_t>(r * areaColumns + c)].populations) {
                if (!shuffle) {
                    out->push_back(p);
                    continue;
                }
                // Insertion at a position 0..length, so that every order is
                // possible, the end included.
                const int at = random_int(static_cast<int>(out->size()) + 1);
                out->insert(out->begin() + at, p);
            }
        }
    }
}

// A non-null curve in the result is the sign of a bite. Populations are asked in random order and
// the first biter ends the search, so a fixed order would favour those listed first.
void LakeFish::check_bite(const TackleSetup& s, BiteResult* result) {
    result->lureX = s.x;
    result->lureY = s.y;
    result->lureDepth = s.depth;
    result->curve = nullptr;
    if (!map || !map->isWater(s.x, s.y)) return;
    std::vector<FishPopulation*> asked;
    collectAround(s.x, s.y, &asked, true);
    FishPopulation* biter = nullptr;
    bool anyInRange = false;
    for (FishPopulation* p : asked) {
        if (p->tryBite(s, result) == 1) {
            biter = p;
            break;
        }
        // Each call overwrites the flag, so it has to be collected after every population.
        if (!result->noPopulation) anyInRange = true;
    }
    if (biter) anyInRange = true;
    const LineRow line = line_row(s.lineClass);
    if (!line.known) debug_log_text_int("Error. Unsupported line: ", s.lineClass);
    if (biter) {
        const int32_t w = result->weight();
        result->curve = pick_bite_curve(result->species, w, &result->curveNumber);
        result->populationId = biter->id;
        result->pull = std::min(line.cap, w / line.divisor);
        result->baitLiveliness = s.baitLiveliness;
        // The chance rises evenly between 300 and 1000 g: 650 g gives 0.05 + 0.5 x 0.11666 =
        // 0.108.
        if (w <= 299)
            result->escapeChance = 0.05;
        else if (w <= 1000)
            result->escapeChance = 0.05 + (w - 300) / 700.0 * 0.11666;
        else
            result->escapeChance = 0.16666;
        const bool pike = result->species == SPECIES_PIKE;
        // With a fixed appeal the snapping chances come from the row of class 40, while the pull
        // above uses the actual line.
        const LineRow a = s.fixedAppeal == -1 ? line : line_row(40);
        const double rate = pike ? a.ratePike : a.rateOthers;
        double snap = 0.0;
        // Only whole hundreds of grams over the limit count: 950 g over gives 9 steps, or 0.09
        // times the rate.
        if (w > a.limit) snap = static_cast<int32_t>((w - a.limit) / 100.0) * 0.01 * rate;
        if (pike) snap += a.pikeExtra;
        result->snapChance = snap;
        if (w < a.limit / 2) {
            result->laterEscapeChance = 0.7;
            result->laterSnapChance = 0.1;
        } else if (w < a.limit) {
            result->laterEscapeChance = 0.9;
            result->laterSnapChance = 0.4;
        } else {
            result->laterEscapeChance = 0.95;
            result->laterSnapChance = 0.5;
        }
        if (s.lineClass == 40 && !pike) {
            // Snapping is folded into escaping as the chance that at least one happens: 0.1 and
            // 0.05 give 0.145. This must come before the snap chance is cleared.
            result->escapeChance = 1.0 - (1.0 - result->snapChance) * (1.0 - result->escapeChance);
            result->snapChance = 0.0;
        }
        const FishHoleLimits h = fish_hole_limits(result->species);
        const int32_t freeLimit = s.bigHole ? h.bigFree : h.smallFree;
        const int32_t maxLimit = s.bigHole ? h.bigMax : h.smallMax;
        if (w <= freeLimit) {
            result->holeFit = 0;
            return;
        }
        int32_t d = 0;
        if (w <= maxLimit) {
            // Between the limits the odds of fit 1 fall with weight. With limits 1000 and 2000,
            // 1250 g gives p = 25 and d = 75, so 75 of the 101 rolls succeed. Above the upper
            // limit d stays 0. The division is sound, as a weight between the limits means they
            // differ.
            const int32_t p = static_cast<int32_t>(
                static_cast<double>(w - freeLimit) / (maxLimit - freeLimit) * 100.0 + 0.5);
            if (p == 0) {
                result->holeFit = 0;
                return;
            }
            d = 100 - p;
        }
        const int32_t j = random_int(101);
        if ((s.bigHole && w < 16500) || j < d) {
            result->holeFit = 1;
            return;
        }
        // The threshold decides between 2 and 3: at 95 only 6 of 101 rolls give 3, and at 0 all of
        // them do.
        int32_t threshold = 0;
        if (s.lineClass == 10)
            threshold = 95;
        else if (s.lineClass == 20)
            threshold = 60;
        else if (s.lineClass == 30)
            threshold = 30;
        else if (pike)
            threshold = 10;
        result->holeFit = random_int(101) >= threshold ? 3 : 2;
        return;
    }
    result->curve = nullptr;
    const bool larvaBait = s.baitClass == BAIT_CLASS_MAGGOT || s.baitClass == BAIT_CLASS_BLOOD_WORM;
    const bool baited = s.fixedAppeal > 0 || (s.baitLiveliness > 0 && s.larvaWear <= 1);
    // A stray ruffe may still bite, but only where no population was in range and a larva bait is
    // alive and little worn, or the appeal is fixed.
    if (anyInRange || !hasRuffe || !larvaBait || !baited) return;
    if (random_int(110) != 0) return;
    if (!(fish_activity(SPECIES_RUFFE, month, hour, day) > 0.01)) return;
    int32_t u, m, t;
    depth_layer_split(map->depthAt(s.x, s.y), s.depth, &u, &m, &t);
    if (t <= 80) return;
    // Two draws give 9 to 21 g, with weights near 15 the most frequent.
    const int32_t w = random_int(7) + random_int(7) + 9;
    result->species = SPECIES_RUFFE;
    result->setWeight(w);
    result->curve = pick_bite_curve(SPECIES_RUFFE, w, &result->curveNumber);
    result->escapeChance = 0.05;
    result->snapChance = 0.0;
    // This fish belongs to no population, which -1 tells the receiver.
    result->populationId = -1;
    result->baitLiveliness = s.baitLiveliness;
    result->pull = std::min(line.cap, w / line.divisor);
    result->holeFit = 0;
}

void lure_traits_of(const Lure& lure, LureTraits* out) {
    *out = LureTraits();
    out->kind = lure.baitClass;
    out->weightClass = lure.weightClass;
    out->noise = lure.attraction;
    // The lure's species table starts at species 1, so entry k goes to k + 1 and slot 0 keeps its
    // default.
    for (int32_t k = 0; k < LURE_SPECIES_COUNT && k + 1 < FISH_SPECIES_COUNT; ++k) {
        out->appeal[k + 1] = lure.species[k].appeal;
        out->minWeight[k + 1] = lure.species[k].minWeight;
    }
}

double LakeFish::bite_chance_near(const TackleSetup& s, BiteResult* result) {
    result->lureX = s.x;
    result->lureY = s.y;
    result->lureDepth = s.depth;
    std::vector<FishPopulation*> around;
    collectAround(s.x, s.y, &around, false);
    double sum = 0.0, weightSum = 0.0;
    int positive = 0;
    for (FishPopulation* p : around) {
        const double chance = p->biteChance(s, result);
        sum += chance;
        if (chance > 0.0) {
            // The weight must be read before the next call overwrites it. A chance above zero
            // means that this call has set it.
            weightSum += result->weight();
            ++positive;
        }
    }
    result->setWeight(positive ? static_cast<int32_t>(weightSum / positive) : 0);
    return sum;
}

void LakeFish::roll_fish_preferences(const LureTraits* const* lures, int32_t n) {
    // One mood of -59..0 and one set of ten draws are shared by all populations. A worse mood
    // favours blood worm: -45 adds 40, -40 adds 20 and -10 adds nothing.
    const int32_t dayMood = -random_int(60);
    int32_t q[10];
    for (int32_t& v : q)
        v = random_int(101);
    for (auto& p : populations) {
        p->preferences.dayMood = dayMood;
        int32_t& worm = p->preferences.factors[RATING_BLOOD_WORM];
        if (dayMood < -40)
            worm += 40;
        else if (dayMood < -20)
            worm += 20;
        else if (dayMood < -10)
            worm += 10;
        p->rollBaitRatings(q);
        p->rateBestLure(lures, n);
    }
}
