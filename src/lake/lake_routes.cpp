// Start spots, free-spot tests and route finding. Route searches run on
// route threads while the game thread adds and occupies holes and marks:
// every test that walks the areas' obstacle lists holds the lake's obstacle
// lock shared and walks the nodes without moving the lists' cursors.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/debug_log.h"
#include "core/geometry.h"
#include "core/random.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "lake/route_task.h"

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;
constexpr int32_t kBeamWidth = 10;
constexpr int32_t kStep = 800;
constexpr int32_t kMaxDepth = 300;
constexpr int32_t kRecent = 10;

int32_t rounded_distance(int64_t dx, int64_t dy) {
    return static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 0.5);
}

int64_t squared(int64_t dx, int64_t dy) {
    return dx * dx + dy * dy;
}

// A rounded distance below d is a squared distance below (d - 0.5)^2; the
// integer bounds spare the square roots of the score's nearness tests.
constexpr int64_t kStepRounded2 = 639201; // rounded distance < 800
constexpr int64_t kNearRecent2 = 6321;    // rounded distance < 80

RouteWaypoint* waypoint(int32_t x, int32_t y, int32_t flag = 0) {
    return new RouteWaypoint{x, y, flag};
}

RouteWaypoint* waypoint_at(List* list, int32_t index) {
    return static_cast<RouteWaypoint*>(list->itemAt(index));
}

void clear_waypoints(List* list) {
    while (list->count > 0)
        delete static_cast<RouteWaypoint*>(list->popBack());
}

// The first four areas whose bounds, widened by margin, hold one of the points.
int32_t areas_near(const lake& lk, int32_t margin, const int32_t* xs, const int32_t* ys,
                   int32_t points, int32_t out[4]) {
    int32_t n = 0;
    for (int32_t a = 0; a < lk.area_count() && n < 4; ++a) {
        const LakeArea& r = lk.areas[static_cast<size_t>(a)];
        for (int32_t p = 0; p < points; ++p) {
            if (r.x0 - margin < xs[p] && xs[p] <= r.x1 + margin && r.y0 - margin < ys[p] &&
                ys[p] <= r.y1 + margin) {
                out[n++] = a;
                break;
            }
        }
    }
    return n;
}

struct RouteNode {
    int32_t x = 0, y = 0;
    int32_t h = 0;
    int32_t score = 0; // -2 a node on the target
    RouteNode* parent = nullptr;
    int32_t depth = 0;
};

constexpr int32_t SCORE_ON_TARGET = -2;

// The turns a search step tries, left (0, 40 .. 160 degrees) and right
// (40 .. 160), worked out once.
struct TurnTable {
    TurnTable() {
        static const int32_t kAngles[2][5] = {{0, 40, 80, 120, 160}, {40, 80, 120, 160, -1}};
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 5; ++k) {
                const double a = kAngles[side][k] * kRadians;
                cos[side][k] = std::cos(a);
                sin[side][k] = std::sin(a);
            }
    }
    double cos[2][5], sin[2][5];
};

// One beam search: the nodes live until it ends.
class BeamSearch {
public:
    BeamSearch(lake& lk, ThreadTask* task, int32_t ignoreHole)
        : lk(lk), task(task), ignoreHole(ignoreHole) {}

    void run(int32_t sx, int32_t sy, int32_t tx, int32_t ty, List* out) {
        targetX = tx;
        targetY = ty;
        std::vector<RouteNode*> frontier{make(sx, sy, nullptr)};
        frontier[0]->h = rounded_distance(tx - sx, ty - sy);
        std::vector<RouteNode*> candidates;
        for (;;) {
            std::this_thread::yield();
            candidates.clear();
            if (!(task && task->stop)) {
                // One hold of the obstacle lock for the whole beam step.
                std::shared_lock<std::shared_mutex> guard(lk.obstacleLock);
                for (RouteNode* node : frontier)
                    expand(node, &candidates);
            }
            std::vector<RouteNode*> taken;
            std::vector<uint8_t> used(candidates.size(), 0);
            RouteNode* onTarget = nullptr;
            while (static_cast<int32_t>(taken.size()) < kBeamWidth && !onTarget) {
                int32_t best = -1;
                for (size_t i = 0; i < candidates.size(); ++i) {
                    if (used[i]) continue;
                    if (candidates[i]->score == SCORE_ON_TARGET) {
                        onTarget = candidates[i];
                        break;
                    }
                    if (best < 0 || candidates[i]->score > candidates[best]->score)
                        best = static_cast<int32_t>(i);
                }
                if (onTarget || best < 0) break;
                used[static_cast<size_t>(best)] = 1;
                taken.push_back(candidates[static_cast<size_t>(best)]);
            }
            if (onTarget) {
                for (RouteNode* n = onTarget; n; n = n->parent)
                    out->pushFront(waypoint(n->x, n->y));
                return;
            }
            if (taken.empty()) return;
            frontier = taken;
        }
    }

private:
    RouteNode* make(int32_t x, int32_t y, RouteNode* parent) {
        RouteNode* n = &nodes.emplace_back();
        n->x = x;
        n->y = y;
        n->parent = parent;
        n->depth = parent ? parent->depth + 1 : 0;
        return n;
    }

