/*
 * Builds the few objects every screen shares and starts a background task that loads the sounds,
 * then takes them all down again. The sprite, the font and the loader are made only while their
 * pointers are null, and teardown nulls them, so a later start makes new ones.
 */
#include "core/app/graphics_standin.h"

#include "core/debug_log.h"
#include "core/thread_task.h"
#include "render/font.h"
#include "render/sprite.h"
#include "sound/sound_system.h"
#include "ui/menu_standin.h"

sprite* g_pointerSprite = nullptr;

namespace {
// The start-up loader's one step that exists so far: the sounds and their
// WAV cache.
ThreadTask* g_startupLoader = nullptr;

int32_t startup_loader_main(ThreadTask* task) {
    // Without a sound system the task still reports 100 and ends normally.
    if (g_soundSystem) g_soundSystem->loadAll(task);
    task->progress = 100.0;
    return 0;
}
}  // namespace

int init_graph() {
    debug_log_line("at init_graph");
    create_menu_states();
    if (!g_pointerSprite) g_pointerSprite = new sprite();
    if (!g_mainFont) g_mainFont = new font();
    if (!g_startupLoader) {
        g_startupLoader = new ThreadTask(startup_loader_main);
        g_startupLoader->start();
    }
    debug_log_line("Init graph done.");
    return 0;
}

void release_graph() {
    if (g_startupLoader) {
        // The stop request comes before the wait, and the delete after both, because the worker is
        // handed this very object.
        g_startupLoader->stop = 1;
        g_startupLoader->waitDone(10);
        delete g_startupLoader;
        g_startupLoader = nullptr;
    }
    free_menu_states();
    delete g_pointerSprite;
    g_pointerSprite = nullptr;
    delete g_mainFont;
    g_mainFont = nullptr;
}
