// The crow's planners: the segment simulation every plan is checked with,
// the walk of an idle bird, the hop aside and the flight with its landing.
#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "lake/lake.h"
#include "people/animal_route_record.h"
#include "people/bird.h"
#include "people/human.h"
#include "render/hier_obj.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// The crow's moves.
constexpr int32_t MOVE_IDLE = 0, MOVE_HOP = 1, MOVE_WALK_START = 2, MOVE_WALK = 3, MOVE_STOP = 5,
                  MOVE_FLY = 6, MOVE_GLIDE = 7, MOVE_SINK = 8, MOVE_DESCEND = 9, MOVE_CLIMB_1 = 11,
                  MOVE_CLIMB_2 = 12, MOVE_LANDING = 13, MOVE_TOUCHDOWN = 14, MOVE_PECK = 15,
                  MOVE_TAKE_OFF = 16, MOVE_FLUTTER = 17, MOVE_KEEP = -1;

// Walking.
constexpr float WALK_SPEED = 50.0f;
constexpr float FLUTTER_SPEED = 350.0f;
// Far below any real sinking speed. At 20 units down per 20 ms step, the simulation's clamp to the
// land height then makes the bird follow the terrain.
constexpr float ON_THE_GROUND = -1000.0f; // a vertical speed that keeps the bird down
constexpr int32_t GOAL_RADIUS = 2500;
constexpr float NEAR_GOAL = 300.0f;
constexpr float WALK_CLEAR_DISTANCE = 200.0f;
constexpr float HOP_TURN = 80.0f;
constexpr int32_t HOP_FIRST_MS = 200;

// Flying.
constexpr float FLIGHT_CLEAR_DISTANCE = 700.0f;
// Each climb attempt starts again from the end of the take-off, and each is slower and steeper
// than the one before.
constexpr int32_t CLIMB_ATTEMPTS = 6;
constexpr float CLIMB_SPEED = 2200.0f;
constexpr float CLIMB_RISE = 300.0f;
constexpr float FLIGHT_ACCELERATION = 500.0f;
constexpr float FLIGHT_LIMIT = 1250.0f;
constexpr int32_t CRUISE_SEGMENTS = 99;
constexpr float BORDER_FROM = 0.2f, BORDER_TO = 0.8f;
constexpr float SINK_ACCELERATION = -125.0f;
constexpr float SINK_SPEED = -300.0f;
// Each descent segment eases down to this and levels out at its end, so
// that a few of them bring the bird to the ground.
constexpr float DESCENT_SPEED = -150.0f;
// bird_descent_speed has half of this built in as its factor 50, so the two must change together.
constexpr float GLIDE_SLOWING = -100.0f;
constexpr int32_t GLIDE_TO_HOLE_MS = 1000;
constexpr int32_t SINK_TO_HOLE_EXTRA_MS = 2000;
constexpr float LANDING_LIMIT = 250.0f;
constexpr float LANDING_SINK = -100.0f;
constexpr float TOUCHDOWN_BRAKE = -5000.0f;

// Landing holes.
constexpr double HOLE_SHORT_OF = 300.0;
// The smallest gap between two rings of probes. Since nearest_hole searches 2500 units around each
// probe, closer rings would mostly look at the same holes.
constexpr double PROBE_MIN_STEP = 3000.0;
constexpr int32_t HOLE_PEOPLE_RADIUS = 2300;
constexpr int32_t PROBE_OFFSETS[5] = {0, 30, -30, 60, -60};

// Heading in degrees from the first point to the second, in -180..180. The simulation turns
// linearly from startHeading to endHeading, so planners pass this through heading_near before
// using it as an end heading; otherwise the bird could turn the long way round.
float direction(float fromX, float fromY, float toX, float toY) {
    return static_cast<float>(
        std::atan2(static_cast<double>(toY) - fromY, static_cast<double>(toX) - fromX) / kDegrees);
}

