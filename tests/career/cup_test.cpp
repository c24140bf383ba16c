// The cup model and its generation: standings with ties and teams, the
// scoring and month tables, races, dates and hours per cup type and
// difficulty over a fake lake list, the opponents, the lure prizes and the
// team-info renames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "core/charset.h"
#include "core/random.h"
#include "core/thread_task.h"
#include "lake/lake_file.h"
#include "people/pussi.h"

namespace {

// The fake lakes of one test: entries offering the listed game types.
struct FakeLake {
    const char* name;
    std::vector<int32_t> types;
    int32_t startPlaces;
};
// The scan function receives only a list and a task, so the lakes reach it through this global. It
// outlives a test, so each generation test sets it before use.
std::vector<FakeLake> g_fakeLakes;

int32_t scan_fake_lakes(List* out, ThreadTask* task) {
    for (const FakeLake& f : g_fakeLakes) {
        auto* e = new LakeListEntry;
        std::snprintf(e->displayName, sizeof e->displayName, "%s", f.name);
        // Only the display name is converted to the game's character set; the file name keeps its
        // Latin-1 bytes, and the LakePerajarvi test compares against those.
        charset_latin1_to_game(e->displayName);
        std::snprintf(e->fileName, sizeof e->fileName, "%s.ves", f.name);
        for (int32_t t : f.types)
            e->gameTypes[t] = 1;
        e->startPlaceCount = f.startPlaces;
        e->version = 1.5;
        out->append(e);
    }
    if (task) task->progress = 50;
    return 0;
}

std::vector<int32_t> all_types() {
    std::vector<int32_t> t;
    for (int32_t i = 1; i <= 27; ++i)
        t.push_back(i);
    return t;
}

// Six lakes offering every type: no draw ever fails.
void six_full_lakes() {
    g_fakeLakes.clear();
    for (const char* n :
         {"Ahvenlampi", "Haukilahti", "Kivij\xe4rvi", "Lahnavesi", "Muikkuj\xe4rvi", "Siikalahti"})
        g_fakeLakes.push_back({n, all_types(), 3});
}

const CupLakeSource kFakeSource = {scan_fake_lakes, nullptr};

Cup* generated(int32_t type, int32_t difficulty, uint32_t seed, int32_t raceLength = 15) {
    // Seeding before anything is drawn makes the cup repeatable for the same arguments and fake
    // lakes. The type, difficulty and race length have to be in place before cup_generate_races()
    // runs. The caller deletes the cup.
    pv_srand(seed);
    auto* cup = new Cup();
    cup->cupType = type;
    cup->difficulty = difficulty;
    cup->raceLength = raceLength;
    cup_generate_races(cup, nullptr, kFakeSource);
    return cup;
}

std::multiset<int32_t> types_of(const Cup* cup) {
    std::multiset<int32_t> out;
    for (const CupRace* r : cup->races)
        out.insert(r->gameType);
    return out;
}

// Calendar month to its place in the season (December first).
int32_t season_order(int32_t month) {
    return month >= 10 ? month - 12 : month;
}

} // namespace

TEST(CupTables, ScoringKindAndMonths) {
    const struct {
        int32_t type, kind, factor;
    } kinds[] = {{0, 0, 1}, {3, 0, 1}, {4, 1, 2}, {5, 4, 2}, {11, 2, 2}, {12, 0, 1}, {13, 1, 2}};
    for (const auto& k : kinds) {
        Cup cup;
        cup.cupType = k.type;
        int32_t factor = 0;
        EXPECT_EQ(cup.scoringKind(&factor), k.kind) << k.type;
        EXPECT_EQ(factor, k.factor) << k.type;
    }
    // Indexed by calendar month, with slot 0 unused: November is 1, December 2, January 3 and May
    // 7. June to October lie outside the season and give 0.
    const int32_t months[13] = {0, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 1, 2};
    for (int32_t m = 1; m <= 12; ++m)
        EXPECT_EQ(cup_game_month(m), months[m]) << m;
}

