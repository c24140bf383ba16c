/*
 * Passes each program-level request through a function pointer, so this layer can make the call
 * without linking to the code that carries it out. Each wrapper tests its own pointer: the ones
 * that return nothing skip the call when it is null, and the two that return a number give a fixed
 * answer instead.
 */
#include "core/program_hooks.h"

// The pointers start as null by constant initialisation, so a wrapper called while other files'
// globals are still being constructed finds null and not garbage. They are plain pointers without
// a lock: set them before another thread may call through them.
void (*g_startUpdateThreadHook)() = nullptr;
void (*g_stopUpdateThreadHook)() = nullptr;
void (*g_programShutdownHook)() = nullptr;
void (*g_drawPointerHook)() = nullptr;
int (*g_startupLoadingProgressHook)() = nullptr;
void (*g_drawSaveFailureWarningHook)() = nullptr;
int (*g_controllerStatusTextHook)() = nullptr;
void (*g_fileTaskRegisterHook)(ThreadTask*) = nullptr;
void (*g_fileTaskUnregisterHook)(ThreadTask*) = nullptr;
void (*g_freeGameSessionHook)() = nullptr;
ProgramDisplayHooks g_programDisplayHooks;

void program_start_update_thread() {
    if (g_startUpdateThreadHook) g_startUpdateThreadHook();
}

void program_stop_update_thread() {
    if (g_stopUpdateThreadHook) g_stopUpdateThreadHook();
}

void program_shutdown() {
    if (g_programShutdownHook) g_programShutdownHook();
}

void program_draw_pointer() {
    if (g_drawPointerHook) g_drawPointerHook();
}

int program_startup_loading_progress() {
    // Without a hook the answer is the top of the range, not 0, so loading reads as finished.
    return g_startupLoadingProgressHook ? g_startupLoadingProgressHook() : 100;
}

void program_draw_save_failure_warning() {
    if (g_drawSaveFailureWarningHook) g_drawSaveFailureWarningHook();
}

int program_controller_status_text() {
    return g_controllerStatusTextHook ? g_controllerStatusTextHook() : 0;
}

void program_register_file_task(ThreadTask* task) {
    // Registering and unregistering have separate pointers, so fill both together; with only one
    // set, the tasks registered and unregistered would not pair up.
    if (g_fileTaskRegisterHook) g_fileTaskRegisterHook(task);
}

void program_unregister_file_task(ThreadTask* task) {
    if (g_fileTaskUnregisterHook) g_fileTaskUnregisterHook(task);
}

void program_free_game_session() {
    if (g_freeGameSessionHook) g_freeGameSessionHook();
}

void program_apply_display_mode() {
    if (g_programDisplayHooks.applyDisplayMode) g_programDisplayHooks.applyDisplayMode();
}

void program_toggle_fullscreen() {
    if (g_programDisplayHooks.toggleFullscreen) g_programDisplayHooks.toggleFullscreen();
}

void program_place_window_on_monitor(uint32_t flags) {
    if (g_programDisplayHooks.placeWindowOnMonitor)
        g_programDisplayHooks.placeWindowOnMonitor(flags);
}

void program_apply_always_on_top(uint32_t flags) {
    if (g_programDisplayHooks.applyAlwaysOnTop) g_programDisplayHooks.applyAlwaysOnTop(flags);
}

void program_select_fonts_for_resolution() {
    if (g_programDisplayHooks.selectFontsForResolution)
        g_programDisplayHooks.selectFontsForResolution();
}
