// One participant's catches after a game (state 18), through the menu
// machine: the species view and the list of every fish as tables of texts,
// the one mark of the competition's biggest fish, rejected catches of an
// area game, the disqualified line, stepping between entries with PageUp
// and PageDown, and the cup points beside the name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/ui_test_util.h"
#include "career/challenge/challenge_game.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "lake/fish_species.h"
#include "lake/game_area.h"
#include "menus/menus_register.h"
#include "menus/results/results_player.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "people/human.h"
#include "people/pussi.h"
#include "session/game.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

namespace {

using namespace ui_test;
using Table = std::vector<std::vector<std::string>>;

// One catch to put in a participant's bag. The default position (500, 500) lies inside the square
// used by the area game test, so a fish counts there unless the test moves it, as it does with the
// pike at (5000, 5000).
struct Fish {
    int32_t species, weight;
    int32_t x = 500, z = 500;
    double hour = 12.5;
};

// Fixture that enters the participant's screen directly, without playing a game or passing through
// the standings screen first. Each test builds g_game with newGame and join, then open shows one
// row of the standings and shown reads the widgets back as text.
class ResultsPlayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        g_freeGameSessionHook = [] {
            delete g_game;
            g_game = nullptr;
        };
        g_resultsAllFishView = 0;
        g_resultsTeamView = 0;
        g_resultsReady = 1; // the standings were stored by state 17
    }
    void TearDown() override {
        // The menu states go while the game and its hook are still in place, so a state that
        // touches either on its way out still finds it.
        if (g_menuMachine) menu_states_free();
        delete g_game;
        g_game = nullptr;
        g_freeGameSessionHook = nullptr;
        g_currentChallengeLevel = nullptr;
        g_resultsAllFishView = 0;
        g_resultsReady = 0;
        WidgetTest::TearDown();
    }

    Player* join(const char* name, std::initializer_list<Fish> fish, bool qualified = true) {
        auto* h = new human();
        std::snprintf(h->name, sizeof h->name, "%s", name);
        uint32_t clock = 1000;
        // The rising clock gives each fish its own time in list order (1000, 1001, ...), so two
        // catches of equal species and weight still differ.
        for (const Fish& f : fish)
            h->bag.add_entry(f.species, f.weight, 1, 10, {f.x, f.z, 100}, 0, 0, 0, 0, 0, 0, clock++,
                             0, true, 2020, 1, 1, 12, 0, f.hour);
        // The count is read before the player is added, so the first participant gets number 1,
        // the second 2.
        Player* p = g_game->addHuman(h, static_cast<int32_t>(g_game->standings.count) + 1, nullptr);
        p->qualified = qualified ? 1 : 0;
        return p;
    }

    // Replaces the current game. A Player from an earlier join belongs to the old game and must
    // not be used after this call.
    void newGame(int32_t type) {
        delete g_game;
        g_game = new Game();
        g_game->setGameType(type, 0, 1);
    }

    void open(int32_t row) {
        // The row is chosen before the state is entered, because the screen builds its contents
        // for this row on entry.
        g_resultsSelectedRow = row;
        if (!g_menuMachine) {
            menus_register_states();
            menu_states_create();
        }
        // Index, state pointer and phase are set together because this jump bypasses the machine's
        // own transition; PHASE_ENTER makes the next update run the state's entry.
        g_menuMachine->currentIndex = MENU_RESULTS_PLAYER;
        g_menuMachine->currentState = g_menuStates[MENU_RESULTS_PLAYER];
        g_menuStates[MENU_RESULTS_PLAYER]->phase = State::PHASE_ENTER;
        menu_system_update();
        run();
    }
    // Frames until the fade-in is over and the state runs.
    void run() {
        // At most 40 frames of 50 ms, so two seconds of menu time. The clock carries on from the
        // previous call and never runs backwards within a test.
        for (int i = 0; i < 40 && g_menuMachine->currentState->phase != State::PHASE_RUNNING; ++i) {
            clock_ += 50;
            set_time(clock_);
            menu_system_update();
        }
        // A failed ASSERT returns only from this helper; the calling test goes on with its next
        // statement.
        ASSERT_EQ(g_menuMachine->currentState->phase, State::PHASE_RUNNING);
    }
    // One key, then frames until the machine runs a state again.
    int32_t key(int code) {
        key_queue_push(code, false);
        // This update has to come before run(): the old state is still in PHASE_RUNNING, so run()
        // alone would return without stepping a frame and the key would go unread.
        menu_system_update();
        run();
        return g_menuMachine->currentIndex;
    }

    // Column 0 sets the number of rows, and without it the table is empty. A cell that a later
    // column lacks reads as "", whereas a blank cell made by the screen reads as " ", so expected
    // tables can tell the two apart.
    static Table shown() {
        Table t;
        scroll_menu* first = results_player_column(0);
        if (!first) return t;
        for (int r = 0; r < first->item_count(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 5; ++c) {
                scroll_menu* col = results_player_column(c);
                row.push_back(col && r < col->item_count()
                                  ? static_cast<fontitem*>(col->get_item(r))->text
                                  : "");
            }
            t.push_back(row);
        }
        return t;
    }

    // Takes the name from the text table, so the expectations hold in whatever language is loaded.
    static std::string name(int32_t species) { return get_text(g_fishSpecies[species].textId); }

    uint32_t clock_ = 0;
};

