/*
 * Checks how game paths, written with backslashes and in any letter case, are turned into real
 * files below the installation folder, and how sizes, existence tests, log paths and name
 * splitting behave. The fixture builds a small folder tree with mixed-case names and makes it the
 * installation folder, which is state shared by the whole process and therefore reset after each
 * test. Found paths are remembered while missing ones are looked up again, so the order of
 * lookups, renames and writes inside a test matters. The tests of the log path and of name
 * splitting need no fixture.
 */
#include "core/file_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh tree with two known files: a five-byte GFX/Menus/Main.PCX and a one-byte
// data/Objects.dat.
class FileUtils : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/pv2_file_utils_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
        setenv("HOME", (root + "/home").c_str(), 1);
        install = root + "/install";
        fs::create_directories(install + "/GFX/Menus");
        fs::create_directories(install + "/data");
        write(install + "/GFX/Menus/Main.PCX", "12345");
        write(install + "/data/Objects.dat", "x");
        set_installation_folder(install.c_str());
    }
    void TearDown() override {
        // The setting outlives the fixture object; without the reset later tests would resolve
        // against a folder that is gone.
        set_installation_folder(nullptr);
        // With an error code, a failing removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void write(const std::string& path, const char* bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // when the next lookup runs.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string root, install;
};

