// How a population senses the stimuli around it and moves through the lake.
#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "lake/fish_population.h"
#include "lake/lake_fish.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The coordinates become doubles before the subtraction, so far apart points cannot overflow an
// int.
double distance3(const FishPopulation& p, const FishStimulus& s) {
    const double dx = static_cast<double>(s.x) - p.x, dy = static_cast<double>(s.y) - p.y,
                 dz = static_cast<double>(s.depth) - p.depth;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// Numbers the eight 45 degree sectors from the +x direction, turning first toward smaller y. A
// point at (10, -20) from the origin lies at about 63 degrees, sector 1; (10, 20) lies at about
// 297 degrees, sector 6. Equal points give sector 0.
int32_t fish_sector_of(int32_t x0, int32_t y0, int32_t x, int32_t y) {
    const double dx = static_cast<double>(x) - x0, dy = static_cast<double>(y) - y0;
    const double d = std::sqrt(dx * dx + dy * dy);
    double c = 0.0;
    if (d > 0.0) {
        const double q = dx / d;
        if (q >= -1.0 && q <= 1.0) c = std::acos(q);
    }
    // acos only covers half a circle, so points with larger y take the other half.
    if (y > y0) c = 2.0 * kPi - c;
    const int32_t sector = static_cast<int32_t>(c * 180.0 / kPi) / 45;
    // Rounding up to a full 360 degrees would give sector 8, one past the callers' arrays.
    return std::clamp(sector, 0, 7);
}

// A positive result attracts and a negative one repels. Most kinds multiply the species' affinity
// in percent by the strength and then by interest * 0.1: affinity 80, strength 50 and interest 10
// give 40. With fallOff the distance weakens the result in steps.
double FishPopulation::stimulusValue(const FishStimulus& s, bool fallOff) const {
    const double d = distance3(*this, s);
    double v = 0.0;
    if (s.kind == STIMULUS_LURE_NOISE) {
        const int32_t n = s.noiseStrength;
        // Noise from 11 to 29 attracts, 51 to 80 repels mildly and above 80 fully; the rest leaves
        // the fish indifferent. Distance plays no part for this kind.
        if (std::abs(n - 20) < 10)
            v = 1.0;
        else if (n > 80)
            v = -1.0;
        else if (n > 50)
            v = -0.5;
    } else if (s.kind == STIMULUS_PRESENCE) {
        v = fish_school_affinity(species, s.species) * 0.01 * s.strength;
        if (fallOff) {
            if (d > 4000)
                v = 0.0;
            else if (d > 2000)
                v *= 0.5;
            else if (d > 1000)
                v *= 0.7;
        }
    } else if (s.kind == STIMULUS_FEEDING_AREA) {
        v = fish_stimulus_affinity(species, STIMULUS_FEEDING_AREA) * 0.01 * s.strength;
        if (fallOff) {
            if (d > 2000)
                v = 0.0;
            else if (d > 1500)
                v *= 0.5;
        }
    } else {
        v = fish_stimulus_affinity(species, s.kind) * 0.01 * s.strength;
        // These depth factors also scale negative values, since drilling passes through this
        // branch too.
        if (species == SPECIES_PIKE) v *= s.bottomDepth >= 200 ? 0.5 : 1.5;
        if (species == SPECIES_BURBOT)
            v *= s.bottomDepth < 150 ? 3.0 : (s.bottomDepth < 200 ? 2.0 : 0.5);
        if (fallOff) {
            // Plain drilling is gone beyond 4000. Drilling on slippery ice takes the other branch
            // and is still felt up to 6000.
            if (s.kind == STIMULUS_DRILLING) {
                if (d > 4000)
                    v = 0.0;
                else if (d > 3000)
                    v *= 0.5;
                else if (d > 2000)
                    v *= 0.8;
            } else {
                if (d > 6000)
                    v = 0.0;
                else if (d > 3000)
                    v *= 0.5;
            }
        }
    }
    const int32_t interest = fish_species_valid(species) ? s.interest[species] : 0;
    return v * interest * 0.1;
}

// Called as each stimulus is perceived, it changes the mood at once, while the pull on movement
// waits for senseSectors. Only repelling values count, so nothing here improves the mood.
void FishPopulation::reactToStimulus(const FishStimulus& s) {
    if (s.kind == STIMULUS_PLAIN_BOTTOM) return;
    if (s.kind == STIMULUS_PRESENCE) {
        const double v = stimulusValue(s, true);
        // One presence lowers the mood by at most 1 unit: a value of -30 gives -3, cut to -1.
        // Presences cannot push it below -2.
        if (v < 0.0) changeMoodClamped(std::max(v * 0.1, -1.0), -2.0, 15.0);
    } else if (s.kind == STIMULUS_DRILLING || s.kind == STIMULUS_DRILLING_SLIPPERY) {
        const double v = stimulusValue(s, true);
        if (v < 0.0) changeMoodClamped(v, -2.5, 15.0);
    }
}

FishStimulusRef FishPopulation::makePresenceStimulus() {
    FishStimulusRef s = make_fish_stimulus();
    s->owner = id;
    s->kind = STIMULUS_PRESENCE;
    // A pike that is not hunting has strength 0, so other schools take no fright from it.
    s->strength = species == SPECIES_PIKE && !hunting ? 0.0 : 100.0;
    s->x = x;
    s->y = y;
    s->depth = depth;
    s->species = species;
    // Interest 0 for its own species makes fish_cycle_perceive skip this stimulus for schools of
    // the same kind.
    for (int k = 0; k < FISH_SPECIES_COUNT; ++k)
        s->interest[k] = k == species ? 0 : 10;
    presence = s;
    return s;
}

// Each entry was counted in holders when it was perceived, so the list must be emptied through
// here for the counts to stay balanced.
void FishPopulation::releasePerceived() {
    for (FishStimulusRef& s : perceived)
        if (s->holders > 0) --s->holders;
    perceived.clear();
}

void FishPopulation::senseSectors() {
    for (double& a : sectorAttraction)
        a = 0.0;
    // Adds up attraction and repulsion by direction as seen from the present position. The list is
    // used up, so each perceived stimulus steers one decision only.
    for (const FishStimulusRef& s : perceived)
        sectorAttraction[fish_sector_of(x, y, s->x, s->y)] += stimulusValue(*s, true);
    releasePerceived();
    updatePikeHunt();
}

void FishPopulation::think() {
    const uint32_t now = fish_game_time();
    // Appetite comes back by one at a time, after more than 60 seconds of game time since the last
    // change, up to 15.
    if (appetite < 15 && now - appetiteTime > 60000) {
        ++appetite;
        appetiteTime = now;
    }
    // With a failed guard the population neither senses nor moves, and the quit flag is already
    // set.
    if (!guardCheckOrQuit()) return;
    lastThinkTime = now;
    senseSectors();
    FishPoint target;
    double speed = 1.0;
    // When chooseTarget returns false the roam under way goes on; moveTo would cut it off.
    if (chooseTarget(&target, &speed)) moveTo(speed, target);
}

bool FishPopulation::chooseTarget(FishPoint* p, double* speed) {
    if (!roaming) {
        if (roamFeedingArea(p, speed)) {
            roaming = true;
            return true;
        }
    } else {
        // A roam lasts until its move timer ends. The choice after it is an ordinary one, so two
        // roams never follow each other directly.
        if (g_gameTimer && moveTimers[0] && !g_gameTimer->isFinished(moveTimers[0])) return false;
        roaming = false;
    }
    *speed = 1.0;
    // The sector straight behind is made neutral, so that the school does not swing back and
    // forth. With heading 1 that is sector 5.
    if (heading >= 0) sectorAttraction[(heading + 4) % 8] = 0.0;
    int best = 0, worst = 0;
    for (int k = 1; k < 8; ++k) {
        if (sectorAttraction[k] > sectorAttraction[best]) best = k;
        if (sectorAttraction[k] < sectorAttraction[worst]) worst = k;
    }
    // All sectors equal: keep the heading three times in four, else wander.
    const bool allEqual = sectorAttraction[best] == sectorAttraction[worst];
    if (allEqual) {
        if (random_int(4) != 0)
            best = heading >= 0 ? heading : random_int(8);
        else
            best = random_int(8);
    }
    int chosen = -1;
    bool tryBest = true;
    int target = -1;
    // After two stays on the spot the school turns round, whatever the sectors say.
    if (stayCount >= 2) {
        target = heading >= 0 ? (heading + 4) % 8 : random_int(8);
        // Flight goes opposite the worst sector and comes before any attraction: worst 6 gives
        // target 2.
        stayCount = 0;
    } else if (sectorAttraction[worst] < -0.5) {
        target = (worst + 4) % 8;
    } else if (!allEqual && heading >= 0 &&
               sectorAttraction[best] - sectorAttraction[heading] < 0.4) {
        // Turning needs a clearly better sector; the wander drawn for equal
        // sectors stands.
        best = heading;
    }
    // With one step allowed, the two neighbouring sectors are tried as well. If the target is also
    // the best sector, a second try would be pointless; otherwise the best one still gets its
    // chance.
    if (target >= 0) {
        if (pickPointInSector(target, p, 1, 0) == 0) {
            chosen = target;
            tryBest = false;
        } else if (target == best) {
            tryBest = false;
        }
    }
    if (tryBest && pickPointInSector(best, p, 1, 0) == 0) chosen = best;
    // No water was found, so the school stays where it is. The raised stayCount leads to the turn
    // above after the second such stay.
    if (chosen < 0) {
        *p = FishPoint{x, y, depth};
        ++stayCount;
        heading = best;
        return true;
    }
    // A point outside the habitat is replaced by the present position, and stayCount 2 makes the
    // next choice turn back from this heading.
    if (!habitat.empty() && !habitat_contains(habitat.front(), p->x, p->y)) {
        *p = FishPoint{x, y, depth};
        stayCount = 2;
    }
    heading = chosen;
    return true;
}

// Finds a random water point in a sector and returns 0, or -1 if there is none. A distance of 0
// means a random one up to 1500. With steps above 0 the neighbours on both sides are tried,
// nearest first.
int FishPopulation::pickPointInSector(int32_t sector, FishPoint* p, int32_t steps,
                                      int32_t distance) {
    if (!lake || !lake->map) {
        *p = FishPoint{};
        return -1;
    }
    // Callers pass sector numbers outside 0 to 7 through k - i and k + i; -1 becomes 7 and 8
    // becomes 0.
    const int32_t k = ((sector % 8) + 8) % 8;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const double angle = (k * 45 + random_int(45)) * kPi / 180.0;
        const int32_t r = distance != 0 ? distance : random_int(1500);
        const double scaled = static_cast<int64_t>(speedFactor() * r);
        const int32_t px = static_cast<int32_t>(x + static_cast<int64_t>(std::cos(angle) * scaled));
        // The sine is subtracted because sectors count toward smaller y, as in fish_sector_of.
        const int32_t py = static_cast<int32_t>(y - static_cast<int64_t>(std::sin(angle) * scaled));
        if (lake->map->isWater(px, py)) {
            const int32_t water = lake->map->blockWaterDepth(px, py);
            // Water must be deeper than 30 to be entered; the depth to swim at is drawn within it.
            if (water > 30) {
                *p = FishPoint{px, py, random_int(water)};
                return 0;
            }
        }
    }
    // The neighbours are called with steps 0, so the recursion goes one level deep.
    for (int i = 1; i <= steps; ++i) {
        if (pickPointInSector(k - i, p, 0, distance) == 0) return 0;
        if (pickPointInSector(k + i, p, 0, distance) == 0) return 0;
    }
    return -1;
}

