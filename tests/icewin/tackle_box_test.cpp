// The tackle box: what a new box holds, the lure and bait selection rules,
// the amounts for the game's length, the masked amounts, the default lures,
// drills, lake percentages, names and out-of-range input.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "../core/temp_home.h"
#include "core/debug_log.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "tackle/tackle_box.h"

namespace {

class TackleBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        pv_srand(1234);
        box = std::make_unique<TackleBox>();
    }
    // Empties every rod and clears every bait life, without the default
    // lures of a reset.
    void empty_rods() {
        for (RodSlot* r : box->rods)
            r->lure = nullptr;
        for (Lure* l : box->lures)
            l->baitLife = 0;
    }
    int32_t amount(int32_t bait) { return box->bait(bait)->amount(); }

    std::unique_ptr<TackleBox> box;
};

TEST_F(TackleBoxTest, NewBoxBuildsTheCatalogueBaitsRodsAndDrills) {
    // Built bait class per lure id, from the catalogue's kinds and stored class.
    const char* classes = "1111111111111111"
                          "0000000000000000"
                          "3322110011111111";
    for (int32_t id = 0; id < LURE_COUNT; ++id) {
        SCOPED_TRACE(id);
        const Lure* l = box->lures[id];
        EXPECT_EQ(l->id, id);
        EXPECT_EQ(l->group * 16 + l->index, id);
        EXPECT_EQ(l->baitClass, classes[id] - '0');
        EXPECT_EQ(l->available, g_lureAvailableAtStart[id] != 0);
        EXPECT_DOUBLE_EQ(l->modelScale, id == 3 ? 0.92 : id >= 40 ? 0.7 : 1.0);
        for (const LureSpeciesValues& v : l->species)
            EXPECT_EQ(v.appeal, 0);
    }
    EXPECT_EQ(box->lure(2, 0)->weightClass, 35);
    EXPECT_EQ(box->lure(2, 4)->attraction, 80);
    EXPECT_TRUE(box->lure(2, 4)->acceptsBait(2));
    EXPECT_FALSE(box->lure(2, 4)->acceptsBait(3));

    const int32_t kinds[BAIT_COUNT] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 4, -1};
    const int32_t variants[BAIT_COUNT] = {0, 1, 2, 3, 0, 0, 0, 1, 2, 0, 0};
    for (int32_t n = 0; n < BAIT_COUNT; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(box->baits[n]->number, n);
        EXPECT_EQ(box->baits[n]->kind, kinds[n]);
        EXPECT_EQ(box->baits[n]->variant, variants[n]);
        EXPECT_EQ(box->baits[n]->step, n == BAIT_NONE ? 0 : -1);
    }
    for (int32_t n = 0; n < ROD_COUNT; ++n) {
        EXPECT_EQ(box->rods[n]->rodType, n);
        EXPECT_EQ(box->rods[n]->lineClass, 10 * (n + 1));
        EXPECT_EQ(box->rods[n]->listKind, n);
        EXPECT_EQ(box->rods[n]->owned, 1);
    }
    for (int32_t n = 0; n < DRILL_COUNT; ++n) {
        EXPECT_EQ(box->drills[n]->number, n);
        EXPECT_EQ(box->drills[n]->size, n);
        EXPECT_EQ(box->drills[n]->dullness, 0);
    }
}

