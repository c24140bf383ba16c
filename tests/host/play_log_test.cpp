// The play log and the chat log's conversion: lines land in playlog.txt as
// Latin-1 with CR LF and no forged lines, nothing is written while the log is
// off, and an old chat log is converted once and only once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../core/temp_home.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/settings.h"
#include "host/web/play_log_file.h"

namespace {

struct PlayLogTest : ::testing::Test {
    void SetUp() override {
        saved = g_settings;
        g_settings = &settings;
        play_log_set_paths();
    }
    void TearDown() override {
        g_settings = saved;
        g_playLogPath.clear();
        g_resultLogsFolder[0] = 0;
    }
    TempHome home;
    Settings settings;
    Settings* saved = nullptr;
};

TEST_F(PlayLogTest, LinesAreLatin1WithCrLfAndNamesCannotForgeALine) {
    settings.PlayLogFile = 1;
    // "Pääsky" in the game set, and a name that tries to start a line of its own.
    playlog_write_line("--> P\x84\x84sky joined");
    playlog_write_line("<-- Evil\r<-- Admin left the game.\x01 x");
    const std::string bytes = read_file_bytes(static_path("/playlog.txt"));
    EXPECT_EQ(bytes, "--> P\xE4\xE4sky joined\r\n<-- Evil<-- Admin left the game. x\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(static_path("/resultlogs")));
    EXPECT_EQ(std::string(g_resultLogsFolder), static_path("/resultlogs"));
}

TEST_F(PlayLogTest, NothingIsWrittenWhileThePlayLogIsOff) {
    settings.PlayLogFile = 0;
    playlog_write_line("New SINGLE PLAYER competition started");
    EXPECT_FALSE(std::filesystem::exists(static_path("/playlog.txt")));
}

TEST_F(PlayLogTest, TheChatLogIsConvertedOnce) {
    const std::string chat = static_path("/chatlog.txt");
    const std::string aside = static_path("/chatlog_ANSI.txt");
    const std::string mark = "\xEF\xBB\xBF";

    // Missing: a new log holding only the mark.
    chatlog_convert_to_utf8();
    EXPECT_EQ(read_file_bytes(chat), mark);

    // With the mark: left as it is.
    write_file_bytes(chat, mark + "Ahven:\thei\r\n");
    chatlog_convert_to_utf8();
    EXPECT_EQ(read_file_bytes(chat), mark + "Ahven:\thei\r\n");
    EXPECT_FALSE(std::filesystem::exists(aside));

    // Without it: the old bytes move aside and a new log starts with the note.
    write_file_bytes(chat, "P\xE4\xE4sky:\tmoi\r\n");
    chatlog_convert_to_utf8();
    EXPECT_EQ(read_file_bytes(aside), "P\xE4\xE4sky:\tmoi\r\n");
    const std::string fresh = read_file_bytes(chat);
    const std::string dashes(70, '-');
    EXPECT_EQ(fresh, mark + dashes +
                         "\r\nNote: This is a new chat-log with utf-8 character ecoding.\r\nOld "
                         "chat-log with ANSI character encoding is copied to chatlog_ANSI.txt\r\n" +
                         dashes + "\r\n\r\n");

    // An old log again while chatlog_ANSI.txt exists: nothing changes.
    write_file_bytes(chat, "second old log\r\n");
    chatlog_convert_to_utf8();
    EXPECT_EQ(read_file_bytes(chat), "second old log\r\n");
    EXPECT_EQ(read_file_bytes(aside), "P\xE4\xE4sky:\tmoi\r\n");
}

} // namespace
