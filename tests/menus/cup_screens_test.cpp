// The cup screens' tables, panels and decisions: the rows of the saved-cups
// table for a guest and a profile, the race table's colours, the cup panel's
// lines by type, the prize line, the temperature and length texts, the
// results table, the cup types the set-up offers and its rows by type, the
// similar saved cups, where a continued cup resumes, the randomizing bar and
// the deletion of a saved cup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "../ui/ui_test_util.h"
#include "career/career_game_data.h"
#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "career/cups/cup_links.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "menus/cups/cup_race_screens.h"
#include "menus/cups/cup_screen_parts.h"
#include "menus/cups/cup_start_screens.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "menus/menus_register.h"
#include "menus/results/results_standings.h"
#include "people/cup_bags.h"
#include "people/pussi.h"
#include "session/cup_race_game.h"
#include "session/game.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/table_view.h"

namespace {

using namespace ui_test;

std::string t(int32_t id) {
    return get_text(id);
}

class CupScreensTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        career_register_game_data();
        // The filler is set before the table is created, so the texts are there when text 483 is
        // checked. That check guards the tests: with empty texts many of the comparisons would
        // hold without proving anything.
        g_textTableFiller = [](TextTable* table) { return table->fillTexts(); };
        text_table_create();
        ASSERT_NE(g_textTable, nullptr);
        g_textTable->language = 1;
        ASSERT_FALSE(t(483).empty());
        savedSettings_ = g_settings;
        settings_ = new Settings();
        g_settings = settings_;
        g_cupBagOps = people_cup_bag_ops();
        g_cupRaceGames.create = cup_create_race_game;
        g_cupRaceGames.standings = cup_race_standings;
        player_name_field_set("");
    }
    void TearDown() override {
        // Only tests that call startMachine have a machine, and one frees it halfway, so it is
        // checked first. cup_table_free runs either way, also after a test that has already freed
        // its table.
        if (g_menuMachine) menu_states_free();
        cup_table_free();
        delete g_cupInfoMenu;
        g_cupInfoMenu = nullptr;
        delete g_game;
        g_game = nullptr;
        g_currentCup = nullptr;
        g_currentCampaignPlayer = nullptr;
        g_selectedCupEntry = nullptr;
        g_selectedCupRace = nullptr;
        g_cupResultsReview = 0;
        g_teamCupRequested = 0;
        g_cupRaceGames = CupRaceGames();
        question_reset_request();
        delete profile_;
        profile_ = nullptr;
        g_settings = savedSettings_;
        delete settings_;
        text_table_free();
        g_textTableFiller = nullptr;
        WidgetTest::TearDown();
    }

    // A saved cup of `races` races, `finished` of them finished, with a
    // local player (owner as given) and two computer players.
    Cup* saved(const char* name, int32_t type, int32_t races, int32_t finished, int32_t owner = 0) {
        // The cup is handed to settings_, so the tests do not delete it themselves. Race r is
        // finished when r is below the finished count: 4 races with 2 finished get the flags 1, 1,
        // 0, 0.
        auto* cup = new Cup();
        std::snprintf(cup->name, sizeof cup->name, "%s", name);
        cup->cupType = type;
        for (int32_t r = 0; r < races; ++r)
            cup->addRace(3 + r, 1, 2007, 9, 0, "Kivij\xe4rvi", "kivijarvi.ves", 1.0, 1, 0)
                ->finished = r < finished ? 1 : 0;
        // The human player is added first and carries the cup's name, so the tests can take
        // players[0] as the local player. The owner id sits on this player, and 0 means that no
        // profile owns the cup.
        cup->addPlayer(name, 1, true, 5, owner, 0);
        cup->addPlayer("Cpu1", 2, false, 5, 0, 0);
        cup->addPlayer("Cpu2", 3, false, 5, 0, 0);
        settings_->addCup(cup);
        return cup;
    }

    // The id has to be the owner given to saved() for a cup to count as this profile's. Call it
    // once per test, since profile_ holds one profile and TearDown deletes only that one.
    CampaignPlayer* makeProfile(int32_t id) {
        profile_ = new CampaignPlayer(true);
        profile_->id = id;
        std::snprintf(profile_->name, sizeof profile_->name, "Pro");
        g_currentCampaignPlayer = profile_;
        return profile_;
    }

    // Enters the state directly, so globals it reads on entering have to be set before the call.
    // Three updates follow, after which the callers use the current menu and its item positions.
    void startMachine(int32_t state) {
        menus_register_states();
        menu_states_create();
        g_menuMachine->currentIndex = state;
        g_menuMachine->currentState = g_menuStates[state];
        g_menuStates[state]->phase = State::PHASE_ENTER;
        for (int i = 0; i < 3; ++i)
            menu_system_update();
    }
    // The clicked flag is set by hand after the release, so that the next update takes it as a
    // full click. The second hover and update give the widgets one more pass with the pointer
    // still on the item before a test looks at the outcome.
    void click(menuitem* item) {
        const int32_t x = item->absX + item->width() / 2, y = item->absY + item->height() / 2;
        hover(x, y);
        menu_system_update();
        press(x, y);
        menu_system_update();
        release(x, y);
        g_leftButton.clicked = 1;
        menu_system_update();
        hover(x, y);
        menu_system_update();
    }

    TempHome home_;
    Settings* settings_ = nullptr;
    Settings* savedSettings_ = nullptr;
    CampaignPlayer* profile_ = nullptr;
};

