// The tackle panels' and the depth bar's sprites: every name the panels and
// the bar load, with the frame counts they use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_utils.h"
#include "core/folders.h"
#include "render/sprite.h"

namespace {

// The installation folder is set once for the suite and cleared after its last test, so the tests
// can resolve content paths without any setup of their own.
class TackleContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_installation_folder(PV2_GAME_DIR); }
    static void TearDownTestSuite() { set_installation_folder(nullptr); }

    // Loads the sprite; its frame count, or -1 when it does not load.
    static int frames_of(const std::string& path) {
        sprite s;
        // No caller expects -1, so a file that is missing or does not load fails the comparison in
        // expect_frames and needs no check of its own.
        if (s.load(resolve_content_path(path.c_str()).c_str(), false) != 0) return -1;
        return s.frames;
    }
    // Uses EXPECT rather than ASSERT, so one run names every bad path and not just the first.
    static void expect_frames(const std::vector<std::string>& paths, int frames) {
        for (const std::string& p : paths)
            EXPECT_EQ(frames_of(p), frames) << p;
    }
};

TEST_F(TackleContent, BaitAndRodPanelsHaveTheirBackgroundsAndButtonsInEveryState) {
    std::vector<std::string> one = {"gfx\\spr/baits/bg/bg11.spr", "gfx\\spr/rods/bg/bg11.spr"};
    for (const char* folder : {"gfx\\spr/baits/buttons/", "gfx\\spr/rods/buttons/"})
        for (const char* state : {"n", "a", "d"})
            one.push_back(std::string(folder) + "x" + state + ".spr");
    // Bait buttons have a fourth state, "p", which the rod buttons further down do not have:
    // b1n.spr to b10d.spr, 40 files.
    for (int n = 1; n <= 10; ++n)
        for (const char* state : {"n", "a", "p", "d"})
            one.push_back("gfx\\spr/baits/buttons/b" + std::to_string(n) + state + ".spr");
    for (int n = 1; n <= 4; ++n)
        for (const char* state : {"n", "a", "d"})
            one.push_back("gfx\\spr/rods/buttons/b" + std::to_string(n) + state + ".spr");
    expect_frames(one, 1);
    // Two backgrounds, 2 folders x 3 states, 10 x 4 bait buttons and 4 x 3 rod buttons make 60.
    // The sum guards the loops: a shortened range would otherwise pass by checking fewer files.
    EXPECT_EQ(one.size(), 2u + 6u + 40u + 12u);
}

TEST_F(TackleContent, LurePanelHasTabsBackgroundsAndEveryLureOnEveryRod) {
    std::vector<std::string> one;
    // Each t adds one tab and two backgrounds, 9 paths in all; t = 2 with side = 1 gives bg21.spr.
    for (int t = 1; t <= 3; ++t) {
        one.push_back("gfx\\spr/lures/tab/c" + std::to_string(t) + "dark.spr");
        for (int side = 1; side <= 2; ++side)
            one.push_back("gfx\\spr/lures/bg/bg" + std::to_string(t) + std::to_string(side) +
                          ".spr");
    }
    for (const char* state : {"n", "a", "d"})
        one.push_back(std::string("gfx\\spr/lures/tab/x") + state + ".spr");
    for (const char* letter : {"p", "t", "s"})
        for (int j = 1; j <= 16; ++j)
            for (const char* state : {"n", "a", "d"}) {
                // For "p", 7 and "a" the stem is p7a, which names buttons/p7a.spr and then
                // rod/p7ar0.spr to rod/p7ar3.spr. The rod suffix counts from 0, unlike the rod
                // panel's buttons, which count from 1.
                const std::string stem = std::string(letter) + std::to_string(j) + state;
                one.push_back("gfx\\spr/lures/buttons/" + stem + ".spr");
                for (int rod = 0; rod < 4; ++rod)
                    one.push_back("gfx\\spr/lures/buttons/rod/" + stem + "r" + std::to_string(rod) +
                                  ".spr");
            }
    expect_frames(one, 1);
    // 3 letters x 16 numbers are the 48; with 3 states and 5 files for each stem they give 720,
    // and 732 with the tabs and backgrounds.
    EXPECT_EQ(one.size(), 9u + 3u + 48u * 3u * 5u);
}