TEST(CupGeneration, RacesPerTypeAndDifficulty) {
    six_full_lakes();
    const std::set<int32_t> main = {1, 3, 7};
    const std::set<int32_t> special = {4, 5, 6, 9, 10, 11, 15, 16, 24, 25};
    struct Case {
        int32_t type, difficulty;
        size_t races;
        std::map<int32_t, size_t> exact; // type -> count, when fixed
        size_t mainRaces, specialRaces;
    } cases[] = {
        {0, 0, 4, {}, 4, 0},
        {0, 1, 7, {}, 5, 2},
        {0, 2, 10, {}, 7, 3},
        {12, 0, 7, {}, 5, 2},
        {1, 1, 4, {{9, 3}, {10, 1}}, 0, 0},
        {2, 1, 6, {{21, 4}, {22, 2}}, 0, 0},
        {3, 2, 8, {{4, 8}}, 0, 0},
        {6, 0, 6, {{11, 5}, {12, 1}}, 0, 0},
        {9, 1, 6, {{26, 4}, {27, 2}}, 0, 0},
        {11, 1, 8, {{5, 8}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " difficulty " << c.difficulty);
        Cup* cup = generated(c.type, c.difficulty, 11);
        ASSERT_EQ(cup->races.size(), c.races);
        const std::multiset<int32_t> types = types_of(cup);
        for (const auto& [t, n] : c.exact)
            EXPECT_EQ(types.count(t), n) << "game type " << t;
        // True only for the rows of types 0 and 12. Type 0 at difficulty 2, for example, needs 7
        // main and 3 special races; as they add up to the 10 expected, no race of a third kind can
        // slip in.
        if (c.mainRaces + c.specialRaces > 0) {
            size_t m = 0, s = 0;
            std::set<std::pair<std::string, int32_t>> specials;
            for (const CupRace* r : cup->races) {
                m += main.count(r->gameType);
                if (special.count(r->gameType)) {
                    ++s;
                    // No two special races share lake and game type.
                    EXPECT_TRUE(specials.insert({r->lakeFileName, r->gameType}).second);
                }
            }
            EXPECT_EQ(m, c.mainRaces);
            EXPECT_EQ(s, c.specialRaces);
        }
        for (const CupPlayer* p : cup->players)
            EXPECT_EQ(p->raceCount(), cup->raceCount());
        delete cup;
    }
    Cup* big = generated(10, 1, 5);
    ASSERT_EQ(big->races.size(), 8u);
    for (const CupRace* r : big->races)
        EXPECT_TRUE(r->gameType == 5 || r->gameType == 24 || r->gameType == 25);
    delete big;
}

TEST(CupGeneration, DatesRunFromDecemberToMayInOrderAndSkipChristmas) {
    six_full_lakes();
    int christmasMoves = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // Seeds 3, 6 and so on give cup type 3 at difficulty 0; the others give type 0 at
        // difficulty 1 or 2. Seed 4 is type 0 at difficulty 1.
        Cup* cup = generated(seed % 3 == 0 ? 3 : 0, static_cast<int32_t>(seed % 3), seed);
        int32_t last = -100;
        for (const CupRace* r : cup->races) {
            EXPECT_TRUE(r->month == 12 || (r->month >= 1 && r->month <= 5)) << r->month;
            EXPECT_GE(r->day, 1);
            EXPECT_LE(r->day, 28);
            EXPECT_FALSE(r->month == 12 && (r->day == 24 || r->day == 25));
            // Adds 1 for each race on 26 December. The date checks could pass without a single
            // draw near Christmas, so the total is checked at the end.
            christmasMoves += r->month == 12 && r->day == 26;
            EXPECT_EQ(r->year, 0);
            // Turns the date into one rising number: 28 December is 28 and 3 January is 103. Races
            // may share a day, hence the check for not less rather than greater.
            const int32_t at = season_order(r->month) * 100 + r->day;
            EXPECT_GE(at, last);
            last = at;
        }
        delete cup;
    }
    EXPECT_GT(christmasMoves, 0);
}