    void add_candidate(RouteNode* from, int32_t x, int32_t y, std::vector<RouteNode*>* out) {
        RouteNode* c = make(x, y, from);
        c->h = rounded_distance(targetX - x, targetY - y);
        int32_t n = 300 + static_cast<int32_t>(0.5375 * (from->h - c->h));
        if (from->parent && squared(x - from->parent->x, y - from->parent->y) < kStepRounded2)
            n = 270 + static_cast<int32_t>(0.5375 * (from->h - c->h));
        for (int32_t i = 0; i < recentCount; ++i)
            if (squared(x - recentX[i], y - recentY[i]) < kNearRecent2) n -= 50;
        c->score = from->score + std::max(n, 0);
        if (recentCount == kRecent) {
            for (int32_t i = 1; i < kRecent; ++i) {
                recentX[i - 1] = recentX[i];
                recentY[i - 1] = recentY[i];
            }
            --recentCount;
        }
        recentX[recentCount] = x;
        recentY[recentCount] = y;
        ++recentCount;
        out->push_back(c);
    }

    void expand(RouteNode* node, std::vector<RouteNode*>* out) {
        if (node->depth >= kMaxDepth) return;
        const int64_t tdx = targetX - node->x, tdy = targetY - node->y;
        if (tdx * tdx + tdy * tdy < static_cast<int64_t>(kStep) * kStep &&
            lk.segment_is_clear_locked(node->x, node->y, targetX, targetY, ignoreHole)) {
            RouteNode* c = make(targetX, targetY, node);
            c->score = SCORE_ON_TARGET;
            out->push_back(c);
            return;
        }
        const double length = std::sqrt(static_cast<double>(tdx * tdx + tdy * tdy));
        if (length <= 0.0) return;
        const double dx = tdx * kStep / length, dy = tdy * kStep / length;
        static const int32_t kSideAngles[2] = {5, 4};
        static const TurnTable turns;
        int32_t next[2] = {0, 0};
        int32_t side = 0, found = 0;
        while (found < 5) {
            if (next[side] >= kSideAngles[side]) {
                if (next[side ^ 1] >= kSideAngles[side ^ 1]) break;
                side ^= 1;
                continue;
            }
            bool hit = false;
            while (next[side] < kSideAngles[side]) {
                const int32_t k = next[side]++;
                const double c = turns.cos[side][k], s = turns.sin[side][k];
                const double px = side == 0 ? dx * c - dy * s : dx * c + dy * s;
                const double py = side == 0 ? dy * c + dx * s : dy * c - dx * s;
                const int32_t x = node->x + static_cast<int32_t>(px + 0.5);
                const int32_t y = node->y + static_cast<int32_t>(py + 0.5);
                if (lk.segment_is_clear_locked(node->x, node->y, x, y, ignoreHole)) {
                    add_candidate(node, x, y, out);
                    ++found;
                    hit = true;
                    break;
                }
            }
            (void)hit;
            side ^= 1;
        }
    }

    lake& lk;
    ThreadTask* task;
    int32_t ignoreHole;
    int32_t targetX = 0, targetY = 0;
    std::deque<RouteNode> nodes; // grows in blocks; a node never moves
    int32_t recentX[kRecent] = {}, recentY[kRecent] = {};
    int32_t recentCount = 0;
};

