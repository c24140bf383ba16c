/*
 * Checks where the program keeps its own files and how it opens them: paths below the data root,
 * folders made on first use, text and binary modes, size-limited reads and access rights. A
 * TempHome comes first in the tests that touch the disk, so that the path functions build below a
 * temporary folder. The path functions also create folders as a side effect, which several tests
 * rely on when they write a file right after asking for its path. The opening tests expect a null
 * result, without waiting, for anything that is not a regular file.
 */
#include "core/folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/dyn_string.h"
#include "temp_home.h"

namespace {

TEST(Folders, PathsLieUnderTheDataRootWithForwardSlashes) {
    TempHome home;
    const std::string root = home.root();
    EXPECT_EQ(data_root_path(), root);
    // The log, static, temp and cache paths are absolute below the root, while data_path and
    // lakes_path stay relative. A missing leading separator is added, and a leading backslash
    // becomes a slash.
    struct Case {
        std::string got, expected;
    } cases[] = {
        {logs_path("\\debug.log"), root + "/logs/debug.log"},
        {logs_path(), root + "/logs"},
        {static_path("/settings.dat"), root + "/static/settings.dat"},
        {static_path("\\playlog.txt"), root + "/static/playlog.txt"},
        {static_path(""), root + "/static"},
        {static_path("records.dat"), root + "/static/records.dat"}, // separator added
        {data_temp_path("\\AD_GFX_a.pcx"), root + "/data/temp/AD_GFX_a.pcx"},
        {data_cache_path(), root + "/data/cache"},
        {data_path("\\nyky\\data0.dat"), "data/nyky/data0.dat"},
        {data_path(), "data"},
        {lakes_path("/Ahvenlampi.ves"), "lakes/Ahvenlampi.ves"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Folders, FoldersAreCreatedOnFirstUseOnly) {
    TempHome home;
    const std::string root = home.root();
    EXPECT_FALSE(file_is_there(home.path + "/share")); // even the data folder is missing
    // Called for its side effect: asking for the root creates it, but none of the folders inside.
    data_root_path();
    EXPECT_TRUE(file_is_there(root));
    EXPECT_FALSE(file_is_there(root + "/logs"));
    EXPECT_FALSE(file_is_there(root + "/static"));
    logs_path("/debug.log");
    EXPECT_TRUE(file_is_there(root + "/logs"));
    // The folder is made, the file named in the path is not.
    EXPECT_FALSE(file_is_there(root + "/logs/debug.log"));
    static_path();
    EXPECT_TRUE(file_is_there(root + "/static"));
    EXPECT_FALSE(file_is_there(root + "/data"));
    data_temp_path("/x");
    EXPECT_TRUE(file_is_there(root + "/data/temp"));
    EXPECT_FALSE(file_is_there(root + "/data/cache"));
    data_cache_path();
    EXPECT_TRUE(file_is_there(root + "/data/cache"));
    data_path("/x");
    lakes_path("/x");
    EXPECT_FALSE(file_is_there(root + "/lakes"));
}

TEST(Folders, EarlierResultsStayValidAfterLaterCalls) {
    TempHome home;
    std::string first = static_path("/first.dat");
    std::string second = static_path("/second.dat");
    EXPECT_EQ(first, home.root() + "/static/first.dat");
    EXPECT_EQ(second, home.root() + "/static/second.dat");
}

TEST(Folders, ThreadsBuildingPathsAtOnceEachGetTheirOwn) {
    TempHome home;
    const std::string root = home.root();
    std::vector<std::thread> threads;
    // One counter per thread: each thread writes its own element and the vector is never resized,
    // so no lock is needed. The checks run after the joins, once nobody writes any more.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong, &root] {
            for (int i = 0; i < 500; ++i) {
                std::string name = "/t" + std::to_string(t) + "_" + std::to_string(i);
                if (static_path(name.c_str()) != root + "/static" + name) ++wrong[t];
                if (data_temp_path(name.c_str()) != root + "/data/temp" + name) ++wrong[t];
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(Folders, ResetReadsTheDataFolderAgain) {
    TempHome first;
    std::string root1 = data_root_path();
    // Made while the first one still exists, so a root remembered from before would show up as
    // root1.
    TempHome second;
    EXPECT_EQ(data_root_path(), second.root());
    EXPECT_NE(data_root_path(), root1);
}

TEST(Folders, FoundFileNameBecomesADynString) {
    DynString* name = find_data_file_name(platform::FolderEntry{"Ahvenlampi.ves", false});
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->text, "Ahvenlampi.ves");
    // Ten characters of the name and four of ".ves".
    EXPECT_EQ(name->length, 14);
    // The returned string is allocated for the caller, who has to delete it.
    delete name;
}

TEST(FileOpen, TextModesUseCrLfAndBinaryModesKeepBytes) {
    TempHome home;
    const std::string p = static_path("/modes.txt");
    // Each mode here starts the file anew, so the bytes compared are those of one case. Without a
    // "b" in the mode, a line feed is stored as carriage return and line feed.
    struct Case {
        const char* mode;
        const char* written;
        const char* bytes;
    } cases[] = {
        {"wt", "a\nb\n", "a\r\nb\r\n"},
        {"w", "a\n", "a\r\n"}, // no "b": text, as on the original platform
        {"wb", "a\nb\n", "a\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FILE* f = file_open(p.c_str(), c.mode);
        ASSERT_NE(f, nullptr);
        std::fputs(c.written, f);
        EXPECT_EQ(file_close(f), 0);
        EXPECT_EQ(read_file_bytes(p), c.bytes);
    }
    // The file still holds "a\nb\n" from the last case, "wb". Appending in text mode adds "c\r\n"
    // and in binary mode "d\n", so each ending follows the mode of its own opening.
    FILE* f = file_open(p.c_str(), "at");
    std::fputs("c\n", f);
    file_close(f);
    f = file_open(p.c_str(), "ab");
    std::fputs("d\n", f);
    file_close(f);
    EXPECT_EQ(read_file_bytes(p), "a\nb\nc\r\nd\n");

    write_file_bytes(p, "key = value\r\nnext\r\n");
    f = file_open(p.c_str(), "rt");
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    // Reading in text mode drops the carriage return, which the binary read below keeps.
    EXPECT_STREQ(line, "key = value\n");
    file_close(f);
    f = file_open(p.c_str(), "rb");
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "key = value\r\n");
    file_close(f);
}

TEST(FileOpen, MissingFilesAndNullArgumentsGiveNull) {
    TempHome home;
    EXPECT_EQ(file_open(static_path("/none.dat").c_str(), "rb"), nullptr);
    EXPECT_EQ(file_open(static_path("/none.txt").c_str(), "rt"), nullptr);
    EXPECT_EQ(file_open(nullptr, "rb"), nullptr);
    EXPECT_EQ(file_open("", "rb"), nullptr);
    EXPECT_EQ(file_open(static_path().c_str(), "rb"), nullptr); // a folder
    EXPECT_EQ(file_open(static_path("/x").c_str(), nullptr), nullptr);
    EXPECT_EQ(file_close(nullptr), 0);
}

} // namespace

TEST(FileReadAll, ReadsWholeFilesWithinTheLimitAndTellsMissingFromRefused) {
    TempHome home;
    const std::string big = static_path("/big.bin");
    // Larger than one read is expected to take, so the pieces have to be joined correctly. The
    // bytes follow i * 7 cut to eight bits: index 37 gives 259, stored as 3.
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    write_file_bytes(big, bytes);
    struct Case {
        std::string path;
        int64_t limit;
        bool ok, opened;
    } cases[] = {
        {big, 200000, true, true},  // exactly the limit, over several pieces
        {big, 199999, false, true}, // one byte too many
        {static_path("/none.bin"), 1000000, false, false},
        {static_path(""), 1000000, false, false}, // a folder is no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        // Starts filled, so a refused read has to empty it and a good one has to replace the
        // content, not append.
        std::vector<uint8_t> out = {1, 2, 3};
        // Starts as the opposite of the expected value, so the call must really set it. A file
        // over the limit counts as opened but fails, which tells it from a missing one.
        bool opened = !c.opened;
        EXPECT_EQ(file_read_all(c.path.c_str(), c.limit, &out, &opened), c.ok);
        EXPECT_EQ(opened, c.opened);
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(FileOpen, OnlyRegularFilesOpenAndAFifoOrDeviceIsRefusedAtOnce) {
    TempHome home;
    const std::string fifo = static_path("/settings.dat");
    // Opening a FIFO for reading normally blocks until a writer appears, and reading /dev/zero
    // never reaches an end; both would hang a caller that expects a file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zeroLink = static_path("/game.dat");
    // The link has an ordinary name, so the refusal must depend on what the name leads to.
    ASSERT_EQ(symlink("/dev/zero", zeroLink.c_str()), 0);
    const std::string plain = static_path("/plain.dat");
    write_file_bytes(plain, "abc");
    struct Case {
        std::string path;
        bool opens;
    } cases[] = {{fifo, false}, {zeroLink, false}, {"/dev/zero", false}, {plain, true}};
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (const char* mode : {"rb", "rt", "ab", "at"}) {
            FILE* f = file_open(c.path.c_str(), mode);
            EXPECT_EQ(f != nullptr, c.opens) << mode;
            // Also reached with null for the refused paths, which file_close accepts.
            file_close(f);
        }
        std::vector<uint8_t> out;
        bool opened = true;
        EXPECT_EQ(file_read_all(c.path.c_str(), 1 << 20, &out, &opened), c.opens);
        EXPECT_EQ(opened, c.opens);
    }
    // Nothing waited for a writer to the FIFO (a blocking open would hang).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    struct stat st;
    // lstat looks at the name itself, so a link put in its place would not pass for the FIFO.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)); // refused, not replaced by an opener
}

TEST(Folders, ANewDataFolderAndItsFilesArePrivateToThePlayer) {
    TempHome home;
    const std::string settings = static_path("/settings.dat");
    logs_path();
    data_temp_path();
    FILE* f = file_open(settings.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    file_close(f);
    // The parents made on the way are included: a folder open to others above a private one would
    // fail here too.
    for (const std::string& folder :
         {home.path + "/share", home.path + "/share/Talvero", home.root(), home.root() + "/static",
          home.root() + "/logs", home.root() + "/data", home.root() + "/data/temp"}) {
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
        // The mask keeps the nine permission bits: all rights for the owner, none for group or
        // others.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    struct stat st;
    ASSERT_EQ(stat(settings.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
