// Loading a game's lake and its participants: the weights of the
// percentage, the participants of each kind of game, the single competition
// and the practice loaded from a generated lake, the faults that end a load,
// the start rings and the profile's tackle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "../core/temp_home.h"

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/thread_task.h"
#include "game_fixture.h"
#include "lake/lake_file.h"
#include "lake/objinfo.h"
#include "net/messages/game_messages.h"
#include "net/net_message.h"
#include "platform/window.h"
#include "render/hier_anim_registry.h"
#include "session/in_game_camera.h"
#include "session/lake_content_load.h"
#include "session/participants.h"
#include "tackle/tackle_box.h"

namespace {

// The leading slash lets lakes_path append the name directly; the cup race test passes kLakeFile +
// 1 where the bare file name is wanted.
constexpr const char* kLakeFile = "/Haukilahti.ves";

// Each test works through the same globals: the tasks behind g_lakeLoadTask and
// g_participantsTask, the lake in g_lake, the own human and the human list. A test prepares a
// Game, polls load_lake_content until it ends, then reads what the load left in those globals.
// Tests that point a global at a local object clear it again once the load is over.
class LakeContentLoadTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        debug_log_init_paths();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        content_path_cache_clear();
        // Answers the damaged-data box without a user, since a failing load would otherwise wait
        // for a click. Taking the shown text empties it, so a box found later in the test was
        // raised by that test.
        platform::message_box_set_answer(platform::IDOK);
        platform::message_box_take_shown();
        hier_anim_registry_create();
        g_lakeBuildBody = lake_build_task;
        g_selectedLakePath = lakes_path(kLakeFile);
        // A fixed seed makes the random places, names and skills repeatable. Tests that compare
        // runs or walk through many seeds call pv_srand again themselves.
        pv_srand(77);
    }
    // The order matters: the tasks must be gone before the base class tears down the game they
    // work on. A null game is enough to drive a load to its end, and the bound of 400 polls keeps
    // a stuck task from hanging the whole run.
    void TearDown() override {
        // A load a failed test left behind ends first.
        for (int i = 0; i < 400 && (g_lakeLoadTask || g_participantsTask); ++i)
            load_lake_content(nullptr, 30);
        thread_task_set_start_failure(false);
        platform::message_box_take_shown();
        platform::message_box_set_answer(0);
        // A test that stops at a failed ASSERT skips its own resets, so pointers to objects on its
        // stack are dropped here.
        g_currentCampaignPlayer = nullptr;
        g_teamInfo = nullptr;
        GameTest::TearDown();
        content_path_cache_clear();
    }
    // A game as the loading screen sets it up, for the chosen lake.
    Game* loadingGame(int32_t type) {
        Game* game = newGame();
        game->setGameType(type, 0, 1);
        // A practice (type 0) gets 86400 and no countdown; the other kinds get 600 and a countdown
        // of 5.
        game->setLength(type == 0 ? 86400 : 600, type == 0 ? 0 : 5, true);
        char name[LAKE_TEXT_SIZE] = {};
        // The load compares the game's lake name with the one in the lake file and ends if they
        // differ, so the name is read from the file itself. One byte less than the buffer is
        // offered, which leaves the final zero of the cleared array in place.
        EXPECT_TRUE(lake_file_finnish_name(g_selectedLakePath.c_str(), name, sizeof name - 1));
        std::snprintf(game->lakeName, sizeof game->lakeName, "%s", name);
        return game;
    }
    // Polls the load as the loading screen does until 100 or the bound; the
    // percentages seen, in order.
    std::vector<int> poll(Game* game, int maxPolls = 2000) {
        // The value is stored before the end is tested, so the last entry is the one that ended
        // the loop: 100 for a finished load, less when both tasks vanished in a failed one or the
        // bound ran out. With a positive bound the result is not empty.
        std::vector<int> seen;
        for (int i = 0; i < maxPolls; ++i) {
            seen.push_back(load_lake_content(game, 30));
            if (seen.back() >= 100 || (!g_lakeLoadTask && !g_participantsTask)) break;
        }
        return seen;
    }
    // Follows the join order, so index 0 is the first human to have joined, which the tests expect
    // to be the own human.
    std::vector<human*> humansOf(Game* game) {
        std::vector<human*> out;
        for (int32_t i = 0; i < game->joinOrder.count; ++i)
            out.push_back(static_cast<Player*>(game->joinOrder.itemAt(i))->person);
        return out;
    }
    // A member of the test object, so it exists before SetUp runs and outlasts TearDown.
    TempHome home;
    // The load ended with the damaged-data box and the quit flag, its
    // tasks gone, never at 100.
    void expectFailedLoad(const std::vector<int>& seen) {
        EXPECT_EQ(g_lakeLoadTask, nullptr);
        EXPECT_EQ(g_participantsTask, nullptr);
        EXPECT_NE(g_quitNow.load(), 0);
        // Taking the text also clears it, so this can be checked once per load.
        EXPECT_FALSE(platform::message_box_take_shown().empty());
        for (int p : seen)
            EXPECT_LT(p, 100);
        // Further polls neither start the load again nor report it done.
        EXPECT_EQ(load_lake_content(g_game, 30), 0);
        EXPECT_EQ(g_lakeLoadTask, nullptr);
    }
};

