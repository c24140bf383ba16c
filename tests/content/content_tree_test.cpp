// The content tool is deterministic: a second run into an empty folder
// writes every file byte for byte as the build's installation has it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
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

} // namespace
