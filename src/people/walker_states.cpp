/*
 * Moves a human along a route, one event at a time. execute() pops an event and hands it to the
 * current state: idle asks for a route, finding waits for the answer, and the route state takes
 * the next waypoint when one is reached. The states share the human's route list, request counters
 * and escape flag. Route lists travel as raw pointers inside events, so taking one over means
 * clearing the pointer it came from.
 */
#include "people/walker_states.h"

#include <cmath>

#include "lake/lake.h"
#include "lake/route_task.h"
#include "people/human.h"
#include "people/network_relay.h"

namespace {

bool networked() {
    return relay_host() || relay_client();
}

// Current or requested move in a drilling, at-hole or sitting-down move.
bool at_hole_or_sitting(const human* h) {
    for (int32_t m : {h->current_move(), h->pending_move()})
        if ((m >= 6 && m <= 23) || (m >= 32 && m <= 34) || (m >= 46 && m <= 51)) return true;
    return false;
}

// The list must not be empty. The waypoint leaves the list here and the caller has to delete it.
RouteWaypoint* take_first(List* route) {
    auto* p = static_cast<RouteWaypoint*>(route->itemAt(0));
    route->removeAt(0);
    return p;
}

// Heads for the route's first waypoint and frees it.
void head_for_first(human* h) {
    if (!h->route || h->route->count == 0) return;
    // Read before the removal, while the count still includes this waypoint.
    const bool last = h->route->count == 1;
    RouteWaypoint* p = take_first(h->route);
    h->walk_toward(p->x, p->y, last);
    delete p;
}

bool figure_still_or_at_hole_action(const human* h) {
    const int32_t m = h->current_move();
    return m == 5 || m == 35 || (m >= 42 && m <= 44) || m == 24 || m == 36 || m == 39 || m == 40;
}

} // namespace

// Gives whole degrees: 0 toward growing y, 90 toward growing x, 180 toward falling y, 270 toward
// falling x. From (0, 40) to (30, 0), dx is 30 and dy is 40, the arctangent is cut to 53, and 53 +
// 450 modulo 360 gives 143. An empty or null route gives 0.
double route_walking_heading(const List* route, int32_t fromX, int32_t fromY) {
    auto* list = const_cast<List*>(route);
    if (!list || list->count == 0) return 0.0;
    auto* last = static_cast<RouteWaypoint*>(list->itemAt(list->count - 1));
    int32_t px = fromX, py = fromY;
    if (list->count >= 2) {
        auto* before = static_cast<RouteWaypoint*>(list->itemAt(list->count - 2));
        px = before->x;
        py = before->y;
    }
    const double dx = static_cast<double>(last->x) - px;
    const double dy = static_cast<double>(py) - last->y;
    // A vertical step would divide by zero, so it is 90 outright; two equal points end up here as
    // well.
    double h = dx == 0 ? 90.0 : std::trunc(std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / M_PI);
    double angle;
    if (dx >= 0 && dy >= 0)
        angle = h;
    else if (dx >= 0)
        angle = -h;
    else if (dy >= 0)
        angle = 180 - h;
    else
        angle = h - 180;
    // The angle is -180 at the lowest, so adding 450 (90 plus a full turn) keeps fmod's input
    // positive.
    return std::fmod(angle + 450.0, 360.0);
}

// Ids wrap at 256, so the difference may be negative: request 2 after answer 254 gives -252, which
// becomes 4.
int32_t outstanding_requests(int32_t requestId, int32_t answeredId) {
    return ((requestId - answeredId) % 256 + 256) % 256;
}

void human::request_route(int32_t tx, int32_t ty) {
    routeRequestId = (routeRequestId + 1) % 256;
    auto* m = new RouterMessage();
    m->target() = ROUTER_ID_LAKE;
    m->type() = HUMAN_MSG_ROUTE_REQUEST;
    m->words[3] = x;
    m->words[4] = y;
    m->words[5] = tx;
    m->words[6] = ty;
    m->words[7] = routeRequestId;
    m->words[8] = hole;
    post(m);
    targetX = tx;
    targetY = ty;
}

void human::take_given_route(StateEvent* e) {
    if (!at_hole_or_sitting(this)) set_position_and_heading(e->data[0], e->data[1], e->data[2]);
    delete_list_and_items(route);
    route = static_cast<List*>(e->pointer);
    e->pointer = nullptr;
    if (route && route->count > 0) {
        // Target and heading are read first, because head_for_first() removes and frees a
        // waypoint, which in a route of one point is also the last.
        auto* last = static_cast<RouteWaypoint*>(route->itemAt(route->count - 1));
        targetX = last->x;
        targetY = last->y;
        walkHeading = route_walking_heading(route, x, y);
        head_for_first(this);
    }
    movementMode = 0;
}

