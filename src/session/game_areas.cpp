// The areas of an area game: planning them on the lake, taking them from the
// host, announcing a new one and the catch-time test of the bag filter.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/list.h"
#include "core/random.h"
#include "lake/lake.h"
#include "lake/start_area.h"
#include "lake/tackle_setup.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"

namespace {

constexpr int32_t SHORT_GAME_SECONDS = 600;
constexpr int32_t MEDIUM_GAME_SECONDS = 900;
constexpr int32_t SEGMENT_SECONDS = 600;
constexpr int32_t SHORT_SEGMENT_SECONDS = 300;
constexpr int32_t INNER_SIZE = 6000; // lake units
constexpr int32_t OUTER_SIZE = 10000;
constexpr int32_t CROWD_PARTICIPANTS = 15; // above this the areas grow
constexpr int32_t REACH = 80000;
constexpr int32_t LONG_REACH = 120000;
// After this many tries a candidate is taken whatever it is like.
constexpr int32_t STRICT_TRIES = 500;
constexpr int32_t BORDER_MARGIN = 3000;
constexpr int32_t FISH_SAMPLES = 20;
constexpr int32_t GOOD_SAMPLES_NEEDED = 4;
constexpr int32_t PROBE_SKILL_APPEAL = 100; // a computer fisherman of skill 10
constexpr double GOOD_BITE_ESTIMATE = 0.05;
constexpr int32_t GOOD_FISH_GRAMS = 20;
constexpr int32_t BAD_ESTIMATE_KIND = 2;
constexpr int32_t AI_EVENT_NEW_SPOT = 14;
// The corners of the square around its centre before the turn, in degrees.
constexpr int32_t CORNER_ANGLES[4] = {-135, -45, 45, 135};

struct Point {
    int32_t x = 0, z = 0;
};

double distance(Point a, Point b) {
    const double dx = static_cast<double>(a.x) - b.x, dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The start area's midpoint; the lake's middle when the game's start place
// is unknown to the lake.
Point start_centre(const lake& lk, int32_t startAreaIndex) {
    if (const StartArea* a = start_area_find(lk.startAreas, startAreaIndex, nullptr)) {
        Point p;
        start_area_centre(*a, &p.x, &p.z);
        return p;
    }
    return Point{lk.xExtent / 2, lk.yExtent / 2};
}

// A square of half-diagonal radius around the centre, turned by t degrees.
void shape_area(GameArea* area, Point centre, int32_t radius, int32_t turn) {
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(turn + CORNER_ANGLES[k]) * 3.1415927f / 180.0f;
        area->corners[k][0] = centre.x + static_cast<int32_t>(std::cos(a) * radius + 0.5f);
        area->corners[k][1] = centre.z + static_cast<int32_t>(std::sin(a) * radius + 0.5f);
    }
}

Point area_centre(const GameArea& area) {
    int64_t x = 0, z = 0;
    for (const auto& c : area.corners) {
        x += c[0];
        z += c[1];
    }
    return Point{static_cast<int32_t>(x / 4), static_cast<int32_t>(z / 4)};
}

bool near_border(const lake& lk, const GameArea& area) {
    for (const auto& c : area.corners)
        if (c[0] < BORDER_MARGIN || c[1] < BORDER_MARGIN || c[0] > lk.xExtent - BORDER_MARGIN ||
            c[1] > lk.yExtent - BORDER_MARGIN)
            return true;
    return false;
}

bool any_corner_on_water(const lake& lk, const GameArea& area) {
    for (const auto& c : area.corners)
        if (lk.is_water(c[0], c[1])) return true;
    return false;
}

// Samples of the area where the probe line would meet fish worth the walk.
int32_t good_fish_samples(lake& lk, const GameArea& area, TackleSetup& probe) {
    int32_t good = 0;
    for (int32_t i = 0; i < FISH_SAMPLES; ++i) {
        FishPoint p;
        if (lk.random_point_in_game_area(&p, area.corners) != 0) continue;
        probe.x = p.x;
        probe.y = p.y;
        probe.depth = lk.depth_at(p.x, p.y, false);
        BiteResult estimate;
        const double chance = lk.bite_chance_near(probe, &estimate);
        if (chance > GOOD_BITE_ESTIMATE && estimate.weight() > GOOD_FISH_GRAMS &&
            estimate.holeFit != BAD_ESTIMATE_KIND)
            ++good;
    }
    return good;
}

// A candidate centre: a water point between outer and reach units from the
// search centre, else anywhere on the lake's water, else (a lake without
// water) the start centre, so that a candidate always has a place.
Point draw_candidate(const lake& lk, Point search, int32_t outer, int32_t reach, Point fallback) {
    FishPoint p;
    if (lk.random_water_point_near(&p, search.x, search.z, outer, reach) == 0)
        return Point{p.x, p.y};
    if (lk.random_water_point(&p) == 0) return Point{p.x, p.y};
    return fallback;
}

} // namespace

