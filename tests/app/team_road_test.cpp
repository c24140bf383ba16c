// A team-captain competition played as a player sets it up: the single
// player menu's Team item, the four default teams on the team screen (kept
// as a picture), a bot dragged over to the own team, Continue to the lake
// and game type, the load onto the ice with all sixteen fishermen, and the
// pause menu's Quit back to the team screen.

#include <filesystem>
#include <set>
#include <string>

#include <cstring>

#include "../menus/cup_participants.h"
#include "career/cups/cup.h"
#include "core/text_table.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/team_captain.h"
#include "menus/results/cup_results_screens.h"
#include "menus/results/results_screens.h"
#include "menus/results/results_standings.h"
#include "people/human.h"
#include "people/pussi.h"
#include "program_road.h"
#include "render/font.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/player.h"
#include "text_rows.h"

namespace {

class TeamRoad : public ProgramRoad {};

TEST_F(TeamRoad, TeamsAreSetUpDraggedAndTakenOntoTheIce) {
    start_to_main_menu("1280x720");
    if (HasFatalFailure()) return;
    click_item(g_currentMenu, 1);
    run_until(MENU_SINGLE_PLAYER);
    ASSERT_EQ(g_currentMenu->get_item(SINGLE_ITEM_TEAM)->selectable, 1);
    click_item(g_currentMenu, SINGLE_ITEM_TEAM);
    run_until(MENU_TEAM_CAPTAIN_GAME);
    frames(3);
    picture("team_road_01_teams.png");
    ASSERT_EQ(team_setup_table_count(), 4);
    // Four tables side by side at this width.
    int32_t x[4], y[4], w, h;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(team_setup_table_rect(i, &x[i], &y[i], &w, &h));
    EXPECT_EQ(y[3], y[0]);
    EXPECT_LT(x[3] + w, settings_screen_width());

    // A bot of the second team (its second row) pulled over to the own team.
    CupPlayer* bot = team_setup_table_players(1)[1];
    const int32_t line = team_setup_row_height();
    const int32_t fromX = x[1] + 40, fromY = y[1] + 36 + (8 + line) + line / 2;
    point_at(fromX, fromY);
    frame();
    g_leftHeld = 1;
    frame();
    for (int step = 1; step <= 6; ++step) {
        point_at(fromX + (x[0] + 60 - fromX) * step / 6, fromY + (y[0] + 60 - fromY) * step / 6);
        frame();
    }
    picture("team_road_02_dragging.png");
    g_leftHeld = 0;
    frame();
    frames(2);
    EXPECT_EQ(team_setup_table_players(0).size(), 5u);
    EXPECT_EQ(team_setup_table_players(1).size(), 3u);
    EXPECT_STREQ(bot->teamName, team_setup_own_player(g_teamInfo)->teamName);
    EXPECT_EQ(bot->clothes, TEAM_OWN_LOOKS);

    // Continue: the lake, its game type and the load.
    click_item(g_currentMenu, 2);
    run_until(MENU_SELECT_LAKE);
    EXPECT_EQ(g_teamCaptainGame, 1);
    ASSERT_NE(g_lakeListMenu, nullptr);
    click_item(g_lakeListMenu, 0);
    frame();
    click_item(g_currentMenu, 15); // Start
    run_until(MENU_SELECT_GAME_TYPE);
    start_from_game_type();
    ASSERT_NE(g_game, nullptr);
    EXPECT_EQ(g_game->teamCaptain, 1);
    EXPECT_EQ(g_game->joinOrder.count, 16);
    std::set<std::string> teams;
    for (int32_t i = 0; i < g_game->joinOrder.count; ++i)
        teams.insert(static_cast<Player*>(g_game->joinOrder.itemAt(i))->teamName());
    EXPECT_EQ(teams.size(), 4u);
    frames(5);
    picture("team_road_03_ice.png");

    // A teammate's button: his command menu takes the icon bar's place.
    GameHud* hud = g_hud;
    ASSERT_NE(hud->memberMenu, nullptr);
    menuitem* mate = hud->memberMenu->get_item(1);
    ASSERT_NE(mate, nullptr);
    click_at(mate->absX + mate->width() / 2, mate->absY + mate->height() / 2);
    frames(3);
    ASSERT_EQ(hud->selectedMember, 1);
    ASSERT_EQ(hud->commandMenuShown, 1);
    const menuitem* command = hud->commandMenu->get_item(0);
    EXPECT_EQ(command->absX - command->x, g_hudBarX + g_hudBarPositions[HUD_BAR_FLASHLIGHT][0]);
    EXPECT_EQ(command->absY - command->y, g_hudBarY + g_hudBarPositions[HUD_BAR_FLASHLIGHT][1]);
    picture("team_road_04_commands.png");

    // Quit from the pause menu comes back to the teams.
    key(27);
    run_until(MENU_PAUSE);
    click_item(g_currentMenu, 1); // Quit
    run_until(MENU_TEAM_CAPTAIN_GAME, 2000);
    EXPECT_EQ(team_setup_table_players(0).size(), 5u);
}

// Every team table shows its members' names whole at both screen sizes,
// the longest fisher's name of the cups as the player's own among them:
// no name ends mid-word, and each row's ink stays inside its table.
TEST_F(TeamRoad, TheTeamTablesShowWholeNames) {
    const char* longest = "Jalmari Ruotsalainen";
    for (const char* resolution : {"640x480", "1280x720"}) {
        SCOPED_TRACE(resolution);
        const std::string path = static_path("/settings.dat");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        write_file_bytes(path, std::string("Resolution = ") + resolution +
                                   "\r\nGuestName = " + longest + "\r\n");
        start_to_main_menu();
        if (HasFatalFailure()) return;
        click_item(g_currentMenu, 1);
        run_until(MENU_SINGLE_PLAYER);
        click_item(g_currentMenu, SINGLE_ITEM_TEAM);
        run_until(MENU_TEAM_CAPTAIN_GAME);
        frames(3);
        picture(std::string("team_names_") + resolution + ".png");
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        bool ownShown = false;
        ASSERT_GE(team_setup_table_count(), 2);
        for (int32_t t = 0; t < team_setup_table_count(); ++t) {
            const std::vector<CupPlayer*> players = team_setup_table_players(t);
            const std::vector<std::string> texts = team_setup_table_texts(t);
            ASSERT_EQ(texts.size(), players.size());
            for (size_t r = 0; r < players.size(); ++r) {
                EXPECT_EQ(texts[r], players[r]->name) << "table " << t << ", row " << r;
                ownShown = ownShown || texts[r] == longest;
            }
            // The rows' ink (their normal colours) stands inside the table.
            int32_t x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(team_setup_table_rect(t, &x, &y, &w, &h));
            for (uint32_t colour : {0xCEE8FFu, 0xFF7878u})
                for (int32_t right : {x + w + 1, x + w + 12}) {
                    const std::vector<int32_t> beyond = text_rows::rows_with_colour(
                        screen, width, std::min(right, width - 1), y + 36,
                        std::min(right + 1, width), y + h, colour);
                    EXPECT_TRUE(beyond.empty()) << "table " << t << " spills at x " << right;
                }
        }
        EXPECT_TRUE(ownShown) << "the player's own long name in his team's table";
        TearDown();
        SetUp();
    }
}

} // namespace

