#pragma once
// The application mode machine. The program is always in one mode; each mode
// has an enter, a run and a leave phase. run_app_mode, once per frame, paces
// the frame, runs the current mode's work and switches modes, several times
// within one frame when enter work asks for further modes; a frame always
// ends with the current mode running. Any code requests a mode by writing
// g_appNextMode.

#include <cstdint>

#include "ui/states/menu_states.h" // the menu events the modes post

// Modes.
constexpr int32_t APP_MODE_START = 0;
constexpr int32_t APP_MODE_GRAPHICS = 1;
constexpr int32_t APP_MODE_GAME_MENUS = 4; // menus over a running game
constexpr int32_t APP_MODE_MENUS = 10;
constexpr int32_t APP_MODE_ICE = 20;
constexpr int32_t APP_MODE_HOLE = 21;
constexpr int32_t APP_MODE_GAME_OVER = 22;
constexpr int32_t APP_MODE_EXIT = 49;
constexpr int32_t APP_MODE_SHUTDOWN = 50;
constexpr int32_t APP_MODE_FINISHED = 100;

// Phases.
constexpr int32_t APP_PHASE_ENTER = 0;
constexpr int32_t APP_PHASE_RUN = 1;
constexpr int32_t APP_PHASE_LEAVE = 2;

// Special keys of the key queue that the modes take.
constexpr int32_t KEY_CODE_ESC = 27;
constexpr int32_t KEY_CODE_F5 = 1116;

extern int32_t g_appMode;
extern int32_t g_appModePhase;
extern int32_t g_appNextMode;
// 20 or 21: where the pause menus return when the menus reach MENU_PLAY.
extern int32_t g_resumeMode;
// A hosted network game has ended; the next entry into mode 10 finishes it.
extern uint8_t g_endGamePending;
// The frame is cleared in colour (daylight or grey) instead of black.
extern int32_t g_sceneClear;
// The end-of-game delay of check_game_over: stage 0 playing, 1 waiting since
// g_gameOverTime (game ms).
extern int32_t g_gameOverStage;
extern uint32_t g_gameOverTime;

// One frame's mode work.
void run_app_mode();
// One step of the phase machine; returns the phase it found.
int app_mode_switch();
// A game server or a game client exists.
bool is_network_game();
// The main thread's tick of the game server, or else the game client.
void tick_network_game();
// After the run work of modes 20 and 21: the game step, and mode 22 once the
// clock has run out and the end messages have shown long enough.
void check_game_over();
// Clears the frame and draws the letterbox bars, before the mode step.
void clear_frame_letterbox();

// What the frame limiter does for a GamePriority value: -1 no sleep, 0 give
// up the time slice, else sleep that many ms.
int frame_limiter_sleep_ms(int gamePriority);
// The letterbox bars of an AspectRatioAdjust value on a screen width: the
// left bar covers 0..*leftEnd, the right bar *rightStart..width. False (and
// nothing written) when the setting draws no bars.
bool letterbox_bar_edges(int width, int aspectRatioAdjust, int* leftEnd, int* rightStart);