TEST(CupGeneration, StartHoursByLengthAndBurbotEvenings) {
    six_full_lakes();
    for (int32_t length : {15, 90}) {
        std::set<int32_t> hours;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            Cup* cup = generated(6, 1, seed, length); // burbot cup: types 11 and 12
            for (const CupRace* r : cup->races)
                EXPECT_EQ(r->hour, 19);
            delete cup;
            cup = generated(0, 2, seed, length);
            // Type 11 is an evening race, so it is recorded as -1, which is no hour, and taken out
            // again below.
            for (const CupRace* r : cup->races)
                hours.insert(r->gameType == 11 ? -1 : r->hour);
            delete cup;
        }
        hours.erase(-1);
        // Set equality works both ways: no other hour may occur, and each of the three has to turn
        // up in the 20 cups of 10 races. A length of 90 starts an hour earlier, 8 instead of 9.
        EXPECT_EQ(hours,
                  (length >= 90 ? std::set<int32_t>{8, 9, 11} : std::set<int32_t>{9, 10, 12}));
    }
}

TEST(CupGeneration, LakePerajarviCupWithAndWithoutItsLake) {
    six_full_lakes();
    // The six lakes offer every type, yet this cup needs one particular lake and gets no races
    // without it. The race length still changes from 15 to 10.
    Cup* none = generated(13, 1, 3);
    EXPECT_EQ(none->raceCount(), 0);
    EXPECT_EQ(none->raceLength, 10);
    delete none;
    // This lake offers type 1 only, while the races come out as 15, 25, 21 and 3: the fixed
    // programme does not depend on what the lake offers.
    g_fakeLakes.push_back({"Per\xe4j\xe4rvi (talvi)", {1}, 1});
    Cup* cup = generated(13, 1, 3);
    ASSERT_EQ(cup->raceCount(), 4);
    const int32_t days[4] = {3, 7, 11, 15}, types[4] = {15, 25, 21, 3};
    for (int32_t i = 0; i < 4; ++i) {
        const CupRace* r = cup->race(i);
        EXPECT_EQ(r->day, days[i]);
        EXPECT_EQ(r->month, 3);
        EXPECT_EQ(r->hour, 9);
        EXPECT_EQ(r->gameType, types[i]);
        EXPECT_EQ(r->startPlace, 0);
        EXPECT_EQ(r->length, 10);
        EXPECT_STREQ(r->lakeFileName, "Per\xe4j\xe4rvi (talvi).ves");
    }
    delete cup;
}

TEST(CupGeneration, NoLakesOrOneLakeEndWithTheRacesFound) {
    g_fakeLakes.clear();
    Cup* empty = generated(0, 2, 1);
    EXPECT_EQ(empty->raceCount(), 0);
    delete empty;
    // One lake offering one main type and one special type: the main
    // races all go there, and only one special race can be made.
    g_fakeLakes = {{"Ahvenlampi", {1, 4}, 0}};
    Cup* one = generated(0, 2, 1);
    // Seven main races as with six lakes, but one special instead of three: special races may not
    // repeat a lake with the same type, and one lake with one special type allows a single
    // pairing.
    EXPECT_EQ(one->raceCount(), 8);
    EXPECT_EQ(types_of(one).count(1), 7u);
    EXPECT_EQ(types_of(one).count(4), 1u);
    delete one;
    // A lake list without any silver bream water.
    g_fakeLakes = {{"Ahvenlampi", {1, 3}, 2}};
    Cup* bream = generated(1, 1, 1);
    EXPECT_EQ(bream->raceCount(), 0);
    delete bream;
}

