/*
 * Runs the start-up loading on a background task and tells the polling caller how far it is. The
 * first call of startup_loading_progress starts the task and the service locators; later calls
 * poll both, and the state becomes done when both have finished. The task checks the data files,
 * loads and merges records, builds the tackle panels, syncs profile names, loads the sounds and
 * puts the example script in place, in that order. The file check matches a fixed list of paths by
 * index with checksums that must be registered before the task starts.
 */
#include "app/startup_loader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/app_lifecycle.h"
#include "app/file_task_registry.h"
#include "career/profiles/campaign_manager.h"
#include "core/atomic_file.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "core/fatal_box.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/settings.h"
#include "core/thread_task.h"
#include "icewin/ice_win.h"
#include "icewin/tackle_sidebar.h"
#include "online/service_locator.h"
#include "platform/heap.h"
#include "records/records.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "sound/sound_system.h"

int32_t g_startupLoadingState = STARTUP_LOADING_NOT_STARTED;
ThreadTask* g_startupLoader = nullptr;
void (*g_startupLoaderStepHook)(int step, ThreadTask* task) = nullptr;

namespace {

constexpr int LOCATOR_POLL_SLEEP_MS = 50;
constexpr int RECORDS_LOAD_FLAG = 1;
constexpr int SUSPENDED_MERGE_FLAGS = 0;
constexpr size_t READ_CHUNK = 64 * 1024;
// The example script is a page of text.
constexpr int64_t AUTOSCRIPT_MAX_BYTES = 1024 * 1024;

// Borrowed, not copied: the array given to damage_table_register has to stay alive until the check
// has run.
const uint32_t* g_damageChecksums = nullptr;

// The two files of the data folder, then the models that must not change.
const char* const DATA_FOLDER_FILES[] = {"/objects.dat", "/nyky/data0.dat"};
const char* const HUMAN_MODELS[] = {
    "gfx\\3ds/human.3ds",    "gfx\\3ds/human2.3ds",     "gfx\\3ds/human2_m.3ds",
    "gfx\\3ds/human2_t.3ds", "gfx\\3ds/human2_t_f.3ds", "gfx\\3ds/toukka.3ds",
};
const char* const FISH_MODELS[] = {
    "Ahven.3ds",   "harjus.3ds", "Hauki.3ds",      "hnier.3ds",       "Isosimppu.3ds",
    "Kiiski.3ds",  "Kirjo.3ds",  "kivinilkka.3ds", "Kolmipiikki.3ds", "Kuha.3ds",
    "Kuore.3ds",   "lahna.3ds",  "Lohi.3ds",       "Made.3ds",        "Miekkasarki.3ds",
    "Muikku.3ds",  "pasuri.3ds", "pnier.3ds",      "Rautu.3ds",       "Ruutana.3ds",
    "salakka.3ds", "Sarki.3ds",  "sayne.3ds",      "seipi.3ds",       "Siika.3ds",
    "Silakka.3ds", "sorva.3ds",  "sulkava.3ds",    "Suutari.3ds",     "Taimen.3ds",
    "Toutain.3ds", "Turpa.3ds",
};
const char* const LURE_GROUPS[] = {"pysty", "specia", "tasari"};
constexpr int LURES_PER_GROUP = 16;

// strncpy writes no terminator when the path fills the space. Clearing the entry and copying one
// byte less than its size keeps the last byte zero, so a longer path is cut.
void copy_path(DamageTableEntry* entry, const std::string& path) {
    std::memset(entry->path, 0, sizeof entry->path);
    std::strncpy(entry->path, path.c_str(), sizeof entry->path - 1);
}

// The position of a path is its index into the checksums, so reordering or inserting a name shifts
// the meaning of those after it. The lists give 2 + 6 + 32 + 48 = 88 paths, which must agree with
// DAMAGE_TABLE_SIZE; the first lure, pysty1.3ds, is at index 40.
struct DamageTable {
    DamageTableEntry entries[DAMAGE_TABLE_SIZE] = {};
    DamageTable() {
        int n = 0;
        for (const char* name : DATA_FOLDER_FILES)
            copy_path(&entries[n++], data_path(name));
        for (const char* path : HUMAN_MODELS)
            copy_path(&entries[n++], path);
        for (const char* name : FISH_MODELS)
            copy_path(&entries[n++], std::string("gfx\\3ds/fish/") + name);
        for (const char* group : LURE_GROUPS)
            for (int i = 1; i <= LURES_PER_GROUP; ++i)
                copy_path(&entries[n++],
                          std::string("gfx\\3ds/lures/") + group + std::to_string(i) + ".3ds");
    }
};

// Built at the first call and not during static initialisation, because the constructor calls
// data_path.
DamageTable& damage_table() {
    static DamageTable table;
    return table;
}

void step_hook(int step, ThreadTask* task) {
    if (g_startupLoaderStepHook) g_startupLoaderStepHook(step, task);
}

void set_progress(ThreadTask* task, double value) {
    if (task) task->progress = value;
}

// The outcome of reading one file of the table.
enum class FileCheck { Missing, Changed, Same };

// An empty file, or one whose length cannot be found, counts as Missing. A read that ends early
// counts as Changed, and so does any readable file when no checksums are registered.
FileCheck check_file(const DamageTableEntry& entry, const uint32_t* expected, int index) {
    FILE* file = file_open(entry.path, "rb");
    if (!file) return FileCheck::Missing;
    int64_t length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        file_close(file);
        return FileCheck::Missing;
    }
    // In chunks: the checksum runs over the bytes in order.
    std::vector<uint8_t> chunk(READ_CHUNK);
    // Both values live outside the loop and are handed to each update, so a chunk continues where
    // the one before ended.
    uint32_t checksum = 0;
    int64_t index64 = 0;
    int64_t got = 0;
    while (got < length) {
        // The last chunk is cut to what is left: a file of 150000 bytes is read as 65536, 65536
        // and 18928.
        size_t want = static_cast<size_t>(std::min<int64_t>(length - got, READ_CHUNK));
        size_t n = std::fread(chunk.data(), 1, want, file);
        if (n == 0) break;
        datafile_checksum_update(chunk.data(), static_cast<int64_t>(n), &checksum, &index64,
                                 DATAFILE_KIND_DATAFILE);
        got += static_cast<int64_t>(n);
    }
    file_close(file);
    if (got < length || !expected || checksum != expected[index]) return FileCheck::Changed;
    return FileCheck::Same;
}

