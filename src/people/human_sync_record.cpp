/*
 * Turns one person's state into a flat byte record and back. fill_sync_record copies the live
 * human into a record, write lays it out as bytes, read checks and unpacks them, and
 * apply_sync_record puts the result onto a human standing on a lake. The kind from human_sync_kind
 * links both ends: it decides whether move, posture and route are filled and how they are acted
 * on. write and read must keep the same field order and widths, since nothing in the bytes names a
 * field.
 */
#include "people/human_sync_record.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"
#include "core/list.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/human_list.h"
#include "tackle/tackle_box.h"

namespace {

bool in_range(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

// Includes 21..23, which human_sync_kind has to sort out before asking here.
bool drilling_move(int32_t m) {
    return in_range(m, 6, 23) || in_range(m, 46, 51);
}

// Little-endian fields at a running offset of a buffer sized by length().
struct Writer {
    uint8_t* out;
    size_t at = 0;
    void i16(int32_t v) {
        const auto u = static_cast<uint16_t>(v);
        out[at++] = static_cast<uint8_t>(u);
        out[at++] = static_cast<uint8_t>(u >> 8);
    }
    void i32(int32_t v) {
        store_le32(out + at, static_cast<uint32_t>(v));
        at += 4;
    }
    void u8(uint8_t v) { out[at++] = v; }
};

bool hole_action_move(int32_t m) {
    return m == 24 || m == 36 || m == 39 || m == 40;
}

// A copy of the record's points as a route the walker takes over.
List* route_list(const std::vector<SyncPoint>& points) {
    // The caller owns the list and its waypoints; no points give an empty list, not null.
    auto* out = new List();
    for (const SyncPoint& p : points) {
        auto* w = new RouteWaypoint();
        w->x = p.x;
        w->y = p.y;
        out->append(w);
    }
    return out;
}

// Takes the handle by address so the owner's field becomes -1, the mark for nothing placed, and a
// second call does nothing.
void remove_movable(lake* lk, int32_t* handle) {
    if (*handle >= 0) lk->mov_remove(*handle);
    *handle = -1;
}

// Copies the points between the head and tail sentinels; the human keeps its list.
void append_route(std::vector<SyncPoint>* out, const List* route) {
    if (!route) return;
    for (ListNode* n = route->head->next; n != route->tail; n = n->next) {
        const auto* w = static_cast<const RouteWaypoint*>(n->item);
        out->push_back({w->x, w->y});
    }
}

} // namespace

// The order of the tests decides overlaps. Move 22 is also a drilling move, so the last stages
// come first. A pending move counts only if the current one has not matched: move 5 with 10
// pending is drilling, move 2 with 10 pending is still walking, and move 25 with 33 pending is
// drilling, not leaving.
int32_t human_sync_kind(int32_t m, int32_t pending) {
    if (in_range(m, 0, 4) || m == 30 || m == 31) return SYNC_KIND_WALKING;
    if (in_range(m, 21, 23)) return SYNC_KIND_LAST_STAGES;
    if (hole_action_move(m)) return SYNC_KIND_FISHING;
    if (drilling_move(m) || drilling_move(pending)) return SYNC_KIND_DRILLING;
    if (in_range(m, 32, 34) || in_range(pending, 32, 34)) return SYNC_KIND_DRILLING;
    if (in_range(m, 25, 29) || m == 45) return SYNC_KIND_LEAVING;
    if (m == 37 || m == 38) return SYNC_KIND_TAKING_UP;
    return SYNC_KIND_OTHER;
}

// Points past the maximum are not counted, and write takes its point count from here, so both cut
// the route alike.
int32_t HumanSyncRecord::length() const {
    const auto n = static_cast<int32_t>(std::min<size_t>(route.size(), HUMAN_SYNC_MAX_POINTS));
    return HUMAN_SYNC_RECORD_BASE + 8 * n;
}

int32_t HumanSyncRecord::write(uint8_t* buffer) const {
    const int32_t len = length();
    const int32_t n = (len - HUMAN_SYNC_RECORD_BASE) / 8;
    Writer w{buffer};
    w.i16(len);
    w.i16(HUMAN_SYNC_RECORD_TYPE);
    for (int32_t v : {kind, index, x, y, z})
        w.i32(v);
    for (int32_t v : {heading, 0, 0})
        w.i16(v);
    for (int32_t v : {augerX, augerY, augerZ})
        w.i32(v);
    for (int32_t v : {augerHeading, 0, 0})
        w.i16(v);
    for (int32_t v : {augerBias, backpackX, backpackY, backpackZ})
        w.i32(v);
    for (int32_t v : {backpackHeading, 0, 0})
        w.i16(v);
    // The point count is the last of these and lands at byte 90, where read looks for it before
    // unpacking.
    for (int32_t v : {0, 0, 0, holeX, holeY, n})
        w.i32(v);
    for (uint8_t v : {augerPresent, backpackPresent, holePresent})
        w.u8(v);
    for (int32_t v : {move, fishingCode, posture})
        w.i32(v);
    for (int32_t i = 0; i < n; ++i) {
        w.i32(route[static_cast<size_t>(i)].x);
        w.i32(route[static_cast<size_t>(i)].y);
    }
    // The drill follows the route, so its offset moves with the point count: byte 109 without
    // points, 125 with two.
    w.u8(static_cast<uint8_t>(drill));
    return len;
}

// Returns whether the record may be applied, and leaves in available how far the caller can step.
// That is 0 when the length or point count is unusable, but the full length for another record
// type or a place out of range, so the records behind it can still be reached.
bool HumanSyncRecord::read(const uint8_t* buffer, int32_t* available) {
    const int32_t have = *available;
    *available = 0;
    if (!buffer || have < 2) return false;
    ByteReader r(buffer, static_cast<size_t>(have));
    const int32_t len = r.i16();
    // A length below a record's, off its step of 8 or past the data would
    // make the caller step nowhere, backwards or out of the message.
    if (len < HUMAN_SYNC_RECORD_BASE || (len - HUMAN_SYNC_RECORD_BASE) % 8 != 0 || len > have)
        return false;
    *available = len;
    if (r.i16() != HUMAN_SYNC_RECORD_TYPE) return false;
    const int32_t n = (len - HUMAN_SYNC_RECORD_BASE) / 8;
    // The count is stored as well as implied by the length; if the two disagree, the length is not
    // trusted for stepping either.
    if (static_cast<int32_t>(load_le32(buffer + 90)) != n) {
        *available = 0;
        return false;
    }
    kind = r.i32();
    index = r.i32();
    x = r.i32();
    y = r.i32();
    z = r.i32();
    heading = r.i16();
    r.skip(4);
    augerX = r.i32();
    augerY = r.i32();
    augerZ = r.i32();
    augerHeading = r.i16();
    r.skip(4);
    augerBias = r.i32();
    backpackX = r.i32();
    backpackY = r.i32();
    backpackZ = r.i32();
    backpackHeading = r.i16();
    r.skip(4 + 12);
    holeX = r.i32();
    holeY = r.i32();
    r.skip(4);
    augerPresent = r.u8();
    backpackPresent = r.u8();
    holePresent = r.u8();
    move = r.i32();
    fishingCode = r.i32();
    posture = r.i32();
    route.assign(static_cast<size_t>(n), SyncPoint{});
    for (SyncPoint& p : route) {
        p.x = r.i32();
        p.y = r.i32();
    }
    // Read as signed, so a byte of 255 comes back as -1, which apply_sync_record ignores.
    drill = static_cast<int8_t>(r.u8());
    if (!r.ok()) return false;
    // Places far off any lake would overflow the sums of the walk, the drill
    // spot and the drawing: a record with one is stepped over, not applied.
    auto on_earth = [](int32_t v) {
        return v > -HUMAN_SYNC_PLACE_LIMIT && v < HUMAN_SYNC_PLACE_LIMIT;
    };
    bool sound = on_earth(x) && on_earth(y) && on_earth(z) && on_earth(augerX) &&
                 on_earth(augerY) && on_earth(augerZ) && on_earth(augerBias) &&
                 on_earth(backpackX) && on_earth(backpackY) && on_earth(backpackZ) &&
                 on_earth(holeX) && on_earth(holeY);
    for (const SyncPoint& p : route)
        sound = sound && on_earth(p.x) && on_earth(p.y);
    // The other fields keep the rejected values, so the return value must be checked before the
    // record is used.
    if (!sound) route.clear();
    return sound;
}

void human::fill_sync_record(HumanSyncRecord* rec) {
    if (!rec) return;
    *rec = HumanSyncRecord();
    rec->index = g_humanList ? g_humanList->indexOf(this) : -1;
    rec->x = x;
    rec->y = y;
    rec->z = z;
    rec->heading = static_cast<int32_t>(heading);
    rec->drill = tackle ? tackle->selectedDrill : 0;
    if (augerHandle >= 0) {
        rec->augerPresent = 1;
        rec->augerX = augerX;
        rec->augerY = augerY;
        rec->augerZ = z;
        rec->augerHeading = augerAngle;
        rec->augerBias = augerBias;
    }
    if (backpackHandle >= 0) {
        rec->backpackPresent = 1;
        rec->backpackX = backpackX;
        rec->backpackY = backpackY;
        rec->backpackZ = backpackZ;
        rec->backpackHeading = static_cast<int32_t>(heading);
    }
    // A hole is sent by position, not by number; the receiver looks it up on its own lake.
    if (onLake && hole >= 0 && onLake->hole_occupied(hole) == 1 &&
        onLake->hole_position(hole, &rec->holeX, &rec->holeY) == 0)
        rec->holePresent = 1;
    const int32_t m = current_move(), pending = pending_move();
    rec->kind = human_sync_kind(m, pending);
    // Walking and other kinds leave move at its default, as applying them never reads it.
    if (rec->kind != SYNC_KIND_WALKING && rec->kind != SYNC_KIND_OTHER) rec->move = m;
    if (rec->kind == SYNC_KIND_DRILLING && (drilling_move(m) || drilling_move(pending)))
        rec->posture = posture;
    if (rec->kind == SYNC_KIND_WALKING) {
        // On the way to a hole the target is the whole route; otherwise the current waypoint goes
        // first, then those still queued.
        if (walkingToHole) {
            rec->route.push_back({holeTargetX, holeTargetY});
        } else {
            rec->route.push_back({waypointX, waypointY});
            append_route(&rec->route, route);
        }
    } else if (rec->kind == SYNC_KIND_LEAVING && pendingCommand != 0) {
        rec->route.push_back({pendingX, pendingY});
        append_route(&rec->route, route);
    }
    if (rec->route.size() > static_cast<size_t>(HUMAN_SYNC_MAX_POINTS))
        rec->route.resize(HUMAN_SYNC_MAX_POINTS);
    // Modes 1 and 2 share code 2, which is applied as mode 1; code 0 leaves the receiver's mode
    // alone.
    rec->fishingCode = fishingMode == 0 ? 1 : (fishingMode == 1 || fishingMode == 2 ? 2 : 0);
}

// The record's index is not used here, so the caller must pick the human.
void human::apply_sync_record(const HumanSyncRecord& rec) {
    if (!onLake) return;
    set_position_and_heading(rec.x, rec.y, rec.heading);
    // Old models go first, so repeated records don't pile them up; one absent from the record
    // stays removed.
    remove_movable(onLake, &augerHandle);
    remove_movable(onLake, &backpackHandle);
    if (tackle) {
        // The range test must pass before the drill indexes the table.
        if (rec.drill != tackle->selectedDrill && rec.drill >= 0 && rec.drill < DRILL_COUNT) {
            tackle->selectDrill(tackle->drills[rec.drill]->size);
            rebuild_gear_models();
        }
        refresh_drill_pause();
    }
    if (rec.augerPresent) {
        augerX = rec.augerX;
        augerY = rec.augerY;
        augerAngle = rec.augerHeading;
        augerBias = rec.augerBias;
        augerHandle = onLake->mov_add(augerModel, augerShadow, nullptr, 0);
        onLake->mov_update(augerHandle, rec.augerX, rec.augerY, rec.augerZ, rec.augerHeading, 0, 0);
        onLake->mov_set_height_offset(augerHandle, rec.augerBias);
    }
    if (rec.backpackPresent) {
        backpackX = rec.backpackX;
        backpackY = rec.backpackY;
        backpackZ = rec.backpackZ;
        backpackHandle = onLake->mov_add(backpackModel, backpackShadow, nullptr, 80);
        onLake->mov_update(backpackHandle, rec.backpackX, rec.backpackY, rec.backpackZ,
                           rec.backpackHeading + 180, 0, 180);
    }
    // The own hole is given up before the search, or it would count as occupied below and be
    // refused.
    if (hole >= 0) onLake->release_hole(hole);
    hole = -1;
    if (rec.holePresent) {
        const int32_t found = onLake->find_hole(rec.holeX, rec.holeY);
        // A hole that is missing or already taken leaves this human with none.
        if (found >= 0 && onLake->hole_occupied(found) != 1) {
            onLake->occupy_hole(found);
            hole = found;
            bigHole = onLake->hole_is_big(found) ? 1 : 0;
        }
    }
    if (rec.fishingCode == 1) fishingMode = 0;
    if (rec.fishingCode == 2) fishingMode = 1;
    // Move 5 can be switched to only when the list has at least six moves.
    const bool moves = move_count() > 5;
    switch (rec.kind) {
    case SYNC_KIND_OTHER:
        if (moves) switch_move(5);
        break;
    case SYNC_KIND_WALKING:
        // An action at the hole is ended before the walk is posted.
        if (moves && hole_action_move(current_move())) switch_move(5);
        post_walk_event(rec.x, rec.y, rec.heading, route_list(rec.route));
        break;
    case SYNC_KIND_DRILLING:
        // The drill pause came from the record's drill above: the fishing
        // code the record carries here is no pause.
        switch_move(rec.move);
        posture = rec.posture;
        // Depends on the position and heading set at the top.
        shallowSpot = spot_ahead_is_shallow() ? 1 : 0;
        drillStage = 0;
        actionSoundStage = 0;
        if (hole >= 0) walkingToHole = 1;
        break;
    case SYNC_KIND_LEAVING:
        // A route means the human walks off; the move is used only without one.
        if (!rec.route.empty())
            post_walk_event(rec.x, rec.y, rec.heading, route_list(rec.route));
        else
            switch_move(rec.move);
        break;
    case SYNC_KIND_LAST_STAGES:
    case SYNC_KIND_FISHING:
    case SYNC_KIND_TAKING_UP:
        switch_move(rec.move);
        break;
    default:
        break;
    }
}