TEST(CupGeneration, AWorkerThatCannotStartGeneratesOnTheCallingThread) {
    six_full_lakes();
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "no worker" : "worker");
        Cup cup;
        cup.cupType = 0;
        cup.difficulty = 1;
        // cup_generation_step() takes no cup; it works on the one this global points to.
        g_currentCup = &cup;
        thread_task_set_start_failure(fail);
        int32_t progress = 0;
        for (int i = 0; i < 2000 && progress < 100; ++i) {
            progress = cup_generation_step(kFakeSource);
            // Waits only while work remains: at 100 generationTask is already null, as checked
            // below, and cannot be waited on.
            if (progress < 100) cup.generationTask->waitDone(1, 50);
        }
        thread_task_set_start_failure(false);
        g_currentCup = nullptr;
        EXPECT_EQ(progress, 100);
        EXPECT_EQ(cup.generationTask, nullptr);
        EXPECT_EQ(cup.raceCount(), 7);
    }
}

TEST(CupOpponents, FieldsByDifficultyAndTheLakePerajarviCup) {
    // Gives the roster, 0 to 3, that holds a name, or -1 if none does. The checks use it to see
    // which pool an opponent came from.
    auto roster_of = [](const char* name) {
        for (int32_t p = 0; p < 4; ++p)
            for (int32_t i = 0; i < g_cupRosterSizes[p]; ++i)
                if (std::strcmp(g_cupRosters[p][i].name, name) == 0) return p;
        return -1;
    };
    for (uint32_t seed : {1u, 2u, 3u}) {
        pv_srand(seed);
        Cup easy;
        // Difficulty 0 fills the field with five from the last roster. Difficulty 2 makes fourteen
        // and 1 makes nine, both beginning with two from roster 0, who get skill 10 in the hard
        // cup and 5 in the medium one.
        easy.difficulty = 0;
        easy.generatePlayers();
        ASSERT_EQ(easy.players.size(), 5u);
        for (const CupPlayer* p : easy.players) {
            EXPECT_EQ(roster_of(p->name), 3) << p->name;
            EXPECT_LE(p->skill, 3);
            EXPECT_FALSE(p->humanPlayer);
        }
        Cup hard;
        hard.difficulty = 2;
        hard.generatePlayers();
        ASSERT_EQ(hard.players.size(), 14u);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(roster_of(hard.players[i]->name), 0);
            EXPECT_EQ(hard.players[i]->skill, 10);
        }
        Cup medium;
        medium.difficulty = 1;
        medium.generatePlayers();
        ASSERT_EQ(medium.players.size(), 9u);
        // Pool one serves the second group first, at skill 5.
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(roster_of(medium.players[i]->name), 0);
            EXPECT_EQ(medium.players[i]->skill, 5);
        }
        std::set<std::string> names;
        for (const CupPlayer* p : medium.players)
            names.insert(p->name);
        EXPECT_EQ(names.size(), medium.players.size()) << "no name twice";
    }
    Cup special;
    special.cupType = 13;
    special.generatePlayers();
    ASSERT_EQ(special.players.size(), 12u);
    const int32_t clothes[12] = {59, 61, 63, 62, 66, 67, 60, 68, 64, 65, 57, 58};
    const int32_t skills[12] = {7, 5, 5, 5, 4, 4, 4, 5, 5, 5, 1, 1};
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(special.players[i]->clothes, clothes[i]);
        EXPECT_EQ(special.players[i]->skill, skills[i]);
        EXPECT_EQ(special.players[i]->voice, special.players[0]->voice);
    }
    char role[32] = "Toivo J\xe4\xe4l\xe4";
    charset_latin1_to_game(role);
    EXPECT_STREQ(special.players[1]->name, role);
}

