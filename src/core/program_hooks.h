#pragma once
// What the program level (src/app) hands down to the layers below it: it
// fills these pointers when it is linked in (app/app_hooks.cpp). Unset, each
// call does nothing, so a subsystem runs on its own in its tests.

#include <cstdint>

// The background update thread keeps the game ticking while the main thread
// is blocked (app/update_thread.h: start_update_thread, stop_update_thread).
extern void (*g_startUpdateThreadHook)();
extern void (*g_stopUpdateThreadHook)();
// Frees everything the program made (app_shutdown).
extern void (*g_programShutdownHook)();
// Draws the game's own mouse pointer (draw_pointer).
extern void (*g_drawPointerHook)();
// The start-up loading progress, 0..100 (startup_loading_progress).
extern int (*g_startupLoadingProgressHook)();
// The warning line of a failed save (draw_save_failure_warning).
extern void (*g_drawSaveFailureWarningHook)();
// The start screen's rod controller status: the text id to show, 0 none
// (ExternalController::statusTextId; the menus draw below the hole view).
extern int (*g_controllerStatusTextHook)();
// Workers that write files, waited for by a fatal stop
// (app/file_task_registry.h: file_task_register, file_task_unregister).
class ThreadTask;
extern void (*g_fileTaskRegisterHook)(ThreadTask* task);
extern void (*g_fileTaskUnregisterHook)(ThreadTask* task);

// Frees the game, its lake and humans after a game (free_game_session).
extern void (*g_freeGameSessionHook)();

// The window and display calls of the settings screen (app/main_window.h,
// app/graphics_startup.h): the display mode applied and the device made
// again, Alt+Enter's full-screen toggle, the window placed on its monitor,
// its always-on-top order, and the fonts of the new screen size.
struct ProgramDisplayHooks {
    void (*applyDisplayMode)() = nullptr;
    void (*toggleFullscreen)() = nullptr;
    void (*placeWindowOnMonitor)(uint32_t flags) = nullptr;
    void (*applyAlwaysOnTop)(uint32_t flags) = nullptr;
    void (*selectFontsForResolution)() = nullptr;
};
extern ProgramDisplayHooks g_programDisplayHooks;

void program_start_update_thread();
void program_stop_update_thread();
void program_shutdown();
void program_draw_pointer();
// 100 (all loaded) when no program level answers.
int program_startup_loading_progress();
void program_draw_save_failure_warning();
// 0 (nothing to show) when no program level answers.
int program_controller_status_text();
void program_register_file_task(ThreadTask* task);
void program_unregister_file_task(ThreadTask* task);
void program_free_game_session();
void program_apply_display_mode();
void program_toggle_fullscreen();
void program_place_window_on_monitor(uint32_t flags);
void program_apply_always_on_top(uint32_t flags);
void program_select_fonts_for_resolution();
