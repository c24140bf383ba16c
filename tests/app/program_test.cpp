// The real program, started from its installation folder on the offscreen
// video driver with a temporary data folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app_test_home.h"
#include "core/atomic_file.h"
#include "core/folders.h"
#include "program_process.h"

namespace {

// Runs the real program as child processes and judges it from outside, by its exit code, its
// stderr, its debug log and the files it leaves under a temporary home. A test starts a copy
// through the fixture, waits for a marker in the log, sends a signal, collects the exit code and
// then reads the log again. The fixture's pid list ties these steps together: a start adds to it,
// a collected exit takes the pid out, and the teardown kills what remains. Copies started in one
// test share one home and one log unless the extra environment moves their data folder.
const std::string HEADER = "Pro vetrki 2 debug log\r\n"
                           "Game version: v1.9.3 XP (DX7)\r\n" +
                           std::string(28, '-') + "\r\n";
// Compared byte for byte as the very end of the log, so a log without it marks a run that did not
// end in order.
const std::string CLOSING = "Application closed succesfully.\r\n";
// The escapes are the UTF-8 bytes of the Finnish letters. A hex escape swallows each hex digit
// after it, so a letter from a to f right behind one would need a split literal.
const std::string REFUSAL = "[Pro Vetrki 2] FI: Yksi ProVetrki2 on jo k\xc3\xa4ynniss\xc3\xa4.\n"
                            "EN: One instance of ProVetrki2 is already running.\n";

bool ends_with(const std::string& text, const std::string& tail) {
    // The size test must come first. With a 5-byte log and the 33-byte closing line the unsigned
    // subtraction would wrap to a huge position, and compare would throw.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class ProgramTest : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT has left the test body early, so no listed program outlives
    // its test. The waitpid reaps the killed child before the home member is destroyed.
    void TearDown() override {
        for (pid_t pid : running) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the program with the words; its stderr goes to the named file.
    // Entries of extraEnv ("NAME=value") replace the test's own.
    pid_t start(const std::vector<std::string>& words, const std::string& errName = "stderr",
                const std::vector<std::string>& extraEnv = {}) {
        // The stderr file is truncated at each start, so copies whose output is compared side by
        // side need names of their own.
        pid_t pid = spawn_program(home.path, words, home.path + "/" + errName, extraEnv);
        EXPECT_GE(pid, 0) << PV2_GAME_DIR "/provetrki2";
        // Only a real pid may enter the list: kill with -1 in the teardown would signal every
        // process the user is allowed to signal.
        if (pid >= 0) running.push_back(pid);
        return pid;
    }

    // The exit code, -1 for a signal, -2 when the program did not end in time.
    int wait_exit(pid_t pid, int seconds = 20) {
        const int code = wait_program_exit(pid, seconds);
        // After a timeout the pid stays listed for the teardown to kill. A collected pid must go,
        // because the system may give its number to another process.
        if (code != -2)
            running.erase(std::remove(running.begin(), running.end(), pid), running.end());
        return code;
    }

    // With WNOHANG, waitpid gives 0 only for a child that exists and has not ended. For an ended
    // child it gives the pid and reaps it.
    bool still_running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

    // Waits until the program has written its log header and opened its window
    // (or, without one, logged past the header).
    bool wait_started(const std::string& marker = "g_hWnd-handle:") {
        // Reads the whole log anew on each try. A marker left by an earlier run counts too, so a
        // test that starts the program again first removes the log or waits for it to change.
        return wait_seconds_until([&] { return log().find(marker) != std::string::npos; }, 20);
    }

    std::string log() const { return read_file_bytes(home.logPath()); }
    std::string err(const std::string& name = "stderr") const {
        return read_file_bytes(home.path + "/" + name);
    }

    AppTestHome home;
    std::vector<pid_t> running;
};

TEST_F(ProgramTest, RunsRefusesASecondCopyAndEndsInOrderOnSigterm) {
    pid_t first = start({});
    ASSERT_TRUE(wait_started()) << log() << err();
    // rfind with position 0 tests only the start of the text, so 0 means that the log begins with
    // the header.
    EXPECT_EQ(log().rfind(HEADER, 0), 0u) << log();

    pid_t second = start({}, "second");
    EXPECT_EQ(wait_exit(second), 0);
    EXPECT_NE(err("second").find(REFUSAL), std::string::npos) << err("second");
    EXPECT_TRUE(still_running(first));
    // The first and the last occurrence are at the same place only when the marker occurs once;
    // that it occurs at all was shown by the wait above.
    EXPECT_EQ(log().find("g_hWnd-handle:"), log().rfind("g_hWnd-handle:")); // one window

    kill(first, SIGTERM);
    EXPECT_EQ(wait_exit(first), 0);
    // Read only after the exit was collected, since the closing line is the last thing expected in
    // the log.
    std::string text = log();
    EXPECT_EQ(text.rfind(HEADER, 0), 0u);
    EXPECT_NE(text.find("WM_ENDSESSION:\r\nENDSESSION_CLOSEAPP\r\n"), std::string::npos) << text;
    EXPECT_TRUE(ends_with(text, CLOSING)) << text;

    // The locks ended with the program: a new start runs.
    std::filesystem::remove(home.logPath());
    // The old log is gone, so the marker awaited next can only come from this start.
    pid_t third = start({});
    ASSERT_TRUE(wait_seconds_until([&] { return log().find("g_hWnd-handle:") != std::string::npos; }, 20));
    kill(third, SIGINT); // as the close button
    EXPECT_EQ(wait_exit(third), 0);
    EXPECT_NE(log().find("Close\r\n"), std::string::npos) << log();
    EXPECT_TRUE(ends_with(log(), CLOSING)) << log();
}

// The run folder differs while the data folder is the same, so a lock kept in the run folder alone
// could not cause this refusal.
TEST_F(ProgramTest, ASecondCopyWithAnotherRuntimeFolderButTheSameDataIsRefused) {
    pid_t first = start({});
    ASSERT_TRUE(wait_started()) << log() << err();
    const std::string otherRun = home.path + "/run2";
    std::filesystem::create_directories(otherRun);
    std::filesystem::permissions(otherRun, std::filesystem::perms::owner_all);
    pid_t second = start({}, "second", {"XDG_RUNTIME_DIR=" + otherRun});
    EXPECT_EQ(wait_exit(second), 0);
    EXPECT_NE(err("second").find(REFUSAL), std::string::npos) << err("second");
    EXPECT_TRUE(still_running(first));
    EXPECT_EQ(log().find("g_hWnd-handle:"), log().rfind("g_hWnd-handle:")); // one window

    // Another data folder is another player's game: it runs beside the first.
    pid_t third = start({}, "third",
                        {"XDG_RUNTIME_DIR=" + otherRun, "XDG_DATA_HOME=" + home.path + "/share2"});
    // The third copy logs under its own data folder, while log() goes on reading the log of the
    // first.
    const std::string otherLog = home.path + "/share2/Talvero/ProVetrki2/logs/debug.log";
    EXPECT_TRUE(wait_seconds_until(
        [&] { return read_file_bytes(otherLog).find("g_hWnd-handle:") != std::string::npos; }, 20))
        << err("third");
    kill(third, SIGTERM);
    EXPECT_EQ(wait_exit(third), 0);
    kill(first, SIGTERM);
    EXPECT_EQ(wait_exit(first), 0);
}

TEST_F(ProgramTest, AStartRemovesWhatAKilledSaverLeftAndKeepsALiveWritersFile) {
    // A saver killed in the middle of its writes, as a crash or a power cut
    // would leave it: the temporary files of settings, a cache and a secret.
    pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        folders_reset();
        AtomicFile settings, cache;
        settings.open(static_path("/settings.dat").c_str());
        settings.write("SoundVolume = 3", 15);
        cache.open((data_cache_path() + "/_tone.wav").c_str());
        cache.write("RIFF", 4);
        // SIGKILL flushes no stdio buffers. Without these calls the 15 and 4 bytes would be lost
        // and the temporary files would stay empty.
        std::fflush(settings.file());
        std::fflush(cache.file());
        // The name carries the child's pid, which lets the log check further down rebuild it from
        // saver.
        write_file_bytes(
            static_path(("/ResultLogPIN.secret.tmp" + std::to_string(getpid()) + "-0").c_str()),
            "PVS1");
        // This signal cannot be caught, so no destructor gets to tidy up the open files. The _exit
        // keeps the child out of the rest of the test in any case.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    // Reaping matters here: until then the dead child keeps its pid as a zombie and could still
    // pass for a live writer.
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Lists bare file names from both folders, so the result can be compared directly with the
    // name of the live file.
    auto temps = [&] {
        std::vector<std::string> found;
        for (const std::string& folder : {home.root() + "/static", home.root() + "/data/cache"})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (is_atomic_temp_name(entry.path().string()))
                    found.push_back(entry.path().filename().string());
        return found;
    };
    ASSERT_EQ(temps().size(), 3u);
    // A writer that still runs (this test) keeps its file.
    const std::string live = "records.dat.tmp" + std::to_string(getpid()) + "-9";
    // The pid in this name is that of the test process, which runs throughout the program's start.
    write_file_bytes(home.root() + "/static/" + live, "half");

    pid_t game = start({});
    ASSERT_TRUE(wait_started()) << log() << err();
    // Of four temporary files three must be gone, and the remaining one must be exactly the live
    // writer's.
    EXPECT_EQ(temps(), std::vector<std::string>{live});
    EXPECT_NE(log().find("Removed the temporary file of an interrupted save: " + home.root() +
                         "/static/ResultLogPIN.secret.tmp" + std::to_string(saver) + "-0\r\n"),
              std::string::npos)
        << log();
    kill(game, SIGTERM);
    EXPECT_EQ(wait_exit(game), 0);
}

// Opening a fifo for reading normally blocks until a writer comes, and /dev/zero never reaches an
// end. A program that simply read them would hang, and the wait for the window would run out.
TEST_F(ProgramTest, AFifoSettingsFileAndADeviceGameDataAreRefusedAndSigtermStillEnds) {
    const std::string staticFolder = home.root() + "/static";
    std::filesystem::create_directories(staticFolder);
    ASSERT_EQ(mkfifo((staticFolder + "/settings.dat").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (staticFolder + "/game.dat").c_str()), 0);
    pid_t pid = start({});
    ASSERT_TRUE(wait_started()) << log() << err();
    std::string text = log();
    EXPECT_NE(text.find("Damaged settings file " + staticFolder +
                        "/settings.dat (not a regular file): kept as " + staticFolder +
                        "/settings.dat.damaged, the settings are written anew.\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Refused game data, not a regular file: " + staticFolder + "/game.dat\r\n"),
              std::string::npos)
        << text;
    kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(pid), 0);
    EXPECT_TRUE(ends_with(log(), CLOSING)) << log();
    // symlink_status does not follow links, so this asks for a real file at the old path. The fifo
    // itself must have been moved aside, as the next check shows.
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::symlink_status(staticFolder + "/settings.dat")));
    EXPECT_TRUE(std::filesystem::is_fifo(staticFolder + "/settings.dat.damaged"));
}

