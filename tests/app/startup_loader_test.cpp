// The start-up loader: the damage check over the shipped files, the progress
// it reports, the suspended records and the automatic-host script example.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/graphics_startup.h"
#include "app/startup_loader.h"
#include "core/atomic_file.h"
#include "core/data_file.h"
#include "core/folders.h"
#include "core/thread_task.h"
#include "icewin/ice_win.h"
#include "records/records.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "startup_test_env.h"

namespace {

namespace fs = std::filesystem;

// Gives the fixture's task a function to hold. The tests pass the task straight to the loader's
// functions and read its progress afterwards, so nothing here depends on what this body does.
int32_t no_body(ThreadTask*) {
    return 0;
}

class StartupLoader : public StartupTest {
protected:
    // The hook is a global. Left set, it would keep sending the steps of later tests to
    // record_step, so it is cleared before the shared clean-up runs.
    void TearDown() override {
        g_startupLoaderStepHook = nullptr;
        StartupTest::TearDown();
    }
    ThreadTask task{no_body};
};

TEST_F(StartupLoader, DamageTableListsTheShippedFilesInOrder) {
    // Most rows pin the ends of a numbered run, so an entry added or lost in between shifts a
    // later row and fails: specia1 at 56 puts specia16 at 56 + 15 = 71. The text is compared
    // exactly, including the mix of backslash and slash.
    const std::pair<int, const char*> rows[] = {
        {0, "data/objects.dat"},
        {1, "data/nyky/data0.dat"},
        {2, "gfx\\3ds/human.3ds"},
        {7, "gfx\\3ds/toukka.3ds"},
        {8, "gfx\\3ds/fish/Ahven.3ds"},
        {39, "gfx\\3ds/fish/Turpa.3ds"},
        {40, "gfx\\3ds/lures/pysty1.3ds"},
        {56, "gfx\\3ds/lures/specia1.3ds"},
        {71, "gfx\\3ds/lures/specia16.3ds"},
        {87, "gfx\\3ds/lures/tasari16.3ds"},
    };
    for (const auto& [index, path] : rows)
        EXPECT_STREQ(damage_table_path(index), path) << index;
    // An index one past the last entry answers null instead of reading beyond the table.
    EXPECT_EQ(damage_table_path(DAMAGE_TABLE_SIZE), nullptr);
    // The build registered its checksums with the game.
    EXPECT_NE(damage_table_checksums(), nullptr);
}

TEST_F(StartupLoader, DamageCheckPassesOnTheGeneratedInstallation) {
    use_installation(PV2_GAME_DIR);
    // The result is false for a damaged installation too, as the next test shows. What tells the
    // two apart is the box and the quit flag, so both are checked here.
    EXPECT_FALSE(verify_data_files(&task));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(g_quitNow.load(), 0);
    EXPECT_EQ(task.progress.load(), 5.0);
}

TEST_F(StartupLoader, AlteredMissingOrEmptyFileShowsTheCorruptedDataBox) {
    enum Change { ALTER, REMOVE, EMPTY };
    const std::pair<Change, const char*> cases[] = {
        {ALTER, "gfx/3ds/lures/tasari16.3ds"},
        {ALTER, "data/objects.dat"},
        {REMOVE, "gfx/3ds/fish/Ahven.3ds"},
        {EMPTY, "data/nyky/data0.dat"},
    };
    for (const auto& [change, file] : cases) {
        SCOPED_TRACE(file);
        std::error_code ec;
        // The previous case left its altered copy here, and copy_installation does not overwrite:
        // fs::copy without an overwrite option throws on a file that already exists. On the first
        // pass there is nothing to remove, which is no error.
        fs::remove_all(home.path + "/install", ec);
        std::string path = copy_installation({"data", "gfx"}) + "/" + file;
        ASSERT_TRUE(fs::exists(path));
        if (change == ALTER) {
            std::string bytes = read_file_bytes(path);
            // One flipped bit in the middle keeps the length the same, so only a check of the
            // contents can notice it.
            bytes[bytes.size() / 2] ^= 0x01;
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        } else if (change == REMOVE) {
            fs::remove(path);
        } else {
            // Opening with trunc and writing nothing leaves a file that exists with zero length, a
            // different case from a removed one.
            std::ofstream(path, std::ios::binary | std::ios::trunc);
        }
        content_path_cache_clear();
        // The cases share one fixture, so the quit flag of 1 and the progress of 5.0 from the case
        // before would otherwise satisfy the checks below without any work done.
        g_quitNow = 0;
        task.progress = 0.0;

        EXPECT_FALSE(verify_data_files(&task));
        // Taking the boxes also empties the list, so the result is kept for the checks below and
        // each case counts only its own box.
        auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Critical fault");
        EXPECT_EQ(shown[0].text, CORRUPTED_DATA_TEXT);
        EXPECT_EQ(g_quitNow.load(), 1);
        EXPECT_EQ(task.progress.load(), 5.0);
    }
}

std::vector<std::pair<int, double>> g_steps;

// Notes the progress as it stands when the step is announced, before that step's own work can
// raise it.
void record_step(int step, ThreadTask* task) {
    g_steps.emplace_back(step, task->progress.load());
}

TEST_F(StartupLoader, ProgressRisesThroughItsStepsBeforeTheSounds) {
    use_installation(PV2_GAME_DIR);
    records_db = new Records();
    g_steps.clear();
    g_startupLoaderStepHook = record_step;
    EXPECT_EQ(startup_loader_main(&task), 0);

    // Step 0 is inside the damage check; 6 is the sound loading.
    const std::vector<std::pair<int, double>> expected = {
        {1, 0.0}, {0, 1.0}, {2, 5.0}, {3, 10.0}, {4, 10.0}, {5, 35.0}, {6, 35.0},
    };
    // Seven steps are compared one by one, and at least two more must follow, so nine in all. The
    // assertion also keeps the indexing below within the vector.
    ASSERT_GE(g_steps.size(), expected.size() + 2);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_steps[i].first, expected[i].first);
        EXPECT_DOUBLE_EQ(g_steps[i].second, expected[i].second);
    }
    EXPECT_EQ(g_steps.back().first, 8);
    // The HUD step made the HUD and the ice-hole view.
    EXPECT_NE(g_hud, nullptr);
    EXPECT_NE(g_iceWin, nullptr);
}

