// The HUD's standing displays on a test clock: the info pane's turns on
// narrow and wide screens, the main pane's catch pages and the wide catch
// list's pages, and the intermediate standings of a chatting cup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "core/calendar.h"
#include "core/text_table.h"
#include "hud_env.h"
#include "lake/lake_file.h"
#include "people/human.h"
#include "session/cup_race_game.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

using ui_test::set_time;

class HudPanelsTest : public HudEnvTest {
protected:
    void SetUp() override {
        HudEnvTest::SetUp();
        set_time(1000);
    }
    GameHud* hudWithGame() {
        GameHud* hud = makeHud();
        g_game = new Game();
        g_game->seasonMonth = 3;
        g_game->seasonDay = 22;
        g_game->weather.temperature = -7;
        hud->game = g_game;
        return hud;
    }
    // A bag with fish of the first n species.
    static void fill(pussi* bag, int n) {
        for (int s = 1; s <= n; ++s)
            bag->add_catch(s, 200 + 10 * s, true);
    }
};

TEST_F(HudPanelsTest, TheNarrowInfoPaneTurnsEveryTwentyFiveSeconds) {
    setScreen(1024, 768);
    GameHud* hud = hudWithGame();
    hud->infoContent = 0;
    hud->updateInfoPane(0, 0);
    std::vector<std::string> shown = lines(*hud->infoPane);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], get_text(1341));
    EXPECT_EQ(shown[2], std::string(season_month_name(3)) + " 22" + get_text(1343));
    set_time(1000 + 25000);
    hud->updateInfoPane(0, 0);
    EXPECT_EQ(hud->infoPane->lines.size(), 3u); // not yet: 25 s exactly
    set_time(1000 + 25001);
    hud->updateInfoPane(0, 0);
    shown = lines(*hud->infoPane);
    EXPECT_EQ(shown.back(), "-7  `C");
    for (int turn = 0; turn < 2; ++turn) {
        set_time(g_gameTime + 25001);
        hud->updateInfoPane(0, 0);
    }
    EXPECT_EQ(hud->infoContent, 0); // date, temperature, wind, sky, date ...
}

TEST_F(HudPanelsTest, TheWideInfoPaneChangesOnlyWithTheSky) {
    GameHud* hud = hudWithGame();
    g_game->weather.cloudiness = 2;
    g_game->weather.precipitation = 0;
    hud->updateInfoPane(0, 0);
    const size_t after = hud->infoPane->lines.size();
    ASSERT_GT(after, 0u);
    EXPECT_EQ(hud->infoContent, 4);
    set_time(1000 + 120000);
    hud->updateInfoPane(0, 0);
    EXPECT_EQ(hud->infoPane->lines.size(), after);
    g_game->weather.precipitation = 2; // heavy snow: picture 4
    hud->updateInfoPane(0, 0);
    EXPECT_GT(hud->infoPane->lines.size(), after);
    EXPECT_EQ(hud->skyIndexShown, 4);
}

TEST_F(HudPanelsTest, SevenSpeciesMakeTwoNarrowCatchPages) {
    setScreen(1024, 768);
    GameHud* hud = hudWithGame();
    pussi bag;
    fill(&bag, 7);
    hud->showCatchList(&bag);
    hud->mainPane->clear();
    EXPECT_EQ(hud->showCatchPage(), 0);
    EXPECT_EQ(hud->periodLength, 10000);
    std::vector<std::string> shown = lines(*hud->mainPane);
    ASSERT_EQ(shown.size(), 6u); // spacer, heading, four species
    EXPECT_EQ(shown[1], std::string(get_text(1349)) + " (1/2):");
    // The name fills 13 characters, the count follows.
    EXPECT_EQ(shown[2].substr(13), std::string(" ") + "  1 " + get_text(1350));
    hud->mainPane->clear();
    EXPECT_EQ(hud->showCatchPage(), 1);
    EXPECT_EQ(hud->periodLength, 20000);
    shown = lines(*hud->mainPane);
    ASSERT_EQ(shown.size(), 6u); // three species and a grey spacer
    EXPECT_EQ(shown[1], std::string(get_text(1349)) + " (2/2):");
    EXPECT_EQ(hud->mainPane->lines[5]->colour, 0xA0A0A0u);
    EXPECT_EQ(hud->catchPage, 0);
    // An empty bag shows no page outside a team-captain game.
    pussi empty;
    hud->showCatchList(&empty);
    EXPECT_EQ(hud->showCatchPage(), -1);
}