TEST_F(ProgramTest, AfterAFaultTheNextStartShowsTheApologyOnce) {
    const std::string apology = "Pro Vetrki encountered an error, sorry.";
    pid_t first = start({});
    ASSERT_TRUE(wait_started()) << log();
    kill(first, SIGSEGV);
    // A death by the signal itself would give -1, so 255 shows that the program handled the fault
    // and exited by its own code.
    EXPECT_EQ(wait_exit(first), 255);
    const std::string crashed = log();
    EXPECT_NE(crashed.find("Exception: "), std::string::npos) << crashed;

    pid_t second = start({}, "second");
    ASSERT_TRUE(wait_seconds_until(
        [&] {
            // One reading serves both conditions. The crashed log already holds the window marker,
            // so the marker counts only once the text differs from that log.
            std::string now = log();
            return now != crashed && now.find("g_hWnd-handle:") != std::string::npos;
        },
        20))
        << log() << err("second");
    EXPECT_NE(err("second").find(apology), std::string::npos) << err("second");
    EXPECT_NE(read_file_bytes(home.root() + "/logs/debug_crash1.log").find("Exception: "),
              std::string::npos);
    kill(second, SIGTERM);
    EXPECT_EQ(wait_exit(second), 0);

    // Removes the second run's log, whose marker would otherwise end the next wait at once.
    std::filesystem::remove(home.logPath());
    pid_t third = start({}, "third");
    ASSERT_TRUE(wait_started()) << log();
    kill(third, SIGTERM);
    EXPECT_EQ(wait_exit(third), 0);
    EXPECT_EQ(err("third").find(apology), std::string::npos) << err("third");
}