TEST(CupOpponents, RandomOpponentsDrawPoolOneFirstWithItsSkill) {
    Cup cup;
    cup.fillNamePools();
    const int32_t a = cup.addRandomOpponent(2);
    const int32_t b = cup.addRandomOpponent(2);
    EXPECT_EQ(cup.findPlayerById(a)->skill, 10);
    EXPECT_EQ(cup.findPlayerById(b)->skill, 10);
    EXPECT_EQ(cup.findPlayerById(a)->clothes, 1);
    EXPECT_EQ(cup.findPlayerById(b)->clothes, 2);
    // Pool one is used up after two draws, so the third falls to the next group, with a skill from
    // 7 to 9 instead of 10.
    const int32_t c = cup.addRandomOpponent(2);
    EXPECT_GE(cup.findPlayerById(c)->skill, 7);
    EXPECT_LE(cup.findPlayerById(c)->skill, 9);
    for (int i = 0; i < 40; ++i)
        cup.addRandomOpponent(0);
    EXPECT_EQ(cup.addRandomOpponent(0), -1) << "pool four is empty";
}

TEST(CupPrizes, WeightsByDifficultyOwnedLuresAndRarestFirst) {
    std::map<int32_t, double> meanWeight;
    for (int32_t difficulty : {0, 1, 2}) {
        // The same seed for each difficulty keeps the three runs repeatable, so the comparison of
        // their means cannot pass one day and fail the next.
        pv_srand(99);
        Cup cup;
        cup.difficulty = difficulty;
        const int32_t me = cup.addPlayer("Min\xe4", 1, true, 5, 0, 0);
        CupPlayer* p = cup.findPlayerById(me);
        std::fill(std::begin(p->lures), std::end(p->lures), 0);
        // A lure's slot is its group times 16 plus its index: group 0 index 9 is slot 9, and group
        // 2 index 3 would be slot 35. The chosen lure has the top weight of its row, 350, so it
        // would turn up often if it were not left out.
        p->lures[0 * 16 + 9] = 1; // owns the commonest lure of group 0
        double sum = 0;
        int n = 0;
        for (int round = 0; round < 400; ++round) {
            CupRacePrize out[3];
            const int32_t count = cup.drawLurePrizes(out);
            ASSERT_EQ(count, 3);
            for (int32_t i = 0; i < count; ++i) {
                EXPECT_FALSE(out[i].group == 0 && out[i].index == 9) << "an owned lure";
                EXPECT_GE(out[i].index, 0);
            }
            // Rarest first: the lures' candidate weights never fall.
            auto weight = [](const CupRacePrize& x) {
                // One row per group, one column per index. Equal weights occur across groups, for
                // example 30 stands in all three rows, which is why the checks below allow ties.
                static const int32_t rows[3][16] = {
                    {0, 0, 0, 0, 5, 0, 30, 250, 0, 350, 10, 70, 200, 0, 100, 0},
                    {0, 0, 100, 200, 0, 350, 70, 0, 250, 0, 30, 0, 10, 5, 0, 0},
                    {0, 0, 0, 200, 0, 300, 10, 0, 0, 0, 30, 0, 70, 5, 100, 0}};
                return rows[x.group][x.index];
            };
            EXPECT_LE(weight(out[0]), weight(out[1]));
            EXPECT_LE(weight(out[1]), weight(out[2]));
            for (int32_t i = 0; i < count; ++i, ++n)
                sum += weight(out[i]);
        }
        // The average over 1200 prizes, three from each of 400 rounds. A higher mean stands for
        // commoner lures, so it has to fall as the difficulty rises.
        meanWeight[difficulty] = sum / n;
    }
    // Easier cups hand out the common lures more often.
    EXPECT_GT(meanWeight[0], meanWeight[1]);
    EXPECT_GT(meanWeight[1], meanWeight[2]);

    Cup owner;
    const int32_t me = owner.addPlayer("Min\xe4", 1, true, 5, 0, 0);
    std::fill(std::begin(owner.findPlayerById(me)->lures),
              std::end(owner.findPlayerById(me)->lures), 1);
    CupRacePrize out[3];
    EXPECT_EQ(owner.drawLurePrizes(out), 0);
    Cup nobody;
    EXPECT_EQ(nobody.drawLurePrizes(out), 0);
}

