/*
 * Drives an animal along a route of timed segments and lets people scare it. update() settles the
 * heading, checks for people and then steps the machine, whose states take one record at a time
 * off the route and go back to deciding when it is empty. On a network client neither the start
 * event nor the scares are raised here; the machine waits for the event that applyRoute() posts
 * with a new route.
 */
#include "people/animal.h"

#include <cmath>
#include <mutex>

#include "core/app_locks.h"
#include "lake/lake.h"
#include "people/animal_net.h"
#include "people/animal_route_record.h"
#include "people/network_relay.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"

namespace {

// This is 2^30, which fits int32_t, so the casts below cannot overflow.
constexpr double ROUND_LIMIT = 1073741824.0;

} // namespace

bool animal_on_network_client() {
    return relay_client() != nullptr;
}

// Gives the same direction within half a turn of the reference: 350 near 10 becomes -10, and 725
// near 0 becomes 5. The two last corrections catch float rounding at the half turn; non-finite
// input comes back unchanged.
float heading_near(float value, float reference) {
    if (!std::isfinite(value) || !std::isfinite(reference)) return value;
    const float turns = std::round((value - reference) / 360.0f);
    float v = value - turns * 360.0f;
    if (v - reference > 180.0f) v -= 360.0f;
    if (v - reference < -180.0f) v += 360.0f;
    return v;
}

// NaN fails the comparison with itself and gives 0; infinities end at the limits. Halves round
// away from zero, so -2.5 gives -3.
int32_t animal_round(double v) {
    if (!(v == v)) return 0;
    if (v > ROUND_LIMIT) return static_cast<int32_t>(ROUND_LIMIT);
    if (v < -ROUND_LIMIT) return -static_cast<int32_t>(ROUND_LIMIT);
    return static_cast<int32_t>(std::lround(v));
}

// The order must match the ANIMAL_STATE_ID values used in goToState().
Animal::Animal() {
    machine.addState(new ANIMAL_STATE_INIT(this));
    machine.addState(new ANIMAL_STATE_DECIDE_ACTION(this));
    machine.addState(new ANIMAL_STATE_GO_ROUTE(this));
}

Animal::~Animal() {
    leaveLake();
    if (model) {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        hier_anim_unregister(model);
        delete model;
        model = nullptr;
    }
    // The segment timer was given the address of segmentElapsed, so it must be gone before the
    // object is.
    removeTimer(segmentTimer);
    removeTimer(headingTimer);
    removeTimer(tiltTimer);
    clearRoute();
}

void Animal::removeTimer(TimerHandle& handle) {
    if (handle && g_gameTimer) g_gameTimer->remove(handle);
    handle = 0;
}

void Animal::clearRoute() {
    delete segment;
    segment = nullptr;
    animal_route_list_free(&route);
}

void Animal::leaveLake() {
    if (onLake && movableHandle >= 0) onLake->mov_remove(movableHandle);
    movableHandle = -1;
    onLake = nullptr;
}

int32_t Animal::roundedX() const {
    return animal_round(x);
}

int32_t Animal::roundedY() const {
    return animal_round(y);
}

int32_t Animal::currentMove() const {
    return model ? model->currentMove : -1;
}

void Animal::postEvent(int32_t id) {
    machine.postEvent(new StateEvent(id));
}

int Animal::update(int32_t dt) {
    if (headingTimer && g_gameTimer) {
        // The finish is asked before the value is read, so a timer that ends between the two stays
        // for another update and its end value is not missed. headingValue is in 1/10000 degree:
        // 1234567 gives 123.4567.
        const bool finished = g_gameTimer->isFinished(headingTimer);
        heading = static_cast<float>(headingValue) / 10000.0f;
        if (finished) removeTimer(headingTimer);
    }
    if (tiltTimer && g_gameTimer && g_gameTimer->isFinished(tiltTimer)) removeTimer(tiltTimer);
    checkProximity();
    machine.step();
    // The start waits for an update with a step below 100, and the event is handled in a later
    // step.
    if (machine.currentIndex == ANIMAL_STATE_ID_INIT && dt < 100 && !animal_on_network_client())
        postEvent(ANIMAL_EVENT_START);
    return 0;
}

void Animal::checkProximity() {
    if (animal_on_network_client() || !game || !onLake) return;
    int32_t d = 0;
    if (!game->nearestHuman(roundedX(), roundedY(), &d)) {
        previousDistance = ANIMAL_NO_PERSON;
        return;
    }
    // Only crossing a radius inwards scares, not staying inside it. With radii 100 and 300, going
    // from 500 to 250 posts the far scare, and from 500 straight to 80 the near scare alone.
    if (d <= nearRadius && previousDistance > nearRadius)
        postEvent(ANIMAL_EVENT_NEAR_SCARE);
    else if (d <= farRadius && previousDistance > farRadius)
        postEvent(ANIMAL_EVENT_FAR_SCARE);
    previousDistance = d;
}

