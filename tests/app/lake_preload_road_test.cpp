// "-load" on an installation of its own: the start screen checks the lakes,
// the preloading screen loads each lake in its eight variants in order with
// their status lines, Esc ends after the variant being loaded, and an empty
// lakes folder goes straight to the end screen. The program then quits.

#include <filesystem>
#include <sstream>

#include "menus/info/lake_preload_screen.h"
#include "program_road.h"

namespace {

namespace fs = std::filesystem;

class LakePreloadRoad : public ProgramRoad {
protected:
    void TearDown() override {
        ProgramRoad::TearDown();
        set_installation_folder(nullptr);
        content_path_cache_clear();
    }

    // The generated installation with only the named lakes in its lakes folder.
    void install_with_lakes(std::initializer_list<const char*> lakes) {
        const std::string install = home.path + "/install";
        fs::create_directories(install + "/lakes");
        for (const auto& entry : fs::directory_iterator(PV2_GAME_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name != "lakes") fs::create_symlink(entry.path(), install + "/" + name);
        }
        for (const char* lake : lakes)
            fs::copy_file(std::string(PV2_GAME_DIR) + "/lakes/" + lake, install + "/lakes/" + lake);
        set_installation_folder(install.c_str());
        content_path_cache_clear();
    }

    // Frames of "-load" from the start until the program quits (bounded);
    // Esc is pressed once the given number of variants were preloaded.
    void run_load(int escAfter = -1) {
        g_lakeCheckRun = 1;
        register_main_window_class();
        g_createWindowHook = create_main_window_hook;
        ASSERT_TRUE(app_init()) << read_file_bytes(home.logPath());
        bool pictured = false, escaped = false;
        for (int i = 0; i < 40000; ++i) {
            if (current() >= 0) seen.push_back(current());
            if (running(MENU_PRELOADING_LAKES) && !pictured) {
                frames(3);
                picture("lake_preload_64.png");
                pictured = true;
            }
            if (escAfter >= 0 && !escaped && static_cast<int>(preloaded().size()) >= escAfter) {
                key_queue_push(27, false);
                escaped = true;
            }
            const int result = app_frame();
            if (result == APP_FRAME_QUIT) return;
            ASSERT_EQ(result, APP_FRAME_GO_ON);
        }
        FAIL() << "the program did not end; at " << current();
    }

    // The status lines of the preloaded variants, in debug.log order.
    std::vector<std::string> preloaded() const {
        std::vector<std::string> lines;
        std::istringstream log(read_file_bytes(home.logPath()));
        std::string line;
        while (std::getline(log, line)) {
            const size_t at = line.find("Preloaded lake ");
            if (at == std::string::npos) continue;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line.substr(at));
        }
        return lines;
    }

    bool visited(int32_t id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }

    std::vector<int32_t> seen;
};

TEST(LakePreloadStatus, VariantsNameTheirNightPicturesAndSnow) {
    struct Case {
        int32_t lake, count, variant;
        bool closing;
        const char* line;
    } cases[] = {
        {0, 2, 0, false, "1/2  "},          {0, 2, 1, false, "1/2 Night "},
        {0, 2, 2, false, "1/2  No32Pcx"},   {0, 2, 3, false, "1/2 Night No32Pcx"},
        {1, 2, 4, false, "2/2   (snow)"},   {1, 2, 7, false, "2/2 Night No32Pcx (snow)"},
        {1, 2, 5, true, "2/2 (closing..)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        EXPECT_EQ(lake_preload_status(c.lake, c.count, c.variant, c.closing), c.line);
    }
}

TEST_F(LakePreloadRoad, TwoLakesLoadSixteenVariantsInOrderThenTheProgramEnds) {
    install_with_lakes({"Haapolahti.ves", "Mustalampi.ves"});
    run_load();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(visited(MENU_CHECK_LAKES));
    EXPECT_TRUE(visited(MENU_END_SCREEN));
    const std::vector<std::string> lines = preloaded();
    ASSERT_EQ(lines.size(), 16u);
    // The lake list is sorted by display name; each lake runs its eight
    // variants before the next begins.
    for (int lake = 0; lake < 2; ++lake)
        for (int v = 0; v < 8; ++v) {
            SCOPED_TRACE(lake * 8 + v);
            const std::string& line = lines[lake * 8 + v];
            EXPECT_EQ(line.substr(line.find(": ") + 2), lake_preload_status(lake, 2, v, false));
            EXPECT_EQ(line.substr(0, line.find(": ")),
                      lines[lake * 8].substr(0, lines[lake * 8].find(": ")));
        }
    EXPECT_NE(lines[0].substr(0, lines[0].find(": ")), lines[8].substr(0, lines[8].find(": ")));
    EXPECT_EQ(g_game, nullptr);
    EXPECT_EQ(g_lake, nullptr);
    EXPECT_EQ(g_lakeList.count, 0);
}

TEST_F(LakePreloadRoad, EscEndsAfterTheVariantBeingLoaded) {
    install_with_lakes({"Haapolahti.ves", "Mustalampi.ves"});
    run_load(2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(visited(MENU_END_SCREEN));
    EXPECT_EQ(preloaded().size(), 3u) << "the variant under way when Esc came is finished";
    EXPECT_EQ(g_game, nullptr);
}

TEST_F(LakePreloadRoad, NoLakesGoesToTheEndScreen) {
    install_with_lakes({});
    run_load();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(visited(MENU_PRELOADING_LAKES));
    EXPECT_TRUE(visited(MENU_END_SCREEN));
    EXPECT_TRUE(preloaded().empty());
}

} // namespace