// The expected shares fit 0.2 plus 0.02 for each participant, held at 0.6 from 20 on. Six
// participants give 0.2 + 0.12 = 0.32, which leaves 0.68 for the lake; 64 would give 1.48 and is
// held at 0.6.
TEST_F(LakeContentLoadTest, WeightsFollowTheParticipantCount) {
    const struct {
        int32_t count;
        double participants;
    } cases[] = {{1, 0.22}, {6, 0.32}, {10, 0.4}, {20, 0.6}, {64, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        set_loading_weights(c.count);
        EXPECT_NEAR(g_participantsLoadShare, c.participants, 1e-12);
        EXPECT_NEAR(g_lakeLoadShare, 1.0 - c.participants, 1e-12);
    }
    set_loading_weights(SINGLE_GAME_OPPONENTS + 1);
    EXPECT_NEAR(g_lakeLoadShare, 0.68, 1e-12);
}

TEST_F(LakeContentLoadTest, TheKindOfGameChoosesTheParticipantsTask) {
    Cup cup;
    for (int i = 0; i < 9; ++i)
        cup.addPlayer("Pelaaja", 1, i == 0, 5, 0, 0);
    Cup teams;
    for (int i = 0; i < 4; ++i)
        teams.addPlayer("Kapteeni", 1, i == 0, 5, 0, 0);
    FakeServer server;
    FakeClient client;
    server.cup = &cup;
    client.cup = &cup;
    // The rows also settle which condition wins. The client row has type 0 like the practice, yet
    // must get the client's task, and the team list is set for the whole table, so the captain's
    // flag and not the list selects the captain's task.
    const struct {
        const char* kind;
        int32_t type;
        bool captain;
        GameServer* server;
        GameClient* client;
        Cup* current;
        ThreadTask::Body body;
        int32_t count;
    } cases[] = {
        {"single", 1, false, nullptr, nullptr, nullptr, load_single_game_participants, 6},
        {"practice", 0, false, nullptr, nullptr, nullptr, load_practice_participants, 1},
        {"captain", 1, true, nullptr, nullptr, nullptr, load_team_captain_participants, 4},
        {"cup", 1, false, nullptr, nullptr, &cup, load_cup_participants, 9},
        {"host", 1, false, &server, nullptr, nullptr, load_host_participants, 9},
        {"client", 0, false, nullptr, &client, nullptr, load_client_participants, 9},
    };
    g_teamInfo = &teams;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Game game;
        game.gameType = c.type;
        game.teamCaptain = c.captain;
        g_gameServer = c.server;
        g_gameClient = c.client;
        g_currentCup = c.current;
        // Starts at a value no row expects, so a count that was not written shows up.
        int32_t count = -1;
        EXPECT_EQ(choose_participants_task(&game, &count), c.body);
        EXPECT_EQ(count, c.count);
    }
    g_gameServer = nullptr;
    g_gameClient = nullptr;
    g_currentCup = nullptr;
    g_teamInfo = nullptr;
    client.cup = nullptr; // the client frees the cup it holds
    Game captain;
    captain.teamCaptain = 1;
    int32_t count = 0;
    choose_participants_task(&captain, &count);
    EXPECT_EQ(count, 1); // no team list yet
}

TEST_F(LakeContentLoadTest, ASingleCompetitionLoadsTheOwnHumanAndFiveOpponents) {
    Game* game = loadingGame(1);
    // A view left following someone else from land.
    g_followedPlayerIndex = 3;
    g_spectatorCameraMode = 2;
    const std::vector<int> seen = poll(game);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back(), 100);
    EXPECT_EQ(g_lakeLoadTask, nullptr);
    EXPECT_EQ(g_participantsTask, nullptr);
    EXPECT_EQ(g_quitNow.load(), 0);
    // Never 100 before the end, never going back, 99 at most while the
    // participants load (they start at the lake's 68).
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LE(seen[i], 99);
        EXPECT_LE(seen[i], seen[i + 1]);
    }
    EXPECT_NEAR(g_lakeLoadShare, 0.68, 1e-12);

    ASSERT_NE(g_lake, nullptr);
    start_loaded_game();
    EXPECT_EQ(game->boundLake, g_lake);
    EXPECT_EQ(g_lake->game, game);
    // The countdown runs.
    g_gameTime += 1000;
    g_gameTimer->update(g_gameTime);
    // The countdown runs at 100 a second, as 2000 for 20 seconds in the captain's test shows, so
    // 500 is the five seconds given to setLength. One update has to take something off it without
    // using it up.
    EXPECT_LT(game->countdown, 500);
    EXPECT_GT(game->countdown, 0);
    // The load switches the human list off and pauses the figures while its tasks work; both have
    // to be running again once play starts.
    EXPECT_EQ(g_humanList->enabled, 1);
    EXPECT_EQ(g_hierAnimRegistry->paused, 0);
    const std::vector<human*> people = humansOf(game);
    ASSERT_EQ(people.size(), 6u);
    EXPECT_EQ(people[0], g_ownHuman);
    EXPECT_EQ(g_ownHuman->controlKind, HUMAN_CONTROL_LOCAL);
    EXPECT_TRUE(g_ownHuman->markerShown);
    EXPECT_EQ(g_ownHuman->appearanceType, 14); // no profile
    EXPECT_STREQ(g_ownHuman->name, g_settings ? g_settings->GuestName : "Pelaaja");

    // The last two roster entries are the fixed opponents. They are copied so that converting the
    // names to the game's character set leaves the shared roster as it was.
    RosterEntry fixed[2] = {g_opponentRoster[ROSTER_SIZE - 2], g_opponentRoster[ROSTER_SIZE - 1]};
    charset_latin1_to_game(fixed[0].name);
    charset_latin1_to_game(fixed[1].name);
    std::set<std::string> names;
    for (int32_t j = 0; j < SINGLE_GAME_OPPONENTS; ++j) {
        // The own human holds index 0, so opponent j is at j + 1.
        human* o = people[static_cast<size_t>(j) + 1];
        SCOPED_TRACE(o->name);
        EXPECT_EQ(o->controlKind, HUMAN_CONTROL_COMPUTER);
        EXPECT_EQ(o->appearanceType, 2 + j);
        int32_t low, high;
        single_game_opponent_skill_range(j, &low, &high);
        // The range is half open: low can be drawn, high cannot.
        EXPECT_GE(o->skill, low);
        EXPECT_LT(o->skill, high);
        ASSERT_NE(o->tackle, nullptr);
        EXPECT_EQ(o->onLake, g_lake);
        EXPECT_GE(g_humanList->indexOf(o), 0);
        names.insert(o->name);
        // Opponents 0 and 1 are fixed; 2 to 4 are drawn, so their names depend on the seed and are
        // only checked for being different.
        if (j < 2) {
            EXPECT_STREQ(o->name, fixed[j].name);
        }
        // A woman speaks with voice 3, by its rules.
        if (j == 1) {
            EXPECT_EQ(o->voice, 3);
        }
        EXPECT_FALSE(o->speechRules.empty());
    }
    EXPECT_EQ(names.size(), 5u);
    // The test set these to 3 and 2 before the load. A value kept from an earlier game would leave
    // the camera on a player who need not exist in this one.
    EXPECT_EQ(g_followedPlayerIndex, -1);
    EXPECT_EQ(g_spectatorCameraMode, 0);
    // Every human of the game stands in the start place it was given.
    for (human* h : people)
        EXPECT_TRUE(g_lake->in_start_area(game->startAreaIndex, h->startX, h->startY)) << h->name;
}

