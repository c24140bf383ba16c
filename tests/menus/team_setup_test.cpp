// The team-captain set-up through the menu machine with injected pointer and
// keys: the default teams, a profile's name taken from a bot, dragging
// members between the tables, Continue's check of the team sizes, renames
// in the name box with the bots' skill, and the saved team sets; and the
// screen over any team set, however odd.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "../ui/ui_test_util.h"
#include "career/career_game_data.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/input.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/state_machine.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/team_captain.h"
#include "menus/menus_register.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_states.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/scroll_menu.h"

namespace {

using namespace ui_test;

// Drives the team-captain screen through g_menuMachine with an injected pointer and key queue, and
// reads the outcome from g_teamInfo, g_settings and the team_setup functions. SetUp swaps
// g_settings and g_textTable for the fixture's own objects and TearDown puts the old ones back. A
// test fills g_teamInfo with makeSet() or leaves it null for the default teams, calls open(), acts
// by click, drag or keys, and then looks at the teams. Where a test opens the screen for several
// cases, it frees and creates the menu states between them. Time moves in frames() alone; click()
// and drag() update the machine with the clock standing still.
class TeamSetupTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        career_register_game_data();
        texts_.fillTexts();
        savedTexts_ = g_textTable;
        g_textTable = &texts_;
        savedSettings_ = g_settings;
        settings_ = new Settings();
        g_settings = settings_;
        texts_.language = 1; // English
        std::snprintf(g_settings->GuestName, sizeof g_settings->GuestName, "%s", "Kalle");
        // The states are made after the texts and settings are swapped, so anything they read
        // while being built comes from the fixture's objects.
        menus_register_states();
        menu_states_create();
        lake_list_free_items();
        // One lake in the list lets Continue go straight to the lake selection; with an empty list
        // it goes to MENU_CHECK_LAKES first.
        g_lakeList.append(new LakeListEntry());
        g_teamSetupForCup = 0;
        g_currentCampaignPlayer = nullptr;
        // A fixed seed makes the random sets of the last test the same on each run.
        pv_srand(40);
        // The pointer starts off the screen, so that no item is under it when the first screen
        // opens.
        hover(-100, -100);
    }
    void TearDown() override {
        // The states go first, while the teams, settings and texts they may still refer to exist.
        menu_states_free();
        lake_list_free_items();
        delete g_teamInfo;
        g_teamInfo = nullptr;
        g_currentCampaignPlayer = nullptr;
        g_teamCaptainGame = 0;
        g_teamSetupForCup = 0;
        // The global is turned back to the old settings before the fixture's own are deleted, so
        // it never points at freed memory.
        g_settings = savedSettings_;
        delete settings_;
        g_textTable = savedTexts_;
        WidgetTest::TearDown();
    }

    int32_t current() const { return g_menuMachine->currentIndex; }

    // Puts the machine on the screen directly instead of walking the menus to it. PHASE_ENTER
    // makes the next update run the screen's entry again, so a test can also call this for a
    // screen that is already open. The states must exist: after menu_states_free() comes
    // menu_states_create(), then open().
    void open() {
        g_menuMachine->currentIndex = MENU_TEAM_CAPTAIN_GAME;
        g_menuMachine->currentState = g_menuStates[MENU_TEAM_CAPTAIN_GAME];
        g_menuStates[MENU_TEAM_CAPTAIN_GAME]->phase = State::PHASE_ENTER;
        frames(3);
    }
    // Frames with the clock running, 50 ms each, the pointer where it is.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so each update sees 50 ms gone by; open() with
            // its 3 frames takes 150 ms.
            clock_ += 50;
            set_time(clock_);
            menu_system_update();
            hover(g_pointerX, g_pointerY);
        }
    }
    // Frames until the machine runs another state (bounded); that state.
    int32_t leaveScreen() {
        // The bound is 40 frames, 2 seconds on the test's clock. A screen that does not let go
        // gives MENU_TEAM_CAPTAIN_GAME back, which fails the caller's check instead of hanging the
        // test.
        for (int i = 0; i < 40 && current() == MENU_TEAM_CAPTAIN_GAME; ++i)
            frames(1);
        return current();
    }
    // Hover, press and release each get an update of their own, since the machine sees just the
    // pointer state of the moment; set together, the press would be lost under the release. The
    // last update runs with the button up again.
    void click(int32_t x, int32_t y) {
        hover(x, y);
        menu_system_update();
        press(x, y);
        menu_system_update();
        release(x, y);
        g_leftButton.clicked = 1; // let go where it went down: a tap
        menu_system_update();
        hover(x, y);
        menu_system_update();
    }
    // Clicks the middle of an item, counted from 0. A failed ASSERT leaves this helper alone, not
    // the calling test, so callers check the effect of the click themselves.
    void clickItem(menu* m, int index) {
        ASSERT_NE(m, nullptr);
        menuitem* item = m->get_item(index);
        ASSERT_NE(item, nullptr);
        click(item->absX + item->width() / 2, item->absY + item->height() / 2);
    }
    // Queues the whole text and lets one frame take it. The cast keeps characters above 127 from
    // turning into negative key codes.
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            key_queue_push(static_cast<uint8_t>(*c), false);
        frames(1);
    }
    // Key 8 is backspace. 120 of them are more than the names in these tests are long, and the
    // surplus finds an empty box.
    void clearBox() {
        for (int i = 0; i < 120; ++i)
            key_queue_push(8, false);
        frames(1);
    }

    // A row's middle and a header's middle on the screen.
    void rowPoint(int32_t table, int32_t row, int32_t* x, int32_t* y) {
        int32_t tx, ty, tw, th;
        // The first row starts 36 below the table's top and the rows are 8 + GLYPH_H apart, so row
        // 2 has its middle at ty + 36 + 2 * (8 + GLYPH_H) + GLYPH_H / 2. These numbers have to
        // follow the screen's own layout, or clicks and drags land on another row.
        ASSERT_TRUE(team_setup_table_rect(table, &tx, &ty, &tw, &th));
        *x = tx + 40;
        *y = ty + 36 + row * (8 + GLYPH_H) + GLYPH_H / 2;
    }
    void headerPoint(int32_t table, int32_t* x, int32_t* y) {
        int32_t tx, ty, tw, th;
        ASSERT_TRUE(team_setup_table_rect(table, &tx, &ty, &tw, &th));
        *x = tx + 40;
        *y = ty + 15;
    }
    // A row pressed, pulled and let go over another table.
    void drag(int32_t table, int32_t row, int32_t toTable) {
        int32_t x, y, tx, ty;
        rowPoint(table, row, &x, &y);
        // Row 1 is just a point well inside the target table; the tests expect the member to join
        // that table's team, not to take a certain row.
        rowPoint(toTable, 1, &tx, &ty);
        hover(x, y);
        menu_system_update();
        press(x, y);
        menu_system_update();
        // A short pull first and the jump afterwards: the screen sees the held pointer leave its
        // row before it sees it over the other table.
        hold(x + 20, y + 20);
        menu_system_update();
        hold(tx, ty);
        menu_system_update();
        release(tx, ty);
        menu_system_update();
        hover(tx, ty);
        menu_system_update();
    }

    // The teams of g_teamInfo: name -> members' looks.
    std::vector<std::string> teams() { return team_setup_team_order(); }
    int32_t looksOf(const std::string& team) { return team_info_get_team_value(team.c_str()); }

    // A g_teamInfo of teams of the given sizes; the own player first.
    void makeSet(std::initializer_list<int32_t> sizes) {
        // The old set is deleted with its players, so CupPlayer pointers taken from it must not be
        // used after this call. makeSet({4, 3}) gives P1-0 to P1-3 in T1 and P2-0 to P2-2 in T2,
        // with P1-0 as the own player.
        delete g_teamInfo;
        g_teamInfo = new Cup();
        int32_t t = 0;
        for (int32_t size : sizes) {
            ++t;
            for (int32_t m = 0; m < size; ++m) {
                char name[40];
                std::snprintf(name, sizeof name, "P%d-%d", t, m);
                // addPlayer() is not given the team's name, so the new player is looked up by the
                // returned id and the name written into it.
                CupPlayer* p = g_teamInfo->findPlayerById(
                    g_teamInfo->addPlayer(name, t, t == 1 && m == 0, 5, 0, 0));
                std::snprintf(p->teamName, sizeof p->teamName, "T%d", t);
            }
        }
    }

    // There is one profile_ for the whole fixture: a second call changes the profile that
    // g_currentCampaignPlayer may already point to. The fixture owns it, so tests clear the global
    // and do not delete it.
    CampaignPlayer* makeProfile(const char* name, int32_t looks) {
        profile_.id = 7;
        std::snprintf(profile_.name, sizeof profile_.name, "%s", name);
        std::snprintf(profile_.teamName, sizeof profile_.teamName, "%s", "Ahvenet");
        if (!profile_.cupPlayer) profile_.cupPlayer = new CupPlayer();
        profile_.cupPlayer->clothes = looks;
        return &profile_;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TempHome home_;
    TextTable texts_;
    TextTable* savedTexts_ = nullptr;
    Settings* settings_ = nullptr;
    Settings* savedSettings_ = nullptr;
    CampaignPlayer profile_;
    // Milliseconds; it runs on through repeated open() calls and never goes back within a test.
    uint32_t clock_ = 0;
};

