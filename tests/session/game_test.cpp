// The game object: its countdown codes and clock, pause at the run-out, the
// last-minute qualification, the time of day, the participants and the
// end-of-game records save.
#include <chrono>
#include <thread>

#include "app/file_task_registry.h"
#include "core/thread_task.h"
#include "game_fixture.h"
#include "render/sprite.h"
#include "session/game_hud.h"
#include "session_test_util.h"

namespace {

// Pins the values the other tests build on. The clock and the countdown are in hundredths of a
// second: a length of 60 gives a clock of 6000, and 500 is five seconds.
TEST_F(GameTest, NewGameHasTheDocumentedDefaults) {
    Game* game = newGame();
    EXPECT_EQ(game->gameType, 1);
    EXPECT_EQ(game->defaultLength, 60);
    EXPECT_EQ(game->countdown, 500);
    EXPECT_EQ(game->clock, 6000);
    EXPECT_STREQ(game->lakeName, "NoFile");
    EXPECT_EQ(game->seasonMonth, 3);
    EXPECT_EQ(game->seasonDay, 15);
    EXPECT_EQ(game->weather.value50, 50);
    EXPECT_EQ(game->scoring.placePoints[0], 10);
    EXPECT_EQ(game->scoring.placePoints[5], 1);
    // The table is indexed by place minus one, so sixth place is the last to earn anything.
    EXPECT_EQ(game->scoring.placePoints[6], 0);
    // The start-area marker of the lake map comes with the installation.
    ASSERT_NE(game->startMarker, nullptr);
    EXPECT_EQ(game->startMarker->frames, 8);
    EXPECT_EQ(game->startMarker->width, 24);
}

TEST_F(GameTest, WithoutCountdownTheClockRunsOnceResumed) {
    Game* game = newGame();
    game->setLength(120, 0, true);
    // A countdown of 0 seconds skips that phase altogether: the first updateCountdown() already
    // answers that no countdown is running.
    EXPECT_EQ(game->countdown, COUNTDOWN_NONE);
    EXPECT_FALSE(game->updateCountdown());
    advance(1000);
    EXPECT_EQ(game->clock, 12000); // paused until resumed
    game_resume();
    advance(1000);
    EXPECT_EQ(game->clock, 11900);
    // The step answers whole seconds: 11900 hundredths are 119.
    EXPECT_EQ(game->update(), 119);
}

TEST_F(GameTest, CountdownRunsOutThenPlayStartsFromTheDefaultLength) {
    Game* game = newGame();
    game_resume();
    EXPECT_TRUE(game->updateCountdown());
    advance(2500);
    // The span is 505 units, so half the time takes off 252.5, and 247.5 is cut to 247.
    EXPECT_EQ(game->countdown, 247); // 500 down to -5 over 5 s
    game->clock = 1234;              // whatever the clock held during the countdown
    advance(2500);
    EXPECT_EQ(game->countdown, COUNTDOWN_RUN_OUT);
    // Running out does not start play by itself. This call turns the run-out code into the started
    // code and sets the clock to the default length, 60 * 100, overwriting the 1234.
    EXPECT_FALSE(game->updateCountdown());
    EXPECT_EQ(game->countdown, COUNTDOWN_STARTED);
    EXPECT_EQ(game->clock, 6000);
    advance(1000);
    EXPECT_EQ(game->clock, 5900);
    advance(59000);
    EXPECT_EQ(game->clock, 0);
    EXPECT_EQ(game->update(), 0);
}

// The run-out is a state that waits for the next updateCountdown(). Pausing in that gap needs a
// code of its own, or the next call would start play under the pause.
TEST_F(GameTest, PauseAtTheRunOutHoldsPlayUntilResumed) {
    Game* game = newGame();
    game_resume();
    advance(5000);
    ASSERT_EQ(game->countdown, COUNTDOWN_RUN_OUT);
    game_pause();
    EXPECT_EQ(game->countdown, COUNTDOWN_PAUSED_AT_END);
    EXPECT_TRUE(game->updateCountdown()); // still counting down, play not started
    advance(3000);
    EXPECT_EQ(game->countdown, COUNTDOWN_PAUSED_AT_END);
    game_resume();
    // The run-out code is checked after a millisecond has passed, and play still waits for
    // updateCountdown().
    advance(1);
    EXPECT_EQ(game->countdown, COUNTDOWN_RUN_OUT);
    EXPECT_FALSE(game->updateCountdown());
    EXPECT_EQ(game->countdown, COUNTDOWN_STARTED);
}

TEST_F(GameTest, StartOfPlayTellsTheLakeTheHostAndTheHud) {
    struct Case {
        const char* name;
        int32_t type;
        uint8_t teamCaptain;
        bool challenge;
        // The exact HUD calls expected at the start of play; the team-captain game expects none.
        std::vector<std::string> hud;
    };
    const Case cases[] = {
        {"competition", 1, 0, false, {"spacers 5"}},
        {"team-captain game", 1, 1, false, {}},
        {"challenge level", 0, 0, true, {"messages 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game* game = newGame();
        game->setGameType(c.type, 0, 1);
        game->teamCaptain = c.teamCaptain;
        // The HUD and the level are locals of one pass, while the game and the globals hold plain
        // pointers to them. Each pass therefore sets up its own objects and unhooks the HUD at its
        // end.
        FakeHud hud;
        game->hud = &hud;
        FakeServer* server = new FakeServer();
        g_gameServer = server;
        ChallengeLevel level;
        g_currentChallengeLevel = c.challenge ? &level : nullptr;
        bindLake();
        // Jumps straight to the run-out, so the single call below is the one that starts play.
        game->countdown = COUNTDOWN_RUN_OUT;
        game->updateCountdown();
        EXPECT_EQ(g_lake->playStarted, 1);
        EXPECT_EQ(server->statusSends, 1);
        EXPECT_EQ(hud.events, c.hud);
        game->hud = nullptr;
        delete g_lake;
        g_lake = nullptr;
        // Cleared together with g_lake: the game keeps its own pointer to the lake just deleted.
        game->boundLake = nullptr;
        delete g_gameServer;
        g_gameServer = nullptr;
    }
}

// The pass is tied to the whole second of the clock, not to the number of updates, so the clock
// values are set by hand on either side of each boundary.
TEST_F(GameTest, QualificationRunsOncePerSecondOfTheLastMinute) {
    Game* game = newGame();
    bindLake();
    FakeServer* server = new FakeServer();
    g_gameServer = server;
    FakeHud hud;
    game->hud = &hud;
    human* a = join("A", 500, 500);
    human* b = join("B");
    // The HUD follows A's bag, so A's qualification reaches it and B's, later on, adds no event.
    hud.followedBag = &a->bag;
    Player* pa = game->findPlayerByHuman(a);
    Player* pb = game->findPlayerByHuman(b);

    game->clock = 6000; // not yet the last minute
    game->update();
    EXPECT_EQ(pa->qualified, 0);
    // 6000 is exactly 60 s and still too early; 5999 falls into second 59 and triggers the first
    // pass.
    game->clock = 5999;
    game->update();
    EXPECT_EQ(pa->qualified, 1);
    EXPECT_EQ(server->qualifiedIndices, std::vector<int32_t>{0});
    EXPECT_EQ(hud.events, std::vector<std::string>{"qualified"});

    // B walks in during second 59: the pass of that second has run.
    b->x = b->y = 100;
    game->clock = 5950;
    game->update();
    EXPECT_EQ(pb->qualified, 0);
    // 5950 was still second 59, so B had to wait; 5899 is second 58 and brings a new pass.
    game->clock = 5899;
    game->update();
    EXPECT_EQ(pb->qualified, 1);
    EXPECT_EQ(server->qualifiedIndices, (std::vector<int32_t>{0, 1}));

    // Walking out again changes nothing; the HUD told its player once.
    a->x = 5000;
    game->clock = 100;
    game->update();
    EXPECT_EQ(pa->qualified, 1);
    EXPECT_EQ(hud.events.size(), 1u);
    // This counts who stands in the area now: A has left but stays qualified, and B is inside.
    EXPECT_EQ(game->countOnStartArea(), 1);
    // The HUD is a local of this test, so the game must let go of it before the test returns.
    game->hud = nullptr;
}

TEST_F(GameTest, NetworkClientNeverQualifiesAndAsksForTheHostClock) {
    Game* game = newGame();
    bindLake();
    FakeClient* client = new FakeClient();
    g_gameClient = client;
    human* a = join("A", 500, 500);
    game->setLength(60, 0, true);
    // Second 30 with A inside the area would qualify A in a local or hosted game. A client leaves
    // that to the host and sends its own clock value with the request.
    game->clock = 3000;
    game->update();
    EXPECT_EQ(game->findPlayerByHuman(a)->qualified, 0);
    EXPECT_EQ(client->requests, std::vector<int32_t>{3000});
    game->clock = 2500; // within ten seconds of the last report
    game->update();
    EXPECT_EQ(client->requests.size(), 1u);
}

// Values are hundredths of a second. A host value of 5951 differs from 6000 by 49 and is ignored;
// 3005 is taken and logged as 30:05, seconds and hundredths. A negative value is taken as 0, but
// one beyond the game's length is refused.
TEST_F(GameTest, ClockCorrectionTakesOnlyRealDifferencesWithinTheLength) {
    struct Case {
        const char* name;
        int32_t host;
        int32_t clock;
        const char* line; // null: nothing logged
    };
    const Case cases[] = {
        {"under half a second", 5951, 6000, nullptr},
        {"taken", 3005, 3005, "Game time adjusted from 60:00 -> 30:05"},
        {"beyond the length", 999999, 6000, nullptr},
        {"negative", -700, 0, "Game time adjusted from 60:00 -> 0:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier one cannot satisfy or spoil
        // the search.
        LogCapture log;
        Game* game = newGame();
        game->adjustClock(c.host);
        EXPECT_EQ(game->clock, c.clock);
        if (c.line) {
            EXPECT_NE(log.text().find(c.line), std::string::npos);
            // A taken correction also ends the countdown, since the host's clock is already
            // running.
            EXPECT_EQ(game->countdown, COUNTDOWN_NONE);
        } else {
            EXPECT_EQ(log.text().find("Game time adjusted"), std::string::npos);
        }
    }
    // A taken value runs on at once.
    Game* game = newGame();
    game->adjustClock(3000);
    advance(1000);
    EXPECT_EQ(game->clock, 2900);
}

TEST_F(GameTest, PracticeEndsOnlyOnceTheNightHasPassedTwo) {
    Game* game = newGame();
    game->setGameType(0, 0, 1);
    game->setLength(7200, 0, true);
    game->startHour = 20.0;
    lake* lk = bindLake();
    // Six hours of the lake's day are 3600 s of play.
    game->clock = 720000 - 360000;
    EXPECT_NE(game->update(), 0);
    EXPECT_DOUBLE_EQ(game->hourOfDay, 2.0);
    EXPECT_DOUBLE_EQ(lk->fish.hour, 2.0);
    // Attaching handed the lake's fish the game's season.
    EXPECT_EQ(lk->fish.month, 3);
    EXPECT_EQ(lk->fish.day, 15);
    game->clock -= 1;
    EXPECT_EQ(game->update(), 0);
    // 4800 s played are eight hours, from 20.0 to 4.0. Practice goes on here, so the hours that
    // end it lie strictly between 2 and 4.
    game->clock = 720000 - 360000 - 120000; // exactly 4.0
    EXPECT_NE(game->update(), 0);
    // A competition goes on through the night.
    game->setGameType(1, 0, 1);
    // 3700 s put the hour at about 2.17, inside the span that ends a practice game.
    game->clock = 720000 - 370000;
    EXPECT_NE(game->update(), 0);
}

// The light comes from a table by month and hour. The colour is set to 0.5 first to show that the
// step writes the colour as well as the level.
TEST_F(GameTest, TheStepLightsTheLakeByMonthAndHour) {
    Game* game = newGame();
    game->hourOfDay = 7.75;
    g_lightColour.r = 0.5;
    game->update();
    EXPECT_DOUBLE_EQ(g_lightLevel, 0.6);
    EXPECT_DOUBLE_EQ(g_lightColour.r, 1.0);
    game->seasonMonth = 9; // no table row: the light is left alone
    g_lightLevel = 0.33;
    game->update();
    EXPECT_DOUBLE_EQ(g_lightLevel, 0.33);
}

// Removal takes a human out of the human list but keeps the participant in the standings. The name
// gets a prefix, and a number if that name is already taken, so the three can be told apart; the
// HUD still hears the old name.
TEST_F(GameTest, RemovedParticipantsStayWithNewNames) {
    Game* game = newGame();
    FakeHud hud;
    game->hud = &hud;
    human* a = join("Angler");
    human* b = join("Angler");
    human* c = join("Angler");
    join("Other");
    for (human* h : {a, b, c})
        EXPECT_EQ(game->removeHuman(h, true), 0);
    EXPECT_STREQ(a->name, "<- Angler");
    EXPECT_STREQ(b->name, "<- Angler(1)");
    EXPECT_STREQ(c->name, "<- Angler(2)");
    EXPECT_EQ(hud.events, (std::vector<std::string>{"left Angler", "left Angler", "left Angler"}));
    EXPECT_EQ(game->standings.count, 4);
    EXPECT_EQ(game->findPlayerByHuman(a)->gone, 1);
    EXPECT_EQ(g_humanList->indexOf(a), -1);
    // Gone participants are nobody's neighbours.
    int32_t distance = -1;
    EXPECT_STREQ(game->nearestHuman(0, 0, &distance)->name, "Other");
    human stranger;
    // A human who did not join also gives 0, so the return value does not tell whether someone was
    // removed.
    EXPECT_EQ(game->removeHuman(&stranger, true), 0);
    game->hud = nullptr;
}

TEST_F(GameTest, TeamsMatchIgnoringCaseButTeammatesExactly) {
    Game* game = newGame();
    human* a = join("A", 0, 0, HUMAN_CONTROL_LOCAL, "blue");
    human* b = join("B", 0, 0, HUMAN_CONTROL_COMPUTER, "BLUE");
    human* c = join("C", 0, 0, HUMAN_CONTROL_COMPUTER, "blue");
    b->followCaptain = c->followCaptain = 0; // the captains; a follows
    PlayerTeam* blue = game->findOrAddTeam("blue");
    EXPECT_EQ(game->findOrAddTeam("BLUE"), blue);
    EXPECT_NE(game->findOrAddTeam(""), game->findOrAddTeam(""));
    List mates;
    // The list leaves out A itself, and B because of its capitals, although findOrAddTeam() puts
    // both spellings in one team.
    game->collectTeammates(&mates, a);
    ASSERT_EQ(mates.count, 1);
    EXPECT_EQ(mates.itemAt(0), c);
    EXPECT_EQ(game->findHumanOfTeam("blue"), c); // a follows its captain
    EXPECT_EQ(game->findHumanOfTeam("BLUE"), b);
    EXPECT_EQ(game->findHumanOfTeam("red"), nullptr);
}

// Distances from the origin: the computer fisherman 90, the remote player about 141, the local one
// 300. A radius of 150 therefore finds two and 100 finds one, while -1 means no limit. The list
// may be null when just the count is wanted.
TEST_F(GameTest, LookupsByPlaceAndControl) {
    Game* game = newGame();
    human* remote = join("R", 100, 100, HUMAN_CONTROL_REMOTE);
    human* local = join("L", 300, 0);
    human* bot = join("C", -90, 0, HUMAN_CONTROL_COMPUTER);
    int32_t distance = 0;
    EXPECT_EQ(game->nearestHuman(0, 0, &distance), bot);
    EXPECT_EQ(distance, 90);
    EXPECT_EQ(game->collectHumansNear(0, 0, 150, nullptr), 2);
    EXPECT_EQ(game->collectHumansNear(0, 0, 100, nullptr), 1); // strictly inside
    List all;
    EXPECT_EQ(game->collectHumansNear(0, 0, -1, &all), 3);
    // The remote player is also within 200 of this point, at about 180; the local one is 50 away
    // and is the one returned.
    EXPECT_EQ(game->humanAt(250, 0, 200), local);
    EXPECT_EQ(game->humanAt(0, 0, 50), nullptr);
    EXPECT_EQ(game_first_local_human(), local);
    EXPECT_EQ(game_find_local_player()->person, local);
    EXPECT_EQ(game_human_at(0), remote);
    EXPECT_EQ(game_human_at(3), nullptr);
    EXPECT_EQ(game->findPlayerByName("C")->person, bot);
    EXPECT_EQ(game->findPlayerByName("c"), nullptr);
    // The cup index here follows join order from 0, so 1 is the second to join.
    EXPECT_EQ(game->findPlayerByCupIndex(1)->person, local);
}

TEST_F(GameTest, CupPlayersTakeTheirNamesFromTheCup) {
    Game* game = newGame();
    Cup cup;
    const int32_t id = cup.addPlayer("Cup Angler", 1, true, 5, 0, 0);
    CupPlayer* cp = cup.findPlayerById(id);
    std::snprintf(cp->teamName, sizeof cp->teamName, "Pike Club");
    std::snprintf(cp->nationality, sizeof cp->nationality, "FIN");
    pussi bag;
    // The player is given a bag and a cup id but no human; the name, team and nationality are
    // looked up in the cup entry.
    Player* p = game->addCupPlayer(&bag, true, id, &cup);
    Player* nobody = game->addCupPlayer(&bag, false, id + 1, &cup);
    EXPECT_STREQ(p->name(), "Cup Angler");
    EXPECT_STREQ(p->teamName(), "Pike Club");
    EXPECT_STREQ(p->extraLabel(), "FIN");
    EXPECT_TRUE(p->isLocal());
    // The player points at the caller's bag and takes no copy, so the bag has to outlive it.
    EXPECT_EQ(p->catchBag(), &bag);
    EXPECT_TRUE(p->counts());
    EXPECT_STREQ(nobody->name(), "");
    EXPECT_FALSE(nobody->isLocal());
    EXPECT_FALSE(nobody->counts());
}

TEST_F(GameTest, BackAtTheStartAreaCompletesAChallengeGoalInOrder) {
    Game* game = newGame();
    bindLake();
    human* me = join("Me", 500, 500);
    g_ownHuman = me;
    ChallengeLevel level;
    ChallengeGoalSet& first = level.goalSets[0];
    first.goalCount = 2;
    first.goals[0].kind = 1;
    first.goals[0].done = 1;
    // The goal counts once the goals before it in its set are done. In the second set the first
    // goal is left open, so standing in the area for the same time achieves nothing there.
    first.goals[1].kind = CHALLENGE_GOAL_BACK_AT_START;
    ChallengeGoalSet& blocked = level.goalSets[1]; // an earlier goal is still open
    blocked.goalCount = 2;
    blocked.goals[0].kind = 1;
    blocked.goals[1].kind = CHALLENGE_GOAL_BACK_AT_START;
    g_currentChallengeLevel = &level;
    // Cleared so that the first update inside the area takes a new stamp. With the stamp at 5000,
    // 6000 is exactly one second and too early; 6001 completes the goal.
    g_challengeReturnStamped = 0;
    g_gameTime = 5000;
    game->update(); // takes the stamp
    EXPECT_EQ(first.goals[1].done, 0);
    g_gameTime = 6000; // not more than a second yet
    game->update();
    EXPECT_EQ(first.goals[1].done, 0);
    g_gameTime = 6001;
    game->update();
    EXPECT_EQ(first.goals[1].done, 1);
    EXPECT_EQ(first.achieved, 1);
    EXPECT_EQ(first.newlyAchieved, 1);
    EXPECT_EQ(blocked.goals[1].done, 0);
    EXPECT_EQ(blocked.achieved, 0);
}

// The save of a game with a local player, a remote player and a computer
// fisherman, polled as the results screen polls it.
class GameSave : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        records = new FakeRecords();
        records_db = records;
        Game* game = newGame();
        human* me = join("Me");
        join("Remote", 0, 0, HUMAN_CONTROL_REMOTE);
        join("Bot", 0, 0, HUMAN_CONTROL_COMPUTER);
        add_fish(me->bag, 1, 500, 10);
        game->findPlayerByHuman(me)->qualified = 1;
    }
    // The base class tears down the game first, while the records it saves to still exist. The
    // forced start failure is switched off here so that it cannot reach the next test.
    void TearDown() override {
        GameTest::TearDown();
        records_db = nullptr;
        delete records;
        thread_task_set_start_failure(false);
    }
    // The first call starts the save and the later ones ask for its progress, with the same keys
    // each time. 100 is success and -1 failure; after 200 more polls the last progress is
    // returned, so a stuck save fails the test and does not hang it.
    int pollSave(int32_t removeKey, int32_t storeKey) {
        int progress = g_game->saveResultsAsync(0, removeKey, storeKey);
        for (int i = 0; i < 200 && progress != 100 && progress != -1; ++i)
            progress = g_game->saveResultsAsync(0, removeKey, storeKey);
        return progress;
    }
    FakeRecords* records = nullptr;
};

TEST_F(GameSave, StoresTheLocalParticipantsAndSaves) {
    records->addOldFish(11);
    records->addOldFish(12);
    EXPECT_EQ(pollSave(11, 22), 100);
    // The old key's entries went first; the computer and the remote player are
    // not this machine's to store.
    EXPECT_EQ(records->fishAdded(), (std::vector<std::string>{"Old/12/0", "Me/22/500"}));
    EXPECT_EQ(records->races.count, 1);
    EXPECT_EQ(records->saves, 1);
    EXPECT_EQ(records->lastPrune, 1);
    EXPECT_EQ(g_quitNow.load(), 0);
    EXPECT_EQ(file_task_running_count(), 0);
    // The finished save answers the same again.
    EXPECT_EQ(g_game->saveResultsAsync(0, 11, 22), 100);
    EXPECT_EQ(records->saves, 1);
}

// Under the menus of a network game the game goes on while its save runs:
// the save stores what the game held when it began, and its thread never
// reads what the game thread changes (checked under ThreadSanitizer).
TEST_F(GameSave, StoresTheGameAsItWasWhenTheSaveBegan) {
    FakeServer* server = new FakeServer();
    g_gameServer = server;
    FakeRecords daily;
    server->dailyRecords = &daily;
    // This first call fixes what will be stored: the later 900 g fish, the late joiner and the
    // changed hour must not show up in either set of records.
    int progress = g_game->saveResultsAsync(0, 0, 7);
    add_fish(g_game->findPlayerByName("Me")->person->bag, 2, 900, 12);
    human* late = join("Late");
    add_fish(late->bag, 3, 700, 13);
    g_game->findPlayerByHuman(late)->qualified = 1;
    g_game->hourOfDay = 23.5;
    for (int i = 0; i < 200 && progress != 100 && progress != -1; ++i)
        progress = g_game->saveResultsAsync(0, 0, 7);
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(records->fishAdded(), std::vector<std::string>{"Me/7/500"});
    EXPECT_EQ(daily.fishAdded(), std::vector<std::string>{"Me/0/500"});
    // The daily records are a local of this test, so the server must not keep the pointer past its
    // end.
    server->dailyRecords = nullptr;
}

TEST_F(GameSave, ADamagedBagIsLoggedAndTheOthersAreSavedFirst) {
    LogCapture log;
    human* second = join("Second");
    add_fish(second->bag, 2, 300, 5);
    Player* broken = g_game->findPlayerByName("Me");
    // The bag holds one fish of 500 g, so a total of 1 contradicts it. The save skips this bag,
    // stores Second's, writes the file, and then reports failure and raises the quit flag.
    broken->catchBag()->counters[PUSSI_COUNTER_WEIGHT] = 1; // not the sum of its fish
    EXPECT_EQ(pollSave(0, 5), -1);
    EXPECT_EQ(records->fishAdded(), std::vector<std::string>{"Second/5/300"});
    EXPECT_EQ(records->races.count, 0); // Second has not qualified
    EXPECT_EQ(records->saves, 1);
    EXPECT_EQ(g_quitNow.load(), 1);
    EXPECT_NE(log.text().find("catch bag of Me failed its consistency check"), std::string::npos);
}

TEST_F(GameSave, AFileThatCannotBeWrittenIsAFailedSave) {
    records->saveResult = -1;
    EXPECT_EQ(pollSave(0, 0), -1);
    EXPECT_EQ(records->saves, 1);
    // A failed write is reported once and not retried, and unlike a damaged bag it does not raise
    // the quit flag.
    EXPECT_EQ(g_quitNow.load(), 0);
}

// Without its thread the save does not fall back to storing on the calling thread: it fails and
// leaves the records empty.
TEST_F(GameSave, ASaveWhoseThreadCannotStartReportsAFailure) {
    thread_task_set_start_failure(true);
    EXPECT_EQ(pollSave(0, 0), -1);
    EXPECT_TRUE(records->fishAdded().empty());
}

TEST_F(GameSave, RecordsDisabledStoresNothing) {
    records->addOldFish(3);
    g_game->recordsDisabled = 1;
    EXPECT_EQ(pollSave(3, 4), 100);
    // The old entry under key 3 is gone too, so the removal still takes place while Me's fish is
    // not stored.
    EXPECT_TRUE(records->fishAdded().empty());
}

// Two sets of records with different rules: the host's daily ones take qualified people, remote
// ones included, and this machine's own take its local player. The computer fisherman has
// qualified with the heaviest fish to show that neither set takes him.
TEST_F(GameSave, TheHostAddsCountingPeopleToItsDailyRecords) {
    FakeServer* server = new FakeServer();
    g_gameServer = server;
    FakeRecords daily;
    server->dailyRecords = &daily;
    Player* remote = g_game->findPlayerByName("Remote");
    remote->qualified = 1;
    add_fish(remote->person->bag, 3, 800, 20);
    Player* bot = g_game->findPlayerByName("Bot");
    bot->qualified = 1;
    add_fish(bot->person->bag, 3, 900, 30);
    std::snprintf(remote->person->teamName, 100, "Reds");
    EXPECT_EQ(pollSave(0, 9), 100);
    EXPECT_EQ(server->rotations, 1);
    // Labelled with the team, and sorted heaviest first.
    EXPECT_EQ(daily.fishAdded(), (std::vector<std::string>{"Remote [Reds]/0/800", "Me/0/500"}));
    EXPECT_EQ(daily.races.count, 0);
    EXPECT_EQ(daily.saves, 1);
    EXPECT_EQ(records->fishAdded(), std::vector<std::string>{"Me/9/500"});
    // The server's saving flag has to be down again once the save reports 100.
    EXPECT_EQ(server->saving.load(), 0);
    server->dailyRecords = nullptr;
}

} // namespace
