#include "app/app_lifecycle.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "app/app_modes.h"
#include "app/file_task_registry.h"
#include "app/graphics_startup.h"
#include "app/headless_host.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/update_thread.h"
#include "core/app_locks.h"
#include "core/atomic_file.h"
#include "core/damaged_data.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/input.h"
#include "core/message_router.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "icewin/external_controller.h"
#include "menus/campaign/challenge_screens.h"
#include "menus/online/campaign_net.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "netplay/web/play_log.h"
#include "people/human.h"
#include "people/human_list.h"
#include "records/records.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/hier_anim_registry.h"
#include "render/render_state.h"
#include "render/sprite_registry.h"
#include "render/surface_handler.h"
#include "sound/sound_system.h"
#include "ui/states/menu_states.h"
#include "ui/text/screen_keyboard.h"

uint8_t g_appReady = 0;
uint8_t g_renderReady = 0;
uint8_t g_minimisedLastFrame = 0;

namespace {

// Texts of the save-failure warning.
constexpr int TEXT_SETTINGS_NOT_SAVED = 1498;
constexpr int TEXT_RECORDS_NOT_SAVED = 1499;
constexpr int TEXT_NOTHING_SAVED = 1500;

// app_shutdown has run; frames from then on only ask to quit.
bool g_shutDown = false;

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The fatal stop ends the program without the orderly shut-down. Before the
// process ends, the update thread is stopped and workers that write files get
// to stop at a safe point or finish, so that nothing is left half-written.
void stop_workers_for_fatal_exit() {
    stop_update_thread();
    if (!file_tasks_finish(FATAL_EXIT_WAIT_MS))
        debug_log_text_int("File writers still running at exit:", file_task_running_count());
}

// A Wiimote first, else the serial port of the settings; with neither the
// controller is freed again (the first reader makes an inactive one).
void open_external_controller() {
    ExternalController* controller = ExternalController::instance();
    if (controller->connectWiimote()) return;
    if (g_settings->ControllerComPort > 0 && controller->openComPort(g_settings->ControllerComPort))
        return;
    delete g_externalController;
    g_externalController = nullptr;
}

void apply_master_volume() {
    double volume = g_settings->SoundVolume * 0.01;
    if (volume < 0.0) volume = 0.0;
    if (volume > 1.0) volume = 1.0;
    g_soundSystem->masterVolume = volume;
    g_soundSystem->applyVolumes();
}

// The sound's part of a frame: silent while minimised, then the services.
void service_sound() {
    if (!g_soundSystem) return;
    bool minimised = main_window_is_minimised();
    if (minimised && !g_minimisedLastFrame) {
        g_soundSystem->muted = 1;
        g_soundSystem->applyVolumes();
    } else if (!minimised && g_minimisedLastFrame) {
        g_soundSystem->muted = 0;
        g_soundSystem->applyVolumes();
    }
    g_minimisedLastFrame = minimised ? 1 : 0;
    g_soundSystem->pumpBuffers();
    g_soundSystem->updateInstances();
}

} // namespace

int minimised_sleep_ms() {
    if (g_gameServer) return 20;
    if (g_gameClient) return 50;
    return 200;
}

void remove_interrupted_saves() {
    // This copy holds the data folder's lock, so no other copy writes here:
    // temporary files of settings, game.dat, secrets, records and caches
    // whose writer is gone are what an interrupted save left.
    std::vector<std::string> removed;
    remove_stale_temp_files(static_path(), &removed);
    remove_stale_temp_files(data_cache_path(), &removed);
    for (const std::string& path : removed)
        debug_log_text_text("Removed the temporary file of an interrupted save: ", path.c_str());
}

bool app_init() {
    debug_log_init_paths();
    // The four application locks live for the whole process (app_locks.h).
    pv_srand(static_cast<uint32_t>(std::time(nullptr)));
    debug_log_rotate_after_crash();
    debug_log_write_header();
    remove_interrupted_saves();

    set_main_thread();
    g_shutDown = false;
    g_fixedStepMode = 0;
    g_fixedStepMs = 0;
    g_mouseWheel = 0;
    g_quitNow = 0;
    reset_input_state();
    g_gameTimeCopy = 0;
    g_lastRealTimeSet = false;
    g_appMode = APP_MODE_START;
    g_appNextMode = APP_MODE_START;
    g_appModePhase = APP_PHASE_ENTER;
    g_exclusiveFullScreen = 1;

    if (!g_spriteRegistry) g_spriteRegistry = new SpriteRegistry();
    if (!g_humanList) g_humanList = new HumanList();
    hier_anim_registry_create();
    if (!g_gameTimer) g_gameTimer = new Timer();
    if (!g_realTimer) g_realTimer = new Timer();

    invalidate_render_state_cache();
    if (!g_textTable) text_table_create();
    // The notice of damaged files tells of what this start finds.
    damaged_data_take();
    if (!g_settings) g_settings = new Settings();

    if (g_createWindowHook && !g_createWindowHook()) return false;
    // The crash handler shows no box of its own (it may not, inside a
    // signal handler): after a crash the apology is shown here, once, and
    // the start screen offers g_crashReportFile for a report.
    crash_apology_show();

    open_external_controller();

    g_deviceViewport.x = 0;
    g_deviceViewport.y = 0;
    g_deviceViewport.minZ = 0.0f;
    g_deviceViewport.maxZ = 1.0f;

    if (!g_soundSystem) g_soundSystem = new SoundSystem(g_mainWindow);
    if (g_textTable) g_textTable->language = g_settings->Language;
    apply_master_volume();

    g_gameTime = millisecond_clock();
    g_renderReady = 1;
    g_appReady = 1;
    apply_display_mode();
    return true;
}