bool Game::wasInAreaAt(int32_t x, int32_t z, double gameHour) {
    double hour = gameHour;
    if (hour < startHour) hour += 24.0;
    // The time of day runs six times as fast as the clock.
    const int32_t elapsed = static_cast<int32_t>((hour - startHour) * 3600.0 / 6.0 + 0.5);
    for (ListNode* n = areas.head->next; n != areas.tail; n = n->next) {
        const GameArea* a = static_cast<const GameArea*>(n->item);
        if (a->activeAt(elapsed) && a->contains(x, z)) return true;
    }
    return false;
}

int Game::planAreas() {
    lake* lk = boundLake;
    if (!lk) return -1;
    setAreas(nullptr);

    const int32_t length = defaultLength;
    int32_t count = 0, segment = SEGMENT_SECONDS;
    if (length <= SHORT_GAME_SECONDS) {
        count = 2;
        segment = SHORT_SEGMENT_SECONDS;
    } else if (length <= MEDIUM_GAME_SECONDS) {
        count = 2;
    } else {
        count = length / SEGMENT_SECONDS;
    }

    const Point startCentre = start_centre(*lk, startAreaIndex);
    Point previous = startCentre;

    int32_t inner = INNER_SIZE, outer = OUTER_SIZE;
    if (standings.count > CROWD_PARTICIPANTS) {
        const float grow = static_cast<float>(standings.count - CROWD_PARTICIPANTS) * 0.02f + 1.0f;
        inner = static_cast<int32_t>(static_cast<float>(inner) * grow);
        outer = static_cast<int32_t>(static_cast<float>(outer) * grow);
    }

    TackleSetup probe;
    probe.lure = nullptr;
    probe.baitClass = BAIT_CLASS_NONE;
    probe.reset();
    probe.fixedAppeal = PROBE_SKILL_APPEAL;

    int32_t start = 0;
    for (int32_t i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        int32_t reach = segment == SEGMENT_SECONDS && !last ? LONG_REACH : REACH;
        const Point search = i == 0 || last ? startCentre : previous;
        GameArea* area = new GameArea();
        area->start = start;
        area->end = std::min(start + segment, length);
        for (int32_t j = 1;; ++j) {
            if (j == 250 || j == 375) reach = static_cast<int32_t>(reach * 1.5);
            const Point candidate = draw_candidate(*lk, search, outer, reach, startCentre);
            if (j < STRICT_TRIES && distance(candidate, previous) < outer) continue;
            const int32_t radius = inner + (outer == inner ? 0 : random_int(outer - inner) / 2);
            shape_area(area, candidate, radius, random_int(90));
            if (j > STRICT_TRIES) break;
            if (near_border(*lk, *area) || !any_corner_on_water(*lk, *area)) continue;
            if (good_fish_samples(*lk, *area, probe) >= GOOD_SAMPLES_NEEDED) break;
        }
        areas.append(area);
        previous = area_centre(*area);
        start = area->end;
    }
    currentArea = areas.count > 0 ? static_cast<GameArea*>(areas.itemAt(0)) : nullptr;
    return 0;
}

void Game::setAreas(List* newAreas) {
    game_area_list_free(&areas);
    currentArea = nullptr;
    if (!newAreas) return;
    for (ListNode* n = newAreas->head->next; n != newAreas->tail; n = n->next)
        areas.append(new GameArea(*static_cast<const GameArea*>(n->item)));
    if (areas.count > 0) currentArea = static_cast<GameArea*>(areas.itemAt(0));
}

int32_t Game::receiveAreas(const uint8_t* body, size_t size) {
    List read;
    const int32_t n = plan_segments_read(body, size, &read);
    if (n < 0) return -1;
    setAreas(&read);
    game_area_list_free(&read);
    return n;
}

void Game::activateArea(bool notifyFishermen) {
    if (!currentArea) return;
    if (hud) hud->showNewArea(currentArea->durationMinutes());
    if (!notifyFishermen || relay_client()) return;
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next) {
        Player* p = static_cast<Player*>(n->item);
        if (!p->gone && p->person && p->person->controlKind == HUMAN_CONTROL_COMPUTER)
            p->person->post_ai_event(AI_EVENT_NEW_SPOT);
    }
}