TEST(CupPrizes, OnlyStandardCupsBeforeTheLastRaceGetPrizes) {
    for (int32_t type : {0, 4}) {
        for (int32_t finished : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " finished " << finished);
            Cup cup;
            cup.cupType = type;
            for (int32_t r = 0; r < 3; ++r)
                cup.addRace(1, 1, 0, 9, 0, "J\xe4rvi", "jarvi.ves", 1.0, 1, 0)->finished =
                    r < finished;
            cup.addPlayer("Min\xe4", 1, true, 5, 0, 0);
            g_currentCup = &cup;
            cup_award_race_prizes();
            g_currentCup = nullptr;
            // The count of finished races is also the index of the next one. With 2 finished that
            // is the last race, index 2, and it gets no prizes.
            const CupRace* next = cup.race(finished);
            const bool expected = type == 0 && finished < 2;
            EXPECT_EQ(next->prizeCount > 0, expected);
            for (int32_t i = 0; i < next->prizeCount; ++i) {
                EXPECT_EQ(next->prizes[i].firstPlacing, 1);
                EXPECT_EQ(next->prizes[i].lastPlacing, next->prizeCount);
                EXPECT_EQ(next->prizes[i].active, 1);
            }
        }
    }
}

TEST(CupStandings, TiesShareAPlacingAndTheHigherIdStandsFirst) {
    Cup cup;
    cup.cupType = 4; // total weight: the points are the grams
    cup.addRace(3, 1, 0, 9, 0, "J\xe4rvi", "jarvi.ves", 1.0, 3, 0)->finished = 1;
    cup.addRace(9, 1, 0, 9, 0, "J\xe4rvi", "jarvi.ves", 1.0, 3, 0);
    // Ids run from 1 in the order added, so players 1 and 3 tie at 300 grams.
    const int32_t grams[4] = {300, 500, 300, 100};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t id = cup.addPlayer(i == 0 ? "Min\xe4" : "Kone", 1, i == 0, 5, 0, 0);
        CupRaceResult* r = cup.findPlayerById(id)->result(0);
        r->state[0] = 0;
        r->bags[0]->add_catch(5, grams[i], true);
    }
    g_currentCup = &cup;
    cup_recompute_standings();
    std::vector<int32_t> ids, ranks;
    for (const CupPlayer* p : cup.players) {
        ids.push_back(p->id);
        ranks.push_back(cup_player_rank(p));
    }
    // Player 2 leads with 500, then 3 stands before 1 on the higher id. The tied pair both rank 2
    // and rank 3 is skipped, so player 4 is fourth.
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 1, 4}));
    EXPECT_EQ(ranks, (std::vector<int32_t>{1, 2, 2, 4}));
    EXPECT_GT(cup.players[0]->total, cup.players[1]->total);
    EXPECT_EQ(cup.players[1]->total, cup.players[2]->total);
    EXPECT_EQ(cup.findPlayerById(2)->result(0)->placing, 1);
    // A result that does not count earns nothing.
    cup.findPlayerById(2)->result(0)->state[0] = 1;
    // Changing a result's state does not touch the totals until the standings are computed again.
    // Player 2 then drops to 0, behind player 4 with 100 grams.
    cup_recompute_standings();
    EXPECT_EQ(cup.findPlayerById(2)->total, 0);
    EXPECT_EQ(cup.players.back()->id, 2);
    g_currentCup = nullptr;
}