TEST_F(ResultsPlayerTest, SpeciesAndAllFishViewsOfOneBag) {
    newGame(1);
    // Two pikes of the same weight, the biggest of the competition.
    Player* me = join("Me", {{5, 900}, {3, 200}, {5, 900}, {3, 350}, {5, 400}});
    join("Cpu", {{3, 100}});
    // Marks the biggest fish before the screen opens; the mark column depends on it.
    g_game->computeStandings(false, false);
    ASSERT_EQ(me->biggestFish, 1);
    ASSERT_EQ(me->biggestFishSpecies, 5);
    const int32_t row = g_game->standings.indexOf(me);
    const std::string big = get_text(1293), pcs = get_text(1295);
    open(row);
    // Species 3 adds up to 200 + 350 = 550 g with a best of 350 g, species 5 to 900 + 900 + 400 =
    // 2200 g with a best of 900 g.
    const Table species = {
        {name(3), "2 " + pcs, "550 g", "350 g", " "},
        {name(5), "3 " + pcs, "2200 g", "900 g", big},
    };
    EXPECT_EQ(shown(), species);

    // The box switches to every fish, heaviest first; the mark stays on the
    // first of the two equal pikes.
    g_resultsAllFishView = 1;
    // The state is asked to go to itself, so that leaving and entering again rebuilds the rows for
    // the new view.
    g_menuMachine->currentState->goToState(MENU_RESULTS_PLAYER);
    menu_system_update();
    run();
    const Table all = {
        {"1.", name(5), "900 g", " ", big}, {"2.", name(5), "900 g", " ", " "},
        {"3.", name(5), "400 g", " ", " "}, {"4.", name(3), "350 g", " ", " "},
        {"5.", name(3), "200 g", " ", " "},
    };
    EXPECT_EQ(shown(), all);

    // Practice marks nothing.
    menu_states_free();
    // Changing only the type keeps the same player and bag; newGame(0) would discard them.
    g_game->gameType = 0;
    open(row);
    for (const auto& r : shown())
        EXPECT_EQ(r[4], " ");
}

