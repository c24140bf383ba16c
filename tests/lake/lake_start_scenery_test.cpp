// What stands by the start places of every installed lake, loaded as a game
// loads it: every building stands wholly on land, never across the shore;
// the start areas differ from lake to lake (which buildings, how many, a
// pier or not); reed beds grow low at the water's edge and nowhere in a
// start place's clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/charset.h"
#include "lake/lake_map.h"
#include "lake_test_env.h"
#include "render/obj_3d.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kPier = 26, kReeds = 15;
const std::set<int32_t> kBuildings = {22, 23, 24, 25, 28, 29, 36, 48, 49, 55, 64};

std::vector<std::string> lake_paths() {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(fs::path(PV2_GAME_DIR) / "lakes"))
        if (entry.path().extension() == ".ves") {
            std::string path = "lakes\\" + entry.path().filename().string();
            charset_utf8_to_game(path.data(), false, false, nullptr);
            path.resize(std::strlen(path.c_str()));
            paths.push_back(path);
        }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<const objinfo*> placed(lake& lk) {
    std::vector<const objinfo*> all;
    for (LakeAreaLists& lists : lk.areaLists)
        for (int32_t i = 0; i < lists.placedObjects.count; ++i)
            all.push_back(static_cast<const objinfo*>(lists.placedObjects.itemAt(i)));
    return all;
}

int32_t model_height(lake& lk, int32_t kind) {
    int32_t height = 0, radius = 0;
    if (lk.models[kind].model) lk.models[kind].model->get_height_and_radius(&height, &radius);
    return height;
}

class LakeStartSceneryTest : public LakeTest {};

TEST_F(LakeStartSceneryTest, BuildingsStandOnLandAndStartAreasDifferFromLakeToLake) {
    const std::vector<std::string> paths = lake_paths();
    ASSERT_GE(paths.size(), 40u);
    std::map<std::string, int> looks; // start area look -> lakes whose first place has it
    int places = 0, withBuildings = 0, withPier = 0, reedBeds = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        lake lk(path.c_str(), nullptr, nullptr, nullptr, 30);
        ASSERT_NE(lk.map, nullptr);
        const std::vector<const objinfo*> objects = placed(lk);
        for (const objinfo* o : objects) {
            if (!kBuildings.count(o->kind)) continue;
            // The farthest corner of the model, whatever way it is turned.
            int32_t height = 0, radius = 0;
            ASSERT_NE(lk.models[o->kind].model, nullptr) << "kind " << o->kind;
            lk.models[o->kind].model->get_height_and_radius(&height, &radius);
            for (int k = 0; k <= 32; ++k) {
                const double a = 2 * M_PI * k / 32, r = k == 32 ? 0 : radius;
                const int32_t x = o->x + static_cast<int32_t>(std::cos(a) * r),
                              y = o->y + static_cast<int32_t>(std::sin(a) * r);
                ASSERT_FALSE(lk.is_water(x, y)) << "kind " << o->kind << " at " << o->x << ", "
                                                << o->y << " reaches the ice at " << x << ", " << y;
            }
        }
        for (int32_t p = 0; p < lk.startPlaceCount(); ++p) {
            LakePoint centre;
            ASSERT_TRUE(lk.start_area_centre(p, &centre));
            std::vector<int32_t> kinds;
            bool pier = false;
            for (const objinfo* o : objects)
                if (std::hypot(o->x - centre.x, o->y - centre.y) < 9500) {
                    if (kBuildings.count(o->kind)) kinds.push_back(o->kind);
                    pier |= o->kind == kPier;
                }
            std::sort(kinds.begin(), kinds.end());
            ++places;
            withBuildings += !kinds.empty();
            withPier += pier;
            if (p == 0) {
                std::string look = pier ? "pier" : "-";
                for (int32_t k : kinds)
                    look += " " + std::to_string(k);
                ++looks[look];
            }
        }
        for (const objinfo* o : objects) {
            if (o->kind != kReeds) continue;
            ++reedBeds;
            bool landNear = false;
            for (int k = 0; k < 8; ++k)
                landNear |= !lk.is_water(o->x + static_cast<int32_t>(500 * std::cos(k * M_PI / 4)),
                                         o->y + static_cast<int32_t>(500 * std::sin(k * M_PI / 4)));
            EXPECT_TRUE(landNear) << "reeds at " << o->x << ", " << o->y << " far from the shore";
            for (const StartArea& a : lk.startAreas) {
                if (a.kind != START_AREA_CLEARING) continue;
                EXPECT_FALSE(o->x > a.x0 && o->x < a.x1 && o->y > a.y0 && o->y < a.y1)
                    << "reeds in the clearing of start place " << int(a.id);
            }
        }
        // Reeds stand well under the eaves of a sauna and far under a tree.
        EXPECT_LT(3 * model_height(lk, kReeds), 2 * model_height(lk, 23));
        EXPECT_LT(4 * model_height(lk, kReeds), model_height(lk, 2));
    }
    // Nearly every start place has a building in view; some have a pier,
    // others none; no one look is shared by more than a fifth of the lakes.
    EXPECT_GE(10 * withBuildings, 9 * places) << withBuildings << " of " << places;
    EXPECT_GE(withPier, places / 5) << withPier << " of " << places;
    EXPECT_LE(withPier, places * 4 / 5) << withPier << " of " << places;
    EXPECT_GT(reedBeds, 0);
    for (const auto& [look, lakes] : looks)
        EXPECT_LE(5 * lakes, static_cast<int>(paths.size())) << "\"" << look << "\" at " << lakes;
    EXPECT_GE(looks.size(), paths.size() / 3);
}

} // namespace