TEST_F(ProgramTest, HelpAndBadOptionsShowTheUsageAndExitZero) {
    struct Case {
        std::vector<std::string> words;
        std::string shown;
    } cases[] = {
        {{"-help"}, "[Usage help] Usage: provetrki2 [parameters]\n\n"},
        {{"/?"}, "[Usage help] Usage: provetrki2 [parameters]\n\n"},
        {{"-bogus"}, "[Error. Invalid parameter: -bogus] Usage: provetrki2"},
        {{"-host", "-playername"}, "[Parameter error. No player name found.] Usage:"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message by its last word, for example -playername for the
        // fourth.
        SCOPED_TRACE(c.words.back());
        pid_t pid = start(c.words);
        // The output is read only after the exit, when it is complete. Each start truncates the
        // same file, so it holds this case alone.
        EXPECT_EQ(wait_exit(pid), 0);
        EXPECT_NE(err().find(c.shown), std::string::npos) << err();
        EXPECT_NE(err().find("-hello \"hello text\" : Hello text to show in startup\r\n"),
                  std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(home.root() + "/logs")); // before any log
    }
}

TEST_F(ProgramTest, AKilledRunLeavesAnUncleanLogThatTheNextStartKeeps) {
    pid_t first = start({});
    ASSERT_TRUE(wait_started()) << log();
    kill(first, SIGKILL);
    EXPECT_EQ(wait_exit(first), -1);
    std::string unclean = log();
    EXPECT_FALSE(ends_with(unclean, CLOSING));

    pid_t second = start({});
    // The old log still contains the window marker, so the test first waits for the log to change
    // and only then for the start.
    ASSERT_TRUE(wait_seconds_until([&] { return log().size() < unclean.size() || log() != unclean; }, 20));
    ASSERT_TRUE(wait_started()) << log();
    std::string kept = read_file_bytes(home.root() + "/logs/debug_crash1.log");
    // The kept file must begin with the whole unclean log; further text after it is allowed.
    EXPECT_EQ(kept.rfind(unclean, 0), 0u) << kept;
    kill(second, SIGTERM);
    EXPECT_EQ(wait_exit(second), 0);
    EXPECT_TRUE(ends_with(log(), CLOSING));
}

// The settings of an automatic host on its own port.
void write_host_settings(int port) {
    const std::string path = static_path("/settings.dat");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    write_file_bytes(path, "ServerPort = " + std::to_string(port) +
                               "\r\nAutomaticHost = Yes\r\nAutomaticHostWaitTime = 5\r\n");
}

TEST_F(ProgramTest, HostWithoutWindowServesPeersAndEndsInOrderOnSigterm) {
    const int port = free_loopback_port();
    ASSERT_GT(port, 0);
    write_host_settings(port);
    pid_t pid = start({"-host_no_window", "-nopublic", "-playername", "Host"});
    // Built from the chosen port, so finding this line also proves that the port in the settings
    // file was used.
    const std::string listening = "Host listening on port " + std::to_string(port) +
                                  ", web page http://127.0.0.1:" + std::to_string(port) + "/";
    ASSERT_TRUE(wait_seconds_until([&] { return log().find(listening) != std::string::npos; }, 30))
        << log();
    EXPECT_EQ(log().find("g_hWnd-handle:"), std::string::npos);
    EXPECT_NE(log().find("Running without a window."), std::string::npos);
    // The peers need Python. Where it is absent this part is skipped, and the checks on the host's
    // start and end still run.
    if (std::system("python3 -c 'import socket' > /dev/null 2>&1") == 0) {
        // Two clients from 127.0.0.2 and .3 join and chat; the host relays
        // under the registered name and drops a broken frame.
        const std::string peer = std::string("timeout 60 python3 ") + PV2_SOURCE_DIR +
                                 "/tests/net/peer/host_peer.py " + std::to_string(port) + " " +
                                 PV2_SOURCE_DIR + "/src/net/net_constants.h > /dev/null";
        // The timeout command ends a stuck script after 60 seconds with a non-zero status, which
        // fails here instead of hanging the test.
        EXPECT_EQ(std::system(peer.c_str()), 0);
        EXPECT_NE(log().find("LAN MESSAGE CHECKSUM ERROR!"), std::string::npos);
    }
    EXPECT_TRUE(still_running(pid));
    kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(pid), 0);
    const std::string text = log();
    EXPECT_TRUE(ends_with(text, CLOSING)) << text;
    // Nothing half-written is left in the data folder.
    for (const auto& f : std::filesystem::recursive_directory_iterator(home.root()))
        EXPECT_EQ(f.path().filename().string().find(".tmp"), std::string::npos) << f.path();
}

