// The hole view's tackle sidebar: icon and model files, the lure's moves
// by its bait, rod placements, the live bait kept on a lure and re-baited,
// the stock's place under the bait icon, the catch lines and the lure
// models' hook and line points in the installation.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_utils.h"
#include "core/random.h"
#include "core/timer.h"
#include "icewin/tackle_sidebar.h"
#include "render/hier_obj.h"
#include "render/texture_wrapper.h"
#include "tackle/live_bait.h"
#include "tackle/tackle_box.h"

namespace {

namespace fs = std::filesystem;

// Both lure indexes count from zero while the file names count from one, so (2, 15) becomes m3
// followed by 16, and (-1, -1) gives m00. The last letter picks the state: a for normal, d for
// disabled, p for active.
TEST(SidebarFiles, IconAndModelNames) {
    EXPECT_EQ(lure_icon_files(2, 15).normal, "gfx\\spr/lures/sidebar/m316a.spr");
    EXPECT_EQ(lure_icon_files(0, 0).disabled, "gfx\\spr/lures/sidebar/m11d.spr");
    EXPECT_EQ(lure_icon_files(-1, -1).active, "gfx\\spr/lures/sidebar/m00p.spr");
    // Baits below 10 carry their own number, while 10 and -1 both lead to the E picture. Rod 10
    // likewise shares picture 0.
    EXPECT_EQ(bait_icon_files(3).disabled, "gfx\\spr/BAR24/ICON4D_3.spr");
    EXPECT_EQ(bait_icon_files(10).normal, "gfx\\spr/BAR24/ICON4_E.spr");
    EXPECT_EQ(bait_icon_files(-1).active, "gfx\\spr/BAR24/ICON4A_E.spr");
    EXPECT_EQ(rod_icon_files(10).normal, "gfx\\spr/BAR24/ICON5_0.spr");
    EXPECT_EQ(rod_icon_files(2).active, "gfx\\spr/BAR24/ICON5A_2.spr");
    EXPECT_EQ(drill_icon_files(0).disabled, "gfx\\spr/BAR24/ICON1D.spr");
    EXPECT_EQ(drill_icon_files(1).active, "gfx\\spr/BAR24/ICON1_1A.spr");
    EXPECT_EQ(lure_model_file(2, 15), "gfx\\3ds/lures/specia16.3ds");
    EXPECT_EQ(lure_model_file(1, 0), "gfx\\3ds/lures/tasari1.3ds");
    // A kind with no models of its own falls back to test.3ds.
    EXPECT_EQ(lure_model_file(5, 0), "gfx\\3ds/lures/test.3ds");
}

TEST(SidebarFiles, EveryIconFileIsInstalled) {
    // The installation folder is global state, so it is cleared again at the end. The checks in
    // between are EXPECTs, which let the test run on to that line after a failure.
    set_installation_folder(PV2_GAME_DIR);
    std::vector<IconFiles> all = {lure_icon_files(-1, -1), drill_icon_files(0),
                                  drill_icon_files(1)};
    // Splits a running id into kind and index with 16 lures to a kind: 16 gives (1, 0) and 47
    // gives (2, 15).
    for (int id = 0; id < 48; ++id)
        all.push_back(lure_icon_files(id / 16, id % 16));
    // Runs through 10 inclusive, since 10 is a valid picture (E) and not one past the end.
    for (int b = 0; b <= 10; ++b)
        all.push_back(bait_icon_files(b));
    for (int r = 0; r < 4; ++r)
        all.push_back(rod_icon_files(r));
    // Found as the game finds them: names match ignoring case.
    auto file = [](const std::string& p) { return fs::path(resolve_content_path(p.c_str())); };
    for (const IconFiles& f : all)
        for (const std::string* p : {&f.normal, &f.disabled, &f.active})
            EXPECT_TRUE(fs::is_regular_file(file(*p))) << *p;
    set_installation_folder(nullptr);
}

TEST(LureMoves, NameByBaitKindVariantAndLife) {
    // Life overrides kind: kind 2 gives KATKA at life 5 but NOTOUK at life 0. Any life above zero
    // counts the same here, as 1 and 2 still give the bait's own name.
    struct Case {
        int32_t kind, variant, life;
        const char* suffix;
    } cases[] = {{0, 0, 5, "REDTOUK"},   {0, 1, 5, "YELLOWTOUK"}, {0, 2, 1, "GREENTOUK"},
                 {0, 3, 5, "BLUETOUK"},  {0, 9, 5, ""},           {1, 4, 5, "SURVARI"},
                 {2, 0, 5, "KATKA"},     {3, 0, 5, "STRIPEBAIT"}, {3, 1, 5, "REDBAIT"},
                 {3, 2, 5, "GREENBAIT"}, {3, 3, 5, ""},           {4, 0, 2, "KALA"},
                 {7, 0, 5, "NOTOUK"},    {-1, 0, 5, "NOTOUK"},    {2, 0, 0, "NOTOUK"}};
    for (const Case& c : cases)
        EXPECT_STREQ(lure_bait_suffix(c.kind, c.variant, c.life), c.suffix)
            << c.kind << " " << c.variant << " " << c.life;
    // The first argument picks the prefix, LIIKUTA for 0 and STOP for 1 and 2, and the remaining
    // three go to the suffix rules above.
    EXPECT_EQ(lure_move_name(0, 1, 0, 5), "LIIKUTA_SURVARI");
    EXPECT_EQ(lure_move_name(2, -1, 0, 0), "STOP_NOTOUK");
    EXPECT_EQ(lure_move_name(1, 4, 0, 3), "STOP_KALA");
}

TEST(RodLayout, RestAndBaseSetsByType) {
    RodPlacement rest, base;
    struct Case {
        int32_t type, x, height, tilt;
    } cases[] = {{0, 620, -1380, 1000}, {1, 650, -1380, 1000}, {2, 670, -1340, 500},
                 {3, 650, -1400, 300},  {4, 650, -1380, 1000}, {5, 670, -1340, 500},
                 {6, 650, -1400, 300},  {7, 620, -1380, 1000}};
    for (const Case& c : cases) {
        // The placements are filled through the pointers, so a refused type has to stop the test
        // before stale values are compared.
        ASSERT_TRUE(rod_layout(c.type, 1, &rest, &base));
        EXPECT_EQ(rest.x, c.x);
        EXPECT_EQ(rest.height, c.height);
        EXPECT_EQ(rest.tilt, c.tilt);
        EXPECT_EQ(rest.z, -1550);
        EXPECT_EQ(rest.turn, 14300);
    }
    // base was overwritten on each pass of the loop, so these values are those of type 7 with the
    // second argument at 1.
    EXPECT_EQ(base.height, -2320);
    EXPECT_EQ(base.turn, 14800);
    EXPECT_EQ(base.tilt, 5800);
    EXPECT_EQ(base.lure[1], 430);
    EXPECT_EQ(base.lure[3], 180);
    ASSERT_TRUE(rod_layout(2, 0, &rest, &base));
    EXPECT_EQ(base.lure[1], 400);
    // Plants a marker value: an unknown type must return false and leave the caller's placement as
    // it was, so the 1 has to survive the call.
    rest.x = 1;
    EXPECT_FALSE(rod_layout(8, 0, &rest, &base));
    EXPECT_EQ(rest.x, 1);
}

// Sets the installation folder once for the whole suite, but gives each test a new timer and the
// same random seed, so no test depends on what an earlier one drew.
class LiveBaitOnLure : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_installation_folder(PV2_GAME_DIR); }
    static void TearDownTestSuite() { set_installation_folder(nullptr); }
    void SetUp() override {
        // The fixture owns the global timer. TearDown deletes it and nulls the pointer, so that
        // later code can't reach a deleted timer.
        g_gameTimer = new Timer();
        pv_srand(6);
    }
    void TearDown() override {
        delete g_gameTimer;
        g_gameTimer = nullptr;
    }
};

