// The record pictures' numbers on fixed entries (seed, flakes, plate
// window, pose, background set, crop), the lake map's checks, and the
// latest-records strip and the record screens' picture run frame by frame on
// a test clock with builds that finish at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "../ui/ui_test_util.h"
#include "core/game_clock.h"
#include "core/sha1.h"
#include "core/timer.h"
#include "record_fixtures.h"
#include "records/records.h"
#include "records/viewer/record_scene.h"

namespace {

using namespace ui_test;

TEST(RecordPictureMath, PlateWindowAtTheWeightSteps) {
    struct Case {
        int32_t weight, w, h;
    } cases[] = {{100, 106, 80},   {101, 107, 80},   {999, 372, 280},
                 {1000, 266, 200}, {5000, 266, 200}, {0, 106, 80}};
    const uint32_t seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        const RecordPlateWindow p = record_plate_window(seed, c.weight);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        // a from the tens, b centred on the full window for light fish.
        EXPECT_EQ(p.a, static_cast<int32_t>(200 + 6.6666665 * ((seed / 10) % 15)));
        const int32_t b0 = 30 + (seed / 15) % 15;
        EXPECT_EQ(p.b, c.weight >= 1000 ? b0 : b0 + 133 - c.w / 2);
        EXPECT_EQ(p.u1 - p.u0, p.a / 2 + p.h / 2 - p.a / 2);
        EXPECT_EQ(p.v1 - p.v0, p.b / 2 + p.w / 2 - p.b / 2);
    }
}

TEST(RecordPictureMath, TopBitSeedKeepsItsLow27Bits) {
    EXPECT_EQ(record_seed_reduce(0x80000000u | 0x0ABCDEF1u), 0x02BCDEF1u);
    EXPECT_EQ(record_seed_reduce(0x7FFFFFFFu), 0x7FFFFFFFu);
    // Every use of the seed sees the reduced value.
    const uint32_t high = 0xF0000123u, low = high & 0x07FFFFFFu;
    EXPECT_EQ(record_pose(high), record_pose(low));
    EXPECT_EQ(record_background_kind(high, 0, 2), record_background_kind(low, 0, 2));
    EXPECT_EQ(record_plate_window(high, 500).a, record_plate_window(low, 500).a);
    const auto a = record_flakes(high, 2), b = record_flakes(low, 2);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[7].x, b[7].x);
}

TEST(RecordPictureMath, PoseParityAndRange) {
    // p = (seed / 2) mod 400: 0..200 -> +800, else -200.
    EXPECT_EQ(record_pose(0), 800);
    EXPECT_EQ(record_pose(2), 801);
    EXPECT_EQ(record_pose(400), 1000);
    EXPECT_EQ(record_pose(402), 1);
    EXPECT_EQ(record_pose(798), 199);
    EXPECT_EQ(record_pose(2) % 2, 1);
    EXPECT_EQ(record_pose(4) % 2, 0);
}

TEST(RecordPictureMath, FlakesAndBackgroundSets) {
    EXPECT_TRUE(record_flakes(99, 0).empty());
    EXPECT_TRUE(record_flakes(99, 3).empty());
    EXPECT_EQ(record_flakes(99, 1).size(), 50u);
    const auto heavy = record_flakes(99, 2);
    ASSERT_EQ(heavy.size(), 130u);
    // The first flake from the recurrence by hand.
    uint32_t state = 99;
    auto out = [&] {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    };
    auto uniform = [&] {
        const int32_t r1 = out(), r2 = out();
        return (r1 + r2 * 32768.0) / 1073741824.0;
    };
    const int k1 = static_cast<int>(uniform() * 1000), k2 = static_cast<int>(uniform() * 1000);
    const int size = 5 + static_cast<int>(uniform() * 15);
    EXPECT_EQ(heavy[0].x, static_cast<int32_t>(k1 / 1000.0 * 285 - 142.5 + 0.5));
    EXPECT_EQ(heavy[0].y, static_cast<int32_t>(k2 / 1000.0 * 380 - 190 + 0.5));
    EXPECT_EQ(heavy[0].size, size);
    for (const RecordFlake& f : heavy) {
        EXPECT_GE(f.x, -142);
        EXPECT_LE(f.x, 143);
        EXPECT_GE(f.size, 5);
        EXPECT_LE(f.size, 33);
    }
    // The last 40 % grow: some flake past 19 appears only there.
    int bigEarly = 0;
    for (size_t i = 0; i < 78; ++i)
        bigEarly += heavy[i].size > 19;
    EXPECT_EQ(bigEarly, 0);
    // Sets: snow or cloudy picks "S", clear weather "N"; number from the seed.
    EXPECT_EQ(record_background_kind(4, 0, 0), 0x100 + 2); // cloudy without snow
    EXPECT_EQ(record_background_kind(4, 1, 2), 0x100 + 2);
    EXPECT_EQ(record_background_kind(4, 0, 1), 2);
    EXPECT_EQ(record_background_kind(3, 0, 2), 1);
    EXPECT_EQ(record_background_path(0x102), "gfx\\txt/rec/RecPic_S_2.pcx");
    EXPECT_EQ(record_background_path(3), "gfx\\txt/rec/RecPic_N_3.pcx");
}