void smooth(lake& lk, List* route, int32_t ignoreHole) {
    if (route->count < 3) return;
    for (int32_t i = 1; i < route->count - 1; ++i) {
        while (i + 1 < route->count) {
            const RouteWaypoint* a = waypoint_at(route, i - 1);
            const RouteWaypoint* b = waypoint_at(route, i + 1);
            if (!lk.segment_is_clear(a->x, a->y, b->x, b->y, ignoreHole)) break;
            delete waypoint_at(route, i);
            route->removeAt(i);
        }
    }
}

bool stopped(const ThreadTask* task) {
    return task && task->stop;
}

void drop_route(void* list) {
    delete_list_and_items(static_cast<List*>(list));
}

// Argument word of a detour search's answer (a waypoint list).
constexpr int32_t DETOUR_ARG_ROUTE = 9;

// The point of a route task's argument words x (at word) and y (the next).
RouteWaypoint route_task_point(const ThreadTask* task, int32_t word) {
    return {static_cast<int32_t>(task->arg(word)), static_cast<int32_t>(task->arg(word + 1)), 0};
}

// A detour search on a thread of its own: the sub-route from the detour
// point (from) to the target, kind 1.
int32_t detour_task_body(ThreadTask* task) {
    auto* lk = reinterpret_cast<lake*>(task->arg(ROUTE_ARG_LAKE));
    const RouteWaypoint from = route_task_point(task, ROUTE_ARG_FROM_X);
    const RouteWaypoint to = route_task_point(task, ROUTE_ARG_TO_X);
    task->args[DETOUR_ARG_ROUTE] = reinterpret_cast<intptr_t>(lk->find_route(from, to, task, 1));
    return 0;
}

// An escape search on a thread of its own: the smoothed beam search from
// the escape spot (from) to the target, no hole ignored.
int32_t escape_task_body(ThreadTask* task) {
    auto* lk = reinterpret_cast<lake*>(task->arg(ROUTE_ARG_LAKE));
    auto* route = new List;
    const RouteWaypoint from = route_task_point(task, ROUTE_ARG_FROM_X);
    const RouteWaypoint to = route_task_point(task, ROUTE_ARG_TO_X);
    BeamSearch(*lk, task, NO_HOLE).run(from.x, from.y, to.x, to.y, route);
    smooth(*lk, route, NO_HOLE);
    task->args[DETOUR_ARG_ROUTE] = reinterpret_cast<intptr_t>(route);
    return 0;
}

// A search of a route task's own started on its own thread: the task's
// arguments with from and to replaced; null when the thread does not start.
std::unique_ptr<ThreadTask> start_side_search(ThreadTask::Body body, lake* lk,
                                              const ThreadTask* owner, RouteWaypoint from,
                                              RouteWaypoint to) {
    auto search = std::make_unique<ThreadTask>(body);
    search->seedRandom = 0;
    if (owner) std::copy_n(owner->args, 10, search->args);
    search->args[ROUTE_ARG_LAKE] = reinterpret_cast<intptr_t>(lk);
    search->args[ROUTE_ARG_FROM_X] = from.x;
    search->args[ROUTE_ARG_FROM_Y] = from.y;
    search->args[ROUTE_ARG_TO_X] = to.x;
    search->args[ROUTE_ARG_TO_Y] = to.y;
    search->args[ROUTE_ARG_DETOUR] = 0;
    search->args[DETOUR_ARG_ROUTE] = 0;
    if (search->start() != 0) return nullptr;
    return search;
}

// Waits for a side search, passing the route task's stop request on; its
// route (the caller owns it).
List* wait_side_search(ThreadTask* search, const ThreadTask* owner) {
    while (!search->waitDone(1, 1))
        if (owner && owner->stop) search->stop = 1;
    return reinterpret_cast<List*>(search->args[DETOUR_ARG_ROUTE]);
}

// Stops the side searches and frees what they found.
void drop_side_searches(std::unique_ptr<ThreadTask>* searches, int32_t n, const ThreadTask* owner) {
    for (int32_t k = 0; k < n; ++k)
        if (searches[k]) searches[k]->stop = 1;
    for (int32_t k = 0; k < n; ++k)
        if (searches[k]) delete_list_and_items(wait_side_search(searches[k].get(), owner));
}

} // namespace

int32_t start_area_max_id(const lake* lk) {
    int32_t best = 0;
    for (const StartArea& a : lk->startAreas)
        best = std::max<int32_t>(best, a.id);
    return best;
}