// The game-start roll rates the lake's own tackle box: every school gets
// a best appeal, so a computer fisherman's fixed-appeal line can get a
// bite near it.
TEST_F(LakeContentLoadTest, TheFishRateTheLakesTackleSoComputerFishermenGetBites) {
    Game* game = loadingGame(1);
    ASSERT_EQ(poll(game).back(), 100);
    ASSERT_NE(g_lake, nullptr);
    start_loaded_game();
    ASSERT_FALSE(g_lake->fish.populations.empty());
    // Summed over the populations, because a single one may give no chance with this setup; the
    // test only needs some fish to be ready to bite.
    double chance = 0.0;
    for (const auto& p : g_lake->fish.populations) {
        EXPECT_GT(p->preferences.bestAppeal, 0) << "species " << p->species;
        TackleSetup setup;
        // A computer fisherman's line carries a fixed appeal instead of one worked out from a
        // lure. It is judged against the population's bestAppeal, which is why that must be above
        // zero.
        setup.fixedAppeal = 60;
        setup.x = p->x;
        setup.y = p->y;
        // The line hangs at the depth of the very point where the population is, the most
        // favourable place for a bite.
        setup.depth = g_lake->depth_at(p->x, p->y, false);
        BiteResult bite;
        chance += g_lake->bite_chance_near(setup, &bite);
    }
    EXPECT_GT(chance, 0.0);
}

// A cup's lake takes the cup's lure percentages, so that its races share
// them.
TEST_F(LakeContentLoadTest, ACupsLakeTakesTheCupsLurePercentages) {
    Cup cup;
    for (int i = 0; i < 3; ++i)
        cup.addPlayer("Pelaaja", 1, i == 0, 5, 0, 0);
    g_currentCup = &cup;
    Game* game = loadingGame(1);
    poll(game);
    // Cleared before the first ASSERT, which could leave the test while the global still pointed
    // at the local cup.
    g_currentCup = nullptr;
    ASSERT_NE(g_lake, nullptr);
    // Compares the whole table byte for byte, so a lake that drew percentages of its own would
    // differ.
    EXPECT_EQ(std::memcmp(g_lake->lurePercentages, cup.randomTable, sizeof cup.randomTable), 0);
}

// The weather the game set is what the lake builds: snowfall is snow on
// the ground (the snowy scenery), and the weather flag the ice kind.
TEST_F(LakeContentLoadTest, TheLakeIsBuiltForTheGamesSnowAndIce) {
    Game* game = loadingGame(1);
    WeatherState snowing;
    snowing.cloudiness = 0;
    snowing.precipitation = 1; // light snow sets the flag
    // Must come before the first poll: the lake reads the game's weather while it is being built,
    // and a later change would not reach it.
    game->scheduleWeather(&snowing, false, true);
    // Checks the precondition first, so that a failure below points at the lake and not at the
    // weather.
    ASSERT_EQ(game->weather.weatherFlag, 1);
    ASSERT_EQ(poll(game).back(), 100);
    ASSERT_NE(g_lake, nullptr);
    start_loaded_game();
    EXPECT_TRUE(g_lake->is_slippery_ice());
    EXPECT_EQ(g_lake->snowValue, 1);
    // Slippery ice takes no footprint over the water.
    FishPoint water;
    // A return of 0 means a water point was found; add_ice_object answers -1 when it refuses the
    // object.
    ASSERT_EQ(g_lake->random_water_point(&water), 0);
    EXPECT_EQ(g_lake->add_ice_object(water.x, water.y, 0, 0, 0, ICE_FOOTPRINT, false, nullptr), -1);
}

