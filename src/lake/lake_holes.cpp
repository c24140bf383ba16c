// Marks on the ice, drilled holes and the walk-target arrow.
#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

#include "core/game_clock.h"
#include "core/geometry.h"
#include "core/settings.h"
#include "lake/lake.h"
#include "lake/lake_game.h"

namespace {

constexpr int32_t FISH_MARK_SLOT = 37;

// Model slot of an ice-object type on open water or land; -1 none.
int32_t ice_object_slot(int32_t type, bool water, bool slippery) {
    // Footprints get no slot on slippery ice over water, so none are made there. Types 2 to 5 give
    // slots 30 to 33, and 12 to 15 give 40 to 43. ice_object_type_of_slot holds the reverse
    // mapping and must change along with this one.
    switch (type) {
    case ICE_FOOTPRINT:
        return water && slippery ? -1 : 20;
    case ICE_FOOTPRINT_2:
        return water && slippery ? -1 : 21;
    case 2:
    case 3:
    case 4:
    case 5:
        return 28 + type;
    case ICE_BLOOD:
        return FISH_MARK_SLOT;
    case 12:
    case 13:
    case 14:
    case 15:
        return 28 + type;
    case ICE_HOLE_SMALL_SHALLOW:
        return 45;
    case ICE_HOLE_BIG_SHALLOW:
        return 46;
    default:
        return -1;
    }
}

// Packs the area into the high 16 bits and the hole's position in that area's list into the low
// 16: area 2, index 5 gives 0x20005. A handle therefore stays right only while no earlier hole
// leaves the list.
int32_t hole_handle(int32_t area, int32_t index) {
    if (area > 0x8000 || index > 0x10000) return NO_HOLE;
    return (area << 16) | index;
}

// States of people that stand, sit or fish quietly.
bool is_quiet_state(int32_t state, bool standingOnly) {
    if (state >= 30 && state <= 31) return true;
    return state >= 0 && state <= (standingOnly ? 4 : 5);
}

} // namespace

const WeatherState* lake::current_weather() const {
    return game ? game->lakeWeather() : weather;
}

// The list is emptied first, so without a game the caller gets no states left over from an earlier
// call.
int32_t lake::people_states_near(int32_t x, int32_t y, int32_t halfSize,
                                 std::vector<int32_t>* states) const {
    states->clear();
    return game ? game->peopleStatesNear(x, y, halfSize, states) : 0;
}

// Reverses ice_object_slot, with the offset counted from slot 20: offset 10 means slot 30 and
// gives type 2. Offsets outside 0 to 26 and entries of -2 give the fallback.
int32_t ice_object_type_of_slot(int32_t slotOffset, int32_t fallback) {
    static const int32_t kTypes[27] = {0,  1,  -2, -2, -2, -2, -2, -2, -2, -2, 2,  3,  4, 5,
                                       -2, -2, -2, 9,  -2, -2, 12, 13, 14, 15, -2, 16, 17};
    if (slotOffset < 0 || slotOffset > 26 || kTypes[slotOffset] == -2) return fallback;
    return kTypes[slotOffset];
}