bool lake::start_area_centre(int32_t place, LakePoint* out) {
    const StartArea* area = start_area_find(startAreas, place, nullptr);
    if (!area) {
        out->x = out->y = 0;
        return false;
    }
    int32_t x = 0, y = 0;
    ::start_area_centre(*area, &x, &y);
    out->x = x;
    out->y = y;
    return true;
}

bool lake_start_area_centre(int32_t place, int32_t* x, int32_t* y) {
    *x = *y = 0;
    LakePoint p;
    if (!g_lake || !g_lake->start_area_centre(place, &p)) return false;
    *x = p.x;
    *y = p.y;
    return true;
}

int lake::random_start_spot(int32_t place, LakePoint* out, int32_t* heading) {
    const StartArea* area = start_area_find(startAreas, place, nullptr);
    if (!area) {
        out->x = std::min(random_int(1000), 999);
        out->y = std::min(random_int(1000), 999);
        return 0;
    }
    int32_t x = 0, y = 0;
    bool found = false;
    for (int tries = 0; tries < 1000 && !found; ++tries) {
        if (area->kind != START_AREA_RECTANGLE) {
            double u = 0.0, v = 0.0;
            random_point_in_unit_disc(&u, &v);
            x = (area->x0 + area->x1) / 2 -
                static_cast<int32_t>((area->x1 - area->x0) * (u * -0.6) * 0.5);
            y = (area->y0 + area->y1) / 2 -
                static_cast<int32_t>((area->y1 - area->y0) * (v * -0.6) * 0.5);
        } else {
            const int32_t w = area->x1 - area->x0, h = area->y1 - area->y0;
            const int32_t X0 = area->x0 + static_cast<int32_t>(startSpotFractions[0] * w);
            const int32_t X1 = area->x0 + static_cast<int32_t>(startSpotFractions[1] * w);
            const int32_t Y0 = area->y0 + static_cast<int32_t>(startSpotFractions[2] * h);
            const int32_t Y1 = area->y0 + static_cast<int32_t>(startSpotFractions[3] * h);
            const int32_t dx = X1 - X0, dy = Y1 - Y0;
            const int32_t rx = dx ? random_int(dx) : 0, ry = dy ? random_int(dy) : 0;
            x = static_cast<int32_t>(X0 + static_cast<int32_t>(rx * 0.6) + dx * 0.2);
            y = static_cast<int32_t>(Y0 + static_cast<int32_t>(ry * 0.6) + dy * 0.2);
        }
        found = !(area->onIce == 0 && is_water(x, y)) && is_free_spot(x, y, NO_HOLE);
    }
    out->x = x;
    out->y = y;
    if (!found) {
        char line[80];
        std::snprintf(line, sizeof line, "%s\n",
                      "Error: 1000 tries to find space from start area!!");
        debug_log_write(line);
        return 0;
    }
    if (!heading) return 0;
    for (int32_t ring = 1; ring <= 9; ++ring) {
        int32_t start = -1, end = -1;
        for (int32_t a = 0; a < 360 && end < 0; a += 10) {
            const int32_t px = x + static_cast<int32_t>(1000 * ring * std::sin(a * kRadians));
            const int32_t py = y + static_cast<int32_t>(1000 * ring * std::cos(a * kRadians));
            const bool water = is_water(px, py) != 0;
            if (start < 0 && water)
                start = a;
            else if (start >= 0 && !water)
                end = a;
        }
        if (start < 0) continue;
        if (end < 0) end = 360;
        *heading = start + random_int(end - start);
        return 0;
    }
    return 0;
}