uint32_t cell_colour(int column, int32_t row, bool hover) {
    auto* cell = static_cast<fontitem*>(g_cupTable->columns[column]->get_item(row));
    return hover ? cell->highlightColour : cell->normalColour;
}

} // namespace

// Five cups are saved, with the owners 0, 7, 7, 8 and again 0 for the unread one. A guest
// therefore gets one row and profile 7 gets two, while the cup of owner 8 appears in neither
// table.
TEST_F(CupScreensTest, SavedCupsTableShowsAGuestItsOwnerlessCupsAndAProfileItsOwn) {
    Cup* guest = saved("Vieras1", 0, 4, 2);
    guest->difficulty = 2;
    guest->raceLength = 30;
    Cup* team = saved("Joukkue", 12, 3, 0, 7);
    team->teamFlag = 1;
    saved("Perajarvi", 13, 2, 1, 7);
    saved("Muiden", 4, 2, 0, 8);
    Cup* unread = saved("Rikki", 0, 1, 0);
    // A non-empty refusedBlob marks the cup as kept unread. It has no owner either, so without
    // this line the guest's table would have two rows.
    unread->refusedBlob = {1, 2, 3, 4};

    cup_existing_table_build();
    ASSERT_NE(g_cupTable, nullptr);
    ASSERT_EQ(g_cupTable->rowCount, 1) << "the ownerless cups, not one kept unread";
    // A guest's rows name the cup, while a profile's rows below name the cup type, and the heading
    // changes with them from text 505 to 506.
    EXPECT_EQ(cup_table_cell(0, 0), "- " + t(483) + ": Vieras1");
    EXPECT_EQ(cup_table_cell(1, 0), "2/4");
    EXPECT_EQ(cup_table_cell(2, 0), t(494));
    EXPECT_EQ(cup_table_cell(3, 0), "30 " + t(1445));
    EXPECT_STREQ(g_cupTable->headerTexts[0], get_text(505));
    cup_table_free();

    // A guest's long name is cut to fit its column.
    Cup* longName = saved(std::string(60, 'n').c_str(), 0, 1, 0);
    cup_existing_table_build();
    ASSERT_EQ(g_cupTable->rowCount, 2);
    // The limit is a drawn width, not a count of characters. The row keeps its Cup in userData, so
    // a cut name does not matter for finding the cup again.
    EXPECT_LE(g_isoFont->text_width(cup_table_cell(0, 1).c_str()), 216);
    EXPECT_EQ(static_cast<Cup*>(g_cupTable->columns[0]->get_item(1)->userData), longName);
    cup_table_free();

    makeProfile(7);
    cup_existing_table_build();
    ASSERT_EQ(g_cupTable->rowCount, 2) << "the profile's two cups";
    EXPECT_EQ(cup_table_cell(0, 0), cup_type_name(12));
    EXPECT_EQ(cup_table_cell(2, 0), t(497)) << "a team cup whatever its type";
    EXPECT_EQ(cup_table_cell(0, 1), cup_type_name(13));
    EXPECT_EQ(cup_table_cell(2, 1), t(570));
    EXPECT_STREQ(g_cupTable->headerTexts[0], get_text(506));
}