TEST_F(TeamSetupTest, TheFirstVisitMakesFourTeamsOfFourWithTheOwnPlayerFirst) {
    open();
    ASSERT_NE(g_teamInfo, nullptr);
    const std::vector<std::string> names = teams();
    ASSERT_EQ(names.size(), 4u);
    char own[64];
    // The own team's name is text 101 with the number 1 behind it.
    std::snprintf(own, sizeof own, "%s %d", get_text(101), 1);
    EXPECT_EQ(names[0], own);
    std::set<int32_t> looks;
    for (const std::string& n : names) {
        std::vector<CupPlayer*> members;
        g_teamInfo->collectTeamMembers(&members, n.c_str());
        EXPECT_EQ(members.size(), 4u) << n;
        const int32_t v = looksOf(n);
        EXPECT_GE(v, 0) << n;
        EXPECT_LT(v, TEAM_LOOKS_COUNT) << n;
        looks.insert(v);
    }
    // The set drops repeats, so four entries for four teams mean that no two teams share their
    // looks.
    EXPECT_EQ(looks.size(), 4u);
    EXPECT_EQ(looksOf(names[0]), TEAM_OWN_LOOKS);
    ASSERT_EQ(team_setup_table_count(), 4);
    const std::vector<CupPlayer*> first = team_setup_table_players(0);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0]->humanPlayer, 1);
    EXPECT_STREQ(first[0]->name, "Kalle");
    // Without saved sets there is nothing to load.
    EXPECT_EQ(g_currentMenu->get_item(3)->selectable, 0);
}