TEST_F(TackleBoxTest, ResetGivesEveryOwnedRodItsDefaultLureAndUsesItsBait) {
    // Rod 0 prefers fleas, rod 1 vertical jigs, rod 2 spoons, rod 3 balance jigs.
    EXPECT_EQ(box->rods[0]->lure->id, 40);
    EXPECT_EQ(box->rods[1]->lure->id, 0);
    EXPECT_EQ(box->rods[2]->lure->id, 34);
    EXPECT_EQ(box->rods[3]->lure->id, 16);
    EXPECT_EQ(box->activeRod, 1);
    EXPECT_EQ(box->selectedDrill, 0);
    // Two maggot lures took a red fly maggot each, the spoon a shrimp; the
    // balance jig takes no bait.
    EXPECT_EQ(amount(0), box->bait(0)->startAmount() - 2);
    EXPECT_EQ(amount(5), box->bait(5)->startAmount() - 1);
    EXPECT_EQ(box->rods[0]->lure->bait->number, 0);
    EXPECT_EQ(box->rods[2]->lure->bait->number, 5);
    EXPECT_EQ(box->rods[3]->lure->bait->number, BAIT_NONE);
    EXPECT_EQ(box->rods[1]->lure->baitLife, 5);
    EXPECT_EQ(box->rods[1]->lure->baitState, 3);
    EXPECT_EQ(box->rods[3]->lure->baitLife, 0);

    // A rod the fisher lacks gets nothing; whatever was active, rod 1 is.
    box->rods[2]->owned = 0;
    box->setActiveRod(3);
    box->selectDrill(1);
    box->resetSelection();
    EXPECT_EQ(box->rods[2]->lure, nullptr);
    EXPECT_EQ(box->activeRod, 1);
    EXPECT_EQ(box->selectedDrill, 0);
    EXPECT_EQ(amount(5), box->bait(5)->startAmount());
}

TEST_F(TackleBoxTest, DefaultLureSkipsLostAndCarriedLuresAndCanFindNone) {
    box->setActiveRod(0);
    int32_t g = 0, i = 0;
    box->pickDefaultLure(&g, &i); // 40 is on rod 0 itself: the next flea
    EXPECT_EQ(g * 16 + i, 41);
    // Every lure of list 0 lost or on another rod: none, and after a reset
    // rod 0 stays empty.
    for (int id : {41, 42, 43, 44, 45, 46, 47, 38, 39, 26, 27, 28, 29, 30, 31})
        box->removeLure(id / 16, id % 16);
    box->setActiveRod(1);
    box->selectLure(2, 8, LURE_CHOICE_SETUP); // lure 40 onto rod 1
    box->setActiveRod(0);
    box->pickDefaultLure(&g, &i);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(i, -1);
    box->removeLure(2, 8);
    box->resetSelection();
    EXPECT_EQ(box->rods[0]->lure, nullptr);
}

TEST_F(TackleBoxTest, SelectLureRules) {
    empty_rods();
    box->setActiveRod(1);
    const int32_t before = amount(0);

    // Mode 0 uses one unit and gives a fresh bait.
    ASSERT_EQ(box->selectLure(0, 0, LURE_CHOICE_ORDINARY), 0);
    EXPECT_EQ(amount(0), before - 1);
    EXPECT_EQ(box->activeLureGroup(), 0);
    EXPECT_EQ(box->activeLureIndex(), 0);
    EXPECT_EQ(box->activeBaitNumber(), 0);
    EXPECT_EQ(box->lure(0, 0)->baitLife, 5);
    EXPECT_EQ(box->lure(0, 0)->baitState, 3);

    // The same lure again changes nothing and uses nothing.
    EXPECT_EQ(box->selectLure(0, 0, LURE_CHOICE_ORDINARY), 0);
    EXPECT_EQ(amount(0), before - 1);

    // Moving it to another rod leaves rod 1 empty; a lure with a fresh bait
    // keeps its life and state and uses no bait.
    box->lure(0, 0)->baitState = 2;
    box->setActiveRod(2);
    EXPECT_EQ(box->selectLure(0, 0, LURE_CHOICE_ORDINARY), 0);
    EXPECT_EQ(box->rods[1]->lure, nullptr);
    EXPECT_EQ(box->rodOfLure(0, 0), 2);
    EXPECT_EQ(amount(0), before - 1);
    EXPECT_EQ(box->lure(0, 0)->baitLife, 5);
    EXPECT_EQ(box->lure(0, 0)->baitState, 2);

    // Mode 1 uses nothing but gives a fresh bait; mode 3 uses nothing and
    // leaves life and state 0.
    EXPECT_EQ(box->selectLure(0, 1, LURE_CHOICE_SETUP), 0);
    EXPECT_EQ(amount(0), before - 1);
    EXPECT_EQ(box->lure(0, 1)->baitLife, 5);
    box->setActiveRod(3);
    EXPECT_EQ(box->selectLure(0, 2, LURE_CHOICE_MIRRORED), 0);
    EXPECT_EQ(amount(0), before - 1);
    EXPECT_EQ(box->lure(0, 2)->baitLife, 0);
    EXPECT_EQ(box->lure(0, 2)->baitState, 0);
    EXPECT_EQ(box->activeBaitNumber(), 0);

    // A lure without bait class gets "no bait" and life 0.
    box->setActiveRod(0);
    EXPECT_EQ(box->selectLure(1, 0, LURE_CHOICE_ORDINARY), 0);
    EXPECT_EQ(box->activeBaitNumber(), BAIT_NONE);
    EXPECT_EQ(box->lure(1, 0)->baitLife, 0);

    // A lost lure: -1 and the active rod is left empty.
    box->removeLure(1, 1);
    EXPECT_EQ(box->selectLure(1, 1, LURE_CHOICE_ORDINARY), -1);
    EXPECT_EQ(box->rods[0]->lure, nullptr);
    EXPECT_EQ(box->activeLureGroup(), -1);
    EXPECT_EQ(box->activeBaitNumber(), -1);
}

