/*
 * Checks that a file is replaced as a whole through a temporary beside it, so that a failed or
 * abandoned write leaves the old content readable. The fixture gives its tests a scratch folder
 * holding one file of known content; they then read that file back and count the folder's entries,
 * which is how a leftover temporary shows. Failures are provoked with real system means: a
 * file-size limit, a read-only folder, a folder in the target's place. The clean-up of stale
 * temporaries is tried against real child processes, one running and one ended.
 */
#include "core/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pv2_atomic_XXXXXX";
        // mkdtemp writes the unique name into the array itself, so tmpl must be a writable array
        // and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Code that looks up the user's data or home folder through these variables lands in the
        // scratch folder.
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        target = (dir / "settings.dat").string();
        // Binary mode keeps the \r\n as written. The unnamed stream is destroyed at the end of the
        // statement, so the content is on file before the test body starts.
        std::ofstream(target, std::ios::binary) << "old content\r\n";
    }
    void TearDown() override {
        // A test that ends early may leave the folder read-only, and then its entries could not be
        // deleted.
        chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Counts direct entries, subfolders included; the target alone gives 1.
    size_t filesInFolder() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
    std::string target;
};

TEST_F(AtomicFileTest, WriteReplacesTheOldFileAndLeavesNoTemporary) {
    const std::string fresh = "Language = 1\r\n";
    EXPECT_EQ(atomic_write_file(target.c_str(), fresh.data(), fresh.size()), 0);
    EXPECT_EQ(read(target), fresh);
    EXPECT_EQ(filesInFolder(), 1u);

    // A target that does not exist yet is simply created, so the folder then holds two files.
    const std::string created = (dir / "new.dat").string();
    EXPECT_EQ(atomic_write_file(created.c_str(), "x", 1), 0);
    EXPECT_EQ(read(created), "x");
    EXPECT_EQ(filesInFolder(), 2u);
}