TEST_F(CupScreensTest, RaceTableGreysFinishedRacesAndMarksTheNextInRed) {
    struct Case {
        // firstRow is the row the table starts at. With 6 races and 4 finished it starts at row 1,
        // which leaves finished races in view above the next one at row 4. In the last case no
        // race is left, so no row is red.
        int32_t races, finished, firstRow;
    } cases[] = {{5, 0, 0}, {5, 2, 0}, {6, 4, 1}, {3, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        Cup* cup = saved("C", 0, c.races, c.finished);
        g_currentCup = cup;
        cup_race_table_build();
        ASSERT_EQ(g_cupTable->rowCount, c.races);
        EXPECT_EQ(g_cupTable->firstRowToShow, c.firstRow);
        EXPECT_EQ(cup_table_cell(0, 0), "3.1.");
        for (int32_t row = 0; row < c.races; ++row) {
            SCOPED_TRACE(row);
            for (int column = 0; column < 3; ++column) {
                // The row number against the finished count picks the colours: below it grey,
                // equal to it red, above it the plain colour. Under the pointer a finished row
                // looks like a later one; only the next race has a highlight of its own.
                if (row < c.finished) {
                    EXPECT_EQ(cell_colour(column, row, false), 0xA0A0A0u);
                    EXPECT_EQ(cell_colour(column, row, true), 0xFFFF9Cu);
                } else if (row == c.finished) {
                    EXPECT_EQ(cell_colour(column, row, false), 0xFF6464u);
                    EXPECT_EQ(cell_colour(column, row, true), 0xFFA0A0u);
                } else {
                    EXPECT_EQ(cell_colour(column, row, false), 0xCEE8FFu);
                    EXPECT_EQ(cell_colour(column, row, true), 0xFFFF9Cu);
                }
            }
        }
        cup_table_free();
        settings_->removeCup(cup);
    }
}

TEST_F(CupScreensTest, CupPanelLinesFollowTheTypeAndTheProfile) {
    Cup* standard = saved("Oma", 0, 4, 1);
    standard->difficulty = 1;
    standard->raceLength = 15;
    g_currentCup = standard;
    cup_info_panel_build();
    ASSERT_NE(g_cupInfoMenu, nullptr);
    std::vector<std::string> lines;
    for (menuitem* item : g_cupInfoMenu->items)
        lines.push_back(static_cast<fontitem*>(item)->text);
    const std::vector<std::string> guestLines = {std::string(cup_type_name(0)),
                                                 t(522) + ": Oma",
                                                 t(524) + ":  15 " + t(1445),
                                                 t(525) + ":  " + t(492),
                                                 t(526) + ":  1/4",
                                                 " ",
                                                 t(572)};
    EXPECT_EQ(lines, guestLines);
    EXPECT_TRUE(g_cupInfoMenu->items.back()->selectable) << "the rules open from the last line";

    Cup* weight = saved("Oma", 4, 8, 0);
    g_currentCup = weight;
    makeProfile(3);
    cup_info_panel_build();
    lines.clear();
    for (menuitem* item : g_cupInfoMenu->items)
        lines.push_back(static_cast<fontitem*>(item)->text);
    EXPECT_EQ(lines.size(), 5u) << "no name with a profile, no difficulty outside type 0";
    EXPECT_EQ(lines[1], t(524) + ":  15 " + t(1445));
}

TEST_F(CupScreensTest, PrizeLineNamesThePlacingOrTheLastRaceFactor) {
    Cup* cup = saved("C", 0, 3, 0);
    struct Case {
        const char* name;
        // Rule 0 goes by placing and uses first and last; rules 1 and 2 have a text of their own
        // and show no placing. A prize of kind 1 is shown as a question mark.
        int32_t kind, rule, first, last;
        std::string expected;
    } cases[] = {
        {"winner", 0, 0, 1, 1, t(536) + " (" + t(539) + ")"},
        {"one placing", 0, 0, 2, 2, t(536) + " (" + t(538) + " 2)"},
        {"placings", 0, 0, 1, 3, t(536) + " (" + t(537) + " 1-3)"},
        {"biggest fish", 0, 1, 0, 0, t(536) + " (" + t(540) + ")"},
        {"most species", 0, 2, 0, 0, t(536) + " (" + t(541) + ")"},
        {"not a lure", 1, 0, 1, 1, "?"},
    };
    CupRace* race = cup->race(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        race->prizeCount = 1;
        race->prizes[0].kind = c.kind;
        race->prizes[0].rule = c.rule;
        race->prizes[0].firstPlacing = c.first;
        race->prizes[0].lastPlacing = c.last;
        EXPECT_EQ(cup_prize_line(cup, race), c.expected);
    }
    // Races 1 and 2 were given no prize, so the line falls back to a dash, or to the factor when
    // the race is the last one and counts more than once.
    EXPECT_EQ(cup_prize_line(cup, cup->race(1)), "-");
    EXPECT_EQ(cup_prize_line(cup, cup->race(2)), "-") << "a standard cup's last race counts once";
    cup->cupType = 4; // total weight: the last race counts twice
    EXPECT_EQ(cup_prize_line(cup, cup->race(2)), t(534) + " x2");
    EXPECT_EQ(cup_prize_line(cup, cup->race(1)), "-");
}

TEST_F(CupScreensTest, TemperatureLengthAndHeadingTexts) {
    EXPECT_EQ(cup_temperature_text(0), "-0");
    EXPECT_EQ(cup_temperature_text(3), "+3");
    EXPECT_EQ(cup_temperature_text(-7), "-7");
    EXPECT_EQ(cup_length_text(15), t(371));
    EXPECT_EQ(cup_length_text(120), t(375));
    EXPECT_EQ(cup_length_text(90), "90 " + t(1445)) << "not text 374";
    Cup* cup = saved("C", 0, 4, 1);
    // Only this race is given 90, so the heading has to take the race's own length and not the
    // cup's. The race has index 1, which is shown as 2 of 4.
    cup->race(1)->length = 90;
    g_currentCup = cup;
    g_selectedCupRace = cup->race(1);
    EXPECT_EQ(cup_race_heading(), t(544) + " 2/4: Kivij\xe4rvi (90 " + t(1445) + ")");
    // The race panel's weather line carries the sign.
    cup->race(1)->weather.temperature = 0;
    cup_race_info_panel_build();
    ASSERT_NE(g_cupRaceInfoMenu, nullptr);
    bool found = false;
    for (menuitem* item : g_cupRaceInfoMenu->items) {
        const std::string line = static_cast<fontitem*>(item)->text;
        if (line.find("-0 `C") != std::string::npos) found = true;
    }
    EXPECT_TRUE(found);
    // TearDown frees g_cupInfoMenu but not this menu, so the test does it.
    delete g_cupRaceInfoMenu;
    g_cupRaceInfoMenu = nullptr;
}

TEST_F(CupScreensTest, ResultsTableListsFinishedRacesWithPlacingAndBonus) {
    Cup* cup = saved("C", 0, 3, 2);
    // Forty wide letters push the name past its column, so the checks below see a cut text: at
    // most 165 wide and ending in a dot.
    std::snprintf(cup->race(1)->lakeDisplayName, sizeof cup->race(1)->lakeDisplayName, "%s",
                  std::string(40, 'L').c_str());
    g_currentCup = cup;
    CupPlayer* p = cup->players[0];
    // Race 0 is finished too, but its result is left as created, which gives the dash and the 0 in
    // the first row. Race 1 shows its bonus apart from the points, as 5 + 1 and not 6.
    p->result(1)->placing = 2;
    p->result(1)->points = 5;
    p->result(1)->bonus = 1;
    g_selectedCupEntry = p;
    cup_player_results_table_build();
    ASSERT_EQ(g_cupTable->rowCount, 2) << "only finished races";
    EXPECT_EQ(cup_table_cell(3, 0), "-");
    EXPECT_EQ(cup_table_cell(4, 0), "0");
    EXPECT_EQ(cup_table_cell(3, 1), "2.");
    EXPECT_EQ(cup_table_cell(4, 1), "5 + 1");
    const std::string lake = cup_table_cell(1, 1);
    EXPECT_LE(g_smallFont->text_width(lake.c_str()), 165);
    EXPECT_EQ(lake.back(), '.');
    // userData holds the race's index itself, cast to a pointer, and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(g_cupTable->columns[0]->get_item(1)->userData), 1);
}

TEST_F(CupScreensTest, SetUpOffersTypesByPrizeAndHidesRowsByType) {
    EXPECT_EQ(cup_offered_types(false), (std::vector<int32_t>{0, 13}));
    EXPECT_EQ(cup_offered_types(true), (std::vector<int32_t>{12, 13}));
    CampaignPlayer* profile = makeProfile(5);
    ASSERT_NE(profile->challenge, nullptr);
    EXPECT_EQ(cup_offered_types(false), (std::vector<int32_t>{0, 13}));
    ChallengePrize* cupPrize = nullptr;
    // For kind 4 the prize's index is the cup type it opens. Only 1 to 11 are looked at, since
    // types 0, 12 and 13 are offered without a prize. The last match is kept.
    for (ChallengePrize* prize : profile->challenge->prizes)
        if (prize->kind == 4 && prize->index >= 1 && prize->index <= 11) cupPrize = prize;
    ASSERT_NE(cupPrize, nullptr);
    // With all three needs at 0 the prize counts as won without any stars, and its type is offered
    // between 0 and 13.
    cupPrize->starThreshold = cupPrize->groupRankNeeded = cupPrize->groupStarsNeeded = 0;
    EXPECT_EQ(cup_offered_types(false), (std::vector<int32_t>{0, cupPrize->index, 13}));
    g_currentCampaignPlayer = nullptr;

    // The set-up screen: type 13 hides the length and difficulty rows,
    // type 0 shows both again.
    startMachine(MENU_CUP_START_SUMMARY);
    menu* m = g_currentMenu;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(g_cupTypeChoice, 0);
    EXPECT_TRUE(m->get_item(1)->visible);
    EXPECT_TRUE(m->get_item(7)->visible);
    // Picks a type as a player would: item 0 opens the popup, and the choice is found by the type
    // in its freeWord rather than by position, since the list depends on what is offered. A failed
    // ASSERT in here leaves only the lambda, not the test.
    auto choose = [&](int32_t type) {
        click(m->get_item(0));

        ASSERT_TRUE(g_cupTypePopup->shown);
        for (menuitem* choice : g_cupTypePopup->choiceMenu->items)
            if (choice->freeWord == type) click(choice);
        ASSERT_FALSE(g_cupTypePopup->shown);
        EXPECT_EQ(g_cupTypeChoice, type);
    };
    choose(13);
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(m->get_item(i)->visible) << i;
    EXPECT_STREQ(static_cast<fontitem*>(m->get_item(0))->text, cup_type_name(13));
    choose(0);
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(m->get_item(i)->visible) << i;
    menu_states_free();

    // A team cup starts as type 12 without the difficulty row.
    g_teamCupRequested = 1;
    startMachine(MENU_CUP_START_SUMMARY);
    EXPECT_EQ(g_cupTypeChoice, 12);
    EXPECT_TRUE(g_currentMenu->get_item(1)->visible);
    for (int i = 7; i <= 9; ++i)
        EXPECT_FALSE(g_currentMenu->get_item(i)->visible) << i;
}

TEST_F(CupScreensTest, AFinishedSimilarCupIsReplacedAnUnfinishedOneAsked) {
    player_name_field_set("Vieras");
    g_cupTypeChoice = 0;
    g_cupLengthChoice = 1; // 15 min
    g_cupDifficultyChoice = 1;
    Cup* other = saved("Toinen", 0, 4, 4);
    other->raceLength = 15;
    // A similar cup has the same name, type, length and difficulty as the one being set up. The
    // difficulty is not set on this cup, so its match with choice 1 rests on the value a new Cup
    // starts with.
    Cup* done = saved("VIERAS", 0, 4, 4); // the name compares without case
    done->raceLength = 15;
    EXPECT_EQ(cup_setup_start(), MENU_CUP_RANDOMIZING);
    EXPECT_EQ(settings_->cups.indexOf(done), -1) << "replaced";
    EXPECT_EQ(settings_->cups.count, 1);
    EXPECT_FALSE(settings_->isGameDataChanged()) << "and saved";

    Cup* running = saved("Vieras", 0, 4, 2);
    running->raceLength = 15;
    EXPECT_EQ(cup_setup_start(), MENU_QUESTION);
    EXPECT_EQ(question_callback, cup_similar_continue_answer);
    EXPECT_EQ(question_callback_arg, running);
    EXPECT_EQ(question_texts[0], t(502));
    question_callback(1, question_callback_arg);
    EXPECT_EQ(g_currentCup, running);
    EXPECT_EQ(question_ok_state, MENU_CUP_RACE_LIST);
    EXPECT_EQ(settings_->cups.count, 2);

    // Another length or difficulty is no similar cup.
    g_cupLengthChoice = 2;
    EXPECT_EQ(cup_setup_start(), MENU_CUP_RANDOMIZING);
    // The length goes back to the matching one, so that only the difficulty differs in the last
    // check.
    g_cupLengthChoice = 1;
    g_cupDifficultyChoice = 2;
    EXPECT_EQ(cup_setup_start(), MENU_CUP_RANDOMIZING);
}

TEST_F(CupScreensTest, AContinuedCupResumesAtItsEndItsPrizesOrTheRaceList) {
    // Every race finished: the cup's end, over the last race's game.
    g_currentCup = saved("C", 0, 2, 2);
    // The call also builds the game of the last race and turns on the review flag. Both are undone
    // below, so that the next checks start without them.
    EXPECT_EQ(cup_resume_state(), MENU_RESULTS_CUP_FINISHED);
    EXPECT_EQ(g_cupResultsReview, 1);
    EXPECT_EQ(g_resultsReturnState, MENU_CUP_RACE_LIST);
    EXPECT_NE(g_game, nullptr);
    delete g_game;
    g_game = nullptr;
    g_cupResultsReview = 0;

    // None finished, or the last race's prizes handed out: the race list.
    g_currentCup = saved("C", 0, 3, 0);
    EXPECT_EQ(cup_resume_state(), MENU_CUP_RACE_LIST);
    Cup* handed = saved("C", 0, 3, 1);
    handed->race(0)->prizesHandedOut = 1;
    g_currentCup = handed;
    EXPECT_EQ(cup_resume_state(), MENU_CUP_RACE_LIST);
    EXPECT_EQ(g_game, nullptr);

    // The local player won race 0 (a fish against none): a prize for place
    // 1 waits on the prize screen, one for place 2 only is given up.
    struct Case {
        int32_t prizePlace;
        int32_t expected;
    } cases[] = {{1, MENU_RESULTS_OWN_PRIZES}, {2, MENU_CUP_RACE_LIST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prizePlace);
        Cup* cup = saved("C", 0, 3, 0);
        g_currentCup = cup;
        pussi bag;
        bag.add_catch(5, 1500, true);
        pussi empty;
        // The human's 1500 g against two empty bags makes it first. All three results are stored
        // before the race is marked finished by hand.
        cup->storeRaceResult(true, cup->players[0]->id, &bag);
        cup->storeRaceResult(true, cup->players[1]->id, &empty);
        cup->storeRaceResult(true, cup->players[2]->id, &empty);
        CupRace* race = cup->race(0);
        race->finished = 1;
        race->prizesHandedOut = 0;
        race->prizeCount = 1;
        race->prizes[0] = CupRacePrize();
        race->prizes[0].firstPlacing = race->prizes[0].lastPlacing = c.prizePlace;
        EXPECT_EQ(cup_resume_state(), c.expected);
        if (c.expected == MENU_RESULTS_OWN_PRIZES) {
            ASSERT_NE(g_game, nullptr);
            EXPECT_EQ(g_cupResultsReview, 1);
            EXPECT_EQ(race->prizesHandedOut, 0);
            // The second case expects no game, so the one built for the prize screen must not be
            // left over.
            delete g_game;
            g_game = nullptr;
            g_cupResultsReview = 0;
        } else {
            EXPECT_EQ(g_game, nullptr);
            // Giving up is more than skipping the screen: the race is marked as handed out, the
            // next race gets its prizes and the cup is saved, so a later resume goes straight to
            // the race list.
            EXPECT_EQ(race->prizesHandedOut, 1);
            EXPECT_GT(cup->race(1)->prizeCount, 0) << "the next race's prizes are drawn";
            EXPECT_FALSE(settings_->isGameDataChanged()) << "and saved";
        }
    }
}

TEST_F(CupScreensTest, RandomizingBarShowsTheMeanAndRetimesOnceAtTwenty) {
    // The bar shows the mean of two values: the real progress passed to step() and a timed value
    // that runs by the clock. start() leaves the timed value at 25.
    CupRandomizingBar bar;
    bar.start();
    set_time(1000);
    EXPECT_EQ(bar.timed, 25);
    EXPECT_EQ(bar.step(10), (10 + 25) / 2);
    EXPECT_FALSE(bar.retimed);
    // At 30 the timed value restarts from 30, over 25 x 40 x 70 / 30 ms.
    EXPECT_EQ(bar.step(30), (30 + 25) / 2);
    EXPECT_TRUE(bar.retimed);
    EXPECT_EQ(bar.timed, 30) << "the bar may step back once";
    // The run lasts 25 * 40 * 70 / 30 = 2333 ms. Half of it, 1166 ms, brings the timed value half
    // the way from 30 to 100, which is 65; the tolerance of 1 allows for rounding.
    set_time(1000 + 25 * 40 * 70 / 30 / 2);
    EXPECT_NEAR(bar.timed, 65, 1);
    bar.step(40); // not retimed again
    set_time(1000 + 25 * 40 * 70 / 30);
    EXPECT_EQ(bar.timed, 100);
    EXPECT_EQ(bar.step(100), 100);
    // set_time alone changed bar.timed above, so the running timer writes into the bar. It has to
    // be stopped before this local goes out of scope.
    bar.stop();
    EXPECT_EQ(bar.timer, 0);
}

TEST_F(CupScreensTest, TheRandomizingScreenLeavesWhenTheRealProgressIsDone) {
    player_name_field_set("Uusi");
    g_cupTypeChoice = 13;
    g_cupLengthChoice = 0;
    startMachine(MENU_CUP_RANDOMIZING);
    ASSERT_NE(g_currentCup, nullptr);
    Cup* cup = g_currentCup;
    for (int i = 0; i < 400 && g_menuMachine->currentIndex == MENU_CUP_RANDOMIZING; ++i) {
        // The cup is generated on a task of its own. Waiting for it between updates keeps the 400
        // passes from being used up before it is done.
        if (cup->generationTask) cup->generationTask->waitDone(1, 20);
        menu_system_update();
    }
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_CUP_RACE_LIST) << "whatever the timed bar shows";
    EXPECT_EQ(settings_->cups.indexOf(cup), 0);
    EXPECT_STREQ(cup->name, "Uusi");
    EXPECT_EQ(cup->cupType, 13);
    ASSERT_NE(cup->findHumanPlayer(), nullptr);
    EXPECT_FALSE(settings_->isGameDataChanged()) << "saved";
}