TEST_F(TackleContent, DepthBarHasSevenScalesForBothScreenClassesAndThreeStateButtons) {
    expect_frames({"gfx\\spr/depthbar/d_base.spr", "gfx\\spr/depthbar/d_base2.spr"}, 7);
    expect_frames({"gfx\\spr/depthbar/d_up.spr", "gfx\\spr/depthbar/d_down.spr"}, 3);
    expect_frames({"gfx\\spr/depthbar/d_lure.spr"}, 1);
    // The scale pictures hold the longest scale of their screen class.
    sprite narrow, wide, up;
    // ASSERT, because the sizes compared below mean nothing for a sprite that did not load.
    ASSERT_EQ(narrow.load(resolve_content_path("gfx\\spr/depthbar/d_base.spr").c_str(), false), 0);
    // Built onto sheets as the game loads it.
    ASSERT_EQ(wide.load(resolve_content_path("gfx\\spr/depthbar/d_base2.spr").c_str(), true), 0);
    ASSERT_EQ(up.load(resolve_content_path("gfx\\spr/depthbar/d_up.spr").c_str(), false), 0);
    EXPECT_GE(narrow.height, 375);
    EXPECT_GE(wide.height, 540);
    // Both bases are held to the width of the same button, so one set of buttons lines up with
    // either.
    EXPECT_EQ(narrow.width, up.width);
    EXPECT_EQ(wide.width, up.width);
}

// The prize sheets of the equipment and results screens: every frame the
// screens index is there, and the frames of one sheet differ, so frame n + 1
// shows lure n and not a copy of its neighbour.
TEST_F(TackleContent, PrizeSheetsHoldOneDistinctFramePerLureBaitRodAndDrill) {
    const struct {
        const char* stem;
        int frames;
        // True for the sheets that also come with a "_dis" file.
        bool disabled;
    } sheets[] = {{"lur0", 16, false}, {"lur1", 16, false}, {"lur2", 16, false},
                  {"h_rod", 4, true},  {"bait", 11, false}, {"drill", 2, true}};
    int count = 0;
    for (const auto& s : sheets)
        for (const char* tail : {"", "_act", "_dis"}) {
            // The std::string makes this a comparison of text; two bare char pointers would
            // compare addresses.
            if (std::string(tail) == "_dis" && !s.disabled) continue;
            const std::string path = std::string("gfx\\spr/prize/") + s.stem + tail + ".spr";
            sprite sheet;
            ASSERT_EQ(sheet.load(resolve_content_path(path.c_str()).c_str(), false), 0) << path;
            ++count;
            EXPECT_EQ(sheet.frames, s.frames) << path;
            const size_t frameBytes = static_cast<size_t>(sheet.frameBytes);
            // Compares each frame with the one before it as byte ranges of pixels: for f = 1,
            // bytes 0 to frameBytes - 1 against the next frameBytes. A sheet of 2 frames gets one
            // comparison.
            for (int f = 1; f < sheet.frames; ++f)
                EXPECT_NE(std::vector<uint8_t>(sheet.pixels.begin() + frameBytes * (f - 1),
                                               sheet.pixels.begin() + frameBytes * f),
                          std::vector<uint8_t>(sheet.pixels.begin() + frameBytes * f,
                                               sheet.pixels.begin() + frameBytes * (f + 1)))
                    << path << " frames " << f << " and " << f + 1;
        }
    // Four sheets with 2 files and two sheets with 3 files: 8 + 6.
    EXPECT_EQ(count, 14);
}

} // namespace