// Unlike the test above, this one sends the signal as soon as the header is in the log, without
// waiting for the host to listen.
TEST_F(ProgramTest, HostWithoutWindowRunsUntilSigterm) {
    write_host_settings(free_loopback_port());
    pid_t pid = start({"-host_no_window", "-nopublic"});
    // The quit signal is taken as a message once the start-up is through.
    ASSERT_TRUE(wait_seconds_until([&] { return log().find(HEADER) == 0; }, 20)) << log();
    kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(pid), 0);
    std::string text = log();
    EXPECT_EQ(text.find("g_hWnd-handle:"), std::string::npos) << text;
    EXPECT_TRUE(ends_with(text, CLOSING)) << text;
}

TEST_F(ProgramTest, CommandLinePasswordsLeaveTheProcessListAndStayOutOfTheLog) {
    pid_t pid = start(
        {"-gamepassword", "Salasana123", "-adminpassword", "Toinen456", "-playername", "Isäntä"});
    ASSERT_TRUE(wait_started()) << log();
    // The entry under /proc exists only while the process does, so it is read before the signal.
    // Its arguments are separated by zero bytes, which a std::string search passes over without
    // stopping.
    std::string cmdline = read_file_bytes("/proc/" + std::to_string(pid) + "/cmdline");
    EXPECT_EQ(cmdline.find("Salasana123"), std::string::npos);
    EXPECT_EQ(cmdline.find("Toinen456"), std::string::npos);
    // The option names and the player name must remain, which shows that only the passwords were
    // wiped and not the whole command line.
    EXPECT_NE(cmdline.find("-gamepassword"), std::string::npos);
    EXPECT_NE(cmdline.find("Is\xc3\xa4nt\xc3\xa4"), std::string::npos);
    kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(pid), 0);
    // Read after the end, so the search for the passwords covers the closing messages as well.
    std::string text = log();
    EXPECT_EQ(text.find("Salasana123"), std::string::npos);
    EXPECT_EQ(text.find("Toinen456"), std::string::npos);
    EXPECT_TRUE(ends_with(text, CLOSING));
}

} // namespace
