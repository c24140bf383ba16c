// The cup's own results screens through the menu machine: the prize pick
// after a race (lure and other prizes, nothing to show, bad prizes), the
// cup's final screen by placing, cup type and difficulty with the hard
// level opened once, the place suffixes, and a race ended early played out
// to its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "../ui/ui_test_util.h"
#include "career/career_game_data.h"
#include "career/cups/cup.h"
#include "career/cups/cup_links.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "cup_participants.h"
#include "menus/cups/cup_race_screens.h"
#include "menus/cups/cup_screen_parts.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/menus_register.h"
#include "menus/results/cup_results_screens.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "people/cup_bags.h"
#include "people/human.h"
#include "people/pussi.h"
#include "session/cup_race_game.h"
#include "session/game.h"
#include "session/player.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

namespace {

using namespace ui_test;

// A game whose clock reports a fixed number of seconds left.
class StillGame : public Game {
public:
    // Returns the number the test chose and never counts it down, so a run through the race-to-end
    // screen can only finish by its own step count, not because this clock ran out.
    int update() override {
        ++updates;
        return secondsLeft;
    }
    int secondsLeft = 0;
    int updates = 0;
};

class CupResultsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        career_register_game_data();
        texts_.fillTexts();
        savedTexts_ = g_textTable;
        g_textTable = &texts_;
        savedSettings_ = g_settings;
        g_settings = settings_ = new Settings();
        texts_.language = 1; // English
        g_cupBagOps = people_cup_bag_ops();
        g_cupRaceGames.create = cup_create_race_game;
        g_cupRaceGames.standings = cup_race_standings;
        // Frees and clears the global in one go, so a test can tell by a null g_game that a screen
        // ended the session, and the later delete in TearDown acts on null.
        g_freeGameSessionHook = [] {
            delete g_game;
            g_game = nullptr;
        };
        menus_register_states();
        menu_states_create();
        hover(-100, -100);
    }
    void TearDown() override {
        // The states go first, while the game, the cup pointer, the settings and the text table
        // are still in place.
        menu_states_free();
        delete g_game;
        g_game = nullptr;
        g_currentCup = nullptr;
        g_freeGameSessionHook = nullptr;
        g_fixedStepMode = 0;
        g_fixedStepMs = 0;
        g_cupResultsReview = 0;
        g_settings = savedSettings_;
        delete settings_;
        g_textTable = savedTexts_;
        WidgetTest::TearDown();
    }

    // Jumps straight into a state without the transition that would lead there: index, pointer and
    // phase are set together, and the one frame afterwards runs the enter phase. Whatever the
    // state reads on entering has to be set before the call.
    void startMachine(int32_t state) {
        g_menuMachine->currentIndex = state;
        g_menuMachine->currentState = g_menuStates[state];
        g_menuStates[state]->phase = State::PHASE_ENTER;
        frames(1);
    }
    // One frame is 50 ms of set time, so runToNext's default limit of 100 frames covers 5 seconds.
    // clock_ carries on from one call to the next, so time does not run backwards within a test.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_ += 50;
            set_time(clock_);
            menu_system_update();
            hover(g_pointerX, g_pointerY);
        }
    }
    // Returns the state reached, or the starting one when the limit runs out, so a screen that
    // does not leave shows up as a failed comparison at the caller and not as a hang.
    int32_t runToNext(int limit = 100) {
        const int32_t from = g_menuMachine->currentIndex;
        for (int i = 0; i < limit && g_menuMachine->currentIndex == from; ++i)
            frames(1);
        return g_menuMachine->currentIndex;
    }
    // Hover, press and release each get an update of their own, and the clock stands still
    // meanwhile because frames() is not used. A failed ASSERT ends only this helper, not the test
    // that called it.
    void clickItem(menu* m, int index) {
        ASSERT_NE(m, nullptr);
        menuitem* item = m->get_item(index);
        ASSERT_NE(item, nullptr);
        const int32_t x = item->absX + item->width() / 2, y = item->absY + item->height() / 2;
        hover(x, y);
        menu_system_update();
        press(x, y);
        menu_system_update();
        release(x, y);
        menu_system_update();
    }

    // A cup of three races, the first just fished: the local player "Me"
    // placed `place` of four, the race's results stored as the results do.
    void raceJustFished(Cup* cup, int32_t place, const CupRacePrize& prize) {
        // Three races leave a next race after the fished one, which the prize test needs to see
        // its prizes drawn.
        for (int32_t r = 0; r < 3; ++r)
            cup->addRace(3 + r, 1, 0, 9, 0, "Kivij\xe4rvi", "kivijarvi.dat", 1.0, 1, 0);
        // The order matters: join_with_catch numbers the participants from 1 as they join, so the
        // names have to join in the order in which they were added to the cup. "Me" is at index 1
        // in both.
        const char* names[4] = {"Ahti", "Me", "Bertta", "Cecilia"};
        for (const char* n : names)
            cup->addPlayer(n, 1, std::strcmp(n, "Me") == 0, 5, 0, 0);
        CupRace* race = cup->race(0);
        race->prizeCount = 1;
        race->prizes[0] = prize;
        g_currentCup = cup;
        delete g_game;
        g_game = new Game();
        g_game->setGameType(1, 0, 1);
        // Weights fall by index, so index 1 starts out second. For place 1 the swap gives 800,
        // 900, 700, 600 and "Me" wins with 900; for place 3 it gives 900, 700, 800, 600; for place
        // 2 the entry is swapped with itself.
        int32_t grams[4] = {900, 800, 700, 600};
        // "Me" weighs in at the given place.
        std::swap(grams[1], grams[place - 1]);
        for (int i = 0; i < 4; ++i)
            join_with_catch(g_game, names[i], grams[i], i == 1);
        g_resultsReady = 0;
        results_compute_and_store();
        g_resultsReturnState = MENU_CUP_RACE_LIST;
    }

    // With rule 0 and placings 1 to 1 the prize goes to the winner alone, so the same prize gives
    // nothing to a player placed second.
    static CupRacePrize lurePrize(int32_t kind, int32_t group, int32_t index) {
        CupRacePrize p;
        p.kind = kind;
        p.group = group;
        p.index = index;
        p.rule = 0;
        p.firstPlacing = 1;
        p.lastPlacing = 1;
        return p;
    }

    // Prize sheets of `frames` frames for the three groups.
    static void giveSheets(int32_t frames) {
        for (int32_t g = 0; g < 3; ++g)
            cup_results_set_prize_sheets(g, make_sprite(40, 30, frames),
                                         make_sprite(40, 30, frames));
    }

    TempHome home_;
    TextTable texts_;
    TextTable* savedTexts_ = nullptr;
    Settings* settings_ = nullptr;
    Settings* savedSettings_ = nullptr;
    uint32_t clock_ = 0;
};