TEST_F(TackleBoxTest, BaitChoiceFollowsTheClassSelectionStockAndAcceptance) {
    empty_rods();
    box->setActiveRod(1);
    // The selected class-1 bait is remembered from the last lure.
    box->selectLure(0, 0, LURE_CHOICE_SETUP);
    ASSERT_EQ(box->selectBait(4), 0);
    EXPECT_EQ(box->selectedBait[0], 4);
    box->setActiveRod(2);
    box->selectLure(0, 1, LURE_CHOICE_SETUP);
    EXPECT_EQ(box->activeBaitNumber(), 4);

    // Without stock the choice falls to the first usable bait.
    int32_t none[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    none[2] = 3;
    box->setBaitAmounts(none);
    EXPECT_EQ(box->firstUsableBait(), 2);
    box->setActiveRod(3);
    box->selectLure(0, 2, LURE_CHOICE_ORDINARY);
    EXPECT_EQ(box->activeBaitNumber(), 2);
    EXPECT_EQ(amount(2), 2);

    // A bait the lure does not take is passed over: the charr spoon takes
    // kinds 0..2, not paste (kind 3) nor bait fish.
    int32_t some[10] = {0, 0, 0, 0, 0, 0, 5, 0, 0, 5};
    box->setBaitAmounts(some);
    box->setActiveRod(0);
    box->selectedBait[0] = 0;
    box->selectLure(2, 4, LURE_CHOICE_ORDINARY);
    EXPECT_EQ(box->firstUsableBait(), -1);
    EXPECT_EQ(box->activeBaitNumber(), BAIT_NONE); // nothing usable: no bait
    EXPECT_EQ(box->lure(2, 4)->baitLife, 0);

    // A bait without stock still goes on the lure, with life 0.
    box->lure(2, 4)->baitLife = 5;
    EXPECT_EQ(box->selectBait(1), 0);
    EXPECT_EQ(box->activeBaitNumber(), 1);
    EXPECT_EQ(box->lure(2, 4)->baitLife, 0);
    EXPECT_EQ(box->selectedBait[0], 0); // not recorded: it has no stock
}

TEST_F(TackleBoxTest, BaitUseNeverGoesBelowZeroAndNoBaitNeverChanges) {
    BaitItem* b = box->bait(3);
    b->setAmount(1);
    EXPECT_EQ(b->use(), 0);
    EXPECT_EQ(b->use(), 0);
    EXPECT_EQ(b->amount(), 0);
    BaitItem* none = box->bait(BAIT_NONE);
    none->setAmount(2);
    EXPECT_EQ(none->use(), 2);
    EXPECT_EQ(none->amount(), 2);
    // Start amounts come back with a reset; the setters keep their range.
    b->setStartAmount(7);
    box->resetSelection();
    EXPECT_EQ(b->amount(), 7);
    b->setAmount(-5);
    EXPECT_EQ(b->amount(), 0);
    b->setAmount(1 << 20);
    EXPECT_EQ(b->amount(), BAIT_AMOUNT_MAX);
}

TEST_F(TackleBoxTest, AmountsForTheGameLength) {
    struct Case {
        int32_t seconds;
        int32_t lengthClass;
    };
    const Case cases[] = {{-100, 0}, {0, 0},    {899, 0},    {900, 1},      {1799, 1},
                          {1800, 2}, {3599, 2}, {3600, 3},   {5399, 3},     {5400, 4},
                          {7199, 4}, {7200, 5}, {100000, 5}, {INT32_MAX, 5}};
    const int32_t fixed[6][10] = {
        {7, 3, 3, 3, 7, 2, 2, 2, 2, 12},      {9, 4, 4, 4, 9, 3, 3, 3, 3, 16},
        {14, 6, 6, 6, 14, 5, 4, 4, 4, 24},    {20, 10, 10, 10, 20, 6, 5, 5, 5, 30},
        {30, 15, 15, 15, 30, 7, 6, 6, 6, 40}, {40, 20, 20, 20, 40, 10, 7, 7, 7, 55}};
    Settings settings;
    g_settings = &settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(bait_length_class(c.seconds), c.lengthClass);
        settings.RandomBaits = 0;
        box->rollBaitAmounts(c.seconds);
        for (int32_t n = 0; n < 10; ++n) {
            EXPECT_EQ(amount(n), fixed[c.lengthClass][n]);
            EXPECT_EQ(box->bait(n)->startAmount(), fixed[c.lengthClass][n]);
            EXPECT_EQ(box->bait(n)->step, -1);
        }
    }
    g_settings = nullptr;

    // The range set: every draw inside the row, both ends reached.
    const int32_t lo[10] = {12, 5, 5, 5, 12, 4, 3, 3, 3, 18};
    const int32_t hi[10] = {20, 8, 8, 8, 20, 8, 6, 6, 6, 25};
    bool sawLo[10] = {}, sawHi[10] = {};
    for (int round = 0; round < 400; ++round) {
        int32_t out[10];
        bait_amounts_for_length(2000, true, out);
        for (int32_t n = 0; n < 10; ++n) {
            ASSERT_GE(out[n], lo[n]);
            ASSERT_LE(out[n], hi[n]);
            sawLo[n] = sawLo[n] || out[n] == lo[n];
            sawHi[n] = sawHi[n] || out[n] == hi[n];
        }
    }
    for (int32_t n = 0; n < 10; ++n) {
        EXPECT_TRUE(sawLo[n]) << n;
        EXPECT_TRUE(sawHi[n]) << n;
    }
    // No bait keeps its own entry.
    EXPECT_EQ(box->bait(BAIT_NONE)->step, 0);
}

