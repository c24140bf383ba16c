/*
 * Checks how the lake loads its object models, places objects on the ice, clears start zones, adds
 * a parked car, and evaluates wind and power line data. The first fixture writes its own
 * objects.dat and reloads it into one lake, so each load must replace what the previous one left
 * in the slots. The second places objects on a blank lake and reads back the cache entries and
 * masks the lake stored in them. Failures of loading or caching show up in the global g_quitNow,
 * and the free lake functions work on g_lake, so tests set and reset both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "lake/lake.h"
#include "lake_test_env.h"
#include "render/obj_3d.h"
#include "session/game.h"

namespace {

namespace fs = std::filesystem;

// The path points into the generated installation, not the private copy, so the rows of a written
// objects file name models by full path.
std::string model_file(const char* name) {
    return std::string(PV2_GAME_DIR) + "/gfx/obj/lake/" + name + ".obj";
}

// A lake whose objects file the test writes; the fixed models come from the
// generated installation.
class ObjectsFileTest : public LakeTest {
protected:
    void SetUp() override {
        LakeTest::SetUp();
        install = private_installation(home, {"gfx"});
        fs::create_directories(install + "/data");
        fs::create_directories(install + "/data/nyky");
        fs::copy_file(std::string(PV2_GAME_DIR) + "/data/nyky/data0.dat",
                      install + "/data/nyky/data0.dat");
        lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
        // Reset after the lake is built, so that a later 1 can only come from the calls under
        // test.
        g_quitNow = 0;
    }
    void TearDown() override {
        lk.reset();
        LakeTest::TearDown();
    }
    void writeObjects(const std::string& text) {
        write_file_bytes(install + "/data/objects.dat", text);
    }
    // An empty slot gives an empty string, so a failed load shows as a failed search for the name
    // and not as a null dereference.
    std::string slotFile(int slot) const {
        const obj_3d* model = lk->models[slot].model;
        return model ? model->fileName : "";
    }
    std::string install;
    std::unique_ptr<lake> lk;
};

TEST_F(ObjectsFileTest, SectionsSlotsAndFixedModels) {
    const std::string kuusi = model_file("kuusi1"), koivu = model_file("koivu1");
    // Rows after the dashes hold slot, scale, two flags and an optional file name. Row 1 has scale
    // 2.0 and both flags 0, which is why lit and groundShadow are expected to be 0 below.
    const std::string normal =
        "header\r\n---\r\n0 1.0 1 1 " + kuusi + "\r\n1 2.0 0 0 " + koivu + "\r\n2 1.0 1 1\r\n";
    writeObjects(normal);
    lk->load_object_models(true); // no SNOW line: the normal section is read again
    EXPECT_NE(slotFile(0).find("kuusi1"), std::string::npos);
    EXPECT_NE(slotFile(1).find("koivu1"), std::string::npos);
    EXPECT_NE(slotFile(2).find("koivu1"), std::string::npos); // no file name: the one before
    EXPECT_EQ(lk->models[1].scale, 2.0f);
    EXPECT_EQ(lk->models[1].model->lit, 0);
    EXPECT_EQ(lk->models[1].model->groundShadow, 0);
    EXPECT_EQ(lk->models[1].model->attachmentCount, 1);
    EXPECT_EQ(lk->models[3].model, nullptr);
    EXPECT_EQ(g_quitNow.load(), 0);

    // The same file now answers differently by argument: true takes slot 0 from the SNOW section
    // (koivu1), false from the normal one (kuusi1).
    writeObjects(normal + "SNOW\r\nsnowy\r\n---\r\n0 1.0 1 1 " + koivu + "\r\n");
    lk->load_object_models(true);
    EXPECT_NE(slotFile(0).find("koivu1"), std::string::npos);
    lk->load_object_models(false);
    EXPECT_NE(slotFile(0).find("kuusi1"), std::string::npos);

    // Slot 30 of the file is replaced by the 4-inch hole; the arrows are unlit.
    std::string many = "---\r\n";
    // Every row has the same model, scale 1.0 and both flags 1, so any difference found in slots
    // 30, 32, 42 and 44 was made by the loader after reading the file.
    for (int i = 0; i < 300; ++i)
        many += std::to_string(i) + " 1.0 1 1 " + kuusi + "\r\n";
    writeObjects(many);
    lk->load_object_models(false);
    EXPECT_NE(slotFile(30).find("hole_c1"), std::string::npos);
    EXPECT_NE(slotFile(250).find("kuusi1"), std::string::npos);
    EXPECT_EQ(lk->models[250].record[0], 250);
    EXPECT_EQ(lk->models[42].model->lit, 0);
    EXPECT_EQ(lk->models[44].model->groundShadow, 0);
    EXPECT_EQ(lk->models[32].scale, 1.3f);

    fs::remove(install + "/data/objects.dat");
    lk->load_object_models(false);
    EXPECT_EQ(g_quitNow.load(), 1);
}

class LakeObjectsTest : public BlankLakeTest {
protected:
    // Gives the object back only if the lake accepted it, so a test can read its entries directly;
    // null means the place was refused.
    objinfo* place(int32_t kind, int32_t x, int32_t y, int32_t heading) {
        auto* o = new objinfo;
        o->kind = kind;
        o->x = x;
        o->y = y;
        o->heading = heading;
        return lk->place_object(o, 0) ? o : nullptr;
    }
};

TEST_F(LakeObjectsTest, ShadowsAndFootprintsAreSharedByModelAndHeading) {
    objinfo* treeA = place(2, 1000, 1000, 0);
    objinfo* treeB = place(2, 2000, 1000, 90);
    objinfo* cabinA = place(22, 3000, 1000, 0);
    objinfo* cabinB = place(22, 4000, 1000, 90);
    objinfo* cabinC = place(22, 5000, 1000, 90);
    objinfo* reeds = place(15, 5000, 2000, 0); // casts no shadow
    ASSERT_TRUE(treeA && treeB && cabinA && cabinB && cabinC && reeds);
    EXPECT_EQ(treeA->shadowEntry, treeB->shadowEntry);
    EXPECT_NE(cabinA->shadowEntry, cabinB->shadowEntry);
    EXPECT_EQ(cabinB->shadowEntry, cabinC->shadowEntry);
    EXPECT_EQ(reeds->shadowEntry, -1);
    // One shadow for both trees, one for the cabin at heading 0 and one for the two cabins at 90;
    // the reeds add none.
    EXPECT_EQ(lk->groundShadows.size(), 3u);
    // The trees share a shadow but not a footprint: the footprint depends on heading even where
    // the shadow does not.
    EXPECT_NE(treeA->footprintEntry, treeB->footprintEntry);
    EXPECT_EQ(cabinB->footprintEntry, cabinC->footprintEntry);
    EXPECT_EQ(place(2, -50, 100, 0), nullptr); // outside every area

    // A full footprint cache still lets an object share an entry; a new
    // footprint stops the game.
    while (lk->footprints.size() < LAKE_CACHE_ENTRIES) {
        lk->footprints.emplace_back();
        // The size is read after the entry is added, so the sixth entry gets heading 1006. Such
        // headings lie above the 0, 90 and 180 used here, so no filler can match a placed object.
        lk->footprints.back().heading = 1000 + static_cast<int32_t>(lk->footprints.size());
    }
    objinfo* shared = place(22, 6000, 1000, 90);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->footprintEntry, cabinB->footprintEntry);
    EXPECT_EQ(g_quitNow.load(), 0);
    objinfo* extra = place(22, 6000, 2000, 180);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(lk->add_obstacle_footprint(extra), -1);
    EXPECT_EQ(g_quitNow.load(), 1);
    EXPECT_EQ(lk->footprints.size(), static_cast<size_t>(LAKE_CACHE_ENTRIES));
}

TEST_F(LakeObjectsTest, ClearingZonesLoseCampGearAndRectQueriesFindObjects) {
    StartArea start;
    start.x0 = 1000;
    start.y0 = 1000;
    start.x1 = 3000;
    start.y1 = 3000;
    // The zone is a copy, so it covers the same square as the start area and differs only in kind.
    StartArea zone = start;
    zone.kind = START_AREA_CLEARING;
    lk->startAreas = {start, zone};
    ASSERT_TRUE(place(65, 2000, 2000, 0));
    ASSERT_TRUE(place(2, 2100, 2000, 0));
    ASSERT_TRUE(place(70, 3000, 2000, 0)); // on the zone's edge: kept
    ASSERT_TRUE(place(65, 8000, 2000, 0));
    List found;
    // Each hit is a Pair the caller must delete; the objects themselves stay with the lake.
    auto clear = [&] {
        while (found.count)
            delete static_cast<Pair*>(found.popBack());
    };
    EXPECT_EQ(lk->find_objects_in_rect(&found, 0, 0, 9000, 9000, 65), 2);
    // The count is the out list's: the second query appends to the first.
    EXPECT_EQ(lk->find_objects_in_rect(&found, 1999, 1999, 2100, 2000, -1), 4);
    EXPECT_EQ(static_cast<Pair*>(found.itemAt(3))->value, 1);
    clear();
    lk->clear_start_area_objects(); // no game: nothing happens
    EXPECT_EQ(lk->areaLists[0].placedObjects.count, 3);
    EXPECT_EQ(lk->areaLists[1].placedObjects.count, 1);
    Game game;
    game.startAreaIndex = -1; // no start place of its own: every zone is cleared
    g_lake = lk.get();
    // Attaching the game also runs the clearing, on the lake g_lake points to, so that must be set
    // first.
    lake_attach_current_game(&game);
    EXPECT_EQ(lk->game, &game);
    g_lake = nullptr;
    // Only the kind 65 object at 2000, 2000 goes. The tree inside the zone stays, as does the kind
    // 70 object on its edge, so 3 becomes 2.
    EXPECT_EQ(lk->areaLists[0].placedObjects.count, 2);
    EXPECT_EQ(lk->find_objects_in_rect(&found, 0, 0, 9000, 9000, 65), 1);
    clear();
    // The game is a local that ends before the lake does, so the lake must not keep its address.
    lk->game = nullptr;
}

TEST_F(LakeObjectsTest, ParkedCarAndDirectionMarks) {
    g_lake = lk.get();
    EXPECT_EQ(lake_add_car(1000, 1000, 0), -1); // no car model yet
    ASSERT_EQ(lake_load_car_model(LAKE_CAR_SLOT), 0);
    EXPECT_EQ(lake_add_car(1000, 1000, 45), 0);
    EXPECT_EQ(lake_add_car(-100, 1000, 45), -1);
    EXPECT_EQ(lake_load_car_model(251), -1);
    g_lake = nullptr;

    objinfo* lone = place(5, 8000, 8000, 0);
    objinfo* cabin = place(30, 9000, 8000, 0);
    ASSERT_TRUE(lone && cabin);
    lk->mark_area_silhouettes();
    // The masks are 0x2F and 0x1F: the low four bits agree, and the objects differ in having 0x20
    // or 0x10.
    EXPECT_EQ(lone->viewMask, 0x01 | 0x02 | 0x04 | 0x08 | 0x20);
    EXPECT_EQ(cabin->viewMask, 0x1F);
}

TEST(LakeWindProfiles, ClampedPiecewiseLinear) {
    // An input below the range is held at a point one eighth into the first rise, not at its foot:
    // 0.1 + 0.1 / 8 = 0.1125.
    EXPECT_NEAR(wind_profile_a(-1.0f), 0.1f + 0.1f * 0.001f / 0.008f, 1e-5);
    EXPECT_NEAR(wind_profile_a(0.02f), 0.25f, 1e-5);
    EXPECT_NEAR(wind_profile_a(2.0f), 0.1f, 1e-3);
    EXPECT_NEAR(wind_profile_b(1.0f), 0.2f, 1e-5);
    EXPECT_NEAR(wind_profile_b(0.067f), 0.94f, 1e-5);
}

TEST(LakePowerLines, RecordsParseOnlyVersionOne) {
    PowerLine line;
    line.x0 = 1;
    line.y1 = 4;
    line.next = 3;
    line.attachmentCount = 2;
    line.attachments[1] = 9;
    std::vector<uint8_t> data = line.encode();
    PowerLine read;
    EXPECT_EQ(read.parse(data.data(), data.size()), 0);
    EXPECT_EQ(read.next, 3);
    EXPECT_EQ(read.attachments[1], 9);
    EXPECT_EQ(read.poleArea, -1);
    // The first byte is the version. A refused record leaves next at -1, although the data holds
    // 3.
    data[0] = 2;
    PowerLine refused;
    EXPECT_EQ(refused.parse(data.data(), data.size()), -1);
    EXPECT_EQ(refused.next, -1);
    data[0] = 1;
    EXPECT_EQ(refused.parse(data.data(), data.size() - 1), -1);
    // Only the first 20 attachments count.
    line.attachmentCount = 20;
    data = line.encode();
    // Raises the stored attachment count from 20 to 30. The 40 bytes added below keep the record
    // long enough, so the cap is tested and not the length check.
    data[24] = 30;
    std::vector<uint8_t> longer(data);
    longer.resize(longer.size() + 40, 0);
    PowerLine capped;
    EXPECT_EQ(capped.parse(longer.data(), longer.size()), 0);
    EXPECT_EQ(capped.attachmentCount, 20);
}

} // namespace
