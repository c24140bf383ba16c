// Every installed lake's map, loaded and drawn as the lake list's preview
// draws it, at one scale of the lake's ground, side by side on one screen:
// the maps show the lakes' relative size, and the water drawn tells the sea
// from the big lakes and the big lakes from the ponds. The screen is kept as
// lake_map_montage.png under the build folder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../icewin/png_writer.h"
#include "../render/surface_test_util.h"
#include "core/charset.h"
#include "core/folders.h"
#include "lake/lake_file.h"
#include "menus/frontend/lake_select.h"
#include "render/render_state.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

using namespace surface_test;

namespace fs = std::filesystem;

class LakeMapMontage : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        g_settings->Resolution = 5; // 1920 x 1080
        g_settings->screenWidth = kWidth;
        g_settings->screenHeight = kHeight;
        open_gl();
        g_settings->screenWidth = kWidth;
        g_settings->screenHeight = kHeight;
    }
    static constexpr int32_t kWidth = 1920, kHeight = 1080;
};

struct Placed {
    std::string name;
    TextureWrapper* map = nullptr;
    int32_t ground = 0; // the lake's ground, lake units across
    int32_t x = 0, y = 0, side = 0;
};

bool water_pixel(uint16_t p) {
    const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    return b > r + 30 && b > g + 10;
}

TEST_F(LakeMapMontage, EveryLakeMapAtItsRelativeSize) {
    std::vector<Placed> lakes;
    for (const auto& entry : fs::directory_iterator(fs::path(PV2_GAME_DIR) / "lakes")) {
        if (entry.path().extension() != ".ves") continue;
        Placed p;
        p.name = entry.path().stem().string();
        std::string file = "/" + entry.path().filename().string();
        charset_utf8_to_game(file.data(), false, false, nullptr);
        file.resize(std::strlen(file.c_str()));
        const std::string path = lakes_path(file.c_str());
        VisualMapInfo info;
        ASSERT_TRUE(lake_file_visual_map_info(path.c_str(), &info)) << p.name;
        p.ground = info.worldXMax - info.worldXMin;
        p.map = menu_load_lake_preview(path.c_str(), "VISUAL_MAP");
        ASSERT_NE(p.map, nullptr) << p.name;
        lakes.push_back(p);
    }
    ASSERT_EQ(lakes.size(), 46u);
    std::sort(lakes.begin(), lakes.end(), [](const Placed& a, const Placed& b) {
        return a.ground != b.ground ? a.ground > b.ground : a.name < b.name;
    });
    // One scale for all: the largest ground 420 pixels across; rows from the
    // left, the largest first.
    const double scale = 420.0 / lakes.front().ground;
    int32_t x = 4, y = 4, rowHeight = 0;
    for (Placed& p : lakes) {
        p.side = static_cast<int32_t>(p.ground * scale + 0.5);
        if (x + p.side > kWidth - 4) {
            x = 4;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += p.side + 4;
        rowHeight = std::max(rowHeight, p.side);
    }
    ASSERT_LE(y + rowHeight, kHeight) << "the montage does not fit the screen";

    set_viewport(0, 0, kWidth, kHeight);
    clear_to(0x303030);
    g_d3dDevice->BeginScene();
    g_inScene = 1;
    for (const Placed& p : lakes)
        p.map->draw(0, 0, p.map->width(), p.map->height(), p.x, p.y, p.side, p.side);
    g_inScene = 0;
    g_d3dDevice->EndScene();
    int32_t w = 0;
    const Pixels16 screen = back_buffer(&w);
    ASSERT_EQ(w, kWidth);
    EXPECT_TRUE(png_test::write_png565(ui_test::review_picture_path("lake_map_montage.png"), screen,
                                       w, static_cast<int32_t>(screen.size()) / w));

    // The water each map shows, in montage pixels: a measure of the lake's
    // true size.
    std::map<std::string, int32_t> water;
    for (const Placed& p : lakes) {
        int32_t n = 0;
        for (int32_t v = p.y; v < p.y + p.side; ++v)
            for (int32_t u = p.x; u < p.x + p.side; ++u)
                n += water_pixel(screen[static_cast<size_t>(v) * w + u]);
        water[p.name] = n;
        EXPECT_GT(n, 0) << p.name << " shows no water";
        SurfaceHandler::release(p.map);
    }
    // The sea is far the widest water; the big lakes are larger than any
    // pond; the ponds differ in size, the largest more than twice the
    // smallest; Pieni Särkinen ("small") is smaller than the Iso- ("big") lakes.
    const char* const ponds[] = {"Lehmilampi",  "Metsälampi",  "Mustalampi",  "Pitkälampi",
                                 "Pohjalampi",  "Surrinlampi", "Taivallampi", "Telkänlampi",
                                 "Venäinlampi", "Viitalampi"};
    int32_t pondMin = 1 << 30, pondMax = 0;
    for (const char* pond : ponds) {
        ASSERT_EQ(water.count(pond), 1u) << pond;
        pondMin = std::min(pondMin, water[pond]);
        pondMax = std::max(pondMax, water[pond]);
    }
    EXPECT_GT(pondMax, 2 * pondMin);
    for (const char* big : {"Iso-Ruuhijärvi", "Iso-Söimi", "Saarijärvi", "Ullavanjärvi"}) {
        EXPECT_GT(water[big], pondMax) << big;
        EXPECT_GT(water[big], 2 * water["Pieni Särkinen"]) << big;
        EXPECT_GT(water["Meri"], 4 * water[big]) << big;
    }
}

} // namespace