TEST_F(TeamSetupTest, AProfileNameHeldByBotsMovesThemToTheNextFreeNumber) {
    makeSet({4, 4});
    std::snprintf(g_teamInfo->players[2]->name, CUP_PLAYER_TEXT, "%s", "Vesa");
    std::snprintf(g_teamInfo->players[5]->name, CUP_PLAYER_TEXT, "%s", "Vesa (2)");
    g_currentCampaignPlayer = makeProfile("Vesa", 9);
    open();
    const CupPlayer* own = team_setup_own_player(g_teamInfo);
    EXPECT_STREQ(own->name, "Vesa");
    // The own player takes "Vesa" from the profile, so the bot of that name must give way. " (2)"
    // is already held by the other bot, which keeps it, and the next free number is 3.
    EXPECT_STREQ(g_teamInfo->players[2]->name, "Vesa (3)");
    EXPECT_STREQ(g_teamInfo->players[5]->name, "Vesa (2)");
    EXPECT_EQ(looksOf("T1"), 9);
    // The profile's looks 9 go to the own team, and the other team must not wear the same.
    EXPECT_NE(looksOf("T2"), 9);

    // A first visit with the profile: " (2)" for the bot of that name.
    menu_states_free();
    delete g_teamInfo;
    // Without a set, open() makes the default teams again.
    g_teamInfo = nullptr;
    menu_states_create();
    open();
    CupPlayer* bot = g_teamInfo->players[5];
    // A copy, because the bot is renamed in place below. The pointer itself stays good: this time
    // the states are made anew but g_teamInfo is kept.
    const std::string botName = bot->name;
    g_currentCampaignPlayer = makeProfile(botName.c_str(), 9);
    menu_states_free();
    menu_states_create();
    open();
    EXPECT_EQ(std::string(bot->name), botName + " (2)");
    EXPECT_EQ(std::string(team_setup_own_player(g_teamInfo)->name), botName);
}