// Takes ownership of the record and deletes the one before; null leaves no segment and a duration
// of 0.
void Animal::setSegment(AnimalRouteRecord* record) {
    delete segment;
    segment = record;
    segmentElapsed = 0;
    segmentDuration = record ? std::max(0, record->duration) : 0;
}

// Also clears a finished timer, so a false result leaves the handle free for the next segment.
bool Animal::segmentRunning() {
    if (!segmentTimer) return false;
    if (g_gameTimer && !g_gameTimer->isFinished(segmentTimer)) return true;
    removeTimer(segmentTimer);
    return false;
}

void Animal::dropSegmentTimer() {
    removeTimer(segmentTimer);
    segmentDuration = 0;
}

// The records pass to this route and the caller's list is emptied, so the two do not share them.
// Dropping the timer ends the current segment at once, and null leaves an empty route.
void Animal::applyRoute(List* records) {
    clearRoute();
    if (records) {
        route.appendAll(records);
        records->clear();
    }
    postEvent(ANIMAL_EVENT_ROUTE);
    dropSegmentTimer();
}

// Describes the rest of the current segment from the present position: with 1500 ms of 4000 left,
// the duration is 1500. Without a segment the record stands still, start equal to end. The start
// fields come last because copyFrom() would overwrite them.
void Animal::fillRouteRecord(AnimalRouteRecord* record, List* list) {
    if (!record) return;
    animal_route_list_copy(&route, list);
    if (segment) {
        record->copyFrom(*segment);
        record->duration =
            segmentTimer && g_gameTimer ? std::max(0, g_gameTimer->remaining(segmentTimer)) : 0;
    } else {
        record->endX = x, record->endY = y, record->endZ = z;
        record->endHeading = heading;
        record->startSpeed = record->endSpeed = 0;
        record->acceleration = record->endAcceleration = 0;
        record->verticalEnd = verticalSpeed;
        record->duration = 0;
        record->move = currentMove();
    }
    record->startX = x, record->startY = y, record->startZ = z;
    record->startHeading = heading;
    record->verticalStart = record->verticalMiddle = verticalSpeed;
    if (segment) {
        record->startSpeed = speed;
        record->acceleration = acceleration;
    }
}

void Animal::sendRoute() {
    if (!relay_host()) return;
    animal_route_send(-1, animalIndex, route);
}

// ---- the states ----

void AnimalState::takeScare(StateEvent* event) {
    if (!event) return;
    int32_t next = -1;
    if (event->id == ANIMAL_EVENT_FAR_SCARE)
        next = who->onFarScare();
    else if (event->id == ANIMAL_EVENT_NEAR_SCARE)
        next = who->onNearScare();
    // A negative answer from the scare methods means the animal stays in its state.
    if (next >= 0) goToState(next);
}

void ANIMAL_STATE_INIT::execute() {
    StateEvent* e = popEvent();
    if (!e) return;
    if (e->id == ANIMAL_EVENT_START) {
        who->previousDistance = ANIMAL_NO_PERSON;
        goToState(ANIMAL_STATE_ID_DECIDE_ACTION);
    } else if (e->id == ANIMAL_EVENT_ROUTE) {
        goToState(ANIMAL_STATE_ID_GO_ROUTE);
    }
    delete e;
}

void ANIMAL_STATE_DECIDE_ACTION::execute() {
    if (animal_on_network_client()) {
        StateEvent* e = popEvent();
        if (e && e->id == ANIMAL_EVENT_ROUTE) goToState(ANIMAL_STATE_ID_GO_ROUTE);
        delete e;
        return;
    }
    if (who->active == 1 && who->tryIdleAction()) goToState(ANIMAL_STATE_ID_GO_ROUTE);
    StateEvent* e = popEvent();
    takeScare(e);
    delete e;
}

void ANIMAL_STATE_GO_ROUTE::execute() {
    if (!who->segmentRunning()) {
        AnimalRouteRecord* next = nullptr;
        if (who->route.count > 0) {
            next = static_cast<AnimalRouteRecord*>(who->route.itemAt(0));
            who->route.removeAt(0);
        }
        // Runs for null too, so the last segment is deleted when the route is used up.
        who->setSegment(next);
        if (!next) {
            goToState(ANIMAL_STATE_ID_DECIDE_ACTION);
        } else if (g_gameTimer) {
            const int32_t d = who->segmentDuration;
            who->segmentTimer = g_gameTimer->addLocked(0, d, d, &who->segmentElapsed, TIMER_KEEP);
        }
    }
    StateEvent* e = popEvent();
    if (e && e->id == ANIMAL_EVENT_ROUTE)
        goToState(ANIMAL_STATE_ID_GO_ROUTE);
    else
        takeScare(e);
    delete e;
}
