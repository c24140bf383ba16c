/*
 * Exercises the bite model from its separate factors up to whole bites in a small test lake. The
 * factor tests compare line, lure, bait and depth rules with worked values. The lake tests add
 * schools of fish, seed the random generator and ask repeatedly, advancing game time, until a
 * result has a curve. They then check the species, weight, fight chances and hole fit it carries,
 * and the last ones cover closeness, the summed chance and the mood that lure noise causes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fish_test_support.h"
#include "lake/feeding_area.h"
#include "lake/tackle_setup.h"

namespace {

// Gives every species the same appeal, so differences between species in the tests come from other
// rules.
LureTraits make_lure(int kind, int weightClass, int appeal) {
    LureTraits l;
    l.kind = kind;
    l.weightClass = weightClass;
    l.noise = 50;
    for (int s = 0; s < FISH_SPECIES_COUNT; ++s)
        l.appeal[s] = appeal;
    return l;
}

// A line at (x, y) with a fresh maggot bait on the given lure.
TackleSetup make_line(const LureTraits* lure, int x, int y, int depth, int lineClass = 20) {
    TackleSetup s;
    // Keeps the address, not a copy: the lure must outlive the setup, and later changes to it show
    // through every setup that points at it.
    s.lure = lure;
    s.lureId = 5;
    s.x = x;
    s.y = y;
    s.depth = depth;
    s.lineClass = lineClass;
    s.baitClass = BAIT_CLASS_MAGGOT;
    s.baitVariant = 0;
    s.baitLiveliness = 5;
    s.baitColourState = 3;
    s.jigStrength = 10;
    return s;
}

// Combines a test lake with its own game clock, so that tests can build schools and step time by
// hand.
struct BiteLake : TestLake {
    // One population of a species whose weights lie close around a mean.
    FishPopulation* addSchool(int species, int count, double mean, int x, int y) {
        auto p = std::make_unique<FishPopulation>();
        p->setBasics(species, 1500, count, count);
        p->setDefaultLayers();
        // The weight distribution has to be in place before the tables are built from it.
        p->weights[0] = {mean, mean > 100 ? 0.5 : 1.0, 1.0};
        p->buildWeightTables();
        // Taken before the move, which empties p. The lake owns the school afterwards, so the
        // returned pointer is good only while the lake lives.
        FishPopulation* raw = p.get();
        fish.add_population(std::move(p));
        fish.relocate_population(raw, x, y, 250);
        return raw;
    }
    // Asks until something bites, advancing game time a little each ask.
    bool biteWithin(const TackleSetup& s, BiteResult* r, int tries) {
        for (int i = 0; i < tries; ++i) {
            fish.check_bite(s, r);
            // A set curve is what marks a bite. When every try fails, r holds the outcome of the
            // last ask, which some tests inspect.
            if (r->curve) return true;
            clock.advance(20);
        }
        return false;
    }
    TestGameTimer clock;
};

} // namespace

TEST(BiteFactors, LineAndLureWeight) {
    // Class 25 at weight 9 gives the same 0.4 as class 40, so classes between the listed ones are
    // covered too. On class 10 the factor falls from 1.6 to 1.0 as the lure gets heavier, and the
    // extra then climbs from 20 to 80.
    struct Case {
        int line, h;
        double factor;
        int extra;
    } cases[] = {{10, 4, 1.6, 0},   {10, 8, 1.3, 0},   {10, 10, 1.0, 20}, {10, 13, 1.0, 30},
                 {10, 15, 1.0, 40}, {10, 17, 1.0, 50}, {10, 18, 1.0, 60}, {10, 20, 1.0, 70},
                 {10, 21, 1.0, 80}, {20, 1, 1.17, 0},  {20, 30, 1.17, 0}, {30, 2, 0.3, 0},
                 {30, 3, 0.5, 0},   {30, 4, 0.7, 0},   {30, 6, 0.8, 0},   {30, 7, 1.0, 0},
                 {40, 4, 0.05, 0},  {40, 7, 0.2, 0},   {40, 9, 0.4, 0},   {40, 10, 1.0, 0},
                 {25, 9, 0.4, 0}};
    for (const Case& c : cases) {
        // Starts at -1 so that a row expecting 0 proves the function wrote it.
        int32_t extra = -1;
        EXPECT_DOUBLE_EQ(line_lure_weight_factor(c.line, c.h, &extra), c.factor)
            << c.line << " " << c.h;
        EXPECT_EQ(extra, c.extra) << c.line << " " << c.h;
    }
    // The extra output may be left out.
    EXPECT_DOUBLE_EQ(line_lure_weight_factor(10, 3), 1.6);
}

TEST(BiteFactors, FishLineMinimumWeightAndWear) {
    // For species 1 on class 40 the factor steps up with weight: 0.1 at 79 g, 0.2 at 249, 0.3 at
    // 499 and 1.0 from 500. On class 20 even a 10 g fish keeps 1.0.
    struct LineCase {
        int species, weight, line;
        double factor;
    } lines[] = {{5, 100, 40, 0.4},  {5, 100, 30, 1.0}, {12, 100, 30, 0.5},
                 {12, 100, 40, 0.2}, {1, 79, 40, 0.1},  {1, 249, 40, 0.2},
                 {1, 499, 40, 0.3},  {1, 500, 40, 1.0}, {1, 10, 20, 1.0}};
    for (const LineCase& c : lines)
        EXPECT_DOUBLE_EQ(fish_line_factor(c.species, c.weight, c.line), c.factor)
            << c.species << " " << c.weight;

    LureTraits lure = make_lure(1, 5, 50);
    // Below the minimum of 100 nothing bites, at 120 the factor is 0.25, and at 140 it is full.
    // With a minimum of 0, a weight of 0 still gives 0.
    lure.minWeight[1] = 100;
    lure.minWeight[2] = 0;
    TackleSetup s = make_line(&lure, 0, 0, 0);
    EXPECT_DOUBLE_EQ(lure_min_weight_factor(s, 1, 99), 0.0);
    EXPECT_DOUBLE_EQ(lure_min_weight_factor(s, 1, 120), 0.25);
    EXPECT_DOUBLE_EQ(lure_min_weight_factor(s, 1, 140), 1.0);
    EXPECT_DOUBLE_EQ(lure_min_weight_factor(s, 2, 0), 0.0);
    EXPECT_DOUBLE_EQ(lure_min_weight_factor(s, 2, 1), 1.0);

    // The factor bottoms out at 0.01 from wear 3 on. Species 3 and 26 ignore wear altogether.
    const double wear[] = {1.0, 0.7, 0.05, 0.01, 0.01};
    for (int w = 0; w < 5; ++w) {
        s.larvaWear = w;
        EXPECT_DOUBLE_EQ(bait_wear_factor(1, s), wear[w]) << w;
        EXPECT_DOUBLE_EQ(bait_wear_factor(3, s), 1.0);
        EXPECT_DOUBLE_EQ(bait_wear_factor(26, s), 1.0);
    }
    // Reaches s through its lure pointer: with kind 2 the last wear of 4 no longer matters.
    lure.kind = 2;
    EXPECT_DOUBLE_EQ(bait_wear_factor(1, s), 1.0);
}

TEST(BiteFactors, BaitAppeal) {
    // Each rating differs from the others, so picking the wrong one changes the result.
    TackleSetup prefs; // ratings 100
    prefs.factors[RATING_RED_MAGGOT] = 80;
    prefs.factors[RATING_WHITE_MAGGOT] = 120;
    prefs.factors[RATING_BLUE_MAGGOT] = 50;
    prefs.factors[RATING_BLOOD_WORM] = 90;
    prefs.factors[RATING_SHRIMP] = 40;
    prefs.factors[RATING_RED_PASTE] = 70;
    prefs.factors[RATING_MINNOW] = 60;
    LureTraits jig = make_lure(1, 5, 50), mormyshka = make_lure(0, 2, 50),
               spoon = make_lure(2, 9, 50);
    // A blue maggot moves from its own rating to the white one as colour drops from 3 to 0: at 1
    // it is two thirds white and one third blue, 0.8 + 0.167 = 0.967. Blood worm adds the red
    // maggot rating, and each step of liveliness below 5 costs 3 points, so liveliness 1 gives 170
    // - 12 = 158, or 1.58. A dead worm gives 0, while a dead minnow keeps three quarters of its
    // 0.6.
    struct Case {
        const char* what;
        const LureTraits* lure;
        int baitClass, variant, lively, colour;
        double expected;
    } cases[] = {
        {"kind 0 takes red and white", &mormyshka, 0, 3, 5, 3, (80 + 120) * 0.01 * 0.5},
        {"kind 2 without live bait", &spoon, -1, 0, 0, 0, 0.8},
        {"fresh blue maggot", &jig, 0, 3, 5, 3, 0.5},
        {"faded blue maggot", &jig, 0, 3, 5, 0, 1.2},
        {"half-faded blue", &jig, 0, 3, 5, 1, 1.2 * 2 / 3 + 0.5 / 3},
        {"blood worm lively", &jig, 1, 0, 5, 0, (90 + 80 - 0) * 0.01},
        {"blood worm tired", &jig, 1, 0, 1, 0, (170 - 12) * 0.01},
        {"blood worm dead", &jig, 1, 0, 0, 0, 0.0},
        {"shrimp", &jig, 2, 0, 3, 0, (40 - 6) * 0.01},
        {"red paste", &jig, 3, 1, 5, 0, 0.7},
        {"unknown paste", &jig, 3, 7, 5, 0, 0.0},
        {"live minnow", &jig, 4, 0, 2, 0, 0.6},
        {"dead minnow", &jig, 4, 0, 0, 0, 0.45},
        {"no bait", &jig, -1, 0, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TackleSetup s = make_line(c.lure, 0, 0, 0);
        s.baitClass = c.baitClass;
        s.baitVariant = c.variant;
        s.baitLiveliness = c.lively;
        s.baitColourState = c.colour;
        EXPECT_NEAR(lure_appeal_factor(prefs, s), c.expected, 1e-12);
    }
    // A computer fisherman's fixed appeal replaces the lure.
    TackleSetup bot;
    bot.fixedAppeal = 70;
    // Best appeal 90, fixed appeal 70 and a mood of -20 multiply to 0.9 * 0.7 * 0.8 = 0.504.
    prefs.bestAppeal = 90;
    prefs.dayMood = -20;
    EXPECT_NEAR(bite_lure_factor(prefs, bot, 1, 0), 0.9 * 0.7 * 0.8, 1e-12);
}

TEST(BiteFactors, DepthLayerSplit) {
    // The shares are percentages that add up to 100 in each row. Water of 130 or less counts
    // wholly as the lower layer, 200 splits into upper and lower without a middle, and 400 has all
    // three. Near a border two neighbours share 50 and 50, as at 120 and 320.
    struct Case {
        int bottom, lure, upper, middle, lower;
    } cases[] = {{200, 50, 100, 0, 0},  {200, 170, 0, 0, 100}, {200, 110, 50, 0, 50},
                 {100, 20, 0, 0, 100},  {130, 0, 0, 0, 100},   {400, 100, 100, 0, 0},
                 {400, 120, 50, 50, 0}, {400, 200, 0, 100, 0}, {400, 320, 0, 50, 50},
                 {400, 390, 0, 0, 100}, {0, 0, 0, 0, 100}};
    for (const Case& c : cases) {
        int32_t u, m, b;
        depth_layer_split(c.bottom, c.lure, &u, &m, &b);
        EXPECT_EQ(u, c.upper) << c.bottom << " " << c.lure;
        EXPECT_EQ(m, c.middle) << c.bottom << " " << c.lure;
        EXPECT_EQ(b, c.lower) << c.bottom << " " << c.lure;
    }
}

TEST(BiteModel, SeededLoopAtAHoleGivesASpeciesWeightAndCurve) {
    BiteLake lake;
    // Needed for the count check below: a bite points at a slot even when nothing was loaded, but
    // that slot would then be empty.
    ASSERT_EQ(bite_curves_load((std::string(PV2_GAME_DIR) + "/" + BITE_CURVE_FILE).c_str(),
                               lake.fish.biteCurves),
              0);
    lake.addSchool(1, 60, 120, 3000, 3000);
    LureTraits jig = make_lure(1, 5, 100);
    const TackleSetup s = make_line(&jig, 3100, 3000, 280);
    // Seeded after the school is built, so numbers drawn while building don't affect the bites.
    pv_srand(1234);
    BiteResult r;
    ASSERT_TRUE(lake.biteWithin(s, &r, 20000));
    EXPECT_EQ(r.species, 1);
    EXPECT_GE(r.weight(), 110);
    EXPECT_LE(r.weight(), 130);
    EXPECT_EQ(r.populationId, 0);
    ASSERT_NE(r.curve, nullptr);
    EXPECT_GE(r.curveNumber, 1);
    EXPECT_LE(r.curveNumber, 9);
    EXPECT_EQ(r.curve, &lake.fish.biteCurves[r.curveNumber]);
    EXPECT_GT(r.curve->count, 0);
    EXPECT_EQ(r.lureX, 3100);
    EXPECT_EQ(r.lureDepth, 280);
    EXPECT_EQ(r.baitLiveliness, 5);
    EXPECT_DOUBLE_EQ(r.escapeChance, 0.05);
    EXPECT_DOUBLE_EQ(r.snapChance, 0.0);
    // On class 20 line the pull is the weight divided by 115.
    EXPECT_NEAR(r.pull, r.weight() / 115.0, 1e-9);
    EXPECT_EQ(r.holeFit, 0);
    EXPECT_EQ(r.noPopulation, 0);

    // The same seed gives the same bite.
    BiteLake again;
    ASSERT_EQ(bite_curves_load((std::string(PV2_GAME_DIR) + "/" + BITE_CURVE_FILE).c_str(),
                               again.fish.biteCurves),
              0);
    again.addSchool(1, 60, 120, 3000, 3000);
    // The second lake is built the same way and seeded at the same point, so the sequence of asks
    // and draws repeats exactly.
    pv_srand(1234);
    BiteResult r2;
    ASSERT_TRUE(again.biteWithin(s, &r2, 20000));
    EXPECT_EQ(r2.weight(), r.weight());
    EXPECT_EQ(r2.curveNumber, r.curveNumber);
}

TEST(BiteModel, FightChancesByLineAndWeight) {
    // Escape for perch starts at 0.05 and grows by up to 0.11666 over the 700 g above 300: at 900
    // g that is 0.05 + 600 / 700 * 0.11666 = 0.15. The pull divisor follows the line class: 60,
    // 115, 160 and 230 for 10, 20, 30 and 40. snapChance can exceed 1, as the pike on class 10
    // line reaches 0.85 + 0.4 = 1.25; a fixed appeal on the same line and fish gives only 0.05.
    struct Case {
        const char* what;
        int species, line, fixedAppeal;
        double mean;
        double escape, snap, laterEscape, laterSnap, pull;
    } cases[] = {
        {"pike on 20 line", 3, 20, -1, 2050, 0.16666, 13 * 0.01 * 3 + 0.2, 0.95, 0.5,
         30.0 > 2050 / 115.0 ? 2050 / 115.0 : 30},
        {"pike on 10 line", 3, 10, -1, 2050, 0.16666, 17 * 0.01 * 5 + 0.4, 0.95, 0.5, 2050 / 60.0},
        {"perch on 40 line", 1, 40, -1, 650, 1 - (1 - 0.0) * (1 - (0.05 + 350 / 700.0 * 0.11666)),
         0.0, 0.7, 0.1, 650 / 230.0},
        {"perch on 30 line", 1, 30, -1, 900, 0.05 + 600 / 700.0 * 0.11666, 0.0, 0.9, 0.4,
         900 / 160.0},
        {"fisherman on 10 line", 3, 10, 60, 2050, 0.16666, 5 * 0.01 * 1, 0.95, 0.5, 2050 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BiteLake lake;
        FishPopulation* p = lake.addSchool(c.species, 60, c.mean, 3000, 3000);
        p->preferences.bestAppeal = 100;
        LureTraits jig = make_lure(1, 12, 100);
        TackleSetup s = make_line(&jig, 3050, 3000, 280, c.line);
        s.fixedAppeal = c.fixedAppeal;
        s.bigHole = 1;
        pv_srand(99);
        BiteResult r;
        ASSERT_TRUE(lake.biteWithin(s, &r, 40000));
        // The expected values are worked out from the mean, so the fish must be within 2 g of it.
        // On class 10 line that moves the pull by at most 2 / 60 = 0.033, inside the 0.05 allowed
        // below.
        ASSERT_NEAR(r.weight(), c.mean, 2);
        EXPECT_NEAR(r.escapeChance, c.escape, 0.002);
        EXPECT_NEAR(r.snapChance, c.snap, 1e-9);
        EXPECT_DOUBLE_EQ(r.laterEscapeChance, c.laterEscape);
        EXPECT_DOUBLE_EQ(r.laterSnapChance, c.laterSnap);
        EXPECT_NEAR(r.pull, c.pull, 0.05);
        EXPECT_LE(r.holeFit, 1); // a big hole passes every fish below 16500 g
    }
}

TEST(BiteModel, HoleFitInTheSmallHole) {
    struct Case {
        double mean;
        int lowFit, highFit;
    } cases[] = {{700, 0, 0}, {1125, 1, 3}, {1600, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mean);
        // Indexed by hole fit. The range ASSERTs come before the increment and keep the index
        // within 0 to 3.
        int seen[4] = {};
        // A new lake and seed each round make the 40 bites separate draws, not successive bites
        // from one school.
        for (int seed = 0; seed < 40; ++seed) {
            BiteLake lake;
            lake.addSchool(1, 60, c.mean, 3000, 3000);
            LureTraits jig = make_lure(1, 12, 100);
            TackleSetup s = make_line(&jig, 3050, 3000, 280, 30);
            pv_srand(static_cast<uint32_t>(seed));
            BiteResult r;
            ASSERT_TRUE(lake.biteWithin(s, &r, 40000));
            ASSERT_GE(r.holeFit, c.lowFit);
            ASSERT_LE(r.holeFit, c.highFit);
            ++seen[r.holeFit];
        }
        // A perch of 1125 g passes after a struggle about half the time.
        if (c.mean == 1125) {
            EXPECT_GT(seen[1], 8);
            EXPECT_GT(seen[2] + seen[3], 8);
        }
    }
}

TEST(BiteModel, NoBiteOutsideTheWaterOrOnAStillBareLure) {
    BiteLake lake;
    // Takes the water away where the first line is placed, at (100, 100).
    lake.map.setDepth(0, 0, 0);
    lake.addSchool(1, 60, 120, 3000, 3000);
    LureTraits jig = make_lure(1, 5, 100), spoon = make_lure(3, 5, 100);
    BiteResult r;
    lake.fish.check_bite(make_line(&jig, 100, 100, 0), &r);
    EXPECT_EQ(r.curve, nullptr);
    // The lure's position is filled in even when there is no bite.
    EXPECT_EQ(r.lureX, 100);

    // The line carries a lively maggot, yet resting on a kind 3 lure it draws nothing. The same
    // bait on the kind 1 jig does.
    TackleSetup still = make_line(&spoon, 3050, 3000, 280);
    still.resting = 1;
    pv_srand(4);
    EXPECT_FALSE(lake.biteWithin(still, &r, 3000));
    EXPECT_EQ(r.noPopulation, 1);
    still.lure = &jig;
    EXPECT_TRUE(lake.biteWithin(still, &r, 40000)); // a live bait still tempts
    // With the bait dead, the resting jig loses what tempted the fish.
    still.baitLiveliness = 0;
    EXPECT_FALSE(lake.biteWithin(still, &r, 3000));
}

TEST(BiteModel, AStrayRuffeBitesNearTheBottom) {
    BiteLake lake;
    FishPopulation* empty = lake.addSchool(2, 60, 10, 3000, 3000);
    // Empties the school without removing it: the lake still counts as having ruffe, but a bite
    // can't come from this population, hence the id of -1 below.
    empty->setCount(0);
    ASSERT_TRUE(lake.fish.hasRuffe);
    LureTraits jig = make_lure(1, 5, 100);
    TackleSetup s = make_line(&jig, 3050, 3000, 290);
    s.larvaWear = 1;
    pv_srand(8);
    int bites = 0;
    for (int i = 0; i < 3000; ++i) {
        // A new result for each ask, so a bite can't be carried over from an earlier one.
        BiteResult r;
        lake.fish.check_bite(s, &r);
        if (!r.curve) continue;
        ++bites;
        EXPECT_EQ(r.species, 2);
        EXPECT_EQ(r.populationId, -1);
        EXPECT_GE(r.weight(), 9);
        EXPECT_LE(r.weight(), 21);
        EXPECT_DOUBLE_EQ(r.escapeChance, 0.05);
    }
    // The bounds allow roughly 0.4 to 2 percent of the asks, wide enough for chance but still a
    // rare event.
    EXPECT_GT(bites, 10);
    EXPECT_LT(bites, 60);
    // Not in the bottom layer, or a worn larva: never.
    s.depth = 100;
    for (int i = 0; i < 2000; ++i) {
        BiteResult r;
        lake.fish.check_bite(s, &r);
        ASSERT_EQ(r.curve, nullptr);
    }
}

TEST(BiteModel, ProximityAndThreeDrawsAheadOfTheMove) {
    BiteLake lake;
    FishPopulation* p = lake.addSchool(1, 60, 120, 3000, 3000);
    p->moveVector[0] = 1.0; // moving toward +x
    LureTraits jig = make_lure(1, 5, 100);
    const double reach = 1500 * 1.3 * 1.2;
    // Three draws need a line ahead of the move and at a middle distance: 0.5 and 0.9 qualify, 0.1
    // is too close and 1.1 too far. Behind the school 0.5 gets one, and at 1.3 there is none.
    struct Case {
        double f;
        int sign, draws;
    } cases[] = {{0.1, 1, 1}, {0.5, 1, 3}, {0.9, 1, 3}, {0.5, -1, 1}, {1.1, 1, 1}, {1.3, 1, 0}};
    for (const Case& c : cases) {
        double closeness;
        int32_t draws;
        p->proximity(make_line(&jig, 3000 + c.sign * static_cast<int>(c.f * reach), 3000, 0),
                     &closeness, &draws);
        EXPECT_EQ(draws, c.draws) << c.f << " " << c.sign;
        // Direction changes the draws but not the closeness. At f = 0.5 it is 0.5 * (0.25 + 0.5) =
        // 0.375, and at 1.1 the sum turns negative and is held at 0.
        if (draws) {
            EXPECT_NEAR(closeness, std::clamp(0.5 * (std::pow(2.0, -4 * c.f) + 1 - c.f), 0.0, 1.0),
                        0.01);
        }
    }
    // With 10 fish left instead of 60, the same spot ahead of the school earns one draw, not
    // three.
    p->setCount(10);
    double closeness;
    int32_t draws;
    p->proximity(make_line(&jig, 3000 + static_cast<int>(0.5 * reach), 3000, 0), &closeness,
                 &draws);
    EXPECT_EQ(draws, 1);
}

TEST(BiteModel, ChanceNearSumsThePopulationsAround) {
    BiteLake lake;
    lake.addSchool(1, 60, 120, 3000, 3000);
    lake.addSchool(15, 60, 300, 3200, 3000);
    LureTraits jig = make_lure(1, 5, 100);
    pv_srand(2);
    BiteResult r;
    // Midway between the two schools, 100 from each, so distance favours neither.
    const TackleSetup s = make_line(&jig, 3100, 3000, 280);
    const double sum = lake.fish.bite_chance_near(s, &r);
    EXPECT_GT(sum, 0.0);
    // The weight is a blend of both schools, around 210, halfway between their means of 120 and
    // 300.
    EXPECT_GE(r.weight(), 180);
    EXPECT_LE(r.weight(), 240);
    // Out of reach of both schools, the sum is exactly 0 and no weight is set.
    BiteResult far;
    EXPECT_EQ(lake.fish.bite_chance_near(make_line(&jig, 11000, 11000, 280), &far), 0.0);
    EXPECT_EQ(far.weight(), 0);
}

TEST(BiteModel, LureNoiseMovesTheMood) {
    BiteLake lake;
    FishPopulation* p = lake.addSchool(1, 60, 120, 3000, 3000);
    TackleSetup bot;
    bot.x = 3500;
    bot.y = 3000;
    bot.fixedAppeal = 100; // 4 noise a call
    // The clock stands still, so the noise piles up in one window: 18 calls make 72 and bring the
    // mood to -700, in thousandths.
    for (int i = 0; i < 18; ++i)
        p->noticeLure(bot);
    EXPECT_EQ(p->mood, -700);
    for (int i = 0; i < 10; ++i)
        p->noticeLure(bot);
    EXPECT_EQ(p->mood, -1000); // held at -1.0
    // A moderate noise over one window cheers the school up and leaves a
    // noise stimulus for it.
    FishPopulation* q = lake.addSchool(1, 60, 120, 9000, 9000);
    bot.x = 9500;
    bot.y = 9000;
    for (int i = 0; i < 5; ++i)
        q->noticeLure(bot);
    // Steps past the noise window. The sixth call then settles it, and its own 4 counts too: 6 * 4
    // = 24.
    lake.clock.advance(5001);
    q->noticeLure(bot);
    EXPECT_EQ(q->mood, 1500);
    ASSERT_EQ(q->perceived.size(), 1u);
    EXPECT_EQ(q->perceived[0]->kind, STIMULUS_LURE_NOISE);
    EXPECT_EQ(q->perceived[0]->noiseStrength, 24);
    // The stimulus lies 1000 from the school's centre at 22.5 degrees, on the lure's side: cos
    // gives 923, so x is 9923.
    EXPECT_EQ(q->perceived[0]->x, 9000 + static_cast<int>(std::cos(22.5 * M_PI / 180) * 1000));
}