TEST_F(ResultsPlayerTest, AnAreaGameCountsOnlyCatchesInTheActiveAreaButListsTheRest) {
    newGame(28);
    // The default catch hour of 12.5 is half an hour after this start.
    g_game->startHour = 12.0;
    GameArea area;
    area.start = 0;
    area.end = 600;
    const int32_t square[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    std::memcpy(area.corners, square, sizeof square);
    List planned;
    planned.append(&area);
    g_game->setAreas(&planned);
    planned.clear();
    Player* me = join("Me", {{5, 700}, {5, 800, 5000, 5000}, {3, 300}});
    open(g_game->standings.indexOf(me));
    const std::string pcs = get_text(1295);
    // The 800 g pike at (5000, 5000) is left out: species 5 shows one fish of 700 g, not two
    // totalling 1500 g.
    const Table species = {{name(3), "1 " + pcs, "300 g", "300 g", " "},
                           {name(5), "1 " + pcs, "700 g", "700 g", " "}};
    EXPECT_EQ(shown(), species);
    // The bag holds the rejected pike again once the rows are built.
    EXPECT_EQ(me->catchBag()->counted.count, 3);
    EXPECT_EQ(me->catchBag()->excluded.count, 0);

    g_resultsAllFishView = 1;
    menu_states_free();
    open(g_game->standings.indexOf(me));
    // The rejected pike still takes first place by weight, with text 1294 in the mark column to
    // set it apart.
    const Table all = {{"1.", name(5), "800 g", " ", get_text(1294)},
                       {"2.", name(5), "700 g", " ", " "},
                       {"3.", name(3), "300 g", " ", " "}};
    EXPECT_EQ(shown(), all);
}

TEST_F(ResultsPlayerTest, ADisqualifiedEntryIsToldWhyInOneLine) {
    ChallengeLevel level;
    struct Case {
        bool challenge;
        int32_t text;
    } cases[] = {{false, 1285}, {true, 1286}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        newGame(1);
        g_currentChallengeLevel = c.challenge ? &level : nullptr;
        Player* late = join("Late", {{5, 900}, {3, 300}}, false);
        open(g_game->standings.indexOf(late));
        // The reason replaces the catches although the bag holds two fish. Only the first column
        // has a row, hence "" and not " " in the others.
        const Table one = {{get_text(c.text), "", "", "", ""}};
        EXPECT_EQ(shown(), one);
        menu_states_free();
    }
}

TEST_F(ResultsPlayerTest, PageKeysStepBetweenEntriesAndStopAtTheEnds) {
    newGame(1);
    join("A", {{5, 300}});
    join("B", {{5, 200}});
    join("C", {{5, 100}});
    open(0);
    struct Step {
        // Starting at row 0, PageUp (1033) stays at 0, PageDown (1034) moves to 1 and 2 and then
        // stays at 2, and PageUp returns to 1.
        int key;
        int32_t row;
    } steps[] = {{1033, 0}, {1034, 1}, {1034, 2}, {1034, 2}, {1033, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(key(s.key), MENU_RESULTS_PLAYER);
        EXPECT_EQ(g_resultsSelectedRow, s.row);
        auto* p = static_cast<Player*>(g_game->standings.itemAt(s.row));
        // Each bag holds one fish of a different weight, so the best-catch column proves that the
        // table was rebuilt for the new row: row 1 must read "200 g".
        EXPECT_EQ(shown()[0][3], std::to_string(p->catchBag()->biggest(nullptr)) + " g");
    }
    // Esc goes back to the table, which keeps its columns.
    EXPECT_EQ(key(27), MENU_RESULTS_TOTAL);
    EXPECT_EQ(results_player_column(0), nullptr);
}

TEST_F(ResultsPlayerTest, CupPointsFollowTheViewOfTheCupsKind) {
    newGame(1);
    Player* me = join("Me", {{5, 300}});
    me->points = 12;
    const std::string word = get_text(1298);
    // The points appear only when the cup's kind and the view agree, both for teams or both for
    // single players; otherwise the text is a single space. A bonus of 0 is left out: 12 points
    // give "12", with a bonus of 3 "12 + 3".
    struct Case {
        int32_t bonus;
        bool teamCup, teamView;
        std::string shown;
    } cases[] = {
        {0, false, false, "(" + word + ": 12)"},
        {3, false, false, "(" + word + ": 12 + 3)"},
        {3, true, true, "(" + word + ": 12 + 3)"},
        {0, true, false, " "},
        {0, false, true, " "},
    };
    for (const Case& c : cases) {
        me->bonusPoints = c.bonus;
        EXPECT_EQ(results_player_cup_points_text(me, c.teamCup, c.teamView), c.shown);
    }
}

} // namespace