namespace {

class CupResultsRoad : public ProgramRoad {
protected:
    // The running screen asks for another state; frames until it runs.
    void go_to(int32_t id) {
        g_menuMachine->currentState->goToState(id);
        run_until(id);
        frames(2);
    }
};

// The prize pick with the installed lure sheets, a race played out and the
// cup's final screen, each kept as a picture.
TEST_F(CupResultsRoad, ThePrizePickTheRaceToItsEndAndTheFinalScreen) {
    start_to_main_menu("1280x720");
    if (HasFatalFailure()) return;

    Cup cup;
    for (int32_t r = 0; r < 2; ++r)
        cup.addRace(3 + r, 1, 0, 9, 0, "Kivij\xe4rvi", "kivijarvi.dat", 1.0, 1, 0);
    const char* names[4] = {"Ahti", "Me", "Bertta", "Cecilia"};
    for (const char* n : names)
        cup.addPlayer(n, 1, std::strcmp(n, "Me") == 0, 5, 0, 0);
    CupRace* race = cup.race(0);
    race->prizeCount = 3;
    for (int32_t i = 0; i < 3; ++i) {
        race->prizes[i].group = i;
        race->prizes[i].index = 2 + i;
        race->prizes[i].firstPlacing = 1;
        race->prizes[i].lastPlacing = 1;
    }
    g_currentCup = &cup;
    g_game = new Game();
    g_game->setGameType(1, 0, 1);
    const int32_t grams[4] = {800, 900, 700, 600};
    for (int i = 0; i < 4; ++i)
        join_with_catch(g_game, names[i], grams[i], i == 1);
    g_resultsReady = 0;
    results_compute_and_store();
    g_resultsReturnState = MENU_MAIN;
    go_to(MENU_RESULTS_OWN_PRIZES);
    ASSERT_EQ(g_currentMenu->item_count(), 3);
    point_at(g_currentMenu->get_item(1)->absX + 10, g_currentMenu->get_item(1)->absY + 10);
    frames(2);
    picture("cup_results_01_prizes.png");
    CupPlayer* me = cup.findHumanPlayer();
    me->lures[16 + 3] = 0;
    click_item(g_currentMenu, 1);
    run_until(MENU_MAIN);
    EXPECT_EQ(me->lures[16 + 3], 1);
    EXPECT_EQ(race->prizesHandedOut, 1);

    // The last race ended early: played out, then the cup is over.
    g_game = new Game();
    g_game->setLength(60, 0, true);
    g_game->countdown = COUNTDOWN_NONE;
    go_to(MENU_RACE_RUNNING_TO_END);
    picture("cup_results_02_race_to_end.png");
    run_until(MENU_RESULTS_START, 400);
    EXPECT_EQ(g_resultsReturnState, MENU_CUP_RACE_LIST);
    delete g_game;
    g_game = nullptr;

    cup.race(1)->finished = 1;
    for (CupPlayer* p : cup.players) {
        p->result(1)->state[0] = 0;
        p->result(1)->bags[0]->add_catch(5, p->humanPlayer ? 1500 : 400 + p->id * 10, true);
    }
    g_game = new Game();
    g_resultsReturnState = MENU_MAIN;
    g_menuMachine->currentState->goToState(MENU_RESULTS_CUP_FINISHED);
    run_until(MENU_RESULTS_CUP_FINISHED);
    frames(12);
    picture("cup_results_03_cup_over.png");
    EXPECT_EQ(cup_finished_text(0), std::string(get_text(546)) + " Me!");
    key(27);
    run_until(MENU_MAIN);
    g_currentCup = nullptr;
}

} // namespace