TEST_F(AtomicFileTest, WriterObjectCommitsPiecesAndAbortKeepsTheOldFile) {
    {
        AtomicFile out;
        ASSERT_TRUE(out.open(target.c_str()));
        // The temporary has to share the target's folder, because a rename is atomic only within
        // one file system.
        EXPECT_EQ(fs::path(out.tempPath()).parent_path(), dir);
        // Text printed to the stream and bytes passed to write() must come out in call order, as
        // the read after the commit shows.
        std::fprintf(out.file(), "Key = %d\r\n", 5);
        EXPECT_TRUE(out.write("Yes = y\r\n", 9));
        EXPECT_EQ(read(target), "old content\r\n"); // nothing visible before commit
        EXPECT_EQ(out.commit(), 0);
    }
    EXPECT_EQ(read(target), "Key = 5\r\nYes = y\r\n");

    {
        AtomicFile out;
        ASSERT_TRUE(out.open(target.c_str()));
        out.write("half", 4);
        out.abort();
        EXPECT_EQ(out.commit(), -1);
    }
    {
        // The inner scope runs the destructor before the checks below, and it has to discard the
        // temporary by itself.
        AtomicFile dropped; // neither committed nor aborted
        ASSERT_TRUE(dropped.open(target.c_str()));
        dropped.write("lost", 4);
    }
    EXPECT_EQ(read(target), "Key = 5\r\nYes = y\r\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndReportsFailure) {
    // A file-size limit refuses bytes past it even for root, as a full disk would.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const std::string big(5000, 'z');
    int whole = atomic_write_file(target.c_str(), big.data(), big.size());
    AtomicFile out;
    bool opened = out.open(target.c_str());
    // 50 lines of 29 bytes are 1450, which may all fit in the stream's buffer. The error can then
    // appear as late as the flush, so it is commit that must report it.
    for (int i = 0; i < 50; ++i)
        std::fputs("a line of the settings file\r\n", out.file());
    int committed = out.commit();

    // Limit and handler are restored before the first EXPECT, since a test report going to a file
    // would hit the limit too. Hence the results are kept in locals.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(whole, -1);
    EXPECT_TRUE(opened);
    EXPECT_EQ(committed, -1);
    EXPECT_EQ(read(target), "old content\r\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Creating or renaming an entry needs write permission on the folder, so this blocks the
    // replacement although the target itself stays writable.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    EXPECT_EQ(atomic_write_file(target.c_str(), "new", 3), -1);
    AtomicFile out;
    EXPECT_FALSE(out.open(target.c_str()));
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(read(target), "old content\r\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(AtomicFileTest, FailedRenameKeepsTheTargetAndRemovesTheTemporary) {
    // A folder in the way cannot be replaced by a file.
    const fs::path blocked = dir / "blocked";
    fs::create_directory(blocked);
    std::ofstream(blocked / "inside.txt") << "keep";
    EXPECT_EQ(atomic_write_file(blocked.c_str(), "new", 3), -1);
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(read((blocked / "inside.txt").string()), "keep");
    // The target and the blocked folder; a temporary left behind would make 3.
    EXPECT_EQ(filesInFolder(), 2u);

    // With the parent folder missing there is nowhere to put a temporary, and the call must fail.
    EXPECT_EQ(atomic_write_file((dir / "no" / "folder.dat").c_str(), "x", 1), -1);
}

TEST_F(AtomicFileTest, ReplaceMovesAFinishedTemporaryIntoPlace) {
    const std::string temp = (dir / "~game.dat").string();
    std::ofstream(temp, std::ios::binary) << "fresh";
    EXPECT_EQ(atomic_replace_file(temp.c_str(), target.c_str()), 0);
    EXPECT_EQ(read(target), "fresh");
    EXPECT_FALSE(fs::exists(temp));

    // No temporary: the old file stays.
    EXPECT_EQ(atomic_replace_file(temp.c_str(), target.c_str()), -1);
    EXPECT_EQ(read(target), "fresh");
}

TEST_F(AtomicFileTest, StaleTemporaryFilesGoUnlessTheirWriterMayStillRun) {
    // A child that only waits: a running process of a known start.
    auto start_waiting_child = [] {
        pid_t pid = fork();
        if (pid == 0) {
            // The child sleeps until a signal comes; _exit keeps it from ever running the rest of
            // the test as a second copy.
            pause();
            _exit(0);
        }
        return pid;
    };
    // Builds names such as records.dat.tmp1234-0, where 1234 is the writer's process id.
    auto temp_of = [&](pid_t pid, const char* name) {
        const std::string path =
            (dir / (std::string(name) + ".tmp" + std::to_string(pid) + "-0")).string();
        std::ofstream(path, std::ios::binary) << "half";
        return path;
    };
    // A writer that runs and wrote its file after it started: kept.
    pid_t live = start_waiting_child();
    ASSERT_GT(live, 0);
    const std::string liveFile = temp_of(live, "records.dat");
    // The same id, but the file is older than the process: the id was
    // reused after the writer ended.
    const std::string reusedFile = temp_of(live, "game.dat");
    // Sets access and modification time an hour back, well before the child was started.
    struct timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, reusedFile.c_str(), old, 0), 0);
    // A writer that ended and was never waited for (a zombie).
    pid_t zombie = fork();
    if (zombie == 0) _exit(0);
    ASSERT_GT(zombie, 0);
    // WNOWAIT leaves the child unreaped, so it stays a zombie whose id still exists; a plain check
    // for the id would take it for running. Failed calls are retried for up to 500 x 10 ms.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 500; ++i) {
            siginfo_t info = {};
            if (waitid(P_PID, zombie, &info, WEXITED | WNOWAIT) == 0) return true;
            usleep(10000);
        }
        return false;
    }());
    const std::string zombieFile = temp_of(zombie, "~autoscript.txt");

    std::vector<std::string> removed;
    EXPECT_EQ(remove_stale_temp_files(dir.string(), &removed), 2);
    EXPECT_TRUE(fs::exists(liveFile));
    EXPECT_FALSE(fs::exists(reusedFile));
    EXPECT_FALSE(fs::exists(zombieFile));
    EXPECT_TRUE(fs::exists(target)); // not a temporary name

    // Killed and then reaped, the child no longer holds its id, so the file kept above is now
    // stale as well.
    kill(live, SIGKILL);
    waitpid(live, nullptr, 0);
    waitpid(zombie, nullptr, 0);
    EXPECT_EQ(remove_stale_temp_files(dir.string(), &removed), 1);
    EXPECT_FALSE(fs::exists(liveFile));
}

TEST(AtomicFileSync, SyncCloseReportsANullStream) {
    EXPECT_EQ(file_sync_close(nullptr), -1);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("data", f);
    // This call also closes the stream, so no fclose follows.
    EXPECT_EQ(file_sync_close(f), 0);
}

} // namespace