// When the first load fails, records_first_run_move may bring in old records. A second load
// follows only if it reports success.
void load_records(ThreadTask* task) {
    Records* active = active_records();
    if (!active) return;
    if (active->load(5.0, 10.0, task, RECORDS_LOAD_FLAG)) return;
    if (!records_first_run_move()) return;
    debug_log_line("Old records restored.");
    active->load(10.0, 10.0, task, RECORDS_LOAD_FLAG);
}

// The second Records object exists just for the merge and is deleted whatever the outcome. A
// suspended file that could not be merged stays on disk for the next start.
void load_suspended_records() {
    std::string path = static_path("\\suspendrecords.dat");
    Records* active = active_records();
    if (!active || !file_exists(path.c_str())) return;
    Records* suspended = new Records();
    merge_suspended_records(active, suspended, path.c_str());
    delete suspended;
}

// g_iceWin is tested again after load_hud_bar_sprites, as it may still be null then; the panels
// need it.
void load_hud_and_tackle(ThreadTask* task) {
    if (!g_iceWin) load_hud_bar_sprites(task);
    if (!g_iceWin) return;
    TackleBox* box = new TackleBox();
    g_iceWin->createTacklePanels(box, task, 20.0, 35.0);
    for (int32_t& selection : g_iceWin->panelSelection)
        selection = 0;
    // The box is only the loader's: the panels must not point into it.
    g_iceWin->forgetTackleBox(box);
    delete box;
    // A lure model without its hook or line point would end a fight; a
    // changed file stops the game here instead.
    if (lure_models_check() != 0) fatal_corrupted_graphics_box();
}

void sync_profile_records() {
    if (g_settings && g_settings->campaignManager)
        g_settings->campaignManager->syncNamesToRecords();
}

} // namespace

const char* damage_table_path(int index) {
    if (index < 0 || index >= DAMAGE_TABLE_SIZE) return nullptr;
    return damage_table().entries[index].path;
}

// A null array or a wrong count is refused and leaves an earlier registration in force.
bool damage_table_register(const uint32_t* checksums, int count) {
    if (!checksums || count != DAMAGE_TABLE_SIZE) return false;
    g_damageChecksums = checksums;
    return true;
}

const uint32_t* damage_table_checksums() {
    return g_damageChecksums;
}

bool verify_data_files(ThreadTask* task) {
    set_progress(task, 1.0);
    step_hook(0, task);
    DamageTable& table = damage_table();
    const uint32_t* expected = g_damageChecksums;
    bool failed = false;
    bool missing = false;
    // A missing file ends the loop, while a changed one lets it go on. The box comes after the
    // loop, so it is shown once however many files differ.
    for (int i = 0; i < DAMAGE_TABLE_SIZE && !missing; ++i) {
        switch (check_file(table.entries[i], expected, i)) {
        case FileCheck::Missing:
            missing = true;
            break;
        case FileCheck::Changed:
            failed = true;
            break;
        case FileCheck::Same:
            break;
        }
    }
    if (missing || failed) fatal_corrupted_data_box();
    set_progress(task, 5.0);
    return false;
}

