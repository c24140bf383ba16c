// Every installed lake, loaded as a game loads it, has its start places on
// the ice and a shape of its own: the water masks of any two lakes, scaled
// to one size, differ in at least a quarter of the cells either has water
// in. The masks, shaded by depth, are kept side by side as lake_shapes.png
// in the build folder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../ui/png_writer.h"
#include "core/charset.h"
#include "lake/lake_map.h"
#include "lake_test_env.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCells = 64;

struct LakeShape {
    std::string name;
    std::vector<uint8_t> water; // kCells x kCells, 1 water
    std::vector<int> depth;     // centimetres, 0 on land
};

class LakeShapesTest : public LakeTest {};

TEST_F(LakeShapesTest, EveryLakeHasItsStartPlacesOnIceAndAShapeOfItsOwn) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(PV2_GAME_DIR) / "lakes"))
        if (entry.path().extension() == ".ves") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 46u);

    std::vector<LakeShape> shapes;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        std::string path = "lakes\\" + name;
        charset_utf8_to_game(path.data(), false, false, nullptr);
        path.resize(std::strlen(path.c_str()));
        lake lk(path.c_str(), nullptr, nullptr, nullptr, 30);
        ASSERT_NE(lk.map, nullptr);

        // Start places (not their clearings) lie on the ice: the centre and
        // most of the area.
        ASSERT_GE(lk.startPlaceCount(), 2);
        for (const StartArea& a : lk.startAreas) {
            if (a.kind == START_AREA_CLEARING) continue;
            EXPECT_TRUE(lk.is_water((a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2))
                << "start area " << int(a.id);
            int wet = 0, all = 0;
            for (int32_t y = a.y0; y < a.y1; y += LAKE_BLOCK_SIZE / 2)
                for (int32_t x = a.x0; x < a.x1; x += LAKE_BLOCK_SIZE / 2, ++all)
                    wet += lk.is_water(x, y) ? 1 : 0;
            EXPECT_GE(2 * wet, all) << "start area " << int(a.id) << " mostly on land";
        }

        // The drawn part of the map (all but the last area column and row).
        const int32_t drawn = (lk.map->width() / 10 - 1) * 10 + 1;
        LakeShape shape{name, std::vector<uint8_t>(kCells * kCells),
                        std::vector<int>(kCells * kCells)};
        for (int v = 0; v < kCells; ++v)
            for (int u = 0; u < kCells; ++u) {
                const int32_t x = (2 * u + 1) * drawn * LAKE_BLOCK_SIZE / (2 * kCells),
                              y = (2 * v + 1) * drawn * LAKE_BLOCK_SIZE / (2 * kCells);
                const bool wet = lk.is_water(x, y);
                shape.water[v * kCells + u] = wet;
                shape.depth[v * kCells + u] = wet ? lk.depth_at(x, y, false) : 0;
            }
        shapes.push_back(std::move(shape));
    }

    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            int differ = 0, either = 0;
            for (int k = 0; k < kCells * kCells; ++k) {
                differ += shapes[a].water[k] != shapes[b].water[k];
                either += shapes[a].water[k] || shapes[b].water[k];
            }
            EXPECT_GE(4 * differ, either) << shapes[a].name << " and " << shapes[b].name
                                          << " differ in " << differ << " of " << either;
        }

    // Side by side, 8 to a row, deeper water darker.
    const int columns = 8, rows = (static_cast<int>(shapes.size()) + columns - 1) / columns;
    const int cell = kCells * 2 + 4, width = columns * cell, height = rows * cell;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 40);
    for (size_t s = 0; s < shapes.size(); ++s) {
        const int ox = static_cast<int>(s % columns) * cell + 2,
                  oy = static_cast<int>(s / columns) * cell + 2;
        for (int y = 0; y < 2 * kCells; ++y)
            for (int x = 0; x < 2 * kCells; ++x) {
                const int k = (y / 2) * kCells + x / 2;
                const int d = std::min(shapes[s].depth[k], 1500);
                const uint8_t c[3] = {
                    shapes[s].water[k] ? static_cast<uint8_t>(150 - d / 12) : uint8_t{70},
                    shapes[s].water[k] ? static_cast<uint8_t>(200 - d / 10) : uint8_t{120},
                    shapes[s].water[k] ? static_cast<uint8_t>(240 - d / 15) : uint8_t{60}};
                std::memcpy(&rgb[(static_cast<size_t>(oy + y) * width + ox + x) * 3], c, 3);
            }
    }
    EXPECT_TRUE(
        ui_test::write_png(ui_test::review_picture_path("lake_shapes.png"), width, height, rgb));
}

// A river's current cuts its banks: in its bends the outer bank stands steep
// from the water over deep water, the inner bank lies low beside shallows.
TEST_F(LakeShapesTest, RiversHaveSteepCutBanksOverDeepWaterAndLowInnerBanks) {
    int rivers = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(PV2_GAME_DIR) / "lakes")) {
        const std::string name = entry.path().filename().string();
        if (name.find("joki") == std::string::npos && name.find("puro") == std::string::npos)
            continue;
        SCOPED_TRACE(name);
        ++rivers;
        lake lk(("lakes\\" + name).c_str(), nullptr, nullptr, nullptr, 30);
        ASSERT_NE(lk.map, nullptr);
        const LakeMap& m = *lk.map;
        const int32_t drawn = (m.width() / 10 - 1) * 10;
        // Land samples at the water's edge by their height, and the depth
        // of the water beside them.
        double highDepth = 0, lowDepth = 0;
        int high = 0, low = 0;
        for (int32_t j = 1; j < drawn; ++j)
            for (int32_t i = 1; i < drawn; ++i) {
                if (m.isWaterSample(i, j)) continue;
                const int32_t nb[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
                int depth = 0;
                for (const auto& b : nb)
                    if (m.isWaterSample(b[0], b[1]))
                        depth = std::max(depth, m.sampleDepthIndex(b[0], b[1]));
                if (depth == 0) continue;
                const int level = m.sampleLandHeight(i, j) / LAKE_LEVEL_HEIGHT;
                if (level >= 3) highDepth += depth, ++high;
                if (level == 0) lowDepth += depth, ++low;
            }
        EXPECT_GE(high, 5) << "no steep bank at the water";
        EXPECT_GE(low, 5) << "no low bank at the water";
        if (high > 0 && low > 0) EXPECT_GT(highDepth / high, lowDepth / low + 1.0);
    }
    EXPECT_EQ(rivers, 4);
}

} // namespace
