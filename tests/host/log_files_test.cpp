// Opening the host's log files with the desktop's program: only a file that
// exists is handed over, by its absolute path in the static folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/temp_home.h"
#include "core/folders.h"
#include "host/web/play_log_file.h"
#include "platform/shell.h"

namespace {

// Switches on the shell's recording, so that a test can call open_log_file_with_system and then
// check the command it left there. TearDown takes whatever is still recorded before recording goes
// off, so a test that ends early leaves nothing behind.
struct LogFilesTest : ::testing::Test {
    void SetUp() override { platform::shell_set_recording(true); }
    void TearDown() override {
        platform::shell_take_recorded();
        platform::shell_set_recording(false);
    }
    TempHome home;
};

TEST_F(LogFilesTest, OnlyAnExistingFileIsOpened) {
    EXPECT_FALSE(open_log_file_with_system(1));
    EXPECT_TRUE(platform::shell_take_recorded().empty());

    write_file_bytes(static_path("/playlog.txt"), "x\r\n");
    ASSERT_TRUE(open_log_file_with_system(1));
    const auto opened = platform::shell_take_recorded();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].back(), static_path("/playlog.txt"));
}

TEST_F(LogFilesTest, AnUnknownIndexMeansTheChatLogAndAFolderIsNoFile) {
    std::filesystem::create_directories(static_path("/chatlog.txt"));
    EXPECT_FALSE(open_log_file_with_system(7));
    // The empty folder has to go before a file can be written under the same name.
    std::filesystem::remove(static_path("/chatlog.txt"));
    write_file_bytes(static_path("/chatlog.txt"), "hei\r\n");
    EXPECT_TRUE(open_log_file_with_system(-1));
    const auto opened = platform::shell_take_recorded();
    // One entry in all: the call with index 7 met a folder and recorded nothing either.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].back(), static_path("/chatlog.txt"));
}

} // namespace
