// What is shown of a human beside its figure: the ground ring, the marker
// over it, the caught fish and its size; and which figure files it loads (a
// missing add-on figure, the copies a network client got from the host).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/file_utils.h"
#include "lake/fish_species.h"
#include "netplay/game_client.h"
#include "people_env.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"

namespace {

class HumanDisplayTest : public PeopleTest {};

TEST_F(HumanDisplayTest, TheGroundRingIsAFlatTexturedHalfSeenRing) {
    human* h = person(3000, 3000);
    h->create_ground_ring();
    obj_3d* ring = h->ringModel;
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->faceCount, 60);
    EXPECT_EQ(ring->textureSlotCount, 1);
    EXPECT_EQ(ring->renderMode, OBJ_RENDER_BLENDED);
    EXPECT_FLOAT_EQ(ring->lightAlpha, 0.5f);
    EXPECT_DOUBLE_EQ(ring->diffuseLevel, 0.9);
    EXPECT_DOUBLE_EQ(ring->ambientLevel, 0.1);
    // Every corner lies flat on one of the two radii.
    for (int32_t f = 0; f < ring->faceCount; ++f)
        for (int k = 0; k < 3; ++k) {
            const obj_vertex& v = ring->vertices[ring->faces[f].corner[k]];
            EXPECT_EQ(v.y, 0);
            const double r = std::hypot(v.x, v.z);
            EXPECT_TRUE(std::fabs(r - 220) < 1.5 || std::fabs(r - 300) < 1.5) << r;
        }
    EXPECT_GE(h->ringHandle, 0);
    const int32_t handle = h->ringHandle;
    h->create_ground_ring(); // built and registered once
    EXPECT_EQ(h->ringModel, ring);
    EXPECT_EQ(h->ringHandle, handle);
}

TEST_F(HumanDisplayTest, TheMarkerIsOutlinedByItsSevenPointPairs) {
    human* h = person(3000, 3000);
    h->show_marker(true);
    obj_3d* mark = h->markerModel;
    ASSERT_NE(mark, nullptr);
    ASSERT_GE(mark->vertexCount, 7);
    const int32_t pairs[7][2] = {{0, 2}, {2, 5}, {5, 4}, {4, 1}, {1, 3}, {3, 6}, {6, 0}};
    const int32_t fromFile = mark->lineSegmentCount - 7;
    ASSERT_GE(fromFile, 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(mark->lineSegments[fromFile + i].a, pairs[i][0]);
        EXPECT_EQ(mark->lineSegments[fromFile + i].b, pairs[i][1]);
    }
    EXPECT_FLOAT_EQ(mark->scaleX, 0.6f);
    EXPECT_GE(h->markerHandle, 0);
    h->show_marker(false);
    EXPECT_EQ(h->markerHandle, -1);
    h->show_marker(true); // the same model again, its pairs not doubled
    EXPECT_EQ(h->markerModel, mark);
    EXPECT_EQ(mark->lineSegmentCount, fromFile + 7);
}

TEST_F(HumanDisplayTest, AddOnFiguresPlayThePlainFiguresMoves) {
    for (int32_t k = 1; k <= 47; ++k) {
        char name[40];
        std::snprintf(name, sizeof name, "gfx\\3ds/human_add_%02d.3ds", k);
        EXPECT_TRUE(file_exists(name)) << name;
    }
    struct Case {
        int32_t type;
        const char* script;
    } cases[] = {{140, "gfx\\3ds/human_add_01.3ds"},
                 {2000, "gfx\\3ds/human_add_47.3ds"},
                 {100, "gfx\\3ds/human.3ds"},
                 {75, "gfx\\3ds/human2.3ds"}};
    human* plain = person(3000, 3000, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        human* h = person(3500, 3000, c.type);
        ASSERT_NE(h->model, nullptr);
        EXPECT_STREQ(h->model->scriptName, c.script);
        ASSERT_EQ(h->move_count(), plain->move_count());
        EXPECT_EQ(h->model->partCount, plain->model->partCount);
        EXPECT_EQ(h->model->moves->length[24], plain->model->moves->length[24]);
    }
}