// The suspended file is removed last, after the merged records have been saved, so a failure at an
// earlier step loses nothing. When the merge leaves the active records unmodified, the save is
// skipped and the file is removed all the same.
bool merge_suspended_records(Records* active, Records* suspended, const char* path) {
    if (!active || !suspended || !path) return false;
    suspended->setFilePath(path);
    if (!suspended->load(0.0, 1.0, nullptr, RECORDS_LOAD_FLAG)) return false;
    if (!active->merge(suspended, SUSPENDED_MERGE_FLAGS)) return false;
    if (active->modified && (active->save(1) != 0 || active->saveFailed)) return false;
    std::remove(resolve_content_path(path).c_str());
    return true;
}

bool install_autoscript_example() {
    std::string target = static_path("\\autoscript.txt");
    // An older version copied through "~autoscript.txt"; one left by an
    // interrupted start has no use.
    const std::string leftOver = static_path("\\~autoscript.txt");
    if (path_exists(leftOver.c_str()) && std::remove(leftOver.c_str()) == 0)
        debug_log_text_text("Removed the temporary file of an interrupted save: ",
                            leftOver.c_str());
    if (file_exists(target.c_str())) return true;
    std::string example = resolve_content_path(data_path("\\autoscript_example.txt").c_str());
    std::vector<uint8_t> bytes;
    bool opened = false;
    if (!file_read_all(example.c_str(), AUTOSCRIPT_MAX_BYTES, &bytes, &opened)) {
        // An example that does not exist is passed over silently; one that exists but cannot be
        // read is logged.
        if (path_exists(example.c_str()))
            debug_log_text_text("Cannot read the example script ", example.c_str());
        return false;
    }
    // Written through the atomic save and put in place only while no script
    // is there, so an existing one (or one made meanwhile) is never replaced.
    AtomicFile out;
    if (!out.open(target.c_str()) || !out.write(bytes.data(), bytes.size())) return false;
    out.commitNew();
    // Success means that a script is in place, so one made by someone else in the meantime counts
    // too.
    return file_exists(target.c_str());
}

// The order matters: the suspended records are merged into records already loaded, and the profile
// names are synced after both. The hook sees the steps as 1, 0, 2 and on to 8, because
// verify_data_files reports step 0 itself.
int32_t startup_loader_main(ThreadTask* task) {
    step_hook(1, task);
    verify_data_files(task);
    step_hook(2, task);
    load_records(task);
    step_hook(3, task);
    load_suspended_records();
    step_hook(4, task);
    load_hud_and_tackle(task);
    step_hook(5, task);
    sync_profile_records();
    step_hook(6, task);
    if (g_soundSystem) g_soundSystem->loadAll(task);
    step_hook(7, task);
    install_autoscript_example();
    step_hook(8, task);
    return 0;
}

int startup_loading_progress() {
    if (g_startupLoadingState == STARTUP_LOADING_DONE) return 100;
    // The missing task marks the first call, which returns at once without the sleep below.
    if (!g_startupLoader) {
        g_startupLoadingState = STARTUP_LOADING_RUNNING;
        g_startupLoader = new ThreadTask(startup_loader_main);
        g_startupLoader->start();
        // It writes the records, the sound caches and the script.
        file_task_register(g_startupLoader);
        service_locator_start();
        return static_cast<int>(g_startupLoader->progress.load());
    }
    // Polled before the loader is tested, so the locators move on while the loading is still
    // running.
    bool locatorsDone = service_locator_poll();
    // Paces the caller: a call during loading takes at least 50 ms, which allows about 20 polls a
    // second.
    std::this_thread::sleep_for(std::chrono::milliseconds(LOCATOR_POLL_SLEEP_MS));
    // If the loader finishes before the locators, its own progress value is still returned and the
    // state stays at running.
    if (g_startupLoader->done && locatorsDone) {
        service_locator_finish();
        // The task is not touched after this. The state set next makes later calls return 100 at
        // the top, before they reach the pointer.
        file_task_release(g_startupLoader);
        g_startupLoadingState = STARTUP_LOADING_DONE;
        // The loading's buffers (files read whole, decoded pictures before
        // they became textures) are free now: the heap gives them back.
        platform::heap_return_free();
        return 100;
    }
    return static_cast<int>(g_startupLoader->progress.load());
}