TEST_F(LakeContentLoadTest, ASeededLoadPlacesTheSameParticipantsEveryTime) {
    // The first build of a lake writes its fish cache, later ones read it
    // (drawing fewer numbers): runs two and three are alike.
    std::vector<std::string> runs;
    for (int run = 0; run < 3; ++run) {
        // Seeded again in each run, since the load before it has used up an unknown number of
        // draws.
        pv_srand(99);
        Game* game = loadingGame(1);
        ASSERT_EQ(poll(game).back(), 100);
        std::string placed;
        for (human* h : humansOf(game))
            placed += std::string(h->name) + " " + std::to_string(h->x) + "," +
                      std::to_string(h->y) + " " + std::to_string(h->skill) + "; ";
        runs.push_back(placed);
        // The next run has to start with no game, no own human and an empty list, or people of
        // this run would mix with the new ones.
        delete g_game;
        g_game = nullptr;
        g_ownHuman = nullptr;
        g_humanList->clear();
    }
    // Run 0 is left out of the comparison because building the fish cache takes extra draws, which
    // shifts each number that follows.
    EXPECT_EQ(runs[1], runs[2]);
}

TEST_F(LakeContentLoadTest, OpponentsAreTheTwoFixedAndThreeDifferentDrawnOnes) {
    // Forty seeds give a repeated draw a fair chance to show itself, which a single seed could
    // miss.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        pv_srand(seed);
        RosterEntry drawn[SINGLE_GAME_OPPONENTS];
        draw_single_game_opponents(drawn);
        std::set<std::string> pool;
        // The first ROSTER_POOL entries are the ones drawn from. The draw hands out names already
        // in the game's character set, so the pool's names are converted before the two are
        // compared.
        for (int32_t i = 0; i < ROSTER_POOL; ++i) {
            RosterEntry e = g_opponentRoster[i];
            charset_latin1_to_game(e.name);
            pool.insert(e.name);
        }
        std::set<std::string> picked;
        for (int32_t j = 2; j < SINGLE_GAME_OPPONENTS; ++j) {
            EXPECT_TRUE(pool.count(drawn[j].name)) << drawn[j].name;
            picked.insert(drawn[j].name);
        }
        // A set keeps equal names once, so three entries mean that no opponent was drawn twice.
        EXPECT_EQ(picked.size(), 3u);
        EXPECT_FALSE(pool.count(drawn[0].name));
        EXPECT_FALSE(pool.count(drawn[1].name));
    }
    for (const RosterEntry& e : g_opponentRoster)
        EXPECT_TRUE(e.kind == 'M' || e.kind == 'F') << e.name;
}

TEST_F(LakeContentLoadTest, APracticeLoadsOnlyTheOwnHuman) {
    Game* game = loadingGame(0);
    const std::vector<int> seen = poll(game);
    ASSERT_EQ(seen.back(), 100);
    // One participant: 0.2 + 0.02.
    EXPECT_NEAR(g_participantsLoadShare, 0.22, 1e-12);
    const std::vector<human*> people = humansOf(game);
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0], g_ownHuman);
    EXPECT_EQ(g_ownHuman->skill, 7);
    EXPECT_EQ(g_ownHuman->x, g_ownHuman->startX);
    EXPECT_EQ(g_ownHuman->y, g_ownHuman->startY);
}

// In the table old marks disappear from -3 degrees up, and fresh ones at -25. In between, a later
// hour allows more fresh marks: at -15 degrees at most 0 at nine, 4 at noon and 9 at four.
TEST_F(LakeContentLoadTest, PracticeHoleMarksFollowTheColdAndTheHour) {
    const struct {
        int32_t temperature;
        double hour;
        int32_t oldMax, freshMax;
    } cases[] = {{-25, 16.0, 9, 0}, {-15, 16.0, 14, 9}, {-15, 12.0, 14, 4},
                 {-15, 9.0, 14, 0}, {-5, 16.0, 9, 14},  {-5, 12.5, 9, 11},
                 {-5, 8.0, 9, 9},   {0, 16.0, 0, 14},   {-3, 11.0, 0, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.temperature << " C at " << c.hour);
        int32_t oldMost = 0, freshMost = 0;
        // The counts are random, so the greatest of 400 draws is compared with the limit. It has
        // to be equal: a larger value breaks the limit, a smaller one means the limit itself is
        // not reached.
        for (int i = 0; i < 400; ++i) {
            int32_t o = -1, f = -1;
            practice_hole_mark_counts(c.temperature, c.hour, &o, &f);
            ASSERT_GE(o, 0);
            ASSERT_GE(f, 0);
            oldMost = std::max(oldMost, o);
            freshMost = std::max(freshMost, f);
        }
        EXPECT_EQ(oldMost, c.oldMax);
        EXPECT_EQ(freshMost, c.freshMax);
    }
}

TEST_F(LakeContentLoadTest, ALakeThatIsNotTheChosenOneEndsTheLoad) {
    Game* game = loadingGame(1);
    // Overwrites the right name from loadingGame, so the lake file itself is sound and only the
    // comparison of names fails.
    std::snprintf(game->lakeName, sizeof game->lakeName, "%s", "Toinen järvi");
    const std::vector<int> seen = poll(game);
    expectFailedLoad(seen);
    EXPECT_NE(read_file_bytes(g_logPath).find("Fatal error with lake content!"), std::string::npos);
    EXPECT_EQ(game->joinOrder.count, 0);
}

TEST_F(LakeContentLoadTest, ALakeTaskWithoutAThreadEndsTheLoad) {
    Game* game = loadingGame(1);
    thread_task_set_start_failure(true);
    const std::vector<int> seen = poll(game, 50);
    // Switched off before the checks, because expectFailedLoad polls once more. Threads can start
    // again by then, so a load that was not properly ended would show a new task.
    thread_task_set_start_failure(false);
    expectFailedLoad(seen);
    EXPECT_EQ(g_lake, nullptr);
    EXPECT_EQ(game->joinOrder.count, 0);
}