TEST_F(CupScreensTest, DeletingASavedCupClearsTheCurrentCupAndSaves) {
    Cup* keep = saved("Jaa", 0, 2, 0);
    Cup* gone = saved("Pois", 0, 2, 0);
    g_currentCup = gone;
    EXPECT_EQ(cup_delete_answer(0, gone), 0);
    EXPECT_EQ(settings_->cups.count, 2) << "a negative answer keeps it";
    // The local pointer is not used after this call. g_currentCup pointed to the same cup, so it
    // has to be cleared along with it.
    cup_delete_answer(1, gone);
    EXPECT_EQ(g_currentCup, nullptr);
    EXPECT_EQ(settings_->cups.count, 1);
    EXPECT_FALSE(settings_->isGameDataChanged()) << "saved at once";
    // A second GameData reads the same files, so the check is on what was written to disk and not
    // on the settings in memory.
    GameData reread;
    reread.gameDataFile = settings_->gameDataFile;
    reread.gameDataTempFile = settings_->gameDataTempFile;
    ASSERT_TRUE(reread.readGameDataFile());
    ASSERT_EQ(reread.cups.count, 1);
    EXPECT_STREQ(static_cast<Cup*>(reread.cups.itemAt(0))->name, keep->name);
}

TEST_F(CupScreensTest, ARaceOnAMissingLakeCannotBeStartedButBackWorks) {
    Cup* cup = saved("C", 0, 2, 0);
    std::snprintf(cup->race(0)->lakeFileName, sizeof cup->race(0)->lakeFileName, "%s",
                  "poissa.ves");
    g_currentCup = cup;
    g_selectedCupRace = cup->race(0);
    startMachine(MENU_CUP_START_RACE);
    ASSERT_NE(g_cupBottomMenu, nullptr);
    EXPECT_FALSE(g_cupBottomMenu->get_item(1)->selectable) << "Start!";
    EXPECT_FALSE(g_cupBottomMenu->get_item(2)->selectable) << "Lake info";
    EXPECT_TRUE(g_cupBottomMenu->get_item(0)->selectable);
    EXPECT_EQ(std::string(g_lastChosenLakeName), "Kivij\xe4rvi");
    key_queue_push(27, false);
    for (int i = 0; i < 5 && g_menuMachine->currentIndex == MENU_CUP_START_RACE; ++i)
        menu_system_update();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_CUP_RACE_LIST);
}