TEST_F(TeamSetupTest, DraggingMovesMembersAndTheirLooksByWhoMoves) {
    struct Case {
        const char* name;
        bool profile;
        int32_t row; // 0 the own player, else a bot of the own team
        // Expected looks afterwards: the mover, the target team, the team left.
        bool moverTakesTarget, targetTakesOwn;
    } cases[] = {
        {"a bot", false, 1, true, false},
        {"the own player without a profile", false, 0, true, false},
        {"the own player with a profile", true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSet({4, 3});
        team_info_set_team_value("T1", 3);
        team_info_set_team_value("T2", 11);
        // The profile has the own player's name and T1's looks already, so entering the screen
        // changes neither and what differs afterwards comes from the drag.
        g_currentCampaignPlayer = c.profile ? makeProfile("P1-0", 3) : nullptr;
        open();
        ASSERT_EQ(team_setup_table_count(), 2);
        // Taken before the drag, as the tables are built again by it. The player belongs to
        // g_teamInfo, so the pointer outlasts the tables.
        CupPlayer* mover = team_setup_table_players(0)[static_cast<size_t>(c.row)];
        drag(0, c.row, 1);
        EXPECT_STREQ(mover->teamName, "T2");
        std::vector<CupPlayer*> t1, t2;
        g_teamInfo->collectTeamMembers(&t1, "T1");
        g_teamInfo->collectTeamMembers(&t2, "T2");
        EXPECT_EQ(t1.size(), 3u);
        EXPECT_EQ(t2.size(), 4u);
        // With T1 at 3 and T2 at 11, the mover changes from 3 to 11 and both teams keep what they
        // had.
        if (c.moverTakesTarget) {
            EXPECT_EQ(mover->clothes, 11);
            EXPECT_EQ(looksOf("T2"), 11);
            EXPECT_EQ(looksOf("T1"), 3);
        }
        // With a profile the looks follow the own player: T2 goes from 11 to 3 and T1 gets the 11,
        // so the two teams still differ.
        if (c.targetTakesOwn) {
            EXPECT_EQ(looksOf("T2"), 3);
            EXPECT_EQ(looksOf("T1"), 11);
        }
        // The tables are built again with the move.
        const std::vector<std::string> order = teams();
        // The move can change the order of the teams, so the mover's table is found by the team's
        // name and not by its old number.
        const int32_t moverTable = order[0] == "T2" ? 0 : 1;
        EXPECT_EQ(team_setup_table_players(moverTable).size(), 4u);
        // The states are freed before the next case's makeSet() deletes the set they were showing.
        menu_states_free();
        menu_states_create();
        g_currentCampaignPlayer = nullptr;
    }
}

TEST_F(TeamSetupTest, ContinueWantsTwoToSixMembersAndBackGoesByTheCaller) {
    struct Case {
        int32_t size;
        bool cup;
        bool lakes;
        int32_t expected;
    } cases[] = {
        {1, false, true, MENU_QUESTION},         {2, false, true, MENU_SELECT_LAKE},
        {6, false, true, MENU_SELECT_LAKE},      {7, false, true, MENU_QUESTION},
        {2, true, true, MENU_CUP_START_SUMMARY}, {2, false, false, MENU_CHECK_LAKES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.cup ? " cup" : "") << c.lakes);
        // The second team has 2 members and is valid by itself, so the first team's size decides:
        // 2 and 6 are the accepted ends, 1 and 7 the first sizes outside.
        makeSet({c.size, 2});
        g_teamSetupForCup = c.cup ? 1 : 0;
        lake_list_free_items();
        if (c.lakes) g_lakeList.append(new LakeListEntry());
        open();
        // The menu's items are 1 Back, 2 Continue, 3 Load and 4 Save.
        clickItem(g_currentMenu, 2);
        EXPECT_EQ(leaveScreen(), c.expected);
        const bool accepted = c.expected != MENU_QUESTION;
        // The refused size 7 follows two accepted cases and the test does not clear the flag, so
        // the menu code itself has to bring it back to 0.
        EXPECT_EQ(g_teamCaptainGame, accepted ? 1 : 0);
        if (accepted) {
            EXPECT_EQ(g_selectBackState, MENU_TEAM_CAPTAIN_GAME);
            EXPECT_EQ(g_selectReturnState, c.cup ? MENU_CUP_START_SUMMARY : MENU_LOADING_LAKE);
            // With no lakes the lake check comes in between, and the lake selection is kept here
            // as the step after it.
            if (!c.lakes) EXPECT_EQ(g_nextAfterLakeCheck, MENU_SELECT_LAKE);
            // Without a profile the own player's name becomes the player name.
            EXPECT_STREQ(g_settings->GuestName, "P1-0");
        } else {
            // The question's OK comes back to the teams.
            frames(12);
            // Key 13 is Enter, which takes the question's OK. The wait for the way back is bounded
            // like leaveScreen().
            key_queue_push(13, false);
            for (int i = 0; i < 40 && current() == MENU_QUESTION; ++i)
                frames(1);
            EXPECT_EQ(current(), MENU_TEAM_CAPTAIN_GAME);
        }
        menu_states_free();
        menu_states_create();
    }
    for (bool cup : {false, true}) {
        g_teamSetupForCup = cup ? 1 : 0;
        open();
        clickItem(g_currentMenu, 1);
        EXPECT_EQ(leaveScreen(), cup ? MENU_CUP_MAIN_AND_QUEST_NAME : MENU_SINGLE_PLAYER);
        menu_states_free();
        menu_states_create();
        open();
        // Key 27 is Escape and must lead where the Back item leads, hence the same expected states
        // on a newly opened screen.
        key_queue_push(27, false);
        EXPECT_EQ(leaveScreen(), cup ? MENU_CUP_MAIN_AND_QUEST_NAME : MENU_SINGLE_PLAYER);
        menu_states_free();
        menu_states_create();
    }
}

