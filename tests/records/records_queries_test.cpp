/*
 * Checks the records database in memory: how names and lakes get ids, how a fresh catch gets its
 * place, how entries are filtered, pruned, merged and removed, and what a finished game leaves
 * behind. Fixture entries go straight into the public lists of a Records, tied together by lake
 * and name ids. Several tests reset modified to 0 after this setup, so that it shows the effect of
 * the call alone. A place depends on the stored fish and on currentGameCatches, so earlier calls
 * can change later places. The last test also goes through a file, in a temporary home.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../core/temp_home.h"
#include "core/random.h"
#include "record_fixtures.h"
#include "records/race_results_source.h"
#include "records/records.h"
#include "records/records_lists.h"

namespace {

RecordCatch a_catch(int32_t species, int32_t weight) {
    RecordCatch c;
    c.species = species;
    c.weight = weight;
    c.gameTimeOfDay = 10.5;
    c.gameMonth = 3; // January
    c.gameDay = 12;
    c.realTimeOfDay = 14.75;
    c.realDay = 27;
    c.realMonth = 12;
    c.realYear = 2026;
    c.x = 1200;
    c.y = 3400;
    c.depth = 180;
    c.lureGroup = 1;
    c.lureIndex = 4;
    c.baitItem = 2;
    c.baitLife = 60;
    c.rodSlot = 1;
    c.holeIndex = 5;
    return c;
}

// The totals are typed in, not summed from the lists, so they must be kept in step by hand: two
// counted fish, 1500 + 700 = 2200 g, and the same weights per species. The 90 g fish is undersized
// and stays out of all of them.
RaceResultsSource a_game() {
    RaceResultsSource g;
    g.humanName = "Pekka";
    g.lakeName = "Iso lampi";
    g.lakeVersion = "v0.4";
    g.gameType = 2;
    g.gameLength = 1800;
    g.startAreaId = 3;
    g.startDate = {27, 12, 2026, 14, 0};
    g.seasonDay = 12;
    g.seasonMonthIndex = 3;
    g.startHour = 22.5;
    g.timeOfDay = 1.25; // past midnight: the game ended the next day
    g.temperature = -8;
    g.cloudiness = 1;
    g.precipitation = 2;
    g.windDirection = 6;
    g.windSpeed = 3;
    g.counted = {a_catch(5, 1500), a_catch(6, 700)};
    g.undersized = {a_catch(5, 90)};
    g.fishCount = 2;
    g.totalWeight = 2200;
    g.speciesCount[5] = 1;
    g.speciesWeight[5] = 1500;
    g.speciesCount[6] = 1;
    g.speciesWeight[6] = 700;
    return g;
}

// Ranks a catch and takes it back out of this game's catches.
int32_t rank_and_forget(Records& db, const char* lakeName, int32_t species, int32_t weight) {
    // Ranking leaves the catch in currentGameCatches, where it would count against the next one.
    // Taking it off again and deleting it keeps the probes independent: otherwise a 4000 g probe
    // would push a later 1500 g probe down one place.
    int32_t place = db.rankNewCatch(lakeName, species, weight);
    delete static_cast<Entry*>(db.currentGameCatches.popBack());
    return place;
}

} // namespace

TEST(RecordsIds, NewIdsFillTheFirstGapAndProfilesKeepTheirName) {
    struct Case {
        std::vector<int32_t> ids;
        int32_t expected;
    };
    const Case cases[] = {{{0, 1, 3}, 2}, {{0, 1, 2}, 3}, {{3, 1, 0}, 2}, {{}, 0}, {{1, 2}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Records db("unused.dat");
        for (int32_t id : c.ids)
            db.names.append(fixture_name(id, ("n" + std::to_string(id)).c_str(), 0).release());
        // The arguments are the name, the profile id and whether to add a missing entry. A profile
        // id of 0 stands for a guest, who is looked up by name instead.
        EXPECT_EQ(db.findOrAddName("New", 0, 1), c.expected);
        EXPECT_EQ(db.modified, 1);
        EXPECT_EQ(db.findName(c.expected)->name, "New");
    }

    Records db("unused.dat");
    int32_t profile = db.findOrAddName("Pekka", 500, 1);
    EXPECT_EQ(db.findOrAddName("Pekka renamed", 500, 0), profile); // by profile id alone
    int32_t guest = db.findOrAddName("Vieras", 0, 1);
    EXPECT_EQ(db.findOrAddName("Vieras", 0, 1), guest); // two guests of one name share it
    EXPECT_EQ(db.findOrAddName("vieras", 0, 0), -1);    // names compare exactly
    EXPECT_EQ(db.names.count, 2);
    EXPECT_TRUE(db.renamePlayer(profile, "Pekka 2"));
    EXPECT_EQ(db.findName(profile)->name, "Pekka 2");
    EXPECT_FALSE(db.renamePlayer(99, "x"));

    EXPECT_EQ(db.findOrAddLake("Iso lampi"), 0);
    EXPECT_EQ(db.findOrAddLake("Pieni"), 1);
    EXPECT_EQ(db.findOrAddLake("Iso lampi"), 0);

    pv_srand(3);
    db.findName(guest)->profileId = db.newUniqueNameKey();
    int32_t key = db.newUniqueNameKey();
    EXPECT_NE(key, 0);
    EXPECT_NE(key, 500);
    EXPECT_NE(key, db.findName(guest)->profileId);
}

TEST(RecordsRank, ANewFishComesAfterFishOfEqualWeightAndOnlyTheBest20Rank) {
    Records db("unused.dat");
    int32_t lake = db.findOrAddLake("Iso lampi");
    int32_t other = db.findOrAddLake("Muu");
    for (int32_t w : {3000, 2000, 2000, 1000})
        db.fish.append(fixture_fish(5, w, lake, 0).release());
    db.fish.append(fixture_fish(5, 9000, other, 0).release()); // another lake
    db.fish.append(fixture_fish(6, 9000, lake, 0).release());  // another species

    // One stored fish is at least as heavy, so the place is 2. The call also adds this 3000 g fish
    // to currentGameCatches, and the next calls count it.
    EXPECT_EQ(db.rankNewCatch("Iso lampi", 5, 3000), 2);
    // The fish just landed counts too: 3000 3000 2000 2000 | 2000.
    EXPECT_EQ(db.rankNewCatch("Iso lampi", 5, 2000), 5);
    EXPECT_EQ(db.rankNewCatch("Iso lampi", 5, 5000), 1);
    EXPECT_EQ(db.currentGameCatches.count, 3);

    Records full("unused.dat");
    int32_t id = full.findOrAddLake("Iso lampi");
    // Twenty fish from 1000 to 1019 g fill the list. A catch of 1001 g has 19 fish at least as
    // heavy and still takes place 20, while 1000 g has all 20 ahead of it.
    for (int32_t i = 0; i < 20; ++i)
        full.fish.append(fixture_fish(5, 1000 + i, id, 0).release());
    // Equal to the lightest of the twenty: the 21st place.
    EXPECT_EQ(full.rankNewCatch("Iso lampi", 5, 1000), -1);
    EXPECT_EQ(full.rankNewCatch("Iso lampi", 5, 1001), 20);
    EXPECT_EQ(full.rankNewCatch(nullptr, 5, 1000), -1);
    // Outside a game (no lake handed over) nothing ranks.
    EXPECT_EQ(full.rankNewCatch(5, 5000), -1);
}

// The place a catch gets from the database as it stands: one more than the
// stored fish of the lake and species at least as heavy.
static int32_t place_by_walking(Records& db, const char* lakeName, int32_t species,
                                int32_t weight) {
    int32_t lakeId = -1;
    for (int32_t i = 0; i < db.lakes.count; ++i)
        if (static_cast<LakeEntry*>(db.lakes.itemAt(i))->name == lakeName)
            lakeId = static_cast<LakeEntry*>(db.lakes.itemAt(i))->id;
    int32_t place = 1;
    // A plain walk over the stored fish, with no index, serves as the reference. It ignores
    // currentGameCatches, so it agrees with rankNewCatch only while no earlier catch that would
    // count is left in there.
    for (int32_t i = 0; i < db.fish.count; ++i) {
        auto* f = static_cast<FishEntry*>(db.fish.itemAt(i));
        if (f->lake == lakeId && f->species == species && f->weight() >= weight) ++place;
    }
    return place <= RECORDS_BEST_LIST ? place : -1;
}

TEST(RecordsRank, RanksFollowTheDatabaseThroughGamesMergesPrunesAndLakeMerges) {
    TempHome home;
    Records db("unused.dat");
    int32_t lake = db.findOrAddLake("Iso lampi");
    // 29 fish from 100 to 2900 g, more than the best list holds: 50 g would be 30th and gives -1,
    // 1500 g has 15 fish at least as heavy and gets place 16.
    for (int32_t w = 100; w < 3000; w += 100)
        db.fish.append(fixture_fish(5, w, lake, 0).release());

    Records other("unused.dat");
    int32_t otherLake = other.findOrAddLake("Iso lampi");
    other.headerVersion = 2;
    other.findOrAddName("Pekka", 0, 1);
    for (int32_t w : {1450, 2950, 3100})
        other.fish.append(fixture_fish(5, w, otherLake, 0).release());

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps run in order on one database, each starting from what the step before left, so
    // moving one changes the data of those after it.
    const Step steps[] = {
        {"as loaded", [] {}},
        {"a game's results", [&] { db.addRaceResults(a_game(), 0, 0, 0, nullptr); }},
        {"a merge",
         [&] {
             db.headerVersion = 2;
             db.findOrAddName("Pekka", 0, 1);
             ASSERT_TRUE(db.merge(&other, 0));
         }},
        {"a prune to the best lists", [&] { db.pruneToBestLists(); }},
        {"a lake merged into another",
         [&] {
             int32_t twin = db.findOrAddLake("Iso lampi 2");
             for (int32_t w : {5000, 6000})
                 db.fish.append(fixture_fish(5, w, twin, 0).release());
             rank_and_forget(db, "Iso lampi", 5, 4000); // the index is built before the merge
             // The second lake is folded into the first: 4000 g was place 1 before, and with the
             // 5000 and 6000 g fish moved over it becomes place 3. An index kept from before the
             // merge would still say 1.
             db.mergeLakes(lake, twin);
         }},
        {"removal by game key",
         [&] {
             auto f = fixture_fish(5, 7000, lake, 0);
             f->gameKey = 4242;
             db.fish.append(f.release());
             rank_and_forget(db, "Iso lampi", 5, 4000);
             // The 7000 g fish must leave the index together with its entry. If it stayed there,
             // the 6500 g probe below would get place 2 instead of 1.
             db.removeEntriesByKey(4242);
         }},
        {"cleared", [&] { db.clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int32_t weight : {50, 1500, 2900, 2950, 4000, 5500, 6500, 9000}) {
            SCOPED_TRACE(weight);
            int32_t expected = place_by_walking(db, "Iso lampi", 5, weight);
            EXPECT_EQ(rank_and_forget(db, "Iso lampi", 5, weight), expected);
        }
    }
}

TEST(RecordsKeys, RemovingByKeyKeepsAnEarlierUnsavedChange) {
    Records db("unused.dat");
    for (int32_t key : {77, 88, 77, GAME_KEY_DEFAULT}) {
        auto f = fixture_fish(5, 1000, 0, 0);
        f->gameKey = key;
        db.fish.append(f.release());
    }
    auto r = fixture_race(0, 0, 1800, 3000);
    r->gameKey = 77;
    db.races.append(r.release());
    db.modified = 0;

    // Neither the default nor 0 names a game. Removing by them must do nothing, or one call would
    // wipe the entries that belong to no game.
    db.removeEntriesByKey(GAME_KEY_DEFAULT);
    db.removeEntriesByKey(0);
    EXPECT_EQ(db.fish.count, 4);
    EXPECT_EQ(db.modified, 0);

    db.removeEntriesByKey(77);
    EXPECT_EQ(db.fish.count, 2);
    EXPECT_EQ(db.races.count, 0);
    EXPECT_EQ(db.modified, 1);

    // Nothing of the key: a change still waiting to be saved stays marked.
    db.removeEntriesByKey(12345);
    EXPECT_EQ(db.modified, 1);
}

TEST(RecordsLakes, MergingLakesMovesTheirEntriesAndRefusesBadIds) {
    Records db("unused.dat");
    db.lakes.append(fixture_lake(0, "A").release());
    db.lakes.append(fixture_lake(1, "B").release());
    db.fish.append(fixture_fish(5, 1000, 1, 0).release());
    db.races.append(fixture_race(1, 0, 1800, 3000).release());
    db.modified = 0;
    // Equal ids are refused with 0, since a lake merged into itself would have no lake left to
    // take its entries. In a valid call the first id is the lake that stays.
    EXPECT_EQ(db.mergeLakes(1, 1), 0);
    EXPECT_EQ(db.mergeLakes(-1, 1), 0);
    EXPECT_EQ(db.lakes.count, 2);
    EXPECT_EQ(db.modified, 0);
    EXPECT_EQ(db.mergeLakes(0, 1), 1);
    EXPECT_EQ(db.lakes.count, 1);
    EXPECT_EQ(static_cast<FishEntry*>(db.fish.itemAt(0))->lake, 0);
    EXPECT_EQ(static_cast<RaceEntry*>(db.races.itemAt(0))->lake, 0);
    EXPECT_EQ(db.modified, 1);
}

TEST(RecordsPrune, BestListsKeepTwentyAndAFishOfAnotherListStays) {
    for (int32_t n : {20, 21}) {
        SCOPED_TRACE(n);
        Records db("unused.dat");
        db.lakes.append(fixture_lake(0, "A").release());
        db.names.append(fixture_name(0, "guest", 0).release());
        db.names.append(fixture_name(1, "unused", 0).release());
        db.teams.append(fixture_team());
        for (int32_t i = 0; i < n; ++i)
            db.fish.append(fixture_fish(5, 1000 + 10 * i, 0, 0).release());
        db.modified = 0;
        db.pruneToBestLists();
        EXPECT_EQ(db.fish.count, 20);
        bool lightestKept = false;
        // The list has a sentinel node at each end, so a walk runs from head->next until it meets
        // tail, and an empty list gives no step.
        for (ListNode* x = db.fish.head->next; x != db.fish.tail; x = x->next)
            lightestKept |= static_cast<FishEntry*>(x->item)->weight() == 1000;
        EXPECT_EQ(lightestKept, n == 20);
        EXPECT_EQ(db.names.count, 1); // the name no record refers to went
        EXPECT_EQ(db.teams.count, 0); // no team competition refers to a team
        EXPECT_EQ(db.lakes.count, 1); // lakes are never pruned
        // Also 1 in the case of 20 fish, where no fish goes: the dropped name and team count as
        // changes.
        EXPECT_EQ(db.modified, 1);
    }

    // The lightest of 21 belongs to a profile: its own best list keeps it.
    Records db("unused.dat");
    db.lakes.append(fixture_lake(0, "A").release());
    db.names.append(fixture_name(0, "guest", 0).release());
    db.names.append(fixture_name(1, "Pekka", 500).release());
    // This fish is 21st in the lake but first for profile 500. In the loop above the lightest fish
    // belonged to a guest with profile id 0, and no list of its own kept it.
    db.fish.append(fixture_fish(5, 500, 0, 1).release());
    for (int32_t i = 0; i < 20; ++i)
        db.fish.append(fixture_fish(5, 1000 + i, 0, 0).release());
    // Races compete only within one length. Of the 21 races of 1800, weighing 2000 to 2020, the
    // lightest goes, while the 3600 race stays with a mere 100, which makes 20 + 1 = 21.
    for (int32_t i = 0; i < 21; ++i)
        db.races.append(fixture_race(0, 0, 1800, 2000 + i).release());
    db.races.append(fixture_race(0, 0, 3600, 100).release()); // its own length
    db.pruneToBestLists();
    EXPECT_EQ(db.fish.count, 21);
    EXPECT_EQ(db.races.count, 21);
    EXPECT_EQ(db.names.count, 2);
}

TEST(RecordsLists, FiltersKeepWhatTheirCriterionSays) {
    Records db("unused.dat");
    List all;
    // The modulo spreads the 25 fish: species 1 gets 9 and species 2 and 3 get 8 each, lake 0 gets
    // 13 and lake 1 gets 12. Weights rise from 100 to 2500 g, and the heaviest, i = 24, is of
    // species 1.
    for (int32_t i = 0; i < 25; ++i)
        db.fish.append(fixture_fish(1 + i % 3, 100 * (i + 1), i % 2, i % 4).release());
    db.races.append(fixture_race(0, 0, 1800, 3000).release());
    db.races.append(fixture_race(0, 0, 1800, 5000).release());
    db.races.append(fixture_race(1, 0, 600, 2500).release());
    records_append_entries(&db.fish, &all);
    records_append_entries(&db.races, &all);

    auto filtered = [&](int32_t criterion, int32_t value) {
        List copy;
        // Filtering takes entries out of the list it is given, so each call works on a fresh copy.
        // The pointers handed back are used after the copy is gone, so a filter may unlink entries
        // but not free them.
        copy.appendAll(&all);
        records_filter_entries(&copy, criterion, value);
        std::vector<Entry*> out;
        for (ListNode* n = copy.head->next; n != copy.tail; n = n->next)
            out.push_back(static_cast<Entry*>(n->item));
        return out;
    };
    EXPECT_EQ(filtered(RECORDS_FILTER_FISH, 0).size(), 25u);
    EXPECT_EQ(filtered(RECORDS_FILTER_RACES, 0).size(), 3u);
    EXPECT_EQ(filtered(RECORDS_FILTER_LAKE_ID, 1).size(), 12u + 1u);
    EXPECT_EQ(filtered(RECORDS_FILTER_SPECIES, 2).size(), 8u);
    EXPECT_EQ(filtered(RECORDS_FILTER_GAME_LENGTH, 1800).size(), 2u);
    EXPECT_EQ(filtered(RECORDS_FILTER_FIRST_N, 20).size(), 20u);
    EXPECT_EQ(filtered(RECORDS_FILTER_FIRST_N, 30).size(), 28u);

    std::vector<Entry*> heaviest = filtered(RECORDS_FILTER_HEAVIEST_PER_SPECIES, 0);
    ASSERT_EQ(heaviest.size(), 3u);
    EXPECT_EQ(static_cast<FishEntry*>(heaviest[0])->species, 1);
    EXPECT_EQ(static_cast<FishEntry*>(heaviest[0])->weight(), 2500);

    std::vector<Entry*> perLength = filtered(RECORDS_FILTER_BEST_PER_LENGTH, 0);
    ASSERT_EQ(perLength.size(), 2u);
    EXPECT_EQ(static_cast<RaceEntry*>(perLength[0])->total(), 5000);
    EXPECT_EQ(static_cast<RaceEntry*>(perLength[1])->gameLength, 600);

    // Marks: the new ones of a lake are counted, the pass marks removed.
    records_mark_entries(&db.fish, ENTRY_FLAG_NEW, 0, 4);
    // The first four fish are marked, with lakes 0, 1, 0, 1 and species 1, 2, 3, 1. Two are of
    // lake 0 and two of species 1. An argument of -1 leaves that criterion open.
    EXPECT_EQ(db.countNewEntries(0, -1, -1), 2);
    EXPECT_EQ(db.countNewEntries(-1, 1, -1), 2);
    // Only the first fish now has both marks. The removal asks for both together, so the three
    // with the new mark alone stay and 25 becomes 24.
    records_mark_entries(&db.fish, ENTRY_FLAG_PASS, 0, 1);
    EXPECT_TRUE(records_remove_flagged(&db.fish, ENTRY_FLAG_PASS | ENTRY_FLAG_NEW, true, -1));
    EXPECT_EQ(db.fish.count, 24);
}

TEST(RecordsResults, AFinishedGameAddsItsFishAndItsCompetition) {
    Records db("unused.dat");
    RaceResultsSource game = a_game();
    EXPECT_EQ(db.addRaceResults(game, 500, 0, 4242, nullptr), 0);
    ASSERT_EQ(db.fish.count, 3);
    ASSERT_EQ(db.races.count, 1);
    EXPECT_EQ(db.names.count, 1);
    EXPECT_EQ(db.lakes.count, 1);

    auto* small = static_cast<FishEntry*>(db.fish.itemAt(0)); // the undersized fish first
    EXPECT_EQ(small->weight(), 90);
    auto* f = static_cast<FishEntry*>(db.fish.itemAt(1));
    EXPECT_EQ(f->weight(), 1500);
    EXPECT_EQ(f->species, 5);
    EXPECT_FLOAT_EQ(f->lakeVersion, 0.4f);
    EXPECT_FLOAT_EQ(f->gameVersion, 1.9f);
    EXPECT_EQ(f->gameKey, 4242);
    EXPECT_TRUE(f->realDate.equals({27, 12, 2026, 14, 45}));
    EXPECT_TRUE(f->gameTime.equals({12, 1, 0, 10, 30}));
    EXPECT_EQ(f->catchAttribute, 60);
    EXPECT_EQ(f->rod, 1);
    EXPECT_EQ(f->bait, 2);
    EXPECT_EQ(f->positionZ, 180);
    EXPECT_EQ(f->windDirection, 6);
    EXPECT_EQ(db.findName(f->name)->profileId, 500);

    auto* r = static_cast<RaceEntry*>(db.races.itemAt(0));
    EXPECT_EQ(r->total(), 2200);
    EXPECT_EQ(r->fishCount, 2);
    EXPECT_EQ(r->speciesWeight[5], 1500);
    EXPECT_EQ(r->startPlace, 3);
    EXPECT_EQ(r->gameLength, 1800);
    EXPECT_TRUE(r->gameStart.equals({12, 1, 0, 22, 30}));
    // The clock at the end, 1:15, is below the 22:30 of the start, so the end date moves on from
    // the 12th to the 13th.
    EXPECT_TRUE(r->gameEnd.equals({13, 1, 0, 1, 15}));

    // A network client stores the host's version.
    game.hostVersion = 1.8f;
    db.addRaceResults(game, 0, 1, 0, "Label");
    EXPECT_FLOAT_EQ(static_cast<FishEntry*>(db.fish.itemAt(3))->gameVersion, 1.8f);
    EXPECT_EQ(db.races.count, 1); // no competition for a participant that does not count
    EXPECT_EQ(db.names.count, 2);
}

TEST(RecordsResults, PracticeAddsNoCompetitionAndAnEmptyBagNothingAtAll) {
    Records db("unused.dat");
    RaceResultsSource practice = a_game();
    practice.gameType = 0;
    db.addRaceResults(practice, 0, 0, 0, nullptr);
    EXPECT_EQ(db.fish.count, 3);
    EXPECT_EQ(db.races.count, 0);

    Records empty("unused.dat");
    RaceResultsSource none = a_game();
    none.counted.clear();
    none.undersized.clear();
    // A catch left from the game shows that this list is emptied even when there is nothing to
    // store.
    empty.currentGameCatches.append(new FishEntry());
    empty.addRaceResults(none, 0, 0, 0, nullptr);
    EXPECT_EQ(empty.fish.count + empty.names.count + empty.lakes.count, 0);
    EXPECT_EQ(empty.currentGameCatches.count, 0);
    EXPECT_EQ(empty.modified, 0);

    // The session hands over no bag yet: nothing is added.
    EXPECT_EQ(empty.addRaceResults(nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(empty.fish.count, 0);
}

TEST(RecordsResults, StoredCatchesReloadAfterTheSaveWithPruning) {
    TempHome home;
    std::filesystem::create_directories(home.root() + "/static");
    std::string path = home.root() + "/static/records.dat";
    Records db(path.c_str());
    db.addRaceResults(a_game(), 500, 0, 0, nullptr);
    // The argument 1 asks for pruning with the save. All three fish and the race survive it, as
    // the best lists are far from full.
    ASSERT_EQ(db.save(1), 0);
    Records back(path.c_str());
    ASSERT_TRUE(back.load(0, 1, nullptr, 1));
    EXPECT_EQ(back.fish.count, 3);
    EXPECT_EQ(back.races.count, 1);
    EXPECT_EQ(back.findName(0)->name, "Pekka");
    EXPECT_EQ(back.findLake(0)->name, "Iso lampi");
    back.sortFish();
    EXPECT_EQ(static_cast<FishEntry*>(back.fish.itemAt(0))->weight(), 1500);
}