TEST_F(StartupLoader, LoadingRunsOnceOnItsThreadAndEndsAt100) {
    use_installation(PV2_GAME_DIR);
    records_db = new Records();
    std::vector<int> seen;
    int value = 0;
    // The limit on calls makes a loader that never reaches 100 fail the test instead of hanging
    // it.
    for (int call = 0; call < 1200 && value < 100; ++call) {
        value = startup_loading_progress();
        seen.push_back(value);
    }
    ASSERT_EQ(value, 100);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1], seen[i]);
    EXPECT_EQ(g_startupLoadingState, STARTUP_LOADING_DONE);
    EXPECT_EQ(g_startupLoader, nullptr);
    // Asking again after the end must still give 100, although the loader object is already gone.
    EXPECT_EQ(startup_loading_progress(), 100);
    EXPECT_NE(g_iceWin, nullptr);
}

// A records database whose every operation answers as the test says.
class FakeRecords : public Records {
public:
    bool load(double, double, ThreadTask*, int) override {
        ++loads;
        return loadResult;
    }
    bool merge(Records*, int, double, ThreadTask*, const ExportDescription*) override {
        ++merges;
        // The modified flag is what leads to a save: a merge that succeeds but brings nothing new
        // leaves it alone, and the case table then expects no save.
        if (mergeResult && mergeChanges) modified = 1;
        return mergeResult;
    }
    int save(int) override {
        ++saves;
        saveFailed = saveResult ? 0 : 1;
        return saveResult ? 0 : -1;
    }
    bool loadResult = true, mergeResult = true, mergeChanges = true, saveResult = true;
    int loads = 0, merges = 0, saves = 0;
};

TEST_F(StartupLoader, SuspendedRecordsAreKeptUnlessSafelyMerged) {
    struct Case {
        const char* name;
        bool load, merge, changes, save;
        bool fileKept;
        int saves;
    };
    // The suspended file may go only when nothing in it can be lost. In the last case the load and
    // merge succeed and modified becomes 1, but the one save returns -1, so the file stays.
    const Case cases[] = {
        {"merged and saved", true, true, true, true, false, 1},
        {"merged, nothing new to save", true, true, false, true, false, 0},
        {"unreadable file", false, true, true, true, true, 0},
        {"merge failed", true, false, true, true, true, 0},
        {"save failed", true, true, true, false, true, 1},
    };
    std::string path = static_path("\\suspendrecords.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary) << "suspended";
        // Made anew for each case so the counters start at zero. The suspended side only has to
        // load; merging and saving happen on the active side.
        FakeRecords active, suspended;
        suspended.loadResult = c.load;
        active.mergeResult = c.merge;
        active.mergeChanges = c.changes;
        active.saveResult = c.save;

        EXPECT_EQ(merge_suspended_records(&active, &suspended, path.c_str()), !c.fileKept);
        EXPECT_EQ(fs::exists(path), c.fileKept);
        EXPECT_EQ(suspended.filePath, path);
        EXPECT_EQ(active.saves, c.saves);
    }
}