TEST_F(TeamSetupTest, RenamesRefuseClashesAndEmptyNamesAndSetTheBotsSkill) {
    makeSet({3, 3});
    open();
    int32_t x, y;
    AdvancedTextBox* box = team_setup_name_box();
    ASSERT_NE(box, nullptr);
    struct Rename {
        const char* text;
        bool accepted;
        const char* teamAfter;
    } renames[] = {
        {"t1", true, "t1"},   // a change of case only
        {"T2", false, "t1"},  // the other team's name
        {"   ", false, "t1"}, // empty once trimmed
        {"Hauet ", true, "Hauet"},
    };
    // The renames follow each other on one open screen, so a refused row still shows the name from
    // the row before: after "T2" is refused the team is still "t1".
    for (const Rename& r : renames) {
        SCOPED_TRACE(r.text);
        headerPoint(0, &x, &y);
        click(x, y);
        ASSERT_TRUE(box->shown);
        clearBox();
        type(r.text);
        key_queue_push(13, false);
        frames(1);
        // Enter closes the box if the name is taken. A refused name leaves it open, and Escape
        // then closes it without a change.
        EXPECT_EQ(box->shown, !r.accepted);
        EXPECT_STREQ(team_setup_own_player(g_teamInfo)->teamName, r.teamAfter);
        if (box->shown) {
            key_queue_push(27, false);
            frames(1);
        }
        EXPECT_FALSE(box->shown);
    }
    // A player's name: a clash with another player is refused.
    rowPoint(1, 0, &x, &y);
    CupPlayer* bot = team_setup_table_players(1)[0];
    click(x, y);
    ASSERT_TRUE(box->shown);
    clearBox();
    // The own player is "P1-0", so this differs in case alone and is still a clash.
    type("p1-0");
    key_queue_push(13, false);
    frames(1);
    EXPECT_TRUE(box->shown);
    key_queue_push(27, false);
    frames(1);

    // Bot skill: the choice preselected by skill and bonus, 3, 5 or 8 back.
    for (int32_t skill = 1; skill <= 10; ++skill) {
        SCOPED_TRACE(skill);
        // The loop counts the sum of skill and bonus. At 4 the bot has skill 3 and bonus 1, which
        // selects choice 1, while 3 alone would select choice 0.
        bot->skill = skill - 1;
        bot->skillBonus = 1;
        rowPoint(1, 0, &x, &y);
        click(x, y);
        ASSERT_TRUE(box->shown);
        ASSERT_TRUE(box->hasChoices);
        const int32_t expected = skill <= 3 ? 0 : skill <= 6 ? 1 : 2;
        EXPECT_EQ(box->chosen, expected);
        // The choice list opens from the shown choice and takes a click.
        const int32_t pick = (expected + 1) % 3;
        clickItem(box->description, 0);
        ASSERT_TRUE(box->popup->shown);
        clickItem(box->popup->choiceMenu, pick);
        EXPECT_EQ(box->chosen, pick);
        key_queue_push(13, false);
        frames(1);
        EXPECT_FALSE(box->shown);
        EXPECT_EQ(bot->skill, team_setup_choice_skill(pick));
        EXPECT_EQ(team_setup_choice_skill(pick), pick == 0 ? 3 : pick == 1 ? 5 : 8);
    }
    // The own player's row has no skill choice.
    rowPoint(0, 0, &x, &y);
    click(x, y);
    ASSERT_TRUE(box->shown);
    // The same box has just been open with choices for the bot, so the flag must be cleared when
    // it opens for the own player.
    EXPECT_FALSE(box->hasChoices);
}