TEST(RecordPictureMath, SceneSeedOfAFixedEntry) {
    auto f = fixture_fish(3, 900, 1, 1);
    f->gameTime.minute = 7;
    f->positionX = 100;
    f->positionY = 36; // x ^ y = 64
    f->realDate.hour = 14;
    f->realDate.minute = 30;
    // ((3 << 8 | 7) << 16) | 64 and (14 << 16) | 30.
    SHA1 hash;
    const char* text = "50790464 917534";
    hash.addBytes(text, std::strlen(text));
    uint32_t words[5];
    ASSERT_TRUE(hash.finish(words));
    EXPECT_EQ(record_scene_seed(f.get()), words[0]);
    f->positionY = 37;
    EXPECT_NE(record_scene_seed(f.get()), words[0]);
}

TEST(RecordPictureMath, CropFindsTheFrameOrNothing) {
    const int32_t W = 20, H = 10;
    std::vector<uint32_t> image(W * H, 0xFF000000u);
    std::vector<uint32_t> out;
    int32_t w = 0, h = 0;
    EXPECT_FALSE(record_picture_crop(image.data(), W, H, &out, &w, &h)); // all border
    for (int y = 2; y <= 7; ++y)
        for (int x = 4; x <= 15; ++x)
            image[y * W + x] = 0xFF00FF00u + x;
    ASSERT_TRUE(record_picture_crop(image.data(), W, H, &out, &w, &h));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(out[0], 0xFF00FF00u + 4);
    EXPECT_EQ(out[11], 0xFF00FF00u + 15);
    // A uniform middle column (x = 10) crops to nothing even with a picture
    // elsewhere.
    for (int y = 0; y < H; ++y)
        image[y * W + 10] = 0xFF000000u;
    EXPECT_FALSE(record_picture_crop(image.data(), W, H, &out, &w, &h));
    EXPECT_FALSE(record_picture_crop(nullptr, W, H, &out, &w, &h));
    EXPECT_FALSE(record_picture_crop(image.data(), 0, H, &out, &w, &h));
}

