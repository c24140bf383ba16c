// The challenge ladder: the built tables, goals by type through the event
// path, the completion rules, the scrambled save and its older forms, the
// server bit words and the prizes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/byte_reader.h"
#include "core/random.h"
#include "people/challenge_bags.h"
#include "people/pussi.h"

namespace {

// Checks a ChallengeGame, which holds groups of levels with three goal sets each, from bronze at
// index 0 upwards. Event tests build a single level, make it the current one and report events,
// which act on whatever level that global pointer names. Ladder tests mark goal sets achieved
// directly and then have the unlocks worked out again, since setting the flag alone opens nothing.
// Save tests write a game to bytes, damage or hand-build some of them and load them into another
// game. The fixture seeds the random numbers, supplies the catch-bag operations and clears the
// global pointers afterwards.
void achieve_bronze(ChallengeGame& game, int32_t group) {
    for (ChallengeLevel* l : game.groups[group]->levels)
        l->goalSets[0].achieved = 1;
    game.updateAllUnlocks();
}

// Gives each level of the group all three stars, so a group of ten levels reaches 30. The unlocks
// are worked out once, after the last flag is set.
void achieve_all(ChallengeGame& game, int32_t group) {
    for (ChallengeLevel* l : game.groups[group]->levels)
        for (ChallengeGoalSet& s : l->goalSets)
            s.achieved = 1;
    game.updateAllUnlocks();
}

class ChallengeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Race days and the bases of a save are drawn at random, so a fixed seed makes a failure
        // repeatable.
        pv_srand(38);
        // Catch goals are judged through these operations, so they must be in place before a catch
        // is reported.
        g_challengeBagOps = people_challenge_bag_ops();
    }
    void TearDown() override {
        // Tests point this at levels inside their own bodies, which no longer exist here. Clearing
        // it keeps a later report from reaching them.
        g_currentChallengeLevel = nullptr;
        g_challengeBagOps = nullptr;
    }
};

TEST_F(ChallengeTest, AFreshStateHasTheWholeLadderLockedButTheStart) {
    ChallengeGame game;
    // The loops below index five groups, so the test stops here if there are fewer or more.
    ASSERT_EQ(game.groups.size(), 5u);
    EXPECT_EQ(game.levelCount(), 59);
    EXPECT_EQ(game.levelCount() * 3, 177);
    // The sizes add up to 10 + 10 + 13 + 13 + 13 = 59 levels, which makes 177 goal sets at three
    // each.
    const size_t sizes[5] = {10, 10, 13, 13, 13};
    for (int32_t g = 0; g < 5; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(game.groups[g]->levels.size(), sizes[g]);
        EXPECT_EQ(game.groups[g]->unlocked, g == 0 ? 1 : 0);
        EXPECT_EQ(game.groups[g]->tournament, g >= 2 ? 1 : 0);
        // The first level is marked open even in groups that are still locked, so a level can be
        // played only if its group is open as well.
        for (size_t n = 0; n < game.groups[g]->levels.size(); ++n)
            EXPECT_EQ(game.groups[g]->levels[n]->unlocked, n == 0 ? 1 : 0);
    }
    EXPECT_EQ(game.prizes.size(), 25u);
    EXPECT_EQ(game.countMedals(), 0);
    // The rank starts at 1, not 0, and grows as groups are completed.
    EXPECT_EQ(game.progressRank(), 1);
    for (const ChallengePrize* p : game.prizes)
        EXPECT_FALSE(game.prizeRequirementsHold(*p)) << p->nameTextId;
    // Null is the normal answer when no unlocked prize is waiting, so callers have to check for
    // it.
    EXPECT_EQ(game.nextPrizeToShow(), nullptr);

    // Spot checks of the table: level 1, the ponds of level 15, level 20's
    // tackle and night race, and the carp mask of level 29.
    ChallengeLevel* first = game.levelAt(0);
    EXPECT_EQ(first->introTextId, 713);
    EXPECT_EQ(first->goalSets[0].textId, 714);
    EXPECT_EQ(first->goalSets[0].goalCount, 2);
    EXPECT_EQ(first->goalSets[0].goals[0].kind, CHALLENGE_GOAL_HOLE_DRILLED);
    EXPECT_EQ(first->goalSets[0].goals[0].textId, 1397);
    EXPECT_EQ(first->goalSets[0].goals[1].kind, CHALLENGE_GOAL_STARTED_FISHING);
    EXPECT_EQ(first->race->race(0)->length, 60);
    EXPECT_STREQ(first->race->race(0)->lakeDisplayName, "Lehmilampi");
    // The index runs on through all the groups and starts at 0. Index 14 is level 15 of the
    // ladder, the fifth of the second group, and index 28 is the ninth of the third.
    ChallengeLevel* ponds = game.levelAt(14);
    EXPECT_EQ(ponds->goalSets[2].goalCount, 6);
    EXPECT_EQ(ponds->goalSets[2].goals[5].params[3], 91400);
    ChallengeLevel* night = game.levelAt(19);
    EXPECT_EQ(night->forcedDrillSize, 1);
    EXPECT_EQ(night->race->race(0)->hour, 22);
    EXPECT_EQ(night->lures[2][1], 1);
    EXPECT_EQ(night->lures[2][2], 0);
    EXPECT_EQ(night->race->players.size(), 10u);
    EXPECT_EQ(game.levelAt(28)->goalSets[1].goals[0].params[3], 0x31ffc000);
    EXPECT_EQ(game.levelAt(7)->race->race(0)->weather.fog, 1);
}