bool FishPopulation::roamFeedingArea(FishPoint* p, double* speed) {
    if (heading < 0 || !lake) return false;
    double relative;
    const FeedingArea* area = lake->feeding_area_at(x, y, species, &relative);
    if (!area) return false;
    // Strength 1 and radius 2000 give a distance of 400; if no point fits, 200 and then 100 are
    // tried. Strength 0 gives 0, so no roam.
    int32_t a = static_cast<int32_t>(area->strength * 0.1 * area->radius * 2);
    for (int i = 0; i < 3; ++i, a /= 2) {
        // A zero-length roam would make the school jump at once.
        if (a < 1) break;
        if (pickPointInSector(heading, p, 4, a) == 0 && inHabitat(p->x, p->y, p->depth)) {
            *speed = 1500.0 / a;
            return true;
        }
    }
    return false;
}

void FishPopulation::moveTo(double speed, const FishPoint& p) {
    if (!g_gameTimer) return;
    // The old timers go first, or two sets would drive the same position.
    for (TimerHandle& h : moveTimers) {
        g_gameTimer->remove(h);
        h = 0;
    }
    moveVector[0] = static_cast<double>(p.x) - x;
    moveVector[1] = static_cast<double>(p.y) - y;
    moveVector[2] = static_cast<double>(p.depth) - depth;
    // Speed 1 takes 50000 ms. A roam of 400 has speed 1500 / 400 = 3.75 and takes 13333 ms, so
    // short roams keep the same pace as a full move of 1500. A speed of 0 or less gives duration
    // 0.
    const double ms = speed > 0.0 ? 50000.0 / speed : 0.0;
    const int32_t duration = ms >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
    moveTimers[0] = g_gameTimer->addLocked(x, p.x, duration, &x, TIMER_KEEP);
    moveTimers[1] = g_gameTimer->addLocked(y, p.y, duration, &y, TIMER_KEEP);
    moveTimers[2] = g_gameTimer->addLocked(depth, p.depth, duration, &depth, TIMER_KEEP);
}

