// The mode and phase machine, the work of the modes, the network tick, the
// end of a game and the frame pacing helpers.

#include <gtest/gtest.h>

#include <vector>

#include "app_test_env.h"
#include "core/input.h"
#include "fake_services.h"
#include "host/game_client_info.h"
#include "icewin/tackle_sidebar.h"
#include "people/human.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "tackle/tackle_box.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

// A mode number the machine has no work for.
constexpr int32_t MODE_WITHOUT_WORK = 7;

// Fixture for tests that drive run_app_mode() through the program's globals. It resets them on
// both sides of a test, so a failed ASSERT that leaves a test early still hands clean mode
// numbers, phases and game pointers to the next one. Objects a test stores in g_game,
// g_gameServer, g_gameClient or g_iceWin are deleted by the reset, so a test must not keep its own
// pointer to them past its end.
class AppModes : public ::testing::Test {
protected:
    void SetUp() override {
        reset_app_globals();
        install_recording_menus();
        key_queue_clear();
    }
    void TearDown() override {
        key_queue_clear();
        reset_app_globals();
    }
};

// One call makes at most one step, and the value returned is the phase found before that step.
// From 10/RUN with 20 requested it returns RUN while g_appModePhase already says LEAVE; the next
// call moves on to 20/ENTER. A machine in LEAVE whose request equals its own mode stays in LEAVE.
TEST(AppModeSwitch, PhasesStepTowardTheRequestedMode) {
    struct Case {
        int32_t mode, phase, next;
        int32_t modeAfter, phaseAfter;
    };
    const Case cases[] = {
        {10, APP_PHASE_ENTER, 10, 10, APP_PHASE_RUN},
        {10, APP_PHASE_RUN, 10, 10, APP_PHASE_RUN},
        {10, APP_PHASE_LEAVE, 10, 10, APP_PHASE_LEAVE},
        {10, APP_PHASE_ENTER, 20, 10, APP_PHASE_LEAVE},
        {10, APP_PHASE_RUN, 20, 10, APP_PHASE_LEAVE},
        {10, APP_PHASE_LEAVE, 20, 20, APP_PHASE_ENTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.phase << " -> " << c.next);
        g_appMode = c.mode;
        g_appModePhase = c.phase;
        g_appNextMode = c.next;
        EXPECT_EQ(app_mode_switch(), c.phase);
        EXPECT_EQ(g_appMode, c.modeAfter);
        EXPECT_EQ(g_appModePhase, c.phaseAfter);
    }
}

