#include "app/app_modes.h"

#include <chrono>
#include <thread>

#include "app/app_lifecycle.h"
#include "app/graphics_startup.h"
#include "app/update_thread.h"
#include "career/profiles/campaign_player.h"
#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "menus/frontend/play_state.h"
#include "net/tcp_client.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "online/challenge_updater.h"
#include "people/human.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/surface_handler.h"
#include "session/action_menu.h"
#include "session/dimmed_backdrop.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/in_game_input.h"
#include "session/in_game_view.h"
#include "session/lake_map_overlay.h"
#include "tackle/tackle_box.h"
#include "ui/states/menu_states.h"
#include "ui/text/screen_keyboard.h"

int32_t g_appMode = APP_MODE_START;
int32_t g_appModePhase = APP_PHASE_ENTER;
int32_t g_appNextMode = APP_MODE_START;
int32_t g_resumeMode = APP_MODE_ICE;
uint8_t g_endGamePending = 0;
int32_t g_sceneClear = 0;
int32_t g_gameOverStage = 0;
uint32_t g_gameOverTime = 0;

namespace {

// A frame never switches modes more often than this; a longer chain of
// requests goes on in the next frame.
constexpr int MAX_SWITCH_PASSES = 64;

// Game time the end messages stay before the results: free game, others.
constexpr uint32_t GAME_OVER_WAIT_FREE_MS = 5000;
constexpr uint32_t GAME_OVER_WAIT_OTHER_MS = 2500;

// The HUD step's action codes from first to last that mean the HUD took this
// frame's input.
constexpr int HUD_CODE_INPUT_TAKEN_FIRST = 2;
constexpr int HUD_CODE_INPUT_TAKEN_LAST = 3;

// The picture of the lake view behind the ice-hole view, while mode 21 lasts.
TextureWrapper* g_holeBackdrop = nullptr;

void set_host_on_ice(uint8_t onIce) {
    if (g_gameServer) g_gameServer->hostOnIce = onIce;
}

void post_menu_event(int32_t id) {
    menu_post_event(id);
}

bool lake_map_open() {
    return g_game && (g_game->mapSwitch[0] || g_game->mapSwitch[1]);
}

void close_lake_map() {
    if (!g_game) return;
    g_game->mapSwitch[0] = 0;
    g_game->mapSwitch[1] = 0;
}

bool observing_client() {
    return g_gameClient && g_gameClient->clientMode == 1;
}

bool left_edge_this_frame() {
    return g_leftButton.pressed || g_leftButton.released;
}

// The HUD's close button took a left press or release this frame.
bool close_button_hit() {
    return left_edge_this_frame() && g_hud && g_hud->isCursorOnCloseButton();
}

bool hud_covers(int x, int y) {
    return g_hud && g_hud->coversPoint(x, y);
}

// The keys of modes 20 and 21: Esc or the close button pauses, F5 lets a
// host's waiting players in, other keys stay queued for later readers.
void handle_ice_keys(bool closeFlag, int32_t resumeMode) {
    if (g_keyQueue.count <= 0 && !closeFlag) return;
    int key = key_queue_pop();
    if (key == KEY_CODE_ESC || closeFlag) {
        g_resumeMode = resumeMode;
        g_appNextMode = APP_MODE_GAME_MENUS;
    } else if (key == KEY_CODE_F5) {
        if (g_gameServer && g_gameServer->moveWaitingPlayersIn(0, 1))
            g_gameServer->sendGameInfoAll();
    } else if (key != 0) {
        key_queue_push_front(key);
    }
}

// The network tick of modes 20 and 21; true when it sent the program back to
// the menus. The keys and the game-over check then keep out of the way, so
// that neither the pause menu nor a second game-over replaces that request.
bool tick_left_game() {
    tick_network_game();
    return g_appNextMode != g_appMode;
}

void menus_enter() {
    if (g_endGamePending) {
        g_endGamePending = 0;
        // The hosted game ended on the ice: its catches are stored and the
        // session freed as the host-stopped answer does.
        question_answer_host_stopped();
    }
    g_sceneClear = 0;
    set_host_on_ice(0);
}

void menus_run() {
    tcp_client_sweep_closed();
    switch (menu_system_update()) {
    case MENU_PAUSE:
        g_appNextMode = APP_MODE_GAME_MENUS;
        break;
    case MENU_QUIT:
        g_appNextMode = APP_MODE_EXIT;
        break;
    case MENU_PLAY:
        if (g_iceWin && g_ownHuman) g_iceWin->setDrillIcon(g_ownHuman->currentDrill);
        open_bar_submenu();
        if (observing_client()) start_auto_spectator(-1);
        g_appNextMode = APP_MODE_ICE;
        break;
    default:
        break;
    }
}

void game_menus_enter() {
    set_host_on_ice(0);
    g_sceneClear = 0;
    if (!is_network_game()) {
        g_fixedStepMode = 1;
        g_fixedStepMs = 0;
    }
    post_menu_event(MENU_EVENT_PAUSE);
    menu_system_update();
}

void game_menus_run() {
    // The game and its lake keep running under the menus of a network game.
    if (is_network_game()) tick_game_and_lake();
    int state = menu_system_update();
    switch (state) {
    case MENU_PAUSE:
    case MENU_LAKE_INFO:
    case MENU_LAKE_INFO_DEPTH:
    case MENU_SETTINGS:
    case MENU_LAN_SERVER_PLAYER_INFO:
    case MENU_LAN_SERVER_CHAT:
        break;
    case MENU_LAN_SERVER_SELECT_PLAYERS:
        if (!g_lake) {
            g_appNextMode = APP_MODE_MENUS;
            set_update_tick_flag(0, UPDATE_TICK_GAME);
        }
        break;
    case MENU_PLAY:
        g_appNextMode = g_resumeMode;
        break;
    default:
        g_appNextMode = APP_MODE_MENUS;
        set_update_tick_flag(0, UPDATE_TICK_GAME);
        break;
    }
}

void game_menus_leave() {
    g_fixedStepMode = 0;
    g_fixedStepMs = 0;
}

void ice_enter() {
    set_host_on_ice(1);
    set_update_tick_flag(1, UPDATE_TICK_GAME);
    if (g_hud) g_hud->holeView = 0;
    hud_layout_chat();
    if (!(g_game && g_game->teamCaptain && g_hud && g_hud->selectedMember > 0)) {
        close_lake_map();
        reset_map_drag();
    }
    g_view.zoomExtra = 0;
    // A request made under the pause menus is not carried into the ice.
    g_holeViewRequest = 0;
    g_sceneClear = 1;
}

void ice_run() {
    if (g_challengeUpdater) g_challengeUpdater->step();
    bool leftGame = tick_left_game();
    bool closeFlag = close_button_hit();

    int hudCode = g_hud ? g_hud->update() : 0;
    // With a teammate chosen his command menu takes the icon bar's place; a
    // watching client's spectator buttons stand in the gap of the bar.
    const bool teammateSelected = g_hud && g_hud->selectedMember > 0;
    if (teammateSelected) hud_place_team_menu();
    if (observing_client()) hud_place_spectator_menu();

    bool hudTookInput =
        hudCode >= HUD_CODE_INPUT_TAKEN_FIRST && hudCode <= HUD_CODE_INPUT_TAKEN_LAST;
    bool blocked = closeFlag || hudTookInput;
    if (left_edge_this_frame() &&
        ((g_pointerX == 0 && g_pointerY == 0) || hud_covers(g_pointerX, g_pointerY)))
        blocked = true;
    if (g_leftHeld && !teammateSelected && hud_covers(g_leftButton.pressX, g_leftButton.pressY))
        blocked = true;

    handle_game_input(blocked, teammateSelected);
    if (take_hole_view_request()) g_appNextMode = APP_MODE_HOLE;
    update_lake_and_listener();
    draw_lake_view(true, !teammateSelected);

    if (lake_map_open()) {
        draw_lake_map_position();
        draw_lake_map_overlay(true);
        if (g_screenKeyboardState == 0) draw_pointer();
    }

    if (leftGame) return;
    handle_ice_keys(closeFlag, APP_MODE_ICE);
    check_game_over();
}

void hole_enter() {
    set_host_on_ice(1);
    if (g_ownHuman && g_iceWin) {
        // The view follows the own human to this hole: the lake, the hole's
        // size (a 6-inch or a 4-inch hole) and the human with its tackle.
        if (g_iceWin->lakeLink != g_lake) g_iceWin->attachLake(g_lake);
        if (g_lake && g_ownHuman->hole >= 0)
            g_iceWin->holeSize = g_lake->hole_is_big(g_ownHuman->hole) ? 1 : 0;
        if (g_iceWin->attachedHuman != g_ownHuman)
            g_iceWin->attachHuman(g_ownHuman);
        else
            g_iceWin->resetFishing(2, 2);
        g_iceWin->gameLink = g_game;
        // The rest pose of the rod in hand: the active rod (type 1 without).
        TackleBox* box = g_ownHuman->tackle;
        const RodSlot* inHand = box ? box->rod(box->activeRod) : nullptr;
        g_iceWin->setRodLayout(inHand ? inHand->rodType : 1);
    }
    set_update_tick_flag(1, UPDATE_TICK_GAME);
    if (g_hud) g_hud->holeView = 1;
    hud_layout_chat_icewin();
    close_lake_map();
    prepare_bar_for_hole_view();
    g_sceneClear = 0;

    // The lake view once, without the HUD, becomes the hole view's backdrop.
    clear_depth_buffer();
    clear_back_buffer(true);
    draw_lake_view(false, true);
    if (g_holeBackdrop) SurfaceHandler::release(g_holeBackdrop);
    g_holeBackdrop = grab_back_buffer();

    if (g_ownHuman && view_follows_own_human()) g_ownHuman->show_marker(true);
    draw_dimmed_backdrop(g_holeBackdrop);
    draw_hole_view_overlay();
}

void hole_run() {
    bool leftGame = tick_left_game();
    bool closeFlag = close_button_hit();
    update_lake_and_listener();
    if (g_iceWin) {
        g_iceWin->update(0);
        // Leaving the hole: the view asks for the lake view.
        if (g_iceWin->requestedMode) {
            g_appNextMode = g_iceWin->requestedMode;
            g_iceWin->requestedMode = 0;
        }
    }
    draw_dimmed_backdrop(g_holeBackdrop);
    draw_hole_view_overlay();
    if (leftGame) return;
    handle_ice_keys(closeFlag, APP_MODE_HOLE);
    check_game_over();
}

void hole_leave() {
    SurfaceHandler::release(g_holeBackdrop);
    g_holeBackdrop = nullptr;
}

void game_over_enter() {
    set_host_on_ice(0);
    set_update_tick_flag(0, UPDATE_TICK_GAME);
    g_sceneClear = 0;
    post_menu_event(MENU_EVENT_GAME_OVER);
    menu_system_update();
}

void game_over_run() {
    menu_system_update();
    g_appNextMode = APP_MODE_MENUS;
}

void exit_enter() {
    release_graph();
    playlog_game_exit();
    g_appNextMode = APP_MODE_SHUTDOWN;
}

// The work of one mode in one phase; phases the table does not list do nothing.
void run_mode_work(int32_t mode, int32_t phase) {
    switch (mode) {
    // Start-up steps on only while nothing else was asked for: a quit request
    // that arrives before the first frames must not be overwritten.
    case APP_MODE_START:
        if (phase == APP_PHASE_ENTER && g_appNextMode == mode) g_appNextMode = APP_MODE_GRAPHICS;
        break;
    case APP_MODE_GRAPHICS:
        if (phase == APP_PHASE_ENTER) {
            init_graph();
            if (g_appNextMode == mode) g_appNextMode = APP_MODE_MENUS;
        }
        break;
    case APP_MODE_MENUS:
        if (phase == APP_PHASE_ENTER) menus_enter();
        if (phase == APP_PHASE_RUN) menus_run();
        break;
    case APP_MODE_GAME_MENUS:
        if (phase == APP_PHASE_ENTER) game_menus_enter();
        if (phase == APP_PHASE_RUN) game_menus_run();
        if (phase == APP_PHASE_LEAVE) game_menus_leave();
        break;
    case APP_MODE_ICE:
        if (phase == APP_PHASE_ENTER) ice_enter();
        if (phase == APP_PHASE_RUN) ice_run();
        break;
    case APP_MODE_HOLE:
        if (phase == APP_PHASE_ENTER) hole_enter();
        if (phase == APP_PHASE_RUN) hole_run();
        if (phase == APP_PHASE_LEAVE) hole_leave();
        break;
    case APP_MODE_GAME_OVER:
        if (phase == APP_PHASE_ENTER) game_over_enter();
        if (phase == APP_PHASE_RUN) game_over_run();
        break;
    case APP_MODE_EXIT:
        if (phase == APP_PHASE_ENTER) exit_enter();
        break;
    default:
        break; // 50 and 100: app_frame shuts down on 50
    }
}

// After the network object's tick: back to the menus with an event for them.
void leave_network_game(int32_t event) {
    g_resumeMode = APP_MODE_ICE;
    set_update_tick_flag(0, UPDATE_TICK_GAME);
    g_appNextMode = APP_MODE_MENUS;
    post_menu_event(event);
    menu_system_update();
}

} // namespace