double FishPopulation::speedFactor() const {
    double a = 1.0;
    if (lake) {
        const int m = std::clamp(lake->month, 0, 7);
        // Activity 6 with month factor 0.5 gives 3, times 0.1 is 0.3; the result never exceeds 1.
        a = std::min(1.0, std::min(20.0, fish_activity(species, m, lake->hour, lake->day) *
                                             monthFactors[m]) *
                              0.1);
    }
    // Fright is tested before the pike's rest, so a frightened pike moves even when it is not
    // hunting. The mood is in thousandths, so -500 is half a unit.
    if (mood < -500) return 1.0;
    if (mood < 0) return 0.5;
    if (species == SPECIES_PIKE && !hunting) return 0.0;
    // The activity serves as a chance: at 0.3 about three calls in ten return full speed and the
    // others 0.15.
    return a > random_int(1000) * 0.001 ? 1.0 : a * 0.5;
}

void FishPopulation::updatePikeHunt() {
    if (species != SPECIES_PIKE || !g_gameTimer) return;
    // The timer drives no value; it only marks how long the present state lasts. A hunt takes 60
    // seconds, and rests last between 990 and 1010.
    if (huntTimer && !g_gameTimer->isFinished(huntTimer)) return;
    g_gameTimer->remove(huntTimer);
    huntTimer = 0;
    int32_t duration;
    if (hunting) {
        hunting = false;
        duration = 990000 + random_int(20000);
    } else {
        // An activity factor of 0.6 gives a chance of about 0.3 to begin a hunt; otherwise another
        // rest follows.
        const double p = std::min(1.0, 0.5 * activityFactor(nullptr));
        if (random_int(1000) * 0.001 <= p) {
            hunting = true;
            duration = 60000;
        } else {
            duration = 990000 + random_int(20000);
        }
    }
    huntTimer = g_gameTimer->addLocked(0, 0, duration, nullptr, TIMER_KEEP);
}