TEST_F(TeamSetupTest, TeamSetsAreSavedReplacedAndLoadedBack) {
    makeSet({3, 3});
    open();
    menu* m = g_currentMenu;
    EXPECT_EQ(m->get_item(3)->selectable, 0);
    PopupBox* popup = team_setup_sets_popup();
    AdvancedTextBox* box = team_setup_name_box();
    // Save into a new slot: "< New.. >", the suggested name, Save.
    clickItem(m, 4);
    ASSERT_TRUE(popup->shown);
    ASSERT_GE(popup->choiceMenu->item_count(), 1);
    // Text 132 is the entry for a new set, and with nothing saved it comes first in the list.
    EXPECT_STREQ(static_cast<fontitem*>(popup->choiceMenu->get_item(0))->text, get_text(132));
    clickItem(popup->choiceMenu, 0);
    ASSERT_TRUE(box->shown);
    char suggested[64];
    std::snprintf(suggested, sizeof suggested, "%s %d", get_text(133), 1);
    EXPECT_STREQ(box->c_str(), suggested);
    // The button shows which way the box was opened: text 130 for a new set, 131 when an existing
    // one is replaced.
    EXPECT_STREQ(static_cast<fontitem*>(box->buttons->get_item(0))->text, get_text(130));
    key_queue_push(13, false);
    frames(1);
    EXPECT_FALSE(box->shown);
    ASSERT_GE(g_settings->teamInfoSlots.count, 1);
    auto* saved = static_cast<Cup*>(g_settings->teamInfoSlots.itemAt(0));
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->name, suggested);
    EXPECT_EQ(saved->players.size(), 6u);
    EXPECT_EQ(m->get_item(3)->selectable, 1);

    // Save again onto the set: its name and Replace.
    clickItem(m, 4);
    ASSERT_TRUE(popup->shown);
    // Entry 0 is now the saved set and no longer the new entry, as its name in the box shows.
    clickItem(popup->choiceMenu, 0);
    ASSERT_TRUE(box->shown);
    EXPECT_STREQ(box->c_str(), suggested);
    EXPECT_STREQ(static_cast<fontitem*>(box->buttons->get_item(0))->text, get_text(131));
    clearBox();
    type("Kisajoukkue");
    key_queue_push(13, false);
    frames(1);
    // The slot is read again rather than through saved, since replacing may put another Cup in it.
    EXPECT_STREQ(static_cast<Cup*>(g_settings->teamInfoSlots.itemAt(0))->name, "Kisajoukkue");

    // Change the teams, then load the set: the screen is entered again.
    ASSERT_TRUE(team_setup_rename_team("T2", "Muutettu"));
    clickItem(m, 3);
    ASSERT_TRUE(popup->shown);
    // The list for loading has the saved set alone, without an entry for a new one.
    ASSERT_EQ(popup->choiceMenu->item_count(), 1);
    clickItem(popup->choiceMenu, 0);
    frames(4);
    EXPECT_EQ(current(), MENU_TEAM_CAPTAIN_GAME);
    std::vector<std::string> names = teams();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "T2");
    EXPECT_EQ(team_setup_table_count(), 2);
    // Read through g_currentMenu again, because loading enters the screen anew and m is the menu
    // from before.
    EXPECT_EQ(g_currentMenu->get_item(3)->selectable, 1);
}