TEST_F(CupResultsTest, TheWinnerPicksALurePrizeAndTheRacesPrizesAreHandedOut) {
    struct Case {
        const char* name;
        CupRacePrize prize;
        int32_t place;
        // The prize's index has to lie below this count: index 4 shows with 17 frames, index 9
        // does not with 5. Index 16 would have a frame among the 17 but is still refused, because
        // a group holds 16 lures.
        int32_t sheetFrames;
        bool shown;     // a prize to click
        bool lureOwned; // the prize's lure flag afterwards
    } cases[] = {
        {"a lure", lurePrize(0, 1, 4), 1, 17, true, true},
        {"another kind of prize", lurePrize(2, 1, 4), 1, 17, true, false},
        {"a placing that wins nothing", lurePrize(0, 1, 4), 2, 17, false, false},
        {"no prize sheets", lurePrize(0, 1, 4), 1, 0, false, false},
        {"a lure past the sheet's frames", lurePrize(0, 2, 9), 1, 5, false, false},
        {"a lure index outside the group", lurePrize(0, 0, 16), 1, 17, false, false},
        {"a group that does not exist", lurePrize(0, 3, 4), 1, 17, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cup cup;
        raceJustFished(&cup, c.place, c.prize);
        CupPlayer* me = cup.findHumanPlayer();
        ASSERT_NE(me, nullptr);
        // Owned only through the prize.
        const int32_t flag =
            std::clamp(c.prize.group, 0, 2) * 16 + std::clamp(c.prize.index, 0, 15);
        // Group 1, index 4 is flag 1 * 16 + 4 = 20. The clamps turn group 3 into 2 (flag 36) and
        // index 16 into 15 (flag 15), so prizes that name no lure still read a flag within the
        // three groups.
        me->lures[flag] = 0;
        giveSheets(c.sheetFrames); // no frames: a sheet that did not load
        startMachine(MENU_RESULTS_OWN_PRIZES);
        if (c.shown) {
            // The screen reads no keys: Esc leaves it where it is.
            key_queue_push(27, false);
            frames(3);
            EXPECT_EQ(g_menuMachine->currentIndex, MENU_RESULTS_OWN_PRIZES);
            // The Esc was not read and would still be queued when the next screen opens.
            key_queue_clear();
            ASSERT_EQ(g_currentMenu->item_count(), 1);
            EXPECT_EQ(cup.race(0)->prizesHandedOut, 0);
            clickItem(g_currentMenu, 0);
        }
        // Cases with nothing to show are not clicked, so there the screen has to leave by itself.
        // The race's prizes count as handed out either way.
        EXPECT_EQ(runToNext(), MENU_CUP_RACE_LIST);
        EXPECT_EQ(me->lures[flag], c.lureOwned ? 1 : 0);
        EXPECT_EQ(cup.race(0)->prizesHandedOut, 1);
        // The next race's prizes are drawn, the game is freed.
        EXPECT_GT(cup.race(1)->prizeCount, 0);
        EXPECT_EQ(g_game, nullptr);
        menu_states_free();
        menu_states_create();
        g_currentCup = nullptr;
    }
}

// A race in which most fish nothing: its results table and the cup's
// standings after it list the tie at 0 points in one order, the cup's.
TEST_F(CupResultsTest, ANoPointsTieStandsInOneOrderInTheRaceAndTheStandings) {
    Cup cup;
    for (int32_t r = 0; r < 3; ++r)
        cup.addRace(3 + r, 1, 0, 9, 0, "Kivij\xe4rvi", "kivijarvi.dat", 1.0, 1, 0);
    const char* names[7] = {"Ahti", "Me", "Bertta", "Cecilia", "Daniel", "Eino", "Fanni"};
    const int32_t grams[7] = {0, 800, 0, 0, 900, 0, 0};
    for (const char* n : names)
        cup.addPlayer(n, 1, std::strcmp(n, "Me") == 0, 5, 0, 0);
    g_currentCup = &cup;
    g_game = new Game();
    g_game->setGameType(1, 0, 1);
    for (int i = 0; i < 7; ++i) {
        // Joined by hand because join_with_catch puts a fish in every bag, and here five bags have
        // to stay empty.
        auto* h = new human();
        std::snprintf(h->name, sizeof h->name, "%s", names[i]);
        h->controlKind = i == 1 ? HUMAN_CONTROL_LOCAL : HUMAN_CONTROL_COMPUTER;
        if (grams[i] > 0) h->bag.add_catch(5, grams[i], true);
        g_game->addHuman(h, i + 1, nullptr)->qualified = 1;
    }
    g_resultsReady = 0;
    g_resultsReturnState = MENU_CUP_RACE_LIST;
    // There is no results_compute_and_store call here: entering the results table computes and
    // stores the race, which the check for one finished race below confirms.
    startMachine(MENU_RESULTS_TOTAL);
    frames(2);
    scroll_menu* column = results_table_column(1);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->item_count(), 7);
    std::vector<std::string> race;
    for (int i = 0; i < 7; ++i)
        race.push_back(static_cast<fontitem*>(column->get_item(i))->text);
    EXPECT_EQ(race[0], "Daniel");
    EXPECT_EQ(race[1], "Me");
    ASSERT_EQ(cup.countFinishedRaces(), 1);
    menu_states_free();
    menu_states_create();
    startMachine(MENU_CUP_SCORE_TABLE);
    frames(2);
    std::vector<std::string> standings;
    for (int i = 0; i < 7; ++i)
        standings.push_back(cup_table_cell(1, i));
    EXPECT_EQ(standings, race);
    // Equal totals: the later player of the cup first, as the cup ranks.
    const std::vector<std::string> tie(race.begin() + 2, race.end());
    // In the order of joining, the tied players are 1, 3, 4, 6 and 7, and they are listed from 7
    // down to 1.
    EXPECT_EQ(tie, (std::vector<std::string>{"Fanni", "Eino", "Cecilia", "Bertta", "Ahti"}));
    menu_states_free();
    menu_states_create();
    g_currentCup = nullptr;
}

