// The end of a game through the menus: the playing state's events and the
// answers of the network questions, the pause menu's test for a network game
// about to end, the standings stored into the host's cup copy, the cup and
// the challenge level, the client's catch-bag check, the rows of the
// standings table and the credits' scroll.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../netplay/host_test_support.h"
#include "../online/service_double.h"
#include "../ui/ui_test_util.h"
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/cups/cup_links.h"
#include "career/profiles/campaign_player.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "lake/lake.h"
#include "menus/frontend/end_screen.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/play_state.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "online/net_records_improvements.h"
#include "people/cup_bags.h"
#include "people/human.h"
#include "people/pussi.h"
#include "session/cup_race_game.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

namespace {

using namespace ui_test;

// A game whose clock gives the seconds of a script, one per update.
class ScriptedGame : public Game {
public:
    int update() override {
        const int value = at < seconds.size() ? seconds[at] : 0;
        ++at;
        return value;
    }
    std::vector<int> seconds;
    size_t at = 0;
};

class CountingServer : public GameServer {
public:
    void setGamePhase(int32_t phase) override { phases.push_back(phase); }
    void queueRecordReports() override { ++reportQueues; }
    int getRecordReportProgress(float* fraction) override {
        ++progressPolls;
        if (fraction) *fraction = progressPolls >= reportDoneAt ? 1.0f : 0.5f;
        return progressPolls >= reportDoneAt ? 1 : 0;
    }
    void announceHostRecordResult() override { ++announcements; }
    std::vector<int32_t> phases;
    int reportQueues = 0, progressPolls = 0, reportDoneAt = 5, announcements = 0;
    void sendPlayerClosedLake(int32_t index) override { closedLake.push_back(index); }
    void refreshLobby(int32_t) override { ++lobbyRefreshes; }
    std::vector<int32_t> closedLake;
    int lobbyRefreshes = 0;
};

class CountingClient : public GameClient {
public:
    void addNotice(const char* text) override { notices.push_back(text); }
    void sendFishBagError(pussi* own, pussi* host) override {
        ++bagReports;
        lastOwn = own;
        lastHost = host;
    }
    std::vector<std::string> notices;
    int bagReports = 0;
    pussi* lastOwn = nullptr;
    pussi* lastHost = nullptr;
};

// A cup of `races` races, the first `finished` of them finished, and one
// player per name (ids 1, 2 ...; the first is the local user).
void fill_cup(Cup* cup, int32_t races, int32_t finished, std::initializer_list<const char*> names) {
    for (int32_t r = 0; r < races; ++r)
        cup->addRace(3 + r, 1, 0, 9, 0, "Kivij\xe4rvi", "kivijarvi.dat", 1.0, 1, 0)->finished =
            r < finished ? 1 : 0;
    bool first = true;
    for (const char* n : names) {
        cup->addPlayer(n, 1, first, 5, 0, 0);
        first = false;
    }
}

// The race's record of every player: state word 0 of each (-1 unstored).
std::vector<int32_t> stored_states(Cup* cup, int32_t race) {
    std::vector<int32_t> out;
    for (CupPlayer* p : cup->players)
        out.push_back(p->result(race) ? p->result(race)->state[0] : -2);
    return out;
}

// The results' world: one game with participants, the fakes of host,
// client and cup put in place per test and removed afterwards.
class ResultsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        g_freeGameSessionHook = [] {
            delete g_game;
            g_game = nullptr;
        };
        // A client's table rebuilds the race from its cup copy, as the
        // program's hooks do it.
        savedBagOps_ = g_cupBagOps;
        savedRaceGames_ = g_cupRaceGames;
        g_cupBagOps = people_cup_bag_ops();
        g_cupRaceGames.create = cup_create_race_game;
        g_cupRaceGames.standings = cup_race_standings;
    }
    void TearDown() override {
        if (g_menuMachine) menu_states_free();
        delete g_game;
        g_game = nullptr;
        delete g_gameServer;
        g_gameServer = nullptr;
        delete g_gameClient;
        g_gameClient = nullptr;
        g_currentCup = nullptr;
        g_currentChallengeLevel = nullptr;
        g_ownHuman = nullptr;
        g_teamCaptainGame = 0;
        g_freeGameSessionHook = nullptr;
        g_cupResultsReview = 0;
        g_cupRaceGames = savedRaceGames_;
        g_cupBagOps = savedBagOps_;
        WidgetTest::TearDown();
    }
    const CupBagOps* savedBagOps_ = nullptr;
    CupRaceGames savedRaceGames_;

    // A participant on a human of the game with fish of the given weights
    // (species 5).
    Player* join(Game* game, const char* name, std::initializer_list<int32_t> weights,
                 int32_t control = HUMAN_CONTROL_COMPUTER) {
        auto* h = new human();
        std::snprintf(h->name, sizeof h->name, "%s", name);
        h->controlKind = control;
        for (int32_t w : weights)
            h->bag.add_catch(5, w, true);
        // Cup players are numbered from 1, in the order they join.
        Player* p = game->addHuman(h, static_cast<int32_t>(game->standings.count) + 1, nullptr);
        p->qualified = 1; // back at the start area in time
        return p;
    }

    Game* newGame(int32_t type) {
        delete g_game;
        g_game = new Game();
        g_game->setGameType(type, 0, 1);
        return g_game;
    }

    void startMachine(int32_t state) {
        menus_register_states();
        menu_states_create();
        g_menuMachine->currentIndex = state;
        g_menuMachine->currentState = g_menuStates[state];
        g_menuStates[state]->phase = State::PHASE_ENTER;
        menu_system_update();
    }

    // Steps until the machine leaves the current state (bounded); the state
    // it went to first.
    int32_t stepToNext() {
        const int32_t from = g_menuMachine->currentIndex;
        for (int i = 0; i < 5 && g_menuMachine->currentIndex == from; ++i)
            menu_system_update();
        return g_menuMachine->currentIndex;
    }

    // Steps with the clocks running (50 ms a frame) until the machine leaves
    // the current state, through its fade; the state it went to.
    int32_t runToNext(int frames = 200) {
        const int32_t from = g_menuMachine->currentIndex;
        for (int i = 0; i < frames && g_menuMachine->currentIndex == from; ++i) {
            clock += 50;
            set_time(clock);
            menu_system_update();
        }
        return g_menuMachine->currentIndex;
    }
    uint32_t clock = 0;

    // Asks the current state for another one and steps until it runs.
    void goTo(int32_t id) {
        g_menuMachine->currentState->goToState(id);
        for (int i = 0; i < 5 && g_menuMachine->currentIndex != id; ++i)
            menu_system_update();
        ASSERT_EQ(g_menuMachine->currentIndex, id);
    }
};

