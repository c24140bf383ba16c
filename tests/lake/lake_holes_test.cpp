/*
 * Exercises what lies and moves on a lake's ice: marks, footprints and holes, the walk target
 * arrow, start places and movable objects. Placing an ice object appends it to the list of the
 * area around its point, and a hole in deep enough water also gets a record, reached by a handle
 * from find_hole. The tests act through the fixture's lake and then read those lists and records
 * directly. Times come from the global g_gameTime, so a test sets the clock before adding whatever
 * it will compare by age. Tests that put their own objects into the lake or g_lake take them out
 * again before ending.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/game_clock.h"
#include "lake/lake.h"
#include "lake/weather.h"
#include "lake_life_env.h"
#include "render/obj_3d.h"
#include "session/game.h"

namespace {

// The area number indexes the list directly, without a range check, so it must come from a point
// inside the lake.
int32_t ice_count(lake& lk, int32_t area) {
    return lk.areaLists[static_cast<size_t>(area)].iceObjects.count;
}

// Items are stored untyped; the cast holds because this list carries objinfo records. Indexes
// shift when an earlier object is removed.
objinfo* ice_at(lake& lk, int32_t area, int32_t index) {
    return static_cast<objinfo*>(lk.areaLists[static_cast<size_t>(area)].iceObjects.itemAt(index));
}

// Adding by type and converting the slot back must agree. Type 2, for example, is stored as kind
// 30, and 30 - 20 = 10 converts back to 2.
TEST_F(WaterLakeTest, TypesMapToTheirSlotsAndBack) {
    struct Case {
        int32_t type, slot;
    };
    // The slots are not one fixed offset from the types: 1 gives 21 but 2 gives 30, and 15 gives
    // 43 but 16 gives 45.
    const Case cases[] = {{0, 20},  {1, 21},  {2, 30},  {3, 31},  {4, 32},  {5, 33}, {9, 37},
                          {12, 40}, {13, 41}, {14, 42}, {15, 43}, {16, 45}, {17, 46}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        objinfo* o = nullptr;
        ASSERT_EQ(lk->add_ice_object(3000, 3000, 10, 0, 0, c.type, false, &o), 0);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kind, c.slot);
        EXPECT_EQ(ice_object_type_of_slot(c.slot - 20, -7), c.type);
    }
    for (int32_t type : {6, 7, 8, 10, 11, 18, -1}) {
        // Starts as a non-null dummy, never dereferenced, so that the null checked below must have
        // been written by the refused call.
        objinfo* o = reinterpret_cast<objinfo*>(1);
        EXPECT_EQ(lk->add_ice_object(3000, 3000, 0, 0, 0, type, false, &o), -1) << type;
        EXPECT_EQ(o, nullptr);
    }
    // Offsets 2 and 27 stand for slots 22 and 47, which belong to no type in the table, so the
    // caller's fallback comes back. -7 is no type either and cannot be mistaken for a result.
    EXPECT_EQ(ice_object_type_of_slot(2, -7), -7);
    EXPECT_EQ(ice_object_type_of_slot(27, -7), -7);
}

TEST_F(WaterLakeTest, DrilledHolesAreFoundOccupiedAndReleased) {
    g_gameTime = 5000;
    ASSERT_EQ(lk->add_ice_object(2000, 2000, 0, 0, 0, ICE_HOLE_SMALL, true, nullptr), 0);
    ASSERT_EQ(lk->add_ice_object(2500, 2000, 0, 0, 0, ICE_HOLE_BIG, true, nullptr), 0);
    // Both queries miss the centres on purpose: this one by about 14 units, the next by 100 from
    // the big hole and 400 from the small one.
    const int32_t small = lk->find_hole(2010, 1990);
    const int32_t big = lk->find_hole(2400, 2000);
    ASSERT_NE(small, NO_HOLE);
    ASSERT_NE(big, NO_HOLE);
    EXPECT_NE(small, big);
    EXPECT_FALSE(lk->hole_is_big(small));
    EXPECT_TRUE(lk->hole_is_big(big));
    EXPECT_EQ(lk->hole_record(small)->time, 5000);
    int32_t x = 0, y = 0;
    EXPECT_EQ(lk->hole_position(big, &x, &y), 0);
    EXPECT_EQ(x, 2500);
    EXPECT_EQ(y, 2000);
    // Nothing within 300 units.
    EXPECT_EQ(lk->find_hole(2000, 2301), NO_HOLE);

    EXPECT_EQ(lk->hole_occupied(small), 0);
    EXPECT_EQ(lk->occupy_hole(small), 0);
    EXPECT_EQ(lk->hole_occupied(small), 1);
    // A second occupant is refused with -1 and the hole stays taken until it is released.
    EXPECT_EQ(lk->occupy_hole(small), -1);
    EXPECT_EQ(lk->release_hole(small), 0);
    EXPECT_EQ(lk->hole_occupied(small), 0);

    // The no-hole handle reads as occupied; handles naming no hole too.
    EXPECT_EQ(lk->hole_occupied(NO_HOLE), 1);
    // The no-hole handle yields 1 here, distinct from 0 for success and -1 for a hole already
    // taken.
    EXPECT_EQ(lk->occupy_hole(NO_HOLE), 1);
    EXPECT_EQ(lk->release_hole(NO_HOLE), 1);
    // A handle packs two numbers, with the hole's index in the low 16 bits. This one has 99 in the
    // upper part; the next keeps a real upper part but has an index 50 too high.
    EXPECT_EQ(lk->hole_record((99 << 16) | 0), nullptr);
    EXPECT_EQ(lk->hole_record(small + 50), nullptr);
    EXPECT_EQ(lk->hole_position(NO_HOLE, &x, &y), -1);
    // A point outside every area gets no record.
    EXPECT_EQ(lk->add_hole(-5000, -5000, ICE_HOLE_SMALL, -1), -1);
}

// Depth is judged when the hole is added. Too shallow, a small or big hole is drawn with slot 45
// or 46 and find_hole cannot see it, while the hole made earlier in deeper water keeps its record
// after the level drops.
TEST_F(WaterLakeTest, ShallowWaterShowsTheShallowHoleWithoutARecord) {
    flood(1); // 30 units
    objinfo* o = nullptr;
    ASSERT_EQ(lk->add_ice_object(2000, 2000, 0, 0, 0, ICE_HOLE_SMALL, true, &o), 0);
    EXPECT_EQ(o->kind, 30);
    flood(0); // 0 units: still water, but too shallow for a hole
    ASSERT_EQ(lk->add_ice_object(4000, 4000, 0, 0, 0, ICE_HOLE_SMALL, true, &o), 0);
    EXPECT_EQ(o->kind, 45);
    ASSERT_EQ(lk->add_ice_object(4000, 5000, 0, 0, 0, ICE_HOLE_BIG, true, &o), 0);
    EXPECT_EQ(o->kind, 46);
    EXPECT_EQ(lk->find_hole(4000, 4000), NO_HOLE);
    EXPECT_EQ(lk->find_hole(4000, 5000), NO_HOLE);
    EXPECT_NE(lk->find_hole(2000, 2000), NO_HOLE);
}

TEST_F(WaterLakeTest, EquallyNearHolesGiveTheLaterOne) {
    ASSERT_EQ(lk->add_hole(2000, 2000, ICE_HOLE_SMALL, -1), 0);
    ASSERT_EQ(lk->add_hole(2200, 2000, ICE_HOLE_SMALL, -1), 0);
    // The point is 100 units from both holes. Indexes count from 0, so 1 in the low 16 bits is the
    // second hole added.
    EXPECT_EQ(lk->find_hole(2100, 2000) & 0xFFFF, 1);
}

struct Waiter {
    int calls = 0;
};

// Matches the callback form of mov_wait_for_hole; the argument must point to a Waiter that lives
// as long as the wait.
void count_call(void* argument) {
    ++static_cast<Waiter*>(argument)->calls;
}

TEST_F(WaterLakeTest, OccupyingAHoleTellsItsWaitersOnce) {
    ASSERT_EQ(lk->add_hole(2000, 2000, ICE_HOLE_SMALL, -1), 0);
    ASSERT_EQ(lk->add_hole(5000, 2000, ICE_HOLE_SMALL, -1), 0);
    const int32_t hole = lk->find_hole(2000, 2000);
    const int32_t other = lk->find_hole(5000, 2000);
    Waiter a, b, c;
    // Movables without a model are enough here, since waiting needs just their handles.
    const int32_t ma = lk->mov_add(nullptr, nullptr, nullptr, 0);
    const int32_t mb = lk->mov_add(nullptr, nullptr, nullptr, 0);
    const int32_t mc = lk->mov_add(nullptr, nullptr, nullptr, 0);
    lk->mov_wait_for_hole(hole, ma, count_call, &a);
    lk->mov_wait_for_hole(hole, mb, count_call, &b);
    lk->mov_wait_for_hole(other, mc, count_call, &c);
    EXPECT_EQ(lk->occupy_hole(hole), 0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(c.calls, 0);
    // Being told ends the wait, so a movable that wants to hear again must register again.
    EXPECT_EQ(lk->movable(ma)->waitedHole, NO_HOLE);
    // Occupied again: refused, nobody told.
    lk->mov_wait_for_hole(hole, ma, count_call, &a);
    // The refused attempt leaves the new wait in place: after the release and the next successful
    // occupation the count has gone from 1 to 2.
    EXPECT_EQ(lk->occupy_hole(hole), -1);
    EXPECT_EQ(a.calls, 1);
    lk->release_hole(hole);
    EXPECT_EQ(lk->occupy_hole(hole), 0);
    EXPECT_EQ(a.calls, 2);
}

// The limit is 40 objects in an area, but just footprints give way to it. Without an old footprint
// to drop, the list grows, as the 45 marks show.
TEST_F(WaterLakeTest, AFullAreaLosesItsOldestFootprintOnly) {
    const int32_t area = lk->area_containing(3000, 3000);
    // Marks and holes only: the area grows past the limit.
    for (int32_t i = 0; i < 45; ++i) {
        g_gameTime = 1000 + i;
        lk->add_ice_object(1000 + 100 * i, 3000, 0, 0, 0, ICE_BLOOD, false, nullptr);
    }
    EXPECT_EQ(ice_count(*lk, area), 45);
    lk->clear_ice_objects();
    EXPECT_EQ(ice_count(*lk, area), 0);

    g_gameTime = 2000;
    for (int32_t i = 0; i < 20; ++i)
        lk->add_ice_object(1000 + 100 * i, 3000, 0, 0, 0, ICE_BLOOD, false, nullptr);
    g_gameTime = 3000;
    lk->add_ice_object(1000, 3500, 0, 0, 0, ICE_FOOTPRINT_2, false, nullptr); // newer
    // The clock goes back, so the footprint added last is the oldest by time. Removal by list
    // order would take the wrong one.
    g_gameTime = 2500;
    lk->add_ice_object(1000, 3600, 0, 0, 0, ICE_FOOTPRINT, false, nullptr); // the oldest
    g_gameTime = 4000;
    for (int32_t i = 0; i < 18; ++i)
        lk->add_ice_object(1000 + 100 * i, 4000, 0, 0, 0, ICE_BLOOD, false, nullptr);
    // 20 marks, 2 footprints and 18 marks make exactly 40, so the next addition is the first to
    // push something out.
    ASSERT_EQ(ice_count(*lk, area), 40);
    lk->add_ice_object(1000, 4500, 0, 0, 0, ICE_BLOOD, false, nullptr);
    ASSERT_EQ(ice_count(*lk, area), 40);
    int footprints = 0;
    for (int32_t i = 0; i < ice_count(*lk, area); ++i) {
        const objinfo* o = ice_at(*lk, area, i);
        if (o->kind == 20 || o->kind == 21) {
            ++footprints;
            // Kind 20 was stamped 2500 and kind 21 was stamped 3000, so the survivor must be 21.
            EXPECT_EQ(o->kind, 21);
        }
    }
    EXPECT_EQ(footprints, 1);
    // At most one goes per addition, and a footprint of this very moment stays.
    lk->add_ice_object(1000, 4600, 0, 0, 0, ICE_FOOTPRINT, false, nullptr);
    EXPECT_EQ(ice_count(*lk, area), 40);
    // The footprint stamped 3000 went with the previous addition. The one left carries the current
    // time, 4000, and is spared, so the count rises to 41.
    lk->add_ice_object(1000, 4700, 0, 0, 0, ICE_BLOOD, false, nullptr);
    EXPECT_EQ(ice_count(*lk, area), 41);
}

TEST_F(WaterLakeTest, RemovingTakesTheNearestWithinReach) {
    const int32_t area = lk->area_containing(3000, 3000);
    lk->add_ice_object(3000, 3000, 0, 0, 0, ICE_FOOTPRINT, false, nullptr);
    // The result is 0 whether or not something was removed, so the count has to be checked too.
    // 320 units is out of reach, while 310 further down is within it.
    EXPECT_EQ(lk->remove_ice_object(3320, 3000, ICE_FOOTPRINT), 0);
    EXPECT_EQ(ice_count(*lk, area), 1);
    EXPECT_EQ(lk->remove_ice_object(3000, 3000, ICE_BLOOD), 0);
    EXPECT_EQ(ice_count(*lk, area), 1);
    EXPECT_EQ(lk->remove_ice_object(3000, 3000, 7), -1);
    lk->add_ice_object(3100, 3000, 0, 0, 0, ICE_BLOOD, false, nullptr);
    // Type -1 matches whatever is nearest: the blood 10 units away goes, and the footprint 90
    // units away stays.
    EXPECT_EQ(lk->remove_ice_object(3090, 3000, -1), 0);
    ASSERT_EQ(ice_count(*lk, area), 1);
    EXPECT_EQ(ice_at(*lk, area, 0)->kind, 20);
    EXPECT_EQ(lk->remove_ice_object(3310, 3000, ICE_FOOTPRINT), 0);
    EXPECT_EQ(ice_count(*lk, area), 0);
}

TEST_F(WaterLakeTest, SlipperyIceRefusesFootprintsOnWater) {
    Game game;
    game.weather.weatherFlag = 1; // the ice kind: slippery
    lk->weather = &game.weather;
    lk->game = &game;
    EXPECT_TRUE(lk->is_slippery_ice());
    EXPECT_EQ(lk->add_ice_object(3000, 3000, 0, 0, 0, ICE_FOOTPRINT, true, nullptr), -1);
    EXPECT_EQ(lk->add_ice_object(3000, 3000, 0, 0, 0, ICE_FOOTPRINT_2, false, nullptr), -1);
    EXPECT_EQ(lk->soundEmitters.playing.count, 0);
    // The weather is still slippery, but on land the same footprint is accepted.
    flood(DEPTH_LAND);
    EXPECT_EQ(lk->add_ice_object(3000, 3000, 0, 0, 0, ICE_FOOTPRINT, false, nullptr), 0);
    // The game is local to this test and the lake outlives it, so both pointers are cleared before
    // it goes.
    lk->game = nullptr;
    lk->weather = nullptr;
}

// The lake keeps one arrow at most: a new target or style replaces the object instead of adding
// another. State 1 shows slot 43 and state 2 slot 42.
TEST_F(WaterLakeTest, TheWalkTargetArrowMovesAndChangesColour) {
    const int32_t area = lk->area_containing(3000, 3000);
    lk->set_target_mark(3000, 3000);
    ASSERT_EQ(ice_count(*lk, area), 1);
    EXPECT_EQ(ice_at(*lk, area, 0)->kind, 43);
    EXPECT_EQ(lk->targetMark.state, 1);
    lk->set_target_mark(3500, 3000);
    ASSERT_EQ(ice_count(*lk, area), 1);
    EXPECT_EQ(ice_at(*lk, area, 0)->x, 3500);
    // The style function takes no lake and works on g_lake, which is set just for these calls.
    g_lake = lk.get();
    lake_set_target_mark_style(2);
    ASSERT_EQ(ice_count(*lk, area), 1);
    EXPECT_EQ(ice_at(*lk, area, 0)->kind, 42);
    EXPECT_EQ(ice_at(*lk, area, 0)->x, 3500);
    EXPECT_EQ(lk->targetMark.state, 2);
    lake_set_target_mark_style(2);
    EXPECT_EQ(ice_count(*lk, area), 1);
    g_lake = nullptr;
    lk->clear_target_mark();
    EXPECT_EQ(ice_count(*lk, area), 0);
    EXPECT_EQ(lk->targetMark.state, 0);
}

TEST_F(WaterLakeTest, HoleSpotsAndStartPlaces) {
    const int32_t h = occupiedHole(3000, 3000);
    // The last argument is the asker's own hole. An occupied hole 50 units away blocks the spot
    // for others but not for its holder.
    EXPECT_EQ(lk->check_hole_spot(3050, 3000, h), 1);       // the own hole
    EXPECT_EQ(lk->check_hole_spot(3050, 3000, NO_HOLE), 0); // somebody's
    lk->release_hole(h);
    EXPECT_EQ(lk->check_hole_spot(3050, 3000, NO_HOLE), 1);
    EXPECT_EQ(lk->check_hole_spot(6000, 6000, NO_HOLE), 1); // open ice
    occupiedHole(6000, 6400);
    EXPECT_EQ(lk->check_hole_spot(6000, 6050, NO_HOLE), 1); // 350 units away
    EXPECT_EQ(lk->count_people_near(3000, 3000, nullptr), 0);

    StartArea round;
    round.x0 = 1000, round.x1 = 3000, round.y0 = 1000, round.y1 = 2000;
    round.kind = START_AREA_ROUND;
    round.onIce = 1;
    StartArea zone = round;
    zone.kind = START_AREA_CLEARING;
    lk->startAreas = {zone, round};
    EXPECT_TRUE(lk->in_start_area(0, 2000, 1500)); // clearing zones are skipped
    // The index counts start places without the clearings, so round is number 0 in either order
    // and number 1 does not exist. This order also makes startAreas[0] the round one for the
    // change below.
    lk->startAreas = {round, zone};
    EXPECT_TRUE(lk->in_start_area(0, 2000, 1500));
    // The point lies within the rectangle but outside the ellipse fitted to it: 950/1000 and
    // 450/500 from the centre, squared, add up to about 1.71, over 1.
    EXPECT_FALSE(lk->in_start_area(0, 1050, 1050)); // a corner of the rectangle
    EXPECT_FALSE(lk->in_start_area(1, 2000, 1500));
    lk->startAreas[0].onIce = 0;
    EXPECT_FALSE(lk->in_start_area(0, 2000, 1500)); // water, and the ice is not allowed
}

TEST_F(WaterLakeTest, MovablesKeepHandlesAndFollowTheirAreas) {
    obj_3d own(1);
    // A movable takes a plain model or a hierarchical one, not both. The cast merely supplies a
    // non-null pointer.
    EXPECT_EQ(lk->mov_add(&own, nullptr, reinterpret_cast<Hier_obj*>(&own), 0), -1);
    const int32_t first = lk->mov_add(&own, nullptr, nullptr, 40);
    const int32_t second = lk->mov_add(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(lk->mov_remove(second), 0);
    EXPECT_EQ(lk->mov_remove(second), -1);
    // Handle 1 was removed but is not given out again, so a stale handle cannot reach a newer
    // movable.
    EXPECT_EQ(lk->mov_add(nullptr, nullptr, nullptr, 0), 2);
    EXPECT_EQ(lk->movableObjects.count, 2);

    objinfo* m = lk->movable(first);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->area, -1);
    EXPECT_EQ(m->heightOffset, 40);
    ASSERT_EQ(lk->mov_update(first, 1000, 1000, 0, 0, 0, 0), 0);
    const int32_t a = m->area;
    ASSERT_GE(a, 0);
    EXPECT_EQ(lk->areaLists[static_cast<size_t>(a)].movables.indexOf(m), 0);
    // Still inside its area's rectangle: it stays in that list.
    const LakeArea& r = lk->areas[static_cast<size_t>(a)];
    // The far corner x1, y1 still counts as inside; one unit beyond it, further down, moves the
    // object to another list.
    lk->mov_update(first, r.x1, r.y1, 0, 0, 0, 0);
    EXPECT_EQ(m->area, a);
    // A planted value: an update that recomputed the distance would overwrite it, so its survival
    // shows that an unchanged position returns early.
    m->cameraDistance = 12345;
    lk->mov_update(first, r.x1, r.y1, 0, 0, 0, 0); // nothing changed
    EXPECT_EQ(m->cameraDistance, 12345);
    lk->mov_update(first, r.x1 + 1, r.y1 + 1, 0, 0, 0, 0);
    EXPECT_NE(m->area, a);
    EXPECT_EQ(lk->areaLists[static_cast<size_t>(a)].movables.indexOf(m), -1);
    // Outside every area: in no list, still registered.
    lk->mov_update(first, -9000, -9000, 0, 0, 0, 0);
    EXPECT_EQ(m->area, -1);
    for (const LakeAreaLists& lists : lk->areaLists)
        EXPECT_EQ(lists.movables.count, 0);
    EXPECT_EQ(lk->mov_set_light(first), 0);
    EXPECT_EQ(m->lightKind, 2);
    EXPECT_EQ(lk->mov_set_light(77), -1);
    EXPECT_EQ(lk->mov_set_height_offset(77, 1), -1);
    EXPECT_EQ(lk->mov_update(77, 0, 0, 0, 0, 0, 0), -1);
    // Puts the movable back into an area's list, so that the teardown meets it both there and
    // among the registered ones.
    lk->mov_update(first, 1000, 1000, 0, 0, 0, 0);
    lk.reset(); // the teardown frees the movables, never their models
    EXPECT_EQ(own.faceCapacity, 1);
}

} // namespace