TEST_F(FileUtils, ContentPathsResolveWithBackslashesAndAnyCase) {
    struct Case {
        const char* path;
        std::string expected; // below the installation folder
    } cases[] = {
        {"gfx\\menus\\main.pcx", "/GFX/Menus/Main.PCX"},
        {"GFX/Menus/Main.PCX", "/GFX/Menus/Main.PCX"},
        {"Data\\OBJECTS.DAT", "/data/Objects.dat"},
        {"gfx\\\\menus\\main.pcx", "/GFX/Menus/Main.PCX"},
        // Missing names keep their spelling below the matched folders.
        {"gfx\\New\\File.bin", "/GFX/New/File.bin"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(resolve_content_path(c.path), install + c.expected);
    }
    // Absolute paths inside the installation folder are matched as well.
    EXPECT_EQ(resolve_content_path((install + "\\gfx\\MENUS\\main.pcx").c_str()),
              install + "/GFX/Menus/Main.PCX");
    // Other absolute paths only change their separators.
    EXPECT_EQ(resolve_content_path("/tmp/some\\where"), "/tmp/some/where");
    // A leading backslash counts as an absolute path outside the installation folder, so the
    // separators change but the letter case is not matched.
    EXPECT_EQ(resolve_content_path("\\data\\objects.dat"), "/data/objects.dat");
}

TEST_F(FileUtils, AnExactSpellingWinsOverOtherCases) {
    // The folder now holds two names that differ in case alone, which needs a case-sensitive file
    // system. For a third spelling "Objects.dat" wins, because 'O' sorts before 'o'.
    write(install + "/data/objects.dat", "yy");
    EXPECT_EQ(resolve_content_path("data\\objects.dat"), install + "/data/objects.dat");
    EXPECT_EQ(resolve_content_path("data\\Objects.dat"), install + "/data/Objects.dat");
    // Neither spelling: the smallest of the two, every time.
    EXPECT_EQ(resolve_content_path("data\\OBJECTS.dat"), install + "/data/Objects.dat");
}

TEST_F(FileUtils, TheDirectoryIndexNoticesNewFiles) {
    // The miss comes first on purpose: whatever was learnt about the folder here must not hide the
    // file written next.
    EXPECT_EQ(resolve_content_path("gfx\\later.png"), install + "/GFX/later.png");
    write(install + "/GFX/Later.PNG", "z");
    EXPECT_EQ(resolve_content_path("gfx\\later.png"), install + "/GFX/Later.PNG");
    EXPECT_EQ(file_size("GFX\\LATER.png"), 1);
}

TEST_F(FileUtils, AFoundPathIsRememberedUntilTheCacheIsCleared) {
    EXPECT_EQ(resolve_content_path("gfx\\menus\\main.pcx"), install + "/GFX/Menus/Main.PCX");
    // A miss still returns a path, with the folders matched and the last name spelled as asked.
    EXPECT_EQ(resolve_content_path("gfx\\menus\\gone.pcx"), install + "/GFX/Menus/gone.pcx");
    // Renamed behind the game's back: the found path is answered from memory,
    // the missing one is looked up again and found.
    fs::rename(install + "/GFX/Menus/Main.PCX", install + "/GFX/Menus/main.pcx");
    write(install + "/GFX/Menus/Gone.PCX", "g");
    // This path no longer exists on disk; the answer shows that a remembered path is not checked
    // again.
    EXPECT_EQ(resolve_content_path("gfx\\menus\\main.pcx"), install + "/GFX/Menus/Main.PCX");
    EXPECT_EQ(resolve_content_path("gfx\\menus\\gone.pcx"), install + "/GFX/Menus/Gone.PCX");
    content_path_cache_clear();
    EXPECT_EQ(resolve_content_path("gfx\\menus\\main.pcx"), install + "/GFX/Menus/main.pcx");
    // Another installation folder remembers nothing of the last one.
    set_installation_folder(root.c_str());
    // The new root has no gfx folder directly below it, so nothing matches and the asked spelling
    // returns with forward slashes.
    EXPECT_EQ(resolve_content_path("gfx\\menus\\main.pcx"), root + "/gfx/menus/main.pcx");
}

TEST_F(FileUtils, FileSizeExistsAndPathExists) {
    const std::string folder = install + "\\GFX";
    struct Case {
        std::string path;
        int64_t size;
        bool file, any;
    } cases[] = {
        {"gfx\\menus\\main.pcx", 5, true, true},
        {install + "/GFX/Menus/Main.PCX", 5, true, true},
        {install + "\\GFX\\Menus\\Main.PCX", 5, true, true},
        {folder, -1, false, true},
        {"gfx", -1, false, true},
        {"gfx\\missing.pcx", -1, false, false},
        {root + "/nothing/here", -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_size(c.path.c_str()), c.size);
        EXPECT_EQ(file_exists(c.path.c_str()), c.file);
        EXPECT_EQ(path_exists(c.path.c_str()), c.any);
    }
    write(install + "/data/empty.txt", "");
    // An empty file has size 0, which callers can tell from the -1 of a missing file or a folder.
    EXPECT_EQ(file_size("data\\empty.txt"), 0);
    EXPECT_TRUE(file_exists("data\\empty.txt"));
}

TEST_F(FileUtils, InstallationFolderDefaultsToTheExecutableFolder) {
    set_installation_folder(nullptr);
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so links or extra separators in
    // either path do not matter.
    EXPECT_TRUE(fs::equivalent(installation_folder(), PV2_BINARY_DIR, ec)) << installation_folder();
    set_installation_folder((install + "/").c_str());
    EXPECT_EQ(installation_folder(), install);
}

TEST(ResultLogPath, JoinsTheFolderAndNameWithinTheLimit) {
    char saved[PATH_BUFFER];
    // The folder buffer is global, so its content is put back at the end of the test.
    std::memcpy(saved, g_resultLogsFolder, PATH_BUFFER);
    std::strcpy(g_resultLogsFolder, "/data/static\\resultlogs");
    char out[PATH_BUFFER];
    EXPECT_STREQ(result_log_path(out, "\\game_1.txt"), "/data/static\\resultlogs\\game_1.txt");
    const size_t folder = std::strlen(g_resultLogsFolder);
    // The folder has 23 characters, so a name of PATH_BUFFER - 24 fills the buffer up to its
    // terminator. One more character gives an empty path, not a cut one.
    std::string fits(PATH_BUFFER - 1 - folder, 'a');
    EXPECT_EQ(std::strlen(result_log_path(out, fits.c_str())), PATH_BUFFER - 1);
    std::string tooLong(PATH_BUFFER - folder, 'a');
    EXPECT_STREQ(result_log_path(out, tooLong.c_str()), "");
    std::memcpy(g_resultLogsFolder, saved, PATH_BUFFER);
}

TEST(PathSplitNameExt, BaseAndExtensionOfTheLastComponent) {
    // The last dot of the last component splits: "file.tar.gz" gives ".gz", the dot in "a.b\\c"
    // belongs to a folder, and ".hidden" is all extension.
    struct Case {
        const char* path;
        const char* base;
        const char* ext;
    } cases[] = {
        {"dir\\file.tar.gz", "file.tar", ".gz"},
        {"a.b\\c", "c", ""},
        {"readme", "readme", ""},
        {"sfx/music/Theme.OGG", "Theme", ".OGG"},
        {"mixed/dir\\x.y", "x", ".y"},
        {"dir/", "", ""},
        {".hidden", "", ".hidden"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Filled beforehand, so an output left untouched where an empty text is expected is
        // noticed.
        std::string base = "X", ext = "X";
        path_split_name_ext(c.path, &base, &ext);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(ext, c.ext);
        char b[260], e[260];
        path_split_name_ext(c.path, b, sizeof b, e, sizeof e);
        EXPECT_STREQ(b, c.base);
        EXPECT_STREQ(e, c.ext);
    }
    // Either output may be left out; small buffers are cut and terminated.
    std::string ext;
    path_split_name_ext("x/long_name.ext", nullptr, &ext);
    EXPECT_EQ(ext, ".ext");
    char b[5];
    path_split_name_ext("x/long_name.ext", b, sizeof b, nullptr, 0);
    // Five bytes hold four characters of "long_name" and the terminator.
    EXPECT_STREQ(b, "long");
}

} // namespace
