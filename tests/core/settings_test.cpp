/*
 * Runs Settings against real files in a temporary home and checks both the fields and the exact
 * bytes left on disk. Constructing a Settings reads settings.dat, and may rewrite it, so a typical
 * test puts bytes in place, constructs an object and looks at its fields, the file and sometimes
 * the log. Fields set directly need settingsChanged raised by hand before commit(), while the
 * setters raise it themselves. Language, minimum client version, log path and the current settings
 * object live in globals, which the fixture resets around each of its tests.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/start_options.h"
#include "core/text_scramble.h"
#include "core/text_table.h"
#include "online/network_game_info.h"
#include "platform/secret.h"
#include "temp_home.h"
#include "ui/states/menu_services.h"

namespace {

namespace fs = std::filesystem;

// The file a new settings object writes into an empty static folder.
const std::string DEFAULT_FILE = "[Pro Vetrki 2 settings]\r\n"
                                 "\r\n"
                                 "SoundVolume = 100\r\n"
                                 "MusicEnabled = Yes\r\n"
                                 "SoundTrack(1-3) = random\r\n"
                                 "SfxEnabled = Yes\r\n"
                                 "Language = FI\r\n"
                                 "Resolution = 1280x720\r\n"
                                 "RefreshRate = Auto\r\n"
                                 "FullScreen = No\r\n"
                                 "WindowedFullScreen = No\r\n"
                                 "FullScreenMonitor = 0 (0:Default, 1:Primary, 2:Secondary etc)\r\n"
                                 "AlwaysOnTop = No\r\n"
                                 "GuestName = Pelaaja\r\n"
                                 "ServerName = 127.0.0.1\r\n"
                                 "ServerPort = 4500\r\n"
                                 "ServerTargetPort = 4500\r\n"
                                 "GamePriority(1-3) = 1\r\n"
                                 "IceWindowSnowing = Yes\r\n"
                                 "ChatLogFile = No\r\n"
                                 "PlayLogFile = Yes\r\n"
                                 "AutomaticHost = No\r\n"
                                 "HostHttpPage = Yes\r\n"
                                 "HostAttackDetection = Yes\r\n"
                                 "AutomaticClientSelect = No\r\n"
                                 "AutomaticHostWaitTime = 120\r\n"
                                 "ChatFilter = 0\r\n"
                                 "MultiPlayerRandomLures = Yes\r\n"
                                 "MultiPlayerCustomLuresCategory1 = 65535\r\n"
                                 "MultiPlayerCustomLuresCategory2 = 0\r\n"
                                 "MultiPlayerCustomLuresCategory3 = 0\r\n"
                                 "RandomBaits = Yes\r\n"
                                 "CheatDetectAutoBan = No\r\n"
                                 "AlphaTextures = Yes\r\n"
                                 "MaxNetworkPlayers = 21\r\n"
                                 "RecordsResetedNoteOnStartup = No\r\n"
                                 "NetRecordsInfoOnStartup = Yes\r\n"
                                 "LicenseAccepted = No\r\n"
                                 "FlashLightDetail(1-2) = 1\r\n"
                                 "BanLevel(1-2) = 2\r\n"
                                 "ShowAllNames = Yes\r\n"
                                 "ChatMode = on\r\n"
                                 "HostChatAddressesVisible = Yes\r\n"
                                 "BuddyCompatiblePlaylog = No\r\n"
                                 "HostDailyRecords = Yes\r\n"
                                 "Details3D(1-3) = 3\r\n"
                                 "Vibra = No\r\n"
                                 "ResultLogPIN = 0\r\n"
                                 "ResultLogKeepDays = infinite\r\n"
                                 "SpectatorPassword = 0\r\n"
                                 "HostMinAllowedClientVersion = \r\n"
                                 "\r\n"
                                 "ControllerComPort = off\r\n";

// The file with the line of key replaced by line (CRLF added), or removed
// when line is empty.
std::string with_line(const std::string& file, const std::string& key, const std::string& line) {
    std::string prefix = key + " = ";
    // The newline in front and the " = " behind tie the match to a whole key. Without the newline,
    // "FullScreen = " would also be found inside the WindowedFullScreen line. A key on the very
    // first line of the text is not found, and with repeated keys the last one is taken.
    size_t at = file.rfind("\n" + prefix);
    // A key that is not there gives the text back unchanged, with no error, so a misspelt key
    // shows only if the caller compares the result with its input.
    if (at == std::string::npos) return file;
    size_t start = at + 1;
    // The end lies just past the line feed, so the old CRLF goes with the line and the replacement
    // brings its own. The line being replaced must therefore end in a newline, as each line of
    // DEFAULT_FILE does. The replacement may itself hold several lines, which is how tests insert
    // extra ones.
    size_t end = file.find('\n', start) + 1;
    return file.substr(0, start) + (line.empty() ? "" : line + "\r\n") + file.substr(end);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

size_t files_in(const std::string& folder) {
    // Counts the entries directly in the folder, of whatever kind, without going into subfolders.
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    return n;
}

// Gives each test its own home and its own text table. The tests reach settings.dat through file()
// and putFile(), which go straight to the disk, so they see what a Settings object really left
// there and not what it holds in memory.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home has to exist before static_path() is asked, because the folder and file names
        // kept here are used by the whole test.
        home = std::make_unique<TempHome>();
        staticFolder = static_path();
        settingsFile = staticFolder + "/settings.dat";
        g_startOptions.hostMinClientVersion[0] = 0;
        // The global table is swapped for the fixture's own, so a language change made by Settings
        // can be read from table.language and does not leak into other tests. The old pointer is
        // kept for TearDown.
        savedTable = g_textTable;
        g_textTable = &table;
        table.language = 0;
    }
    void TearDown() override {
        // The globals are put back before the home goes: g_textTable must not point at a member of
        // a finished fixture, g_settings may have pointed at an object local to the test, and
        // g_logPath may name a file inside this home. Otherwise the next test would start with
        // them.
        g_textTable = savedTable;
        g_settings = nullptr;
        g_startOptions.hostMinClientVersion[0] = 0;
        g_logPath.clear();
        home.reset();
    }

    // Reads the disk again on each call, so a result saved earlier can be compared with a later
    // one to see whether something wrote in between.
    std::string file() const { return read_file_bytes(settingsFile); }
    void putFile(const std::string& bytes) const { write_file_bytes(settingsFile, bytes); }

    std::unique_ptr<TempHome> home;
    std::string staticFolder;
    std::string settingsFile;
    TextTable table;
    TextTable* savedTable = nullptr;
};

// ---- the file form ----

TEST_F(SettingsTest, NewObjectWritesTheDefaultFileAndClearsItsMarks) {
    // The folder is empty at this point, so construction alone must create the file. No commit()
    // is needed, and the marks must be down again once the write has succeeded.
    Settings s;
    EXPECT_EQ(file(), DEFAULT_FILE);
    EXPECT_EQ(s.settingsChanged, 0);
    EXPECT_EQ(s.gameDataChanged, 0);
    EXPECT_EQ(s.settingsWriteFailed, 0);
    EXPECT_EQ(s.screenWidth, 1280);
    EXPECT_EQ(s.screenHeight, 720);
    EXPECT_STREQ(s.GuestName, "Pelaaja");

    // Reading the complete file again changes nothing.
    std::string before = file();
    Settings again;
    EXPECT_EQ(file(), before);
}

TEST_F(SettingsTest, KnownStateIsWrittenInOrderAndReadBack) {
    {
        // The inner scope ends this object before the file is checked, so the values found later
        // can only have come through settings.dat and the secret store, not from the object that
        // set them.
        Settings s;
        s.SoundVolume = 35;
        s.MusicEnabled = 0;
        s.SoundTrack = 2;
        s.setLanguage(3);
        // Resolution holds an index and not a size: 5 stands for 1920x1080, and the file gets the
        // size as text.
        s.Resolution = 5;
        s.RefreshRate = 60;
        s.FullScreenMonitor = 2;
        s.setGuestName("Matti \x84\x94"); // ä ö in the game set
        std::strcpy(s.ServerName, "host.example");
        s.ServerPort = 4600;
        s.ServerTargetPort = 4700;
        s.GamePriority = 3;
        s.HostOwnIpAddressHidden = 1;
        // The value 3 is written as the word All, which the reader turns into 2, so this field
        // does not survive a round trip unchanged. The read-back check below expects 2 for that
        // reason.
        s.MultiPlayerRandomLures = 3;
        // Masks are cut to their low 16 bits: 0x1ffff is 131071 and is kept as 0xffff, or 65535.
        // The call returns true because at least one mask is still non-zero after the cut; 0x10000
        // alone would leave nothing and be refused.
        ASSERT_TRUE(s.setCustomLureMasks(1, 2, 0x1ffff));
        // The file holds a smaller number than the field. A field value of 31 is written as (31 -
        // 1) / 3 = 10, and 10 is read back as 10 * 3 + 1 = 31.
        s.MaxNetworkPlayers = 31;
        s.ChatMode = 2;
        s.ResultLogKeepDays = 14;
        s.setHostMinAllowedClientVersion("1.9.2");
        s.ControllerComPort = 4;
        std::strcpy(s.ControllerComDevice, "/dev/ttyACM0");
        s.setFavouriteNetworkGame("10.0.0.5", 4500, "J\x84rvi", 0);
        s.setFavouriteNetworkGame("lake.example", 4501, "Second", 0);
        ASSERT_TRUE(s.commit());
    }
    // The expected text starts from the defaults and changes one line at a time, so the comparison
    // also proves the order of the keys and that the untouched lines kept their default values.
    std::string expected = DEFAULT_FILE;
    expected = with_line(expected, "SoundVolume", "SoundVolume = 35");
    expected = with_line(expected, "MusicEnabled", "MusicEnabled = No");
    expected = with_line(expected, "SoundTrack(1-3)", "SoundTrack(1-3) = 2");
    expected = with_line(expected, "Language", "Language = UA");
    expected = with_line(expected, "Resolution", "Resolution = 1920x1080");
    expected = with_line(expected, "RefreshRate", "RefreshRate = 60");
    expected = with_line(expected, "FullScreenMonitor",
                         "FullScreenMonitor = 2 (0:Default, 1:Primary, 2:Secondary etc)");
    expected = with_line(expected, "GuestName", "GuestName = Matti \xe4\xf6"); // Latin-1
    expected = with_line(expected, "ServerName", "ServerName = host.example");
    expected = with_line(expected, "ServerPort", "ServerPort = 4600");
    expected = with_line(expected, "ServerTargetPort", "ServerTargetPort = 4700");
    expected = with_line(expected, "GamePriority(1-3)", "GamePriority(1-3) = 3");
    // HostOwnIpAddressHidden is missing from the default file and is written only when set, so its
    // line is inserted after HostHttpPage instead of replacing one.
    expected =
        with_line(expected, "HostHttpPage", "HostHttpPage = Yes\r\nHostOwnIpAddressHidden = Yes");
    expected = with_line(expected, "MultiPlayerRandomLures", "MultiPlayerRandomLures = All");
    expected = with_line(expected, "MultiPlayerCustomLuresCategory1",
                         "MultiPlayerCustomLuresCategory1 = 1");
    expected = with_line(expected, "MultiPlayerCustomLuresCategory2",
                         "MultiPlayerCustomLuresCategory2 = 2");
    expected = with_line(expected, "MultiPlayerCustomLuresCategory3",
                         "MultiPlayerCustomLuresCategory3 = 65535");
    expected = with_line(expected, "MaxNetworkPlayers", "MaxNetworkPlayers = 10");
    expected = with_line(expected, "ChatMode", "ChatMode = reg");
    expected = with_line(expected, "ResultLogKeepDays", "ResultLogKeepDays = 14");
    // The favourites section comes between the version line and ControllerComPort, so it is added
    // here as part of the version line's replacement. The blank line that already follows that
    // line in DEFAULT_FILE then closes the section.
    expected = with_line(expected, "HostMinAllowedClientVersion",
                         "HostMinAllowedClientVersion = 1.9.2\r\n"
                         "\r\n"
                         "[Network Games]\r\n"
                         "\r\n"
                         "NetworkGameName = J\xe4rvi\r\n"
                         "NetworkGameAddress = 10.0.0.5\r\n"
                         "NetworkGamePort = 4500\r\n"
                         "\r\n"
                         "NetworkGameName = Second\r\n"
                         "NetworkGameAddress = lake.example\r\n"
                         "NetworkGamePort = 4501");
    // The device line only when a device is set, after the port.
    expected = with_line(expected, "ControllerComPort",
                         "ControllerComPort = 4\r\nControllerComDevice = /dev/ttyACM0");
    EXPECT_EQ(file(), expected);

    // Constructing the second object is what reads the file. If one key were missing or badly
    // written, the constructor would write the file again and the bytes could differ from this
    // copy.
    std::string before = file();
    Settings s;
    EXPECT_EQ(file(), before); // complete: no rewrite
    EXPECT_EQ(s.SoundVolume, 35);
    EXPECT_EQ(s.MusicEnabled, 0);
    EXPECT_EQ(s.SoundTrack, 2);
    EXPECT_EQ(s.Language, 3);
    EXPECT_EQ(table.language, 3);
    EXPECT_EQ(s.Resolution, 5);
    EXPECT_EQ(s.screenWidth, 1920);
    EXPECT_EQ(s.screenHeight, 1080);
    EXPECT_EQ(s.RefreshRate, 60);
    EXPECT_EQ(s.FullScreenMonitor, 2);
    EXPECT_STREQ(s.GuestName, "Matti \x84\x94");
    EXPECT_STREQ(s.ServerName, "host.example");
    EXPECT_EQ(s.ServerPort, 4600);
    EXPECT_EQ(s.ServerTargetPort, 4700);
    EXPECT_EQ(s.GamePriority, 3);
    EXPECT_EQ(s.HostOwnIpAddressHidden, 1);
    EXPECT_EQ(s.MultiPlayerRandomLures, 2); // "All" reads back as all
    EXPECT_EQ(s.MultiPlayerCustomLuresCategory3, 65535);
    EXPECT_EQ(s.MaxNetworkPlayers, 31);
    EXPECT_EQ(s.ChatMode, 2);
    EXPECT_EQ(s.ResultLogKeepDays, 14);
    // The minimum client version is kept in g_startOptions and not in the Settings object, so this
    // is where both the setter and the reader put it.
    EXPECT_STREQ(g_startOptions.hostMinClientVersion, "1.9.2");
    EXPECT_EQ(s.ControllerComPort, 4);
    EXPECT_STREQ(s.ControllerComDevice, "/dev/ttyACM0");
    ASSERT_EQ(s.favourites.count, 2);
    NetworkGameRow* first = s.findFavourite("J\x84rvi");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->address, "10.0.0.5");
    EXPECT_EQ(first->port, 4500);
    EXPECT_EQ(first->addressHidden, 0);
}

TEST_F(SettingsTest, HiddenAddressesAreWrittenScrambledAndReadBack) {
    {
        Settings s;
        std::strcpy(s.ServerName, "192.168.7.7");
        s.serverNameHidden = 1;
        // The same port as the favourite below. The name of a hidden server is found by matching
        // ServerName and this port against the favourites, so a different port would still report
        // a hidden address, but without a name.
        s.ServerTargetPort = 4600;
        s.setFavouriteNetworkGame("192.168.7.7", 4600, "Secret lake", 1);
        // Assigning fields directly does not raise the mark, so the test raises it itself to have
        // commit() write them.
        s.settingsChanged = 1;
        ASSERT_TRUE(s.commit());
    }
    std::string bytes = file();
    EXPECT_FALSE(contains(bytes, "192.168.7.7"));
    // A hidden server uses the key ServerNameH in place of ServerName, never both, so the plain
    // key must be gone and not merely hold other text.
    EXPECT_FALSE(contains(bytes, "ServerName = "));
    EXPECT_TRUE(contains(bytes, "ServerNameH = "));
    EXPECT_TRUE(contains(bytes, "NetworkGameAddressH = "));

    Settings s;
    EXPECT_STREQ(s.ServerName, "192.168.7.7");
    const char* name = nullptr;
    EXPECT_TRUE(s.isServerAddressHidden(&name));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Secret lake");
    NetworkGameRow* row = s.findFavourite("Secret lake");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->addressHidden, 1);
    EXPECT_STREQ(row->address, "192.168.7.7");
}

TEST_F(SettingsTest, LineBreaksInNamesCannotAddLines) {
    {
        Settings s;
        // Each break is followed by text that would be a valid setting with a value other than the
        // default: a PIN, a volume of 1, full screen on. If a break reached the file, the next
        // start would read that text as a line of its own and one of the checks below would see
        // it. Both CRLF and a bare line feed are tried.
        s.setFavouriteNetworkGame("1.2.3.4", 4500, "Evil\r\nResultLogPIN = 666\nSoundVolume = 1",
                                  0);
        s.setGuestName("Guest\nFullScreen = Yes");
        ASSERT_TRUE(s.commit());
    }
    Settings s;
    EXPECT_EQ(s.SoundVolume, 100);
    EXPECT_EQ(s.FullScreen, 0);
    EXPECT_STREQ(s.ResultLogPIN, "");
    EXPECT_EQ(s.favourites.count, 1);
}

// ---- the reading rules ----

struct ReadCase {
    const char* key;  // the default line replaced
    const char* line; // its replacement; "" removes the line
    // Judges the object after reading. It receives only the Settings, so the row about the minimum
    // client version looks at the global instead.
    std::function<bool(const Settings&)> check;
    bool rewrite; // the reader writes the file again
};

// Two outcomes have to be kept apart. Some bad values are only corrected in memory, such as a
// volume of 150, which becomes 100 while the file keeps 150. Others, such as sound track 7, fall
// back to a valid value and also make the constructor write the file again. A missing line usually
// causes a rewrite, but not for every key: RecordsResetedNoteOnStartup may be absent without one.
TEST_F(SettingsTest, ReadingRulesClampAndTriggerTheRewrite) {
    // Some rows rest on arithmetic. A lure mask of 70000 keeps its low 16 bits, 70000 - 65536 =
    // 4464. Category 1 set to 0 becomes 65535, since the other two are 0 by default and no lure
    // would be left. A player count of 0 is taken as 1, giving 1 * 3 + 1 = 4, and 2147483647 must
    // not overflow into a negative count when it is tripled.
    const ReadCase cases[] = {
        {"SoundVolume", "SoundVolume = 150", [](auto& s) { return s.SoundVolume == 100; }, false},
        {"SoundVolume", "SoundVolume = -5", [](auto& s) { return s.SoundVolume == 0; }, false},
        {"SoundVolume", "SoundVolume = 99999999999999",
         [](auto& s) { return s.SoundVolume == 100; }, false},
        {"SoundVolume", "", [](auto& s) { return s.SoundVolume == 100; }, true},
        {"MusicEnabled", "MusicEnabled = yep", [](auto& s) { return s.MusicEnabled == 1; }, false},
        {"MusicEnabled", "MusicEnabled =", [](auto& s) { return s.MusicEnabled == 0; }, false},
        {"SoundTrack(1-3)", "soundtrack(1-3) = RANDOM", [](auto& s) { return s.SoundTrack == 0; },
         false},
        {"SoundTrack(1-3)", "SoundTrack(1-3) = 3", [](auto& s) { return s.SoundTrack == 3; },
         false},
        {"SoundTrack(1-3)", "SoundTrack(1-3) = 7", [](auto& s) { return s.SoundTrack == 0; }, true},
        {"Language", "LANGUAGE = ru", [](auto& s) { return s.Language == 2; }, false},
        {"Language", "Language = XX", [](auto& s) { return s.Language == 0; }, false},
        {"Resolution", "Resolution = 1280X1024",
         [](auto& s) {
             // The 1280x1024 choice keeps its own index, yet screenWidth and screenHeight hold
             // 1280x720. These fields follow the second pair of sizes that resolution_sizes gives.
             return s.Resolution == 2 && s.screenWidth == 1280 && s.screenHeight == 720;
         },
         false},
        {"Resolution", "Resolution = 640x480",
         [](auto& s) { return s.Resolution == 6 && s.screenWidth == 640 && s.screenHeight == 480; },
         false},
        {"Resolution", "Resolution = 800x600", [](auto& s) { return s.Resolution == 0; }, true},
        {"RefreshRate", "RefreshRate = 75", [](auto& s) { return s.RefreshRate == 75; }, false},
        {"RefreshRate", "RefreshRate = 250", [](auto& s) { return s.RefreshRate == 0; }, true},
        {"FullScreenMonitor", "FullScreenMonitor = 3 (a comment)",
         [](auto& s) { return s.FullScreenMonitor == 3; }, false},
        {"FullScreenMonitor", "FullScreenMonitor = 11",
         [](auto& s) { return s.FullScreenMonitor == 0; }, false},
        {"GuestName", "GuestName = P\xe4ivi \xa9",
         [](auto& s) { return std::strcmp(s.GuestName, "P\x84ivi  ") == 0; }, false},
        {"ServerName", "ServerNameH = notscrambled",
         [](auto& s) { return std::strcmp(s.ServerName, "127.0.0.1") == 0 && !s.serverNameHidden; },
         true},
        {"ServerPort", "ServerPort = 0", [](auto& s) { return s.ServerPort == 1; }, false},
        {"ServerTargetPort", "", [](auto& s) { return s.ServerTargetPort == 4500; }, true},
        {"GamePriority(1-3)", "GamePriority(1-3) = 2", [](auto& s) { return s.GamePriority == 2; },
         false},
        {"GamePriority(1-3)", "GamePriority(1-3) = 5", [](auto& s) { return s.GamePriority == 3; },
         true},
        {"GamePriority(1-3)", "GamePriority(1-3) = 0", [](auto& s) { return s.GamePriority == 1; },
         true},
        {"ChatLogFile", "HostChatLogFile = Yes", [](auto& s) { return s.ChatLogFile == 1; }, false},
        {"HostHttpPage", "HostHttpPage = No\r\nHostOwnIpAddressHidden = yes",
         [](auto& s) { return s.HostHttpPage == 0 && s.HostOwnIpAddressHidden == 1; }, false},
        {"AutomaticHostWaitTime", "AutomaticHostWaitTime = 2",
         [](auto& s) { return s.AutomaticHostWaitTime == 5; }, false},
        {"ChatFilter", "ChatFilter = 3", [](auto& s) { return s.ChatFilter == 3; }, false},
        {"ChatFilter", "ChatFilter = 4", [](auto& s) { return s.ChatFilter == 0; }, true},
        {"MultiPlayerRandomLures", "MultiPlayerRandomLures = custom",
         [](auto& s) { return s.MultiPlayerRandomLures == 3; }, false},
        {"MultiPlayerRandomLures", "MultiPlayerRandomLures = all",
         [](auto& s) { return s.MultiPlayerRandomLures == 2; }, false},
        {"MultiPlayerRandomLures", "MultiPlayerRandomLures = maybe",
         [](auto& s) { return s.MultiPlayerRandomLures == 0; }, false},
        {"MultiPlayerCustomLuresCategory1", "MultiPlayerCustomLuresCategory1 = 0",
         [](auto& s) { return s.MultiPlayerCustomLuresCategory1 == 65535; }, false},
        {"MultiPlayerCustomLuresCategory2", "MultiPlayerCustomLuresCategory2 = 70000",
         [](auto& s) { return s.MultiPlayerCustomLuresCategory2 == 70000 - 65536; }, false},
        {"MaxNetworkPlayers", "MaxNetworkPlayers = 10",
         [](auto& s) { return s.MaxNetworkPlayers == 31; }, false},
        {"MaxNetworkPlayers", "MaxNetworkPlayers = 0",
         [](auto& s) { return s.MaxNetworkPlayers == 4; }, true},
        {"MaxNetworkPlayers", "MaxNetworkPlayers = 2147483647",
         [](auto& s) { return s.MaxNetworkPlayers > 0 && (s.MaxNetworkPlayers - 1) % 3 == 0; },
         false},
        {"RecordsResetedNoteOnStartup", "",
         [](auto& s) { return s.RecordsResetedNoteOnStartup == 0; }, false},
        {"NetRecordsInfoOnStartup", "", [](auto& s) { return s.NetRecordsInfoOnStartup == 1; },
         false},
        {"LicenseAccepted", "LicenseAccepted = Yes", [](auto& s) { return s.LicenseAccepted == 1; },
         false},
        {"FlashLightDetail(1-2)", "FlashLightDetail(1-2) = 3",
         [](auto& s) { return s.FlashLightDetail == 2; }, true},
        {"BanLevel(1-2)", "BanLevel(1-2) = 0", [](auto& s) { return s.BanLevel == 1; }, true},
        {"BanLevel(1-2)", "BanLevel(1-2) = 1", [](auto& s) { return s.BanLevel == 1; }, false},
        {"ChatMode", "ChatMode = off", [](auto& s) { return s.ChatMode == 0; }, false},
        {"ChatMode", "ChatMode = ON", [](auto& s) { return s.ChatMode == 1; }, true},
        {"Details3D(1-3)", "Details3D(1-3) = 1", [](auto& s) { return s.Details3D == 1; }, false},
        {"Details3D(1-3)", "Details3D(1-3) = 5", [](auto& s) { return s.Details3D == 3; }, true},
        {"ResultLogKeepDays", "ResultLogKeepDays = -5",
         [](auto& s) { return s.ResultLogKeepDays == 0; }, false},
        {"ResultLogKeepDays", "ResultLogKeepDays = 30",
         [](auto& s) { return s.ResultLogKeepDays == 30; }, false},
        {"HostMinAllowedClientVersion", "",
         [](auto&) { return g_startOptions.hostMinClientVersion[0] == 0; }, false},
        {"ControllerComPort", "ControllerComPort = OFF",
         [](auto& s) { return s.ControllerComPort == 0; }, false},
        {"ControllerComPort", "ControllerComPort = 100",
         [](auto& s) { return s.ControllerComPort == 100; }, false},
        {"ControllerComPort", "ControllerComPort = 101",
         [](auto& s) { return s.ControllerComPort == 0; }, true},
        {"Vibra", "Vibra = No\r\nAspectRatioAdjust = 2\r\nUnknownKey = 5\r\nno separator here",
         [](auto& s) { return s.AspectRatioAdjust == 2; }, false},
        {"Vibra", "Vibra = No\r\nAspectRatioAdjust = 3",
         [](auto& s) { return s.AspectRatioAdjust == 0; }, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- " + c.line);
        std::string input = with_line(DEFAULT_FILE, c.key, c.line);
        // Catches a wrong key in the table: with_line would return the default file unchanged, and
        // the row would then test nothing.
        ASSERT_NE(input, DEFAULT_FILE);
        putFile(input);
        // The version is global, so a value read in one round would still be there in the next.
        g_startOptions.hostMinClientVersion[0] = 0;
        Settings s;
        EXPECT_TRUE(c.check(s));
        // The flag decides which comparison applies: the constructor either replaced the input or
        // left it byte for byte as it was.
        if (c.rewrite) {
            EXPECT_NE(file(), input);
            // A rewrite writes every key; reading it again changes nothing more.
            std::string rewritten = file();
            // A second start must find nothing left to correct. Otherwise each start would write
            // the file again.
            Settings again;
            EXPECT_EQ(file(), rewritten);
        } else {
            EXPECT_EQ(file(), input);
        }
        // This holds in both branches: correcting a value in memory does not count as a change,
        // and a rewrite that succeeded takes its mark down.
        EXPECT_EQ(s.settingsChanged, 0);
    }
}

TEST_F(SettingsTest, OnlyAVolumeLineIsClampedAndCompletedWithEveryKey) {
    // The file has one key and lacks all the others, so it is completed. The volume of 150 is
    // first cut to 100, which is also the default, and so the completed file equals DEFAULT_FILE
    // exactly.
    putFile("SoundVolume = 150\r\n");
    Settings s;
    EXPECT_EQ(s.SoundVolume, 100);
    EXPECT_EQ(file(), DEFAULT_FILE);
}

// Follows a value from its text to the field and back to text. Where the field cannot hold the
// text as given, the second text differs: -5 days becomes 0 and is written as infinite, and Custom
// becomes 3 and is written as All.
TEST_F(SettingsTest, ValuesReadBackInTheFormTheyAreWritten) {
    struct Case {
        const char* key;
        const char* in;
        const char* out;
    } cases[] = {
        {"MaxNetworkPlayers", "MaxNetworkPlayers = 10", "MaxNetworkPlayers = 10"},
        {"MultiPlayerRandomLures", "MultiPlayerRandomLures = Custom",
         "MultiPlayerRandomLures = All"},
        {"ResultLogKeepDays", "ResultLogKeepDays = -5", "ResultLogKeepDays = infinite"},
        {"SoundVolume", "SoundVolume = 150", "SoundVolume = 100"},
        {"ServerPort", "ServerPort = -3", "ServerPort = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        putFile(with_line(DEFAULT_FILE, c.key, c.in));
        Settings s;
        // Reading leaves the mark down, and these lines cause no rewrite of their own. Raising the
        // mark makes commit() write the values in their corrected form.
        s.settingsChanged = 1;
        ASSERT_TRUE(s.commit());
        EXPECT_EQ(file(), with_line(DEFAULT_FILE, c.key, c.out));
    }
}

TEST_F(SettingsTest, LongLinesAreCutAndTheirTailIsNotALine) {
    std::string longName(600, 'a');
    // "GuestName = " has 12 characters, so with 487 more the words "SoundVolume = 7" begin at
    // offset 499. A reader that took the rest of a cut line as a new line could find a volume
    // setting there. The 600 letters behind it make the line long enough to be cut.
    std::string line = "GuestName = " + std::string(487, 'a') + "SoundVolume = 7" + longName;
    putFile(with_line(DEFAULT_FILE, "GuestName", line));
    Settings s;
    EXPECT_EQ(s.SoundVolume, 100);
    // One place of GUEST_NAME_SIZE belongs to the closing zero, so the longest name is one
    // shorter.
    EXPECT_EQ(std::strlen(s.GuestName), static_cast<size_t>(GUEST_NAME_SIZE - 1));
    EXPECT_EQ(std::string(s.GuestName), std::string(GUEST_NAME_SIZE - 1, 'a'));

    // A file of binary garbage reads as far as it goes and is completed.
    std::string garbage;
    // Because 131 is odd, the formula goes through all 256 byte values in each run of 256, zero
    // bytes and line feeds included, and gives the same bytes on every run.
    for (int i = 0; i < 5000; ++i)
        garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    putFile(garbage);
    Settings t;
    EXPECT_EQ(t.SoundVolume, 100);
    EXPECT_TRUE(contains(file(), "ControllerComPort = off"));
}

TEST_F(SettingsTest, ADamagedFileIsKeptAsideLoggedAndWrittenAnew) {
    // The loop below removes and reads the file named by g_logPath, which TearDown empties after
    // each test, so the log paths have to be set up here first.
    debug_log_init_paths();
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    std::string huge = DEFAULT_FILE;
    // The text grows past twice the limit using only valid lines, so its size is the only reason
    // to refuse it. It is also long enough to show whether the file was kept whole or cut at the
    // limit.
    while (huge.size() <= 2 * static_cast<size_t>(SETTINGS_MAX_FILE_BYTES))
        huge += "SoundVolume = 50\r\n";
    struct Case {
        const char* name;
        // Creates the damaged entry at the path it is given. It is a function because a FIFO and a
        // link cannot be made by writing bytes.
        std::function<void(const std::string&)> make;
        const char* reason;
        std::string kept; // the bytes kept aside, when a regular file
    } cases[] = {
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "not a regular file", ""},
        {"a link to /dev/zero", [](const std::string& p) { (void)symlink("/dev/zero", p.c_str()); },
         "not a regular file", ""},
        {"binary garbage", [&](const std::string& p) { write_file_bytes(p, garbage); },
         "bytes no text file holds", garbage},
        {"a zero byte in a line",
         [&](const std::string& p) {
             // The explicit length is needed because a string built from the literal alone would
             // end at the first zero byte, after "Sound". The rest of the file is valid, so this
             // shows that one bad line sends the whole file aside.
             write_file_bytes(
                 p, with_line(DEFAULT_FILE, "SoundVolume", std::string("Sound\0Volume = 3", 17)));
         },
         "bytes no text file holds", ""},
        {"over the size limit", [&](const std::string& p) { write_file_bytes(p, huge); },
         "larger than a settings file", huge},
        {"text with no settings in it",
         [](const std::string& p) { write_file_bytes(p, "hello\r\nworld\r\n"); },
         "no settings in it", "hello\r\nworld\r\n"},
    };
    const std::string kept = settingsFile + ".damaged";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without a settings file, a kept copy or a log, so whatever is found
        // afterwards was made by this round. fs::remove takes away a link itself and not the
        // device it points to.
        fs::remove(settingsFile);
        fs::remove(kept);
        std::filesystem::remove(g_logPath);
        c.make(settingsFile);
        Settings settings;
        EXPECT_TRUE(file() == DEFAULT_FILE);
        // symlink_status looks at the entry itself. Following links would let a link left in place
        // pass for its target here, and a kept link be judged by where it points below.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settingsFile)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept)));
        // An empty string means the bytes are not compared. For the FIFO and the link they must
        // not be read at all: reading the FIFO would wait for a writer, and /dev/zero never ends.
        if (!c.kept.empty()) {
            EXPECT_TRUE(read_file_bytes(kept) == c.kept);
        }
        const std::string log = read_file_bytes(g_logPath);
        EXPECT_TRUE(contains(log, "Damaged settings file " + settingsFile + " (" + c.reason +
                                      "): kept as " + kept +
                                      ", the settings are written anew.\r\n"))
            << log;
    }

    // An older file that only lacks keys is completed, not kept aside.
    fs::remove(kept);
    putFile("[Pro Vetrki 2 settings]\r\n\r\nSoundVolume = 40\r\n");
    Settings older;
    EXPECT_EQ(older.SoundVolume, 40);
    // One known key was enough for the file to count as a settings file, unlike the text with no
    // settings in the last row above. Its volume of 40 survives and the missing keys are added
    // around it.
    EXPECT_FALSE(fs::exists(kept));
}

TEST_F(SettingsTest, FavouritesAreBuiltFromNameAddressAndPort) {
    // The rows describe the order the reader needs: a name, then one address, then a port. A port
    // that comes too early, a second address, a missing name or an address that does not
    // unscramble spoils the entry. A new name drops what was begun and starts again. The last two
    // rows are used again below as cases[6] and cases[7], so a row added before them shifts those
    // numbers.
    struct Case {
        const char* what;
        std::string lines;
        int count;
    } cases[] = {
        {"name, address, port",
         "NetworkGameName = A\r\nNetworkGameAddress = 1.1.1.1\r\nNetworkGamePort = 10\r\n", 1},
        {"port before address",
         "NetworkGameName = A\r\nNetworkGamePort = 10\r\nNetworkGameAddress = 1.1.1.1\r\n", 0},
        {"two ports before the address",
         "NetworkGameName = A\r\nNetworkGamePort = 10\r\nNetworkGamePort = 11\r\n"
         "NetworkGameAddress = 1.1.1.1\r\nNetworkGamePort = 12\r\n",
         0},
        {"address twice",
         "NetworkGameName = A\r\nNetworkGameAddress = 1.1.1.1\r\nNetworkGameAddress = 2.2.2.2\r\n"
         "NetworkGamePort = 10\r\n",
         0},
        {"no name", "NetworkGameAddress = 1.1.1.1\r\nNetworkGamePort = 10\r\n", 0},
        {"bad scrambled address",
         "NetworkGameName = A\r\nNetworkGameAddressH = zzzz\r\nNetworkGamePort = 10\r\n", 0},
        {"a new name drops the unfinished one",
         "NetworkGameName = A\r\nNetworkGameAddress = 1.1.1.1\r\nNetworkGameName = B\r\n"
         "NetworkGameAddress = 2.2.2.2\r\nNetworkGamePort = 0\r\n",
         1},
        {"the same name twice updates",
         "NetworkGameName = A\r\nNetworkGameAddress = 1.1.1.1\r\nNetworkGamePort = 10\r\n"
         "NetworkGameName = A\r\nNetworkGameAddress = 3.3.3.3\r\nNetworkGamePort = 30\r\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The section stands at the end of the file here, although Settings writes it before
        // ControllerComPort. Its place does not matter to the reader, and the later files in this
        // test leave out its heading altogether.
        putFile(DEFAULT_FILE + "\r\n[Network Games]\r\n\r\n" + c.lines);
        Settings s;
        EXPECT_EQ(s.favourites.count, c.count);
    }
    // The last two cases in detail.
    putFile(DEFAULT_FILE + cases[6].lines);
    {
        Settings s;
        NetworkGameRow* b = s.findFavourite("B");
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->address, "2.2.2.2");
        EXPECT_EQ(b->port, 1); // below 1 taken as 1
    }
    // The name appears twice, so the second entry updates the first instead of adding a row: the
    // count stays 1, and address and port come from the later lines.
    putFile(DEFAULT_FILE + cases[7].lines);
    {
        Settings s;
        NetworkGameRow* a = s.findFavourite("A");
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->address, "3.3.3.3");
        EXPECT_EQ(a->port, 30);
    }
    // A scrambled address that unscrambles is taken as hidden.
    char* scrambled = text_scramble("5.6.7.8");
    ASSERT_NE(scrambled, nullptr);
    putFile(DEFAULT_FILE + "NetworkGameName = H\xe4\r\nNetworkGameAddressH = " + scrambled +
            "\r\nNetworkGamePort = 99\r\n");
    // The caller owns the text that text_scramble returns and frees it with std::free. That can be
    // done here because its characters have already been copied into the string given to putFile.
    std::free(scrambled);
    Settings s;
    // The file has the name in Latin-1, with \xe4, while the list holds it in the game's own set,
    // with \x84. A lookup has to use the game's form.
    NetworkGameRow* h = s.findFavourite("H\x84");
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->address, "5.6.7.8");
    EXPECT_EQ(h->addressHidden, 1);
}

// ---- instLang.dat ----

TEST_F(SettingsTest, LanguageHandOffSwitchesTextsAndIsDeleted) {
    write_file_bytes(staticFolder + "/instLang.dat", "[x]\r\nLanguage = EN\r\nLanguage = ru\r\n"
                                                     "Language = zz\r\n");
    Settings s;
    // The file gives EN, then ru, then zz. The last known language wins, letter case does not
    // matter and the unknown code is passed over, so the result is 2, which is RU.
    EXPECT_EQ(s.Language, 2);
    EXPECT_EQ(table.language, 2);
    EXPECT_FALSE(file_is_there(staticFolder + "/instLang.dat"));
    EXPECT_TRUE(contains(file(), "\r\nLanguage = RU\r\n"));
    EXPECT_EQ(s.settingsChanged, 0);
    // The hand-off committed with the game-data mark set, so game.dat exists too.
    EXPECT_TRUE(file_is_there(staticFolder + "/game.dat"));

    // Without a Language line the hand-off means Finnish.
    write_file_bytes(staticFolder + "/instLang.dat", "nothing here\r\n");
    Settings t;
    // settings.dat still says RU from the first half, so 0 shows that the hand-off file overrides
    // it even when it names no language.
    EXPECT_EQ(t.Language, 0);
    EXPECT_TRUE(contains(file(), "\r\nLanguage = FI\r\n"));
    EXPECT_FALSE(t.readLanguageFile()); // gone now
}

// The default player name follows the language while it is still a default
// word ("Pelaaja" in Finnish, "Player" in the other languages, whose player
// names are Latin too); a name of the player's own stays. A Latin-1 name
// reads as it always has; a name with Cyrillic letters (a Ukrainian team
// captain's) is kept in UTF-8 and reads back whole.
TEST_F(SettingsTest, TheDefaultPlayerNameFollowsTheLanguageAndNamesReadBackWhole) {
    {
        Settings s;
        EXPECT_STREQ(s.GuestName, "Pelaaja");
        const char* expected[] = {"Pelaaja", "Player", "Player", "Player"};
        // The order matters: the name starts as the Finnish word, changes to Player, stays so
        // through two more languages, returns to Finnish and leaves it again. Both directions of
        // the change are covered.
        for (int language : {1, 2, 3, 0, 3}) {
            s.setLanguage(language);
            EXPECT_STREQ(s.GuestName, expected[language]) << language;
        }
        s.setGuestName("Kalle");
        s.setLanguage(1);
        EXPECT_STREQ(s.GuestName, "Kalle");
    }
    // A file written by a Finnish game, now read by an English one.
    putFile("Language = EN\r\nGuestName = Pelaaja\r\n");
    {
        Settings s;
        // No setter is called here, so the exchange also happens while reading, using the language
        // found in the same file.
        EXPECT_STREQ(s.GuestName, "Player");
    }
    putFile("GuestName = M\xe4kinen\r\n");
    {
        Settings s;
        EXPECT_STREQ(s.GuestName, "M\x84kinen");
        EXPECT_TRUE(s.writeSettingsFile());
        EXPECT_TRUE(contains(file(), "\r\nGuestName = M\xe4kinen\r\n"));
        std::string cyrillic = "Гравець";
        // The conversion works in place and writes a shorter text, while the string keeps its old
        // length. The resize that follows cuts it at the new closing zero; without it the leftover
        // bytes would make the comparison with the name read back fail.
        charset_utf8_to_game(cyrillic.data());
        cyrillic.resize(std::strlen(cyrillic.c_str()));
        s.setGuestName(cyrillic.c_str());
        EXPECT_TRUE(s.writeSettingsFile());
        EXPECT_TRUE(contains(file(), "\r\nGuestName = Гравець\r\n"));
        Settings again;
        EXPECT_EQ(std::string(again.GuestName), cyrillic);
    }
}

TEST_F(SettingsTest, ADamagedLanguageFileIsLoggedByNameAndHandsNothingOver) {
    debug_log_init_paths();
    const std::string lang = staticFolder + "/instLang.dat";
    // Three results are told apart. Something that is not a regular file is refused and left where
    // it is. A damaged file is deleted and the language stays as it was. A readable file with an
    // unknown code is also deleted, but it counts as a file without a language and so gives
    // Finnish.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string logged;
        int language;
        bool gone;
    } cases[] = {
        {"a FIFO", [&] { mkfifo(lang.c_str(), 0600); },
         "Refused language file, not a regular file: " + lang, 1, false},
        {"a folder", [&] { fs::create_directory(lang); },
         "Refused language file, not a regular file: " + lang, 1, false},
        {"binary", [&] { write_file_bytes(lang, std::string("Language = RU\r\n\0\x01\x02", 19)); },
         "Damaged language file " + lang + " (bytes no text file holds)", 1, true},
        {"too big",
         [&] { write_file_bytes(lang, "Language = RU\r\n" + std::string(1200000, 'x') + "\r\n"); },
         "Damaged language file " + lang + " (larger than a settings file)", 1, true},
        {"an unknown language", [&] { write_file_bytes(lang, "Language = zz\r\n"); },
         "Unknown language \"zz\" in " + lang, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each round starts from English, 1, stored on disk, so that keeping the language can
            // be told from falling back to 0. The object is gone before the language file is made,
            // and the Settings below is the first to meet that file.
            Settings english;
            english.Language = 1;
            english.settingsChanged = 1;
            ASSERT_TRUE(english.commit());
        }
        c.make();
        Settings s;
        EXPECT_EQ(s.Language, c.language);
        const std::string log = read_file_bytes(g_logPath);
        EXPECT_TRUE(contains(log, c.logged)) << log;
        EXPECT_EQ(fs::exists(fs::symlink_status(lang)), !c.gone);
        // The refused entries are still there, one of them a folder, and would be read by the
        // English object of the next round. remove_all handles both kinds and does nothing when
        // the path is already gone.
        fs::remove_all(lang);
    }
}

// ---- setters and queries ----

TEST_F(SettingsTest, SettersMarkOnlyRealChanges) {
    Settings s;
    // One object goes through all the rows, so their order is part of the test. The language row
    // turns the default name into Player, which makes entering Pelaaja a real change later, and
    // the rows for the same password and the same PIN need the row before them. The two host
    // setters raise no mark.
    struct Case {
        const char* what;
        std::function<void(Settings&)> change;
        bool marks;
    } cases[] = {
        {"same language", [](Settings& x) { x.setLanguage(0); }, false},
        {"other language", [](Settings& x) { x.setLanguage(1); }, true},
        {"language out of range", [](Settings& x) { x.setLanguage(9); }, false},
        {"same guest name",
         [](Settings& x) {
             // The name is copied first so that the setter is not handed a pointer to its own
             // buffer.
             const std::string same = x.GuestName;
             x.setGuestName(same.c_str());
         },
         false},
        {"guest name from the entry",
         [](Settings& x) {
             // The entry setter takes its text from this global field and has no argument.
             std::strcpy(g_playerNameField, "Pelaaja");
             x.setGuestNameFromEntry();
         },
         true},
        {"no lure masks", [](Settings& x) { EXPECT_FALSE(x.setCustomLureMasks(0, 0, 0x10000)); },
         false},
        {"lure masks", [](Settings& x) { EXPECT_TRUE(x.setCustomLureMasks(65535, 0, 0)); }, true},
        {"null spectator password", [](Settings& x) { x.setSpectatorPassword(nullptr); }, false},
        {"no spectator password", [](Settings& x) { x.setSpectatorPassword("0"); }, false},
        {"spectator password", [](Settings& x) { x.setSpectatorPassword("watch"); }, true},
        {"same spectator password", [](Settings& x) { x.setSpectatorPassword("watch"); }, false},
        {"pin", [](Settings& x) { x.setResultLogPin("4321"); }, true},
        {"same pin", [](Settings& x) { x.setResultLogPin("4321"); }, false},
        {"version", [](Settings& x) { x.setHostMinAllowedClientVersion("1.9.0"); }, true},
        {"net host", [](Settings& x) { x.setNetHost("lists.example"); }, false},
        {"service host", [](Settings& x) { x.setServiceHost("svc.example"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A setter that changes nothing leaves the mark as it is and does not lower it, so a mark
        // left by the previous row would hide the result of this one.
        s.settingsChanged = 0;
        c.change(s);
        EXPECT_EQ(s.settingsChanged, c.marks ? 1 : 0);
    }
    // The value 9 was refused without touching the table, so the language set by the row before it
    // still stands.
    EXPECT_EQ(table.language, 1);
    EXPECT_STREQ(s.SpectatorPassword.text, "watch");

    std::string longPin(40, '7');
    // Texts that are too long are cut and not refused: 40 digits become 31 and 300 letters of a
    // page address become 199, each leaving room for the closing zero. A null page is taken as an
    // empty text.
    s.setResultLogPin(longPin.c_str());
    EXPECT_EQ(std::strlen(s.ResultLogPIN), 31u);
    std::string longText(300, 'v');
    s.setHostMinAllowedClientVersion(longText.c_str());
    EXPECT_EQ(std::strlen(g_startOptions.hostMinClientVersion),
              sizeof g_startOptions.hostMinClientVersion - 1);
    s.setNetHostPage(longText.c_str());
    EXPECT_EQ(std::strlen(s.services.netHostPage), 199u);
    s.setServicePage(nullptr);
    EXPECT_STREQ(s.services.servicePage.text, "");
}

TEST_F(SettingsTest, FavouritesAreAddedUpdatedAndRemoved) {
    Settings s;
    s.setFavouriteNetworkGame("1.1.1.1", 4500, "Lake", 0);
    ASSERT_EQ(s.favourites.count, 1);
    EXPECT_EQ(s.settingsChanged, 1);
    NetworkGameRow* row = s.findFavourite("Lake");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->changed, 1);

    // Both the object's mark and the row's own mark are lowered, since the next call has to show
    // that it raises neither when it brings nothing new.
    s.settingsChanged = 0;
    row->changed = 0;
    s.setFavouriteNetworkGame("1.1.1.1", 4500, "Lake", 2); // mode 2 keeps the flag
    EXPECT_EQ(s.settingsChanged, 0);
    EXPECT_EQ(row->changed, 0);

    s.setFavouriteNetworkGame("1.1.1.1", 4500, "Lake", 1);
    EXPECT_EQ(s.settingsChanged, 1);
    EXPECT_EQ(row->addressHidden, 1);
    s.settingsChanged = 0;
    // The mode -1 also keeps the hidden flag, even though address and port change. The row is
    // updated in place, so the pointer fetched earlier shows the new values.
    s.setFavouriteNetworkGame("2.2.2.2", 4501, "Lake", -1);
    EXPECT_EQ(s.settingsChanged, 1);
    EXPECT_STREQ(row->address, "2.2.2.2");
    EXPECT_EQ(row->port, 4501);
    EXPECT_EQ(row->addressHidden, 1);
    EXPECT_EQ(s.favourites.count, 1);

    std::strcpy(s.ServerName, "2.2.2.2");
    s.ServerTargetPort = 4501;
    // The pointer starts with other text to show that the call sets it to null when there is no
    // name to give, and does not leave the old value.
    const char* name = "stale";
    EXPECT_FALSE(s.isServerAddressHidden(&name));
    EXPECT_EQ(name, nullptr);
    // Only the server's own flag decides the answer. The favourite at this address was already
    // hidden when the call above returned false; its row merely supplies the name.
    s.serverNameHidden = 1;
    EXPECT_TRUE(s.isServerAddressHidden(&name));
    EXPECT_STREQ(name, "Lake");
    // The favourite has port 4501, so with 4500 no row matches: the address still counts as
    // hidden, but there is no name for it.
    s.ServerTargetPort = 4500;
    EXPECT_TRUE(s.isServerAddressHidden(&name));
    EXPECT_EQ(name, nullptr);
    EXPECT_TRUE(s.isServerAddressHidden(nullptr));

    // A row that is not a favourite is left alone.
    NetworkGameInfo stranger;
    s.settingsChanged = 0;
    s.removeFavouriteNetworkGame(&stranger);
    EXPECT_EQ(s.settingsChanged, 0);
    s.removeFavouriteNetworkGame(row);
    EXPECT_EQ(s.favourites.count, 0);
    EXPECT_EQ(s.settingsChanged, 1);
}

// A saved host that was joined through the public list as a records host
// keeps that in settings.dat; the name standing for another address later
// loses it, and a line that says anything but Yes gives no flag.
TEST_F(SettingsTest, AKnownRecordsHostIsKeptWithItsFavouriteUntilItMoves) {
    {
        Settings s;
        s.setFavouriteNetworkGame("10.0.0.5", 4500, "Records", 0, 1);
        s.setFavouriteNetworkGame("10.0.0.6", 4500, "Plain", 0, 0);
        ASSERT_TRUE(s.commit());
    }
    const std::string file = read_file_bytes(settingsFile);
    // The records line stands before the port, because the reader completes a favourite from its
    // name, address and port in that order, and the flag has to be known by then.
    EXPECT_NE(file.find("NetworkGameName = Records\r\nNetworkGameAddress = 10.0.0.5\r\n"
                        "NetworkGameRecords = Yes\r\nNetworkGamePort = 4500\r\n"),
              std::string::npos)
        << file;
    // The search starts at the second favourite's name, so the line that belongs to the first one
    // is not found by mistake.
    EXPECT_EQ(file.find("NetworkGameRecords", file.find("Plain")), std::string::npos);
    {
        Settings s;
        ASSERT_NE(s.findFavourite("Records"), nullptr);
        ASSERT_NE(s.findFavourite("Plain"), nullptr);
        EXPECT_EQ(s.findFavourite("Records")->recordsHost, 1);
        EXPECT_EQ(s.findFavourite("Plain")->recordsHost, 0);
        // The same row is reached by name or by place. A place means address and port together, so
        // the next check, with only the port changed, finds nothing.
        EXPECT_EQ(s.findFavouriteAt("10.0.0.5", 4500), s.findFavourite("Records"));
        EXPECT_EQ(s.findFavouriteAt("10.0.0.5", 4501), nullptr);

        struct Case {
            const char* what;
            const char* address;
            int port, recordsMode;
            uint8_t kept;
        } cases[] = {{"the same place, mode kept", "10.0.0.5", 4500, -1, 1},
                     {"another port", "10.0.0.5", 4600, -1, 0},
                     {"back, said again", "10.0.0.5", 4500, 1, 1},
                     {"another address", "10.9.9.9", 4500, -1, 0}};
        // The rows build on each other. Mode -1 keeps the flag only while address and port stay
        // the same; the changed port loses it, mode 1 gives it again, and the changed address then
        // has a set flag to lose.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            s.setFavouriteNetworkGame(c.address, c.port, "Records", 0, c.recordsMode);
            EXPECT_EQ(s.findFavourite("Records")->recordsHost, c.kept);
        }
    }
    putFile(DEFAULT_FILE + "\r\n[Network Games]\r\n\r\nNetworkGameName = A\r\n"
                           "NetworkGameAddress = 1.1.1.1\r\nNetworkGameRecords = 1\r\n"
                           "NetworkGamePort = 10\r\n");
    Settings s;
    ASSERT_NE(s.findFavourite("A"), nullptr);
    EXPECT_EQ(s.findFavourite("A")->recordsHost, 0);
}

TEST_F(SettingsTest, AutomaticClientSelectFollowsEitherFlag) {
    Settings s;
    EXPECT_FALSE(s.isAutomaticClientSelect());
    // Hosting automatically implies selecting automatically, so either field alone is enough for a
    // true answer.
    s.AutomaticHost = 1;
    EXPECT_TRUE(s.isAutomaticClientSelect());
    s.AutomaticHost = 0;
    s.AutomaticClientSelect = 1;
    EXPECT_TRUE(s.isAutomaticClientSelect());
}

TEST(SettingsResolution, SizesByIndex) {
    // Each index has two sizes: the one written in the file and the one Settings uses for
    // screenWidth and screenHeight. The five choices that are 1280 wide share 1280x720 as the
    // second. An index outside 0 to 6 gives zeros for all four.
    struct Case {
        int index, w, h, lw, lh;
    } cases[] = {
        {0, 1280, 720, 1280, 720}, {1, 1280, 768, 1280, 720}, {2, 1280, 1024, 1280, 720},
        {3, 1280, 800, 1280, 720}, {4, 1280, 960, 1280, 720}, {5, 1920, 1080, 1920, 1080},
        {6, 640, 480, 640, 480},   {7, 0, 0, 0, 0},           {-1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starting from -1 tells an output that was set to 0 from one that was never written,
        // which matters for the indexes out of range.
        int w = -1, h = -1, lw = -1, lh = -1;
        resolution_sizes(c.index, &w, &h, &lw, &lh);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(lw, c.lw);
        EXPECT_EQ(lh, c.lh);
    }
    resolution_sizes(2, nullptr, nullptr, nullptr, nullptr); // every output may be omitted
}

TEST_F(SettingsTest, ScreenQueriesFollowTheGlobalObject) {
    // With no settings object the size queries answer 0 and the width query false, so they can be
    // called before one exists.
    g_settings = nullptr;
    EXPECT_EQ(settings_screen_width(), 0);
    EXPECT_EQ(settings_screen_height(), 0);
    EXPECT_FALSE(settings_is_wide_1280());
    putFile(with_line(DEFAULT_FILE, "Resolution", "Resolution = 640x480"));
    Settings s;
    g_settings = &s;
    EXPECT_EQ(settings_screen_width(), 640);
    EXPECT_EQ(settings_screen_height(), 480);
    EXPECT_FALSE(settings_is_wide_1280());
    s.Resolution = 5;
    // Changing the index alone does not change the stored size. updateScreenSize() works it out
    // again, here from 640x480 to 1920x1080.
    s.updateScreenSize();
    // The 1280 query is true for the 1920 size as well, so it does not tell the two apart.
    EXPECT_TRUE(settings_is_wide_1280());
    EXPECT_TRUE(settings_is_wide_1920());
    // The object is local and ends with this function, before TearDown runs, so the global is
    // cleared here to avoid pointing at a destroyed object.
    g_settings = nullptr;
}

TEST(SettingsChatMode, ExactWordsOnly) {
    // A text that is not exactly one of the three words gives mode 1 and valid = false, so the
    // caller must look at valid to tell a real "on" from this fallback. Null is allowed.
    struct Case {
        const char* text;
        int mode;
        bool valid;
    } cases[] = {{"on", 1, true},    {"off", 0, true}, {"reg", 2, true},   {"On", 1, false},
                 {"regx", 1, false}, {"", 1, false},   {nullptr, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // it unwritten.
        bool valid = !c.valid;
        EXPECT_EQ(settings_parse_chat_mode(c.text, &valid), c.mode);
        EXPECT_EQ(valid, c.valid);
    }
}

// ---- commit and save failures ----

TEST_F(SettingsTest, FullDiskKeepsTheOldFileAndReportsTheFailure) {
    Settings s;
    const std::string before = file();
    s.SoundVolume = 20;
    s.settingsChanged = 1;

    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction ignore = {}, previous;
    // Going over the file size limit sends SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error instead, and commit() gets to handle it like
    // any other failed write.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = 100; // well below the size of the file
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handling are restored,
    // since the limit applies to every file the process writes, the test's own output included.
    bool committed = s.commit();
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(committed);
    EXPECT_EQ(s.settingsWriteFailed, 1);
    // The mark stays up after a failure. That is what lets the second commit() below write the
    // volume without anyone setting it again.
    EXPECT_EQ(s.settingsChanged, 1);
    EXPECT_EQ(file(), before);
    size_t files = files_in(staticFolder);

    // The next commit retries and clears the marks.
    ASSERT_TRUE(s.commit());
    EXPECT_EQ(s.settingsWriteFailed, 0);
    EXPECT_EQ(s.settingsChanged, 0);
    EXPECT_TRUE(contains(file(), "\r\nSoundVolume = 20\r\n"));
    EXPECT_EQ(files_in(staticFolder), files); // no temporary left by the failure
}

TEST_F(SettingsTest, FolderThatCannotExistIsReportedAfterConstruction) {
    // The parent of the static folder is a regular file: nothing can be
    // created there, whoever runs the test.
    std::string blocker = home->path + "/blocker";
    write_file_bytes(blocker, "x");
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    // SetUp has already asked for the static folder, so the folders are reset after the variable
    // changes to have the new value taken up.
    folders_reset();
    Settings s;
    // A constructor has no return value, so this field is how the caller learns that the first
    // write failed.
    EXPECT_EQ(s.settingsWriteFailed, 1);
    EXPECT_EQ(s.settingsChanged, 1);
    EXPECT_FALSE(s.commit());
    EXPECT_EQ(s.settingsWriteFailed, 1);
    EXPECT_EQ(s.SoundVolume, 100); // defaults in use
}

TEST_F(SettingsTest, WritePathUnderARegularFileFailsAndKeepsTheMark) {
    Settings s;
    std::string blocker = staticFolder + "/plain";
    write_file_bytes(blocker, "x");
    // Only the target of the write is moved. A path below a regular file cannot be opened, while
    // the real settings file and its folder stay usable for the second half of the test.
    s.settingsPath = blocker + "/settings.dat";
    s.setGuestName("Someone");
    EXPECT_FALSE(s.commit());
    EXPECT_EQ(s.settingsWriteFailed, 1);
    EXPECT_EQ(s.settingsChanged, 1);
    // With the right path back, the mark that stayed up is enough for commit() to write the name,
    // and success clears the failure flag.
    s.settingsPath = settingsFile;
    EXPECT_TRUE(s.commit());
    EXPECT_EQ(s.settingsWriteFailed, 0);
    EXPECT_TRUE(contains(file(), "GuestName = Someone\r\n"));
}

TEST_F(SettingsTest, CommitHandsTheProfileBlobToTheCurrentProfile) {
    Settings s;
    auto* player = new CampaignPlayer();
    player->id = 7;
    s.campaignManager->addPlayer(player);
    // The active id has to equal the player's id, 7, for this player to count as the current
    // profile and receive the blob.
    s.campaignManager->activeId = 7;
    s.SoundVolume = 42;
    s.commit();
    // Called with no buffer, the function only returns the size it needs. The second call fills a
    // buffer of that size and returns the same number.
    int32_t size = s.serializeForProfile(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> blob(static_cast<size_t>(size));
    ASSERT_EQ(s.serializeForProfile(blob.data(), size), size);
    // Nothing has changed since the commit, so serializing again must give the very bytes that
    // were handed to the player.
    EXPECT_EQ(player->settingsCopy, blob);
    // The same commit saved the changed profile with game.dat.
    EXPECT_FALSE(s.campaignManager->needsSave());
}

TEST_F(SettingsTest, ProfileBlobAppliesOnlyWhenItDiffers) {
    Settings s;
    std::vector<uint8_t> blob(static_cast<size_t>(s.serializeForProfile(nullptr, 0)));
    s.serializeForProfile(blob.data(), static_cast<int32_t>(blob.size()));

    s.settingsChanged = 0;
    // Applying the object's own values is a success but not a change, so the call returns true and
    // no mark is raised.
    EXPECT_TRUE(s.applyProfileSettings(blob.data(), static_cast<int32_t>(blob.size())));
    EXPECT_EQ(s.settingsChanged, 0);

    // This object only produces a blob and is never committed, so its values can reach the first
    // object through the blob alone.
    Settings other;
    other.SoundVolume = 12;
    other.Language = 1;
    other.AutomaticHostWaitTime = 300;
    std::strcpy(other.ServerName, "far.example");
    std::vector<uint8_t> theirs(static_cast<size_t>(other.serializeForProfile(nullptr, 0)));
    other.serializeForProfile(theirs.data(), static_cast<int32_t>(theirs.size()));
    EXPECT_TRUE(s.applyProfileSettings(theirs.data(), static_cast<int32_t>(theirs.size())));
    EXPECT_EQ(s.settingsChanged, 1);
    EXPECT_EQ(s.SoundVolume, 12);
    EXPECT_EQ(s.Language, 1);
    EXPECT_EQ(table.language, 1);
    EXPECT_EQ(s.AutomaticHostWaitTime, 300);
    EXPECT_STREQ(s.ServerName, "far.example");

    s.settingsChanged = 0;
    // A blob that is far too short, one that lacks a single byte and a null pointer are all
    // refused, and none of them raises the mark.
    EXPECT_FALSE(s.applyProfileSettings(theirs.data(), 3));
    EXPECT_FALSE(s.applyProfileSettings(theirs.data(), static_cast<int32_t>(theirs.size()) - 1));
    EXPECT_FALSE(s.applyProfileSettings(nullptr, 100));
    EXPECT_EQ(s.settingsChanged, 0);
}

// ---- the protected values ----

TEST_F(SettingsTest, ProtectedValuesLiveInTheSecretStoreOnly) {
    debug_log_init_paths();
    // Writing the header gives the log some content, so that the search for the two values at the
    // end looks through a log that was really in use.
    debug_log_write_header();
    const char* pin = "pin-7Q2xK";
    const char* password = "spectate-Z9w";
    {
        Settings s;
        s.setResultLogPin(pin);
        s.setSpectatorPassword(password);
        ASSERT_TRUE(s.commit());
    }
    std::string bytes = file();
    EXPECT_FALSE(contains(bytes, pin));
    EXPECT_FALSE(contains(bytes, password));
    // In place of the value the file has a fixed mark, which tells the next start to fetch the
    // value from the secret store.
    EXPECT_TRUE(contains(bytes, std::string("ResultLogPIN = ") + SETTINGS_PROTECTED_MARK + "\r\n"));
    EXPECT_TRUE(contains(bytes, std::string("SpectatorPassword = ") + SETTINGS_PROTECTED_MARK));
    for (const char* name : {SECRET_RESULT_LOG_PIN, SECRET_SPECTATOR_PASSWORD}) {
        std::string path = platform::secret_file_path(staticFolder, name);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0) << name;
        // st_mode also holds the file type, so it is cut to the permission bits: the owner may
        // read and write, and nobody else may do either.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::string secret = read_file_bytes(path);
        EXPECT_FALSE(contains(secret, pin));
        EXPECT_FALSE(contains(secret, password));
    }
    {
        Settings s;
        // The file has only the mark, so these texts can have come only from the store.
        EXPECT_STREQ(s.ResultLogPIN, pin);
        EXPECT_STREQ(s.SpectatorPassword.text, password);
        // Clearing a value removes it from the store.
        s.setResultLogPin("0");
        ASSERT_TRUE(s.commit());
    }
    EXPECT_TRUE(contains(file(), "ResultLogPIN = 0\r\n"));
    // Setting "0" means no value, so the secret's own file goes away and the settings file shows 0
    // instead of the mark.
    EXPECT_FALSE(file_is_there(platform::secret_file_path(staticFolder, SECRET_RESULT_LOG_PIN)));

    // The log was in use, and holds neither value.
    std::string log = read_file_bytes(g_logPath);
    EXPECT_TRUE(contains(log, "Pro vetrki 2 debug log"));
    EXPECT_FALSE(contains(log, pin));
    EXPECT_FALSE(contains(log, password));
}

TEST_F(SettingsTest, ClearValuesOfAnOlderFileMoveIntoTheSecretStore) {
    std::string old = with_line(DEFAULT_FILE, "ResultLogPIN", "ResultLogPIN = old-pin-123");
    old = with_line(old, "SpectatorPassword", "SpectatorPassword = old pass word");
    putFile(old);
    {
        Settings s;
        EXPECT_STREQ(s.ResultLogPIN, "old-pin-123");
        EXPECT_STREQ(s.SpectatorPassword.text, "old pass word");
    }
    // No commit() was called: reading the old file is enough to store the values and write the
    // file again without them.
    std::string bytes = file();
    EXPECT_FALSE(contains(bytes, "old-pin-123"));
    EXPECT_FALSE(contains(bytes, "old pass word"));
    std::string value;
    // The store is asked directly, which shows that the value was saved there and not just held by
    // the object that read it.
    ASSERT_TRUE(platform::secret_load(staticFolder, SECRET_RESULT_LOG_PIN, &value));
    EXPECT_EQ(value, "old-pin-123");
    Settings s;
    EXPECT_STREQ(s.SpectatorPassword.text, "old pass word");

    // A clear value followed by a mark line is still taken out of the file.
    std::string twice = with_line(DEFAULT_FILE, "ResultLogPIN",
                                  std::string("ResultLogPIN = clear-again\r\nResultLogPIN = ") +
                                      SETTINGS_PROTECTED_MARK);
    putFile(twice);
    Settings t;
    EXPECT_FALSE(contains(file(), "clear-again"));
}

TEST_F(SettingsTest, MarkWithoutAStoredSecretReadsAsNone) {
    putFile(with_line(DEFAULT_FILE, "ResultLogPIN",
                      std::string("ResultLogPIN = ") + SETTINGS_PROTECTED_MARK));
    Settings s;
    // The mark itself must not be taken for the value. With nothing in the store the PIN is empty,
    // as if none had been set.
    EXPECT_STREQ(s.ResultLogPIN, "");
}

TEST_F(SettingsTest, ADamagedSecretIsLoggedByNameAndReadsAsNone) {
    debug_log_init_paths();
    putFile(with_line(DEFAULT_FILE, "ResultLogPIN",
                      std::string("ResultLogPIN = ") + SETTINGS_PROTECTED_MARK));
    const std::string secret = platform::secret_file_path(staticFolder, SECRET_RESULT_LOG_PIN);
    // The file exists but does not hold a valid secret. Unlike a secret that is simply absent,
    // this is logged, and the line gives the path of the file.
    write_file_bytes(secret, "PVS1 not a secret at all");
    Settings s;
    EXPECT_STREQ(s.ResultLogPIN, "");
    EXPECT_TRUE(contains(read_file_bytes(g_logPath),
                         "Damaged secret " + secret + ": the value is taken as none.\r\n"))
        << read_file_bytes(g_logPath);
}

TEST_F(SettingsTest, AFifoInPlaceOfASecretNeitherHangsTheStartNorItsWrites) {
    debug_log_init_paths();
    putFile(with_line(DEFAULT_FILE, "SpectatorPassword",
                      std::string("SpectatorPassword = ") + SETTINGS_PROTECTED_MARK));
    const std::string secret = platform::secret_file_path(staticFolder, SECRET_SPECTATOR_PASSWORD);
    ASSERT_EQ(mkfifo(secret.c_str(), 0600), 0);
    // In a child, so a read that waits on the FIFO ends in the alarm rather
    // than hanging the suite.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The default action of SIGALRM ends the process, so a child stuck on the FIFO is killed
        // after 20 seconds. WIFEXITED is then false in the parent, which reports it.
        alarm(20);
        Settings s;
        s.SoundVolume = 3;
        bool written = s.commit();
        // _exit leaves at once, without the exit handlers and buffered output copied from the
        // parent. The code is 0 only if the password was read as none and the commit succeeded, so
        // reading and writing are judged together.
        _exit(s.SpectatorPassword.text[0] == 0 && written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the start waited on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child wrote this line, but the log is a file, so the parent can read it once the child
    // has ended.
    EXPECT_TRUE(contains(read_file_bytes(g_logPath),
                         "Damaged secret " + secret + ": the value is taken as none.\r\n"))
        << read_file_bytes(g_logPath);
}

TEST_F(SettingsTest, SecretStoreFailureKeepsTheOldFile) {
    Settings s;
    const std::string before = file();
    std::string blocker = staticFolder + "/plain";
    write_file_bytes(blocker, "x");
    // A regular file stands where the secret folder should be, so the PIN cannot be stored, while
    // settings.dat itself could still be written.
    s.secretFolder = blocker;
    s.setResultLogPin("1111");
    s.SoundVolume = 5;
    EXPECT_FALSE(s.commit());
    EXPECT_EQ(s.settingsWriteFailed, 1);
    // The volume is missing from the file too, since the whole write is given up when a secret
    // cannot be stored. Had the file been written with the mark and no secret behind it, the next
    // start would read the PIN as none.
    EXPECT_EQ(file(), before);
}

} // namespace
