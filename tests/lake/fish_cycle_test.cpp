/*
 * Drives the fish simulation frame by frame on a manual clock and then tests its parts: stimulus
 * values, choice of heading, speed, ground stimuli and random water points. CycleLake joins a game
 * timer, a map and a LakeFish, and its frame() advances game time by 50 ms before it runs one
 * update. Real time passes separately, charged by SlowLakeMap for water look-ups, which lets the
 * tests measure the frame budget without waiting. Tests that draw random numbers and check the
 * outcome seed the generator first, so their runs repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/system.h"
#include "fish_test_support.h"
#include "platform/clock.h"

namespace {

// Every water look-up costs real time on the manual clock, so that the
// frame budget has something to measure.
class SlowLakeMap : public TestLakeMap {
public:
    SlowLakeMap(int32_t blocks, int32_t depth, int64_t costUs)
        : TestLakeMap(blocks, blocks, depth), cost(costUs) {}
    // The charge comes before the look-up and is the same for land and water. With a cost of 0 the
    // map leaves the clock where it is.
    bool isWater(int32_t x, int32_t y) const override {
        platform::clock_advance_us(cost);
        return TestLakeMap::isWater(x, y);
    }
    int64_t cost;
};

// Holds the manual clock for one scope. The destructor gives the real clock back even when an
// ASSERT leaves the test early, so later tests are not stuck on a frozen one.
struct ManualClock {
    ManualClock() { platform::clock_set_manual(true, 1000000); }
    ~ManualClock() { platform::clock_set_manual(false); }
};

struct CycleLake {
    CycleLake(int blocks, int populations, int64_t costUs = 0)
        : map(blocks, 300, costUs), fish(&map) {
        int32_t c, r;
        // Empties the grid and gives c and r a value in the same call, before their addresses go
        // to test_area_grid and the real grid is set.
        fish.setAreaGrid(c = 0, r = 0, {});
        const auto grid = test_area_grid(map, &c, &r);
        fish.setAreaGrid(c, r, grid);
        fish.month = 3;
        fish.day = 10;
        fish.hour = 12.0;
        fish.simulationOn = true;
        // Seeded before the populations are added, since their places are drawn at random on the
        // way in.
        pv_srand(77);
        for (int i = 0; i < populations; ++i) {
            auto p = std::make_unique<FishPopulation>();
            p->setBasics(i % 3 == 0 ? 15 : 1, 1000, -1, -1);
            fish.add_population(std::move(p));
        }
    }
    // One frame of 50 ms game time; returns the real ms it took.
    uint32_t frame() {
        clock.advance(50);
        // Read after the game clock has moved, so the difference covers the update and nothing
        // else.
        const uint32_t before = millisecond_clock();
        fish.fish_frame_update();
        return millisecond_clock() - before;
    }
    // Each population is listed once, in its own area (none for a point on
    // the lake's outer edge).
    void expectListsConsistent() {
        for (const auto& p : fish.populations) {
            for (size_t a = 0; a < fish.areas.size(); ++a) {
                const auto& list = fish.areas[a].populations;
                // An areaIndex of -1 matches no area, so such a population must be missing from
                // every list; the others must appear once in their own list and nowhere else.
                EXPECT_EQ(std::count(list.begin(), list.end(), p.get()),
                          static_cast<int>(a) == p->areaIndex ? 1 : 0);
            }
            if (p->areaIndex < 0) {
                EXPECT_EQ(fish.area_index_at(p->x, p->y), -1);
            }
        }
    }
    // Members are built in this order, whatever the initialiser list says: the manual clock is on
    // before the timer, map and fish exist. They go in reverse, so fish is destroyed before the
    // map it points to.
    ManualClock manual;
    TestGameTimer clock;
    SlowLakeMap map;
    LakeFish fish;
};

} // namespace

TEST(FishCycle, TwoCyclesMovePopulations) {
    CycleLake lake(40, 60);
    std::vector<FishPoint> start;
    for (const auto& p : lake.fish.populations)
        start.push_back({p->x, p->y, p->depth});
    // A new cycle shows itself by a new cycleTimer handle. Starting from 0, the handle of no
    // timer, counts the first cycle too.
    int cycles = 0;
    TimerHandle lastTimer = 0;
    // 2100 frames of 50 ms are 105 s of game time, enough for cycles at the start, at 50 s and at
    // 100 s. The loop ends early at the third.
    for (int f = 0; f < 2100 && cycles < 3; ++f) {
        lake.frame();
        if (lake.fish.cycleTimer != lastTimer) {
            ++cycles;
            lastTimer = lake.fish.cycleTimer;
        }
        // Checked on each frame, because stimuli left over from earlier cycles would pile up in
        // the areas.
        for (const auto& area : lake.fish.areas)
            ASSERT_LE(area.stimuli.size(), 3u * 2 + 100);
    }
    EXPECT_EQ(cycles, 3); // the first at once, then every 50 s of game time
    int moved = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        const FishPopulation& p = *lake.fish.populations[i];
        EXPECT_TRUE(lake.map.isWater(p.x, p.y));
        if (p.x != start[i].x || p.y != start[i].y) ++moved;
        // A population starts with heading -1, so a value of 0 or more shows that it has chosen a
        // sector.
        EXPECT_GE(p.heading, 0);
    }
    // Two thirds of the 60 are enough, as a school may also stay where it is.
    EXPECT_GT(moved, 40);
    lake.expectListsConsistent();
}

TEST(FishCycle, TheFrameBudgetSpreadsACycleOverFrames) {
    CycleLake lake(40, 1500, 40); // 40 us a water look-up
    int frames = 0, slowest = 0;
    bool started = false;
    for (int f = 0; f < 400; ++f) {
        // Taken before the frame, so it is true only if the frame continues a cycle already under
        // way. The second look after the frame notices the start, which keeps the costly first
        // frame out of slowest.
        const bool budgeted = lake.fish.cycleStep >= 1 && lake.fish.cycleStep <= 6;
        const uint32_t ms = lake.frame();
        if (lake.fish.cycleStep >= 1 && lake.fish.cycleStep <= 6) started = true;
        // The ground step of a starting frame covers every area at once;
        // the steps after it keep to the budget.
        if (budgeted) {
            ++frames;
            slowest = std::max<int>(slowest, static_cast<int>(ms));
        }
        // Step 0 after a start means that the cycle is over. Without started the loop would stop
        // before any cycle had begun.
        if (started && lake.fish.cycleStep == 0) break;
    }
    EXPECT_TRUE(started);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(lake.fish.cycleStep, 0); // finished, the next cycle's ground step waits
    // A frame stops once 20 ms are spent, after its current unit of work.
    EXPECT_LT(slowest, 20 + 15);
    lake.expectListsConsistent();
}

TEST(FishCycle, ALateCycleFinishesInOneGo) {
    // Seven look-ups already cost 21 ms, more than a frame's 20 ms, so a cycle kept to the budget
    // would crawl along.
    CycleLake lake(40, 200, 3000); // 3 ms a look-up
    lake.frame();
    int frames = 1;
    // The limit of 100 frames turns a cycle that does not end into a failed test instead of a
    // hang.
    while (lake.fish.cycleStep != 0 && frames < 100) {
        lake.frame();
        ++frames;
    }
    EXPECT_EQ(lake.fish.cycleStep, 0);
    EXPECT_LT(frames, 100);
}

TEST(FishCycle, QueuedStimuliRestartTheCycleAfterATenth) {
    CycleLake lake(20, 5);
    lake.frame();
    const TimerHandle first = lake.fish.cycleTimer;
    // With a handle of 0 the comparisons below would prove nothing, so the first frame must have
    // started a cycle.
    ASSERT_NE(first, 0u);
    lake.fish.notify_drilling(3000, 3000);
    ASSERT_EQ(lake.fish.queued.size(), 1u);
    EXPECT_EQ(lake.fish.queued[0]->kind, STIMULUS_DRILLING);
    EXPECT_EQ(lake.fish.queued[0]->strength, 100.0);
    // With the 50 ms of the next frame this is 3950 ms into a cycle of 50 s, or 7.9 percent: the
    // stimulus has to wait in the queue.
    lake.clock.advance(3900);
    lake.frame();
    EXPECT_EQ(lake.fish.cycleTimer, first);
    EXPECT_EQ(lake.fish.queued.size(), 1u);
    // 3950 + 1500 + 50 = 5500 ms, or 11 percent, so the cycle starts over and takes the queue with
    // it.
    lake.clock.advance(1500); // progress above 10
    lake.frame();
    EXPECT_NE(lake.fish.cycleTimer, first);
    EXPECT_TRUE(lake.fish.queued.empty());
    // The kind is settled when the drilling is reported, so the flag has to be set first.
    lake.fish.slipperyIce = true;
    lake.fish.notify_drilling(3000, 3000);
    EXPECT_EQ(lake.fish.queued[0]->kind, STIMULUS_DRILLING_SLIPPERY);
}

// A client throws away queued stimuli and leaves positions and headings alone. The 200 frames are
// 10 s of game time, while a lake that runs its own simulation starts a cycle at once.
TEST(FishCycle, ANetworkClientMovesNoFish) {
    CycleLake lake(20, 10);
    lake.fish.networkClient = true;
    lake.fish.queue_stimulus(make_fish_stimulus());
    std::vector<FishPoint> start;
    for (const auto& p : lake.fish.populations)
        start.push_back({p->x, p->y, p->depth});
    for (int f = 0; f < 200; ++f)
        lake.frame();
    EXPECT_TRUE(lake.fish.queued.empty());
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(lake.fish.populations[i]->x, start[i].x);
        EXPECT_EQ(lake.fish.populations[i]->heading, -1);
    }
}

TEST(FishMovement, StimulusValuesAndReactions) {
    TestLake lake;
    TestGameTimer clock;
    // add_population picks a place of its own, so the move to x, y has to come after it. The raw
    // pointer is taken before ownership passes to the lake and stays good while the population
    // lives there.
    auto make = [&](int species, int x, int y) {
        auto p = std::make_unique<FishPopulation>();
        p->setBasics(species, -1, -1, -1);
        FishPopulation* raw = p.get();
        lake.fish.add_population(std::move(p));
        lake.fish.relocate_population(raw, x, y, 200);
        return raw;
    };
    FishPopulation* perch = make(1, 3000, 3000);
    FishPopulation* pike = make(3, 4500, 3000);
    pike->hunting = true;
    FishStimulusRef presence = pike->makePresenceStimulus();
    EXPECT_EQ(presence->interest[3], 0);
    // The pike is 1500 units away. With the flag set distance weakens the effect to 0.7 of the
    // full -10; without it distance does not count. The reaction then moves the mood by a hundred
    // times the value, -7 to -700.
    EXPECT_NEAR(perch->stimulusValue(*presence, true), -7.0, 1e-9);
    EXPECT_NEAR(perch->stimulusValue(*presence, false), -10.0, 1e-9);
    perch->reactToStimulus(*presence);
    EXPECT_EQ(perch->mood, -700);
    pike->hunting = false;
    EXPECT_EQ(pike->makePresenceStimulus()->strength, 0.0);

    // With strength 50 the common part is 0.01 * 50 = 0.5. Drilling at 2500 units gives 2.0 * 0.5
    // * 0.8 = 0.8, and just past a kind's reach the value is 0. Lure noise goes by noiseStrength
    // instead: 20 attracts, 40 is neutral, and 60 and 85 repel. Over weed the depth of the bottom
    // sets the factor, by species.
    struct Case {
        int species, kind, bottom, distance, noise;
        double expected;
    } cases[] = {
        {1, STIMULUS_LURE_NOISE, 0, 0, 20, 1.0},
        {1, STIMULUS_LURE_NOISE, 0, 0, 85, -1.0},
        {1, STIMULUS_LURE_NOISE, 0, 0, 60, -0.5},
        {1, STIMULUS_LURE_NOISE, 0, 0, 40, 0.0},
        {1, STIMULUS_FEEDING_AREA, 0, 1600, 0, 0.5 * 0.01 * 50},
        {1, STIMULUS_FEEDING_AREA, 0, 2100, 0, 0.0},
        {1, STIMULUS_DRILLING, 0, 2500, 0, 2.0 * 0.01 * 50 * 0.8},
        {1, STIMULUS_DRILLING, 0, 4100, 0, 0.0},
        {1, STIMULUS_WEED_BOTTOM, 0, 4000, 0, 0.5 * 0.01 * 50},
        {1, STIMULUS_WEED_BOTTOM, 0, 6100, 0, 0.0},
        {3, STIMULUS_WEED_BOTTOM, 250, 0, 0, 0.01 * 50 * 0.5},
        {3, STIMULUS_WEED_BOTTOM, 100, 0, 0, 0.01 * 50 * 1.5},
        {26, STIMULUS_WEED_BOTTOM, 100, 0, 0, 0.01 * 50 * 3},
        {26, STIMULUS_WEED_BOTTOM, 180, 0, 0, 0.01 * 50 * 2},
        {26, STIMULUS_WEED_BOTTOM, 300, 0, 0, 0.01 * 50 * 0.5},
        {32, STIMULUS_WEED_BOTTOM, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.species << " kind " << c.kind << " at " << c.distance);
        FishPopulation p;
        p.setBasics(c.species, -1, -1, -1);
        p.x = 0, p.y = 0, p.depth = 0;
        FishStimulus s;
        s.kind = c.kind;
        s.strength = 50;
        s.bottomDepth = c.bottom;
        s.x = c.distance;
        s.noiseStrength = c.noise;
        for (int8_t& i : s.interest)
            i = 10;
        EXPECT_NEAR(p.stimulusValue(s, true), c.expected, 1e-9);
        // Interest counts in tenths, so 5 instead of 10 halves the value. Changing this one entry
        // shows that the population reads its own species' place.
        s.interest[c.species] = 5;
        EXPECT_NEAR(p.stimulusValue(s, true), c.expected * 0.5, 1e-9);
    }
}

TEST(FishMovement, OwnAndSameSpeciesPresenceIsNotPerceived) {
    CycleLake lake(20, 0);
    for (int i = 0; i < 2; ++i) {
        // The two schools made here keep the default species, so they are of one kind and must not
        // notice each other.
        auto p = std::make_unique<FishPopulation>();
        FishPopulation* raw = p.get();
        lake.fish.add_population(std::move(p));
        lake.fish.relocate_population(raw, 3000 + i * 300, 3000, 200);
    }
    auto p = std::make_unique<FishPopulation>();
    p->setBasics(15, -1, -1, -1);
    FishPopulation* roach = p.get();
    lake.fish.add_population(std::move(p));
    lake.fish.relocate_population(roach, 3300, 3300, 200);
    // The steps are called by hand here. Both start times are set to now, so that the cycle looks
    // neither late nor over its frame budget and each step can finish in one call.
    lake.fish.cycleStep = 2;
    lake.fish.cycleStart = lake.fish.frameStart = millisecond_clock();
    ASSERT_TRUE(lake.fish.fish_cycle_presence());
    // The steps share this cursor, so it goes back to 0 before the next one walks the populations
    // again.
    lake.fish.itemCursor = 0;
    ASSERT_TRUE(lake.fish.fish_cycle_perceive());
    for (const auto& q : lake.fish.populations) {
        for (const FishStimulusRef& s : q->perceived) {
            EXPECT_NE(s->owner, q->id);
            if (s->kind == STIMULUS_PRESENCE) {
                EXPECT_NE(s->species, q->species);
            }
        }
    }
    EXPECT_EQ(lake.fish.populations[0]->perceived.size(), 1u); // the roach only
    EXPECT_EQ(roach->perceived.size(), 2u);
    // holders counts the populations that perceive a stimulus. The other school of the same
    // species does not, which leaves the roach.
    EXPECT_EQ(roach->perceived[0]->holders, 1);
    ASSERT_TRUE(lake.fish.fish_cycle_clear());
    // Copied before the release, which empties the list it comes from.
    FishStimulusRef held = roach->perceived[0];
    roach->releasePerceived();
    EXPECT_EQ(held->holders, 0);
    EXPECT_EQ(held.use_count(), 2); // the areas let go: this copy and its owner's presence
}

TEST(FishMovement, EqualSectorsKeepTheHeadingThreeTimesInFour) {
    TestLake lake(40);
    TestGameTimer clock;
    auto p = std::make_unique<FishPopulation>();
    FishPopulation* school = p.get();
    lake.fish.add_population(std::move(p));
    pv_srand(21);
    int kept = 0;
    const int trials = 4000;
    for (int i = 0; i < trials; ++i) {
        // Each trial begins from the same place, heading and stay count, because chooseTarget
        // changes them.
        lake.fish.relocate_population(school, 12000, 12000, 200);
        school->heading = 2;
        school->stayCount = 0;
        for (double& a : school->sectorAttraction)
            a = 0.0;
        FishPoint target;
        double speed;
        ASSERT_TRUE(school->chooseTarget(&target, &speed));
        kept += school->heading == 2;
    }
    const double share = static_cast<double>(kept) / trials;
    // Three times in four the heading is kept outright; otherwise one of eight equal sectors is
    // drawn, which is the old one in an eighth of the cases: 0.75 + 0.03125 = 0.78125. Over 4000
    // trials the spread is about 0.0065, so 0.03 leaves ample room.
    EXPECT_NEAR(share, 0.75 + 0.25 / 8, 0.03);

    // A strong pull wins; a fright sends the school the other way.
    school->heading = -1;
    for (double& a : school->sectorAttraction)
        a = 0.0;
    school->sectorAttraction[5] = 3.0;
    FishPoint target;
    double speed;
    school->chooseTarget(&target, &speed);
    EXPECT_EQ(school->heading, 5);
    for (double& a : school->sectorAttraction)
        a = 0.0;
    // Of eight sectors the opposite one lies four further on: 1 + 4 = 5.
    school->sectorAttraction[1] = -2.0;
    school->chooseTarget(&target, &speed);
    EXPECT_EQ(school->heading, 5);
}

// Sector 0 starts exactly at the positive x axis and the numbers rise toward negative y, 45
// degrees each. So (100, -99) is still in 0, while (100, 1) has slipped over the axis into 7. No
// offset at all counts as 0.
TEST(FishMovement, SectorsAndPointsInThem) {
    struct Case {
        int dx, dy, sector;
    } cases[] = {{100, 0, 0}, {100, -99, 0}, {0, -100, 2}, {-100, 0, 4},
                 {0, 100, 6}, {100, 1, 7},   {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fish_sector_of(500, 500, 500 + c.dx, 500 + c.dy), c.sector)
            << c.dx << " " << c.dy;

    TestLake lake(40);
    TestGameTimer clock;
    auto p = std::make_unique<FishPopulation>();
    FishPopulation* school = p.get();
    lake.fish.add_population(std::move(p));
    lake.fish.relocate_population(school, 12000, 12000, 200);
    school->changeMood(-1.0); // frightened schools swim the full distance
    pv_srand(5);
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 20; ++i) {
            FishPoint pt;
            ASSERT_EQ(school->pickPointInSector(k, &pt, 0, 1000), 0);
            EXPECT_EQ(fish_sector_of(12000, 12000, pt.x, pt.y), k);
            // The 2 units of slack take up the rounding of the point to whole coordinates.
            EXPECT_NEAR(std::hypot(pt.x - 12000.0, pt.y - 12000.0), 1000, 2);
            EXPECT_GE(pt.depth, 0);
            EXPECT_LT(pt.depth, 300);
        }
    }
    // Land all around: no point, the school stays.
    TestLake island(20, 0);
    auto q = std::make_unique<FishPopulation>();
    FishPopulation* stuck = q.get();
    island.fish.add_population(std::move(q));
    FishPoint pt;
    EXPECT_EQ(stuck->pickPointInSector(0, &pt, 1, 500), -1);
    for (double& a : stuck->sectorAttraction)
        a = 0.0;
    stuck->heading = 3;
    double speed;
    // Staying is a valid choice, not a failure: the call returns true with the school's own
    // position as the target and counts the stay.
    ASSERT_TRUE(stuck->chooseTarget(&pt, &speed));
    EXPECT_EQ(pt.x, stuck->x);
    EXPECT_EQ(stuck->stayCount, 1);
}

TEST(FishMovement, SpeedPikeHuntAndRoaming) {
    TestLake lake(40);
    TestGameTimer clock;
    auto p = std::make_unique<FishPopulation>();
    p->setBasics(3, 2000, 1, 1);
    FishPopulation* pike = p.get();
    lake.fish.add_population(std::move(p));
    EXPECT_EQ(pike->speedFactor(), 0.0);
    // In these checks the speed grows with a falling mood: -300 gives 0.5 and -600 gives 1.0.
    pike->mood = -300;
    EXPECT_EQ(pike->speedFactor(), 0.5);
    pike->mood = -600;
    EXPECT_EQ(pike->speedFactor(), 1.0);
    pike->mood = 0;
    pike->hunting = true;
    lake.fish.hour = 3.0; // no activity at night: half of nothing
    EXPECT_EQ(pike->speedFactor(), 0.0);

    // Hunting for a minute, then resting over 16 minutes.
    lake.fish.hour = 12.0;
    pike->hunting = true;
    pike->updatePikeHunt();
    EXPECT_FALSE(pike->hunting);
    const int32_t rest = clock.timer.remaining(pike->huntTimer);
    EXPECT_GE(rest, 990000);
    EXPECT_LT(rest, 1010000);
    pike->updatePikeHunt();
    EXPECT_FALSE(pike->hunting); // the rest still runs

    // A roam of 3000 units lasts 100 s; a tiny feeding area draws no roam.
    FeedingArea area;
    feeding_area_init(&area);
    area.x = 12000, area.y = 12000, area.radius = 1500, area.strength = 10;
    lake.fish.feedingAreas.push_back(area);
    auto r = std::make_unique<FishPopulation>();
    FishPopulation* perch = r.get();
    lake.fish.add_population(std::move(r));
    lake.fish.relocate_population(perch, 12000, 12000, 200);
    perch->heading = 1;
    perch->mood = -600;
    FishPoint target;
    double speed = 0;
    pv_srand(3);
    ASSERT_TRUE(perch->roamFeedingArea(&target, &speed));
    EXPECT_DOUBLE_EQ(speed, 0.5);
    perch->moveTo(speed, target);
    // 3000 units in 100 s at speed 0.5 are 30 units a second. At 1.0 the same way takes 50 s, and
    // the second order gets a timer of its own beside the first.
    EXPECT_EQ(clock.timer.remaining(perch->moveTimers[0]), 100000);
    perch->moveTo(1.0, target);
    EXPECT_EQ(clock.timer.remaining(perch->moveTimers[1]), 50000);
    clock.advance(50000);
    EXPECT_EQ(perch->x, target.x);
    EXPECT_EQ(perch->y, target.y);
    lake.fish.feedingAreas[0].radius = 2;
    lake.fish.feedingAreas[0].strength = 1;
    // The school has swum to its target, so it is put back in the middle; then the shrunken area
    // is the reason for the refusal.
    lake.fish.relocate_population(perch, 12000, 12000, 200);
    EXPECT_FALSE(perch->roamFeedingArea(&target, &speed));
}

TEST(LakePoints, GroundStimuliAndRandomPoints) {
    TestLake lake(20, 300);
    struct Case {
        uint8_t bottom;
        int depth, kind;
        double strength;
    } cases[] = {
        {0x00, 300, STIMULUS_PLAIN_BOTTOM, 0.0},    {0x10, 300, STIMULUS_WEED_BOTTOM, 0.125},
        {0x18, 300, STIMULUS_STONY_BOTTOM_2, 0.25}, {0x01, 300, STIMULUS_STONY_BOTTOM_2, 0.25},
        {0x02, 300, STIMULUS_STONY_BOTTOM, 0.125},  {0x19, 300, STIMULUS_STONY_BOTTOM_2, 0.5},
        {0x18, 40, STIMULUS_STONY_BOTTOM_2, 0.0}};
    // The whole map gets one bottom and one depth, so the neighbourhood cannot blur the result.
    // The parts add up: 0x18 and 0x01 give 0.25 each and 0x19 gives 0.5. At depth 40 the kind
    // stays but the strength drops to 0.
    for (const Case& c : cases) {
        lake.map.bottoms.assign(lake.map.bottoms.size(), c.bottom);
        lake.map.depths.assign(lake.map.depths.size(), c.depth);
        FishStimulusRef s = lake.fish.make_ground_stimulus(6300, 6300);
        EXPECT_EQ(s->kind, c.kind) << int(c.bottom);
        EXPECT_DOUBLE_EQ(s->strength, c.strength) << int(c.bottom);
        EXPECT_EQ(s->bottomDepth, c.depth);
        EXPECT_EQ(s->interest[7], 10);
    }
    // A shallow shelf across row 8: its variation counts in full on the shelf,
    // a tenth of it in the deep water beside.
    lake.map.bottoms.assign(lake.map.bottoms.size(), 0);
    lake.map.depths.assign(lake.map.depths.size(), 300);
    for (int c = 0; c < 20; ++c)
        lake.map.setDepth(c, 8, 100);
    // The shelf differs from the deep water by 300 - 100 = 200. At y 4000 a tenth of that is left,
    // 20, and at y 2000 the shelf is out of reach.
    EXPECT_EQ(lake.fish.depth_variation(6300, 5000), 200);
    EXPECT_EQ(lake.fish.depth_variation(6300, 4000), 20);
    EXPECT_EQ(lake.fish.depth_variation(6300, 2000), 0);

    // Areas are numbered along x first, two to a row here, so a step in y adds 2. Points on the
    // outer edge or past it belong to none.
    EXPECT_EQ(lake.fish.area_index_at(100, 100), 0);
    EXPECT_EQ(lake.fish.area_index_at(6001, 100), 1);
    EXPECT_EQ(lake.fish.area_index_at(100, 6001), 2);
    EXPECT_EQ(lake.fish.area_index_at(0, 100), -1);
    EXPECT_EQ(lake.fish.area_index_at(12001, 100), -1);

    pv_srand(9);
    // One dry block in the middle of the water gives the random points something to avoid.
    lake.map.setDepth(3, 3, 0);
    for (int i = 0; i < 300; ++i) {
        FishPoint p;
        ASSERT_EQ(lake.fish.random_water_point(&p), 0);
        ASSERT_TRUE(lake.map.isWater(p.x, p.y));
        ASSERT_EQ(lake.fish.random_water_point_near(&p, 6000, 6000, 500, 3000), 0);
        const double d = std::hypot(p.x - 6000.0, p.y - 6000.0);
        ASSERT_GT(d, 500);
        ASSERT_LT(d, 3000);
        ASSERT_TRUE(lake.map.isWater(p.x, p.y));
    }
    FishPoint p;
    EXPECT_EQ(lake.fish.random_point_in_game_area(&p, -1), -1); // no game area
    TestLake dry(20, 0);
    // Without water the search has to give up with -1 instead of drawing points for ever.
    EXPECT_EQ(dry.fish.random_water_point(&p), -1);
    EXPECT_EQ(dry.fish.random_water_point_near(&p, 6000, 6000, 0, 3000), -1);
}