TEST_F(LakeContentLoadTest, AParticipantsTaskWithoutAThreadEndsTheLoad) {
    Game* game = loadingGame(1);
    std::vector<int> seen;
    // The first poll starts the lake task, with threads still allowed.
    seen.push_back(load_lake_content(game, 30));
    ASSERT_NE(g_lakeLoadTask, nullptr);
    // Waiting here puts the failure at the right moment: the lake's thread has already run, so the
    // next thread to be asked for is the one for the participants.
    ASSERT_TRUE(g_lakeLoadTask->waitDone(1, 60000));
    // The lake is done; its thread is gone before the participants start.
    thread_task_set_start_failure(true);
    const std::vector<int> rest = poll(game, 50);
    thread_task_set_start_failure(false);
    // Joined in the order they were seen, so that the check for values under 100 covers the first
    // poll as well.
    seen.insert(seen.end(), rest.begin(), rest.end());
    expectFailedLoad(seen);
    EXPECT_EQ(game->joinOrder.count, 0);
}

TEST_F(LakeContentLoadTest, ACupRaceLoadsTheCupsPlayersOnTheCupsTable) {
    char lakeName[LAKE_TEXT_SIZE] = {};
    ASSERT_TRUE(lake_file_finnish_name(g_selectedLakePath.c_str(), lakeName, sizeof lakeName - 1));
    Cup cup;
    cup.addRace(3, 1, 0, 9, 0, lakeName, kLakeFile + 1, 1.0, 1, 0);
    cup.addPlayer("Oma Pelaaja", 3, true, 5, 0, 0);
    cup.addPlayer("Olavi Kemppainen", 4, false, 9, 0, 1);
    cup.addPlayer("Annikki Harju", 5, false, 10, 0, 3);
    cup.players[1]->skillBonus = 4; // 9 + 4 is held at 10
    // Lures and equipment of a cup player are flat lists of flags; one lure is given, one taken
    // away and one drill removed, so that both outcomes can be seen in the tackle box.
    cup.players[0]->lures[5] = 1;
    cup.players[0]->lures[6] = 0;
    cup.players[0]->equipment[1] = 0; // the second auger is absent
    cup.setRaceCountAll();
    g_currentCup = &cup;
    Game* game = loadingGame(1);
    const std::vector<int> seen = poll(game);
    g_currentCup = nullptr;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    const std::vector<human*> humans = humansOf(game);
    ASSERT_EQ(humans.size(), 3u);
    EXPECT_EQ(humans[0], g_ownHuman);
    // The cup's players join in the order of its list, the own player being the first in it here.
    EXPECT_STREQ(humans[1]->name, "Olavi Kemppainen");
    EXPECT_EQ(humans[1]->controlKind, HUMAN_CONTROL_COMPUTER);
    EXPECT_EQ(humans[1]->skill, 10);
    EXPECT_EQ(humans[2]->voice, 3);
    // The own human fishes with the cup player's tackle.
    EXPECT_TRUE(humans[0]->tackle->lures[5]->available);
    EXPECT_FALSE(humans[0]->tackle->lures[6]->available);
    EXPECT_EQ(humans[0]->tackle->drills[1]->present, 0);
    // The lake was built on the cup's table.
    ASSERT_NE(g_lake, nullptr);
    EXPECT_EQ(std::memcmp(g_lake->lurePercentages, cup.randomTable, CUP_RANDOM_TABLE_SIZE), 0);
    // Each player in the game keeps the id of its cup player, the link back from the race to the
    // cup.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<Player*>(game->joinOrder.itemAt(i))->cupPlayerIndex,
                  cup.players[i]->id);
}

TEST_F(LakeContentLoadTest, AProgramOnItsWayOutStartsNoParticipants) {
    Game* game = loadingGame(1);
    // One poll is enough to have the load under way when the quit flag is raised below.
    EXPECT_LT(load_lake_content(game, 30), 100);
    // While loading, the main thread leaves the humans and figures alone.
    EXPECT_EQ(g_humanList->enabled, 0);
    EXPECT_EQ(g_hierAnimRegistry->paused, 1);
    g_quitNow = 1;
    // The shutdown's loop: it ends once both tasks are gone.
    int polls = 0;
    while ((g_lakeLoadTask || g_participantsTask) && polls < 2000) {
        // The null game stands for a shutdown in which no game is handed over any more; the polls
        // still have to collect the finished tasks.
        load_lake_content(nullptr, 30);
        ++polls;
    }
    EXPECT_EQ(g_lakeLoadTask, nullptr);
    EXPECT_EQ(g_participantsTask, nullptr);
    EXPECT_EQ(game->joinOrder.count, 0);
    // Leaving on purpose is not a fault, so unlike a failed load it raises no box.
    EXPECT_TRUE(platform::message_box_take_shown().empty());
    EXPECT_EQ(g_humanList->enabled, 1);
    EXPECT_EQ(g_hierAnimRegistry->paused, 0);
}

// ---- start rings ----

class StartRingTest : public LakeContentLoadTest {
protected:
    void SetUp() override {
        LakeContentLoadTest::SetUp();
        game = newGame();
        lk = new lake("", nullptr, nullptr, nullptr, 0);
        g_lake = lk;
        // Ice everywhere: a land-only area would refuse the points.
        std::fill(lk->map->depthMap.pixels.begin(), lk->map->depthMap.pixels.end(), 3);
        // The water blocks are derived from the depth map, so they are rebuilt after it has been
        // filled.
        lk->map->buildWaterBlocks();
        startArea(1000, 1000, 9000, 9000);
        game_attach_lake();
    }
    // Start place 0 on the ice, with its clearing zone.
    void startArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        StartArea area;
        area.x0 = x0;
        area.y0 = y0;
        area.x1 = x1;
        area.y1 = y1;
        area.onIce = 1;
        StartArea zone = area;
        zone.kind = START_AREA_CLEARING;
        // Entry 0 is the start place the tests ask about; the second entry covers the same
        // rectangle as its clearing zone.
        lk->startAreas = {area, zone};
    }
    // The kind of control is set before the human joins the lake and the game.
    human* member(int32_t control) {
        human* h = new human();
        h->controlKind = control;
        g_humanList->add(h);
        h->join_lake(lk);
        h->join_game(game, -1, nullptr);
        return h;
    }
    Game* game = nullptr;
    lake* lk = nullptr;
};

