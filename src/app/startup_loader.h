#pragma once
// The start-up loading, run once from the start screen on a worker thread:
// the damage check of the data files, the records with their backup and the
// suspended records, the HUD and tackle pictures, the profiles' records, the
// sounds and the automatic-host script. Progress runs 0 to 100.

#include <cstdint>

class Records;
class ThreadTask;

// Start-up loading states.
constexpr int32_t STARTUP_LOADING_NOT_STARTED = 0;
constexpr int32_t STARTUP_LOADING_RUNNING = 1;
constexpr int32_t STARTUP_LOADING_DONE = 2;

extern int32_t g_startupLoadingState;
// The loader's task while it runs; null before and after.
extern ThreadTask* g_startupLoader;

// 0..100. The first call starts the loader and the service locators; later
// calls step the locators, sleep 50 ms and give the loader's progress, and
// 100 once both are done.
int startup_loading_progress();
// The loader's body; 0.
int32_t startup_loader_main(ThreadTask* task);
// Reads every file of the damage table and compares its checksum; a missing
// or empty file shows the corrupted-data box at once, changed files after
// the last one. Progress 1 at the start and 5 at the end; false always.
bool verify_data_files(ThreadTask* task);

// Merges the suspended records file at path into the active database. The
// file is deleted only once its records are safely in the active database:
// it loaded, the merge took its entries and a needed save succeeded. True
// then, false when the file was kept. The caller owns both databases.
bool merge_suspended_records(Records* active, Records* suspended, const char* path);

// Copies the data folder's example script to the static folder's
// "\autoscript.txt" when that cannot be opened; an existing file is never
// replaced. True when the script exists afterwards.
bool install_autoscript_example();

// The damage table: 88 files, their paths fixed here, their expected
// checksums (the kind-2 checksum of the whole file) computed at build time
// over the shipped files and registered by the generated table.
constexpr int DAMAGE_TABLE_SIZE = 88;
constexpr int DAMAGE_PATH_SIZE = 200;
// The expected value the build writes for a file it could not read.
constexpr uint32_t DAMAGE_CHECKSUM_MISSING = 0xFFFFFFFFu;

struct DamageTableEntry {
    char path[DAMAGE_PATH_SIZE]; // zero-padded
    uint32_t checksum;
};

// The path of entry index (0..87), null outside.
const char* damage_table_path(int index);
// Registers the expected checksums (count must be DAMAGE_TABLE_SIZE); the
// array must live for the whole run. Returns true when taken.
bool damage_table_register(const uint32_t* checksums, int count);
// The registered checksums; null when none were registered (every file then
// counts as changed).
const uint32_t* damage_table_checksums();

// Tests: called with the task before each loader step (1 to 7), after the
// last (8), and with 0 inside the damage check once its progress 1 is set.
extern void (*g_startupLoaderStepHook)(int step, ThreadTask* task);