TEST_F(TackleBoxTest, RodChoiceRecordsTheBaitClassAndDrillsCycle) {
    box->rods[0]->lure->bait = box->bait(3);
    ASSERT_EQ(box->setActiveRod(0), 0);
    EXPECT_EQ(box->selectedBait[0], 3);

    box->selectDrill(1);
    EXPECT_EQ(box->selectedDrill, 1);
    EXPECT_EQ(box->nextDrill(), 0);
    box->selectDrill(7); // no drill of that size
    EXPECT_EQ(box->selectedDrill, 1);
    box->drills[0]->present = 0;
    EXPECT_EQ(box->nextDrill(), 1);
    box->drills[1]->present = 0;
    EXPECT_EQ(box->nextDrill(), 0);

    EXPECT_EQ(line_class_bonus(10), 5);
    EXPECT_EQ(line_class_bonus(20), 5);
    EXPECT_EQ(line_class_bonus(30), -20);
    EXPECT_EQ(line_class_bonus(40), -20);
    EXPECT_EQ(line_class_bonus(15), 0);
    EXPECT_EQ(line_class_bonus(-10), 0);
}

TEST_F(TackleBoxTest, LakePercentagesSetTheCurrentAppeal) {
    std::vector<uint8_t> p(LURE_COUNT * 33, 0);
    for (int32_t id = 0; id < LURE_COUNT; ++id) {
        p[id * 33] = 255; // species 0: not used
        p[id * 33 + 1] = 50;
        p[id * 33 + 2] = 100;
        p[id * 33 + 26] = 75;
    }
    box->setLureCurves(p.data());
    const Lure* copper = box->lure(0, 0);
    EXPECT_EQ(copper->species[0].appeal, 85); // perch 75..95 at 50 %
    EXPECT_EQ(copper->species[1].appeal, 80); // ruffe at 100 %: the maximum
    EXPECT_EQ(copper->species[2].appeal, 30); // pike at 0 %: the minimum
    // Truncated toward zero: burbot 0..2 at 75 % is 1.
    EXPECT_EQ(copper->species[25].appeal, 1);
    box->setLureCurves(nullptr); // ignored
    EXPECT_EQ(copper->species[0].appeal, 85);
    // Percentages above 100 stay inside the lure's range.
    p[1] = 250;
    box->setLureCurves(p.data());
    EXPECT_EQ(copper->species[0].appeal, 95);
}