TEST_F(StartRingTest, TeamsStandOnRingsFacingTheirCentres) {
    constexpr int32_t kRings = 2, kPerRing = 3, kBase = 200;
    std::vector<human*> placed;
    for (int32_t i = 0; i < kRings * kPerRing; ++i) {
        human* h = member(i == 0 ? HUMAN_CONTROL_LOCAL : HUMAN_CONTROL_COMPUTER);
        // The ring is i / 3 and the place in it i % 3, so human 4 gets place 1 of ring 1.
        place_in_start_ring(h, i, kRings * kPerRing, kRings, i / kPerRing, kPerRing, kBase, true);
        placed.push_back(h);
    }
    for (int32_t ring = 0; ring < kRings; ++ring) {
        // The ring's centre from its three places: each lies radius - 0..99
        // from it, at 120 degrees from the next.
        double cx = 0, cy = 0;
        for (int32_t k = 0; k < kPerRing; ++k) {
            // Three points at equal distance and 120 degrees apart average to their centre. As the
            // radii differ by up to 99, the mean can lie about 33 off, which the margin of 60
            // below covers.
            cx += placed[ring * kPerRing + k]->targetX / 3.0;
            cy += placed[ring * kPerRing + k]->targetY / 3.0;
        }
        for (int32_t k = 0; k < kPerRing; ++k) {
            human* h = placed[static_cast<size_t>(ring * kPerRing + k)];
            SCOPED_TRACE(testing::Message() << "ring " << ring << " place " << k);
            // The first place of each ring is its captain; the others follow him.
            EXPECT_EQ(h->followCaptain, k == 0 ? 0 : 1);
            const double d = std::hypot(h->x - cx, h->y - cy);
            EXPECT_GT(d, kBase - 100 - 60);
            EXPECT_LT(d, kBase + 100 + 60);
            // Facing the centre: the heading points from the place inwards.
            const double toCentre = std::atan2(cx - h->x, cy - h->y) * 180.0 / M_PI;
            // The angle is measured from the y axis towards x, as headings are. The remainder
            // folds the difference into -180 to 180: a heading of 350 against 10 gives 340, folded
            // to -20, which passes the limit of 25.
            const double diff = std::remainder(h->heading - toCentre, 360.0);
            EXPECT_LT(std::abs(diff), 25.0);
            EXPECT_TRUE(lk->in_start_area(0, h->startX, h->startY));
        }
    }
    // The two centres lie at least 1000 apart.
    auto centre = [&](int32_t ring) {
        double cx = 0, cy = 0;
        for (int32_t k = 0; k < kPerRing; ++k) {
            cx += placed[ring * kPerRing + k]->targetX / 3.0;
            cy += placed[ring * kPerRing + k]->targetY / 3.0;
        }
        return std::make_pair(cx, cy);
    };
    const auto a = centre(0), b = centre(1);
    // Both centres are averages, so each is allowed an error of 60: 1000 - 2 * 60 = 880.
    EXPECT_GE(std::hypot(a.first - b.first, a.second - b.second), 1000 - 120);
    EXPECT_NE(read_file_bytes(g_logPath).find("Position find: "), std::string::npos);
}

TEST_F(StartRingTest, ARingBeyondTheCountPlacesNobody) {
    human* h = member(HUMAN_CONTROL_LOCAL);
    const int32_t x = h->x, y = h->y;
    // With two rings the valid numbers are 0 and 1, so ring 2 is the first one outside. The human
    // stays where it was and counts as a follower, although place 0 of a valid ring would lead.
    place_in_start_ring(h, 0, 1, 2, 2, 3, 200, true);
    EXPECT_EQ(h->x, x);
    EXPECT_EQ(h->y, y);
    EXPECT_EQ(h->followCaptain, 1);
}

TEST_F(StartRingTest, AFishermanWhoseWatersAllLieInTheStartAreaStillChoosesASpot) {
    // Replaces the areas from SetUp with one that reaches beyond the lake on every side, so each
    // candidate spot falls inside it. The search must give up instead of looking on for ever.
    startArea(-100, -100, 20000, 20000);
    human* h = member(HUMAN_CONTROL_COMPUTER);
    // It returns, with no spot better than where it stands.
    h->choose_fishing_spot();
    EXPECT_EQ(h->orderedX, h->x);
    EXPECT_EQ(h->orderedY, h->y);
}

// ---- cars ----

