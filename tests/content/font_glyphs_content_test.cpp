// The generated fonts' glyphs as the game loads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/sprite.h"

namespace {

struct Ink {
    const sprite& s;
    int32_t frame;
    bool at(int x, int y) const {
        if (x < 0 || y < 0 || x >= s.width || y >= s.height) return false;
        return s.pixels[static_cast<size_t>(frame) * s.width * s.height +
                        static_cast<size_t>(y) * s.width + x] == 255;
    }
};

} // namespace

// Temperatures are written "-6`C": in every font the '`' frame is a small
// ring in the upper half of the line (a degree sign), not an accent stroke.
TEST(FontGlyphs, TheTemperatureMarkIsADegreeRing) {
    for (const char* name : {"fnt.spr", "fnt_iso.spr", "fnt_w1.spr", "fnt_w2.spr", "fnt_large.spr",
                             "fnt_small.spr", "fnt_w5b.spr", "fnt_lg1.spr", "fnt_lg1b.spr"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(PV2_GAME_DIR) + "/gfx/spr/fonts/" + name;
        sprite glyphs(path.c_str(), false);
        ASSERT_GT(glyphs.frames, '`' - 32);
        const Ink ink{glyphs, '`' - 32};
        int x0 = glyphs.width, y0 = glyphs.height, x1 = -1, y1 = -1;
        for (int y = 0; y < glyphs.height; ++y)
            for (int x = 0; x < glyphs.width; ++x)
                if (ink.at(x, y)) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, x0);
        EXPECT_LT(y1, glyphs.height / 2 + 1);
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        EXPECT_LE(std::abs(w - h), 1);
        if (w < 4) continue; // the smallest fonts draw it as a dot or two
        // Round: ink on all four sides of a clear middle.
        const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        EXPECT_FALSE(ink.at(cx, cy) && ink.at(cx + (w % 2 == 0), cy + (h % 2 == 0)));
        EXPECT_TRUE(ink.at(x0, cy) || ink.at(x0, cy + 1));
        EXPECT_TRUE(ink.at(x1, cy) || ink.at(x1, cy + 1));
        EXPECT_TRUE(ink.at(cx, y0) || ink.at(cx + 1, y0));
        EXPECT_TRUE(ink.at(cx, y1) || ink.at(cx + 1, y1));
    }
}
