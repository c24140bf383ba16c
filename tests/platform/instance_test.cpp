/*
 * Exercises the named locks against lock files in a temporary folder. RuntimeFolder points
 * XDG_RUNTIME_DIR at that folder and puts the old setting back when the test ends. Contention is
 * shown between real processes: forked children try to take a lock or take one and end, and their
 * exit status carries the outcome back to the parent.
 */
#include "platform/instance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "temp_folder.h"

namespace {

using namespace platform;

// Lock files go into a fresh runtime folder for the test.
struct RuntimeFolder {
    RuntimeFolder() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid after that. hadOld keeps a variable that was set but empty apart from
        // one that was not set.
        if (old) saved = old, hadOld = true;
        setenv("XDG_RUNTIME_DIR", tmp.path.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (hadOld)
            setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    // Built before the constructor body reads its path, and removed only after the destructor body
    // has restored the environment.
    TempFolder tmp;
    std::string saved;
    bool hadOld = false;
};

// Runs named_lock_acquire in a child process; returns what it got (its
// handle counts as 0).
int acquire_in_child(const char* name) {
    // The child leaves through _exit, so it runs neither the test framework's exit work nor the
    // destructor that would delete the folder the parent still uses.
    pid_t pid = fork();
    if (pid == 0) {
        int result = named_lock_acquire(name);
        // An exit status holds only small non-negative numbers, so an error is negated here and
        // negated back by the parent: -2 travels as 2.
        _exit(result >= 0 ? 0 : -result);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // 100 can be neither 0 nor a negated status, so a child that died from a signal cannot pass
    // for a lock result.
    if (!WIFEXITED(status)) return 100;
    return -WEXITSTATUS(status);
}

TEST(NamedLock, NamesBecomeSafeFileNamesInTheRuntimeFolder) {
    RuntimeFolder run;
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"{ProVetrki2-0000}", "_ProVetrki2-0000_.lock"},
        {"{ProVetrki2-0001}", "_ProVetrki2-0001_.lock"},
        {"../up/and away", ".._up_and_away.lock"},
        {"", ".lock"},
    };
    // Braces, slashes and blanks each turn into an underscore while dots and hyphens stay, so
    // "../up/and away" ends as a single file name without a separator.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(named_lock_path(c.name), run.tmp.path + "/" + c.file);
    }
}

TEST(NamedLock, WithoutRuntimeFolderTheUsersPrivateTmpFolderIsUsed) {
    RuntimeFolder run;
    for (const char* value : {"", "relative/folder"}) {
        SCOPED_TRACE(value);
        // The empty string in the list stands for an unset variable; the relative path is really
        // set and must be ignored.
        if (*value)
            setenv("XDG_RUNTIME_DIR", value, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::string folder = "/tmp/provetrki2-" + std::to_string(getuid());
        EXPECT_EQ(named_lock_path("{ProVetrki2-0000}"), folder + "/_ProVetrki2-0000_.lock");
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
    }
}

TEST(NamedLock, AnotherProcessFindsTheLockHeldUntilItIsReleased) {
    RuntimeFolder run;
    int handle = named_lock_acquire("{ProVetrki2-0000}");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(acquire_in_child("{ProVetrki2-0000}"), NAMED_LOCK_HELD_ELSEWHERE);
    // Another name is a lock of its own.
    EXPECT_EQ(acquire_in_child("{ProVetrki2-0001}"), 0);
    named_lock_release(handle);
    EXPECT_EQ(acquire_in_child("{ProVetrki2-0000}"), 0);
}

TEST(NamedLock, ALockEndsWithItsProcess) {
    RuntimeFolder run;
    pid_t pid = fork();
    if (pid == 0) {
        if (named_lock_acquire("{ProVetrki2-0000}") < 0) _exit(1);
        _exit(0); // ends without releasing, as a killed copy does
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    int handle = named_lock_acquire("{ProVetrki2-0000}");
    EXPECT_GE(handle, 0);
    named_lock_release(handle);
}

TEST(NamedLock, UnusableFolderFailsInsteadOfClaimingAnotherCopy) {
    RuntimeFolder run;
    // A symbolic link in place of the lock file is not followed.
    std::string target = run.tmp.file("elsewhere");
    write_bytes(target, "x");
    // The link's target exists and can be opened, so a lock that followed the link would succeed
    // and fail the next check.
    ASSERT_EQ(symlink(target.c_str(), named_lock_path("{ProVetrki2-0000}").c_str()), 0);
    EXPECT_EQ(named_lock_acquire("{ProVetrki2-0000}"), NAMED_LOCK_FAILED);
    named_lock_release(NAMED_LOCK_FAILED); // does nothing
}

} // namespace
