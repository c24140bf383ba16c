// Start-up, the frame step, the game clock, the orderly and the fatal end,
// and the save-failure warning.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/file_task_registry.h"
#include "app/graphics_startup.h"
#include "app/program_entry.h"
#include "app_test_env.h"
#include "core/debug_log.h"
#include "core/message_router.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "records/records.h"
#include "render/font.h"
#include "render/sprite_registry.h"
#include "sound/sound_system.h"

namespace {

// Stands in for window creation through g_createWindowHook and reports failure, so app_init can be
// driven down its error path without a broken display.
bool failing_window_hook() {
    return false;
}

// The length test comes first because size() is unsigned: with a text shorter than the tail, the
// subtraction would wrap to a huge position and compare would throw.
bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class AppLifecycle : public ProgramTest<TempHome> {};

TEST_F(AppLifecycle, FirstFrameEndsInTheMenusWithTheMenuMachineMade) {
    ASSERT_TRUE(app_init());
    EXPECT_EQ(g_appMode, APP_MODE_START);
    EXPECT_NE(g_settings, nullptr);
    EXPECT_NE(g_textTable, nullptr);
    EXPECT_NE(g_soundSystem, nullptr);
    EXPECT_NE(g_gameTimer, nullptr);
    EXPECT_NE(g_realTimer, nullptr);

    // One call carries the program from the start mode into the running menus, and the menu
    // machine and pointer sprite must exist when it returns.
    EXPECT_EQ(app_frame(), APP_FRAME_GO_ON);
    EXPECT_EQ(g_appMode, APP_MODE_MENUS);
    EXPECT_EQ(g_appModePhase, APP_PHASE_RUN);
    EXPECT_NE(g_menuMachine, nullptr);
    EXPECT_NE(g_pointerSprite, nullptr);
    EXPECT_EQ(g_inScene, 0);

    std::string log = read_file_bytes(g_logPath);
    // rfind with start position 0 can only match at the very beginning, so this is a prefix check:
    // the header has to be the first thing in the log.
    EXPECT_EQ(log.rfind("Pro vetrki 2 debug log\r\n", 0), 0u);
    EXPECT_NE(log.find("at init_graph\r\n"), std::string::npos);

    EXPECT_EQ(app_frame(), APP_FRAME_GO_ON);
    EXPECT_EQ(g_appMode, APP_MODE_MENUS);
}

TEST_F(AppLifecycle, FailedWindowEndsStartUp) {
    g_createWindowHook = failing_window_hook;
    EXPECT_FALSE(app_init());
    EXPECT_EQ(g_appReady, 0);
    // A frame on a program that never became ready answers idle, neither go-on nor quit, so ending
    // it is left to the caller.
    EXPECT_EQ(app_frame(), APP_FRAME_IDLE);
    // What the start-up made before the window goes with the shut-down.
    app_shutdown();
    EXPECT_EQ(g_settings, nullptr);
}

TEST_F(AppLifecycle, QuitMenuRunsExitAndShutDownInOneFrame) {
    ASSERT_TRUE(app_init());
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    // The menu machine exists only after the first frame, hence the frame above. This only selects
    // the state; the next app_frame call does the rest.
    g_menuMachine->currentState->goToState(MENU_QUIT);

    EXPECT_EQ(app_frame(), APP_FRAME_QUIT);
    // The frame returns with the following mode already chosen but not yet entered, so the current
    // mode still reads as the shut-down.
    EXPECT_EQ(g_appMode, APP_MODE_SHUTDOWN);
    EXPECT_EQ(g_appNextMode, APP_MODE_FINISHED);
    // Mode 49 released the graphics, mode 50 shut down.
    EXPECT_EQ(g_menuMachine, nullptr);
    EXPECT_EQ(g_pointerSprite, nullptr);
    EXPECT_EQ(g_settings, nullptr);
    EXPECT_EQ(g_soundSystem, nullptr);
    EXPECT_EQ(g_textTable, nullptr);
    EXPECT_EQ(g_gameTimer, nullptr);
    EXPECT_EQ(g_realTimer, nullptr);
    EXPECT_TRUE(ends_with(read_file_bytes(g_logPath), "Application closed succesfully.\r\n"));

    // Nothing is left to run a frame with: later frames only ask to quit.
    EXPECT_EQ(app_frame(), APP_FRAME_QUIT);
    // The quit frame has already shut down, so this second call runs with the globals null and
    // must tolerate that.
    app_shutdown();
}

TEST_F(AppLifecycle, ShutDownEndsTheMessageRouter) {
    ASSERT_TRUE(app_init());
    MessageClient client;
    ASSERT_EQ(MessageRouter::registerClient(&client, 77), 0);
    ASSERT_EQ(message_router_find_client(77), &client);
    app_shutdown();
    // The client outlives the router here, so both directions have to be cut: the lookup by id and
    // the client's own registration pointer.
    EXPECT_EQ(message_router_find_client(77), nullptr);
    EXPECT_EQ(client.registration, nullptr);
}

TEST_F(AppLifecycle, FatalBoxEndsTheNextFrameWithoutOrderlyShutDown) {
    ASSERT_TRUE(app_init());
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    // The box text follows the language of the text table, so it is pinned before the English
    // wording is compared.
    g_textTable->language = LANG_ENGLISH;

    fatal_corrupted_data_box();
    auto boxes = platform::message_box_take_shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Critical fault");
    EXPECT_EQ(boxes[0].text, "Corrupted datafile detected. Program will be closed. Please "
                             "reinstall or update the program.");
    // The box itself ends nothing; it raises this flag, and the next app_frame turns it into a
    // quit.
    EXPECT_EQ(g_quitNow.load(), 1);

    EXPECT_EQ(app_frame(), APP_FRAME_QUIT);
    // Neither the exit mode nor the shut-down ran, and the log has no closing
    // line, so the next start treats the run as unclean.
    EXPECT_EQ(g_appMode, APP_MODE_MENUS);
    EXPECT_NE(g_menuMachine, nullptr);
    EXPECT_NE(g_settings, nullptr);
    EXPECT_EQ(read_file_bytes(g_logPath).find("Application closed"), std::string::npos);
}

TEST_F(AppLifecycle, FatalBoxesNameTheirFault) {
    struct Case {
        void (*box)();
        const char* text;
    };
    const Case cases[] = {
        {fatal_corrupted_graphics_box, "Corrupted graphics-file detected. Program will be "
                                       "closed. Please reinstall or update the program."},
        {fatal_missing_file_box, "Missing datafile detected. Program will be closed. Please "
                                 "reinstall or update the program."},
    };
    ASSERT_TRUE(app_init());
    g_textTable->language = LANG_ENGLISH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared each round so that the check below proves this box raised the flag, not the one
        // before it.
        g_quitNow = 0;
        c.box();
        auto boxes = platform::message_box_take_shown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Critical fault");
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].type, platform::MB_OK);
        EXPECT_EQ(g_quitNow.load(), 1);
    }
}