TEST(CupStandings, TeamCupsTotalTheirTeams) {
    Cup cup;
    cup.cupType = 4;
    cup.teamFlag = 1;
    cup.addRace(3, 1, 0, 9, 0, "J\xe4rvi", "jarvi.ves", 1.0, 3, 0)->finished = 1;
    const struct {
        const char* team;
        int32_t grams;
    } members[] = {{"Hauet", 300}, {"Ahvenet", 500}, {"Hauet", 400}, {"Ahvenet", 100}};
    // Hauet total 700 grams against 600 for Ahvenet, though the largest single catch, 500, is on
    // the losing side. A standing by best member would come out the other way.
    for (const auto& m : members) {
        // The first member added is the only human, and his team, Hauet, is the one marked as own
        // below.
        const int32_t id = cup.addPlayer(
            "Kalastaja", 1, std::strcmp(m.team, "Hauet") == 0 && cup.players.empty(), 5, 0, 0);
        CupPlayer* p = cup.findPlayerById(id);
        std::snprintf(p->teamName, sizeof p->teamName, "%s", m.team);
        p->result(0)->state[0] = 0;
        p->result(0)->bags[0]->add_catch(5, m.grams, true);
    }
    g_currentCup = &cup;
    cup_recompute_standings();
    ASSERT_EQ(cup.teams.size(), 2u);
    EXPECT_EQ(cup.teams[0]->name, "Hauet");
    EXPECT_EQ(cup.teams[0]->ownTeam, 1);
    EXPECT_EQ(cup.teams[1]->ownTeam, 0);
    EXPECT_GT(cup.teams[0]->total, cup.teams[1]->total);
    EXPECT_EQ(cup_team_rank(cup.teams[1]), 2);
    EXPECT_EQ(cup.teams[0]->results[0]->placing, 1);
    g_currentCup = nullptr;
}

TEST(CupTeamInfo, RenamesByCase) {
    Cup teams;
    const char* rows[][2] = {{"Aino", "Hauet"}, {"Eero", "hauet"}, {"Ilmari", "Ahvenet"}};
    for (const auto& r : rows) {
        CupPlayer* p = teams.findPlayerById(teams.addPlayer(r[0], 1, false, 5, 0, 0));
        std::snprintf(p->teamName, sizeof p->teamName, "%s", r[1]);
    }
    g_teamInfo = &teams;
    // The rows run in order on one cup, each starting from the names the last one left; moving a
    // row can change its expected result.
    struct Case {
        const char *from, *to;
        bool result;
        const char* first; // Aino's team afterwards
    } cases[] = {
        {"Hauet", "Hauet", true, "Hauet"},
        {"Hauet", "HAUET", true, "HAUET"},    // only the case differs: renamed
        {"hauet", "Ahvenet", false, "HAUET"}, // another team has that name
        {"HAUET", "Siiat", true, "Siiat"},
        {"Muikut", "Lahnat", false, "Siiat"},
        {nullptr, "X", false, "Siiat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.from ? c.from : "null") << " -> " << c.to);
        EXPECT_EQ(team_info_rename_team(c.from, c.to), c.result);
        EXPECT_STREQ(teams.players[0]->teamName, c.first);
    }
    // Eero began in "hauet", yet he followed Aino's team to "Siiat": a rename reaches each member
    // whose team matches without regard to case.
    EXPECT_STREQ(teams.players[1]->teamName, "Siiat");
    EXPECT_FALSE(team_info_rename_player("Aino", "eero"));
    EXPECT_TRUE(team_info_rename_player("aino", "Aina"));
    EXPECT_STREQ(teams.players[0]->name, "Aina");
    // The team value is kept in each member's clothes. It can be read only while the members
    // agree: once Eero is given 4 instead of 9, the answer is -1, the same as for an unknown team.
    team_info_set_team_value("Siiat", 9);
    EXPECT_EQ(team_info_get_team_value("Siiat"), 9);
    teams.players[1]->clothes = 4;
    EXPECT_EQ(team_info_get_team_value("Siiat"), -1);
    EXPECT_EQ(team_info_get_team_value("Nobody"), -1);
    g_teamInfo = nullptr;
}
