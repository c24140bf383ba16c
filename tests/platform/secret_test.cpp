/*
 * Puts storing, loading and removing secrets through round trips and failures on real files. Each
 * test makes its own temporary folder, and most then go behind the interface: they find the file
 * with secret_file_path and inspect or change its bytes, mode or type before loading again. A load
 * has to give back exactly what was stored or report failure.
 */
#include "platform/secret.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace {

// The mask keeps the set-id and sticky bits along with the permissions, so a stray one shows up
// too. A file that cannot be examined gives 0, which never equals the expected 0600.
mode_t file_mode(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

bool holds(const std::string& bytes, const std::string& part) {
    return bytes.find(part) != std::string::npos;
}

TEST(Secret, StoredValueReadsBackAndIsNotInClear) {
    TempFolder dir;
    // The third value needs its explicit length, because a plain literal would end at the zero
    // byte and test only "a". The last one has exactly the greatest length that must be accepted.
    const std::string values[] = {"1234", "pässwörd with spaces", std::string("a\0b", 3),
                                  std::string(platform::SECRET_MAX_LENGTH, 'x')};
    for (const std::string& value : values) {
        // Cut to 20 bytes so that the longest value does not flood a failure message.
        SCOPED_TRACE(value.substr(0, 20));
        ASSERT_TRUE(platform::secret_store(dir.path, "Pin", value));
        std::string back;
        ASSERT_TRUE(platform::secret_load(dir.path, "Pin", &back));
        EXPECT_EQ(back, value);
        std::string bytes = read_bytes(platform::secret_file_path(dir.path, "Pin"));
        EXPECT_FALSE(holds(bytes, value));
    }
}

TEST(Secret, FileIsPrivateWhateverTheUmask) {
    TempFolder dir;
    // With a umask of 0 nothing is masked out, so the 0600 must come from secret_store itself. The
    // umask belongs to the whole process and is put back before the first assertion can leave the
    // test.
    mode_t old = umask(0);
    bool stored = platform::secret_store(dir.path, "Password", "hunter2");
    umask(old);
    ASSERT_TRUE(stored);
    EXPECT_EQ(file_mode(platform::secret_file_path(dir.path, "Password")), 0600u);

    // A copy restored with loose rights is tightened when read.
    std::string path = platform::secret_file_path(dir.path, "Password");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    std::string back;
    ASSERT_TRUE(platform::secret_load(dir.path, "Password", &back));
    EXPECT_EQ(file_mode(path), 0600u);
}

TEST(Secret, SameValueScramblesDifferentlyEachTime) {
    TempFolder dir;
    ASSERT_TRUE(platform::secret_store(dir.path, "Pin", "same value"));
    std::string first = read_bytes(platform::secret_file_path(dir.path, "Pin"));
    ASSERT_TRUE(platform::secret_store(dir.path, "Pin", "same value"));
    std::string second = read_bytes(platform::secret_file_path(dir.path, "Pin"));
    // Equal values give files of equal size but different content, so comparing two files does not
    // reveal that their values match.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST(Secret, DamagedFilesAreRefused) {
    TempFolder dir;
    ASSERT_TRUE(platform::secret_store(dir.path, "Pin", "secret-value"));
    std::string path = platform::secret_file_path(dir.path, "Pin");
    // Every damaged version is derived from these intact bytes and overwrites the file, so one
    // case does not influence the next.
    const std::string good = read_bytes(path);

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"magic only", good.substr(0, 4)},
        {"cut before the check", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"value byte flipped",
         [&] {
             std::string b = good;
             // A single changed bit in the content must be enough for the load to fail.
             b[25] ^= 0x01;
             return b;
         }()},
        {"length says more",
         [&] {
             std::string b = good;
             // The stored value has 12 bytes, and this raises the low byte of its length by one,
             // so the file claims a byte more than it carries.
             b[20] = static_cast<char>(b[20] + 1);
             return b;
         }()},
        {"length huge",
         [&] {
             std::string b = good;
             // Setting the high byte of the same four-byte length makes it at least 0x7f000000,
             // about two thousand million, while the file stays tiny.
             b[23] = '\x7f';
             return b;
         }()},
        {"wrong magic", "XXXX" + good.substr(4)},
        {"too large", std::string(platform::SECRET_MAX_LENGTH + 100, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(path, c.bytes);
        // Starting from a non-empty string shows that a failed load clears the output and does not
        // leave an older value in it.
        std::string back = "stale";
        EXPECT_FALSE(platform::secret_load(dir.path, "Pin", &back));
        EXPECT_TRUE(back.empty());
    }
}

TEST(Secret, NamesThatCouldLeaveTheFolderAreRefused) {
    TempFolder dir;
    // The last name consists of ordinary letters only, so its length alone is the reason for
    // refusing it.
    const char* bad[] = {nullptr,
                         "",
                         "../escape",
                         "a/b",
                         "dot.name",
                         "space name",
                         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
    for (const char* name : bad) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_FALSE(platform::secret_name_valid(name));
        EXPECT_FALSE(platform::secret_store(dir.path, name, "v"));
        EXPECT_TRUE(platform::secret_file_path(dir.path, name).empty());
    }
    // Together these two checks show that no refused name created a file, neither in the folder
    // nor one level above it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/../escape.secret"));
    EXPECT_TRUE(platform::secret_name_valid("Result_Log-PIN9"));
}

TEST(Secret, EmptyValueRemovesTheSecret) {
    TempFolder dir;
    ASSERT_TRUE(platform::secret_store(dir.path, "Pin", "1234"));
    // Storing an empty value means removal, so a later load reports failure rather than success
    // with an empty string.
    ASSERT_TRUE(platform::secret_store(dir.path, "Pin", ""));
    EXPECT_FALSE(std::filesystem::exists(platform::secret_file_path(dir.path, "Pin")));
    std::string back;
    EXPECT_FALSE(platform::secret_load(dir.path, "Pin", &back));
    EXPECT_TRUE(platform::secret_remove(dir.path, "Pin")); // nothing left is success
}

TEST(Secret, SymlinkInPlaceOfTheFileIsNotFollowed) {
    TempFolder dir;
    TempFolder other;
    ASSERT_TRUE(platform::secret_store(other.path, "Pin", "elsewhere"));
    std::string link = platform::secret_file_path(dir.path, "Pin");
    // The link leads to a valid secret that would load without trouble if it were followed, so the
    // failure below can only come from refusing the link.
    ASSERT_EQ(symlink(platform::secret_file_path(other.path, "Pin").c_str(), link.c_str()), 0);
    std::string back;
    EXPECT_FALSE(platform::secret_load(dir.path, "Pin", &back));
    // Storing replaces the link itself and leaves its target alone.
    ASSERT_TRUE(platform::secret_store(dir.path, "Pin", "here"));
    ASSERT_TRUE(platform::secret_load(other.path, "Pin", &back));
    EXPECT_EQ(back, "elsewhere");
    ASSERT_TRUE(platform::secret_load(dir.path, "Pin", &back));
    EXPECT_EQ(back, "here");
}

TEST(Secret, FailedStoreKeepsTheOldValue) {
    TempFolder dir;
    ASSERT_TRUE(platform::secret_store(dir.path, "Pin", "old"));

    // A folder that cannot exist (its parent is a regular file) fails for
    // every user, root included.
    std::string notAFolder = dir.file("plain");
    write_bytes(notAFolder, "x");
    EXPECT_FALSE(platform::secret_store(notAFolder, "Pin", "new"));

    // A full disk: the file-size limit makes the write fail part way.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the file-size limit. While it is
    // ignored, the write returns an error that secret_store can handle.
    struct sigaction ignore = {}, previous;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    // 30 bytes are too few for the value of 100, so the write cannot complete. Only the soft limit
    // is lowered, because a process may raise that again up to the hard limit without special
    // rights.
    small.rlim_cur = 30;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool stored = platform::secret_store(dir.path, "Pin", std::string(100, 'n'));
    // Limit and signal handling are restored before the result is checked, since both affect every
    // file the process writes.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(stored);

    std::string back;
    // The old value can survive only if the new one was not written over the existing file in
    // place.
    ASSERT_TRUE(platform::secret_load(dir.path, "Pin", &back));
    EXPECT_EQ(back, "old");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2); // Pin.secret and the plain file
}

} // namespace