float ahead_x(float x, float h, float d) {
    return x + static_cast<float>(std::cos(h * kDegrees)) * d;
}
float ahead_y(float y, float h, float d) {
    return y + static_cast<float>(std::sin(h * kDegrees)) * d;
}

void keep_on_ground(AnimalRouteRecord* r) {
    r->verticalStart = r->verticalMiddle = r->verticalEnd = ON_THE_GROUND;
}

void set_vertical(AnimalRouteRecord* r, float start, float middle, float end) {
    r->verticalStart = start;
    r->verticalMiddle = middle;
    r->verticalEnd = end;
}

float distance(float ax, float ay, float bx, float by) {
    return static_cast<float>(
        std::hypot(static_cast<double>(ax) - bx, static_cast<double>(ay) - by));
}

// Calls fn(start, length) for the simulation's steps of a segment of total
// ms: 20 ms steps starting at 0, 20, ... up to 20 x floor(total / 20), then
// a step of total mod 20 starting at total when that is not 0. fn returns
// false to stop.
template <class Fn> void for_each_segment_step(int32_t total, Fn fn) {
    // A total of 50 gives 20 ms steps at 0, 20 and 40, then one of 10 ms at 50. A total of 0 still
    // gives one step at 0, so fn runs at least once.
    const int32_t lastFull = total / SEGMENT_STEP_MS * SEGMENT_STEP_MS;
    for (int32_t t = 0; t <= lastFull; t += SEGMENT_STEP_MS)
        if (!fn(t, SEGMENT_STEP_MS)) return;
    if (total % SEGMENT_STEP_MS) fn(total, total % SEGMENT_STEP_MS);
}

} // namespace

// With t the time in seconds, the ground covered is d - 300 = s t - 50 t^2, and the height lost
// gives t = -z / v. Putting the second into the first leaves a v^2 + s v + c = 0, with a and c as
// below. For d = 1300, z = 100 and s = 450, a is 10 and c is 5000, the roots are -25 and -20, and
// the result is -25 units/s for 4000 ms.
bool bird_descent_speed(double d, double z, double s, float* verticalSpeed, float* descentMs) {
    // Written as a negated comparison so that a NaN height is refused too; the discriminant and v
    // are tested the same way.
    if (!(z > 0) || !std::isfinite(d) || !std::isfinite(s)) return false;
    const double a = (d - HOLE_SHORT_OF) / z, c = 50.0 * z;
    if (a == 0) return false;
    const double discriminant = s * s - 4 * a * c;
    if (!(discriminant >= 0)) return false;
    const double root = std::sqrt(discriminant);
    // The lower root is the quicker descent. In the example above it arrives after 4 s, before the
    // slowing has used up the speed at 4.5 s, while the other root would arrive at 5 s.
    const double v = std::min((-s - root) / (2 * a), (-s + root) / (2 * a));
    if (!(v < 0) || !std::isfinite(v)) return false;
    const double t = -z / v * 1000.0;
    // Descents of more than an hour count as none, which also keeps the time well within int32_t
    // when planFlight rounds it into a duration.
    if (!std::isfinite(t) || t > 3600000.0) return false;
    if (verticalSpeed) *verticalSpeed = static_cast<float>(v);
    if (descentMs) *descentMs = static_cast<float>(t);
    return true;
}

int32_t Bird::moveLength(int32_t move) const {
    return model && model->moves ? model->moves->scaled_length(move) : 0;
}

float Bird::escapeHeading() const {
    human* nearest = game ? game->nearestHuman(roundedX(), roundedY(), nullptr) : nullptr;
    if (!nearest) return heading;
    return direction(static_cast<float>(nearest->x), static_cast<float>(nearest->y), x, y);
}

// The end fields start equal to the start fields, so the segment does not turn unless the planner
// sets another endHeading. The caller owns the record until it is appended to the route.
AnimalRouteRecord* Bird::segmentFromHere() const {
    auto* r = new AnimalRouteRecord(nullptr);
    r->startX = r->endX = x;
    r->startY = r->endY = y;
    r->startZ = r->endZ = z;
    r->startHeading = r->endHeading = heading;
    return r;
}