TEST_F(ResultsTest, GameOverReturnsByCupHostClientTeamCaptainOrSinglePlayer) {
    Cup someCup;
    struct Case {
        const char* name;
        bool cup, server, client, captain;
        int32_t expected;
    } cases[] = {
        {"cup wins over the network", true, true, false, false, MENU_CUP_RACE_LIST},
        {"host", false, true, true, false, MENU_LAN_SERVER_SELECT_PLAYERS},
        {"client", false, false, true, true, MENU_LAN_CLIENT_WAITING_GAME},
        {"team captain", false, false, false, true, MENU_TEAM_CAPTAIN_GAME},
        {"single player", false, false, false, false, MENU_SINGLE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_currentCup = c.cup ? &someCup : nullptr;
        g_gameServer = c.server ? new GameServer() : nullptr;
        g_gameClient = c.client ? new GameClient() : nullptr;
        g_teamCaptainGame = c.captain ? 1 : 0;
        EXPECT_EQ(play_results_return_state(), c.expected);
        delete g_gameServer;
        g_gameServer = nullptr;
        delete g_gameClient;
        g_gameClient = nullptr;
    }
}

TEST_F(ResultsTest, EventsWaitUntilThePlayingStateTakesThem) {
    startMachine(MENU_MAIN);
    menu_post_game_over();
    menu_system_update();
    menu_system_update();
    EXPECT_EQ(menu_events_queued(), 1); // the main menu takes no events
    goTo(MENU_PLAY);
    EXPECT_EQ(stepToNext(), MENU_RESULTS_START);
    EXPECT_EQ(menu_events_queued(), 0);
    EXPECT_EQ(g_resultsReturnState, MENU_SINGLE_PLAYER);
}

TEST_F(ResultsTest, PauseDropsPauseRequestsButKeepsOtherEvents) {
    newGame(1);
    startMachine(MENU_PAUSE);
    menu_post_pause();
    menu_post_host_game_ended();
    menu_post_pause();
    menu_system_update();
    menu_system_update();
    ASSERT_EQ(menu_events_queued(), 1);
    // Esc returns to the game, where the kept event is acted on: without a
    // server the hosted game's end leads to the main menu.
    key_queue_push(27, false);
    EXPECT_EQ(stepToNext(), MENU_PLAY);
    EXPECT_EQ(stepToNext(), MENU_MAIN);
    EXPECT_EQ(menu_events_queued(), 0);
}

TEST_F(ResultsTest, NetworkEventsPauseAskAndLeadOn) {
    struct Case {
        const char* name;
        int32_t event, title, timeout, okState;
        bool notice, clientKept;
    } cases[] = {
        // The host stopped the game: a notice, an OK question that times
        // out, the waiting screen next with the client kept.
        {"host stopped", MENU_EVENT_CLIENT_LEFT_GAME, 248, 15999, MENU_LAN_CLIENT_WAITING_GAME,
         true, true},
        // The connection is lost: no time-out, the host selection next, and
        // the answer ends the client too.
        {"connection lost", MENU_EVENT_CONNECTION_ENDED, 202, -1, MENU_LAN_CLIENT_SELECT_HOST,
         false, false},
    };
    startMachine(MENU_PLAY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* client = new CountingClient();
        g_gameClient = client;
        newGame(1);
        goTo(MENU_PLAY);
        menu_post_event(c.event);
        EXPECT_EQ(stepToNext(), MENU_QUESTION);
        EXPECT_EQ(question_texts[0], get_text(c.title));
        EXPECT_EQ(question_timeout, c.timeout);
        EXPECT_EQ(question_ok_state, c.okState);
        ASSERT_NE(question_callback, nullptr);
        EXPECT_EQ(client->notices.size(), c.notice ? 1u : 0u);
        EXPECT_EQ(g_fixedStepMode, 1);
        // OK answers: the game is freed and the network screen follows.
        key_queue_push(13, false);
        EXPECT_EQ(stepToNext(), c.okState);
        EXPECT_EQ(g_game, nullptr);
        EXPECT_EQ(g_gameClient != nullptr, c.clientKept);
        EXPECT_EQ(g_fixedStepMode, 0);
        delete g_gameClient;
        g_gameClient = nullptr;
    }
}

TEST_F(ResultsTest, HostedGameEndedGoesToThePlayersOrWithoutServerToTheMainMenu) {
    startMachine(MENU_PLAY);
    auto* server = new CountingServer();
    g_gameServer = server;
    newGame(1);
    menu_post_event(MENU_EVENT_HOSTED_GAME_ENDED);
    EXPECT_EQ(stepToNext(), MENU_LAN_SERVER_SELECT_PLAYERS);
    EXPECT_EQ(server->closedLake, std::vector<int32_t>{-1});

    delete g_gameServer;
    g_gameServer = nullptr;
    menu_states_free();
    startMachine(MENU_PLAY);
    menu_post_event(MENU_EVENT_HOSTED_GAME_ENDED);
    EXPECT_EQ(stepToNext(), MENU_MAIN);
}

TEST_F(ResultsTest, AnswerStoresOnlyTheClientsBlockWithFishInTheOwnBag) {
    // The answer's store goes to the records with the block when the own
    // human holds fish; an empty bag hands over none. The records keep no
    // file here: what is checked is that the session ends either way.
    for (bool fish : {false, true}) {
        SCOPED_TRACE(fish ? "fish" : "empty bag");
        auto* client = new CountingClient();
        client->recordsBlock = 77;
        g_gameClient = client;
        Game* game = newGame(1);
        Player* own = join(game, "Me", {}, HUMAN_CONTROL_LOCAL);
        g_ownHuman = own->person;
        if (fish) g_ownHuman->bag.add_catch(5, 500, true);
        question_answer_host_stopped();
        EXPECT_EQ(g_game, nullptr);
        EXPECT_EQ(g_gameClient, client);
        g_ownHuman = nullptr;
        delete g_gameClient;
        g_gameClient = nullptr;
    }
}

TEST_F(ResultsTest, PauseNoticesANetworkGameAboutToEndOnce) {
    auto* game = new ScriptedGame();
    game->seconds = {10, 5, 3, 2, 1, 0};
    g_game = game;
    EXPECT_FALSE(pause_game_ending_soon()) << "a single-player game never closes the pause";
    EXPECT_EQ(game->at, 0u);
    g_gameClient = new GameClient();
    pause_game_ending_reset();
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i)
        seen.push_back(pause_game_ending_soon());
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, false, false}));
    // A pause opened with two seconds left (first value seen) does not close.
    game->seconds = {2, 1};
    game->at = 0;
    pause_game_ending_reset();
    EXPECT_FALSE(pause_game_ending_soon());
    EXPECT_FALSE(pause_game_ending_soon());
}

