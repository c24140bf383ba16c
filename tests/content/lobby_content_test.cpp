// The pictures of the network lobby screens are installed: the records
// banner of the waiting screen for narrow and wide screens, one frame each
// and the wide one larger, the backgrounds of the entry, join, waiting and
// loading screens in the three menu sizes, and the scroll arrows of the
// lobby tables' style.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/file_utils.h"
#include "core/folders.h"
#include "render/sprite.h"

namespace {

class LobbyContent : public ::testing::Test {
protected:
    void SetUp() override { set_installation_folder(PV2_GAME_DIR); }
    void TearDown() override { set_installation_folder(nullptr); }
    static bool installed(const std::string& path) {
        const std::string resolved = resolve_content_path(path.c_str());
        std::error_code ec;
        return std::filesystem::is_regular_file(resolved, ec) &&
               std::filesystem::file_size(resolved, ec) > 0;
    }
};

TEST_F(LobbyContent, TheRecordsBannerHasOneFrameAndAWideSize) {
    sprite narrow, wide;
    ASSERT_EQ(narrow.load(resolve_content_path("gfx\\spr/HostTop0.spr").c_str(), false), 0);
    ASSERT_EQ(wide.load(resolve_content_path("gfx\\spr/HostTop1.spr").c_str(), false), 0);
    EXPECT_EQ(narrow.frames, 1);
    EXPECT_EQ(wide.frames, 1);
    EXPECT_GT(wide.width, narrow.width);
    EXPECT_GT(wide.height, narrow.height);
    EXPECT_GT(narrow.width, narrow.height) << "a banner lies on its side";
}

TEST_F(LobbyContent, EveryBackgroundAndArrowTheLobbyLoadsIsInstalled) {
    for (const char* folder :
         {"gfx\\pic/menu/", "gfx\\pic/menu/1280x720/", "gfx\\pic/menu/1920x1080/"})
        for (const char* picture : {"menu", "name", "ice", "load"})
            EXPECT_TRUE(installed(std::string(folder) + picture + ".pcx")) << folder << picture;
    for (const char* arrow : {"g_up_a", "g_up_d", "g_down_a", "g_down_d"})
        EXPECT_TRUE(installed(std::string("gfx\\spr/scroll/") + arrow + ".spr")) << arrow;
}

} // namespace