TEST(FrameLimiter, GamePriorityChoosesTheSleep) {
    // Pairs of priority and expected milliseconds. Priorities outside 1 to 3 give -1, which is
    // distinct from the 0 of priority 1.
    const int cases[][2] = {{1, 0}, {2, 1}, {3, 5}, {0, -1}, {4, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(frame_limiter_sleep_ms(c[0]), c[1]);
    }
}

TEST(Letterbox, BarsFollowTheAspectAdjustment) {
    struct Case {
        int width, adjust;
        bool bars;
        int leftEnd, rightStart;
    };
    // Each bar is a tenth of the width for adjustment 1 and a fifth for adjustment 2; any other
    // value gives no bars. Both edges lie one pixel below the round figure: 1280 with adjustment 1
    // has bars of 128, so the left one ends at 128 - 1 = 127 and the right edge is 1280 - 128 - 1
    // = 1151.
    const Case cases[] = {
        {1280, 0, false, 0, 0},     {1280, 1, true, 127, 1151}, {1280, 2, true, 255, 1023},
        {1920, 1, true, 191, 1727}, {640, 2, true, 127, 511},   {1280, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " adjust " << c.adjust);
        // Starting from zero lets the rows without bars expect 0, whether the function writes the
        // edges or leaves them alone.
        int leftEnd = 0, rightStart = 0;
        EXPECT_EQ(letterbox_bar_edges(c.width, c.adjust, &leftEnd, &rightStart), c.bars);
        EXPECT_EQ(leftEnd, c.leftEnd);
        EXPECT_EQ(rightStart, c.rightStart);
    }
}

TEST_F(AppModes, StartPassesGraphicsIntoTheMenusWithinOneStep) {
    // SetUp has installed a recording machine, which would satisfy the check for a non-null
    // pointer below even if the step built nothing.
    delete g_menuMachine; // mode 1 makes the machine
    g_menuMachine = nullptr;
    // The reset left the machine at APP_MODE_START in its enter phase, so this one call has to
    // carry it through several mode changes and stop in the running menus.
    run_app_mode();
    EXPECT_EQ(g_appMode, APP_MODE_MENUS);
    EXPECT_EQ(g_appModePhase, APP_PHASE_RUN);
    EXPECT_NE(g_menuMachine, nullptr);
}

TEST_F(AppModes, MenuStatesLeadToPauseQuitAndPlay) {
    struct Case {
        int32_t menuState, expectedMode;
    };
    const Case cases[] = {
        {MENU_PAUSE, APP_MODE_GAME_MENUS},
        {MENU_QUIT, APP_MODE_SHUTDOWN}, // through the exit mode, which frees the menus
        {MENU_PLAY, APP_MODE_ICE},
        {MENU_SETTINGS, APP_MODE_MENUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuState);
        // Needed on each pass: the quit row ends with g_menuMachine null, and the next row reads
        // currentState through it.
        install_recording_menus();
        set_running_mode(APP_MODE_MENUS);
        g_menuMachine->currentState->goToState(c.menuState);
        run_app_mode();
        EXPECT_EQ(g_appMode, c.expectedMode);
        EXPECT_EQ(g_appModePhase, APP_PHASE_RUN);
        EXPECT_EQ(g_menuMachine == nullptr, c.menuState == MENU_QUIT);
    }
}

TEST_F(AppModes, PauseOnTheIceFreezesTheClockOnlyOutsideANetworkGame) {
    for (bool network : {false, true}) {
        SCOPED_TRACE(network ? "network game" : "single game");
        install_recording_menus();
        g_game = new FakeGame();
        if (network) g_gameServer = new FakeGameServer();
        set_running_mode(APP_MODE_ICE);
        key_queue_push(KEY_CODE_ESC, false);

        run_app_mode();
        EXPECT_EQ(g_appMode, APP_MODE_GAME_MENUS);
        EXPECT_EQ(g_appModePhase, APP_PHASE_RUN);
        EXPECT_EQ(g_resumeMode, APP_MODE_ICE);
        // Step mode 1 with a step of 0 ms is the frozen clock. A network game keeps mode 0, since
        // the other players' time cannot be stopped from here.
        EXPECT_EQ(g_fixedStepMode.load(), network ? 0 : 1);
        EXPECT_EQ(g_fixedStepMs.load(), 0);
        // The event shows up only when a recording state has executed, so the menus have already
        // taken a step within the call that handled the key.
        EXPECT_EQ(menu_events_taken(), std::vector<int32_t>{MENU_EVENT_PAUSE});

        // A network game goes on under the menus; a single game does not.
        int before = fake_game()->updateCount;
        run_app_mode();
        // Compared as a difference because the call that took the Esc key may have updated the
        // game too.
        EXPECT_EQ(fake_game()->updateCount - before, network ? 1 : 0);
        // Puts g_fixedStepMode back to 0 and frees the game before the next pass stores a new one.
        // Otherwise the 1 from the single game could still stand when the network pass expects 0.
        reset_app_globals();
    }
}

TEST_F(AppModes, PlayFromThePauseMenuReturnsWhereThePauseBegan) {
    g_iceWin = new IceWin();
    g_game = new FakeGame();
    set_running_mode(APP_MODE_HOLE);
    key_queue_push(KEY_CODE_ESC, false);
    run_app_mode();
    ASSERT_EQ(g_appMode, APP_MODE_GAME_MENUS);
    // The reset sets g_resumeMode to the ice, so finding the hole here proves that the pause
    // recorded it.
    EXPECT_EQ(g_resumeMode, APP_MODE_HOLE);

    g_menuMachine->currentState->goToState(MENU_PLAY);
    run_app_mode();
    EXPECT_EQ(g_appMode, APP_MODE_HOLE);
    EXPECT_EQ(g_appModePhase, APP_PHASE_RUN);
    // Leaving the pause menus lets the clock run again.
    EXPECT_EQ(g_fixedStepMode.load(), 0);
    EXPECT_EQ(g_tickGame.load(), 1);
}

TEST_F(AppModes, OtherMenuStatesUnderAGameLeadBackToTheMenus) {
    struct Case {
        int32_t menuState;
        bool withLake;
        int32_t expectedMode;
    };
    const Case cases[] = {
        {MENU_PAUSE, false, APP_MODE_GAME_MENUS},
        {MENU_LAKE_INFO, false, APP_MODE_GAME_MENUS},
        {MENU_LAKE_INFO_DEPTH, false, APP_MODE_GAME_MENUS},
        {MENU_SETTINGS, false, APP_MODE_GAME_MENUS},
        {MENU_LAN_SERVER_PLAYER_INFO, false, APP_MODE_GAME_MENUS},
        {MENU_LAN_SERVER_CHAT, false, APP_MODE_GAME_MENUS},
        {MENU_LAN_SERVER_SELECT_PLAYERS, true, APP_MODE_GAME_MENUS},
        {MENU_LAN_SERVER_SELECT_PLAYERS, false, APP_MODE_MENUS},
        {MENU_QUIT, false, APP_MODE_MENUS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menuState << (c.withLake ? " with lake" : ""));
        install_recording_menus();
        g_lake = c.withLake ? some_lake() : nullptr;
        set_running_mode(APP_MODE_GAME_MENUS);
        // set_running_mode() skips the enter work, so the flag is raised by hand; a 0 afterwards
        // then comes from the way back to the menus.
        g_tickGame = 1;
        g_menuMachine->currentState->goToState(c.menuState);
        run_app_mode();
        EXPECT_EQ(g_appMode, c.expectedMode);
        EXPECT_EQ(g_tickGame.load(), c.expectedMode == APP_MODE_MENUS ? 0 : 1);
    }
}

TEST_F(AppModes, HostOnTheIceFlagFollowsTheMode) {
    g_gameServer = new FakeGameServer();
    g_game = new FakeGame();
    g_iceWin = new IceWin();
    struct Step {
        int32_t mode;
        uint8_t onIce;
        uint8_t tickGame;
    };
    // The order makes the host flag go 1, 0, 1, 0, 0, so it has to be raised again after a pause
    // and not merely lowered once. The game keeps ticking under the pause menus but not in the
    // game-over mode or the main menus.
    const Step steps[] = {
        {APP_MODE_ICE, 1, 1},       {APP_MODE_GAME_MENUS, 0, 1}, {APP_MODE_HOLE, 1, 1},
        {APP_MODE_GAME_OVER, 0, 0}, {APP_MODE_MENUS, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        // Starting in the leave phase of a mode without work makes the first switch land in the
        // enter phase of s.mode, so the flags seen below come from that entry and not from another
        // mode's leaving.
        g_appMode = MODE_WITHOUT_WORK;
        g_appModePhase = APP_PHASE_LEAVE;
        g_appNextMode = s.mode;
        run_app_mode();
        EXPECT_EQ(g_appMode, s.mode);
        EXPECT_EQ(g_gameServer->hostOnIce, s.onIce);
        EXPECT_EQ(g_tickGame.load(), s.tickGame);
    }
}

TEST_F(AppModes, EnteringTheIceClosesTheMapAndEndsTheZoomIn) {
    // Only a team captain with a teammate selected in the HUD keeps the
    // map; without a HUD nobody is selected.
    for (uint8_t teamCaptain : {0, 1}) {
        SCOPED_TRACE(int(teamCaptain));
        delete g_game;
        g_game = new FakeGame();
        g_game->teamCaptain = teamCaptain;
        g_game->mapSwitch[0] = 1;
        // These marks differ from the values expected after the entry, so each field must really
        // be written. The old hole request matters most: if it survived, the running ice would
        // take it and switch to the hole.
        g_view.zoomExtra = 99;
        g_view.mapDragState = 1;
        g_holeViewRequest = 1;
        g_appMode = MODE_WITHOUT_WORK;
        g_appModePhase = APP_PHASE_LEAVE;
        g_appNextMode = APP_MODE_ICE;
        run_app_mode();
        EXPECT_EQ(g_appMode, APP_MODE_ICE);
        EXPECT_EQ(g_game->mapSwitch[0], 0);
        EXPECT_EQ(g_view.zoomExtra, 0);
        EXPECT_EQ(g_view.mapDragState, 3); // the map drag was ended
        EXPECT_EQ(g_holeViewRequest, 0);
        EXPECT_EQ(g_sceneClear, 1);
    }
    // g_view is not among the globals that reset_app_globals() names, so the changed drag state is
    // put back here.
    reset_in_game_view_state();
}

TEST_F(AppModes, TheSessionsRequestForTheHoleViewEntersMode21) {
    delete g_game;
    g_game = new FakeGame();
    g_appMode = APP_MODE_ICE;
    g_appModePhase = APP_PHASE_RUN;
    g_appNextMode = APP_MODE_ICE;
    g_holeViewRequest = 1;
    run_app_mode();
    // The request is taken once. If it stayed set, the second half of the test would enter the
    // hole again.
    EXPECT_EQ(g_holeViewRequest, 0);
    EXPECT_EQ(g_appMode, APP_MODE_HOLE);
    // Without a request the ice stays.
    g_appMode = APP_MODE_ICE;
    g_appModePhase = APP_PHASE_RUN;
    g_appNextMode = APP_MODE_ICE;
    run_app_mode();
    EXPECT_EQ(g_appMode, APP_MODE_ICE);
}

TEST_F(AppModes, EnteringTheHoleTakesTheRestPoseOfTheRodInHand) {
    delete g_game;
    g_game = new FakeGame();
    human own;
    own.tackle = new TackleBox();
    own.tackle->resetSelection();
    g_ownHuman = &own;
    g_iceWin = new IceWin();
    // The player holds a rod of another type than the first kind.
    int32_t rodNumber = -1;
    // Stops at the first rod whose type is not 1. With no such rod the number stays -1, and the
    // ASSERT below ends the test before it is used as an index.
    for (int32_t n = 0; n < ROD_COUNT && rodNumber < 0; ++n)
        if (own.tackle->rod(n)->rodType != 1) rodNumber = n;
    ASSERT_GE(rodNumber, 0);
    own.tackle->setActiveRod(rodNumber);
    const int32_t type = own.tackle->rod(rodNumber)->rodType;
    // The enter phase of the hole view's mode.
    g_appMode = g_appNextMode = APP_MODE_HOLE;
    // With mode and request equal, the enter phase runs its work and goes on to the run phase
    // without leaving any mode.
    g_appModePhase = APP_PHASE_ENTER;
    run_app_mode();
    ASSERT_EQ(g_iceWin->attachedHuman, &own);
    RodPlacement rest, base;
    // The expected pose is worked out from the same rod type and the window's own hole size, so
    // the test holds no pose numbers of its own.
    ASSERT_TRUE(rod_layout(type, g_iceWin->holeSize, &rest, &base));
    EXPECT_EQ(g_iceWin->rest.x, rest.x);
    EXPECT_EQ(g_iceWin->rest.height, rest.height);
    EXPECT_EQ(g_iceWin->rest.turn, rest.turn);
    EXPECT_EQ(g_iceWin->base.tilt, base.tilt);
    // The human is a local and is gone before TearDown runs, so the window must let go of him and
    // be deleted here, and g_ownHuman cleared, while he still exists.
    g_iceWin->attachHuman(nullptr);
    delete g_iceWin;
    g_iceWin = nullptr;
    g_ownHuman = nullptr;
}

TEST_F(AppModes, F5LetsWaitingPlayersInAndSendsTheGameOnlyWhenAnyMoved) {
    g_gameServer = new FakeGameServer();
    g_game = new FakeGame();
    set_running_mode(APP_MODE_ICE);
    // The push takes the key's offset within the special keys, while KEY_CODE_F5 is the full code,
    // hence the subtraction.
    key_queue_push_special(KEY_CODE_F5 - KEY_SPECIAL_BASE);
    run_app_mode();
    EXPECT_EQ(fake_server()->gameInfoSends, 0);
    EXPECT_EQ(g_appMode, APP_MODE_ICE);

    // The hosting player waits in the lobby: F5 takes him into the game.
    GameClientInfo* host = g_gameServer->addLocalPlayer(CLIENT_KIND_HOST, "Isäntä", 0, false, "");
    key_queue_push_special(KEY_CODE_F5 - KEY_SPECIAL_BASE);
    run_app_mode();
    // The count is a total over both key presses, so 1 also confirms that the first press, with
    // nobody waiting, sent nothing.
    EXPECT_EQ(fake_server()->gameInfoSends, 1);
    EXPECT_EQ(host->inGame, 1);
    // Keys no mode took are gone at the end of the frame.
    EXPECT_EQ(g_keyQueue.count, 0);
}

TEST_F(AppModes, HostExitTimerRequestsTheExit) {
    g_gameServer = new FakeGameServer();
    set_running_mode(APP_MODE_MENUS);
    run_app_mode();
    EXPECT_EQ(g_appNextMode, APP_MODE_MENUS);
    g_gameServer->exitTimerExpired = 1;
    run_app_mode();
    // The expired timer is checked through the requested mode only; g_appMode is not looked at
    // here.
    EXPECT_EQ(g_appNextMode, APP_MODE_EXIT);
}

TEST_F(AppModes, EndedHostedGameReturnsToTheMenusAndIsFinishedThere) {
    g_gameServer = new FakeGameServer();
    g_game = new FakeGame();
    set_running_mode(APP_MODE_ICE);
    g_tickGame = 1;
    run_app_mode();
    EXPECT_EQ(g_appMode, APP_MODE_ICE);
    EXPECT_EQ(fake_server()->updateCount, 1);

    g_gameServer->gameEnded = 1;
    fake_game()->updateResult = 0; // the game-over check must not start a second ending
    run_app_mode();
    EXPECT_EQ(g_appMode, APP_MODE_MENUS);
    EXPECT_EQ(g_appModePhase, APP_PHASE_RUN);
    EXPECT_EQ(g_endGamePending, 0); // mode 10's entry finished the game
    EXPECT_EQ(g_tickGame.load(), 0);
    EXPECT_EQ(g_resumeMode, APP_MODE_ICE);
    // An update result of 0 on the running ice would normally raise this stage to 1, so 0 shows
    // that the server's ending took precedence.
    EXPECT_EQ(g_gameOverStage, 0);
    // The whole list is compared, so a MENU_EVENT_GAME_OVER beside this event would fail the test
    // as a second ending.
    EXPECT_EQ(menu_events_taken(), std::vector<int32_t>{MENU_EVENT_HOSTED_GAME_ENDED});
}

TEST_F(AppModes, AStopCommandRunsTheHostedCompetitionsClockOut) {
    g_gameServer = new FakeGameServer();
    g_gameServer->addLocalPlayer(CLIENT_KIND_HOST, "Isäntä", 0, true, "");
    g_game = new FakeGame();
    g_gameServer->linkedGame = g_game;
    g_game->clock = 30000;
    // Going from the running menus to a requested ice mode runs the real leave and enter work,
    // unlike setting the ice as the running mode directly.
    set_running_mode(APP_MODE_MENUS);
    g_appNextMode = APP_MODE_ICE;
    run_app_mode();
    ASSERT_EQ(g_appMode, APP_MODE_ICE);
    EXPECT_EQ(g_game->clock, 30000) << "no stop asked for";

    // The hosting player types it on the ice; the next network tick acts.
    g_gameServer->sendHostChat("/stop");
    // The chat line only records the request. The clock is cut to 0 by the step that follows,
    // which also clears the request.
    EXPECT_EQ(g_gameServer->stopRequested, 1);
    run_app_mode();
    EXPECT_EQ(g_game->clock, 0);
    EXPECT_EQ(g_gameServer->stopRequested, 0) << "the request is taken once";
    // Winding the clock up again shows that the next step does not cut it a second time.
    g_game->clock = 30000;
    run_app_mode();
    EXPECT_EQ(g_game->clock, 30000);
}

// A watching client's buttons follow the icon bar every frame on the ice:
// in the bar's column, below the lure icon's top and above the flashlight.
TEST_F(AppModes, AWatchingClientsButtonsStandInTheIconBarsGap) {
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    auto* client = new FakeGameClient();
    client->clientMode = 1;
    g_gameClient = client;
    g_hud->buildSpectatorMenu();
    ASSERT_NE(g_hud->spectatorMenu, nullptr);
    g_game = new FakeGame();
    set_running_mode(APP_MODE_ICE);
    run_app_mode();
    const menuitem* lure = g_hudBar->get_item(HUD_BAR_LURE);
    const menuitem* light = g_hudBar->get_item(HUD_BAR_FLASHLIGHT);
    // Item positions are relative to the bar, so the bar's own position is added to compare them
    // with the menu's.
    EXPECT_EQ(g_hud->spectatorMenuPos[0], g_hudBarX + lure->x);
    EXPECT_GE(g_hud->spectatorMenuPos[1], g_hudBarY + lure->y);
    EXPECT_LT(g_hud->spectatorMenuPos[1], g_hudBarY + light->y);
    // A player of his own places nothing there.
    client->clientMode = 0;
    // A mark outside the gap checked above; if it is still there after a step, nothing has placed
    // the buttons.
    g_hud->spectatorMenuPos[1] = -1;
    run_app_mode();
    EXPECT_EQ(g_hud->spectatorMenuPos[1], -1);
}

TEST_F(AppModes, ClientLosingItsGameReturnsToTheMenusWithItsEvent) {
    struct Case {
        const char* name;
        int32_t connectionState;
        uint8_t inGame;
        int32_t event; // -1: the game goes on
    };
    const Case cases[] = {
        {"connection ended", 0, 1, MENU_EVENT_CONNECTION_ENDED},
        {"left the game", 2, 0, MENU_EVENT_CLIENT_LEFT_GAME},
        {"still playing", 2, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install_recording_menus();
        g_gameClient = new FakeGameClient();
        g_gameClient->connectionState = c.connectionState;
        g_gameClient->inGame = c.inGame;
        g_iceWin = new IceWin();
        set_running_mode(APP_MODE_HOLE);
        // Set to the hole so that the ice expected after a lost game shows a real change. A later
        // game must not resume in a hole view from the lost one.
        g_resumeMode = APP_MODE_HOLE;
        g_tickGame = 1;
        run_app_mode();
        EXPECT_EQ(fake_client()->updateCount, 1);
        if (c.event < 0) {
            EXPECT_EQ(g_appMode, APP_MODE_HOLE);
            EXPECT_TRUE(menu_events_taken().empty());
        } else {
            EXPECT_EQ(g_appMode, APP_MODE_MENUS);
            EXPECT_EQ(g_resumeMode, APP_MODE_ICE);
            EXPECT_EQ(g_tickGame.load(), 0);
            EXPECT_EQ(menu_events_taken(), std::vector<int32_t>{c.event});
        }
        reset_app_globals();
    }
}

TEST_F(AppModes, GameEndsOnlyAfterTheMessagesHaveShownAndNoFishIsOn) {
    struct Case {
        const char* name;
        int32_t gameType;
        uint32_t waitMs;
    };
    // Waiting time by game type, counted from the step in which the game first reports its end.
    const Case cases[] = {{"free game", 0, 5000}, {"competition", 3, 2500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install_recording_menus();
        g_game = new FakeGame();
        g_game->gameType = c.gameType;
        g_iceWin = new IceWin();
        set_running_mode(APP_MODE_ICE);
        g_gameTime = 100000;

        run_app_mode();
        EXPECT_EQ(g_gameOverStage, 0);
        fake_game()->updateResult = 0; // the clock has run out
        run_app_mode();
        EXPECT_EQ(g_gameOverStage, 1);
        EXPECT_EQ(g_gameOverTime, 100000u);

        // The wait must be exceeded, not just reached. In the free game the end is noted at
        // 100000, so at 105000 the ice still runs and only 105001 may end it.
        g_gameTime = 100000 + c.waitMs;
        run_app_mode();
        EXPECT_EQ(g_appMode, APP_MODE_ICE);
        g_gameTime = 100000 + c.waitMs + 1;
        // The time is now up, so the fight alone holds the game on the ice. The ending is only put
        // off: the first step after the fight goes through.
        g_iceWin->state = ICE_STATE_FIGHT; // a fish on the line
        run_app_mode();
        EXPECT_EQ(g_appMode, APP_MODE_ICE);
        g_iceWin->state = ICE_STATE_READY;
        run_app_mode();
        EXPECT_EQ(g_appMode, APP_MODE_GAME_OVER);
        EXPECT_EQ(g_gameOverStage, 0);
        EXPECT_EQ(g_tickGame.load(), 0);

        // The game-over mode lasts until the next step, which moves on to the menus and hands them
        // the event.
        run_app_mode();
        EXPECT_EQ(g_appMode, APP_MODE_MENUS);
        EXPECT_EQ(menu_events_taken(), std::vector<int32_t>{MENU_EVENT_GAME_OVER});
        reset_app_globals();
    }
}

TEST_F(AppModes, PlayStartsOnTheIceOnceTheCountdownHasRunOut) {
    // A plain Game, where the other tests use FakeGame with its preset update result. The
    // countdown is set by hand, so no time has to pass.
    g_game = new Game();
    set_running_mode(APP_MODE_ICE);
    g_game->countdown = COUNTDOWN_RUN_OUT;
    run_app_mode();
    EXPECT_EQ(g_game->countdown, COUNTDOWN_STARTED);
}

TEST_F(AppModes, GameRunningAgainResetsTheGameOverDelay) {
    g_game = new FakeGame();
    set_running_mode(APP_MODE_ICE);
    fake_game()->updateResult = 0;
    run_app_mode();
    ASSERT_EQ(g_gameOverStage, 1);
    fake_game()->updateResult = 1;
    run_app_mode();
    // A game that reports itself running again cancels the pending end, so a later end starts its
    // wait from the beginning.
    EXPECT_EQ(g_gameOverStage, 0);
}

TEST_F(AppModes, ClientGameEndsOnceItsRaceResultHasArrived) {
    g_game = new FakeGame();
    g_game->gameType = 3;
    g_gameClient = new FakeGameClient();
    fake_client()->ownRaceResult = 0;
    set_running_mode(APP_MODE_ICE);
    g_gameTime = 1000;
    fake_game()->updateResult = 0;
    run_app_mode();
    // 9000 ms have passed since the end was noted, well over the 2500 ms of game type 3, so only
    // the absent race result keeps the client on the ice. There is no ice window in this test, and
    // the game must be able to end without one.
    g_gameTime = 10000;
    run_app_mode();
    EXPECT_EQ(g_appMode, APP_MODE_ICE);
    EXPECT_EQ(fake_client()->cupSnapshots, 0);
    fake_client()->ownRaceResult = 1;
    run_app_mode();
    EXPECT_EQ(g_appMode, APP_MODE_GAME_OVER);
    // The cup snapshot is taken once, in the step that ends the game, and not while the client is
    // still waiting for its result.
    EXPECT_EQ(fake_client()->cupSnapshots, 1);
}

} // namespace
