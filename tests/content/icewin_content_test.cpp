// The ice around the hole looks like snowy ice: every ice picture of the
// hole view has grain and shades in its ice, not one flat colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/file_utils.h"
#include "core/folders.h"
#include "render/pcx.h"
#include "render/sprite.h"

namespace {

struct IceSpread {
    int colours = 0;     // distinct colours in the window
    double spread = 0.0; // standard deviation of the brightness
    bool loaded = false;
};

// The colours of a w x h window at (x0, y0) of the picture at path.
IceSpread ice_spread(const std::string& path, int x0, int y0, int w, int h) {
    IceSpread out;
    pcx picture;
    if (!picture.load_converted(resolve_content_path(path.c_str()).c_str(), 0, true)) return out;
    if (picture.width < x0 + w || picture.height < y0 + h) return out;
    out.loaded = true;
    std::set<uint32_t> seen;
    double sum = 0, squares = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = picture.get_data(x, y);
            seen.insert(c);
            // Brightness from red (5 bits, doubled) and green (6 bits).
            const double g = ((c >> 11) & 31) * 2 + ((c >> 5) & 63);
            sum += g;
            squares += g * g;
        }
    const double n = static_cast<double>(w) * h;
    out.colours = static_cast<int>(seen.size());
    out.spread = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    return out;
}

class IceWinContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_installation_folder(PV2_GAME_DIR); }
    static void TearDownTestSuite() { set_installation_folder(nullptr); }
};

TEST_F(IceWinContent, IceAroundTheHoleHasGrainAndShadesNotOneFlatColour) {
    struct Case {
        std::string path;
        int x, y; // a 40 x 40 window of ice well away from the hole
    };
    std::vector<Case> cases;
    for (const char* cls : {"hires/", "hd/"})
        for (const char* kind : {"normal_", "slippery_"})
            for (const char* inch : {"4", "6"})
                cases.push_back(
                    {std::string("gfx\\pic/icewin/") + cls + "innerb_" + kind + inch + ".pcx", 20,
                     470});
    for (const char* folder : {"", "6inch/", "mirror/", "6inch/mirror/"})
        cases.push_back({std::string("gfx\\pic/icewin/") + folder + "inner3.pcx", 10, 130});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const IceSpread s = ice_spread(c.path, c.x, c.y, 40, 40);
        ASSERT_TRUE(s.loaded);
        EXPECT_GE(s.colours, 4);
        EXPECT_GT(s.spread, 0.4);
    }
}

// The HUD's wind pictures as the info pane picks them, frame = the wind
// direction and 8 for no wind: the eight directions are arrows through the
// picture's middle, the calm one a ring round an empty middle.
TEST(HudContent, TheWindPicturesAreEightArrowsAndThenTheCalmRing) {
    set_installation_folder(PV2_GAME_DIR);
    sprite winds;
    ASSERT_EQ(winds.load(resolve_content_path("gfx\\spr/bar24/winds.spr").c_str(), false), 0);
    set_installation_folder(nullptr);
    ASSERT_EQ(winds.frames, 9);
    ASSERT_EQ(winds.bytesPerPixel, 1);
    const int32_t w = winds.width, h = winds.height;
    ASSERT_EQ(winds.pixels.size(), static_cast<size_t>(9 * w * h));
    auto inked = [&](int32_t frame, int32_t x, int32_t y) {
        return winds.pixels[static_cast<size_t>((frame * h + y) * w + x)] != winds.transparentValue;
    };
    for (int32_t f = 0; f < 8; ++f)
        EXPECT_TRUE(inked(f, w / 2, h / 2)) << "direction " << f << " is an arrow";
    EXPECT_FALSE(inked(8, w / 2, h / 2)) << "the calm ring is empty in the middle";
    EXPECT_TRUE(inked(8, w / 2, h / 2 - 8) || inked(8, w / 2, h / 2 - 7)) << "the ring";
}

} // namespace