// Works only on the record and local copies, so planners can try a segment and drop it without
// moving the bird. It overwrites the end fields, including the endHeading that was asked for, and
// may shorten the duration; a caller that wants to simulate again with the same aim must save the
// heading first.
int32_t Bird::simulateSegment(AnimalRouteRecord* r, bool landingCheck) const {
    const int32_t total = std::max(0, r->duration);
    float px = r->startX, py = r->startY, pz = r->startZ;
    // Without a duration there is no time to spread the turn over, so the end heading applies at
    // once.
    float h = total > 0 ? r->startHeading : r->endHeading;
    float s = r->startSpeed, acc = r->acceleration;
    const float turn =
        total > 0 ? (r->endHeading - r->startHeading) / static_cast<float>(total) : 0.0f;
    float previousGround = 0;
    int32_t result = SEGMENT_ENDS;
    auto ground_at = [&](float gx, float gy) {
        return onLake && onLake->map ? static_cast<float>(onLake->map->landHeightAt(
                                           animal_round(gx), animal_round(gy)))
                                     : 0.0f;
    };
    for_each_segment_step(total, [&](int32_t t, int32_t step) {
        // The vertical speed runs in two straight halves, from start to middle and from middle to
        // end. With 300, 400, 300 it is 350 a quarter of the way, 400 halfway and 350 again at
        // three quarters.
        const float f = total > 0 ? static_cast<float>(t) / static_cast<float>(total) : 1.0f;
        float v;
        if (f >= 1.0f)
            v = r->verticalEnd;
        else if (f < 0.5f)
            v = r->verticalStart + (r->verticalMiddle - r->verticalStart) * f * 2;
        else
            v = r->verticalMiddle + (r->verticalEnd - r->verticalMiddle) * (f - 0.5f) * 2;
        const float dt = static_cast<float>(step) / 1000.0f;
        s += acc * dt;
        // A negative speedLimit means no limit. Reaching the limit, or 0 below, also ends the
        // acceleration, and endAcceleration then reports 0.
        if (r->speedLimit >= 0 && s > r->speedLimit) {
            s = r->speedLimit;
            acc = 0;
        }
        if (s < 0) {
            s = 0;
            acc = 0;
        }
        h += turn * static_cast<float>(step);
        const float zBefore = pz;
        px = ahead_x(px, h, s * dt);
        py = ahead_y(py, h, s * dt);
        pz = std::max(0.0f, pz + v * dt);
        const float groundNow = ground_at(px, py);
        pz = std::max(pz, groundNow);
        // Coming down means ending a step on the ground after starting it above the ground height
        // of the step before, so a bird that slides along the terrain does not land again at every
        // step.
        if (landingCheck && pz <= groundNow && zBefore > previousGround) {
            // Cuts the segment to the start of the step that touched down. The loop runs on its
            // own copy of the duration, so changing the record here does not disturb it.
            r->duration = t;
            result = onLake && !onLake->is_free_spot(animal_round(px), animal_round(py), -1)
                         ? SEGMENT_BLOCKED
                         : SEGMENT_LANDS;
            return false;
        }
        previousGround = groundNow;
        return true;
    });
    // Only segments simulated without the landing check need a free end spot. With the check, one
    // that ends in the air may be over anything, and one that comes down was judged above.
    if (result == SEGMENT_ENDS && !landingCheck && onLake &&
        !onLake->is_free_spot(animal_round(px), animal_round(py), -1))
        result = SEGMENT_BLOCKED;
    r->endX = px;
    r->endY = py;
    r->endZ = pz;
    r->endHeading = h;
    r->endSpeed = s;
    r->endAcceleration = acc;
    return result;
}