int FishPopulation::placeInitially() {
    // Only a missing lake or map gives -1; a search that finds no place still returns 0.
    if (!lake || !lake->map) return -1;
    if (habitat.empty()) {
        double best = -10.0;
        for (int i = 0; i < 20; ++i) {
            FishPoint p;
            if (lake->random_water_point(&p) != 0) break;
            FishStimulusRef g = lake->make_ground_stimulus(p.x, p.y);
            if (best <= g->strength) {
                const double v = stimulusValue(*g, false);
                x = p.x, y = p.y, depth = 200;
                best = v;
            }
        }
        return 0;
    }
    const HabitatShape& shape = habitat.front();
    double best = -10.0;
    bool found = false;
    for (int pass = 0; pass < 5; ++pass) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            FishPoint p;
            // When the shape gives no point, a random water point is used if it happens to lie
            // within the shape.
            if (habitat_random_point(shape, &p.x, &p.y) != 0) {
                if (lake->random_water_point(&p) != 0 || !habitat_contains(shape, p.x, p.y))
                    continue;
            }
            // Uses the same depth limit as pickPointInSector, so the school does not start where
            // it could not swim.
            if (!lake->map->isWater(p.x, p.y) || lake->map->blockWaterDepth(p.x, p.y) <= 30)
                continue;
            FishStimulusRef g = lake->make_ground_stimulus(p.x, p.y);
            if (best <= g->strength) {
                const double v = stimulusValue(*g, false);
                if (inHabitat(p.x, p.y, 200)) x = p.x, y = p.y, depth = 200;
                best = v;
                found = true;
            }
            // The first usable point ends the attempts, so each of the five passes weighs one
            // point at most.
            break;
        }
    }
    // With no usable water found, a point of the shape is taken without asking the map. If that
    // fails too, the position stays as it was.
    if (!found) {
        FishPoint p;
        if (habitat_random_point(shape, &p.x, &p.y) == 0 && inHabitat(p.x, p.y, 200)) {
            x = p.x, y = p.y, depth = 200;
        }
    }
    return 0;
}