TEST_F(TackleBoxTest, CatalogueValuesArePlausibleAndKeepTheQuotedRows) {
    for (int32_t id = 0; id < LURE_COUNT; ++id)
        for (int32_t s = 0; s < LURE_SPECIES_COUNT; ++s) {
            SCOPED_TRACE(std::to_string(id) + "/" + std::to_string(s + 1));
            const int16_t* v = g_lureCatalogue[id].species[s];
            EXPECT_GE(v[0], 0);
            EXPECT_LE(v[0], v[1]);
            EXPECT_LE(v[1], 115);
            EXPECT_GE(v[2], 5);
            EXPECT_LE(v[2], 2500);
        }
    struct Quoted {
        int32_t id, species, lo, hi, weight;
    };
    const Quoted quoted[] = {{0, 1, 75, 95, 5},    {0, 2, 50, 80, 5},     {0, 3, 30, 50, 50},
                             {0, 4, 35, 65, 80},   {0, 5, 20, 60, 250},   {0, 10, 1, 5, 350},
                             {0, 15, 60, 85, 5},   {0, 26, 0, 2, 120},    {32, 26, 70, 90, 70},
                             {32, 3, 0, 10, 500},  {16, 1, 40, 80, 50},   {16, 2, 0, 0, 200},
                             {16, 3, 40, 90, 150}, {16, 4, 40, 65, 90},   {47, 1, 85, 110, 5},
                             {47, 2, 70, 100, 5},  {47, 12, 75, 110, 25}, {47, 13, 10, 15, 7},
                             {47, 14, 45, 100, 5}, {47, 15, 85, 110, 5},  {47, 10, 0, 0, 350}};
    for (const Quoted& q : quoted) {
        SCOPED_TRACE(std::to_string(q.id) + "/" + std::to_string(q.species));
        const int16_t* v = g_lureCatalogue[q.id].species[q.species - 1];
        EXPECT_EQ(v[0], q.lo);
        EXPECT_EQ(v[1], q.hi);
        EXPECT_EQ(v[2], q.weight);
    }
    // The first burbot lure suits nothing but burbot and, barely, pike.
    for (int32_t s = 1; s <= 32; ++s) {
        if (s == 26 || s == 3) continue;
        const int16_t* v = g_lureCatalogue[32].species[s - 1];
        EXPECT_EQ(v[1], 0) << s;
        EXPECT_GE(v[2], 450) << s;
    }
    // Characters: fleas are for perch and roach, balance jigs for pike.
    EXPECT_GT(g_lureCatalogue[40].species[14][1], g_lureCatalogue[16].species[14][1]);
    EXPECT_GT(g_lureCatalogue[17].species[2][1], g_lureCatalogue[41].species[2][1]);
    EXPECT_GT(g_lureCatalogue[36].species[6][1], g_lureCatalogue[0].species[6][1]);
}