// A client that holds copies of some files from the host.
class DownloadingClient : public GameClient {
public:
    const char* findDownloadedFile(const char* name) override {
        ++asked[name];
        auto it = copies.find(name);
        return it == copies.end() ? nullptr : it->second.c_str();
    }
    std::map<std::string, std::string> copies;
    std::map<std::string, int> asked;
};

TEST_F(HumanDisplayTest, ANetworkClientLoadsTheFiguresTheHostSent) {
    DownloadingClient client;
    // The host's figure for type 58 is here a copy of the second figure.
    const std::string copy = resolve_content_path("gfx/3ds/human2.3ds");
    ASSERT_TRUE(file_exists(copy.c_str()));
    client.copies["gfx\\3ds/human2_t.3ds"] = copy;
    client.copies["gfx\\3ds/human2_m.3ds"] = "/nonexistent/human2_m.3ds";
    g_gameClient = &client;
    human* got = person(3000, 3000, 58);
    human* broken = person(3500, 3000, 65); // a copy that does not open
    human* none = person(4000, 3000, 57);
    g_gameClient = nullptr;
    EXPECT_EQ(client.asked["gfx\\txt/hum2/new_hum58.pcx"], 1);
    EXPECT_EQ(std::string(got->model->scriptName), copy.substr(0, HIER_SCRIPT_NAME_SIZE - 1));
    EXPECT_STREQ(broken->model->scriptName, "gfx\\3ds/human.3ds");
    EXPECT_STREQ(none->model->scriptName, "gfx\\3ds/human2_t_f.3ds");
}

TEST_F(HumanDisplayTest, ACaughtFishIsShownByItsSizeAndFadesOut) {
    human* h = person(3000, 3000);
    h->showCatch = 1;
    h->show_caught_fish(SPECIES_PIKE, 3000);
    ASSERT_NE(h->shownFish, nullptr);
    EXPECT_GE(h->shownFishHandle, 0);
    EXPECT_NE(h->fishTimer, 0u);
    // The scale grows with the weight inside the species' size classes.
    const FishSpecies& pike = g_fishSpecies[SPECIES_PIKE];
    const FishSizeClass& first = pike.classes[0];
    float small[3], big[3], light[3], fading[3], gone[3];
    shown_fish_scale(SPECIES_PIKE, static_cast<int32_t>(first.lowerWeight), 0, small);
    EXPECT_NEAR(small[0], first.lowerScale[0] * SHOWN_FISH_LAKE_UNITS_PER_MM, 1e-5);
    EXPECT_NEAR(small[2], first.lowerScale[2] * SHOWN_FISH_LAKE_UNITS_PER_MM, 1e-5);
    shown_fish_scale(SPECIES_PIKE, 3000, 500, big);
    EXPECT_GT(big[0], small[0]);
    shown_fish_scale(SPECIES_PIKE, -50, 0, light); // held at the lightest class
    EXPECT_FLOAT_EQ(light[0], small[0]);
    shown_fish_scale(SPECIES_PIKE, 3000, 950, fading);
    EXPECT_NEAR(fading[0], big[0] * 0.5, 1e-5);
    shown_fish_scale(SPECIES_PIKE, 3000, 1000, gone);
    EXPECT_FLOAT_EQ(gone[0], 0.0f);
    float unknown[3] = {1, 1, 1};
    shown_fish_scale(0, 3000, 0, unknown);
    EXPECT_FLOAT_EQ(unknown[1], 0.0f);
    // After its ten seconds the fish goes.
    for (int i = 0; i < 240 && h->shownFish; ++i)
        step(50);
    EXPECT_EQ(h->shownFish, nullptr);
    EXPECT_EQ(h->shownFishHandle, -1);
}

TEST_F(HumanDisplayTest, LeavingTheLakeTakesTheShownFishOffIt) {
    human* h = person(3000, 3000);
    h->show_caught_fish(SPECIES_PERCH, 300);
    ASSERT_GE(h->shownFishHandle, 0);
    h->leave_lake();
    EXPECT_EQ(h->shownFishHandle, -1);
    h->remove_shown_fish(); // nothing left on a lake it has left
    EXPECT_EQ(h->shownFish, nullptr);
}

} // namespace