// Walks the footprint triangles (corners in lake units) of the placed
// objects and the occupied holes (but the ignored one) of the listed areas,
// with the obstacle lock held; true as soon as a test hits. An object whose
// footprint bounds (lake units) the box test turns down cannot be hit and
// its triangles are not walked; only holes with holeMinX < x < holeMaxX
// are handed to the hole test (the others cannot hit).
template <class BoxTest, class TriangleTest, class HoleTest>
bool lake::obstacle_hit(const int32_t* near, int32_t n, int32_t ignoreHole, int32_t holeMinX,
                        int32_t holeMaxX, BoxTest box, TriangleTest triangle, HoleTest hole) {
    for (int32_t k = 0; k < n; ++k) {
        const LakeAreaLists& lists = areaLists[static_cast<size_t>(near[k])];
        for (ListNode* node = lists.placedObjects.head->next; node != lists.placedObjects.tail;
             node = node->next) {
            const auto* o = static_cast<const objinfo*>(node->item);
            if (o->footprintEntry < 0 ||
                o->footprintEntry >= static_cast<int32_t>(footprints.size()))
                continue;
            const FootprintEntry& f = footprints[static_cast<size_t>(o->footprintEntry)];
            if (f.triangles.empty() || !box(int64_t{o->x} + f.box[0], int64_t{o->y} + f.box[1],
                                            int64_t{o->x} + f.box[2], int64_t{o->y} + f.box[3]))
                continue;
            for (const FootprintTriangle& t : f.triangles) {
                const int32_t c[3][2] = {{o->x + t.p[0][0], o->y + t.p[0][1]},
                                         {o->x + t.p[1][0], o->y + t.p[1][1]},
                                         {o->x + t.p[2][0], o->y + t.p[2][1]}};
                if (triangle(c)) return true;
            }
        }
        const auto& spots = lists.occupiedHoles;
        for (auto h =
                 std::upper_bound(spots.begin(), spots.end(), holeMinX,
                                  [](int32_t x, const LakeHoleSpot&spot) { return x < spot.x; });
             h != spots.end() && h->x < holeMaxX; ++h)
            if (h->handle != ignoreHole && hole(*h)) return true;
    }
    return false;
}

bool lake::is_free_spot(int32_t x, int32_t y, int32_t ignoreHole) {
    int32_t near[4];
    const int32_t n = areas_near(*this, 1000, &x, &y, 1, near);
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    // A hole 300 units away or more along x is not within 300 units.
    return !obstacle_hit(
        near, n, ignoreHole, x - 300, x + 300,
        [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
            return x0 <= x && x <= x1 && y0 <= y && y <= y1;
        },
        [&](const int32_t(*c)[2]) {
            return point_in_triangle(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], x, y);
        },
        [&](const LakeHoleSpot& h) {
            const int64_t dx = h.x - x, dy = h.y - y;
            return dx * dx + dy * dy < 90000;
        });
}

bool lake::segment_is_clear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ignoreHole) {
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    return segment_is_clear_locked(x0, y0, x1, y1, ignoreHole);
}

bool lake::segment_is_clear_locked(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   int32_t ignoreHole) {
    const int32_t xs[2] = {x0, x1}, ys[2] = {y0, y1};
    int32_t near[4];
    const int32_t n = areas_near(*this, 2000, xs, ys, 2, near);
    const int32_t minX = std::min(x0, x1), maxX = std::max(x0, x1);
    const int32_t minY = std::min(y0, y1), maxY = std::max(y0, y1);
    return !obstacle_hit(
        near, n, ignoreHole, minX - 200, maxX + 200,
        // An edge whose bounds miss the segment's is never crossed, and every
        // edge lies within the footprint's bounds.
        [&](int64_t bx0, int64_t by0, int64_t bx1, int64_t by1) {
            return bx0 <= maxX && minX <= bx1 && by0 <= maxY && minY <= by1;
        },
        [&](const int32_t(*c)[2]) {
            for (int e = 0; e < 3; ++e) {
                const int f = (e + 1) % 3;
                if (segments_intersect(x0, y0, x1, y1, c[e][0], c[e][1], c[f][0], c[f][1]))
                    return true;
            }
            return false;
        },
        [&](const LakeHoleSpot& h) {
            // The same box point_near_segment starts with, tested here first
            // because most holes lie far from the segment.
            if (!(minX - 200 < h.x && h.x < maxX + 200 && minY - 200 < h.y && h.y < maxY + 200))
                return false;
            return point_near_segment(x0, y0, x1, y1, h.x, h.y);
        });
}

int lake::find_free_spot_near(int32_t x, int32_t y, int32_t* outX, int32_t* outY,
                              int32_t ignoreHole, int32_t startDistance) {
    int32_t from = startDistance < 0 ? 100 : startDistance;
    const int32_t hole = find_hole(x, y);
    if (hole != NO_HOLE && !hole_occupied(hole)) from = 600;
    const int32_t r = random_int(4);
    for (int32_t d = from; d < 10000; d += 200) {
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t dir = (r + i) % 4;
            const int32_t cx = dir == 0 ? x + d : dir == 2 ? x - d : x;
            const int32_t cy = dir == 1 ? y - d : dir == 3 ? y + d : y;
            if (is_free_spot(cx, cy, ignoreHole)) {
                *outX = cx;
                *outY = cy;
                return 0;
            }
        }
    }
    return -1;
}

