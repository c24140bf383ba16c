/*
 * Checks the platform folder functions against the real environment and file system. The data
 * folder test rewrites process-wide variables, so it holds savers that put them back when the test
 * scope ends. The other tests work on paths obtained from a temporary folder object and compare
 * return values with what is then found on disk.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "temp_folder.h"

namespace {

// Restores one environment variable on destruction. Only the name's pointer is kept, so the name
// must outlive the object; the literals used here do.
class EnvSaver {
public:
    explicit EnvSaver(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        // Copied because later setenv calls may invalidate the pointer getenv returned.
        if (had_) value_ = v;
    }
    ~EnvSaver() {
        if (had_) {
            setenv(name_, value_.c_str(), 1);
        } else {
            // A variable that was unset is removed again, since setting it to "" would leave it
            // present but empty.
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    std::string value_;
};

TEST(Folders, AppDataFolderFollowsXdgDataHomeOrHome) {
    EnvSaver xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* xdg; // null: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/data", "/home/u", "/srv/data"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"", "/home/u/", "/home/u/.local/share"},
        {"relative/path", "/home/u", "/home/u/.local/share"}, // relative values are invalid
    };
    for (const Case& c : cases) {
        // Names the expected path in a failure; three cases share one, so it does not single out
        // the row.
        SCOPED_TRACE(c.expected);
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        EXPECT_EQ(platform::app_data_folder(), c.expected);
    }
}

TEST(Folders, MakeFoldersCreatesEveryMissingParent) {
    TempFolder tmp;
    std::string deep = tmp.file("a/b/c");
    // Must run before make_folders, while a and a/b do not exist yet.
    EXPECT_FALSE(platform::make_folder(deep)); // parents missing
    EXPECT_TRUE(platform::make_folders(deep));
    EXPECT_TRUE(platform::is_folder(deep));
    EXPECT_TRUE(platform::make_folders(deep)); // already there
    write_bytes(tmp.file("plain"), "x");
    EXPECT_FALSE(platform::make_folder(tmp.file("plain"))); // a file is in the way
    // The refused call must also leave the file in place.
    EXPECT_TRUE(platform::is_regular_file(tmp.file("plain")));
    EXPECT_FALSE(platform::is_regular_file(deep));
}

TEST(Folders, ListFolderNamesFilesAndFolders) {
    TempFolder tmp;
    write_bytes(tmp.file("one.ves"), "1");
    platform::make_folder(tmp.file("sub"));
    std::vector<platform::FolderEntry> entries;
    ASSERT_TRUE(platform::list_folder(tmp.path, entries));
    // Sorting by name lets the checks below use fixed indexes whatever order the listing has.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    // Exactly two also means "." and ".." are not reported; the assert stops the test before a
    // short list is indexed.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "one.ves");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "sub");
    EXPECT_TRUE(entries[1].isFolder);
    std::vector<platform::FolderEntry> none;
    EXPECT_FALSE(platform::list_folder(tmp.file("missing"), none));
    EXPECT_TRUE(none.empty());
}

} // namespace