// Numbers ending in 11, 12 and 13 read "th".
TEST_F(CupResultsTest, PlaceSuffixesFollowTheLastDigitsAsEnglishReadsThem) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},    {11, "11th"},
        {12, "12th"}, {13, "13th"},   {21, "21st"},   {22, "22nd"},  {23, "23rd"},
        {30, "30th"}, {111, "111th"}, {112, "112th"}, {101, "101st"}};
    for (const auto& [place, text] : cases)
        EXPECT_EQ(cup_place_text(place), text) << place;
}

TEST_F(CupResultsTest, TheFinalScreenShowsThePlacingAndOpensTheHardCupOnce) {
    struct Case {
        const char* name;
        int32_t type, difficulty, place;
        bool team;
        std::string title, result, second;
        bool opens;
    };
    const std::string winner = std::string(get_text(546)) + " Me!";
    const std::string mediumWin =
        std::string(get_text(548)) + " " + get_text(493) + " " + get_text(549);
    const std::string easyWin =
        std::string(get_text(548)) + " " + get_text(491) + " " + get_text(549);
    auto placed = [](int32_t place) {
        return std::string(get_text(552)) + cup_place_text(place) + get_text(553);
    };
    const std::string wasHard = std::string(get_text(554)) + " " + get_text(495) + ".";
    // The medium win opens the hard cup; the cases before it must not.
    const Case cases[] = {
        {"easy standard cup won", 0, 0, 1, false, winner, easyWin, " ", false},
        {"another cup type won", 4, 1, 1, false, winner, get_text(550), " ", false},
        {"second in a hard cup", 0, 2, 2, false, winner, placed(2), wasHard, false},
        {"fourth in a hard cup", 0, 2, 4, false, get_text(547), placed(4), wasHard, false},
        {"second in another cup type", 4, 1, 2, false, winner, placed(2), " ", false},
        {"team cup won", 12, 1, 1, true, std::string(get_text(546)) + " Hauet!", get_text(550), " ",
         false},
        {"medium standard cup won", 0, 1, 1, false, winner, mediumWin, get_text(551), true},
        {"medium cup won again", 0, 1, 1, false, winner, mediumWin, " ", false},
    };
    // The settings live on from case to case while the cup is new each time, so the order counts:
    // the second medium win finds the hard cup already open and expects a blank line instead of
    // text 551.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cup cup;
        cup.cupType = c.type;
        cup.difficulty = c.difficulty;
        cup.teamFlag = c.team ? 1 : 0;
        // The race is marked finished by hand rather than through the results, so finishedCount
        // has to be set to match.
        cup.addRace(3, 1, 0, 9, 0, "Kivij\xe4rvi", "kivijarvi.dat", 1.0, 1, 0)->finished = 1;
        cup.finishedCount = 1;
        // Four players; "Me" (and its team) ends at the case's place.
        const char* names[4] = {"Ahti", "Bertta", "Cecilia", "Daavid"};
        int32_t grams[4] = {900, 800, 700, 600};
        for (int i = 0; i < 4; ++i) {
            // Weights fall with the index, so index place - 1 ends at that place: for place 4 the
            // players are Ahti, Bertta, Cecilia and Me, with 600 g for Me.
            const bool me = i == c.place - 1;
            CupPlayer* p = cup.findPlayerById(cup.addPlayer(me ? "Me" : names[i], 1, me, 5, 0, 0));
            // Even indexes fish for Hauet with 900 + 700 g, odd ones for Ahvenet with 800 + 600 g,
            // so Hauet leads and has "Me" in it at place 1.
            std::snprintf(p->teamName, sizeof p->teamName, "%s", i % 2 == 0 ? "Hauet" : "Ahvenet");
            p->result(0)->state[0] = 0;
            p->result(0)->bags[0]->add_catch(5, grams[i], true);
        }
        g_currentCup = &cup;
        g_resultsReturnState = MENU_CUP_MAIN_AND_QUEST_NAME;
        delete g_game;
        g_game = new Game();
        const uint8_t openBefore = g_settings->hardCupOpened;
        startMachine(MENU_RESULTS_CUP_FINISHED);
        EXPECT_EQ(cup_finished_text(0), c.title);
        EXPECT_EQ(cup_finished_text(1), c.result);
        EXPECT_EQ(cup_finished_text(2), c.second);
        // A case that opens nothing has to leave the flag as it was, so the last case expects the
        // 1 that the medium win left.
        EXPECT_EQ(g_settings->hardCupOpened, c.opens ? 1 : openBefore);
        EXPECT_EQ(g_settings->hardCupFlag, g_settings->hardCupOpened);
        // The top three with their placings and points.
        const std::string top = cup_finished_text(3);
        if (c.team) {
            EXPECT_EQ(top.rfind("1. Hauet (", 0), 0u) << top;
            EXPECT_NE(top.find("\n2. Ahvenet ("), std::string::npos) << top;
        } else {
            EXPECT_EQ(top.rfind("1. ", 0), 0u) << top;
            EXPECT_EQ(std::count(top.begin(), top.end(), '\n'), 2) << top;
        }
        key_queue_push(27, false);
        EXPECT_EQ(runToNext(), MENU_CUP_MAIN_AND_QUEST_NAME);
        EXPECT_EQ(g_game, nullptr);
        menu_states_free();
        menu_states_create();
        g_currentCup = nullptr;
    }
}

