// Catches and the bite ring.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "lake/bite_curve.h"
#include "lake/fish_population.h"
#include "netplay/game_server.h"
#include "people/pussi.h"
#include "people_env.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/player.h"
#include "tackle/tackle_box.h"

namespace {

// Feeds hand-made bite records to a human's catch, escape and lure-theft methods and checks what
// changes in its bag, in the score, in the fish population and on the ice. The population and
// bite_of helpers link a bite to its school by id, the way the human's methods find the school
// again. Other tests cover the ring of bite records, the lure curves taken on joining a lake and
// the choice of the next spot. Games, servers and areas made as locals are unhooked before a test
// returns, since the fixture's humans outlive them.
class FishingTest : public PeopleTest {
protected:
    // A population of the lake with fish of which the bite came.
    FishPopulation* population(int32_t species, int32_t fish) {
        // The lake takes ownership through the move; the raw pointer is only for looking at the
        // population afterwards and must not be deleted.
        auto p = std::make_unique<FishPopulation>();
        p->setBasics(species, 500, fish, fish);
        FishPopulation* raw = p.get();
        lk->fish.add_population(std::move(p));
        return raw;
    }
    static HumanBiteRecord bite_of(const FishPopulation* p, int32_t weight) {
        HumanBiteRecord r;
        r.bite.species = p->species;
        r.bite.setWeight(weight);
        // The bite carries the population's id and no pointer, so a test can turn it into a stray
        // fish by changing the number.
        r.bite.populationId = p->id;
        return r;
    }
    int32_t ice_objects() {
        List all;
        lk->list_ice_objects(&all);
        return all.count;
    }
};

// A human's lures take the lake's curves when it joins, so its appeals are
// the reference tackle's and not the 0 every new box starts with.
TEST_F(FishingTest, JoiningALakeSetsTheTackleBoxesLureCurves) {
    // Built by hand, because the curves have to be read once before join_lake.
    human* h = new human(0);
    made.push_back(h);
    h->create_tackle_box(3600);
    int32_t nonZero = 0;
    for (int32_t id = 0; id < LURE_COUNT; ++id)
        for (const LureSpeciesValues& v : h->tackle->lures[id]->species)
            nonZero += v.appeal != 0;
    ASSERT_EQ(nonZero, 0);

    h->join_lake(lk.get());
    for (int32_t id = 0; id < LURE_COUNT; ++id) {
        for (int32_t s = 0; s < LURE_SPECIES_COUNT; ++s) {
            const int32_t appeal = h->tackle->lures[id]->species[s].appeal;
            // The species index counts from 0 and species numbers from 1, hence s + 1 in the
            // message.
            EXPECT_EQ(appeal, lk->referenceTackle.lures[id]->species[s].appeal)
                << "lure " << id << " species " << s + 1;
            nonZero += appeal != 0;
        }
    }
    // Equality alone would also hold if both boxes were all 0. The count starts from the 0
    // asserted above, so passing needs more than one non-zero appeal per lure on average.
    EXPECT_GT(nonZero, LURE_COUNT);
}

TEST_F(FishingTest, TheSixtyFifthBiteOverwritesTheFirst) {
    human* h = person(4000, 4000);
    const int32_t first = h->new_bite_record()->biteId;
    HumanBiteRecord* firstSlot = h->find_bite_record(first);
    ASSERT_NE(firstSlot, nullptr);
    // 63 more records make 64 with the first, which fills the ring without overwriting anything.
    for (int i = 1; i < 64; ++i)
        h->new_bite_record();
    EXPECT_EQ(h->find_bite_record(first), firstSlot); // 64 bites fit
    HumanBiteRecord* r = h->new_bite_record();
    // The slot is reused in place: a pointer kept from the first bite now shows the new one, while
    // a lookup by the old id finds nothing. Code that holds on to a bite for long should keep its
    // id and look it up.
    EXPECT_EQ(r, firstSlot);
    EXPECT_EQ(h->find_bite_record(first), nullptr);
    EXPECT_EQ(h->find_bite_record(r->biteId), r);
    EXPECT_EQ(h->find_bite_record(-1), nullptr); // an unused slot's id
    EXPECT_GE(r->threshold, 0);
    EXPECT_LT(r->threshold, 80);
    // The divisor is at least 1, never 0.
    EXPECT_GE(r->timeDivisor, 1);
    EXPECT_LE(r->timeDivisor, 5);
}

TEST_F(FishingTest, TheCatchCheckStaysInsideTheBiteCurve) {
    BiteCurve curve;
    HumanBiteRecord r;
    r.bite.curve = &curve;
    // Divisor 1, offset 0 and threshold 0 leave the time as the only thing that can decide the
    // result.
    r.timeDivisor = 1;
    r.startOffset = 0;
    r.threshold = 0;
    EXPECT_TRUE(human::bite_record_is_catch(r, 10));
    EXPECT_FALSE(human::bite_record_is_catch(r, -5));
    EXPECT_FALSE(human::bite_record_is_catch(r, 1 << 30)); // far past the curve
    // A record without a curve is no catch, even at the time that passed above.
    r.bite.curve = nullptr;
    EXPECT_FALSE(human::bite_record_is_catch(r, 10));
}

TEST_F(FishingTest, MinimumWeightsDecideWhatCounts) {
    human* h = person(4000, 4000);
    // The cases sit on the limits: species 4 counts at 400 and not at 399. Species 12 at 80
    // depends on the version string: 1.7.2 rejects it, while 1.8.0 and no version at all accept
    // it.
    struct Case {
        int32_t species, weight;
        const char* version;
        bool counts;
    } cases[] = {{4, 400, nullptr, true}, {4, 399, nullptr, false}, {12, 80, "1.7.2", false},
                 {12, 80, "1.8.0", true}, {12, 80, nullptr, true},  {11, 175, nullptr, true},
                 {6, 649, nullptr, false}};
    // The bag is not emptied between cases, so the totals run on and end at 4 counted and 3
    // undersized. A fish put in the wrong list fails at its own case.
    int32_t counted = 0, undersized = 0;
    for (const Case& c : cases) {
        HumanBiteRecord r;
        r.bite.species = c.species;
        r.bite.setWeight(c.weight);
        h->add_catch(&r, c.version);
        (c.counts ? counted : undersized) += 1;
        SCOPED_TRACE(c.species);
        EXPECT_EQ(h->bag.counted.count, counted);
        EXPECT_EQ(h->bag.undersized.count, undersized);
    }
}

// The player's fish goes into the bag with the tackle that took it, and
// the standings count it at once, long before anybody has qualified.
TEST_F(FishingTest, ThePlayersCatchKeepsTheActiveRodsTackleAndScoresAtOnce) {
    Game* game = new Game();
    game->setGameType(1, 0, 1);
    human* h = new human();
    g_humanList->add(h);
    h->join_lake(lk.get());
    h->set_position_and_heading(4000, 4000, 0);
    h->tackle = new TackleBox();
    h->game = game;
    Player* player = game->addHuman(h, 0, nullptr);
    TackleBox* box = h->tackle;
    box->resetSelection();
    // Rod 2 is made active before the lure is chosen, so that the lure goes on that rod and the
    // catch can be told from one on a default rod.
    ASSERT_EQ(box->setActiveRod(2), 0);
    const Lure* chosen = nullptr;
    // The lure must be available, take bait and not be on a rod already; otherwise selecting it
    // for rod 2 could be refused.
    for (const Lure* l : box->lures)
        if (l->available && l->baitClass != 0 && box->rodOfLure(l->group, l->index) < 0) {
            chosen = l;
            break;
        }
    ASSERT_NE(chosen, nullptr);
    ASSERT_EQ(box->selectLure(chosen->group, chosen->index, LURE_CHOICE_SETUP), 0);
    const int32_t bait = box->firstUsableBait();
    // A negative number means no usable bait. The later check compares with the box's own active
    // bait, so it holds either way.
    if (bait >= 0) box->selectBait(bait);
    HumanBiteRecord r;
    r.bite.species = SPECIES_PERCH;
    r.bite.setWeight(240);
    r.baitLife = 3;
    EXPECT_EQ(h->add_catch(&r, nullptr), 240);
    // In game type 1 a perch scores its weight, here 240, and the score is there as soon as
    // add_catch returns.
    EXPECT_EQ(player->score, 240);
    ASSERT_EQ(h->bag.counted.count, 1);
    const auto* e = static_cast<const CatchEntry*>(h->bag.counted.itemAt(0));
    EXPECT_EQ(e->lureGroup, chosen->group);
    EXPECT_EQ(e->lureIndex, chosen->index);
    EXPECT_EQ(e->baitItem, box->activeBaitNumber());
    EXPECT_EQ(e->rodSlot, 2);
    EXPECT_EQ(e->baitLife, 3);
    // The human leaves the lake first, because deleting the game frees the human too.
    h->leave_lake();
    delete game;
}

TEST_F(FishingTest, LandedAndLostFishAreToldToTheirPopulation) {
    human* h = person(4000, 4000);
    FishPopulation* school = population(SPECIES_PERCH, 60);
    HumanBiteRecord landed = bite_of(school, 200);
    h->add_catch(&landed, nullptr);
    EXPECT_EQ(school->count(), 59);
    HumanBiteRecord lost = bite_of(school, 200);
    h->on_fish_got_away(&lost);
    EXPECT_EQ(school->count(), 59); // an escape lowers the mood, not the count
    EXPECT_LT(school->mood, 0);
    // Kept so that the drop from the stolen lure is measured apart from the one the escape caused.
    const int32_t moodAfterEscape = school->mood;
    HumanBiteRecord thief = bite_of(school, 200);
    h->on_lure_stolen(&thief);
    EXPECT_LT(school->mood, moodAfterEscape);
    EXPECT_EQ(thief.lureStolen, 1);
    // A stray fish and an id the lake does not have are no population's.
    HumanBiteRecord stray = bite_of(school, 200);
    stray.bite.populationId = -1;
    h->add_catch(&stray, nullptr);
    stray.bite.populationId = 999;
    h->add_catch(&stray, nullptr);
    h->on_fish_got_away(&stray);
    EXPECT_EQ(school->count(), 59);
}

TEST_F(FishingTest, TheLastFishOfAPopulationMarksTheIceInANetworkGame) {
    GameServer host;
    // The server pointer is what makes this a network game on the host. It points to a local and
    // is cleared at the end of the test.
    g_gameServer = &host;
    human* h = person(4000, 4000);
    h->controlKind = HUMAN_CONTROL_REMOTE;
    FishPopulation* school = population(SPECIES_PERCH, 60);
    FishPopulation* single = population(SPECIES_PIKE, 1);
    const int32_t before = ice_objects();
    HumanBiteRecord r = bite_of(school, 900);
    h->add_catch(&r, nullptr); // a heavy perch of a school: no mark on a host
    EXPECT_EQ(ice_objects(), before);
    HumanBiteRecord big = bite_of(single, 5000);
    h->add_catch(&big, nullptr); // the one big pike of its population
    // The count goes from 1 to 0 with this catch, while the perch school still had 59 left after
    // its own.
    EXPECT_EQ(single->count(), 0);
    EXPECT_EQ(ice_objects(), before + 1);
    g_gameServer = nullptr;
}

TEST_F(FishingTest, MovingOnTakesANearbyHoleOnlyInsideTheActiveArea) {
    // Holes every 1000 units round the fisherman's own hole: any next spot
    // has one within 1000.
    for (int32_t hx = 4000; hx <= 16000; hx += 1000)
        for (int32_t hy = 4000; hy <= 16000; hy += 1000)
            lk->add_ice_object(hx, hy, 0, 0, 180, ICE_HOLE_SMALL, false, nullptr);
    human* h = person(10000, 10000);
    // The human holds the hole it stands at, which lets choose_next_spot leave that one out.
    h->hole = lk->find_hole(10000, 10000);
    ASSERT_GE(h->hole, 0);
    // The holes lie on multiples of 1000 on both axes, so a spot with both remainders 0 is taken
    // as a hole.
    auto on_a_hole = [](int32_t px, int32_t py) { return px % 1000 == 0 && py % 1000 == 0; };
    int32_t sx = 0, sy = 0;
    h->choose_next_spot(&sx, &sy);
    EXPECT_TRUE(on_a_hole(sx, sy)) << sx << " " << sy;
    EXPECT_FALSE(sx == 10000 && sy == 10000); // never its own hole
    // In an area game whose active area lies elsewhere the holes are not taken.
    Game g;
    g.gameType = 28;
    GameArea area;
    const int32_t corners[4][2] = {{30000, 30000}, {31000, 30000}, {31000, 31000}, {30000, 31000}};
    std::memcpy(area.corners, corners, sizeof corners);
    // The area starts at 30000 while the holes end at 16000, so no hole can be inside it.
    g.currentArea = &area;
    h->game = &g;
    int32_t taken = 0;
    // Asked five times, so that a single spot off the grid is not taken as proof.
    for (int i = 0; i < 5; ++i) {
        h->choose_next_spot(&sx, &sy);
        taken += on_a_hole(sx, sy) ? 1 : 0;
    }
    EXPECT_EQ(taken, 0);
    h->game = nullptr;
}

} // namespace
