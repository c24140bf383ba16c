// The layer check over the source tree, and over a scratch copy of it into
// which single includes are added: upward ones must fail with the offending
// include printed, sideways and downward ones must pass.

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct CheckResult {
    int exitCode = -1;
    std::string output;
};

CheckResult run_layer_check(const std::string& srcFolder) {
    CheckResult result;
    std::string command = std::string(PV2_BINARY_DIR) + "/layer-check '" + srcFolder + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, n);
    int status = pclose(pipe);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

int line_count(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        ++count;
    return count;
}

class LayerCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/pv2_layers_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        fs::copy(fs::path(PV2_SOURCE_DIR) / "src", scratch_ / "src", fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    static fs::path scratch_;
};

fs::path LayerCheck::scratch_;

TEST_F(LayerCheck, TheSourceTreeKeepsItsLayers) {
    CheckResult result = run_layer_check(std::string(PV2_SOURCE_DIR) + "/src");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
}

TEST_F(LayerCheck, AnIncludeAddedToAScratchCopyIsJudgedByItsLayers) {
    struct Case {
        const char* file; // under src/, made when missing
        const char* include;
        const char* rule; // null: the include is allowed
    };
    const Case cases[] = {
        {"core/list.cpp", "render/font.h", "core includes only platform"},
        {"core/settings.cpp", "career/cup_standin.h", "core includes only platform"},
        {"core/game_clock.h", "../sound/sound_system.h", "core includes only platform"},
        {"platform/clock.cpp", "core/list.h", "platform includes no other folder"},
        {"render/font.cpp", "app/app_lifecycle.h", "only src/main.cpp includes app"},
        {"ui/menu_standin.h", "../app/input.h", "only src/main.cpp includes app"},
        {"core/list.cpp", "app/app_locks.h", "only src/main.cpp includes app"},
        {"lake/new_lake_part.cpp", "app/main_window.h", "only src/main.cpp includes app"},
        {"render/font.cpp", "ui/menu_standin.h", nullptr},
        {"lake/lake_standin.cpp", "render/font.h", nullptr},
        {"core/list.cpp", "platform/clock.h", nullptr},
        {"app/app_modes.cpp", "render/font.h", nullptr},
        {"main.cpp", "app/app_lifecycle.h", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " + " + c.include);
        const fs::path file = scratch_ / "src" / c.file;
        const bool existed = fs::exists(file);
        const std::string saved =
            existed ? std::string(std::istreambuf_iterator<char>(std::ifstream(file).rdbuf()), {})
                    : "";
        { std::ofstream(file, std::ios::app) << "#include \"" << c.include << "\"\n"; }
        const int line = line_count(file);

        CheckResult result = run_layer_check((scratch_ / "src").string());
        if (c.rule) {
            EXPECT_EQ(result.exitCode, 1) << result.output;
            const std::string expected = "src/" + std::string(c.file) + ":" + std::to_string(line) +
                                         ": #include \"" + c.include + "\": " + c.rule + "\n";
            EXPECT_EQ(result.output, expected);
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.output;
            EXPECT_EQ(result.output, "");
        }

        if (existed)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
        else
            fs::remove(file);
    }
}

TEST_F(LayerCheck, AFolderThatCannotBeReadIsAnError) {
    CheckResult result = run_layer_check((scratch_ / "no_such_folder").string());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("is not a folder"), std::string::npos);
}

} // namespace