TEST_F(CupResultsTest, ARaceEndedEarlyIsPlayedOutAtHalfASecondAFrame) {
    struct Case {
        const char* name;
        // The expected counts agree with two steps per second left, one per full 50 of countdown
        // and 11 more: 10 and 340 give 20 + 6 + 11 = 37, 2 and 0 give 4 + 0 + 11 = 15, and 0 with
        // no countdown gives 11.
        int32_t secondsLeft, countdown;
        bool cup;
        int32_t steps, returnState;
    } cases[] = {
        {"no time left, no countdown", 0, COUNTDOWN_NONE, true, 11, MENU_CUP_RACE_LIST},
        {"a countdown of 3.4 s", 10, 340, true, 37, MENU_CUP_RACE_LIST},
        {"outside a cup", 2, 0, false, 15, MENU_SINGLE_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cup cup;
        g_currentCup = c.cup ? &cup : nullptr;
        auto* game = new StillGame();
        game->secondsLeft = c.secondsLeft;
        game->countdown = c.countdown;
        delete g_game;
        g_game = game;
        g_fixedStepMode = 0;
        g_menuMachine->currentIndex = MENU_RACE_RUNNING_TO_END;
        g_menuMachine->currentState = g_menuStates[MENU_RACE_RUNNING_TO_END];
        g_menuStates[MENU_RACE_RUNNING_TO_END]->phase = State::PHASE_ENTER;
        // This update enters the state and works out the steps. It is not counted in the loop
        // below, which is why the frames can equal the step count exactly. The clock is not moved,
        // so only updates bring the screen forward.
        menu_system_update();
        EXPECT_EQ(race_to_end_steps_to_run(), c.steps);
        EXPECT_EQ(race_to_end_steps(c.secondsLeft, c.countdown), c.steps);
        int32_t frames = 0;
        while (g_menuMachine->currentIndex == MENU_RACE_RUNNING_TO_END && frames < 200) {
            // The first pass is skipped because no counted update has run yet, and once the last
            // step is done the fixed step may already be off.
            if (frames > 0 && race_to_end_steps_done() < c.steps) {
                // Every frame runs with the 500 ms step.
                EXPECT_EQ(g_fixedStepMode.load(), 1);
                EXPECT_EQ(g_fixedStepMs.load(), RACE_TO_END_STEP_MS);
            }
            menu_system_update();
            ++frames;
        }
        EXPECT_EQ(g_menuMachine->currentIndex, MENU_RESULTS_START);
        EXPECT_EQ(frames, c.steps);
        EXPECT_EQ(g_resultsReturnState, c.returnState);
        // The fixed step is off again for the results.
        EXPECT_EQ(g_fixedStepMode.load(), 0);
        EXPECT_EQ(g_fixedStepMs.load(), 0);
        menu_states_free();
        menu_states_create();
        g_currentCup = nullptr;
    }
}

} // namespace
