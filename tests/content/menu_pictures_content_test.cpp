// The menu backgrounds as the game reads them: a painted winter lake at
// each menu resolution, sky above and snow below, red cottages on the far
// shore and fishermen out on the ice, off the middle where the screens
// stand their own figures, dusk for the dark screens, and no flat
// single-colour shapes; the start picture carries the game's title. The
// 1280 start, pause and prize pictures are kept as
// build/menu_background_*.png for a look.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "../ui/png_writer.h"
#include "render/pcx.h"

namespace {

struct Size {
    const char* folder;
    int w, h;
};
const Size SIZES[] = {{"gfx/pic/menu", 640, 480},
                      {"gfx/pic/menu/1280x720", 1280, 720},
                      {"gfx/pic/menu/1920x1080", 1920, 1080}};
const char* const NAMES[] = {"alku",    "menu",   "name",    "load", "pause",     "loppu",
                             "results", "cupres", "records", "cup",  "challenge", "challenge2"};

bool is_dusk(const std::string& name) {
    return name == "pause" || name == "loppu";
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> index;
    uint8_t palette[256][3] = {};
    int r(int x, int y) const { return palette[index[static_cast<size_t>(y) * w + x]][0]; }
    int g(int x, int y) const { return palette[index[static_cast<size_t>(y) * w + x]][1]; }
    int b(int x, int y) const { return palette[index[static_cast<size_t>(y) * w + x]][2]; }
    double mean_light(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += (r(x, y) + g(x, y) + b(x, y)) / 3.0;
        return sum / ((x1 - x0) * (y1 - y0));
    }
};

bool load(const std::string& path, Picture* out) {
    pcx image;
    if (!image.load(path.c_str())) return false;
    out->w = image.width;
    out->h = image.height;
    out->index.resize(static_cast<size_t>(out->w) * out->h);
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x)
            out->index[static_cast<size_t>(y) * out->w + x] =
                image.pixels[static_cast<size_t>(y) * image.width + x];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            out->palette[i][c] = image.palette[i][c];
    return true;
}

void keep_png(const Picture& p, const std::string& file) {
    std::vector<uint8_t> rgb;
    rgb.reserve(p.index.size() * 3);
    for (uint8_t i : p.index)
        for (int c = 0; c < 3; ++c)
            rgb.push_back(p.palette[i][c]);
    EXPECT_TRUE(ui_test::write_png(ui_test::review_picture_path(file), p.w, p.h, rgb));
}

TEST(MenuPictures, EveryBackgroundIsAPaintedWinterLake) {
    for (const Size& s : SIZES) {
        for (const char* name : NAMES) {
            const std::string path =
                std::string(PV2_GAME_DIR) + "/" + s.folder + "/" + name + ".pcx";
            SCOPED_TRACE(path);
            Picture p;
            ASSERT_TRUE(load(path, &p));
            ASSERT_EQ(p.w, s.w);
            ASSERT_EQ(p.h, s.h);
            if (s.w == 1280 && (std::string(name) == "alku" || std::string(name) == "pause" ||
                                std::string(name) == "challenge2"))
                keep_png(p, std::string("menu_background_") + name + ".png");

            // Shading and texture everywhere: every 24 x 24 tile holds several
            // colours, so no shape is one flat colour.
            const int tile = 24 * s.h / 480;
            int flat = 0;
            for (int ty = 0; ty + tile <= p.h; ty += tile)
                for (int tx = 0; tx + tile <= p.w; tx += tile) {
                    std::set<uint8_t> seen;
                    for (int y = ty; y < ty + tile; ++y)
                        for (int x = tx; x < tx + tile; ++x)
                            seen.insert(p.index[static_cast<size_t>(y) * p.w + x]);
                    flat += seen.size() < 3;
                }
            EXPECT_EQ(flat, 0);

            // Sky above, lit snow on the lake below the far shore; the top of
            // the sky is blue, at dusk darker.
            const int mid0 = p.w / 4, mid1 = p.w * 3 / 4;
            const double top = p.mean_light(mid0, 0, mid1, p.h / 20);
            const double ice = p.mean_light(mid0, p.h * 80 / 100, mid1, p.h * 95 / 100);
            EXPECT_GT(ice, top);
            EXPECT_GT(ice, is_dusk(name) ? 150 : 200);
            if (is_dusk(name))
                EXPECT_LT(top, 90);
            else
                EXPECT_GT(top, 90);
            double blue = 0, red = 0;
            for (int x = mid0; x < mid1; ++x)
                blue += p.b(x, 2), red += p.r(x, 2);
            EXPECT_GT(blue, red * 1.3);

            // Red cottage walls along the far shore and dark fishermen out on
            // the ice, none in the middle of the picture, where the prize
            // screen stands its fisherman.
            int cottage = 0, fishermen = 0, middle = 0;
            for (int y = p.h * 40 / 100; y < p.h * 54 / 100; ++y)
                for (int x = 0; x < p.w; ++x)
                    cottage += p.r(x, y) > 100 && p.g(x, y) < 70 && p.b(x, y) < 70;
            for (int y = p.h * 54 / 100; y < p.h * 66 / 100; ++y)
                for (int x = p.w * 22 / 100; x < p.w * 82 / 100; ++x) {
                    const bool dark = p.r(x, y) + p.g(x, y) + p.b(x, y) < 250;
                    fishermen += dark;
                    middle += dark && x >= p.w * 38 / 100 && x < p.w * 62 / 100;
                }
            EXPECT_GT(cottage, s.w * s.h / 4000);
            EXPECT_GT(fishermen, s.w * s.h / 20000);
            EXPECT_EQ(middle, 0) << "a fisherman in the middle of the picture";

            // The title across the start picture's sky: white letters over
            // their dark shadow; the other skies carry no lettering.
            int letter = 0, shade = 0;
            for (int y = p.h * 6 / 100; y < p.h * 20 / 100; ++y)
                for (int x = p.w * 20 / 100; x < p.w * 80 / 100; ++x) {
                    const int sum = p.r(x, y) + p.g(x, y) + p.b(x, y);
                    letter += sum >= 735;
                    shade += sum < 200;
                }
            if (std::string(name) == "alku") {
                EXPECT_GT(letter, s.w * s.h / 1000) << "no title";
                EXPECT_GT(shade, s.w * s.h / 1500) << "no shadow under the title";
            } else if (!is_dusk(name)) {
                EXPECT_LT(shade, s.w * s.h / 4000) << "lettering in the sky";
            }
        }
    }
}

} // namespace