bool lake::nearest_hole(int32_t x, int32_t y, int32_t radius, int32_t* outX, int32_t* outY) {
    int32_t near[4];
    const int32_t n = areas_near(*this, 1000, &x, &y, 1, near);
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    const int64_t limit = static_cast<int64_t>(radius) * radius;
    int64_t best = limit;
    bool found = false;
    for (int32_t k = 0; k < n; ++k) {
        const List& holes = areaLists[static_cast<size_t>(near[k])].holes;
        for (ListNode* node = holes.head->next; node != holes.tail; node = node->next) {
            const auto* h = static_cast<const LakeHole*>(node->item);
            if (h->occupied) continue;
            const int64_t dx = h->x - x, dy = h->y - y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                *outX = h->x;
                *outY = h->y;
                found = true;
            }
        }
    }
    return found;
}

List* lake::find_route(RouteWaypoint start, RouteWaypoint target, ThreadTask* task, int kind) {
    auto* result = new List;
    const int32_t ignore = task ? static_cast<int32_t>(task->arg(ROUTE_ARG_IGNORE_HOLE)) : NO_HOLE;
    if (stopped(task) || !is_free_spot(target.x, target.y, ignore)) return result;

    if (kind != 2 && is_free_spot(start.x, start.y, ignore)) {
        BeamSearch(*this, task, ignore).run(start.x, start.y, target.x, target.y, result);
        const int64_t dx = target.x - start.x, dy = target.y - start.y;
        if (result->count == 0 && task && task->args[ROUTE_ARG_DETOUR] &&
            dx * dx + dy * dy < 15000LL * 15000LL) {
            task->args[ROUTE_ARG_DETOUR] = 0;
            // The six detour searches do not depend on each other: those
            // from a free detour point run side by side on threads of their
            // own, and the first route in direction order is taken, as one
            // search after the other would take it. A detour point that is
            // not free (its search draws random escape spots) or whose thread
            // does not start is searched here in its turn.
            RouteWaypoint detours[6];
            bool clear[6];
            std::unique_ptr<ThreadTask> searches[6];
            for (int32_t k = 0; k < 6; ++k) {
                const double a = 60 * k * kRadians;
                RouteWaypoint& d = detours[k];
                d = {start.x + static_cast<int32_t>(1500 * std::sin(a)),
                     start.y + static_cast<int32_t>(1500 * std::cos(a)), 0};
                clear[k] = segment_is_clear(start.x, start.y, d.x, d.y, NO_HOLE);
                if (clear[k] && is_free_spot(d.x, d.y, ignore))
                    searches[k] = start_side_search(detour_task_body, this, task, d, target);
            }
            bool found = false;
            for (int32_t k = 0; k < 6; ++k) {
                if (!clear[k]) continue;
                List* sub = nullptr;
                if (searches[k]) {
                    if (found) searches[k]->stop = 1;
                    sub = wait_side_search(searches[k].get(), task);
                    if (!sub) continue;
                    if (found) {
                        delete_list_and_items(sub);
                        continue;
                    }
                } else if (found) {
                    continue;
                } else {
                    sub = find_route(detours[k], target, task, 1);
                }
                if (sub->count > 0) {
                    // Later searches are not needed any more.
                    for (int32_t j = k + 1; j < 6; ++j)
                        if (searches[j]) searches[j]->stop = 1;
                    found = true;
                    result->append(waypoint(start.x, start.y));
                    // The sub-route starts at the detour point.
                    while (sub->count > 0) {
                        result->append(sub->itemAt(0));
                        sub->removeAt(0);
                    }
                    delete sub;
                    continue;
                }
                delete_list_and_items(sub);
            }
        }
        smooth(*this, result, ignore);
        if (kind == 1 || result->count > 0 || stopped(task)) return result;
        // No route: a walker that can move is told so; one boxed in is led
        // out the way a blocked start is.
        int32_t inRow = 0;
        for (int32_t k = 0; k < 16; ++k) {
            const double a = 22.5 * k * kRadians;
            const RouteWaypoint p{start.x + static_cast<int32_t>(500 * std::sin(a)),
                                  start.y + static_cast<int32_t>(500 * std::cos(a)), 0};
            List* probe = find_route(start, p, task, 1);
            inRow = probe->count > 0 ? inRow + 1 : 0;
            delete_list_and_items(probe);
            if (inRow >= 2 || stopped(task)) return result;
        }
        delete_list_and_items(result);
        return find_route(start, target, task, 2);
    }

    // The escape spots ring out 50 units further each time. Six at a time
    // are drawn here in order, their searches run side by side on threads
    // of their own, and the first route in ring order is taken; the random
    // draws go back to where the one-by-one search would have left them.
    constexpr int32_t kSideBySide = 6;
    for (int32_t g = 50; g <= 1050 && !stopped(task);) {
        RouteWaypoint spots[kSideBySide];
        uint32_t drawsAfter[kSideBySide];
        bool none[kSideBySide] = {};
        std::unique_ptr<ThreadTask> searches[kSideBySide];
        int32_t n = 0;
        while (n < kSideBySide && g <= 1050) {
            none[n] = find_free_spot_near(start.x, start.y, &spots[n].x, &spots[n].y, ignore,
                                          (kind == 2 ? 800 : 100) + g) != 0;
            drawsAfter[n] = pv_rand_state();
            g += 50;
            if (none[n++]) break;
            searches[n - 1] = start_side_search(escape_task_body, this, task, spots[n - 1], target);
        }
        for (int32_t k = 0; k < n; ++k) {
            List* route = nullptr;
            if (!none[k]) {
                if (searches[k]) {
                    route = wait_side_search(searches[k].get(), task);
                    searches[k].reset();
                } else {
                    route = new List;
                    BeamSearch(*this, task, NO_HOLE)
                        .run(spots[k].x, spots[k].y, target.x, target.y, route);
                    smooth(*this, route, NO_HOLE);
                }
                if (route && route->count == 0) {
                    delete_list_and_items(route);
                    continue;
                }
            }
            drop_side_searches(searches + k + 1, n - k - 1, task);
            pv_srand(drawsAfter[k]);
            if (none[k]) {
                result->append(waypoint(start.x, start.y));
                result->append(waypoint(target.x, target.y));
                return result;
            }
            delete result;
            waypoint_at(route, 0)->flag = 1;
            route->pushFront(waypoint(start.x, start.y));
            return route;
        }
    }
    return result;
}

