// The ground pictures of a lake as the game reads them: the snow on land is
// told apart from the snow on the ice at a glance, brighter and whiter,
// the ice a step greyer and bluer; and the shore between them has a darker
// edge in the transition picture.
#include <gtest/gtest.h>

#include <string>

#include "render/pcx.h"

namespace {

struct Tone {
    double light = 0, blue = 0; // mean brightness, mean blue over red
};

Tone tone_of(const pcx& image, int y0, int y1) {
    Tone t;
    double n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x, ++n) {
            const uint8_t* c =
                image.palette[image.pixels[static_cast<size_t>(y) * image.width + x]];
            t.light += (c[0] + c[1] + c[2]) / 3.0;
            t.blue += c[2] - c[0];
        }
    t.light /= n;
    t.blue /= n;
    return t;
}

bool load(const char* relative, pcx* image) {
    return image->load((std::string(PV2_GAME_DIR) + "/gfx/txt/lake/" + relative).c_str()) &&
           image->width > 0 && image->height > 0;
}

TEST(LakeGround, LandSnowStandsApartFromTheIceWithAShoreEdgeBetween) {
    pcx land, ice, shore;
    ASSERT_TRUE(load("lumi1.pcx", &land));
    ASSERT_TRUE(load("jaa1.pcx", &ice));
    ASSERT_TRUE(load("penk_66.pcx", &shore));
    const Tone l = tone_of(land, 0, land.height), i = tone_of(ice, 0, ice.height);
    EXPECT_GT(l.light, i.light + 15) << "land " << l.light << ", ice " << i.light;
    EXPECT_GT(i.blue, l.blue + 10) << "ice blue " << i.blue << ", land blue " << l.blue;
    // The transition picture: ice above, land below, and round the middle
    // (where the border wavers) a band darker than either.
    const int h = shore.height;
    const Tone up = tone_of(shore, 0, h / 4), down = tone_of(shore, h * 3 / 4, h);
    const Tone edge = tone_of(shore, h / 2 - h / 32, h / 2 + h / 32);
    EXPECT_GT(down.light, up.light + 10);
    EXPECT_LT(edge.light, up.light - 15) << "no shore edge";
}

} // namespace