TEST_F(CupScreensTest, WithAProfileTheNewCupItemsCarryItsNameAndLeadToTheSetUp) {
    makeProfile(4);
    // The menu takes the profile's name from this hook, so it is set before the machine starts.
    // TearDown does not reset it, which is why the test ends by setting it to null.
    g_menuServiceHooks.currentProfile = [](MenuProfile* out) {
        out->name = "Pro";
        return true;
    };
    startMachine(MENU_CUP_MAIN_AND_QUEST_NAME);
    ASSERT_NE(g_currentMenu, nullptr);
    EXPECT_EQ(std::string(static_cast<fontitem*>(g_currentMenu->get_item(1))->text),
              t(484) + " (Pro)");
    EXPECT_EQ(std::string(static_cast<fontitem*>(g_currentMenu->get_item(2))->text),
              t(486) + " (Pro)");
    click(g_currentMenu->get_item(1));
    for (int i = 0; i < 5 && g_menuMachine->currentIndex == MENU_CUP_MAIN_AND_QUEST_NAME; ++i)
        menu_system_update();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_CUP_START_SUMMARY) << "no name to type";
    EXPECT_STREQ(g_playerNameField, "Pro");
    g_menuServiceHooks.currentProfile = nullptr;
}

TEST_F(CupScreensTest, LeavingTheCupsForTheSinglePlayerMenuLeavesNoCupCurrent) {
    Cup* cup = saved("C", 0, 3, 1);
    g_currentCup = cup;
    startMachine(MENU_CUP_MAIN_AND_QUEST_NAME);
    key_queue_push(27, false);
    for (int i = 0; i < 5 && g_menuMachine->currentIndex == MENU_CUP_MAIN_AND_QUEST_NAME; ++i)
        menu_system_update();
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_SINGLE_PLAYER);
    EXPECT_EQ(g_currentCup, nullptr) << "a single game after it must not be a cup race";
    EXPECT_EQ(settings_->cups.indexOf(cup), 0) << "the saved cup stays";
}