TEST_F(LakeContentLoadTest, CarsParkInTheLakeCheckRunOnPerajarviAndInSpecialCups) {
    char file[64] = "/Per\xe4j\xe4rvi.ves";
    charset_latin1_to_game(file);
    // Collects the car slots from the placed objects of each area of the current lake; it reads
    // g_lake at the time of the call, so it serves each new lake in the loop.
    auto cars = [] {
        std::vector<const objinfo*> out;
        for (LakeAreaLists& lists : g_lake->areaLists)
            for (int32_t i = 0; i < lists.placedObjects.count; ++i) {
                auto* o = static_cast<const objinfo*>(lists.placedObjects.itemAt(i));
                if (o->kind == LAKE_CAR_SLOT) out.push_back(o);
            }
        return out;
    };
    const struct {
        const char* what;
        uint8_t lakeCheck;
        int32_t cupType, teamFlag;
        size_t cars;
    } cases[] = {
        {"a single game", 0, -1, 0, 0},
        {"the lake check run", 1, -1, 0, 8},
        {"a cup of type 13", 0, 13, 0, 1},
        {"a team cup of type 13", 0, 13, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newGame();
        g_lake = new lake(lakes_path(file).c_str(), nullptr, nullptr, nullptr, 0);
        Cup cup;
        cup.cupType = c.cupType;
        cup.teamFlag = c.teamFlag;
        // A cup type of -1 stands for no cup at all.
        g_currentCup = c.cupType >= 0 ? &cup : nullptr;
        g_lakeCheckRun = c.lakeCheck;
        add_lake_cars();
        // Both globals are put back before the ASSERT below can leave the test.
        g_lakeCheckRun = 0;
        g_currentCup = nullptr;
        const std::vector<const objinfo*> found = cars();
        ASSERT_EQ(found.size(), c.cars);
        if (c.cars == 8) {
            std::set<int32_t> headings;
            for (const objinfo* car : found)
                headings.insert(car->heading);
            // The eight cars stand 45 degrees apart starting at 30, a full circle: 30 + 7 * 45 =
            // 345.
            EXPECT_EQ(headings, (std::set<int32_t>{30, 75, 120, 165, 210, 255, 300, 345}));
        }
        if (c.cars == 1) {
            // A lone car also marks the lake's special point. Its heading is one of the same
            // eight, so taking away 30 leaves a multiple of 45.
            EXPECT_EQ(g_lake->specialPointX, found[0]->x);
            EXPECT_EQ(g_lake->specialPointZ, found[0]->y);
            EXPECT_EQ((found[0]->heading - 30) % 45, 0);
        }
        delete g_lake;
        g_lake = nullptr;
    }
}

// ---- profile tackle ----

TEST_F(LakeContentLoadTest, TheProfileSetsTheRodsAndTheLevelForcesOne) {
    CampaignPlayer profile;
    // The first two numbers are the lure's group and its index in that group, so rod 0 is expected
    // to carry lure(0, 3) and rod 2 lure(1, 5).
    profile.rods[0] = {0, 3, 0};
    profile.rods[2] = {1, 5, -1};
    profile.initialRod = 2;
    g_currentCampaignPlayer = &profile;
    TackleBox box;
    // Made available so that the choice of lures depends on the profile alone.
    for (Lure* l : box.lures)
        l->available = true;
    apply_profile_tackle(&box);
    EXPECT_EQ(box.rods[0]->lure, box.lure(0, 3));
    EXPECT_EQ(box.rods[2]->lure, box.lure(1, 5));
    EXPECT_EQ(box.activeRod, 2);
    // Rods without a lure of the profile get the default one.
    EXPECT_NE(box.rods[1]->lure, nullptr);
    EXPECT_NE(box.rods[3]->lure, nullptr);

    ChallengeLevel level;
    // The profile is still set, so this shows that the level wins over it: rod 1 becomes the
    // active one in place of rod 2, with lure(2, 7).
    level.forcedRod = 1;
    level.forcedLureGroup = 2;
    level.forcedLureIndex = 7;
    g_currentChallengeLevel = &level;
    apply_profile_tackle(&box);
    EXPECT_EQ(box.rods[1]->lure, box.lure(2, 7));
    EXPECT_EQ(box.activeRod, 1);
    g_currentChallengeLevel = nullptr;
}

TEST_F(LakeContentLoadTest, SpecialRolesGoByTheFourNames) {
    for (int32_t i = 0; i < 4; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s", g_specialRoleNames[i]);
        charset_latin1_to_game(name);
        // Roles count from 1 in the order of the names; 0 is kept for a name without a role and
        // for a null one.
        EXPECT_EQ(special_role_of_name(name), i + 1);
    }
    EXPECT_EQ(special_role_of_name("Ukko"), 0);
    EXPECT_EQ(special_role_of_name(nullptr), 0);
}

TEST_F(LakeContentLoadTest, TheSpareHumanIsTakenOnceReadyAndReplaced) {
    EXPECT_EQ(take_prepared_human(3), nullptr); // none prepared
    start_own_human_task();
    human* taken = nullptr;
    // The human is prepared on another thread, so the test asks again every 10 milliseconds, for
    // about five seconds at most.
    for (int i = 0; i < 500 && !taken; ++i) {
        taken = take_prepared_human(5);
        if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(taken, nullptr);
    // The look is the one asked for when the human is taken, not one settled while it was
    // prepared.
    EXPECT_EQ(taken->appearanceType, 5);
    stop_own_human_task();
    EXPECT_EQ(take_prepared_human(3), nullptr);
    free_prepared_human();
    // A taken human belongs to the caller; free_prepared_human only deals with one still held in
    // reserve.
    delete taken;
}

} // namespace

// The captain's team-information set: the local player first, his team
// mates as members that keep their place, the other team as opponents, each
// team on a ring of its own.
TEST_F(LakeContentLoadTest, ATeamCaptainGameLoadsTheTeamInformationSet) {
    Cup info;
    info.addPlayer("Kapteeni", 3, true, 5, 0, 0);
    info.addPlayer("Veikko Jappinen", 4, false, 3, 0, 1);
    info.addPlayer("Toivo Rasanen", 5, false, 9, 0, 2);
    info.addPlayer("Lyyli Hakala", 6, false, 2, 0, 3);
    const char* teamOf[4] = {"Koskelan Kalastajat", "Koskelan Kalastajat", "Muut",
                             "Koskelan Kalastajat"};
    // The team name decides who is a mate: players 0, 1 and 3 share the captain's, player 2 is the
    // opponent.
    for (int i = 0; i < 4; ++i)
        std::snprintf(info.players[i]->teamName, CUP_PLAYER_TEXT, "%s", teamOf[i]);
    info.players[2]->skillBonus = 4; // 9 + 4 is held at 10
    info.players[3]->skill = 0;      // 0 + 0 is raised to 1
    g_teamInfo = &info;
    Game* game = loadingGame(1);
    game->teamCaptain = 1;
    const std::vector<int> seen = poll(game);
    g_teamInfo = nullptr;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(game->teamCaptain, 1);
    // Play starts after a 20-second countdown.
    EXPECT_EQ(game->countdown, 2000);
    const std::vector<human*> humans = humansOf(game);
    ASSERT_EQ(humans.size(), 4u);
    EXPECT_EQ(humans[0], g_ownHuman);
    EXPECT_STREQ(humans[0]->name, "Kapteeni");
    EXPECT_EQ(humans[0]->markerBobs, 1);
    EXPECT_EQ(humans[0]->followCaptain, 0); // the first of its ring leads
    // Members of the captain's team count from 0 and keep their place.
    EXPECT_EQ(humans[1]->teamIndex, 0);
    EXPECT_EQ(humans[3]->teamIndex, 1);
    for (human* m : {humans[1], humans[3]}) {
        EXPECT_EQ(m->placeOrder, 3);
        EXPECT_EQ(m->announce, 1);
        EXPECT_EQ(m->markerBobs, 1);
    }
    EXPECT_EQ(humans[2]->announce, 0);
    EXPECT_EQ(humans[2]->skill, 10);
    EXPECT_EQ(humans[3]->skill, 1);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(humans[i]->controlKind, HUMAN_CONTROL_COMPUTER);
    // Unlike a cup race, where the cup player's own lures decide, this game makes the whole box
    // available to everyone.
    for (human* h : humans)
        for (Lure* l : h->tackle->lures)
            EXPECT_TRUE(l->available);
    // The captain's team shares a ring; the other team stands 1000 units away.
    auto distance = [](const human* a, const human* b) {
        return std::hypot(double(a->startX - b->startX), double(a->startY - b->startY));
    };
    EXPECT_LT(distance(humans[0], humans[1]), 700.0);
    // The 1000 units lie between the ring centres. People of different rings can stand nearer to
    // each other by both radii, so only 300 is asked for.
    EXPECT_GT(distance(humans[0], humans[2]), 300.0);
}

namespace {

// A network client's load: the players of the client's cup, the one of
// this machine as the own human with the host's rod set-up, the other
// machines' players and the host's computer players driven by the host.
TEST_F(LakeContentLoadTest, ANetworkClientLoadsThePlayersOfItsCup) {
    // The client and its cup are made with new because the client frees the cup it holds.
    auto* client = new FakeClient();
    client->setName("Oma");
    auto* cup = new Cup;
    cup->clearPlayers();
    // Two players are marked as human here; the client's own name, set above, picks out the one of
    // this machine.
    cup->addPlayer("Oma", 3, true, 5, 0, 0);
    cup->addPlayer("Vieras", 4, true, 5, 0, 0);
    cup->addPlayer("Botti", 5, false, 7, 0, 0);
    // Lures are stored flat with 16 to a group, so this is lure 3 of group 0, the one the host's
    // set-up puts on rod 2.
    cup->players[0]->lures[0 * 16 + 3] = 1;
    client->cup = cup;
    // The host kept the own rods of an earlier visit.
    RodSetupBody rods;
    rods.group[2] = 0;
    rods.index[2] = 3;
    rods.selected = 2;
    const std::vector<uint8_t> payload = rod_setup_write(rods);
    auto* m = new NetMessage(static_cast<int32_t>(payload.size()));
    std::memcpy(m->payload(), payload.data(), payload.size());
    // The checksum is set last, when the payload is already in the message.
    NetMessage::setChecksum(m);
    client->receive(m);
    ASSERT_TRUE(client->hasRodSetup());
    g_gameClient = client;
    Game* game = loadingGame(1);
    const std::vector<int> seen = poll(game);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back(), 100);
    const std::vector<human*> people = humansOf(game);
    ASSERT_EQ(people.size(), 3u);
    ASSERT_NE(g_ownHuman, nullptr);
    EXPECT_STREQ(g_ownHuman->name, "Oma");
    EXPECT_EQ(g_ownHuman->controlKind, HUMAN_CONTROL_LOCAL);
    ASSERT_NE(g_ownHuman->tackle, nullptr);
    EXPECT_EQ(g_ownHuman->tackle->activeRod, 2);
    EXPECT_EQ(g_ownHuman->tackle->rods[2]->lure, g_ownHuman->tackle->lure(0, 3));
    // The load uses the host's rod set-up up, so it is not applied a second time.
    EXPECT_FALSE(client->hasRodSetup());
    for (human* h : people) {
        SCOPED_TRACE(h->name);
        EXPECT_EQ(h->onLake, g_lake);
        if (h == g_ownHuman) continue;
        // This holds for the computer player too: on a client the host drives it, so it is remote
        // and not computer controlled.
        EXPECT_EQ(h->controlKind, HUMAN_CONTROL_REMOTE);
    }
    // The other machine's player is no longer marked as this one's.
    EXPECT_EQ(cup->findPlayerByName("Vieras")->humanPlayer, 0);
    EXPECT_EQ(cup->findPlayerByName("Oma")->humanPlayer, 1);
    free_prepared_human();
}

} // namespace
