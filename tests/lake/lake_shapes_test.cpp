// Every installed lake, loaded as a game loads it, has its start places on
// the ice and a shape of its own: the water masks of any two lakes, scaled
// to one size, differ in at least a quarter of the cells either has water
// in. The masks, shaded by depth, are kept side by side as lake_shapes.png
// in the build folder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../ui/png_writer.h"
#include "core/charset.h"
#include "core/folders.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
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

// The installed lakes by their UTF-8 names, each with its path as the game
// names it ("lakes\\" and the name in the game character set).
std::vector<std::pair<std::string, std::string>> installed_lakes() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : fs::directory_iterator(fs::path(PV2_GAME_DIR) / "lakes")) {
        if (entry.path().extension() != ".ves") continue;
        std::string path = "lakes\\" + entry.path().filename().string();
        charset_utf8_to_game(path.data(), false, false, nullptr);
        path.resize(std::strlen(path.c_str()));
        out.emplace_back(entry.path().stem().string(), path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The water of a lake's drawn ground, sample by sample.
struct WaterMask {
    explicit WaterMask(const LakeMap& m) : drawn((m.width() / 10 - 1) * 10) {
        for (int32_t j = 0; j < drawn; ++j)
            for (int32_t i = 0; i < drawn; ++i)
                if (m.isWaterSample(i, j)) {
                    cells.push_back({i, j});
                    i0 = std::min(i0, i), i1 = std::max(i1, i);
                    j0 = std::min(j0, j), j1 = std::max(j1, j);
                }
        for (int32_t k = 0; k < drawn; ++k) {
            edge[0] += m.isWaterSample(k, 1);
            edge[1] += m.isWaterSample(drawn - 1, k);
            edge[2] += m.isWaterSample(k, drawn - 1);
            edge[3] += m.isWaterSample(1, k);
        }
    }
    // Water samples in a row from (i, j) in steps (di, dj) until land.
    int32_t reach(const LakeMap& m, int32_t i, int32_t j, int di, int dj) const {
        int32_t n = 0;
        while (i >= 0 && j >= 0 && i < drawn && j < drawn && m.isWaterSample(i, j))
            i += di, j += dj, ++n;
        return n;
    }
    int32_t drawn;
    std::vector<std::pair<int32_t, int32_t>> cells;
    int32_t i0 = 1 << 20, i1 = -1, j0 = 1 << 20, j1 = -1;
    int32_t edge[4] = {}; // water along the top, right, bottom and left edges
};

// Shapes follow the names: a "-lahti" bay opens past one edge of the map to
// the open lake, Meri opens along one whole edge to the sea, the other
// waters (rivers apart, which run off the map) lie within their land;
// Pitkälampi ("long pond") is long, Kolmisoppi ("three coves") reaches out
// in three coves, to the north, east and south.
TEST_F(LakeShapesTest, ShapesFollowTheNames) {
    int bays = 0;
    for (const auto& [name, path] : installed_lakes()) {
        SCOPED_TRACE(name);
        lake lk(path.c_str(), nullptr, nullptr, nullptr, 30);
        ASSERT_NE(lk.map, nullptr);
        const WaterMask w(*lk.map);
        ASSERT_FALSE(w.cells.empty());
        int open = 0, openest = 0;
        for (int32_t e : w.edge) {
            open += e > 0;
            openest = std::max(openest, e);
        }
        const bool river =
            has(name, "joki") || has(name, "puro") || has(name, "koski") || has(name, "niva");
        if (name == "Meri") {
            EXPECT_EQ(open, 1);
            EXPECT_GE(openest, w.drawn * 6 / 10) << "the sea's open edge";
        } else if (has(name, "lahti")) {
            ++bays;
            EXPECT_EQ(open, 1);
            EXPECT_GE(openest, w.drawn / 4) << "the open lake beyond the edge";
        } else if (!river) {
            EXPECT_EQ(open, 0) << "water runs off the map";
        }
        if (name == "Pitkälampi") {
            const int32_t across = std::min(w.i1 - w.i0, w.j1 - w.j0) + 1,
                          along = std::max(w.i1 - w.i0, w.j1 - w.j0) + 1;
            EXPECT_GE(along, 3 * across) << along << " by " << across;
        }
        if (name == "Kolmisoppi") {
            const int32_t c = w.drawn / 2;
            EXPECT_GE(w.reach(*lk.map, c, c, 0, -1), w.drawn * 3 / 10) << "north cove";
            EXPECT_GE(w.reach(*lk.map, c, c, 1, 0), w.drawn * 3 / 10) << "east cove";
            EXPECT_GE(w.reach(*lk.map, c, c, 0, 1), w.drawn * 3 / 10) << "south cove";
            EXPECT_LT(w.reach(*lk.map, c, c, -1, 0), w.drawn / 4) << "no west cove";
        }
    }
    EXPECT_EQ(bays, 7);
}

// Every lake's description in every language states the deepest depth its
// water has: the Finnish "syvimmillään N metriä", the English "the deepest
// point N metres", and the Russian and Ukrainian texts no deeper number of
// metres than that one, and that one. The Finnish relative clauses take
// their comma and the English names the water a lake, pond, bay or river.
TEST_F(LakeShapesTest, EveryLakeTextStatesTheDepthOfItsWater) {
    const std::regex metres("([0-9]+(,[0-9]+)?)[ ]*\xD0\xBC\xD0\xB5\xD1\x82\xD1\x80");
    std::vector<std::string> finnishTexts;
    for (const auto& [name, path] : installed_lakes()) {
        SCOPED_TRACE(name);
        lake lk(path.c_str(), nullptr, nullptr, nullptr, 30);
        ASSERT_NE(lk.map, nullptr);
        const WaterMask w(*lk.map);
        int deepest = 0;
        for (const auto& [i, j] : w.cells)
            deepest =
                std::max(deepest, lk.depth_at(LAKE_BLOCK_SIZE * i + LAKE_BLOCK_SIZE / 2,
                                              LAKE_BLOCK_SIZE * j + LAKE_BLOCK_SIZE / 2, false));
        ASSERT_GT(deepest, 50);
        auto shown = [&](char point) {
            std::string m = std::to_string(deepest / 100);
            if (deepest % 100) m += point + std::to_string(deepest % 100 / 10);
            return m;
        };
        const std::string file = lakes_path(("/" + path.substr(6)).c_str());
        const std::string key = path.substr(6, path.size() - 6 - 4); // without ".ves"
        for (const char* block : {lake_block::STRINGS_FI, lake_block::STRINGS_EN}) {
            int status = -1;
            const std::vector<uint8_t> strings = lake_file_read_block(file.c_str(), block, &status);
            ASSERT_EQ(status, DATAFILE_OK) << block;
            size_t pos = 0;
            char text[LAKE_DESCRIPTION_SIZE];
            for (int k = 0; k < 3; ++k)
                lake_block_text(strings.data(), strings.size(), &pos, text, sizeof text);
            char* utf8 = charset_game_to_utf8(text);
            const std::string description = utf8;
            std::free(utf8);
            if (std::strcmp(block, lake_block::STRINGS_FI) == 0) {
                EXPECT_TRUE(has(description, ("syvimmillään " + shown(',') + " metriä").c_str()))
                    << description;
                for (const char* clause : {" joka ", " jonka ", " jossa "}) {
                    const size_t at = description.find(clause);
                    if (at != std::string::npos) EXPECT_EQ(description[at - 1], ',') << description;
                }
                finnishTexts.push_back(description);
            } else {
                EXPECT_TRUE(
                    has(description, ("the deepest point " + shown('.') + " metres").c_str()))
                    << description;
                const std::string first = description.substr(0, description.find('.'));
                EXPECT_FALSE(has(first, "water")) << description;
            }
        }
        for (int language : {LANG_RUSSIAN, LANG_UKRAINIAN}) {
            const BuiltinLakeTexts* row = builtin_lake_texts_lookup(language, key.c_str());
            ASSERT_NE(row, nullptr) << language;
            const std::string description = row->description;
            int stated = 0;
            for (auto m = std::sregex_iterator(description.begin(), description.end(), metres);
                 m != std::sregex_iterator(); ++m) {
                std::string number = (*m)[1];
                const size_t comma = number.find(',');
                int cm = 100 * std::atoi(number.c_str());
                if (comma != std::string::npos) cm += 10 * std::atoi(number.c_str() + comma + 1);
                stated = std::max(stated, cm);
            }
            EXPECT_EQ(stated, deepest) << language << ": " << description;
        }
    }
    // The descriptions tell the lakes apart: nearly every one is its own.
    std::sort(finnishTexts.begin(), finnishTexts.end());
    const auto distinct = std::unique(finnishTexts.begin(), finnishTexts.end());
    EXPECT_GE(distinct - finnishTexts.begin(), 42);
}

} // namespace
