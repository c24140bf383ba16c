// Game types and standings: the scoring examples as a table, ties, secondary
// points and multipliers, teams, and a whole game run through its clock.
#include "game_fixture.h"
#include "session_test_util.h"

namespace {

// The table fills these by position, so the member order matters: {2, 900, 1} is species 2, 900 g,
// landed at clock 1. The clock breaks the tie when two participants' biggest fish weigh the same.
struct Fish {
    int32_t species;
    int32_t weight;
    uint32_t clock;
};

// One participant's catches; every participant has qualified unless noted.
struct Bag {
    std::vector<Fish> fish;
    // Defaults to true so a row can give the fish alone; the row about not qualifying passes false
    // after its fish list.
    bool qualified = true;
};

struct Result {
    int32_t score;
    int32_t place;
    int32_t points;
    int32_t bonus;
};

struct Case {
    const char* name;
    int32_t type;
    int32_t mode;
    int32_t multiplier;
    std::vector<Bag> bags;    // participants 0, 1, 2 ... in join order
    // play() does not read this, so a test that checks the players itself can leave it empty. The
    // table test indexes it by participant and needs one row for each bag.
    std::vector<Result> want; // the same participants, in join order
};

class Scoring : public GameTest {
protected:
    // Turns one row into a scored game and returns the players in join order, not in ranking
    // order, so index i matches bags[i] and want[i]. Each call makes a new game, which keeps one
    // row's catches out of the next.
    std::vector<Player*> play(const Case& c) {
        Game* game = newGame();
        game->setGameType(c.type, c.mode, c.multiplier);
        std::vector<Player*> players;
        for (size_t i = 0; i < c.bags.size(); ++i) {
            human* h = join(("P" + std::to_string(i)).c_str());
            for (const Fish& f : c.bags[i].fish)
                add_fish(h->bag, f.species, f.weight, f.clock);
            players.push_back(game->findPlayerByHuman(h));
            // Set directly, without a clock or a start area: these rows test the scoring, and the
            // qualification pass has its own tests.
            players.back()->qualified = c.bags[i].qualified;
        }
        // With the first argument false, a participant who has not qualified gets score 0 and
        // place 0. The second argument asks for team standings, which these rows do not need.
        game->computeStandings(false, false);
        return players;
    }
};

TEST_F(Scoring, TypesTiesAndMultipliers) {
    // Places 1, 2 and 3 earn 10, 6 and 4 points before the multiplier. In the first row 1000 + 500
    // and 800 + 700 both make 1500, so two share place 1 with 10 points each, and the third takes
    // place 3, not 2. The bonus point goes to the 1000 g fish. Type 24 adds 900 + 400 + 300 = 1600
    // and drops the 100; type 25 adds 60 down to 20 for 200 and drops the 10.
    const Case cases[] = {
        {"equal weight: the bigger fish ranks first, both share place 1",
         1,
         0,
         1,
         {{{{1, 1000, 1}, {1, 500, 2}}}, {{{1, 800, 1}, {1, 700, 2}}}, {{{1, 300, 1}}}},
         {{1500, 1, 10, 1}, {1500, 1, 10, 0}, {300, 3, 4, 0}}},
        {"type 1: ruffe adds nothing", 1, 0, 1, {{{{2, 900, 1}, {1, 100, 2}}}}, {{100, 1, 10, 1}}},
        {"type 3: ruffe counts", 3, 0, 1, {{{{2, 900, 1}, {1, 100, 2}}}}, {{1000, 1, 10, 1}}},
        {"type 5: the biggest fish",
         5,
         0,
         1,
         {{{{1, 400, 1}, {3, 900, 2}, {4, 300, 3}}}},
         {{900, 1, 10, 0}}},
        {"type 24: the three biggest",
         24,
         0,
         1,
         {{{{1, 400, 1}, {3, 900, 2}, {4, 300, 3}, {1, 100, 4}}}},
         {{1600, 1, 10, 0}}},
        {"type 6: species, two points each, no places",
         6,
         0,
         1,
         {{{{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {4, 9, 5}}}, {{{1, 5000, 1}}}},
         {{4, 1, 8, 0}, {1, 2, 2, 0}}},
        {"type 2: quantity",
         2,
         0,
         1,
         {{{{1, 10, 1}, {1, 10, 2}}}, {{{3, 5000, 1}}}},
         {{2, 1, 10, 0}, {1, 2, 6, 1}}},
        {"type 7: only trout",
         7,
         0,
         1,
         {{{{5, 100, 1}, {9, 200, 2}, {1, 5000, 3}}}},
         {{300, 1, 10, 0}}},
        {"not qualified: place 0 and no points",
         1,
         0,
         1,
         {{{{1, 900, 1}}, false}, {{{1, 100, 1}}}},
         {{0, 0, 0, 0}, {100, 1, 10, 1}}},
        {"empty bag: place 0", 1, 0, 1, {{{}}, {{{1, 5, 1}}}}, {{0, 0, 0, 0}, {5, 1, 10, 1}}},
        {"multiplier 2 doubles points, not the bonus",
         1,
         0,
         2,
         {{{{1, 900, 1}}}, {{{1, 100, 1}}}},
         {{900, 1, 20, 1}, {100, 2, 12, 0}}},
        {"mode 3: a point per fish, no places",
         2,
         3,
         1,
         {{{{1, 10, 1}, {3, 10, 2}, {2, 10, 3}}}},
         {{2, 1, 2, 0}}},
        {"mode 1: a point per gram", 1, 1, 1, {{{{1, 250, 1}, {2, 100, 2}}}}, {{250, 1, 250, 0}}},
        {"mode 1, type 25: the five heaviest in points",
         25,
         1,
         1,
         {{{{1, 10, 1}, {1, 20, 2}, {1, 30, 3}, {1, 40, 4}, {1, 50, 5}, {1, 60, 6}}}},
         {{200, 1, 200, 0}}},
        {"mode 2: the heaviest fish in points",
         1,
         2,
         1,
         {{{{1, 10, 1}, {1, 20, 2}}}},
         {{30, 1, 20, 0}}},
        {"mode 4: a point per species",
         3,
         4,
         1,
         {{{{1, 10, 1}, {2, 20, 2}, {2, 5, 3}}}},
         {{35, 1, 2, 0}}},
    };
    for (const Case& c : cases) {
        // The two nested traces put the row's name and the participant's index into a failure
        // message; without them a failed comparison in this shared loop could not be placed.
        SCOPED_TRACE(c.name);
        std::vector<Player*> players = play(c);
        for (size_t i = 0; i < players.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(players[i]->score, c.want[i].score);
            EXPECT_EQ(players[i]->place, c.want[i].place);
            EXPECT_EQ(players[i]->points, c.want[i].points);
            EXPECT_EQ(players[i]->bonusPoints, c.want[i].bonus);
        }
    }
}

// Players 0 and 1 both reach 1000, behind player 2 with 2000. Player 1's best fish weighs 600
// against 500, so it is listed ahead of player 0 although it joined later.
TEST_F(Scoring, StandingsSortByScoreThenTieBreak) {
    const Case c = {"tie on score",
                    1,
                    0,
                    1,
                    {{{{1, 500, 1}, {1, 500, 2}}}, {{{1, 600, 1}, {1, 400, 2}}}, {{{1, 2000, 1}}}},
                    {}};
    std::vector<Player*> players = play(c);
    std::vector<Player*> order;
    // The list keeps a sentinel at each end: the walk starts after head and stops at tail, and
    // neither holds a player.
    for (ListNode* n = g_game->standings.head->next; n != g_game->standings.tail; n = n->next)
        order.push_back(static_cast<Player*>(n->item));
    EXPECT_EQ(order, (std::vector<Player*>{players[2], players[1], players[0]}));
    EXPECT_EQ(players[2]->biggestFish, 1);
    EXPECT_EQ(players[2]->biggestFishWeight, 2000);
    EXPECT_EQ(players[2]->biggestFishSpecies, 1);
    EXPECT_GT(players[1]->tieBreak, players[0]->tieBreak);
    // The tie break changes the order in the list but not the place: equal scores share place 2.
    EXPECT_EQ(players[0]->place, 2);
    EXPECT_EQ(players[1]->place, 2);
}

TEST_F(Scoring, EqualBiggestFishGoesToTheEarlierCatch) {
    // Both biggest fish weigh 700 g. Player 1's was landed at clock 100, player 0's at 900, so the
    // later joiner wins both the biggest-fish mark and the bonus point.
    const Case c = {"", 1, 0, 1, {{{{1, 700, 900}}}, {{{3, 700, 100}}}}, {}};
    std::vector<Player*> players = play(c);
    EXPECT_EQ(players[0]->biggestFish, 0);
    EXPECT_EQ(players[1]->biggestFish, 1);
    EXPECT_EQ(players[1]->bonusPoints, 1);
}

TEST_F(Scoring, PracticeCountsEverybody) {
    Game* game = newGame();
    game->setGameType(0, 0, 1);
    human* h = join("Me");
    add_fish(h->bag, 1, 300, 1);
    add_fish(h->bag, 2, 300, 2); // ruffe: a new game was typed 1, practice keeps that
    // The participant was not marked as qualified, yet is scored and placed here. The score of 300
    // is the first fish alone; counting the ruffe would make it 600.
    game->computeStandings(true, false);
    Player* p = game->findPlayerByHuman(h);
    EXPECT_EQ(p->score, 300);
    EXPECT_EQ(p->place, 1);
    EXPECT_EQ(p->countAll, 0);
    EXPECT_DOUBLE_EQ(p->tieBreak, 0.0);
}

// Two teams of two, with one spelling difference, one undersized fish and one member who has not
// qualified, so each rule shows in a separate number.
TEST_F(Scoring, TeamsCollectTheirMembersCatches) {
    Game* game = newGame();
    human* a = join("A", 0, 0, HUMAN_CONTROL_LOCAL, "Blue");
    human* b = join("B", 0, 0, HUMAN_CONTROL_COMPUTER, "blue");
    human* c = join("C", 0, 0, HUMAN_CONTROL_COMPUTER, "Red");
    human* d = join("D", 0, 0, HUMAN_CONTROL_COMPUTER, "Red");
    add_fish(a->bag, 1, 500, 1);
    add_fish(b->bag, 1, 700, 2);
    // The last argument lands this fish as undersized: it goes to the team bag's undersized list
    // and stays out of the score, which is 500 + 700 = 1200 and not 1210.
    add_fish(b->bag, 1, 10, 3, false);
    add_fish(c->bag, 1, 1000, 4);
    add_fish(d->bag, 1, 3000, 5);
    for (human* h : {a, b, c})
        game->findPlayerByHuman(h)->qualified = 1;
    game->computeStandings(false, true);
    // An assertion that stops the test, because the next lines dereference both items.
    ASSERT_EQ(game->teams.count, 2);
    PlayerTeam* first = static_cast<PlayerTeam*>(game->teams.itemAt(0));
    PlayerTeam* second = static_cast<PlayerTeam*>(game->teams.itemAt(1));
    // "Blue" and "blue" form one team, shown with the spelling of the member who joined first.
    EXPECT_STREQ(first->name(), "Blue");
    EXPECT_EQ(first->score, 1200);
    EXPECT_EQ(first->memberCount, 2);
    // One local member is enough to make a team local; both members of Red are computer fishermen.
    EXPECT_TRUE(first->isLocal());
    EXPECT_EQ(first->ownBag->undersized.count, 1);
    EXPECT_EQ(first->place, 1);
    EXPECT_EQ(first->points, 10);
    // D has not qualified: the team counts C's fish only.
    EXPECT_STREQ(second->name(), "Red");
    EXPECT_EQ(second->score, 1000);
    EXPECT_EQ(second->memberCount, 2);
    EXPECT_FALSE(second->isLocal());
    EXPECT_EQ(second->biggestFish, 1); // C's 1000 g; D's bigger fish does not count
    EXPECT_EQ(first->biggestFish, 0);
    EXPECT_TRUE(game_has_team_play());
    // A second pass rebuilds the teams, not adds to them.
    game->computeStandings(false, true);
    // The team is fetched again instead of reusing the earlier pointer, since the pass rebuilt the
    // list. Adding up twice would give 2400.
    EXPECT_EQ(static_cast<PlayerTeam*>(game->teams.itemAt(0))->score, 1200);
}

TEST_F(Scoring, TypeNamesAndUnits) {
    TextTableFixture texts;
    EXPECT_STREQ(game_type_name(0, true), "Practice");
    EXPECT_STREQ(game_type_name(1, false), "Normal");
    EXPECT_STREQ(score_unit_text(RESULT_PIECES, 3), "pcs");
    // The singular or plural text follows the size of the number without its sign, so -1 takes the
    // singular.
    EXPECT_STREQ(score_unit_text(RESULT_SPECIES, -1), get_text(1296));
    EXPECT_STREQ(score_unit_text(RESULT_SPECIES, 2), get_text(1297));
    EXPECT_STREQ(score_unit_text(RESULT_GRAMS, 1), "g");
}

// A whole competition through its clock: a five-second countdown, a
// two-minute game, catches landed along the way with the standings
// recomputed after each, and the participants walking back to the start
// area in the last minute (one of them too late).
TEST_F(GameTest, WholeGameRunsThroughItsClockToItsStandings) {
    Game* game = newGame();
    game->setGameType(1, 0, 1);
    game->setLength(120, 5, true);
    bindLake();
    human* me = join("Me");
    human* bot = join("Bot", 5000, 5000, HUMAN_CONTROL_COMPUTER);
    human* late = join("Late", 5000, 5000, HUMAN_CONTROL_COMPUTER);
    g_ownHuman = me;
    game_resume();

    struct Event {
        int32_t second; // of the clock left
        human* who;
        int32_t species, weight;
    };
    // Sorted by falling time left, because the loop below consumes the entries front to back; an
    // entry out of order would hold up those behind it.
    const Event catches[] = {{110, me, 1, 400}, {100, bot, 3, 1500}, {90, late, 4, 5000},
                             {80, me, 1, 700},  {75, me, 2, 300},    {70, bot, 1, 100},
                             {65, me, 18, 900}};
    size_t next = 0;
    bool started = false;
    int frames = 0;
    // Any value other than 0 will do: it just lets the loop begin.
    int left = 1;
    // The frame limit stops a clock that fails to run out from hanging the test. At 50 ms a frame
    // it allows 500 s, four times what the game needs.
    while (left != 0 && frames < 10000) {
        advance(50);
        ++frames;
        game->updateCountdown();
        left = game->update();
        if (game->countdown == COUNTDOWN_STARTED) started = true;
        // During the countdown the game clock must stand still at 120 s, and no catch is landed.
        if (!started) {
            EXPECT_EQ(game->clock, 12000);
            continue;
        }
        // Compares with <= and loops, so a catch is still landed if its second is stepped over or
        // if two fall due in one frame.
        while (next < std::size(catches) && left <= catches[next].second) {
            const Event& e = catches[next++];
            e.who->bag.add_entry(e.species, e.weight, game->seasonMonth, game->seasonDay, {}, 0, 0,
                                 0, 0, 0, -1, g_gameTime, 0, true, -1, 0, 0, 0, 0, game->hourOfDay);
            game->computeStandings(true, false);
        }
        if (left == 50) me->x = me->y = 500; // back in the start area
        if (left == 30) bot->x = bot->y = 600;
        // The loop ends after this frame, so no qualification pass sees Late inside the area.
        if (left == 0) late->x = late->y = 700; // the clock has run out
    }
    ASSERT_TRUE(started);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(next, std::size(catches));
    // 5 s countdown + 120 s of play at 20 frames a second; the step answers
    // whole seconds, so the game ends once less than one is left.
    EXPECT_NEAR(frames, 2500 - 20, 2);
    EXPECT_LT(game->clock, 100);
    // Ten minutes of play make one hour on the lake: 120 s move the time from 12.0 to 12.2. The
    // tolerance is one second of play.
    EXPECT_NEAR(game->hourOfDay, 12.0 + 120.0 / 600.0, 1.0 / 600.0);

    // The running standings passed true; this final pass passes false, which drops Late's 5000 g
    // and leaves him without a place.
    game->computeStandings(false, false);
    Player* pMe = game->findPlayerByHuman(me);
    Player* pBot = game->findPlayerByHuman(bot);
    Player* pLate = game->findPlayerByHuman(late);
    EXPECT_EQ(pMe->qualified, 1);
    EXPECT_EQ(pBot->qualified, 1);
    EXPECT_EQ(pLate->qualified, 0);
    EXPECT_EQ(pMe->score, 2000); // the ruffe does not count in a normal game
    // 1500 + 100. Late's heavier fish would have taken the bonus point from Bot had he qualified.
    EXPECT_EQ(pBot->score, 1600);
    EXPECT_EQ(pLate->score, 0);
    EXPECT_EQ(pMe->place, 1);
    EXPECT_EQ(pBot->place, 2);
    EXPECT_EQ(pLate->place, 0);
    EXPECT_EQ(pMe->points, 10);
    EXPECT_EQ(pBot->points, 6);
    EXPECT_EQ(pBot->bonusPoints, 1); // the biggest counted fish: 1500 g pike
    EXPECT_EQ(pBot->biggestFishWeight, 1500);
    EXPECT_EQ(static_cast<Player*>(game->standings.itemAt(0)), pMe);
}

} // namespace