int frame_limiter_sleep_ms(int gamePriority) {
    switch (gamePriority) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 5;
    default:
        return -1;
    }
}

bool letterbox_bar_edges(int width, int aspectRatioAdjust, int* leftEnd, int* rightStart) {
    double f = letterbox_picture_fraction(aspectRatioAdjust);
    if (f == 0.0) return false;
    *leftEnd = static_cast<int>(width * (1.0 - f) / 2.0 + 0.5) - 1;
    *rightStart = static_cast<int>(width * (1.0 - (1.0 - f) / 2.0) + 0.5) - 1;
    return true;
}

int app_mode_switch() {
    int found = g_appModePhase;
    if (g_appNextMode == g_appMode) {
        if (g_appModePhase == APP_PHASE_ENTER) g_appModePhase = APP_PHASE_RUN;
    } else if (g_appModePhase == APP_PHASE_LEAVE) {
        g_appMode = g_appNextMode;
        g_appModePhase = APP_PHASE_ENTER;
    } else {
        g_appModePhase = APP_PHASE_LEAVE;
    }
    return found;
}

void run_app_mode() {
    sweep_all_font_caches();
    int sleep = frame_limiter_sleep_ms(g_settings ? g_settings->GamePriority : 0);
    if (sleep == 0)
        std::this_thread::yield();
    else if (sleep > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep));

    const int32_t before = g_appMode;
    for (int pass = 0; pass < MAX_SWITCH_PASSES; ++pass) {
        run_mode_work(g_appMode, g_appModePhase);
        app_mode_switch();
        if (g_appModePhase == APP_PHASE_RUN) break;
    }
    // The frame that brings the game from the loading screen onto the ice
    // draws the ice too: the menus drew nothing in it, and a black frame
    // would stand between the two. The menus had this frame's input.
    if (before == APP_MODE_MENUS && g_appMode == APP_MODE_ICE && g_appModePhase == APP_PHASE_RUN &&
        g_appNextMode == APP_MODE_ICE) {
        clear_frame_input();
        key_queue_clear();
        run_mode_work(APP_MODE_ICE, APP_PHASE_RUN);
    }

    key_queue_clear();
    if (g_gameServer && g_gameServer->exitTimerDone()) g_appNextMode = APP_MODE_EXIT;
}