int app_frame() {
    update_pointer_travel();
    if (!g_appReady) return g_shutDown ? APP_FRAME_QUIT : APP_FRAME_IDLE;
    message_router_dispatch();
    if (g_quitNow) {
        stop_workers_for_fatal_exit();
        return APP_FRAME_QUIT;
    }

    service_sound();
    if (main_window_is_minimised()) sleep_ms(minimised_sleep_ms());
    advance_frame_time(true);
    update_input_state(g_gameTime);
    screen_keyboard_update();
    if (g_screenKeyboardState != 0) clear_frame_input();
    if (!g_renderReady) return APP_FRAME_IDLE;

    device_begin_scene();
    g_inScene = 1;
    clear_frame_letterbox();
    run_app_mode();
    restore_held_buttons();
    screen_keyboard_draw();
    // Over the keyboard the pointer comes last; otherwise the modes draw it.
    if (g_screenKeyboardState != 0) draw_pointer();
    g_mouseWheel = 0;
    device_end_scene();
    g_inScene = 0;
    present_frame();
    headless_host_frame();

    if (g_appMode == APP_MODE_SHUTDOWN) {
        app_shutdown();
        g_appNextMode = APP_MODE_FINISHED;
        debug_log_write_closing_line();
        return APP_FRAME_QUIT;
    }
    return APP_FRAME_GO_ON;
}

void advance_frame_time(bool tickSprites) {
    // The update thread holds this lock for its whole tick; on the main thread
    // it keeps the two from ever stepping the clock at once.
    std::lock_guard<std::recursive_mutex> hold(g_updateLock);
    uint32_t now = millisecond_clock();
    if (!g_lastRealTimeSet) {
        g_lastRealTime = g_gameTime;
        g_lastRealTimeSet = true;
    }
    uint32_t step =
        g_fixedStepMode ? static_cast<uint32_t>(g_fixedStepMs.load()) : now - g_lastRealTime;
    g_gameTime += step;
    g_lastRealTime = now;
    g_gameTimeCopy = g_gameTime.load();

    if (tickSprites) {
        sprite_registry_tick();
    } else if (g_spriteRegistry) {
        std::lock_guard<std::recursive_mutex> sprites(g_spriteLock);
        g_spriteRegistry->lastTick = g_gameTime;
    }
    if (g_humanList) g_humanList->updateAll(g_gameTime);
    hier_anim_tick();
    if (g_gameTimer) g_gameTimer->update(g_gameTime);
    if (g_realTimer) g_realTimer->update(now);
}

void app_shutdown() {
    stop_update_thread();
    // Writers get to finish before their objects and files go away.
    file_tasks_finish(FATAL_EXIT_WAIT_MS);
    // The challenge screens' models hold textures that go below.
    challenge_screens_close();

    if (g_soundSystem) {
        if (g_soundSystem->ready) {
            g_soundSystem->shutdown();
            if (g_soundSystem->directSound) g_soundSystem->directSound->Release();
            g_soundSystem->directSound = nullptr;
        }
        delete g_soundSystem;
        g_soundSystem = nullptr;
    }
    delete g_settings; // saves what changed
    g_settings = nullptr;
    delete g_externalController;
    g_externalController = nullptr;
    text_table_free();
    SurfaceHandler::free_all();
    delete g_spriteRegistry;
    g_spriteRegistry = nullptr;
    delete g_humanList;
    g_humanList = nullptr;
    delete g_hierAnimRegistry;
    g_hierAnimRegistry = nullptr;
    delete g_gameTimer;
    g_gameTimer = nullptr;
    delete g_realTimer;
    g_realTimer = nullptr;
    release_directx();
    // Clients still registered lose their registration with the list.
    message_router_shutdown();
    playlog_end_run();
    campaign_net_end_run();

    // Nothing of the above exists any more: later frames must not run.
    g_appReady = 0;
    g_renderReady = 0;
    g_shutDown = true;
}

int save_failure_warning_text_id() {
    bool settingsFailed =
        g_settings && (g_settings->settingsWriteFailed || g_settings->gameDataWriteFailed);
    Records* records = active_records();
    bool recordsFailed = records && records->saveFailed;
    if (settingsFailed) return recordsFailed ? TEXT_NOTHING_SAVED : TEXT_SETTINGS_NOT_SAVED;
    return recordsFailed ? TEXT_RECORDS_NOT_SAVED : 0;
}

void draw_save_failure_warning() {
    int textId = save_failure_warning_text_id();
    if (textId == 0 || !g_mainFont) return;
    g_mainFont->set_color(255, 100, 100);
    g_mainFont->draw_text(5, 6, get_text(textId));
}