TEST_F(LiveBaitOnLure, ABaitFishReBaitedRunsItsLifeDownAndStartsFresh) {
    TackleBox box;
    LiveBaitKala fish;
    fish.reset(0);
    std::vector<int32_t> lives;
    // Each use costs the bait fish two lives, 3 and then 1. A further two would take it below
    // zero, so the third use starts a fresh fish at 5, and the fourth brings that one to 3.
    for (int i = 0; i < 4; ++i) {
        use_bait(&box, &fish, 4, 0);
        lives.push_back(fish.life());
    }
    EXPECT_EQ(lives, (std::vector<int32_t>{3, 1, 5, 3}));
}

TEST_F(LiveBaitOnLure, SavedOnTheLureRestoredFromItAndSpent) {
    TackleBox box;
    Lure* lure = box.activeLure();
    ASSERT_NE(lure, nullptr);
    // Gives the lure a bait only if it has none, so that the saved life belongs to a lure that
    // carries one.
    if (!lure->bait) lure->bait = box.bait(0);
    LiveBaitToukka larva;
    larva.reset(0);
    larva.setLife(2);
    save_live_bait(lure, &larva);
    EXPECT_EQ(lure->baitLife, 2);
    // Resets the larva between saving and restoring, so that the 2 checked below comes from the
    // lure and not from what the larva still held.
    larva.reset(0);
    restore_live_bait(lure, &larva);
    EXPECT_EQ(larva.life(), 2);
    spend_live_bait(lure);
    EXPECT_EQ(lure->baitLife, 0);
    EXPECT_EQ(lure->baitState, 0);
}