void delete_list_and_items(List* list) {
    if (!list) return;
    clear_waypoints(list);
    delete list;
}

void route_post_answer(lake* from, int32_t requester, int32_t tag, List* waypoints) {
    auto* answer = new RouterMessage;
    answer->target() = requester;
    answer->type() = ROUTE_MSG_ANSWER;
    answer->words[3] = tag;
    answer->words[4] = 0;
    answer->pointer = waypoints;
    answer->dropPointer = drop_route;
    from->post(answer);
}

int32_t route_task_body(ThreadTask* task) {
    auto* lk = reinterpret_cast<lake*>(task->arg(ROUTE_ARG_LAKE));
    const RouteWaypoint from = route_task_point(task, ROUTE_ARG_FROM_X);
    const RouteWaypoint to = route_task_point(task, ROUTE_ARG_TO_X);
    List* route = lk->find_route(from, to, task, 0);
    if (route->count == 0 || task->stop) {
        delete_list_and_items(route);
        route = nullptr;
    }
    route_post_answer(lk, static_cast<int32_t>(task->arg(ROUTE_ARG_REQUESTER)),
                      static_cast<int32_t>(task->arg(ROUTE_ARG_TAG)), route);
    auto* done = new RouterMessage;
    done->target() = ROUTER_ID_LAKE;
    done->type() = ROUTE_MSG_TASK_DONE;
    done->pointer = task;
    lk->post(done);
    return 0;
}

ThreadTask* route_task_create(lake* target, const int32_t request[8]) {
    ThreadTask* task = ThreadTask::initWithArg(route_task_body, reinterpret_cast<intptr_t>(target));
    for (int i = 0; i < 8; ++i)
        task->args[i + 1] = request[i];
    return task;
}