bool is_network_game() {
    return g_gameServer || g_gameClient;
}

void tick_network_game() {
    if (g_gameServer) {
        bool ended = g_gameServer->gameEnded != 0;
        g_gameServer->update();
        // A stop asked for by a command ends the hosted competition: its
        // clock runs out, and the game ends as it does on time.
        const bool stop = g_gameServer->stopRequested != 0;
        g_gameServer->stopRequested = 0;
        if (stop && g_gameServer->linkedGame) {
            debug_log_line("Hosted competition stopped by a command");
            g_gameServer->linkedGame->adjustClock(0);
        }
        if (ended) {
            g_endGamePending = 1;
            leave_network_game(MENU_EVENT_HOSTED_GAME_ENDED);
        }
    } else if (g_gameClient) {
        g_gameClient->update();
        if (g_gameClient->connectionState == 0)
            leave_network_game(MENU_EVENT_CONNECTION_ENDED);
        else if (!g_gameClient->inGame)
            leave_network_game(MENU_EVENT_CLIENT_LEFT_GAME);
    }
}

void check_game_over() {
    if (!g_game) return;
    // Play starts on the first frame after the start countdown has run out.
    g_game->updateCountdown();
    if (g_game->update() != 0) {
        g_gameOverStage = 0;
        return;
    }
    bool freeGame = g_game->gameType == 0;
    if (g_gameOverStage == 0) {
        if (freeGame) {
            hud_show_time_to_go_home();
        } else {
            hud_show_competition_over();
            if (ice_win_fish_on() && g_gameClient && g_gameClient->recordsFlag &&
                campaign_player_career_state(g_currentCampaignPlayer) ==
                    CAREER_STATE_NETWORK_RECORDS)
                hud_show_too_late_for_records();
        }
        g_gameOverTime = g_gameTime;
        g_gameOverStage = 1;
        return;
    }
    uint32_t wait = freeGame ? GAME_OVER_WAIT_FREE_MS : GAME_OVER_WAIT_OTHER_MS;
    if (g_gameTime - g_gameOverTime <= wait || ice_win_fish_on()) return;
    if (g_gameClient) {
        if (!g_gameClient->hasOwnRaceResult()) return;
        g_gameClient->snapshotCup();
    }
    g_appNextMode = APP_MODE_GAME_OVER;
    g_gameOverStage = 0;
}

void clear_frame_letterbox() {
    clear_depth_buffer();
    clear_back_buffer(g_sceneClear != 0);
    if (!g_settings) return;
    int width = g_settings->screenWidth;
    int height = g_settings->screenHeight;
    int leftEnd, rightStart;
    if (!letterbox_bar_edges(width, g_settings->AspectRatioAdjust, &leftEnd, &rightStart)) return;
    fill_rect_2d(0, 0, leftEnd, height, 0x0000, 0.0f, 1.0f);
    fill_rect_2d(rightStart, 0, width, height, 0x0000, 0.0f, 1.0f);
}