TEST_F(CupScreensTest, ANewTeamCupTakesTheTeamSetAndItsOwnPlayersName) {
    Cup teams;
    // The set is itself a Cup, but a local of the test that is not saved. Its first player is the
    // human one, and the new cup takes its name from that player.
    teams.addPlayer("Kapteeni", 1, true, 5, 0, 0);
    teams.addPlayer("Kaveri", 2, false, 5, 0, 0);
    teams.addPlayer("Vastus", 3, false, 5, 0, 0);
    std::snprintf(teams.players[0]->teamName, CUP_PLAYER_TEXT, "Hauet");
    std::snprintf(teams.players[1]->teamName, CUP_PLAYER_TEXT, "Hauet");
    std::snprintf(teams.players[2]->teamName, CUP_PLAYER_TEXT, "Ahvenet");
    g_teamInfo = &teams;
    g_teamCupRequested = 1;
    g_cupTypeChoice = CUP_TYPE_TEAM_STANDARD;
    g_cupLengthChoice = 3; // 60 min
    startMachine(MENU_CUP_RANDOMIZING);
    Cup* cup = g_currentCup;
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(cup, &teams);
    for (int i = 0; i < 400 && g_menuMachine->currentIndex == MENU_CUP_RANDOMIZING; ++i) {
        if (cup->generationTask) cup->generationTask->waitDone(1, 20);
        menu_system_update();
    }
    EXPECT_EQ(g_menuMachine->currentIndex, MENU_CUP_RACE_LIST);
    EXPECT_TRUE(cup->isTeamCup());
    EXPECT_EQ(cup->cupType, CUP_TYPE_TEAM_STANDARD);
    EXPECT_EQ(cup->raceLength, 60);
    EXPECT_EQ(cup->difficulty, 1);
    EXPECT_STREQ(cup->name, "Kapteeni");
    ASSERT_EQ(cup->players.size(), 3u) << "the team set's players, no generated ones";
    EXPECT_STREQ(cup->players[2]->teamName, "Ahvenet");
    EXPECT_TRUE(cup->players[0]->humanPlayer);
    // Without at least one race the comparison below would pass with 0 on both sides.
    ASSERT_GT(cup->raceCount(), 0);
    for (CupPlayer* p : cup->players)
        EXPECT_EQ(p->raceCount(), cup->raceCount()) << "a result record per race";
    EXPECT_EQ(settings_->cups.indexOf(cup), 0);
    EXPECT_EQ(teams.players.size(), 3u) << "the set itself is kept";
    // The set is about to go out of scope and TearDown does not touch this pointer, so it is
    // cleared here.
    g_teamInfo = nullptr;
}