TEST_F(LiveBaitOnLure, UsingABaitTakesOneUnitAndReportsTheLast) {
    TackleBox box;
    BaitItem* bait = box.activeBait();
    ASSERT_NE(bait, nullptr);
    // A default rod without bait has no stock to count down, so the test is skipped rather than
    // failed.
    if (bait->number == BAIT_NONE) GTEST_SKIP() << "the default rod carries no bait";
    // With two units the calls return false, true, false. True marks only the use that brings the
    // stock to zero; a use on an empty stock returns false and doesn't take the amount negative.
    bait->setAmount(2);
    LiveBaitToukka larva;
    EXPECT_FALSE(use_bait(&box, &larva, 0, 1));
    EXPECT_EQ(bait->amount(), 1);
    EXPECT_TRUE(use_bait(&box, &larva, 0, 1));
    EXPECT_EQ(bait->amount(), 0);
    EXPECT_FALSE(use_bait(&box, &larva, 0, 1));
    EXPECT_EQ(bait->amount(), 0);
}

TEST(BaitAmount, CentredUnderTheIconHigherForLargeNumbersAndPressed) {
    int32_t x = 0, y = 0;
    // Half the icon width less half the text width centres the number: 100 + 200 + 24 - 6 + 2 =
    // 320. Vertically it is 600 + 72 - 10 - 11 = 651.
    bait_amount_position(100, 600, 200, 0, 48, 72, 12, 10, 2, false, &x, &y);
    EXPECT_EQ(x, 100 + 200 + 24 - 6 + 2);
    EXPECT_EQ(y, 600 + 72 - 10 - 11);
    // Amount 5 lifts the text by 2, and the pressed state shifts it by 1 both right and down,
    // giving (321, 650).
    bait_amount_position(100, 600, 200, 0, 48, 72, 12, 10, 5, true, &x, &y);
    EXPECT_EQ(x, 100 + 200 + 24 - 6 + 2 + 1);
    EXPECT_EQ(y, 600 + 72 - 10 - 11 - 2 + 1);
}

TEST(CatchLines, OneLineWithoutRankThreeWithIt) {
    // Room for three strings is needed because a ranked catch fills them all; the return value
    // tells how many are in use.
    std::string lines[3];
    EXPECT_EQ(catch_announcement("Ahven", 312, -1, "Fish rank in this", "lake's records:", lines),
              1);
    EXPECT_EQ(lines[0], "Ahven 312g");
    // The rank is printed as passed, 2 becoming #2 with nothing added, while -1 above stands for
    // no rank.
    EXPECT_EQ(catch_announcement("Hauki", 4120, 2, "Fish rank in this", "lake's records:", lines),
              3);
    EXPECT_EQ(lines[1], "Fish rank in this");
    EXPECT_EQ(lines[2], "lake's records: #2");
}

// Clearing the folder in TearDown also covers tests that an ASSERT ends early.
class LureModels : public ::testing::Test {
protected:
    void TearDown() override { set_installation_folder(nullptr); }
};

TEST_F(LureModels, EveryInstalledLureHasItsHookAndLinePoints) {
    set_installation_folder(PV2_GAME_DIR);
    EXPECT_EQ(lure_models_check(), 0);
    Hier_obj lure("gfx\\3ds/lures/pysty1.3ds");
    EXPECT_TRUE(lure_model_has_hook_point(lure));
    EXPECT_TRUE(lure_model_has_line_point(lure));
}

TEST_F(LureModels, AMissingOrPointlessModelFailsTheCheck) {
    const fs::path copy = fs::path(testing::TempDir()) / "lures_without_one";
    // Clears what an interrupted run may have left, because fs::copy reports an error on files
    // that already exist unless told to overwrite them.
    fs::remove_all(copy);
    // The parent must exist first: fs::copy creates the target directory itself but not the ones
    // above it.
    fs::create_directories(copy / "gfx");
    fs::copy(fs::path(PV2_GAME_DIR) / "gfx/3ds", copy / "gfx/3ds", fs::copy_options::recursive);
    fs::remove(copy / "gfx/3ds/lures/specia7.3ds");
    set_installation_folder(copy.c_str());
    EXPECT_EQ(lure_models_check(), -1);
    // Building the object from a missing file must not throw. It yields a model in which neither
    // point is found.
    Hier_obj none("gfx\\3ds/lures/specia7.3ds");
    EXPECT_FALSE(lure_model_has_hook_point(none));
    EXPECT_FALSE(lure_model_has_line_point(none));
    fs::remove_all(copy);
}

} // namespace