// Both games draw from the same random stream one after the other, so whatever depends on chance
// may differ between them. The comparison shows that this holds for the day alone among the values
// checked.
TEST_F(ChallengeTest, ARebuildChangesOnlyTheRaceDays) {
    ChallengeGame a;
    ChallengeGame b;
    bool dayDiffers = false;
    for (int32_t n = 0; n < 59; ++n) {
        const ChallengeLevel* x = a.levelAt(n);
        const ChallengeLevel* y = b.levelAt(n);
        SCOPED_TRACE(n);
        const CupRace* rx = x->race->race(0);
        const CupRace* ry = y->race->race(0);
        // Days lie between 10 and 19, ten possible values.
        EXPECT_GE(rx->day, 10);
        EXPECT_LE(rx->day, 19);
        // Two draws may well give the same day for one level, so a single difference among the 59
        // is enough.
        dayDiffers = dayDiffers || rx->day != ry->day;
        EXPECT_EQ(rx->month, ry->month);
        EXPECT_EQ(rx->hour, ry->hour);
        EXPECT_EQ(rx->gameType, ry->gameType);
        EXPECT_EQ(x->introTextId, y->introTextId);
        EXPECT_EQ(x->race->players.size(), y->race->players.size());
        for (int32_t s = 0; s < 3; ++s) {
            // The loop below uses the first game's count to index the second game's goals, so the
            // counts must agree before it runs.
            ASSERT_EQ(x->goalSets[s].goalCount, y->goalSets[s].goalCount);
            for (int32_t i = 0; i < x->goalSets[s].goalCount; ++i)
                EXPECT_EQ(0, std::memcmp(x->goalSets[s].goals[i].params,
                                         y->goalSets[s].goals[i].params,
                                         sizeof x->goalSets[s].goals[i].params));
        }
    }
    EXPECT_TRUE(dayDiffers);
}