float Bird::clearDirection(float px, float py, float h, float d) const {
    if (!onLake) return h;
    // The asked heading comes first, so the bird turns only when it must. The halfway point is
    // tested as well, because a free far point alone could lie behind an obstacle.
    for (float c : {h, h - 100.0f, h + 100.0f, h - 45.0f}) {
        const bool far = onLake->is_free_spot(animal_round(ahead_x(px, c, d)),
                                              animal_round(ahead_y(py, c, d)), -1);
        const bool half = onLake->is_free_spot(animal_round(ahead_x(px, c, d / 2)),
                                               animal_round(ahead_y(py, c, d / 2)), -1);
        if (far && half) return c;
    }
    // No candidate was clear. The result looks the same as success, so callers must be able to
    // live with a blocked heading.
    return h;
}

// ---- walking ----

bool Bird::planWalk() {
    animal_route_list_free(&route);
    int32_t goalX = 0, goalY = 0;
    // Once the bird is near a hole it stops seeking one and strolls at random, until a hop or a
    // flight clears nearHole.
    const bool goal = !nearHole && onLake &&
                      onLake->nearest_hole(roundedX(), roundedY(), GOAL_RADIUS, &goalX, &goalY);
    // Without a goal the bird turns by -90 to 89 degrees from its present heading; with one it
    // aims at the hole, off by -20 to 19 degrees.
    float wanted = heading + static_cast<float>(random_int(180) - 90);
    if (goal)
        wanted =
            heading_near(direction(x, y, static_cast<float>(goalX), static_cast<float>(goalY)) +
                             static_cast<float>(random_int(40) - 20),
                         heading);

    // Simulates the segment; one that ends blocked turns to a clear heading
    // and is simulated again.
    auto turn_clear = [&](AnimalRouteRecord* r) {
        const float meant = r->endHeading; // the simulation overwrites it
        if (simulateSegment(r, false) != SEGMENT_BLOCKED) return;
        // The second result is ignored and the segment is kept either way. That is why planWalk
        // cannot fail: its first walking segment goes into the route even when no heading is
        // clear.
        r->endHeading = clearDirection(r->startX, r->startY, meant, WALK_CLEAR_DISTANCE);
        simulateSegment(r, false);
    };
    // A continuing segment kept unless it ends blocked.
    auto keep_unless_blocked = [&](AnimalRouteRecord* r) {
        if (simulateSegment(r, false) == SEGMENT_BLOCKED) {
            // The record is not in the route yet, so freeing the route would not reach it.
            delete r;
            return false;
        }
        route.append(r);
        return true;
    };

    AnimalRouteRecord* previous = nullptr;
    // One walk in ten starts with a flutter: a short segment on the spot, then a fast one that
    // makes the turn.
    if (random_int(10) == 0) {
        AnimalRouteRecord* flutter = segmentFromHere();
        flutter->move = MOVE_FLUTTER;
        flutter->duration = HOP_FIRST_MS;
        flutter->startSpeed = flutter->speedLimit = flutter->acceleration = 0;
        keep_on_ground(flutter);
        simulateSegment(flutter, false);
        route.append(flutter);
        auto* jump = new AnimalRouteRecord(flutter);
        jump->move = MOVE_KEEP;
        jump->startSpeed = jump->speedLimit = FLUTTER_SPEED;
        jump->endHeading = wanted;
        // The first segment's 200 ms are taken off, so both together last two or three whole
        // flutter moves. With a move of 500 ms, 2 x 500 - 200 = 800 ms follow the first 200.
        jump->duration = (2 + random_int(2)) * moveLength(MOVE_FLUTTER) - HOP_FIRST_MS;
        keep_on_ground(jump);
        turn_clear(jump);
        route.append(jump);
        previous = jump;
    }
    auto* walk = previous ? new AnimalRouteRecord(previous) : segmentFromHere();
    walk->move = MOVE_WALK_START;
    walk->startSpeed = walk->speedLimit = WALK_SPEED;
    walk->endHeading = wanted;
    // The start move plus two or four lengths of the walk move. With 400 ms and 1000 ms that is
    // 2400 or 4400 ms.
    walk->duration = (1 + random_int(2)) * 2 * moveLength(MOVE_WALK) + moveLength(MOVE_WALK_START);
    keep_on_ground(walk);
    turn_clear(walk);
    route.append(walk);
    previous = walk;

    if (random_int(2) == 0) {
        auto* further = new AnimalRouteRecord(previous);
        further->move = MOVE_KEEP;
        further->startSpeed = further->speedLimit = WALK_SPEED;
        further->duration = (1 + random_int(4)) * 2 * moveLength(MOVE_WALK);
        keep_on_ground(further);
        // The walk so far is already a usable route, so a blocked continuation just ends it here.
        // The same holds for the stop below.
        if (!keep_unless_blocked(further)) return true;
        previous = further;
        // Judged by the simulated end point, so nearHole is set while planning, before the bird
        // has walked there. goalX and goalY mean something only when goal is true, hence the order
        // of the test.
        if (goal && distance(further->endX, further->endY, static_cast<float>(goalX),
                             static_cast<float>(goalY)) < NEAR_GOAL)
            nearHole = 1;
    }
    auto* stop = new AnimalRouteRecord(previous);
    stop->move = MOVE_STOP;
    stop->duration = moveLength(MOVE_STOP);
    stop->startSpeed = stop->speedLimit = WALK_SPEED;
    keep_on_ground(stop);
    if (!keep_unless_blocked(stop)) return true;
    previous = stop;
    if (random_int(2) == 0) {
        auto* peck = new AnimalRouteRecord(previous);
        peck->move = MOVE_PECK;
        peck->duration = moveLength(MOVE_PECK);
        peck->startSpeed = 0;
        keep_on_ground(peck);
        // A dropped peck has been deleted, so previous must stay on the stop segment for the rest
        // to continue from.
        if (keep_unless_blocked(peck)) previous = peck;
    }
    if (random_int(2) == 0) {
        auto* rest = new AnimalRouteRecord(previous);
        rest->move = MOVE_KEEP;
        rest->duration = moveLength(MOVE_IDLE);
        rest->startSpeed = 0;
        keep_on_ground(rest);
        keep_unless_blocked(rest);
    }
    return true;
}