// Returns -1 when the type has no model at this point, otherwise 0, even if no area holds the
// point and nothing was added. Only a non-null *out tells the caller that an object exists; the
// area's list owns it.
int lake::add_ice_object(int32_t x, int32_t y, int32_t heading, int32_t tiltA, int32_t tiltB,
                         int32_t type, bool notify, objinfo** out) {
    if (out) *out = nullptr;
    // Has to come before the slot is chosen. The changed type also fails the add_hole test further
    // down, so a hole over less than 30 units of water is drawn but never gets a handle.
    if ((type == ICE_HOLE_SMALL || type == ICE_HOLE_BIG) && depth_at(x, y, true) < 30)
        type = type == ICE_HOLE_SMALL ? ICE_HOLE_SMALL_SHALLOW : ICE_HOLE_BIG_SHALLOW;
    const int32_t slot = ice_object_slot(type, is_water(x, y) != 0, is_slippery_ice());
    if ((type == ICE_FOOTPRINT || type == ICE_FOOTPRINT_2) && notify && slot >= 0 && g_settings &&
        g_settings->SoundVolume > 0)
        soundEmitters.playAt(3, x, -y, 0);
    if (slot < 0) return -1;

    auto* object = new objinfo;
    object->kind = slot;
    object->x = x;
    object->y = y;
    object->z = map ? map->landHeightAt(x, y) : 0;
    object->heading = heading;
    object->tiltA = tiltA;
    object->tiltB = tiltB;
    object->time = static_cast<int32_t>(g_gameTime.load());
    if (out) *out = object;

    const int32_t area = area_containing(x, y);
    if (area < 0) {
        delete object;
        if (out) *out = nullptr;
        return 0;
    }
    object->area = area;
    if ((type == ICE_HOLE_SMALL_CHIPS || type == ICE_HOLE_BIG_CHIPS) && notify)
        fish.notify_drilling(x, y);
    // add_hole locks obstacleLock itself, and a shared_mutex must not be locked twice by one
    // thread, so this call has to stay above the guard.
    if (type == ICE_HOLE_SMALL || type == ICE_HOLE_BIG) add_hole(x, y, type, area);

    std::unique_lock<std::shared_mutex> guard(obstacleLock);
    List& objects = areaLists[static_cast<size_t>(area)].iceObjects;
    objects.append(object);
    // Reset whenever iceObjects changes, as removing and clearing do too; new code that changes
    // the list has to do the same.
    areaLists[static_cast<size_t>(area)].batchedPlacedCount = -1;
    // Needs obstacleLock held. The target mark may point at the object, so that pointer is cleared
    // before the object is freed.
    auto drop = [&](int32_t index) {
        objinfo* gone = static_cast<objinfo*>(objects.itemAt(index));
        if (targetMark.object == gone) targetMark.object = nullptr;
        objects.removeAt(index);
        delete gone;
    };
    if (objects.count > ICE_OBJECTS_PER_AREA) {
        // The oldest footprint goes; marks and holes stay.
        const int32_t now = object->time;
        int32_t oldest = -1, oldestTime = INT32_MAX;
        int32_t index = 0;
        for (ListNode* n = objects.head->next; n != objects.tail; n = n->next, ++index) {
            const auto* o = static_cast<const objinfo*>(n->item);
            // The strict comparison with now spares everything made at the same game time,
            // including the new object, which is still read below and may be in the caller's
            // hands. If no older footprint exists, the list stays over its limit.
            if ((o->kind == 20 || o->kind == 21) && o->time < oldestTime && o->time < now) {
                oldest = index;
                oldestTime = o->time;
            }
        }
        if (oldest >= 0) drop(oldest);
    }
    if (object->kind == FISH_MARK_SLOT) {
        // The list keeps the order of making: the first fish mark is the oldest.
        int32_t marks = 0, first = -1, index = 0;
        for (ListNode* n = objects.head->next; n != objects.tail; n = n->next, ++index)
            if (static_cast<const objinfo*>(n->item)->kind == FISH_MARK_SLOT && marks++ == 0)
                first = index;
        if (marks > ICE_FISH_MARKS_PER_AREA) drop(first);
    }
    return 0;
}