// One goal per set, reported by the event that belongs to it.
TEST_F(ChallengeTest, EachGoalTypeIsMarkedByItsOwnEvent) {
    // A row names a goal type, the event that should complete it and the value sent along. A first
    // parameter of -1 sets no condition. Type 15 takes a bit mask: 8 is bit 3, which trying bait
    // kind 3 fills. Type 16 takes the worst placing that will do, so second place meets a 3.
    struct Case {
        int32_t type;
        int32_t code;
        int32_t value;
        int32_t param0;
    } cases[] = {
        {1, CHALLENGE_EVENT_FISHING_STARTED, 0, -1}, {14, CHALLENGE_EVENT_HOLE_DRILLED, 0, -1},
        {12, CHALLENGE_EVENT_LURE_CHANGED, 0, -1},   {13, CHALLENGE_EVENT_BAIT_CHANGED, 0, -1},
        {11, CHALLENGE_EVENT_ROD_CHANGED, 0, -1},    {10, CHALLENGE_EVENT_DRILL_CHANGED, 0, -1},
        {17, CHALLENGE_EVENT_AT_START, 0, -1},       {15, CHALLENGE_EVENT_BAIT_TRIED, 3, 8},
        {18, CHALLENGE_EVENT_GAME_END, 5, -1},       {16, CHALLENGE_EVENT_GAME_END, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A fresh level for each row, so no progress is carried over from the row before.
        ChallengeLevel level;
        level.goalSets[0].addGoal(c.type);
        level.goalSets[0].setParam(0, c.param0);
        g_currentChallengeLevel = &level;
        // Every other event leaves the goal open.
        for (int32_t code = 0; code <= 9; ++code)
            if (code != c.code) challenge_report_event(code, 7, nullptr, 0);
        EXPECT_FALSE(level.goalSets[0].goals[0].done);
        // The set holds this one goal, so completing it must also achieve the set and mark it as
        // changed.
        challenge_report_event(c.code, c.value, nullptr, 0);
        EXPECT_TRUE(level.goalSets[0].goals[0].done);
        EXPECT_TRUE(level.goalSets[0].achieved);
        EXPECT_TRUE(level.goalSets[0].changed);
    }
}

// The bag holds 300 + 500 + 1800 + 700 = 3300 in four fish of three kinds. Most limits come in
// pairs, one that is just reached and one that is missed by a single unit.
TEST_F(ChallengeTest, CatchBagGoalsAreJudgedAgainstTheBag) {
    pussi bag;
    bag.add_catch(1, 300, true);  // perch
    bag.add_catch(1, 500, true);  // perch
    bag.add_catch(3, 1800, true); // pike
    bag.add_catch(16, 700, true); // a carp-family fish
    struct Case {
        int32_t type;
        // For type 2 the entries are the weight of one fish, a total weight, a species, a species
        // mask and a number of fish. The total for species 1 is 300 + 500 = 800, and the best two
        // fish together give 1800 + 700 = 2500. Type 3 counts fish and type 4 counts kinds. -1
        // leaves a condition out, and a goal without any condition is not met.
        std::vector<int32_t> params;
        bool met;
    } cases[] = {
        {2, {1800}, true},
        {2, {1801}, false},
        {2, {-1, 3300}, true},
        {2, {-1, 3301}, false},
        {2, {-1, 800, 1}, true},
        {2, {-1, 801, 1}, false},
        {2, {-1, 700, -1, 0x31ffc000}, true},
        {2, {-1, 2500, -1, -1, 2}, true},
        {2, {-1, 2501, -1, -1, 2}, false},
        {3, {4}, true},
        {3, {5}, false},
        {3, {2, 1}, true},
        {3, {3, 1}, false},
        {3, {1, -1, 0x31ffc000}, true},
        {4, {3}, true},
        {4, {4}, false},
        {2, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << ::testing::PrintToString(c.params));
        ChallengeLevel level;
        level.goalSets[0].addGoal(c.type);
        for (size_t i = 0; i < c.params.size(); ++i)
            level.goalSets[0].setParam(static_cast<int32_t>(i), c.params[i]);
        // Has to be set in each round, because the level it names lives only for that round.
        g_currentChallengeLevel = &level;
        // The report passes the whole bag rather than the newest fish, so one event after the last
        // catch is enough to judge all of them.
        challenge_report_event(CHALLENGE_EVENT_CATCH, 0, &bag, 0);
        EXPECT_EQ(level.goalSets[0].achieved != 0, c.met);
    }
    // The bag's lists are released by hand, after the last report that reads them.
    bag.free_lists();
}

// A goal of type 0 at the head turns the set from all of these into so many of these, with its
// first parameter giving the number. Two of the three goals are reported here, and the set is
// achieved although the third stays open.
TEST_F(ChallengeTest, ASetHeadedByTypeZeroNeedsThatManyOfItsOtherGoals) {
    const int32_t orders[2][3] = {
        {CHALLENGE_EVENT_HOLE_DRILLED, CHALLENGE_EVENT_ROD_CHANGED, CHALLENGE_EVENT_LURE_CHANGED},
        {CHALLENGE_EVENT_LURE_CHANGED, CHALLENGE_EVENT_HOLE_DRILLED, CHALLENGE_EVENT_ROD_CHANGED}};
    for (const auto& order : orders) {
        ChallengeLevel level;
        ChallengeGoalSet& set = level.goalSets[0];
        set.addGoal(0);
        // Two completed goals are enough. The head is not one of them and stays undone even when
        // the set is achieved.
        set.setParam(0, 2);
        set.addGoal(14);
        set.addGoal(11);
        set.addGoal(12);
        g_currentChallengeLevel = &level;
        challenge_report_event(order[0], 0, nullptr, 0);
        EXPECT_FALSE(set.achieved) << "one of two";
        challenge_report_event(order[1], 0, nullptr, 0);
        EXPECT_TRUE(set.achieved);
        EXPECT_FALSE(set.goals[0].done) << "the head never counts";
    }
}

// Type 17 counts only once the goals before it in the set are done. An early visit to the start is
// not remembered, so the player has to come back after the catch.
TEST_F(ChallengeTest, BackAtTheStartWaitsForTheEarlierGoals) {
    ChallengeLevel level;
    ChallengeGoalSet& set = level.goalSets[0];
    set.addGoal(3);
    set.setParam(0, 1);
    set.addGoal(17);
    g_currentChallengeLevel = &level;
    challenge_report_event(CHALLENGE_EVENT_AT_START, 0, nullptr, 0);
    EXPECT_FALSE(set.goals[1].done);
    pussi bag;
    bag.add_catch(1, 300, true);
    challenge_report_event(CHALLENGE_EVENT_CATCH, 0, &bag, 0);
    // The catch completes the first goal only; the visit made before it must not finish the set
    // now.
    EXPECT_FALSE(set.achieved);
    challenge_report_event(CHALLENGE_EVENT_AT_START, 0, nullptr, 0);
    EXPECT_TRUE(set.achieved);
    bag.free_lists();
}

TEST_F(ChallengeTest, BaitsTriedCollectKindsZeroToNineOnly) {
    ChallengeLevel level;
    ChallengeGoalSet& set = level.goalSets[0];
    set.addGoal(15);
    // 31 has bits 0 to 4 set, so bait kinds 0 to 4 must all be tried.
    set.setParam(0, 31);
    g_currentChallengeLevel = &level;
    // Kinds 10 and -1 fall outside the range and must leave no bit behind, and the second 3 adds
    // nothing.
    for (int32_t kind : {10, -1, 0, 1, 2, 3, 3}) {
        challenge_report_event(CHALLENGE_EVENT_BAIT_TRIED, kind, nullptr, 0);
        EXPECT_FALSE(set.goals[0].done) << kind;
    }
    // Kinds 0 to 3 give 1 + 2 + 4 + 8 = 15. Kind 4 adds the missing 16, which completes the goal.
    EXPECT_EQ(set.goals[0].mask, 15u);
    challenge_report_event(CHALLENGE_EVENT_BAIT_TRIED, 4, nullptr, 0);
    EXPECT_TRUE(set.achieved);
}

// Only places 1 to 3 are kept, and a smaller number is better.
TEST_F(ChallengeTest, PlacingClassesOnlyEverImprove) {
    ChallengeLevel level;
    g_currentChallengeLevel = &level;
    challenge_report_event(CHALLENGE_EVENT_GAME_END, 4, nullptr, 1);
    // 256 is the value before any kept placing. Fourth place is not worth keeping, so the value
    // stays and nothing is marked.
    EXPECT_EQ(level.bestPlacing, 256);
    EXPECT_FALSE(level.goalSets[1].changed);
    challenge_report_event(CHALLENGE_EVENT_GAME_END, 2, nullptr, 1);
    EXPECT_EQ(level.bestPlacing, 2);
    // Second place belongs to the middle goal set, index 1.
    EXPECT_TRUE(level.goalSets[1].changed);
    challenge_report_event(CHALLENGE_EVENT_GAME_END, 4, nullptr, 1);
    // Neither a place that does not count nor a worse one that does may replace the 2.
    challenge_report_event(CHALLENGE_EVENT_GAME_END, 3, nullptr, 1);
    EXPECT_EQ(level.bestPlacing, 2);
}

TEST_F(ChallengeTest, TheSaveRoundTripsStatesAndRefusesBadSizes) {
    ChallengeGame game;
    game.levelAt(0)->goalSets[0].achieved = 1;
    game.levelAt(0)->goalSets[2].achieved = 1;
    game.levelAt(25)->bestPlacing = 2;
    game.prizes[3]->shown = 1;
    game.syncValue = 4711;
    game.ownerLogin = "fisher@example.org";
    const std::vector<uint8_t> save = game.save();
    // Equal states give different bytes, so two saves cannot be compared to find out whether
    // something changed.
    EXPECT_NE(game.save(), save) << "fresh random bases each time";

    ChallengeGame loaded(false);
    // Goes in as the number of bytes at hand and comes back as the number used, or as 0 when the
    // save is refused.
    int32_t size = static_cast<int32_t>(save.size());
    int32_t version = 0;
    ASSERT_TRUE(loaded.load(save.data(), &size, &version));
    EXPECT_EQ(size, static_cast<int32_t>(save.size()));
    EXPECT_EQ(version, 3);
    // The two goal sets count as medals, while the placing of level 26 is kept apart from them.
    EXPECT_EQ(loaded.countMedals(), 2);
    EXPECT_TRUE(loaded.levelAt(0)->goalSets[2].achieved);
    // The saved game never marked this goal as done. Loading an achieved set marks its goals too.
    EXPECT_TRUE(loaded.levelAt(0)->goalSets[2].goals[0].done);
    // Nothing above opened this level either; it follows from the first level's bronze once the
    // save is loaded.
    EXPECT_TRUE(loaded.levelAt(1)->unlocked);
    EXPECT_EQ(loaded.levelAt(25)->bestPlacing, 2);
    EXPECT_EQ(loaded.prizes[3]->shown, 1);
    EXPECT_EQ(loaded.syncValue, 4711);
    EXPECT_EQ(loaded.ownerLogin, "fisher@example.org");
    EXPECT_TRUE(loaded.hasUnsavedChanges()) << "differs from the built state";

    // Sizes: too short, more than given, and counts past the stored size.
    int32_t three = 3;
    EXPECT_FALSE(loaded.load(save.data(), &three, nullptr));
    EXPECT_EQ(three, 0);
    // One byte fewer than the size stored in the save itself must be refused, rather than read up
    // to the end.
    int32_t fewer = static_cast<int32_t>(save.size()) - 1;
    EXPECT_FALSE(loaded.load(save.data(), &fewer, nullptr));
    std::vector<uint8_t> huge = save;
    // Byte 32 is the ninth word of the header. A count that large cannot fit into the stored size
    // and must be caught before anything is read on its strength.
    store_le32(huge.data() + 32, 0x10000000); // group count
    int32_t n = static_cast<int32_t>(huge.size());
    EXPECT_FALSE(loaded.load(huge.data(), &n, nullptr));
    EXPECT_EQ(loaded.levelCount(), 59) << "a refused save leaves the built tables";
}

// Each word is scrambled with a base of its own and checked by itself, so damage to one does not
// shift or spoil the words after it.
TEST_F(ChallengeTest, AFlippedWordLosesOnlyItsOwnGrade) {
    ChallengeGame game;
    for (int32_t n = 0; n < 3; ++n)
        game.levelAt(n)->goalSets[0].achieved = 1;
    // Words 0 to 8 are the header, word 9 is the count and words 10 to 14 are the first level. The
    // second level starts at word 15 and its bronze is word 17, byte 68. The flipped bit keeps
    // that word from matching the achieved mark, so it reads as not achieved.
    std::vector<uint8_t> save = game.save();
    // Header 9 words, group 0's level count, then five words per level:
    // level 1's bronze word is word 10 + 5 + 2.
    save[(10 + 5 + 2) * 4] ^= 0x40;
    ChallengeGame loaded(false);
    int32_t size = static_cast<int32_t>(save.size());
    ASSERT_TRUE(loaded.load(save.data(), &size, nullptr));
    EXPECT_TRUE(loaded.levelAt(0)->goalSets[0].achieved);
    EXPECT_FALSE(loaded.levelAt(1)->goalSets[0].achieved);
    EXPECT_TRUE(loaded.levelAt(2)->goalSets[0].achieved);
    EXPECT_EQ(loaded.countMedals(), 2);
}

// An older save written by hand: six-word header, a shorter table.
std::vector<uint8_t> old_save(int32_t version, const std::vector<int32_t>& levelCounts,
                              const std::vector<bool>& achieved) {
    // A stored word is its value plus a base that starts at 1000 and grows by 7 after each
    // scrambled word. The header and the counts are written plainly. An achieved grade stores the
    // mark; another value, 11 here, means not achieved. In version 1 the first grade is 1000 plus
    // the mark, and an unachieved second one is 1007 + 11 = 1018.
    const uint32_t mark = 0x00c4e3b5, a = 1000, b = 7;
    ByteWriter w;
    // Holds the place of the total size, which is known only at the end and is written over this
    // word there.
    w.u32(0);
    w.i32(version);
    w.i32(version);
    w.u32(a);
    w.u32(b);
    w.i32(static_cast<int32_t>(levelCounts.size()));
    uint32_t base = a;
    // Runs on over all levels and groups, so the list of flags is flat: entries 0 to 2 belong to
    // the first level, 3 to 5 to the second.
    size_t k = 0;
    for (int32_t count : levelCounts) {
        w.i32(count);
        for (int32_t n = 0; n < count; ++n) {
            // From version 2 on, two more words stand before the grades of each level. They take
            // bases as well, so the first grade then starts from 1014 instead of 1000.
            if (version >= 2) {
                w.u32(base + 256);
                base += b;
                w.u32(base + 5);
                base += b;
            }
            for (int32_t s = 0; s < 3; ++s, ++k) {
                // Grades beyond the end of the list count as not achieved, so a test needs to name
                // only the leading ones.
                w.u32(base + (k < achieved.size() && achieved[k] ? mark : 11));
                base += b;
            }
        }
    }
    w.i32(0);
    store_le32(w.data().data(), static_cast<uint32_t>(w.size()));
    return w.data();
}

TEST_F(ChallengeTest, OlderHeadersAndShorterTablesLoad) {
    for (int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        // Two levels with four flags: the first level gets bronze and gold and the second gets
        // bronze, three medals in all.
        const std::vector<uint8_t> save = old_save(version, {2}, {true, false, true, true});
        ChallengeGame game(false);
        int32_t size = static_cast<int32_t>(save.size());
        int32_t v = 0;
        ASSERT_TRUE(game.load(save.data(), &size, &v));
        EXPECT_EQ(v, version);
        EXPECT_TRUE(game.levelAt(0)->goalSets[0].achieved);
        EXPECT_FALSE(game.levelAt(0)->goalSets[1].achieved);
        EXPECT_TRUE(game.levelAt(1)->goalSets[0].achieved);
        // The levels the old table did not have keep their defaults.
        EXPECT_EQ(game.levelAt(2)->goalSets[0].achieved, 0);
        EXPECT_EQ(game.levelAt(2)->unlocked, 1) << "unlocked by level 2's bronze";
        EXPECT_EQ(game.levelAt(3)->unlocked, 0);
        EXPECT_EQ(game.countMedals(), 3);
        // The hand-made save holds no login, so the field has to come out empty.
        EXPECT_TRUE(game.ownerLogin.empty());
    }
}

// A level takes three bits, so bit 3 x level + grade stands for a goal set: level 2 with bronze
// gives 6. Group g starts at word 2 x g, because thirteen levels need 39 bits, more than one word
// holds. A placing sets bit 3 - place of its level: first place of level 0 gives bit 2, and third
// place of level 1 gives bit 3 + 0 = 3.
TEST_F(ChallengeTest, BitWordsNeedFiveGroupsAndCarryGradesAndPlacings) {
    ChallengeGame game;
    game.levelAt(0)->goalSets[1].achieved = 1;  // group 0, bit 1
    game.levelAt(12)->goalSets[0].achieved = 1; // group 1, level 2: bit 6
    game.levelAt(20)->bestPlacing = 1;          // group 2, level 0: third bit
    game.levelAt(21)->bestPlacing = 3;          // group 2, level 1: first bit
    uint32_t medals[10] = {}, grades[10] = {};
    ASSERT_TRUE(game.packMedalBits(medals));
    ASSERT_TRUE(game.packGradeBits(grades));
    EXPECT_EQ(medals[0], 2u);
    EXPECT_EQ(medals[2], 1u << 6);
    EXPECT_EQ(grades[4], (1u << 2) | (1u << 3));
    EXPECT_EQ(grades[0], 0u) << "not a tournament group";

    ChallengeGame other;
    // The result says whether something new was learned, so applying the same words twice gives
    // true and then false.
    EXPECT_TRUE(other.applyMedalBits(medals));
    EXPECT_FALSE(other.applyMedalBits(medals)) << "nothing new the second time";
    EXPECT_TRUE(other.applyGradeBits(grades));
    EXPECT_EQ(other.countMedals(), 2);
    EXPECT_EQ(other.levelAt(20)->bestPlacing, 1);
    EXPECT_EQ(other.levelAt(21)->bestPlacing, 3);

    // Four groups: nothing happens.
    delete other.groups.back();
    // The list holds plain pointers, so the group is deleted by hand and then removed, which keeps
    // the game's own clean-up from meeting it again.
    other.groups.pop_back();
    // Filled with a value other than 0, so that a refused packing can be seen to leave the words
    // as they were, not cleared.
    uint32_t untouched[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(other.packMedalBits(untouched));
    EXPECT_FALSE(other.packGradeBits(untouched));
    EXPECT_FALSE(other.applyMedalBits(medals));
    EXPECT_FALSE(other.applyGradeBits(grades));
    for (uint32_t w : untouched)
        EXPECT_EQ(w, 9u);
}

TEST_F(ChallengeTest, PrizesUnlockByRankGroupStarsAndTotal) {
    ChallengeGame game;
    EXPECT_FALSE(game.isPrizeUnlocked(PRIZE_OUTFIT, 49));
    // Ten bronze stars finish the first group. That opens the second, lifts the rank from 1 to 2
    // and is enough for the prizes that ask for ten stars or for rank 2.
    achieve_bronze(game, 0);
    EXPECT_TRUE(game.groups[1]->unlocked);
    EXPECT_EQ(game.progressRank(), 2);
    EXPECT_TRUE(game.isPrizeUnlocked(PRIZE_OUTFIT, 49)) << "threshold 0, rank 2";
    EXPECT_TRUE(game.isPrizeUnlocked(PRIZE_CUP, 8)) << "ten stars";
    EXPECT_FALSE(game.isPrizeUnlocked(PRIZE_OUTFIT, 46)) << "needs all 30 stars of group 0";
    achieve_all(game, 0);
    EXPECT_TRUE(game.isPrizeUnlocked(PRIZE_OUTFIT, 46));
    // All 30 stars of one group do not help here, as this prize opens only after bronze in the
    // next three groups as well.
    EXPECT_FALSE(game.isPrizeUnlocked(PRIZE_SPEECH_SET, 5));
    for (int32_t g = 1; g < 4; ++g)
        achieve_bronze(game, g);
    EXPECT_TRUE(game.isPrizeUnlocked(PRIZE_SPEECH_SET, 5));
    EXPECT_FALSE(game.isPrizeUnlocked(PRIZE_LAKE, 1));
    // One more than the four groups finished in bronze. The fifth group makes it 6 and opens the
    // lake.
    EXPECT_EQ(game.progressRank(), 5);
    achieve_bronze(game, 4);
    EXPECT_EQ(game.progressRank(), 6);
    EXPECT_TRUE(game.isPrizeUnlocked(PRIZE_LAKE, 1)) << "Matojoki";
    // The stars so far are 30 + 10 + 13 + 13 + 13 = 79 of 177.
    EXPECT_FALSE(game.isPrizeUnlocked(PRIZE_OUTFIT, 54)) << "needs every star";
    EXPECT_FALSE(game.isPrizeUnlocked(7, 0)) << "no such prize";
    // Gives the first prize in table order that is unlocked and not yet shown. Asking does not
    // mark it, so the caller has to set the flag or will get the same prize again.
    ChallengePrize* next = game.nextPrizeToShow();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, game.prizes[0]);
    next->shown = 1;
    EXPECT_EQ(game.nextPrizeToShow(), game.prizes[1]);
}

} // namespace