bool Bird::tryIdleAction() {
    planWalk();
    sendRoute();
    return true;
}

// ---- the hop aside ----

void Bird::planHop(float toHeading) {
    animal_route_list_free(&route);
    nearHole = 0;
    AnimalRouteRecord* hop = segmentFromHere();
    hop->endHeading = toHeading;
    hop->move = MOVE_HOP;
    hop->duration = HOP_FIRST_MS;
    hop->startSpeed = 0;
    simulateSegment(hop, false);
    route.append(hop);
    auto* rest = new AnimalRouteRecord(hop);
    rest->move = MOVE_KEEP;
    rest->duration = std::max(0, moveLength(MOVE_HOP) - HOP_FIRST_MS);
    simulateSegment(rest, false);
    route.append(rest);
}

// Hops sideways, 80 degrees to either side of the way straight out, choosing the side that needs
// the smaller turn. A bird heading 0 with an escape heading of 90 compares 10 with 170 and takes
// 10; a tie goes to the first side. A bird in the air or touching down keeps its route and returns
// -1.
int32_t Bird::onFarScare() {
    const int32_t m = currentMove();
    if (flying || bird_move_flies(m) || m == MOVE_TOUCHDOWN) return -1;
    const float escape = escapeHeading();
    const float left = heading_near(escape - HOP_TURN, heading);
    const float right = heading_near(escape + HOP_TURN, heading);
    planHop(std::fabs(left - heading) <= std::fabs(right - heading) ? left : right);
    sendRoute();
    dropSegmentTimer();
    return ANIMAL_STATE_ID_GO_ROUTE;
}

// ---- the flight ----