// Removes the nearest matching object in the point's own area; type -1 matches every kind. Finding
// nothing still returns 0. Only the drawn object goes: a hole's entry in the holes list stays, and
// so do the handles.
int lake::remove_ice_object(int32_t x, int32_t y, int32_t type) {
    int32_t slot = -1;
    if (type != -1) {
        // Passing false for slippery gives footprints a slot even on slippery ice, so they can be
        // removed where they could not be added.
        slot = ice_object_slot(type, is_water(x, y) != 0, false);
        if (slot < 0) return -1;
    }
    const int32_t area = area_containing(x, y);
    if (area < 0) return 0;
    std::unique_lock<std::shared_mutex> guard(obstacleLock);
    List& objects = areaLists[static_cast<size_t>(area)].iceObjects;
    int32_t best = -1, index = 0;
    // A squared distance, so the reach is about 316 units: an object 300 and 100 away gives 90000
    // + 10000 and is just accepted. On a tie the one added later wins.
    int64_t bestDistance = 100000;
    for (ListNode* n = objects.head->next; n != objects.tail; n = n->next, ++index) {
        const auto* o = static_cast<const objinfo*>(n->item);
        if (slot != -1 && o->kind != slot) continue;
        const int64_t dx = o->x - x, dy = o->y - y;
        const int64_t d = dx * dx + dy * dy;
        if (d <= bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    if (best >= 0) {
        objinfo* gone = static_cast<objinfo*>(objects.itemAt(best));
        if (targetMark.object == gone) targetMark.object = nullptr;
        objects.removeAt(best);
        delete gone;
        areaLists[static_cast<size_t>(area)].batchedPlacedCount = -1;
    }
    return 0;
}

// The caller gets the lake's own pointers and must not free them. The lock ends on return, so they
// hold only until an object is removed or cleared.
void lake::list_ice_objects(List* out) {
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    for (LakeAreaLists& lists : areaLists)
        for (ListNode* n = lists.iceObjects.head->next; n != lists.iceObjects.tail; n = n->next)
            out->append(n->item);
}

int lake::clear_ice_objects() {
    std::unique_lock<std::shared_mutex> guard(obstacleLock);
    for (LakeAreaLists& lists : areaLists) {
        while (lists.iceObjects.count > 0)
            delete static_cast<objinfo*>(lists.iceObjects.popBack());
        lists.batchedPlacedCount = -1;
    }
    targetMark.object = nullptr;
    return 0;
}

// Expects obstacleLock to be free. Each rectangle leaves out its low edge and includes its high
// one, so a point on a border shared by two neighbours belongs to just one. The search starts at
// firstArea, which spares the areas the caller has already ruled out.
int lake::add_hole(int32_t x, int32_t y, int32_t kind, int32_t firstArea) {
    for (int32_t a = std::max(firstArea, 0); a < area_count(); ++a) {
        const LakeArea& r = areas[static_cast<size_t>(a)];
        if (!(r.x0 < x && x <= r.x1 && r.y0 < y && y <= r.y1)) continue;
        auto* hole = new LakeHole;
        hole->x = x;
        hole->y = y;
        hole->time = static_cast<int32_t>(g_gameTime.load());
        hole->kind = kind;
        std::unique_lock<std::shared_mutex> guard(obstacleLock);
        areaLists[static_cast<size_t>(a)].holes.append(hole);
        return 0;
    }
    return -1;
}

int32_t lake::find_hole(int32_t x, int32_t y) {
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    int32_t found = NO_HOLE;
    // The square of 300: a hole 180 and 240 away gives 32400 + 57600 = 90000 and still counts.
    int64_t best = 90000;
    for (int32_t a = 0; a < area_count(); ++a) {
        const LakeArea& r = areas[static_cast<size_t>(a)];
        // The rectangle is widened by 300 on each side, so a hole just across an area border is
        // found as well.
        if (!(r.x0 < x + 300 && r.x1 >= x - 300 && r.y0 < y + 300 && r.y1 >= y - 300)) continue;
        const List& holes = areaLists[static_cast<size_t>(a)].holes;
        int32_t index = 0;
        for (ListNode* n = holes.head->next; n != holes.tail; n = n->next, ++index) {
            const auto* h = static_cast<const LakeHole*>(n->item);
            const int64_t dx = h->x - x, dy = h->y - y;
            const int64_t d = dx * dx + dy * dy;
            if (d <= best) {
                best = d;
                found = hole_handle(a, index);
            }
        }
    }
    return found;
}

// Gives null for a negative handle, an unknown area or an index past the list's end. The pointer
// is used after this lock is released, so holes must not be freed while handles are in use.
LakeHole* lake::hole_record(int32_t handle) {
    if (handle < 0) return nullptr;
    const int32_t area = handle >> 16, index = handle & 0xFFFF;
    if (area >= area_count()) return nullptr;
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    List& holes = areaLists[static_cast<size_t>(area)].holes;
    if (index >= holes.count) return nullptr;
    ListNode* n = holes.head->next;
    for (int32_t i = 0; i < index; ++i)
        n = n->next;
    return static_cast<LakeHole*>(n->item);
}

bool lake::hole_is_big(int32_t handle) {
    const LakeHole* h = hole_record(handle);
    return h && h->kind == ICE_HOLE_BIG;
}

int lake::hole_position(int32_t handle, int32_t* x, int32_t* y) {
    const LakeHole* h = hole_record(handle);
    if (!h) return -1;
    *x = h->x;
    *y = h->y;
    return 0;
}

// An unknown handle counts as occupied, so callers do not try to use it.
int lake::hole_occupied(int32_t handle) {
    LakeHole* h = hole_record(handle);
    if (!h) return 1;
    std::shared_lock<std::shared_mutex> guard(obstacleLock);
    return h->occupied;
}

// Returns 0 when the hole was taken, -1 when it was already occupied and 1 for an unknown handle.
int lake::occupy_hole(int32_t handle) {
    LakeHole* h = hole_record(handle);
    if (!h) return 1;
    {
        // Test and set share one exclusive lock, so two callers cannot both take the hole. The
        // block ends before the callbacks run, which leaves them free to call methods that lock.
        std::unique_lock<std::shared_mutex> guard(obstacleLock);
        if (h->occupied) return -1;
        h->occupied = 1;
        auto& spots = areaLists[static_cast<size_t>(handle >> 16)].occupiedHoles;
        // Keeps occupiedHoles sorted by x; a spot with an equal x goes behind those already there.
        const auto at =
            std::upper_bound(spots.begin(), spots.end(), h->x,
                             [](int32_t x, const LakeHoleSpot& spot) { return x < spot.x; });
        spots.insert(at, {h->x, h->y, handle});
    }
    // Waiters are told once; a callback may register or remove movables.
    std::vector<objinfo*> waiting;
    for (ListNode* n = movableObjects.head->next; n != movableObjects.tail; n = n->next) {
        auto* m = static_cast<objinfo*>(n->item);
        if (m->waitedHole == handle) waiting.push_back(m);
    }
    for (objinfo* m : waiting) {
        // Cleared before the call, so a callback that starts a new wait does not have it wiped
        // afterwards.
        m->waitedHole = NO_HOLE;
        if (m->callback) m->callback(m->callbackArgument);
    }
    return 0;
}

int lake::release_hole(int32_t handle) {
    LakeHole* h = hole_record(handle);
    if (!h) return 1;
    std::unique_lock<std::shared_mutex> guard(obstacleLock);
    h->occupied = 0;
    auto& spots = areaLists[static_cast<size_t>(handle >> 16)].occupiedHoles;
    // The spot is found by its handle, since several spots may share an x. Releasing a free hole
    // changes nothing and also returns 0.
    std::erase_if(spots, [handle](const LakeHoleSpot& s) { return s.handle == handle; });
    return 0;
}

// Returns 1 when the spot can be used, 0 when another hole there is occupied or someone within 500
// is not quiet, and 2 when there is no hole near and is_free_spot refuses the point. The caller's
// own hole passes even though it is occupied.
int lake::check_hole_spot(int32_t x, int32_t y, int32_t ownHole) {
    const int32_t h = find_hole(x, y);
    if (h == NO_HOLE) {
        std::vector<int32_t> states;
        people_states_near(x, y, 500, &states);
        for (int32_t s : states)
            if (!is_quiet_state(s, false)) return 0;
        return is_free_spot(x, y, ownHole) ? 1 : 2;
    }
    if (h == ownHole) return 1;
    return hole_occupied(h) ? 0 : 1;
}

int lake::count_people_near(int32_t x, int32_t y, int32_t* standing) {
    if (standing) *standing = 0;
    if (!game) return 0;
    std::vector<int32_t> states;
    const int32_t n = people_states_near(x, y, 4000, &states);
    if (standing)
        for (int32_t s : states)
            if (is_quiet_state(s, true)) ++*standing;
    return n;
}

bool lake::in_start_area(int32_t place, int32_t x, int32_t y) const {
    const StartArea* area = start_area_find(startAreas, place, nullptr);
    // An unknown place contains no point, and an area not marked onIce excludes its water. Points
    // exactly on a rectangle's edge are outside.
    if (!area || (!area->onIce && is_water(x, y))) return false;
    if (area->kind == START_AREA_ROUND)
        return point_in_rect_ellipse(x, y, area->x0, area->x1, area->y0, area->y1);
    return area->x0 < x && x < area->x1 && area->y0 < y && y < area->y1;
}

namespace {

// The old mark is cleared first, while targetMark still holds the state and position needed to
// find its object. The new state is stored even if no object could be made; its pointer is then
// null.
int show_target_mark(lake* lk, int32_t x, int32_t y, int32_t state) {
    lk->clear_target_mark();
    objinfo* object = nullptr;
    lk->add_ice_object(x, y, 0, 0, 0, state == 2 ? ICE_TARGET_GREEN : ICE_TARGET_RED, true,
                       &object);
    lk->targetMark = {state, x, y, object};
    return 0;
}

} // namespace

int lake::set_target_mark(int32_t x, int32_t y) {
    return show_target_mark(this, x, y, 1);
}

int lake::set_target_mark_alt(int32_t x, int32_t y) {
    return show_target_mark(this, x, y, 2);
}

int lake::clear_target_mark() {
    // The object is looked up by place and colour rather than by pointer, so the state must not be
    // reset before this call.
    if (targetMark.state != 0)
        remove_ice_object(targetMark.x, targetMark.y,
                          targetMark.state == 2 ? ICE_TARGET_GREEN : ICE_TARGET_RED);
    targetMark.state = 0;
    targetMark.object = nullptr;
    return 0;
}

// Redraws an existing mark in place; with no lake, no mark or an unchanged style it does nothing.
// Any style other than 2 gives the red mark.
int lake_set_target_mark_style(int32_t style) {
    if (!g_lake || g_lake->targetMark.state == 0 || g_lake->targetMark.state == style) return 0;
    const int32_t x = g_lake->targetMark.x, y = g_lake->targetMark.y;
    return style == 2 ? g_lake->set_target_mark_alt(x, y) : g_lake->set_target_mark(x, y);
}