TEST_F(ResultsTest, PracticeQualifiesEveryoneAndTheHostStoresEachResult) {
    Game* game = newGame(0);
    join(game, "A", {});
    join(game, "B", {300, 200});
    results_compute_and_store();
    for (ListNode* n = game->standings.head->next; n != game->standings.tail; n = n->next)
        EXPECT_EQ(static_cast<Player*>(n->item)->qualified, 1);

    Cup hostCup;
    fill_cup(&hostCup, 3, 2, {"A", "B"});
    auto* server = new CountingServer();
    server->cup = &hostCup;
    g_gameServer = server;
    game = newGame(1);
    join(game, "A", {});
    join(game, "B", {300, 200});
    results_compute_and_store();
    // Each result went into the race being played, with its bag.
    EXPECT_EQ(stored_states(&hostCup, 2), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(stored_states(&hostCup, 1), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(hostCup.players[1]->result(2)->bags[0]->counters[PUSSI_COUNTER_FISH], 2);
    EXPECT_EQ(server->lobbyRefreshes, 1);
    // Nothing of a host's game finishes a race or hands out prizes.
    EXPECT_EQ(hostCup.countFinishedRaces(), 2);
    g_gameServer = nullptr;
    delete server;
}

TEST_F(ResultsTest, CupPrizesGoToComputerPlayersAheadAndWaitForTheLocalWinner) {
    struct Case {
        const char* name;
        std::vector<int32_t> order; // the local player's fish weight against two others
        int32_t localWeight;
        bool expectWon;
        int32_t activeAfter; // active place prizes after the store
    } cases[] = {
        // Prizes for places 1 and 2: a local winner keeps both for the
        // prize screen; a local third sees both taken and nothing waits.
        {"local first", {}, 900, true, 2},
        {"local third", {}, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cup someCup;
        fill_cup(&someCup, 3, 0, {"Me", "Cpu1", "Cpu2"});
        CupRace* race = someCup.race(0);
        race->prizes[0].firstPlacing = race->prizes[0].lastPlacing = 1;
        race->prizes[1].firstPlacing = race->prizes[1].lastPlacing = 2;
        race->prizeCount = 2;
        someCup.changed = 0;
        g_currentCup = &someCup;
        Game* game = newGame(1);
        join(game, "Me", {c.localWeight}, HUMAN_CONTROL_LOCAL);
        join(game, "Cpu1", {500});
        join(game, "Cpu2", {400});
        results_compute_and_store();
        EXPECT_EQ(stored_states(&someCup, 0), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(race->prizes[0].active + race->prizes[1].active, c.activeAfter);
        EXPECT_EQ(race->finished, 1);
        // A won prize waits for the prize screen; otherwise the next race's
        // prizes are drawn at once.
        EXPECT_EQ(race->prizesHandedOut, c.expectWon ? 0 : 1);
        EXPECT_EQ(someCup.race(1)->prizeCount > 0, !c.expectWon);
        // Everyone has the cup's tackle again.
        for (CupPlayer* p : someCup.players)
            EXPECT_EQ(p->rods[0], 1);
        EXPECT_EQ(someCup.changed, 1);
        g_currentCup = nullptr;
    }
}

TEST_F(ResultsTest, ChallengePlacingAndGoalSets) {
    EXPECT_EQ(results_challenge_placing(0), 256);
    EXPECT_EQ(results_challenge_placing(1), 1);
    EXPECT_EQ(results_challenge_placing(3), 3);
    EXPECT_EQ(results_challenge_placing(4), 256);

    ChallengeLevel level;
    level.bestPlacing = 256;
    // Set 0 has its single goal met, set 1 not, set 2 was complete already.
    level.goalSets[0].goalCount = 1;
    level.goalSets[0].goals[0].kind = 3;
    level.goalSets[0].goals[0].done = 1;
    level.goalSets[1].goalCount = 1;
    level.goalSets[1].goals[0].kind = 3;
    level.goalSets[2].achieved = 1;
    g_currentChallengeLevel = &level;
    Cup someCup;
    fill_cup(&someCup, 2, 0, {"Me", "Cpu"});
    g_currentCup = &someCup;
    Game* game = newGame(1);
    join(game, "Me", {900}, HUMAN_CONTROL_LOCAL);
    join(game, "Cpu", {500});
    results_compute_and_store();
    g_currentCup = nullptr;
    EXPECT_EQ(level.bestPlacing, 1);
    EXPECT_EQ(level.changed, 1);
    EXPECT_EQ(level.goalSets[0].achieved, 1);
    EXPECT_EQ(level.goalSets[0].newlyAchieved, 1);
    EXPECT_EQ(level.goalSets[1].achieved, 0);
    EXPECT_EQ(level.goalSets[2].newlyAchieved, 0);
    // A challenge in a cup stores nothing into the cup.
    EXPECT_EQ(stored_states(&someCup, 0), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(someCup.countFinishedRaces(), 0);
}

TEST_F(ResultsTest, ClientReportsADifferentBagOncePerResults) {
    auto* client = new CountingClient();
    g_gameClient = client;
    struct Case {
        const char* name;
        int32_t type;
        std::initializer_list<int32_t> own, host;
        bool hostQualifies;
        int reports;
    } cases[] = {
        {"same bags", 1, {400, 300}, {400, 300}, true, 0},
        {"another weight", 1, {400, 300}, {400, 301}, true, 1},
        {"a fish missing", 1, {400, 300}, {400}, true, 1},
        {"host counts it not qualified", 1, {400}, {900}, false, 0},
        {"area game", 28, {400}, {900}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->bagReports = 0;
        Game own, host;
        own.setGameType(c.type, 0, 1);
        host.setGameType(c.type, 0, 1);
        Player* mine = join(&own, "Me", c.own, HUMAN_CONTROL_LOCAL);
        mine->qualified = 1;
        join(&host, "Other", {100})->qualified = 1;
        Player* record = join(&host, "Me", c.host);
        record->qualified = c.hostQualifies ? 1 : 0;
        EXPECT_EQ(results_client_bag_check(&host, &own, "Me"), c.reports);
        EXPECT_EQ(client->bagReports, c.reports);
        if (c.reports) {
            EXPECT_EQ(client->lastOwn, mine->catchBag());
            EXPECT_EQ(client->lastHost, record->catchBag());
        }
        // The own entry takes the host's qualification.
        EXPECT_EQ(mine->qualified, c.hostQualifies ? 1 : 0);
    }
}

TEST_F(ResultsTest, RowTextsByPlaceQualificationCupAndView) {
    Game* game = newGame(1);
    Player* p = join(game, "Pekka", {});
    struct Case {
        const char* name;
        int32_t place;
        uint8_t qualified;
        int32_t biggest, points;
        bool inCup, teamCup, teamView;
        const char* placeText;
        std::string fourth;
        int32_t fourthX;
    } cases[] = {
        {"no place", 0, 1, 0, 0, false, false, false, "-", " ", 490},
        {"disqualified", 4, 0, 0, 0, false, false, false, "4.", get_text(1283), 490},
        {"biggest fish", 1, 1, 1, 0, false, false, false, "1.", get_text(1284), 490},
        {"cup points", 2, 1, 0, 12, true, false, false, "2.", std::string("12 ") + get_text(1447),
         510},
        {"cup without points", 2, 1, 0, 0, true, false, false, "2.", " ", 510},
        {"team cup showing players", 2, 1, 0, 12, true, true, false, "2.", " ", 510},
        {"cup disqualified", 2, 0, 0, 12, true, false, false, "2.", get_text(1283), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->place = c.place;
        p->qualified = c.qualified;
        p->countAll = 0;
        p->biggestFish = c.biggest;
        p->points = c.points;
        p->bonusPoints = 0;
        p->score = 1234;
        const ResultsRowTexts row =
            results_row_texts(p, 1, RESULT_GRAMS, c.inCup, c.teamCup, c.teamView, nullptr, 380);
        EXPECT_EQ(row.place, c.placeText);
        EXPECT_EQ(row.fourth, c.fourth);
        EXPECT_EQ(row.fourthX, c.fourthX);
        EXPECT_EQ(row.name, "Pekka");
        EXPECT_EQ(row.score, std::string("1234 ") + score_unit_text(RESULT_GRAMS, 1234));
    }
    // Practice never marks the biggest fish.
    p->place = 1;
    p->qualified = 1;
    p->biggestFish = 1;
    EXPECT_EQ(results_row_texts(p, 0, RESULT_GRAMS, false, false, false, nullptr, 380).fourth, " ");
}

TEST_F(ResultsTest, LongNamesAreCutWithADotToFitBesideTheScore) {
    // The test font is 8 pixels a glyph: 10 characters fit 80 pixels.
    EXPECT_EQ(results_fit_text("Short", &testFont, 80), "Short");
    // Cut one character at a time: the longest prefix with its dot that fits.
    const std::string cut = results_fit_text("Longer than ten", &testFont, 80);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut.back(), '.');
    EXPECT_EQ(std::string("Longer than ten").rfind(cut.substr(0, cut.size() - 1), 0), 0u);
    EXPECT_LE(testFont.text_width(cut.c_str()), 80);
    const std::string longer = std::string("Longer than ten").substr(0, cut.size()) + ".";
    EXPECT_GT(testFont.text_width(longer.c_str()), 80);
    EXPECT_EQ(results_fit_text("Anything", &testFont, 0), ".");
    Game* game = newGame(1);
    Player* p = join(game, "Matti Meikalainen", {});
    p->score = 12;
    // 380 pixels less the score's width leave room for the name.
    const ResultsRowTexts row =
        results_row_texts(p, 1, RESULT_GRAMS, false, false, false, &testFont, 120);
    EXPECT_LE(testFont.text_width(row.name.c_str()) + testFont.text_width(row.score.c_str()), 120);
    EXPECT_EQ(row.name.back(), '.');
}

TEST_F(ResultsTest, LeavingTheTableGoesByReviewChallengeCupOrReturnState) {
    ChallengeLevel level;
    struct Case {
        const char* name;
        bool review, challenge, cupCurrent;
        int32_t finished;
        bool pending;
        int32_t expected;
        bool gameKept;
    } cases[] = {
        {"single game", false, false, false, 0, false, MENU_SINGLE_PLAYER, false},
        {"challenge level", false, true, false, 0, false, MENU_CHALLENGE_RESULT, false},
        {"cup with races left", false, false, true, 1, false, MENU_SINGLE_PLAYER, false},
        // The prize screen has no prize it can show: it frees the game at once.
        {"cup prizes waiting", false, false, true, 1, true, MENU_RESULTS_OWN_PRIZES, false},
        {"last cup race played", false, false, true, 2, false, MENU_RESULTS_CUP_FINISHED, true},
        {"review of a cup race", true, false, true, 1, false, MENU_CUP_RACE_LIST, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cup someCup;
        fill_cup(&someCup, 3, c.finished, {"Me", "Cpu"});
        // A prize for the winner waits for the prize screen.
        if (c.pending) someCup.race(c.finished)->prizeCount = 1;
        someCup.race(c.finished)->prizes[0].firstPlacing = 1;
        someCup.race(c.finished)->prizes[0].lastPlacing = 1;
        someCup.race(c.finished)->prizes[0].index = 16; // no lure of a group
        g_currentCup = c.cupCurrent ? &someCup : nullptr;
        g_currentChallengeLevel = c.challenge ? &level : nullptr;
        g_cupResultsReview = c.review ? 1 : 0;
        g_resultsReturnState = c.review ? MENU_CUP_RACE_LIST : MENU_SINGLE_PLAYER;
        g_resultsReady = 0;
        Game* game = newGame(1);
        join(game, "Me", {700}, HUMAN_CONTROL_LOCAL);
        join(game, "Cpu", {500});
        startMachine(MENU_RESULTS_TOTAL);
        EXPECT_EQ(g_resultsReady, 1);
        ASSERT_NE(results_table_column(1), nullptr);
        EXPECT_EQ(results_table_column(1)->item_count(), 2);
        // A review stores nothing; a game's first entry stores its results.
        EXPECT_EQ(stored_states(&someCup, c.finished)[0] == -1,
                  c.review || !c.cupCurrent || c.challenge);
        key_queue_push(27, false);
        EXPECT_EQ(stepToNext(), c.expected);
        EXPECT_EQ(g_game != nullptr, c.gameKept);
        EXPECT_EQ(g_resultsReady, 0);
        EXPECT_EQ(results_table_column(1), nullptr);
        key_queue_clear();
        menu_states_free();
        delete g_game;
        g_game = nullptr;
    }
    g_cupResultsReview = 0;
}

TEST_F(ResultsTest, TheTeamToggleRebuildsTheTableButKeepsTheStandings) {
    g_resultsReady = 0;
    Game* game = newGame(1);
    game->teamCaptain = 1; // the standings list teams first
    const struct {
        const char* name;
        const char* team;
        int32_t weight;
    } members[] = {{"Me", "Hauki", 700}, {"Pal", "Hauki", 300}, {"Cpu", "Ahven", 500}};
    for (const auto& m : members) {
        Player* p =
            join(game, m.name, {m.weight},
                 std::strcmp(m.name, "Me") == 0 ? HUMAN_CONTROL_LOCAL : HUMAN_CONTROL_COMPUTER);
        std::snprintf(p->person->teamName, sizeof p->person->teamName, "%s", m.team);
    }
    startMachine(MENU_RESULTS_TOTAL);
    ASSERT_TRUE(game_has_team_play());
    EXPECT_EQ(g_resultsTeamView, 1);
    ASSERT_NE(results_table_column(1), nullptr);
    EXPECT_EQ(results_table_column(1)->item_count(), 2); // two teams
    EXPECT_STREQ(static_cast<fontitem*>(results_table_column(1)->get_item(0))->text, "Hauki");
    // A score changed after the store shows only if nothing recomputes it.
    static_cast<Player*>(game->standings.itemAt(0))->score = 4242;

    ASSERT_NE(g_currentMenu, nullptr);
    menuitem* box = g_currentMenu->get_item(1);
    ASSERT_NE(box, nullptr);
    const int32_t x = box->absX + box->width() / 2, y = box->absY + box->height() / 2;
    hover(x, y);
    menu_system_update();
    press(x, y);
    menu_system_update();
    release(x, y);
    menu_system_update();
    hover(x, y);
    for (int i = 0;
         i < 5 && (!results_table_column(1) || results_table_column(1)->item_count() != 3); ++i)
        menu_system_update();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_RESULTS_TOTAL);
    EXPECT_EQ(g_resultsTeamView, 0);
    ASSERT_NE(results_table_column(1), nullptr);
    ASSERT_EQ(results_table_column(1)->item_count(), 3);
    EXPECT_STREQ(static_cast<fontitem*>(results_table_column(1)->get_item(0))->text, "[Hauki] Me");
    EXPECT_EQ(std::string(static_cast<fontitem*>(results_table_column(2)->get_item(0))->text)
                  .rfind("4242 ", 0),
              0u);
    menu_states_free();
}

TEST_F(ResultsTest, AnAutomaticHostsTableContinuesAfterTenSeconds) {
    Settings settings;
    Settings* savedSettings = g_settings;
    g_settings = &settings;
    settings.AutomaticHost = 1;
    auto* server = new CountingServer();
    g_gameServer = server;
    g_resultsReturnState = MENU_LAN_SERVER_SELECT_PLAYERS;
    g_resultsReady = 0;
    Game* game = newGame(1);
    join(game, "Host", {700}, HUMAN_CONTROL_LOCAL);
    startMachine(MENU_RESULTS_TOTAL);
    set_time(100);
    menu_system_update();
    EXPECT_GE(g_resultsCountdown, 9);
    EXPECT_LE(g_resultsCountdown, 10);
    set_time(9000);
    menu_system_update();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_RESULTS_TOTAL);
    EXPECT_LE(g_resultsCountdown, 2);
    set_time(10200);
    EXPECT_EQ(stepToNext(), MENU_LAN_SERVER_SELECT_PLAYERS);
    EXPECT_EQ(g_game, nullptr);
    // Without AutomaticHost the table waits.
    settings.AutomaticHost = 0;
    menu_states_free();
    g_resultsReady = 0;
    game = newGame(1);
    join(game, "Host", {700}, HUMAN_CONTROL_LOCAL);
    startMachine(MENU_RESULTS_TOTAL);
    set_time(30000);
    menu_system_update();
    set_time(60000);
    menu_system_update();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_RESULTS_TOTAL);
    EXPECT_EQ(g_resultsCountdown, -1);
    menu_states_free();
    g_settings = savedSettings;
}

TEST_F(ResultsTest, AClientsTableWaitsTwentySecondsOfAStillPointer) {
    g_gameClient = new GameClient();
    g_resultsReturnState = MENU_LAN_CLIENT_WAITING_GAME;
    g_resultsReady = 0;
    Game* game = newGame(1);
    join(game, "Me", {700}, HUMAN_CONTROL_LOCAL);
    hover(100, 100);
    startMachine(MENU_RESULTS_TOTAL);
    set_time(1000);
    menu_system_update(); // the countdown starts: 20 s from about now
    set_time(15000);
    hover(300, 300); // moved after more than 2 s: the countdown starts again
    menu_system_update();
    menu_system_update();
    set_time(30000);
    menu_system_update();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_RESULTS_TOTAL) << "restarted at 15 s";
    set_time(36000);
    EXPECT_EQ(stepToNext(), MENU_LAN_CLIENT_WAITING_GAME);
    menu_states_free();
}

TEST_F(ResultsTest, EasyCupsStoreNothingAndEscWaitsForTheSave) {
    Cup someCup;
    fill_cup(&someCup, 2, 0, {"Me"});
    g_currentCup = &someCup;
    someCup.difficulty = 0; // easy
    g_resultsReturnState = MENU_CUP_RACE_LIST;
    Game* game = newGame(1);
    join(game, "Me", {700}, HUMAN_CONTROL_LOCAL);
    startMachine(MENU_RESULTS_START);
    // Easy: no save runs; Esc passes on at once.
    key_queue_push(27, false);
    EXPECT_EQ(runToNext(), MENU_RESULTS_TOTAL);
    EXPECT_EQ(game->saveTask, nullptr);
    menu_states_free();
    key_queue_clear();

    // Medium: the save runs first; the screen passes on once it is done.
    someCup.difficulty = 1;
    game = newGame(1);
    join(game, "Me", {700}, HUMAN_CONTROL_LOCAL);
    startMachine(MENU_RESULTS_START);
    EXPECT_NE(game->saveTask, nullptr);
    EXPECT_EQ(runToNext(), MENU_RESULTS_TOTAL);
    menu_states_free();
}

TEST_F(ResultsTest, PauseQuitsByGameTypeCupOrTheEndOfANetworkGame) {
    Cup someCup;
    struct Case {
        const char* name;
        int32_t type;
        bool cupCurrent, client;
        int key;
        int32_t expected;
        bool gameFreed;
    } cases[] = {
        {"practice quits straight to the results", 0, false, false, 'u', MENU_RESULTS_START, false},
        {"a competition saves and ends", 1, false, false, 'U', MENU_SINGLE_PLAYER, true},
        {"a cup race runs to its end", 1, true, false, 'u', MENU_RACE_RUNNING_TO_END, false},
        {"Esc goes back to the game", 1, false, false, 27, MENU_PLAY, false},
        {"a network game about to end closes the pause", 1, false, true, 0, MENU_PLAY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_currentCup = c.cupCurrent ? &someCup : nullptr;
        g_gameClient = c.client ? new GameClient() : nullptr;
        auto* game = new ScriptedGame();
        game->seconds = {10, 5, 3, 2, 1, 1, 1, 1};
        game->setGameType(c.type, 0, 1);
        delete g_game;
        g_game = game;
        join(game, "Me", {700}, HUMAN_CONTROL_LOCAL);
        pause_game_ending_reset();
        startMachine(MENU_PAUSE);
        if (c.key) key_queue_push(c.key, false);
        int32_t at = MENU_PAUSE;
        for (int i = 0; i < 100 && at == MENU_PAUSE; ++i)
            at = runToNext(1);
        EXPECT_EQ(at, c.expected);
        EXPECT_EQ(g_game == nullptr, c.gameFreed);
        key_queue_clear();
        menu_states_free();
        delete g_gameClient;
        g_gameClient = nullptr;
    }
    g_currentCup = nullptr;
}

TEST_F(ResultsTest, ATrustedHostReportsToTheRecordsServiceBeforeTheTable) {
    CampaignPlayer profile;
    profile.recordsHost = 1;
    profile.trusted = 1;
    profile.accountState = ACCOUNT_SIGNED_IN;
    CampaignPlayer* savedProfile = g_currentCampaignPlayer;
    auto* server = new CountingServer();
    g_gameServer = server;
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        server->progressPolls = 0;
        server->announcements = 0;
        g_currentCampaignPlayer = trusted ? &profile : nullptr;
        Game* game = newGame(1);
        join(game, "Host", {700}, HUMAN_CONTROL_LOCAL);
        startMachine(MENU_RESULTS_START);
        EXPECT_EQ(server->phases.back(), 0) << "back to the lobby";
        EXPECT_GE(server->reportQueues, 1);
        EXPECT_EQ(runToNext(), MENU_RESULTS_TOTAL);
        EXPECT_EQ(server->announcements, trusted ? 1 : 0);
        EXPECT_EQ(server->progressPolls >= server->reportDoneAt, trusted);
        menu_states_free();
    }
    g_currentCampaignPlayer = savedProfile;
}

// A real host behind the results screen, its hosting player a signed-in
// trusted records host: the screen queues the report, the host's update
// (stepped by the screen) sends it to the service double, the screen waits
// for it and then the host's HUD lists the player's improvements.
TEST_F(ResultsTest, AHostedGamesReportGoesOutWhileTheResultsScreenWaits) {
    ServiceDouble service("ok", 1.0, {"--account", "isanta@example.org,isannan-pala,Isanta"});
    ASSERT_GT(service.port, 0);
    std::snprintf(g_settings->services.netRecordsHost, SERVICE_TEXT_SIZE, "127.0.0.1");
    g_settings->services.netRecordsPort = service.port;
    CampaignPlayer profile(false);
    profile.setName("Isanta");
    profile.setMail("isanta@example.org");
    profile.accountPassword = "isannan-pala";
    profile.accountState = ACCOUNT_SIGNED_IN;
    profile.recordsHost = 1;
    profile.trusted = 1;
    CampaignPlayer* savedProfile = g_currentCampaignPlayer;
    g_currentCampaignPlayer = &profile;
    TempLog log;
    auto* host = new TestHost(log.folder);
    ASSERT_TRUE(host->startAndWait());
    host->addLocalPlayer(CLIENT_KIND_HOST, "Isanta", 0, true, "");
    g_gameServer = host;
    Game* game = newGame(1);
    join(game, "Isanta", {700}, HUMAN_CONTROL_LOCAL);
    auto hud = std::make_unique<GameHud>();
    game->hud = hud.get();
    auto* savedLake = g_lake;
    lake lk("", nullptr, nullptr, nullptr, 0);
    std::snprintf(lk.stringsFi.name, sizeof lk.stringsFi.name, "Kivij\xe4rvi");
    g_lake = &lk;

    startMachine(MENU_RESULTS_START);
    // The exchange runs in real time while the screen's clock runs.
    EXPECT_TRUE(wait_until(
        [&] {
            clock += 50;
            set_time(clock);
            menu_system_update();
            return g_menuMachine->currentIndex == MENU_RESULTS_TOTAL;
        },
        8000));
    EXPECT_EQ(service.count("login_init"), 1u);
    EXPECT_EQ(service.count("rec"), 1u);
    const NetRecordsImprovements* own = host->getHostImprovements();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->fish.size(), 1u);
    EXPECT_EQ(own->fish[0].newValue, 700);
    bool listed = false;
    for (const auto& line : hud->chatPaneView->lines)
        listed = listed || line->text == "700 g - " + std::string(get_text(998)) + " 1.";
    EXPECT_TRUE(listed) << "the host's HUD lists the improvement";
    menu_states_free();
    game->hud = nullptr;
    g_lake = savedLake;
    g_currentCampaignPlayer = savedProfile;
    // The host goes before its folder does.
    delete g_gameServer;
    g_gameServer = nullptr;
}

TEST_F(ResultsTest, AClientShowsTheHostsRecordAndSavesItsOwnCatches) {
    // The client owns the cup copy it holds.
    auto* held = new Cup;
    Cup& copy = *held;
    fill_cup(&copy, 3, 2, {"Other", "Me"});
    copy.players[0]->humanPlayer = 1; // the host's own player
    copy.players[1]->humanPlayer = 0;
    // The host's record of race 2: it missed one of the own fish.
    CupRaceResult* mineThere = copy.players[1]->result(2);
    mineThere->state[0] = 0;
    mineThere->bags[0]->add_catch(5, 700, true);
    copy.players[0]->result(2)->state[0] = 0;
    copy.players[0]->result(2)->bags[0]->add_catch(5, 100, true);
    auto* client = new CountingClient();
    client->cup = held;
    g_gameClient = client;
    Game* own = newGame(1);
    Player* mine = join(own, "Me", {700, 300}, HUMAN_CONTROL_LOCAL);
    g_ownHuman = mine->person;
    startMachine(MENU_RESULTS_START);
    // The table shows the game rebuilt from the copy's race 2.
    ASSERT_NE(g_game, own);
    ASSERT_NE(g_game, nullptr);
    Game* rebuilt = g_game;
    Player* there = rebuilt->findPlayerByCupIndex(copy.players[1]->id);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->catchBag(), mineThere->bags[0]);
    EXPECT_EQ(g_resultsOwnGame, own);
    // Only the own name keeps the human flag in the copy.
    EXPECT_EQ(copy.players[0]->humanPlayer, 0);
    EXPECT_EQ(copy.players[1]->humanPlayer, 1);
    EXPECT_EQ(client->bagReports, 1);
    EXPECT_EQ(client->lastOwn, mine->catchBag());
    EXPECT_EQ(runToNext(), MENU_RESULTS_TOTAL);
    // The own game went with its save; the table shows the host's record.
    EXPECT_EQ(g_resultsOwnGame, nullptr);
    EXPECT_EQ(g_game, rebuilt);
    EXPECT_EQ(client->bagReports, 1) << "one report per results";
    g_ownHuman = nullptr;
    menu_states_free();
    delete g_game;
    g_game = nullptr;
    g_gameClient = nullptr;
    delete client;
}

TEST_F(ResultsTest, TheEndScreenLeavesOnATapButNotAfterALongPress) {
    startMachine(MENU_END_SCREEN);
    runToNext(3);
    ASSERT_EQ(g_menuMachine->currentIndex, MENU_END_SCREEN);
    // Held for 600 ms without moving: the credits stop, the screen stays.
    g_leftPressTime = clock;
    press(300, 300);
    runToNext(1);
    hold(300, 300);
    runToNext(12);
    g_dragDistance = 2.0f;
    release(300, 300);
    runToNext(1);
    hover(300, 300);
    runToNext(2);
    EXPECT_EQ(g_menuStates[MENU_END_SCREEN]->nextState, -1);
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_END_SCREEN);
    // A short tap leaves for the quit state.
    g_leftPressTime = clock;
    press(300, 300);
    runToNext(1);
    release(300, 300);
    runToNext(1);
    EXPECT_EQ(g_menuStates[MENU_END_SCREEN]->nextState, MENU_QUIT) << "a tap ends the credits";
    hover(300, 300);
    EXPECT_EQ(runToNext(60), MENU_QUIT);
    menu_states_free();
}