int32_t Bird::onNearScare() {
    // Unlike onFarScare, this does not refuse a bird merely because its move is the touchdown.
    if (flying || bird_move_flies(currentMove())) return -1;
    const float escape = clearDirection(x, y, escapeHeading(), FLIGHT_CLEAR_DISTANCE);
    // A failed plan leaves the route empty, so nothing is sent and the bird decides on its next
    // action instead.
    if (!planFlight(escape)) return ANIMAL_STATE_ID_DECIDE_ACTION;
    sendRoute();
    dropSegmentTimer();
    return ANIMAL_STATE_ID_GO_ROUTE;
}

// Probes rings ahead of the bird at the distances that a descent of 20 down to 10 degrees would
// reach, and takes the first hole that passes every test, not the best one. From a height of 1000
// the range is about 2747 to 5671, so the 3000 step leaves one ring; from 2000 there are two, at
// about 5495 and 8495.
bool Bird::findLandingHole(float height, float h, float px, float py, float glideSpeed,
                           LandingHole* out) const {
    if (!onLake || !(height > 0)) return false;
    const double nearest = height / std::tan(20.0 * kDegrees);
    const double farthest = height / std::tan(10.0 * kDegrees);
    const double step = std::max((farthest - nearest) / 4.0, PROBE_MIN_STEP);
    for (double d = nearest; d < farthest; d += step) {
        // Straight ahead is tried first, then 30 and 60 degrees to each side, which favours holes
        // that need little turning.
        for (int32_t offset : PROBE_OFFSETS) {
            const float ph = h + static_cast<float>(offset);
            const float probeX = ahead_x(px, ph, static_cast<float>(d));
            const float probeY = ahead_y(py, ph, static_cast<float>(d));
            int32_t hx = 0, hy = 0;
            if (!onLake->nearest_hole(animal_round(probeX), animal_round(probeY), GOAL_RADIUS, &hx,
                                      &hy))
                continue;
            const LakeHole* record = onLake->hole_record(onLake->find_hole(hx, hy));
            if (!record || record->fishCount < 1) continue;
            const double away = distance(px, py, static_cast<float>(hx), static_cast<float>(hy));
            // The hole can lie up to 2500 units from the probe and so nearer to the bird than the
            // ring; one nearer than the 20 degree line would need too steep a descent.
            if (away <= nearest) continue;
            // The radius equals the distance at which a person makes the bird hop aside, so it
            // does not pick a hole where it would be disturbed at once.
            int32_t people = 0;
            if (game && game->nearestHuman(hx, hy, &people) && people <= HOLE_PEOPLE_RADIUS)
                continue;
            LandingHole found;
            // A descent the glide cannot fly counts as no hole.
            if (!bird_descent_speed(away, height, glideSpeed, &found.verticalSpeed,
                                    &found.descentMs))
                continue;
            found.x = hx;
            found.y = hy;
            found.distance = static_cast<float>(away);
            if (out) *out = found;
            return true;
        }
    }
    return false;
}