TEST(RecordMapMath, VisualMapNumbersAreCheckedBeforeUse) {
    struct Case {
        const char* name;
        int32_t info[8];
        bool valid;
    } cases[] = {
        {"fits", {10, 10, 200, 100, 0, 0, 1000, 500}, true},
        {"zero width", {10, 10, 0, 100, 0, 0, 1000, 500}, false},
        {"negative height", {10, 10, 200, -1, 0, 0, 1000, 500}, false},
        {"beyond the picture", {100, 10, 200, 100, 0, 0, 1000, 500}, false},
        {"huge size", {0, 0, 2147483647, 2147483647, 0, 0, 1000, 500}, false},
        {"negative origin", {-5, 0, 20, 20, 0, 0, 1000, 500}, false},
        {"empty world", {0, 0, 200, 100, 5, 0, 5, 500}, false},
        {"inverted world", {0, 0, 200, 100, 0, 600, 1000, 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(record_map_info_valid(c.info, 256, 128), c.valid);
    }
    const int32_t info[8] = {10, 20, 200, 100, 0, 0, 1000, 500};
    int32_t px = 0, py = 0;
    ASSERT_TRUE(record_map_world_to_pixel(info, 500, 250, &px, &py));
    EXPECT_EQ(px, 110);
    EXPECT_EQ(py, 70);
    // Outside the world bounds the mark stays on the edge of the area.
    ASSERT_TRUE(record_map_world_to_pixel(info, 5000, -30, &px, &py));
    EXPECT_EQ(px, 210);
    EXPECT_EQ(py, 20);
    const int32_t empty[8] = {0, 0, 200, 100, 7, 7, 7, 7};
    EXPECT_FALSE(record_map_world_to_pixel(empty, 1, 1, &px, &py));
}

TEST(RecordStripSort, PreSeventiesSortLastAndTheSortStops) {
    auto a = fixture_fish(1, 100, 1, 1), b = fixture_fish(1, 100, 1, 1),
         c = fixture_fish(1, 100, 1, 1);
    a->realDate = {1, 1, 1965, 10, 0};
    b->realDate = {1, 1, 2020, 10, 0};
    c->realDate = {2, 1, 2020, 10, 0};
    EXPECT_EQ(record_catch_minutes(a.get()), 0);
    EXPECT_EQ(record_catch_minutes(b.get()), 0 + 60 * (10 + 24 * (1 + 31 * (1 + 12 * 50))));
    std::vector<std::pair<FishEntry*, int64_t>> pairs = {{a.get(), record_catch_minutes(a.get())},
                                                         {b.get(), record_catch_minutes(b.get())},
                                                         {c.get(), record_catch_minutes(c.get())}};
    ASSERT_TRUE(record_sort_by_minutes(&pairs, nullptr));
    EXPECT_EQ(pairs[0].first, c.get());
    EXPECT_EQ(pairs[1].first, b.get());
    EXPECT_EQ(pairs[2].first, a.get());
    std::atomic<uint8_t> stop{1};
    EXPECT_FALSE(record_sort_by_minutes(&pairs, &stop));
}

// ---- the strip and the record screens' picture on a test clock ----

int g_builds = 0;
// A build that finishes at once and gives the picture a box on screen.
void instant_build(RecordPicture* p) {
    ++g_builds;
    const int32_t corners[4][2] = {{300, 100}, {200, 100}, {200, 250}, {300, 250}};
    std::memcpy(p->corners, corners, sizeof corners);
}

class RecordStripTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        g_recordBuildHook = instant_build;
        g_builds = 0;
        records_db = new Records(temp_file("strip.dat").c_str());
        record_scene_create();
        record_scene_reset();
        now = 0;
    }
    void TearDown() override {
        record_scene_free();
        g_recordBuildHook = nullptr;
        delete records_db;
        records_db = nullptr;
        WidgetTest::TearDown();
    }
    std::string temp_file(const char* name) { return testing::TempDir() + name; }
    void add_fish(int n) {
        for (int i = 0; i < n; ++i) {
            auto f = fixture_fish(2, 500 + i, 1, 1);
            f->realDate = {1 + i, 2, 2026, 10, 0}; // later fish are newer
            records_db->fish.append(f.release());
        }
    }
    // Runs frames every 20 ms of game time for ms.
    void run(uint32_t ms, bool interact = true) {
        for (uint32_t t = 0; t < ms; t += 20) {
            now += 20;
            set_time(now);
            record_strip_run(interact);
        }
    }
    // The sort runs on a worker: frames until it has delivered.
    void run_until_sorted() {
        for (int i = 0; i < 500 && record_strip_state <= STRIP_SORTING; ++i) {
            run(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    uint32_t now = 0;
};

TEST_F(RecordStripTest, ThreeFishFillTheSlotsWithoutPause) {
    add_fish(3);
    run_until_sorted();
    // Three slides of 300 ms one after another, no pause between.
    run(1100);
    EXPECT_EQ(record_strip_count, 3);
    EXPECT_EQ(record_strip_state, STRIP_SHOWING);
    EXPECT_EQ(record_strip_entries[0]->realDate.day, 3); // newest first
    EXPECT_EQ(record_strip_entries[2]->realDate.day, 1);
    run(12000);
    EXPECT_EQ(record_strip_count, 3);
    EXPECT_EQ(g_builds, 3);
}

TEST_F(RecordStripTest, FiveFishPauseFiveSecondsThenSlideOneSecond) {
    add_fish(5);
    run_until_sorted();
    // The third slide ends and the pause starts.
    uint32_t pauseStart = 0;
    for (int i = 0; i < 200 && !pauseStart; ++i) {
        run(20);
        if (record_strip_count == 3 && record_strip_state == STRIP_SHOWING) pauseStart = now;
    }
    ASSERT_NE(pauseStart, 0u);
    ASSERT_NE(record_slide_timer, 0u); // the pause
    uint32_t fourthAt = 0;
    for (int i = 0; i < 400 && !fourthAt; ++i) {
        run(20);
        if (record_strip_count == 4) fourthAt = now;
    }
    ASSERT_NE(fourthAt, 0u);
    EXPECT_NEAR(static_cast<double>(fourthAt - pauseStart), 5000.0, 160.0);
    run(40);
    EXPECT_EQ(record_strip_state, STRIP_SLIDING);
    run(800);
    EXPECT_EQ(record_strip_state, STRIP_SLIDING);
    run(300);
    EXPECT_EQ(record_strip_state, STRIP_SHOWING);
    // The oldest went out: the slots moved up by one.
    EXPECT_EQ(record_strip_entries[0]->realDate.day, 4);
    EXPECT_EQ(record_strip_entries[2]->realDate.day, 2);
}

TEST_F(RecordStripTest, PointingAtAPictureHoldsThePause) {
    add_fish(5);
    run_until_sorted();
    run(1100);
    ASSERT_NE(record_slide_timer, 0u);
    // Hover mode: the pointer has moved. Inside the pictures' box.
    hover(250, 170);
    run(8000);
    EXPECT_EQ(record_strip_count, 3);
    EXPECT_EQ(record_strip_state, STRIP_SHOWING);
    EXPECT_TRUE(record_strip_any_enlarged());
    hover(600, 400);
    run(5500);
    EXPECT_EQ(record_strip_count, 4);
}

TEST_F(RecordStripTest, ClickModeAtLevelFiveHundredDoesNothing) {
    add_fish(3);
    run_until_sorted();
    run(1100);
    RecordPicture* p = record_strip_pictures[2];
    // The other two pictures lie elsewhere.
    for (int i = 0; i < 2; ++i)
        for (auto& corner : record_strip_pictures[i]->corners)
            corner[0] += 400;
    // A left click inside while the pointer has not moved: click mode.
    const auto click = [] {
        apply({250, 170, false, false, true});
        g_pointerUnseen = 1;
        record_strip_run(true);
    };
    p->enlargeLevel = 500;
    p->enlarged = false;
    click();
    EXPECT_FALSE(p->enlarged);
    p->enlarged = true;
    p->enlargeLevel = 500;
    click();
    EXPECT_TRUE(p->enlarged);
    // Above 500 the click shrinks it; below 500 a click enlarges.
    p->enlargeLevel = 501;
    click();
    EXPECT_FALSE(p->enlarged);
    p->removeEnlargeTimer();
    p->enlargeLevel = 499;
    click();
    EXPECT_TRUE(p->enlarged);
}

TEST_F(RecordStripTest, AThirdRecordDuringACrossSlideWaits) {
    add_fish(3);
    auto* a = static_cast<FishEntry*>(records_db->fish.itemAt(0));
    auto* b = static_cast<FishEntry*>(records_db->fish.itemAt(1));
    auto* c = static_cast<FishEntry*>(records_db->fish.itemAt(2));
    hover(600, 400);
    record_item_prepare(a);
    EXPECT_EQ(record_picture_state, ITEM_RENDERING);
    for (int i = 0; i < 30; ++i) {
        now += 20;
        set_time(now);
        record_item_run(true);
    }
    ASSERT_EQ(record_picture_state, ITEM_SHOWING);
    record_item_prepare(b);
    EXPECT_EQ(record_picture_state, ITEM_RENDERING_NEXT);
    now += 20;
    set_time(now);
    record_item_run(true);
    ASSERT_EQ(record_picture_state, ITEM_CROSS_SLIDING);
    record_item_prepare(c);
    EXPECT_EQ(record_picture_pending, c);
    EXPECT_EQ(g_builds, 2);
    for (int i = 0; i < 20; ++i) {
        now += 20;
        set_time(now);
        record_item_run(true);
    }
    // The slide ended: the pending record started as the next picture.
    EXPECT_EQ(record_picture_pending, nullptr);
    EXPECT_EQ(g_builds, 3);
    EXPECT_EQ(record_picture_state, ITEM_CROSS_SLIDING);
}

TEST_F(RecordStripTest, EmptyDatabaseLeavesTheStripIdle) {
    run(2000);
    EXPECT_EQ(record_strip_state, STRIP_IDLE);
    EXPECT_EQ(record_strip_count, 0);
    EXPECT_EQ(record_strip_sort_task, nullptr);
}

} // namespace