TEST_F(HudPanelsTest, TheWideCatchListShowsSixEntriesAPage) {
    GameHud* hud = hudWithGame();
    pussi bag;
    fill(&bag, 7);
    hud->showCatchList(&bag);
    hud->writeWideCatchList();
    auto filled = [&](size_t pane) {
        int n = 0;
        for (const std::string& l : lines(*hud->paneSet->panes[pane]))
            if (!l.empty() && l != " ") ++n;
        return n;
    };
    // Pane 0: heading and three names; pane 2: three names.
    EXPECT_EQ(filled(0), 4);
    EXPECT_EQ(filled(2), 3);
    EXPECT_EQ(hud->catchRefreshInterval, 20000);
    hud->paneSet->clearAll();
    hud->writeWideCatchList();
    EXPECT_EQ(filled(0), 2);
    EXPECT_EQ(filled(2), 0);
    // With a single page no timed refresh comes.
    pussi few;
    fill(&few, 3);
    hud->showCatchList(&few);
    hud->writeWideCatchList();
    EXPECT_EQ(hud->catchRefreshInterval, 43200000);
}

// ---- intermediate results ----

class IntermediateResultsTest : public HudPanelsTest {
protected:
    void SetUp() override {
        HudPanelsTest::SetUp();
        g_cupRaceGames.create = cup_create_race_game;
        cup.cupType = CUP_TYPE_PERAJARVI;
        cup.addRace(3, 1, 2026, 9, 0, "Haukilahti", "Haukilahti.ves", 1.0, 1, 0);
        for (const char* name : {"Pelaaja", "Ukko", "Toivo", "Vieno", "Hilma", "Eino"})
            cup.addPlayer(name, 3, std::string(name) == "Pelaaja", 5, 0, 0);
        cup.setRaceCountAll();
        g_currentCup = &cup;
        hud = hudWithGame();
        g_game->setGameType(1, 0, 1);
        g_game->setLength(600, 0, true);
        for (CupPlayer* p : cup.players) {
            bags.push_back(std::make_unique<pussi>());
            g_game->addCupPlayer(bags.back().get(), true, p->id, &cup);
        }
    }
    void TearDown() override {
        g_currentCup = nullptr;
        g_cupRaceGames.create = nullptr;
        HudPanelsTest::TearDown();
    }
    std::vector<std::string> chat() { return messages(*hud->chatPaneView); }
    Cup cup;
    std::vector<std::unique_ptr<pussi>> bags;
    GameHud* hud = nullptr;
};

TEST_F(IntermediateResultsTest, TiesAndZeroScoresInTheStandings) {
    const int32_t grams[6] = {0, 900, 900, 400, 0, 100};
    for (int i = 0; i < 6; ++i)
        if (grams[i]) bags[static_cast<size_t>(i)]->add_catch(1, grams[i], true);
    g_game->clock = 300 * 100;
    hud->computeIntermediateResults();
    EXPECT_EQ(hud->resultsSecondsLeft, 300);
    EXPECT_EQ(hud->results.list.count, 4); // the two without fish are left out
    hud->showIntermediateResults();
    const std::vector<std::string> shown = chat();
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[0], std::string(get_text(1415)) + ", " + get_text(1416) + " 5:00");
    const std::string g = score_unit_text(RESULT_GRAMS, 0);
    // A tie for the lead, in the cup's order: the later cup player first.
    EXPECT_EQ(shown[1].rfind("1. Toivo", 0), 0u) << shown[1];
    EXPECT_EQ(shown[2], "2. Ukko (-0 " + g + ")");
    EXPECT_EQ(shown[3], std::string("3. Vieno (-500 ") + score_unit_text(RESULT_GRAMS, -500) + ")");
    EXPECT_EQ(shown[4], std::string("4. Eino (-800 ") + score_unit_text(RESULT_GRAMS, -800) + ")");
    EXPECT_EQ(hud->chatShown, 1);
}

TEST_F(IntermediateResultsTest, StandingsComeEveryTwoMinutesWhileTwoMinutesAreLeft) {
    bags[1]->add_catch(1, 500, true);
    hud->setResultsTimer(true, 120);
    g_game->countdown = COUNTDOWN_STARTED;
    struct Step {
        uint32_t at; // ms after the start
        int32_t clockSeconds;
        bool shown;
    } steps[] = {
        {60000, 540, false},  {120000, 480, true},  {200000, 400, false}, {240000, 360, true},
        {359000, 121, false}, {360000, 119, false}, {480000, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        set_time(1000 + s.at);
        g_game->clock = s.clockSeconds * 100;
        EXPECT_EQ(hud->updateResultsCountdown(), s.shown);
    }
    // No results while the start countdown runs: it keeps its full length.
    hud->setResultsTimer(true, 120);
    g_game->countdown = 300;
    set_time(g_gameTime + 200000);
    EXPECT_FALSE(hud->updateResultsCountdown());
    EXPECT_EQ(hud->resultsCountdown, 120);
}

TEST_F(IntermediateResultsTest, WithoutFishTheStandingsSayNoFish) {
    hud->computeIntermediateResults();
    hud->showIntermediateResults();
    const std::vector<std::string> shown = chat();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], get_text(1417));
}

// ---- team member labels ----