// Builds the flight in stages: take-off, climb, then cruising segments, each followed by an
// attempt to glide and sink to the ground. Each new segment continues from previous, the last one
// accepted. Success is returned only through land, so a route that is kept ends on the ground.
bool Bird::planFlight(float escape) {
    animal_route_list_free(&route);
    nearHole = 0;
    AnimalRouteRecord* takeOff = segmentFromHere();
    takeOff->endHeading = heading_near(escape, heading);
    takeOff->move = MOVE_TAKE_OFF;
    takeOff->duration = moveLength(MOVE_TAKE_OFF);
    takeOff->startSpeed = 0;
    simulateSegment(takeOff, false);
    route.append(takeOff);

    AnimalRouteRecord* previous = nullptr;
    for (int32_t i = 0; i < CLIMB_ATTEMPTS && !previous; ++i) {
        auto* climb = new AnimalRouteRecord(takeOff);
        climb->duration = moveLength(MOVE_CLIMB_1) + moveLength(MOVE_CLIMB_2);
        climb->acceleration = FLIGHT_ACCELERATION;
        climb->speedLimit = FLIGHT_LIMIT;
        climb->move = MOVE_KEEP;
        // The attempts start at 550, 275, 183 units/s and so on down to about 92, while the rise
        // grows from 75 to 450 units/s in steps of 75.
        climb->startSpeed = CLIMB_SPEED / static_cast<float>(i + 1) / 4.0f;
        const float rise = CLIMB_RISE * static_cast<float>(i + 1) / 4.0f;
        set_vertical(climb, rise, rise, rise);
        // Coming down at all, even on a free spot, fails the climb; only one still in the air at
        // its end will do.
        if (simulateSegment(climb, true) == SEGMENT_ENDS) {
            route.append(climb);
            previous = climb;
        } else {
            delete climb;
        }
    }
    // The take-off is already in the route and must go with it, or the bird would be left with
    // half a flight.
    if (!previous) {
        animal_route_list_free(&route);
        return false;
    }

    const float width = onLake ? static_cast<float>(onLake->xExtent) : 0.0f;
    const float height = onLake ? static_cast<float>(onLake->yExtent) : 0.0f;
    // The heading towards the lake's middle while the bird is near its
    // border; false elsewhere.
    auto steering = [&](const AnimalRouteRecord* from, float* out) {
        if (!onLake) return false;
        const float fx = from->endX, fy = from->endY;
        // On a lake 10000 units wide, x from 2000 to 8000 needs no steering; y is tested the same
        // way against the height.
        if (fx >= width * BORDER_FROM && fx <= width * BORDER_TO && fy >= height * BORDER_FROM &&
            fy <= height * BORDER_TO)
            return false;
        *out = heading_near(direction(fx, fy, width / 2, height / 2) +
                                static_cast<float>(random_int(20) - 10),
                            from->endHeading);
        return true;
    };
    // Called once a segment has come down on a free spot. It returns true so that the planner can
    // return its result directly.
    auto land = [&](AnimalRouteRecord* from) {
        auto* landing = new AnimalRouteRecord(from);
        landing->acceleration = 0;
        landing->speedLimit = LANDING_LIMIT;
        set_vertical(landing, LANDING_SINK, LANDING_SINK, LANDING_SINK);
        landing->duration = moveLength(MOVE_LANDING);
        simulateSegment(landing, false);
        landing->move = MOVE_LANDING;
        route.append(landing);
        auto* touchdown = new AnimalRouteRecord(landing);
        // Takes 100 units/s off in each 20 ms step, so from the limit of 250 the bird stands still
        // after three steps.
        touchdown->acceleration = TOUCHDOWN_BRAKE;
        touchdown->speedLimit = LANDING_LIMIT;
        set_vertical(touchdown, LANDING_SINK, LANDING_SINK, LANDING_SINK);
        touchdown->move = MOVE_KEEP;
        touchdown->duration = moveLength(MOVE_TOUCHDOWN);
        simulateSegment(touchdown, false);
        route.append(touchdown);
        return true;
    };

    // Simulates a flight segment with the landing check and counts it; one
    // that comes down where it cannot land is dropped, any other taken.
    int32_t added = 0;
    auto fly = [&](AnimalRouteRecord* s) {
        const int32_t result = simulateSegment(s, true);
        // Dropped segments count too, which guarantees that the loop ends even when every attempt
        // is blocked.
        ++added;
        if (result == SEGMENT_BLOCKED) {
            // After this the caller must not touch the segment. previous still points to the last
            // accepted one, from which the next attempt starts.
            delete s;
        } else {
            route.append(s);
            previous = s;
        }
        return result;
    };
    bool descending = false;
    while (added < CRUISE_SEGMENTS) {
        float steer = 0;
        const bool steered = steering(previous, &steer);
        auto* segment = new AnimalRouteRecord(previous);
        segment->acceleration = FLIGHT_ACCELERATION;
        if (steered) segment->endHeading = steer;
        if (!descending) {
            segment->move = MOVE_FLY;
            // Five to eight lengths of the flying move when turning back from the border, three to
            // eight otherwise.
            segment->duration =
                moveLength(MOVE_FLY) * (steered ? 5 + random_int(4) : 3 + random_int(6));
            set_vertical(segment, 300, 400, 300);
        } else {
            segment->move = MOVE_DESCEND;
            segment->duration =
                (3 + random_int(4)) * moveLength(MOVE_FLY) + moveLength(MOVE_DESCEND);
            // Starts at the vertical speed the last segment ended with, so the path has no kink.
            // After a sink ending at -300 this averages -150 units/s; a further descent, starting
            // from 0, averages -75.
            set_vertical(segment, previous->verticalEnd, DESCENT_SPEED, 0);
        }
        const int32_t result = fly(segment);
        // Down where it cannot land: on with the cruise from before it.
        if (result == SEGMENT_BLOCKED) {
            descending = false;
            continue;
        }
        if (result == SEGMENT_LANDS) return land(previous);
        // Still in the air during a descent: add another descent segment rather than a new glide.
        if (descending) continue;

        // The descent: a glide, towards a landing hole when one is found,
        // then a sinking segment.
        auto* glide = new AnimalRouteRecord(previous);
        glide->move = MOVE_GLIDE;
        glide->acceleration = FLIGHT_ACCELERATION;
        set_vertical(glide, 0, 0, 0);
        glide->duration = 1000 + random_int(1000);
        LandingHole hole;
        bool toHole = false;
        if (steering(previous, &steer)) {
            glide->endHeading = steer;
        } else {
            glide->endHeading = glide->startHeading - static_cast<float>(20 + random_int(40));
            const float ground =
                onLake && onLake->map
                    ? static_cast<float>(onLake->map->landHeightAt(animal_round(glide->startX),
                                                                   animal_round(glide->startY)))
                    : 0.0f;
            // Searches along the heading the glide would turn to, with the height taken above the
            // ground under its start, as the descent is worked out down to the ground.
            toHole = findLandingHole(glide->startZ - ground, glide->endHeading, glide->startX,
                                     glide->startY, glide->startSpeed, &hole);
            if (toHole) {
                glide->endHeading =
                    heading_near(direction(glide->startX, glide->startY, static_cast<float>(hole.x),
                                           static_cast<float>(hole.y)),
                                 glide->startHeading);
                glide->duration = GLIDE_TO_HOLE_MS;
                // The slowing that bird_descent_speed assumes; with another value the bird would
                // miss the point 300 units short of the hole.
                glide->acceleration = GLIDE_SLOWING;
                set_vertical(glide, hole.verticalSpeed, hole.verticalSpeed, hole.verticalSpeed);
            }
        }
        const int32_t glided = fly(glide);
        if (glided == SEGMENT_BLOCKED) continue;
        if (glided == SEGMENT_LANDS) return land(previous);

        auto* sink = new AnimalRouteRecord(previous);
        sink->move = MOVE_KEEP;
        sink->speedLimit = FLIGHT_LIMIT;
        if (toHole) {
            sink->acceleration = sink->endAcceleration = GLIDE_SLOWING;
            set_vertical(sink, hole.verticalSpeed, hole.verticalSpeed, hole.verticalSpeed);
            // The glide has already used 1000 ms, so the two segments outlast the computed descent
            // by 3000 ms. That leaves room for uneven ground, and the landing check cuts the
            // segment where the bird comes down.
            sink->duration = animal_round(hole.descentMs) + SINK_TO_HOLE_EXTRA_MS;
        } else {
            sink->acceleration = sink->endAcceleration = SINK_ACCELERATION;
            set_vertical(sink, 0, SINK_SPEED, SINK_SPEED);
            sink->duration = moveLength(MOVE_SINK) / 2;
        }
        const int32_t sank = fly(sink);
        // The glide stays in the route, and the next cruise climbs on from its end.
        if (sank == SEGMENT_BLOCKED) continue;
        if (sank == SEGMENT_LANDS) return land(previous);
        descending = true;
    }
    // The segments ran out without a landing. A route that ends in the air is no use, so all of it
    // is dropped.
    animal_route_list_free(&route);
    return false;
}