TEST_F(TeamSetupTest, SetsOfMoreTeamsThanPanelsAreRefused) {
    // g_teamInfo of six teams: replaced by the defaults.
    makeSet({2, 2, 2, 2, 2, 2});
    open();
    EXPECT_EQ(teams().size(), 4u);
    EXPECT_EQ(team_setup_table_count(), 4);
    // A saved set of six teams cannot be loaded: Load stays off.
    Cup* big = new Cup();
    for (int t = 0; t < 6; ++t)
        for (int m = 0; m < 2; ++m) {
            // The players get names of their own, B00 to B51, and each team has two members, so
            // the number of teams is what keeps this set from loading.
            CupPlayer* p = big->findPlayerById(big->addPlayer("x", 1, t == 0 && m == 0, 5, 0, 0));
            std::snprintf(p->name, sizeof p->name, "B%d%d", t, m);
            std::snprintf(p->teamName, sizeof p->teamName, "S%d", t);
        }
    g_settings->teamInfoSlots.append(big);
    // The first open() came before the set was added; entering again makes the screen look at the
    // saved sets anew.
    menu_states_free();
    menu_states_create();
    open();
    EXPECT_EQ(g_currentMenu->get_item(3)->selectable, 0);
}

// Any team set: 0 to 40 teams and members, empty, repeated and 99-character
// names. The screen enters, runs a frame and shows at most five tables.
TEST_F(TeamSetupTest, AnyTeamSetEntersAndShowsAtMostFiveTables) {
    const std::string longName(99, 'w');
    // SetUp seeds the generator, so a failing round comes up again under the same number.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        delete g_teamInfo;
        g_teamInfo = new Cup();
        const int32_t teamCount = random_int(41);
        const int32_t players = random_int(41);
        // Zero players leave the set empty, and the own-player flag is drawn for each one, so a
        // set can have no own player or several.
        for (int32_t i = 0; i < players; ++i) {
            const int kind = random_int(4);
            std::string name = kind == 0   ? ""
                               : kind == 1 ? "Sama"
                               : kind == 2 ? longName
                                           : std::to_string(i);
            CupPlayer* p = g_teamInfo->findPlayerById(
                g_teamInfo->addPlayer(name.c_str(), random_int(70), random_int(5) == 0, 5, 0, 0));
            // With no teams there is no range to draw from, so the draw is skipped and the name
            // stays empty.
            const int32_t team = teamCount > 0 ? random_int(teamCount) : 0;
            std::string teamName = teamCount == 0       ? ""
                                   : random_int(8) == 0 ? longName
                                                        : "J" + std::to_string(team);
            if (random_int(10) == 0) teamName.clear();
            std::snprintf(p->teamName, sizeof p->teamName, "%s", teamName.c_str());
        }
        open();
        frames(1);
        EXPECT_EQ(current(), MENU_TEAM_CAPTAIN_GAME);
        EXPECT_LE(team_setup_table_count(), TEAM_SETUP_MAX_TEAMS);
        // Even an empty set must end in at least one table.
        EXPECT_GE(team_setup_table_count(), 1);
        menu_states_free();
        menu_states_create();
    }
}

} // namespace