TEST(TeamMemberLabels, NamesAreCutToTheLabelLength) {
    struct Case {
        const char* name;
        int32_t length;
        const char* label;
    } cases[] = {
        {"Ukko", 20, "Ukko"},
        {"Toivo Jaala", 7, "Toivo."}, // the blank before the cut ends the label
        {"Pekkarinen", 5, "Pekk."},
        {"Vieno Routa", 1, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(team_member_label(c.name, c.length), c.label);
    }
    // Eight members on a narrow screen share 50 - 3 x 4 = 38 characters.
    EXPECT_EQ(team_name_budget(8, false, false), 38);
    EXPECT_EQ(team_name_budget(3, true, false), 80);
    EXPECT_EQ(team_name_budget(6, true, true), 112);
    const std::vector<std::string> names(8, "Aaaaaaaaaaaaaaaaaaaaaaaaa");
    EXPECT_EQ(team_label_length(names, 38, false), 4);
    EXPECT_EQ(team_label_length({"Ukko", "Toivo"}, 50, false), 20);
    EXPECT_EQ(team_label_length(names, 0, true), 2);
}

} // namespace

namespace {

// The captain's member buttons and the command menu of the chosen member:
// which commands show for the member's order, and what a click on each
// order button tells the member.
class TeamMenusTest : public HudPanelsTest {
protected:
    void SetUp() override {
        HudPanelsTest::SetUp();
        hud = hudWithGame();
        g_game->teamCaptain = 1;
        g_game->setLength(600, 0, true);
        const char* names[3] = {"Kapteeni", "Toivo Jaala", "Hilma Kivela"};
        for (const char* n : names) {
            human* h = new human(3);
            std::snprintf(h->name, sizeof h->name, "%s", n);
            std::snprintf(h->teamName, sizeof h->teamName, "%s", "Koskelan Kalastajat");
            h->create_tackle_box(600);
            h->announce = 1;
            g_game->addHuman(h, -1, nullptr);
            people.push_back(h);
        }
        g_ownHuman = people[0];
        hud->buildTeamMenus();
        hud->teamMenuPos[0] = 400;
        hud->teamMenuPos[1] = 300;
    }
    void TearDown() override {
        g_ownHuman = nullptr;
        HudPanelsTest::TearDown(); // the game frees its humans
    }
    // A left click on command item k as the player gives it.
    void clickCommand(int k) {
        hud->drawTeamMenus();
        menuitem* item = hud->commandMenu->get_item(k);
        ui_test::press(item->absX + 5, item->absY + 5);
        hud->updateTeamMenus();
        ui_test::release(item->absX + 5, item->absY + 5);
        hud->updateTeamMenus();
        ui_test::hover(5, 5);
    }
    std::vector<human*> people;
    GameHud* hud = nullptr;
};

TEST_F(TeamMenusTest, OrdersShowForTheMembersStateAndAreAnswered) {
    ASSERT_NE(hud->memberMenu, nullptr);
    EXPECT_EQ(hud->memberMenu->item_count(), 3);
    EXPECT_EQ(hud->selectedMember, 0);
    EXPECT_EQ(hud->commandMenuShown, 0);
    hud->selectTeamMember(2);
    EXPECT_EQ(hud->commandMenuShown, 1);
    EXPECT_EQ(hud->followedBag, &people[2]->bag);
    EXPECT_EQ(hud->memberMenu->get_item(2)->selectable, 0);
    human* m = people[2];
    struct Case {
        int32_t order;
        int button;    // the order button shown
        int32_t after; // the order after its click
        int answer;    // the text the member answers with
    } cases[] = {{1, 3, 3, 121}, {2, 3, 3, 121}, {3, 4, 2, 122}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        m->placeOrder = c.order;
        hud->updateCommandMenuStates(m);
        for (int k : {2, 3, 4})
            EXPECT_EQ(hud->commandMenu->get_item(k)->visible, k == c.button ? 1 : 0) << k;
        // Off the start area the catch list's button stands in for the drills.
        EXPECT_EQ(hud->commandMenu->get_item(5)->visible, 1);
        EXPECT_EQ(hud->commandMenu->get_item(6)->visible, 0);
        clickCommand(c.button);
        EXPECT_EQ(m->placeOrder, c.after);
        // Quoted as speech (the full stop moves behind the closing quote).
        std::string words = get_text(c.answer);
        if (!words.empty() && words.back() == '.') words.pop_back();
        bool answered = false;
        for (const std::string& t : messages(*hud->mainPane))
            answered = answered || t.find("\"" + words) != std::string::npos;
        EXPECT_TRUE(answered);
        hud->mainPane->clear();
    }
    // The map buttons switch the lake map and the depth map, one at a time.
    clickCommand(0);
    EXPECT_EQ(g_game->mapSwitch[0], 1);
    clickCommand(1);
    EXPECT_EQ(g_game->mapSwitch[0], 0);
    EXPECT_EQ(g_game->mapSwitch[1], 1);
    // The own human's button hides the command menu again.
    hud->selectTeamMember(0);
    EXPECT_EQ(hud->commandMenuShown, 0);
    EXPECT_EQ(hud->followedBag, &people[0]->bag);
}

} // namespace