TEST(TackleBoxMask, AmountsAreStoredMaskedAndATamperedWordStopsTheGame) {
    TempHome home;
    debug_log_init_paths();
    debug_log_write_header();
    g_quitNow = 0;
    TackleBox box;
    BaitItem* b = box.bait(6);
    b->setAmount(17);
    EXPECT_NE(b->maskedAmount, 17u);
    EXPECT_EQ(b->amount(), 17);
    EXPECT_EQ(g_quitNow, 0);

    // An edited word fails its check: no stock, the quit flag, and the log
    // names the check.
    b->maskedAmount ^= 0x40u;
    EXPECT_EQ(b->amount(), 0);
    EXPECT_FALSE(b->hasStock());
    EXPECT_EQ(g_quitNow, 1);
    b->maskedStartAmount += 1;
    EXPECT_EQ(b->startAmount(), 0);
    const std::string log = read_file_bytes(g_logPath);
    EXPECT_NE(log.find("Bait amount check failed: bait 6 amount\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("start amount"), std::string::npos); // only the first
    g_quitNow = 0;
}

TEST(TackleBoxNames, NamesOfLuresBaitsAndRods) {
    text_table_create();
    g_textTable->language = 1;
    EXPECT_STREQ(lure_display_name(0, 0), "Vertical, copper");
    EXPECT_STREQ(lure_display_name(1, 15), "Horizontal, fattie");
    EXPECT_STREQ(lure_display_name(2, 15), "Micro-flea");
    EXPECT_STREQ(bait_display_name(0), "Red fly maggot");
    EXPECT_STREQ(bait_display_name(9), "Minnow fish");
    EXPECT_STREQ(rod_display_name(0), "Light flea rod (1)");
    EXPECT_STREQ(rod_display_name(3), "Heavy rod (4)");
    for (auto name : {lure_display_name(3, 0), lure_display_name(-1, 0), lure_display_name(0, 16),
                      lure_display_name(0, -1), bait_display_name(10), bait_display_name(-1),
                      rod_display_name(4), rod_display_name(-1)})
        EXPECT_STREQ(name, "-");
    text_table_free();
}

// Every setter and query that takes a lure, bait, rod or drill number meets
// values far outside its range; nothing may change and nothing may crash.
TEST_F(TackleBoxTest, OutOfRangeNumbersChangeNothing) {
    auto snapshot = [&] {
        std::string s;
        for (const RodSlot* r : box->rods)
            s += std::to_string(r->lure ? r->lure->id : -1) + ",";
        for (const Lure* l : box->lures)
            s += l->available ? "1" : "0";
        for (const BaitItem* b : box->baits)
            s += "," + std::to_string(b->amount());
        s += "|" + std::to_string(box->activeRod) + "," + std::to_string(box->selectedDrill);
        for (int32_t c : box->selectedBait)
            s += "," + std::to_string(c);
        return s;
    };
    const std::string before = snapshot();
    for (int32_t v = -300; v <= 300; ++v) {
        if (v < 0 || v > 15) {
            EXPECT_EQ(box->lure(0, v), nullptr);
            EXPECT_FALSE(box->isLureAvailable(0, v));
            EXPECT_EQ(box->rodOfLure(1, v), -1);
            EXPECT_EQ(box->selectLure(0, v, 0), -1);
            EXPECT_EQ(box->removeLure(2, v), -1);
        }
        if (v < 0 || v > 2) {
            EXPECT_EQ(box->lure(v, 0), nullptr);
            EXPECT_FALSE(box->isLureAvailable(v, 0));
            EXPECT_EQ(box->rodOfLure(v, 0), -1);
            EXPECT_EQ(box->selectLure(v, 0, 0), -1);
            EXPECT_EQ(box->removeLure(v, 1), -1);
        }
        if (v < 0 || v > 10) {
            EXPECT_EQ(box->bait(v), nullptr);
            EXPECT_EQ(box->selectBait(v), -1);
        }
        if (v < 0 || v > 3) {
            EXPECT_EQ(box->rod(v), nullptr);
            EXPECT_EQ(box->setActiveRod(v), -1);
        }
        if (v < 0 || v > 1) {
            EXPECT_EQ(box->drill(v), nullptr);
            box->selectDrill(v);
        }
        EXPECT_EQ(box->selectLure(0, 0, v), 0); // rod 1 carries it already
        EXPECT_EQ(line_class_bonus(v) != 0, v == 10 || v == 20 || v == 30 || v == 40);
        EXPECT_EQ(bait_class_of_number(v) != 0, v >= 0 && v <= 9);
        EXPECT_NE(lure_display_name(v, v), nullptr);
        EXPECT_NE(bait_display_name(v), nullptr);
        EXPECT_NE(rod_display_name(v), nullptr);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(box->removeLureRecord(nullptr), -1);
}

} // namespace