// Left alone, the credits scroll up a pixel a frame until their last line
// has gone over the top, and then the end screen ends by itself.
TEST_F(ResultsTest, TheEndScreenEndsByItselfOnceTheCreditsHaveScrolledOut) {
    startMachine(MENU_END_SCREEN);
    runToNext(3);
    ASSERT_EQ(g_menuMachine->currentIndex, MENU_END_SCREEN);
    int frames = 0;
    while (frames < 20000 && g_menuStates[MENU_END_SCREEN]->nextState != MENU_QUIT) {
        clock += 50;
        set_time(clock);
        menu_system_update();
        ++frames;
    }
    EXPECT_EQ(g_menuStates[MENU_END_SCREEN]->nextState, MENU_QUIT) << "the credits end";
    // Not before every line has passed: the block is taller than the screen.
    EXPECT_GT(frames, settings_screen_height() + 1000);
    // At that point the block's end has just gone over the top.
    EXPECT_FALSE(end_screen_credits_draw(0, settings_screen_height() - frames + 60));
    menu_states_free();
}

TEST(EndScreenScroll, TicksLongPressFlickAndNeverAboveTheStart) {
    Timer timer;
    Timer* saved = g_gameTimer;
    g_gameTimer = &timer;
    timer.update(0);
    EndScreenScroll s;
    // Not held: one pixel up every 9 ms tick.
    end_screen_scroll_step(&s, false, false, 0, 0, 0, 0, 10);
    end_screen_scroll_step(&s, false, false, 0, 0, 0, 0, 15); // too soon
    end_screen_scroll_step(&s, false, false, 0, 0, 0, 0, 20);
    EXPECT_EQ(s.offset, -2);
    // Dragged down past the start: it stops at 0.
    end_screen_scroll_step(&s, true, false, 10, 0, 100, 0, 30);
    end_screen_scroll_step(&s, true, false, 20, 60, 160, 0, 40);
    EXPECT_EQ(s.offset, 0);
    // Dragged up.
    end_screen_scroll_step(&s, true, false, 30, 120, 60, 0, 50);
    EXPECT_EQ(s.offset, -100);
    // A flick upwards at -400 px/s gives -600 hundredths a tick, slowing to 0.
    end_screen_scroll_step(&s, false, true, 40, 120, 60, -400.0f, 60);
    EXPECT_EQ(s.speed, -600);
    const int32_t afterFlick = s.offset;
    timer.update(70);
    end_screen_scroll_step(&s, false, false, 0, 0, 60, 0, 70);
    EXPECT_LT(s.offset, afterFlick - 4) << "the flick moves several pixels a tick";
    // Past the second the speed is 0 and the tick's pixel is back.
    timer.update(1200);
    end_screen_scroll_step(&s, false, false, 0, 0, 60, 0, 1200);
    EXPECT_EQ(s.speed, 0);
    const int32_t steady = s.offset;
    end_screen_scroll_step(&s, false, false, 0, 0, 60, 0, 1210);
    EXPECT_EQ(s.offset, steady - 1);
    // A long still press stops a running flick.
    end_screen_scroll_step(&s, false, true, 40, 0, 60, -400.0f, 1220);
    end_screen_scroll_step(&s, true, false, 600, 3, 60, 0, 1230);
    EXPECT_EQ(s.speed, 0);
    EXPECT_EQ(s.speedTimer, 0u);
    g_gameTimer = saved;
}

} // namespace