TEST_F(StartupLoader, FirstRunCopiesTheShippedRecordsAndADamagedFileIsNotReplaced) {
    use_installation(PV2_GAME_DIR);
    const std::string shipped = std::string(PV2_GAME_DIR) + "/static/records.dat";
    const std::string own = static_path("/records.dat");
    records_db = new Records();
    startup_loader_main(&task);
    ASSERT_TRUE(fs::exists(own));
    EXPECT_EQ(read_file_bytes(own), read_file_bytes(shipped));
    EXPECT_TRUE(fs::exists(shipped)); // copied, not moved
    EXPECT_NE(read_file_bytes(home.logPath()).find("Old records restored."), std::string::npos);

    // A damaged file of our own stays ours: its whole records load, a copy is kept.
    std::string damaged = read_file_bytes(own);
    damaged[damaged.size() - 1] ^= 0x55;
    write_file_bytes(own, damaged);
    // A new object stands for a new start of the program: nothing loaded by the first run is left
    // in memory.
    delete records_db;
    records_db = new Records();
    startup_loader_main(&task);
    // The installation's file was not taken a second time.
    std::string log = read_file_bytes(home.logPath());
    size_t first = log.find("Old records restored.");
    // Searching from first + 1 steps over the line the first run wrote, so only a second restore
    // could be found.
    EXPECT_EQ(log.find("Old records restored.", first + 1), std::string::npos);
    bool aside = false;
    // rfind at position 0 tests for the prefix alone, as the rest of the name is not fixed here.
    for (const auto& e : fs::directory_iterator(static_path()))
        aside |= e.path().filename().string().rfind("records_damaged_", 0) == 0;
    EXPECT_TRUE(aside);
    EXPECT_EQ(datafile_verify_checksum(own.c_str()), 0); // rewritten whole
}

TEST_F(StartupLoader, LoaderKeepsASuspendedFileItCouldNotMerge) {
    use_installation(PV2_GAME_DIR);
    records_db = new Records();
    std::string path = static_path("\\suspendrecords.dat");
    std::ofstream(path, std::ios::binary) << "not a records file";
    // Here the real Records reads the junk, unlike the fakes above, and the file must survive byte
    // for byte.
    startup_loader_main(&task);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(read_file_bytes(path), "not a records file");
}

TEST_F(StartupLoader, AutoscriptExampleIsCopiedButNeverReplacesAScript) {
    std::string root = home.path + "/install";
    fs::create_directories(root + "/data");
    use_installation(root);
    std::string script = static_path("\\autoscript.txt");

    // No example shipped: nothing to copy.
    EXPECT_FALSE(install_autoscript_example());
    EXPECT_FALSE(fs::exists(script));

    std::ofstream(root + "/data/autoscript_example.txt", std::ios::binary) << "example\r\n";
    // The lookup above found no example, so the cache is emptied before the new file is sought.
    content_path_cache_clear();
    // What an older version's interrupted copy left goes.
    std::ofstream(static_path("\\~autoscript.txt"), std::ios::binary) << "exa";
    EXPECT_TRUE(install_autoscript_example());
    EXPECT_EQ(read_file_bytes(script), "example\r\n");
    EXPECT_FALSE(fs::exists(static_path("\\~autoscript.txt")));
    // Private to the player, as every file the game writes.
    EXPECT_EQ(fs::status(script).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    std::ofstream(script, std::ios::binary | std::ios::trunc) << "mine\r\n";
    std::ofstream(root + "/data/autoscript_example.txt", std::ios::binary) << "newer\r\n";
    // An existing script counts as success even though nothing is copied. The example now differs
    // from the script, so a replacement would show.
    EXPECT_TRUE(install_autoscript_example());
    EXPECT_EQ(read_file_bytes(script), "mine\r\n");
    // No temporary copy is left beside it.
    EXPECT_FALSE(fs::exists(static_path("\\~autoscript.txt")));
    for (const auto& entry : fs::directory_iterator(fs::path(script).parent_path()))
        EXPECT_FALSE(is_atomic_temp_name(entry.path().string())) << entry.path();
}

} // namespace
