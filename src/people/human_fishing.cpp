// The fishing side of a human: control kinds, where a computer fisherman
// goes to fish, its per-frame tick, the ring of bites a host granted, and
// what happens to a landed, escaped or lure-stealing fish.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/app_locks.h"
#include "core/game_clock.h"
#include "core/random.h"
#include "core/version_number.h"
#include "lake/bite_curve.h"
#include "lake/fish_population.h"
#include "lake/lake.h"
#include "lake/route_task.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "people/people_hud.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "tackle/tackle_box.h"

namespace {

// Finds fishing spots for computer fishermen, turns their timers and moves into events, and
// settles what a bite becomes. choose_fishing_spot and choose_next_spot draw points, score them
// with the lake's bite chance and share ownTarget, which says whether the ordered spot or a search
// decides. ai_tick posts events to ai. Bites are kept in a ring of records that can be looked up
// by id, and add_catch, on_fish_got_away and on_lure_stolen each take such a record and tell the
// fish population about the result. A shown fish lives from show_caught_fish until
// update_shown_fish sees its timer finished.
constexpr double kPi = 3.14159265358979323846;

// Share (%) of the 4-inch auger for computer fishermen by game type 0..25;
// above 25 half.
const int32_t kSmallAugerShare[26] = {95,  95,  95,  60,  95, 20, 50, 0, 0,  100, 100, 0, 0,
                                      100, 100, 100, 100, 0,  0,  30, 0, 50, 70,  20,  0, 0};

// The result is compared with a draw from 0 to 99 in set_control: game type 3 gives 60, so draws 0
// to 59 choose the small drill. Types below 0 and above 25 never reach the table.
int32_t small_auger_share(int32_t type) {
    if (type < 0) return 95;
    return type <= 25 ? kSmallAugerShare[type] : 50;
}

// Later formulas depend on this range: skill times 10 has to fit into a byte, and 11 minus skill
// is used as a divisor that must not become 0.
int32_t clamp_skill(int32_t skill) {
    return std::clamp(skill, 0, 10);
}

double distance(double ax, double ay, double bx, double by) {
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

void clamp_to_lake(const lake* lk, int32_t* px, int32_t* py) {
    // The allowed range is 1500 to extent - 5500, so an extent of 20000 allows 1500 to 14500. On a
    // small lake the inner maximum keeps the upper bound from falling below 1500, and the point
    // ends at 1500.
    const int32_t w = lk->xExtent, h = lk->yExtent;
    *px = std::max(1500, std::min(*px, std::max(1500, w - 5500)));
    *py = std::max(1500, std::min(*py, std::max(1500, h - 5500)));
}

// The lake's population that the bite came from; null for a stray fish or
// an id the lake does not have (the population list may have changed).
FishPopulation* population_of(lake* lk, const HumanBiteRecord* r) {
    if (!lk || !r) return nullptr;
    const int32_t id = r->bite.populationId;
    if (id < 0 || static_cast<size_t>(id) >= lk->fish.populations.size()) return nullptr;
    return lk->fish.populations[static_cast<size_t>(id)].get();
}

// True just once per timer, because a finished one is removed and its handle cleared. Testing a
// timer therefore uses it up, and the caller has to act on the result.
bool timer_finished(TimerHandle& handle) {
    if (!handle || !g_gameTimer) return false;
    if (!g_gameTimer->isFinished(handle)) return false;
    g_gameTimer->remove(handle);
    handle = 0;
    return true;
}

bool is_walking_move(int32_t m) {
    return (m >= 0 && m <= 4) || m == 30 || m == 31;
}

} // namespace

// The weight from which a catch counts; 0 sets no limit. The bound itself counts, so species 4
// counts at 400 but not at 399. For species 12 the limit depends on the reporter's game version,
// and without a version there is none.
int32_t minimum_catch_weight(int32_t species, const char* reporterVersion) {
    switch (species) {
    case 4:
        return 400;
    case 6:
        return 650;
    case 10:
        return 650;
    case 11:
        return 175;
    case 12:
        return reporterVersion && version_compare(reporterVersion, "1.7.2") <= 0 ? 90 : 0;
    default:
        return 0;
    }
}

int32_t human::seconds_left() const {
    // The game clock runs in hundredths of a second. Without a game the large number keeps the
    // time checks from sending anybody home.
    return game ? game->clock / 100 : 1000000;
}

void human::post_ai_event(int32_t id) {
    // Events for other control kinds are dropped here, so callers can post without checking.
    if (controlKind != HUMAN_CONTROL_COMPUTER) return;
    ai.postEvent(new StateEvent(id));
}

int human::set_control(int32_t kind) {
    if (kind < 0 || kind > 2) return -1;
    controlKind = kind;
    // The drill is drawn only if the lake and the game are already set, so they have to be
    // assigned before this call.
    if (kind == HUMAN_CONTROL_COMPUTER && onLake && game)
        select_drill(random_int(100) < small_auger_share(game->gameType) ? 0 : 1, false);
    return 0;
}

int human::create_tackle_box(int32_t gameLengthSeconds) {
    delete tackle;
    tackle = new TackleBox();
    tackle->rollBaitAmounts(gameLengthSeconds);
    // The pause was computed from the drill of the deleted box and has to follow the new one.
    refresh_drill_pause();
    return 0;
}

namespace {

// The area of an area game that is active now; null in other games.
const GameArea* active_area(const PeopleGame* game) {
    return game && game->isAreaGame() ? game->currentArea : nullptr;
}

// A random candidate point of the game's waters, inside the active area in
// an area game; false for a failed draw.
bool random_candidate(lake* lk, const PeopleGame* game, int32_t* px, int32_t* py) {
    FishPoint p;
    const GameArea* area = active_area(game);
    if ((area ? lk->random_point_in_game_area(&p, area->corners) : lk->random_water_point(&p)) < 0)
        return false;
    *px = p.x;
    *py = p.y;
    return true;
}

// A heavier fish raises the chance by a tenth per 100 of weight. A chance of 0.2 with weight 500
// gives 0.30, or 0.27 when the weight is capped at 350. Zero and negative chances pass through
// unchanged, so weight cannot make a bad spot worse.
double score_of(double chance, const BiteResult& bite, double factor, bool capWeight) {
    if (chance <= 0) return chance;
    const double w = capWeight ? std::min(bite.weight(), 350) : bite.weight();
    return chance * (1 + w * 0.01 * 0.1) * factor;
}

} // namespace

// Returns 1 only when a route to the chosen spot was found. An ordered spot comes with ownTarget
// 0, and choose_next_spot then hands it out; with ownTarget 1 it searches by itself.
int human::choose_fishing_spot() {
    if (!onLake) return 0;
    targetX = x;
    targetY = y;
    if (specialCharacter == 1 || specialCharacter == 2) {
        int32_t sx, sy;
        if (find_free_spot_around(onLake->specialPointX, onLake->specialPointZ, 400, &sx, &sy) ||
            find_free_spot_around(onLake->specialPointX, onLake->specialPointZ, 800, &sx, &sy)) {
            orderedX = sx;
            orderedY = sy;
            ownTarget = 0;
            return 0;
        }
    }
    if (placeOrder == 3) {
        ownTarget = 1;
        return 0;
    }
    bool fog = game && game->weather.fog != 0;
    if (specialCharacter == 4) {
        fog = true;
        select_drill(0, false);
        // Set again here because select_drill leaves the speeds alone when the drill was already
        // the right one.
        set_drill_speeds(false);
    }
    const int32_t s = clamp_skill(skill);
    TackleSetup setup;
    setup.fixedAppeal = static_cast<uint8_t>(s * 10);
    // Better fishermen compare more spots: 7 candidates at skill 0, 17 at skill 10.
    int32_t candidates = s + 7;
    int32_t rejections = 1000;
    double best = -1e10;
    int32_t bestX = x, bestY = y;
    const int32_t third = seconds_left() / 3;
    // Draws that land on land or in the start area are no candidates; a
    // lake whose waters lie all inside the start area must still end.
    int32_t draws = 20000;
    while (candidates > 0 && draws-- > 0) {
        int32_t cx = 0, cy = 0;
        // A failed draw is no candidate: scoring it would score an unset point.
        if (!random_candidate(onLake, game, &cx, &cy)) {
            --candidates;
            continue;
        }
        clamp_to_lake(onLake, &cx, &cy);
        // A spot whose way home takes more than a third of the time left is refused, up to 1000
        // times. After that distant spots are accepted, so the search cannot starve late in a
        // game.
        if (rejections > 0 && walk_home_seconds(cx, cy) > third) {
            --rejections;
            continue;
        }
        // Tested after the clamping, which may have pushed the point onto land.
        if (!onLake->is_water(cx, cy)) continue;
        if (game && onLake->in_start_area(game->startAreaIndex, cx, cy)) continue;
        --candidates;
        const double d = distance(cx, cy, x, y);
        setup.reset();
        setup.x = cx;
        setup.y = cy;
        setup.depth = onLake->depth_at(cx, cy, false);
        BiteResult bite;
        const double c = onLake->bite_chance_near(setup, &bite);
        // The way costs 0.015 per full 20000 units, or per 8000 in fog. A spot 45000 away loses
        // 0.03 in clear weather and 0.075 in fog, while anything nearer than one step costs
        // nothing.
        const double a = c - std::trunc(std::trunc(d) / (fog ? 8000.0 : 20000.0)) * 0.015;
        // Without any bite chance the score is just the distance penalty, so the search still ends
        // with a spot when no candidate promises a fish.
        const double score = c > 0 ? score_of(a, bite, 1.0, true) : a;
        if (score > best) {
            best = score;
            bestX = cx;
            bestY = cy;
        }
    }
    orderedX = bestX;
    orderedY = bestY;
    delete_list_and_items(presetRoute);
    // The route begins at the start position, not at the place where the human stands now.
    presetRoute = onLake->find_route(RouteWaypoint{startX, startY, 0},
                                     RouteWaypoint{bestX, bestY, 0}, nullptr, 0);
    if (presetRoute && presetRoute->count > 0) {
        ownTarget = 0;
        return 1;
    }
    delete_list_and_items(presetRoute);
    presetRoute = nullptr;
    ownTarget = 1;
    return 0;
}

// Draws count samples around a centre and keeps the best. bestScore is input and output: a spot is
// written only if it beats the score passed in, so successive calls compete with each other and
// the outputs stay untouched otherwise.
bool human::sample_spots_around(int32_t cx, int32_t cy, int32_t inner, int32_t outer, int32_t count,
                                int32_t* outX, int32_t* outY, double* bestScore, double factor) {
    if (!onLake) return false;
    TackleSetup setup;
    setup.fixedAppeal = static_cast<uint8_t>(clamp_skill(skill) * 10);
    // Equal radii would leave no ring to draw from.
    const int32_t span = std::max(1, outer - inner);
    bool improved = false;
    for (int32_t c = 0; c < count; ++c) {
        for (int32_t draw = 0; draw < 79; ++draw) {
            // Both offsets lie in inner to inner + span - 1, and their parity chooses the side:
            // 1500 is added, 1501 subtracted. For 500 and 2000 the point is thus 500 to 1999 away
            // on each axis, which gives four corner squares and not a round ring.
            const int32_t dx = pv_rand() % span + inner;
            const int32_t dy = pv_rand() % span + inner;
            int32_t px = dx % 2 == 0 ? cx + dx : cx - dx;
            int32_t py = dy % 2 == 0 ? cy + dy : cy - dy;
            clamp_to_lake(onLake, &px, &py);
            if (!onLake->is_water(px, py) || onLake->is_shore(px, py)) continue;
            // Keeps clear of the depths below 30, which spot_ahead_is_shallow treats as too
            // shallow.
            if (onLake->depth_at(px, py, true) <= 30) continue;
            if (game && onLake->in_start_area(game->startAreaIndex, px, py)) continue;
            if (const GameArea* area = active_area(game); area && !area->contains(px, py)) continue;
            setup.reset();
            setup.x = px;
            setup.y = py;
            setup.depth = onLake->depth_at(px, py, false);
            BiteResult bite;
            const double chance = onLake->bite_chance_near(setup, &bite);
            const double score = score_of(chance, bite, factor, false);
            if (score > *bestScore) {
                *bestScore = score;
                *outX = px;
                *outY = py;
                improved = true;
            }
            // The first valid draw ends the sample whatever its score. A sample without one in 79
            // draws is given up.
            break;
        }
    }
    return improved;
}

int human::choose_next_spot(int32_t* outX, int32_t* outY) {
    if (!ownTarget) {
        *outX = orderedX;
        *outY = orderedY;
        return 0;
    }
    *outX = x;
    *outY = y;
    if (!onLake) return 0;
    bool teammateStep = true;
    if (specialCharacter == 1 || specialCharacter == 2) {
        // These characters return to the special point unless fewer than 480 seconds remain and a
        // one in ten draw comes up. If no free spot is found there, they search nearby without
        // looking at teammates.
        if (seconds_left() >= 480 || random_int(10) != 0) {
            teammateStep = false;
            int32_t sx, sy;
            if (find_free_spot_around(onLake->specialPointX, onLake->specialPointZ, 400, &sx,
                                      &sy) ||
                find_free_spot_around(onLake->specialPointX, onLake->specialPointZ, 800, &sx,
                                      &sy)) {
                *outX = sx;
                *outY = sy;
                return 0;
            }
        }
    }
    double best = -100;
    bool far = false;
    int32_t inner = 500, outer = 2000;
    // Near and far searches take turns: the counter goes from 0 to 1 after a near search, and the
    // next call resets it and looks 4000 to 10000 away. Place order 2 keeps the search near.
    if (spotAlternation > 0 && teammateStep && placeOrder != 2) {
        spotAlternation = 0;
        far = true;
        inner = 4000;
        outer = 10000;
        if (game && game->teamCaptain) {
            List mates;
            game->collectTeammates(&mates, this);
            const int32_t own = bag.counters[PUSSI_COUNTER_WEIGHT];
            for (int32_t i = 0; i < mates.count; ++i) {
                auto* mate = static_cast<human*>(mates.itemAt(i));
                if (!mate || mate == this || is_walking_move(mate->current_move())) continue;
                // Without a running timer the time is estimated from the skill: always 10000 at
                // skill 10, 20000 to 30000 at skill 0. Teammates at 30000 or more are passed over.
                const int32_t ran =
                    mate->moveOnTimer && g_gameTimer
                        ? g_gameTimer->elapsed(mate->moveOnTimer)
                        : (pv_rand() % (11 - clamp_skill(skill)) - clamp_skill(skill) + 20) * 1000;
                if (ran >= 30000) continue;
                // A teammate is worth the walk from beyond 10000 units and with more than one and
                // a half times the own weight: with 900 against 500, two thirds are 600 and it
                // qualifies. The distance lowers the scores found there, to 0.8 at 40000 units and
                // never below 0.3.
                const double d = distance(mate->x, mate->y, x, y);
                if (own < static_cast<int32_t>(mate->bag.counters[PUSSI_COUNTER_WEIGHT] * 2.0 /
                                               3.0) &&
                    d > 10000)
                    sample_spots_around(mate->x, mate->y, 1000, 3000, 7, outX, outY, &best,
                                        std::max(0.3, 1 - d * 0.0001 * 0.05));
            }
        }
    } else {
        ++spotAlternation;
    }
    sample_spots_around(x, y, inner, outer, clamp_skill(skill), outX, outY, &best, 1.0);
    // Reached when no sample was accepted, as at skill 0, where the count above is zero. The
    // nearest of up to five random points at least 500 away is taken, and the limit of 1000 draws
    // ends the loop on a lake that offers too few.
    if (best < 0) {
        double nearest = 1e18;
        for (int32_t found = 0, draws = 0; found < 5 && draws < 1000; ++draws) {
            int32_t cx, cy;
            if (!random_candidate(onLake, game, &cx, &cy)) {
                ++found;
                continue;
            }
            clamp_to_lake(onLake, &cx, &cy);
            if (!onLake->is_water(cx, cy)) continue;
            if (game && onLake->in_start_area(game->startAreaIndex, cx, cy)) continue;
            const double d = distance(cx, cy, x, y);
            if (d < 500) continue;
            ++found;
            if (d < nearest) {
                nearest = d;
                *outX = cx;
                *outY = cy;
            }
        }
    }
    if (hole >= 0) {
        const bool wide = (game && game->weather.fog) || specialCharacter == 4;
        const int32_t radius = far ? (wide ? 4000 : 3000) : (wide ? 2000 : 1000);
        int32_t hx, hy;
        // Reads hx and hy by reference, so it may be called only after nearest_hole has filled
        // them; the order of the conditions below ensures that.
        auto outsideArea = [&] {
            return game && game->isAreaGame() && game->currentArea &&
                   !game->currentArea->contains(hx, hy);
        };
        if (onLake->nearest_hole(*outX, *outY, radius, &hx, &hy) &&
            onLake->find_hole(hx, hy) != hole && !outsideArea()) {
            *outX = hx;
            *outY = hy;
        }
    }
    return 0;
}

// Tries ten random spots 100 to 599 units from the captain. It fails, leaving the outputs
// unchanged, when the captain is this human, is walking, has no qualified standing or is already
// within 1200 units.
bool human::spot_near_captain(int32_t* outX, int32_t* outY) {
    if (!game || !onLake) return false;
    human* captain = game->findHumanOfTeam(teamName);
    if (!captain || captain == this) return false;
    int32_t captainScore = 0;
    bool qualified = false;
    if (!game->participantStanding(captain, &captainScore, &qualified) || !qualified ||
        captain->is_walking_anim())
        return false;
    if (distance(captain->x, captain->y, x, y) <= 1200) return false;
    for (int32_t i = 0; i < 10; ++i) {
        const double a = random_int(360) * kPi / 180.0;
        const double d = 100 + random_int(500);
        const int32_t px = captain->x + static_cast<int32_t>(d * std::sin(a));
        const int32_t py = captain->y + static_cast<int32_t>(d * std::cos(a));
        if (onLake->is_free_spot(px, py, -1)) {
            *outX = px;
            *outY = py;
            return true;
        }
    }
    return false;
}

void human::ai_tick() {
    // At most one finished timer is handled per tick, in the order of this chain. The others stay
    // finished and are found by the following ticks, and the checks for going home and for a bite
    // wait for a tick without a timer event.
    bool timerEvent = true;
    if (timer_finished(moveOnTimer))
        post_ai_event(AI_EVENT_MOVE_ON_TIMER);
    else if (timer_finished(jigTimer))
        post_ai_event(AI_EVENT_JIG_TIMER);
    else if (timer_finished(waitTimer))
        post_ai_event(AI_EVENT_WAIT_TIMER);
    else if (timer_finished(stepTimer))
        post_ai_event(AI_EVENT_STEP_TIMER);
    else
        timerEvent = false;

    if (!timerEvent) {
        if (!timeWarning && game && seconds_left() < walk_home_seconds(x, y)) {
            // Set before posting, so the warning comes once although the condition stays true.
            timeWarning = 1;
            post_ai_event(AI_EVENT_TIME_TO_GO_HOME);
        } else if (timer_finished(biteTimer) && onLake) {
            TackleSetup setup;
            setup.fixedAppeal = static_cast<uint8_t>(clamp_skill(skill) * 10);
            setup.x = x;
            setup.y = y;
            setup.depth = onLake->depth_at(x, y, true);
            fishingDepth = setup.depth;
            setup.bigHole = bigHole;
            setup.lineClass = 20;
            biteResult = BiteResult();
            onLake->check_bite(setup, &biteResult);
            bool bite = biteResult.curve != nullptr && biteResult.species > 0;
            // In game types 11 and 12 a bite of any species but 26 is treated as no bite, and the
            // timer starts again.
            if (bite && game && (game->gameType == 11 || game->gameType == 12) &&
                biteResult.species != 26)
                bite = false;
            if (!bite) {
                if (g_gameTimer) biteTimer = g_gameTimer->add(0, 1000, 1000, nullptr, TIMER_KEEP);
            } else {
                // The strongest of skill + 1 random samples of the bite curve becomes the
                // percentage for hooking the fish: one sample at skill 0, eleven at skill 10. A
                // best pull of 60 hooks it for 60 of 100 remainders.
                int32_t f = 0;
                const int32_t samples = std::max(1, biteResult.curve->count);
                for (int32_t i = 0; i <= clamp_skill(skill); ++i)
                    f = std::max(f, biteResult.curve->pullAt(pv_rand() % samples));
                post_ai_event(pv_rand() % 100 < f ? AI_EVENT_FISH_ON : AI_EVENT_BITE_MISSED);
            }
        }
    }

    const int32_t m = current_move();
    if (m == 24 && !wasMove24) post_ai_event(AI_EVENT_FISHING_MOVE);
    if (m == 5 && !wasMove5) post_ai_event(AI_EVENT_STANDING_MOVE);
    if (m == 53 && !wasMove53) post_ai_event(AI_EVENT_MOVE_53);

    const uint8_t started = onLake ? onLake->playStarted : 0;
    if (started && !wasPlayStarted) {
        startSignalTime = g_gameTime.load();
        // A delay of 0 to 99 ticks of the game clock spreads the starts of the fishermen. -1 means
        // that no start is pending.
        startSignalDelay = random_int(100);
    }
    if (startSignalDelay >= 0 &&
        g_gameTime.load() - startSignalTime > static_cast<uint32_t>(startSignalDelay)) {
        post_ai_event(AI_EVENT_START);
        startSignalDelay = -1;
    }
}

// Overwrites the oldest record once the ring is full, so a returned pointer stays meaningful for
// just HUMAN_BITE_RING - 1 further bites. The record is cleared before roll, which would otherwise
// lose its values.
HumanBiteRecord* human::new_bite_record() {
    newestBite = (newestBite + 1) % HUMAN_BITE_RING;
    ++biteCounter;
    lastBiteTime = g_gameTime.load();
    HumanBiteRecord& r = bites[newestBite];
    r = HumanBiteRecord();
    r.roll();
    r.biteId = biteCounter;
    return &r;
}

// Looks at the newest record first. Null means that the id is negative or its record has been
// overwritten in the meantime.
HumanBiteRecord* human::find_bite_record(int32_t biteId) {
    if (biteId < 0) return nullptr;
    if (bites[newestBite].biteId == biteId) return &bites[newestBite];
    for (HumanBiteRecord& r : bites)
        if (r.biteId == biteId) return &r;
    return nullptr;
}

bool human::bite_record_is_catch(const HumanBiteRecord& r, int32_t reportedMs) {
    if (!r.bite.curve || r.timeDivisor == 0) return false;
    // Turns the reported time into a sample of the curve: with divisor 20 and offset 10, 1200 ms
    // give 60 - 10 = 50. Times outside the curve are no catch.
    const int32_t at = reportedMs / r.timeDivisor - r.startOffset;
    if (at < 0 || at >= BITE_CURVE_SAMPLES) return false;
    return r.bite.curve->pullAt(at) >= r.threshold;
}

// Books a landed fish and returns the score it added, 0 without a game or when the score did not
// rise. An underweight fish is still entered in the bag, but marked as not counting.
int32_t human::add_catch(HumanBiteRecord* r, const char* reporterVersion) {
    if (!r) return 0;
    lastCatchTime = g_gameTime.load();
    speak(&r->bite, 0, 0, 0, -1);
    FishPopulation* population = population_of(onLake, r);
    const bool populationFlag = population && population->fishLanded();
    const int32_t species = r->bite.species;
    const int32_t weight = r->bite.weight();
    if (relay_host()) relay_host()->sendHumanState(index(), species, weight);
    if (showCatch && !relay_client()) show_caught_fish(species, weight);
    const bool counts = weight >= minimum_catch_weight(species, reporterVersion);
    // The score before and after the catch: the gain is what the catch added.
    auto standing = [this] {
        int32_t score = 0;
        bool qualified = false;
        if (game && !game->participantStanding(this, &score, &qualified)) score = 0;
        return score;
    };
    // Has to be read before the bag changes, otherwise the gain would already be included.
    const int32_t before = standing();
    if (!game) {
        bag.add_catch(species, weight, counts);
    } else {
        const bool computer = controlKind == HUMAN_CONTROL_COMPUTER;
        CatchPosition where{r->catchX, r->catchY, r->catchDepth};
        // The tackle the fish took: the active rod's lure and bait.
        int32_t group = -1, index = -1, bait = -1, rod = -1;
        if (computer) {
            // Computer fishermen get zeros as their tackle, while a human without a tackle box
            // keeps -1 for none.
            group = index = bait = rod = 0;
        } else if (tackle) {
            group = tackle->activeLureGroup();
            index = tackle->activeLureIndex();
            bait = tackle->activeBaitNumber();
            rod = tackle->activeRod;
        }
        bag.add_entry(species, weight, game->seasonMonth, game->seasonDay, where, group, index,
                      bait, computer ? 0 : r->baitLife, rod, r->bite.populationId,
                      g_gameTime.load(), 0, counts, -1, -1, -1, -1, -1, game->hourOfDay);
    }
    if (announce && people_hud()) human_say(this, 3, species, weight);
    if (hole >= 0 && onLake) {
        if (species == 15 || species == 17 || species == 18 || species == 20 || species == 21 ||
            species == 29)
            if (LakeHole* record = onLake->hole_record(hole)) ++record->fishCount;
    }
    // The mark needs more than this weight: 470 leaves none, 471 does, and species 3 has the
    // higher limit.
    const int32_t markWeight = species == 3 ? 670 : 470;
    if (counts && weight > markWeight &&
        (populationFlag || (!relay_host() && !relay_client()) ||
         controlKind == HUMAN_CONTROL_COMPUTER))
        drop_fish_mark();
    if (!game) return 0;
    // Everybody counts in the standings of a running game.
    game->computeStandings(true, false);
    // Valid only after computeStandings has taken in the new catch. A rise from 1200 to 1550
    // returns 350, a fall returns 0.
    const int32_t after = standing();
    return after > before ? after - before : 0;
}

int human::on_fish_got_away(HumanBiteRecord* r) {
    if (people_hud() && announce) human_say(this, 7, -1, -1);
    speak(r ? &r->bite : nullptr, 1, 0, 0, -1);
    if (FishPopulation* population = population_of(onLake, r)) population->fishEscaped();
    return 0;
}

int human::on_lure_stolen(HumanBiteRecord* r) {
    // The record may be null; then the remark is still made, but no population hears of an escape.
    if (r) r->lureStolen = 1;
    if (people_hud() && announce) human_say(this, 8, -1, -1);
    // Nothing was caught: the remarks about a stolen lure fit no catch weight.
    speak(nullptr, 0, 1, 0, -1);
    if (FishPopulation* population = population_of(onLake, r)) population->fishEscaped();
    return 0;
}

void human::show_caught_fish(int32_t species, int32_t weight) {
    remove_shown_fish();
    shownSpecies = species;
    shownWeight = weight;
    if (fish_species_valid(species)) {
        {
            std::lock_guard<std::recursive_mutex> hold(g_objectLock);
            shownFish = new Hier_obj(g_fishSpecies[static_cast<size_t>(species)].modelPath);
        }
        shownFish->set_light_levels(0.5, 0.5);
        shownFish->show();
        shownFish->disable_lighting();
        // Invisible until update_shown_fish sets the real scale, so the model does not flash up at
        // a wrong size.
        shownFish->set_draw_scale(0.0f, 0.0f, false, 0.0f);
        shownFish->set_render_ready(true);
        if (Hier_moves* moves = shownFish->moves; moves && moves->moveCount > 0) {
            shownFish->pendingMove = 0;
            // The pose barely moves while it is shown.
            moves->timeScale[0] = moves->pendingTimeScale[0] = 1000.0f;
        }
        hier_anim_register(shownFish);
    }
    // Started even for an invalid species without a model, so update_shown_fish still clears the
    // state when the time is up.
    if (g_gameTimer) fishTimer = g_gameTimer->add(0, 1000, 10000, &fishTimerValue, TIMER_KEEP);
    if (shownFish && onLake) shownFishHandle = onLake->mov_add(nullptr, nullptr, shownFish, 0);
}

void shown_fish_scale(int32_t species, int32_t weight, int32_t timerValue, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    if (!fish_species_valid(species)) return;
    const FishSpecies& f = g_fishSpecies[static_cast<size_t>(species)];
    const int32_t n = std::min(f.classCount, FISH_SIZE_CLASSES);
    if (n <= 0) return;
    // Weights beyond the classes take the size of the lightest or heaviest one. A weight in a gap
    // between two classes matches none, and the zero scale set above remains.
    const double w = std::clamp(static_cast<double>(weight), f.classes[0].lowerWeight,
                                f.classes[n - 1].upperWeight);
    const FishSizeClass* c = nullptr;
    for (int32_t i = 0; i < n && !c; ++i)
        if (w >= f.classes[i].lowerWeight && w <= f.classes[i].upperWeight) c = &f.classes[i];
    if (!c) return;
    const double span = c->upperWeight - c->lowerWeight;
    // Position inside the class: 300 in a class from 200 to 600 gives 0.25, a quarter of the way
    // from the lower to the upper scale.
    const double t = span > 0 ? (w - c->lowerWeight) / span : 0.0;
    // Fades out over the last tenth of the show.
    const double fade = timerValue > 900 ? (1000 - timerValue) * 0.01 : 1.0;
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>((c->lowerScale[k] + (c->upperScale[k] - c->lowerScale[k]) * t) *
                                    SHOWN_FISH_LAKE_UNITS_PER_MM * fade);
}

void human::update_shown_fish() {
    if (!fishTimer) return;
    if (!g_gameTimer || g_gameTimer->isFinished(fishTimer)) {
        remove_shown_fish();
        return;
    }
    if (!shownFish) return;
    float scale[3];
    shown_fish_scale(shownSpecies, shownWeight, fishTimerValue, scale);
    shownFish->set_draw_scale(scale[0], scale[1], false, scale[2]);
    if (onLake && shownFishHandle >= 0) {
        const int32_t turn = static_cast<int32_t>(std::lround(onLake->cameraYaw / 10.0));
        onLake->mov_update(shownFishHandle, x, y, z + 400, 223, 90, turn);
    }
}

void human::drop_fish_mark() {
    // A client adds no mark of its own; the host places it and relays the position through
    // add_ice_mark.
    if (relay_client()) return;
    const int32_t side = random_int(2);
    const int32_t b = random_int(70);
    // The mark falls up to 69 degrees to either side of the heading, 150 to 219 units away. The
    // remainder can be negative, hence the correction that follows.
    int32_t direction = static_cast<int32_t>(side == 1 ? heading - b : heading + b) % 360;
    if (direction < 0) direction += 360;
    const double d = 150 + random_int(70);
    const int32_t angle = random_int(360);
    const double a = direction * kPi / 180.0;
    add_ice_mark(x + static_cast<int32_t>(std::sin(a) * d),
                 y + static_cast<int32_t>(std::cos(a) * d), angle);
}

void human::add_ice_mark(int32_t mx, int32_t my, int32_t angle) {
    if (!onLake) return;
    onLake->add_ice_object(mx, my, angle, 0, 180, ICE_BLOOD, true, nullptr);
    if (relay_host()) relay_host()->relayPlayerAction(index(), 31, 0, -1, mx, my, angle, -1);
}
