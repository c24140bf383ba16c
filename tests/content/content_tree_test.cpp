// The content tool is deterministic: a second run into an empty folder
// writes every file byte for byte as the build's installation has it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ContentTree, SecondRunWritesTheSameBytes) {
    const fs::path tool = fs::path(PV2_BINARY_DIR) / "content_tool";
    ASSERT_TRUE(fs::exists(tool));
    const fs::path again = fs::temp_directory_path() / ("pv2_content_" + std::to_string(getpid()));
    fs::remove_all(again);
    const std::string command = "\"" + tool.string() + "\" \"" + again.string() + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), again);
        SCOPED_TRACE(relative.string());
        const std::string second = read_all(entry.path());
        EXPECT_FALSE(second.empty());
        EXPECT_EQ(read_all(fs::path(PV2_GAME_DIR) / relative), second);
        ++compared;
    }
    // Sounds, pictures, fonts, pointers, people, fishing and lake content.
    EXPECT_GT(compared, 900);
    fs::remove_all(again);
}

// Content names are matched ignoring case, so two files or folders whose
// paths differ only in case would be one name with two contents.
TEST(ContentTree, NoTwoPathsDifferOnlyInCase) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(PV2_GAME_DIR)) {
        const std::string path = fs::relative(entry.path(), PV2_GAME_DIR).string();
        std::string folded = path;
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto [it, fresh] = seen.emplace(folded, path);
        EXPECT_TRUE(fresh) << path << " and " << it->second;
    }
}

// The tool runs again over an installation that holds the program: the
// program keeps its execute bits and every content file is readable by all.
TEST(ContentTree, ARunKeepsTheProgramExecutableAndTheContentReadable) {
    const fs::path tool = fs::path(PV2_BINARY_DIR) / "content_tool";
    const fs::path root = fs::temp_directory_path() / ("pv2_perms_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path program = root / "provetrki2";
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const std::string command = "\"" + tool.string() + "\" \"" + root.string() + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(fs::status(program).permissions() & fs::perms::others_exec, fs::perms::none);
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(entry.status().permissions() & readable, readable);
    }
    fs::remove_all(root);
}

} // namespace