// A worker that writes a file in pieces and only looks at its stop request
// once the file is complete.
constexpr int WRITER_PIECES = 20;

// Writes 20 pieces of 10 bytes with a 10 ms pause after each, so a full run takes at least 200 ms
// and leaves 200 bytes. Flushing each piece puts a partial file on disk, so a worker cut off early
// would show as a short file. Returns -1 when the file cannot be opened.
int32_t slow_writer_body(ThreadTask* task) {
    const char* path = reinterpret_cast<const char*>(task->arg(0));
    FILE* file = std::fopen(path, "wb");
    if (!file) return -1;
    for (int i = 0; i < WRITER_PIECES; ++i) {
        std::fputs("0123456789", file);
        std::fflush(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fclose(file);
    return 0;
}

TEST_F(AppLifecycle, FatalStopLetsAWritingWorkerFinishItsFile) {
    ASSERT_TRUE(app_init());
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    // The task receives only the address of these characters, so the string must stay alive and
    // unchanged until the worker has ended.
    std::string path = home.path + "/written.dat";
    ThreadTask* writer =
        ThreadTask::initWithArg(slow_writer_body, reinterpret_cast<intptr_t>(path.c_str()));
    ASSERT_EQ(writer->start(), 0);
    file_task_register(writer);

    fatal_missing_file_box();
    // The writer is still in its pauses when this call begins, so the frame has to wait for it
    // before returning; the done flag and the full 200 bytes show that it did.
    EXPECT_EQ(app_frame(), APP_FRAME_QUIT);
    EXPECT_TRUE(writer->done.load());
    EXPECT_EQ(read_file_bytes(path).size(), static_cast<size_t>(WRITER_PIECES * 10));
    EXPECT_EQ(file_task_running_count(), 0);
    // Takes the pointer by reference and nulls it, so the task cannot be used through this
    // variable afterwards.
    file_task_release(writer);
    EXPECT_EQ(writer, nullptr);
}

TEST_F(AppLifecycle, FixedStepDrivesTheGameClockWhileRealTimeRuns) {
    struct Case {
        const char* name;
        int32_t fixedMode, fixedMs;
        uint32_t realStepMs, expectedGameStepMs;
    };
    const Case cases[] = {
        {"real time", 0, 0, 70, 70},
        {"frozen", 1, 0, 70, 0},
        {"fixed step", 1, 40, 70, 40},
        {"fixed step off keeps real time", 0, 40, 25, 25},
    };
    // With a manual clock, time moves only by the advance below, which makes the expected steps
    // exact.
    platform::clock_set_manual(true, 1000000);
    g_gameTimer = new Timer();
    g_realTimer = new Timer();
    g_spriteRegistry = new SpriteRegistry();
    g_gameTime = 5000;
    g_lastRealTimeSet = false;
    advance_frame_time(true); // the first step takes the game clock as the last real time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_fixedStepMode = c.fixedMode;
        g_fixedStepMs = c.fixedMs;
        // Settles the clocks under the new mode. Whatever this call adds falls before the
        // snapshot, so only the second call is measured: in the 40 ms case, 70 real ms pass and
        // the game clock gains 40.
        advance_frame_time(false);
        uint32_t game = g_gameTime;
        platform::clock_advance_us(int64_t(c.realStepMs) * 1000);
        advance_frame_time(false);
        EXPECT_EQ(g_gameTime.load() - game, c.expectedGameStepMs);
        EXPECT_EQ(g_gameTimeCopy.load(), g_gameTime.load());
        EXPECT_EQ(g_gameTimer->currentTime, g_gameTime.load());
        EXPECT_EQ(g_realTimer->currentTime, millisecond_clock());
        // Without sprite animation the registry only follows the clock.
        EXPECT_EQ(g_spriteRegistry->lastTick, g_gameTime.load());
    }
    platform::clock_set_manual(false);
    delete g_gameTimer;
    g_gameTimer = nullptr;
    delete g_realTimer;
    g_realTimer = nullptr;
    delete g_spriteRegistry;
    g_spriteRegistry = nullptr;
}

class SaveFailureWarning : public ::testing::Test {
protected:
    void TearDown() override {
        delete g_settings;
        g_settings = nullptr;
        delete records_db;
        records_db = nullptr;
        delete merged_records;
        merged_records = nullptr;
    }
    TempHome home;
};

TEST_F(SaveFailureWarning, TextFollowsWhatFailedToSave) {
    struct Case {
        uint8_t settingsFailed, gameDataFailed, installedRecordsFailed;
        int mergedRecords; // -1 none, else its save-failure flag
        int expected;
    };
    // Settings or game data alone give 1498, records alone 1499, and both kinds together 1500. In
    // the row 0, 0, 1, 0 the installed records failed, but the merged database is present and has
    // no failure, so the result is 0.
    const Case cases[] = {
        {0, 0, 0, -1, 0},
        {1, 0, 0, -1, 1498},
        {0, 1, 0, -1, 1498},
        {0, 0, 1, -1, 1499},
        {1, 0, 1, -1, 1500},
        {0, 1, 1, -1, 1500},
        // A merged database stands in for the installation's.
        {0, 0, 1, 0, 0},
        {0, 0, 0, 1, 1499},
        {1, 1, 0, 1, 1500},
    };
    g_settings = new Settings();
    records_db = new Records();
    for (const Case& c : cases) {
        // The flags are uint8_t, which a stream would print as characters, hence the casts to int.
        SCOPED_TRACE(testing::Message() << int(c.settingsFailed) << int(c.gameDataFailed)
                                        << int(c.installedRecordsFailed) << c.mergedRecords);
        g_settings->settingsWriteFailed = c.settingsFailed;
        g_settings->gameDataWriteFailed = c.gameDataFailed;
        records_db->saveFailed = c.installedRecordsFailed;
        // Removes the database of the previous round, because a case of -1 means a null pointer
        // and not a cleared flag.
        delete merged_records;
        merged_records = nullptr;
        if (c.mergedRecords >= 0) {
            merged_records = new Records();
            merged_records->saveFailed = static_cast<uint8_t>(c.mergedRecords);
        }
        EXPECT_EQ(save_failure_warning_text_id(), c.expected);
    }
}

TEST_F(SaveFailureWarning, ShowsWhenTheSettingsCannotBeCommitted) {
    g_settings = new Settings();
    // Both record databases are still null here, which counts as no failure.
    ASSERT_EQ(save_failure_warning_text_id(), 0);
    // The folder does not exist, so the commit cannot write its file.
    g_settings->settingsPath = home.path + "/no such folder/settings.dat";
    g_settings->setGuestName("Uusi nimi");
    EXPECT_FALSE(g_settings->commit());
    EXPECT_EQ(save_failure_warning_text_id(), 1498);
    records_db = new Records();
    records_db->saveFailed = 1;
    EXPECT_EQ(save_failure_warning_text_id(), 1500);
    g_mainFont = new font();
    draw_save_failure_warning();
    // The warning is drawn in light red, and the colour left in the font shows that the drawing
    // code ran.
    EXPECT_EQ(g_mainFont->colour[0], 255);
    EXPECT_EQ(g_mainFont->colour[1], 100);
    EXPECT_EQ(g_mainFont->colour[2], 100);
    delete g_mainFont;
    g_mainFont = nullptr;

    g_settings->settingsPath = home.path + "/settings.dat";
    // A successful commit clears the settings failure, while the records flag stays set, so the
    // text drops from 1500 to 1499.
    EXPECT_TRUE(g_settings->commit());
    EXPECT_EQ(save_failure_warning_text_id(), 1499);
}

} // namespace