void HumanWalkerState::execute() {
    StateEvent* e = popEvent();
    if (!e) return;
    if (e->id == WALK_EVENT_GIVEN_ROUTE) {
        // Every state walks a given route at once.
        who->take_given_route(e);
        goToState(HUM_STATE_ID_ROUTE);
    } else {
        // A state that keeps the list must clear e->pointer, or the list is freed below while
        // still in use.
        handle(e);
    }
    // A payload the state did not take is a route nobody walks.
    if ((e->id == WALK_EVENT_ROUTE_FOUND || e->id == WALK_EVENT_GIVEN_ROUTE) && e->pointer)
        delete_list_and_items(static_cast<List*>(e->pointer));
    delete e;
}

bool HUM_STATE_IDLE::handle(StateEvent* e) {
    switch (e->id) {
    case WALK_EVENT_WALK_TO:
        if (!who->ownTarget && who->presetRoute) {
            List* preset = who->presetRoute;
            if (preset->count > 0) delete take_first(preset);
            who->post_ai_event(AI_EVENT_ROUTE_FOUND);
            // The preset route goes into the same kind of event as a found one, for the finding
            // state entered below.
            auto* found = new StateEvent(WALK_EVENT_ROUTE_FOUND);
            found->pointer = preset;
            who->presetRoute = nullptr;
            who->post_walk(found);
            who->end_walk(false);
            who->targetX = who->orderedX;
            who->targetY = who->orderedY;
            who->ownTarget = 1;
        } else {
            who->ownTarget = 1;
            who->request_route(e->data[0], e->data[1]);
        }
        goToState(HUM_STATE_ID_FINDING);
        return false;
    default:
        return false; // a late route is freed by the caller
    }
}

bool HUM_STATE_WALKING_FINDING::handle(StateEvent* e) {
    switch (e->id) {
    case WALK_EVENT_ROUTE_FOUND: {
        delete_list_and_items(who->route);
        who->route = static_cast<List*>(e->pointer);
        e->pointer = nullptr;
        // An empty answer ends the walk; the list object, if there is one, stays with the human
        // until the next route replaces it.
        if (!who->route || who->route->count == 0) {
            who->end_walk(false);
            goToState(HUM_STATE_ID_IDLE);
            return true;
        }
        // New walk orders are turned down while escape is set; reaching the next waypoint clears
        // it.
        if (static_cast<RouteWaypoint*>(who->route->itemAt(0))->flag) who->escape = 1;
        // Needs the whole list, so it comes before the first waypoint is taken off.
        if (networked()) who->walkHeading = route_walking_heading(who->route, who->x, who->y);
        auto* first = static_cast<RouteWaypoint*>(who->route->itemAt(0));
        who->walk_toward(first->x, first->y, who->route->count == 1);
        if (relay_host())
            who->relay_walk_segment(false);
        else if (relay_client() && !who->is_hole_anim())
            who->send_walk_segment(false);
        delete take_first(who->route);
        goToState(HUM_STATE_ID_ROUTE);
        return true;
    }
    case WALK_EVENT_WALK_TO:
        // With three requests unanswered no further one is sent: request 5 after answer 2 gives 3.
        if (outstanding_requests(who->routeRequestId, who->answeredId) >= 3) {
            who->ownTarget = 1;
        } else if (!who->escape) {
            who->request_route(e->data[0], e->data[1]);
            who->ownTarget = 1;
            who->end_walk(false);
        }
        return false;
    default: // no route, stop, a stray waypoint
        who->end_walk(false);
        goToState(HUM_STATE_ID_IDLE);
        return false;
    }
}

bool HUM_STATE_WALKING_ROUTE::handle(StateEvent* e) {
    switch (e->id) {
    case WALK_EVENT_WAYPOINT:
        who->escape = 0;
        if (who->route && who->route->count > 0) {
            head_for_first(who);
        } else {
            who->end_walk(true);
            who->post_ai_event(AI_EVENT_END_OF_ROUTE);
            goToState(HUM_STATE_ID_IDLE);
        }
        return false;
    case WALK_EVENT_WALK_TO:
        // These moves end an escape, so that the order is not refused below.
        if (who->escape && figure_still_or_at_hole_action(who)) who->escape = 0;
        if (outstanding_requests(who->routeRequestId, who->answeredId) >= 3 || who->escape) {
            who->post_ai_event(AI_EVENT_NO_ROUTE);
            return false;
        }
        who->request_route(e->data[0], e->data[1]);
        who->walk_toward(e->data[0], e->data[1], false);
        who->ownTarget = 1;
        goToState(HUM_STATE_ID_FINDING);
        return false;
    case WALK_EVENT_STOP:
        who->end_walk(false);
        goToState(HUM_STATE_ID_IDLE);
        return false;
    default:
        return false;
    }
}
