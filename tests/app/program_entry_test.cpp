/*
 * Checks that a second start is refused while the instance lock is held, and that a data folder
 * lock that cannot be taken stops the program with a box and a log line. Locks are taken through
 * acquire_single_instance or directly by name, then a start is tried in a forked child or through
 * WinMain in this process. Boxes are recorded, so the tests empty the record before the call they
 * judge and read it after. The last test covers the fatal error box's text.
 */
#include "app/program_entry.h"
#include "core/fatal_box.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <filesystem>
#include <functional>
#include <string>

#include "app_test_home.h"
#include "platform/instance.h"
#include "platform/window.h"

namespace {

// acquire_single_instance in a child process: 1 when it may run, 0 refused.
int acquire_in_child() {
    pid_t pid = fork();
    // The answer travels as the exit code; _exit keeps the child from running the exit handlers it
    // inherited from the test program.
    if (pid == 0) _exit(acquire_single_instance() ? 1 : 0);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which matches neither expected answer.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, ASecondProcessIsRefusedUntilTheFirstLetsGo) {
    AppTestHome home;
    ASSERT_TRUE(acquire_single_instance());
    EXPECT_EQ(acquire_in_child(), 0);
    release_single_instance();
    EXPECT_EQ(acquire_in_child(), 1);
    release_single_instance(); // twice does nothing
}

TEST(SingleInstance, OnlyTheFirstLockDecides) {
    AppTestHome home;
    // Someone else holding only the second lock does not stop the program.
    int second = platform::named_lock_acquire(INSTANCE_MUTEX_1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(acquire_in_child(), 1);
    platform::named_lock_release(second);
}

TEST(WinMain, ASecondCopyShowsTheRefusalAndCreatesNothing) {
    AppTestHome home;
    int held = platform::named_lock_acquire(INSTANCE_MUTEX_0);
    ASSERT_GE(held, 0);
    // Drops boxes of earlier tests, so the count of one below belongs to this start.
    platform::message_box_take_shown();
    char name[] = "provetrki2", option[] = "-host";
    char* argv[] = {name, option, nullptr};
    // A refused start also returns 0, so only the box tells it from a normal end.
    EXPECT_EQ(WinMain(2, argv, 1), 0);
    auto boxes = platform::message_box_take_shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Pro Vetrki 2");
    EXPECT_EQ(boxes[0].text, "FI: Yksi ProVetrki2 on jo k\xc3\xa4ynniss\xc3\xa4.\n"
                             "EN: One instance of ProVetrki2 is already running.");
    EXPECT_EQ(boxes[0].type, platform::MB_OK);
    // The refusal has to come before anything creates the data folder.
    EXPECT_FALSE(std::filesystem::exists(home.root()));
    EXPECT_FALSE(platform::video_is_up());
    platform::named_lock_release(held);
}

TEST(WinMain, ADataFolderLockThatCannotBeTakenStopsTheStartWithABoxAndALogLine) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Puts something other than a regular file at the lock's path; a failed ASSERT in it
        // leaves only the lambda, not the test.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(p); }},
        {"a link", [](const std::string& p) { ASSERT_EQ(symlink("/dev/null", p.c_str()), 0); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppTestHome home;
        fs::create_directories(home.root());
        const std::string lock = home.root() + "/" + DATA_FOLDER_LOCK_NAME;
        c.make(lock);
        EXPECT_FALSE(acquire_single_instance());
        EXPECT_EQ(data_folder_lock_failure(), lock);
        release_single_instance();

        platform::message_box_take_shown();
        char name[] = "provetrki2";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(WinMain(1, argv, 1), 0);
        auto boxes = platform::message_box_take_shown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Pro Vetrki 2");
        // rfind from position 0 is a prefix test: the text may go on after the path.
        EXPECT_EQ(boxes[0].text.rfind(std::string(DATA_LOCK_REFUSAL_TEXT) + "\n" + lock, 0), 0u)
            << boxes[0].text;
        EXPECT_FALSE(platform::video_is_up());
        const std::string log = read_file_bytes(home.logPath());
        EXPECT_NE(log.find("Cannot take the data folder lock, not starting: " + lock),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Application closed succesfully.\r\n"), std::string::npos) << log;
        // The same data folder with a lock file of its own starts again.
        fs::remove(lock);
        // The remove above takes the link itself, not /dev/null, and the folder only because it is
        // empty.
        EXPECT_TRUE(acquire_single_instance());
        release_single_instance();
    }
}

TEST(FatalErrorBox, FormatsIntoAShortBoxTitledError) {
    platform::message_box_take_shown();
    // Without a window and before start-up there is nothing to destroy or free.
    fatal_error_box(nullptr, 0, "Grafiikkaohjaimen alustus ep\xc3\xa4onnistui (%s [0x%x]) %s",
                    "DirectDrawCreateEx FAILED", 0x80004005, std::string(200, 'z').c_str());
    auto boxes = platform::message_box_take_shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "ERROR");
    // Counted in bytes, with two for the \xc3\xa4 letter: 80 come before the first z, so 51 of the
    // 200 remain.
    EXPECT_EQ(boxes[0].text.size(), 131u);
    EXPECT_EQ(
        boxes[0].text.rfind("Grafiikkaohjaimen alustus ep\xc3\xa4onnistui (DirectDrawCreateEx "
                            "FAILED [0x80004005]) zzz",
                            0),
        0u);
}

} // namespace
