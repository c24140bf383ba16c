/*
 * Loads lakes from real, damaged, missing and hand-made files and checks what the finished lake
 * holds. A lake is built entirely in its constructor, on a worker thread or directly, so the tests
 * set up the file, the progress observer and the quit flag beforehand and read the results
 * afterwards. Each lake answers to ROUTER_ID_LAKE, so one is destroyed before the next is built.
 * The route test works through that registration: messages posted by a client reach the lake's
 * queue, start search tasks and are followed through to teardown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/message_router.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "lake/route_task.h"
#include "lake_test_env.h"

namespace {

class LakeLoadTest : public LakeTest {};

TEST_F(LakeLoadTest, EveryGeneratedLakeLoadsOnItsWorkerAndTearsDown) {
    ASSERT_EQ(lake_list_scan(&g_lakeList, LAKE_LIST_SCAN_SPAN, nullptr), 46);
    // The baseline is taken before the first worker starts; the count must come back to it after
    // the last lake, which shows that no load leaves a thread behind.
    const size_t threadsBefore = thread_count();
    for (int32_t i = 0; i < g_lakeList.count; ++i) {
        const auto* entry = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
        SCOPED_TRACE(entry->fileName);
        const std::string path = std::string("lakes\\") + entry->fileName;
        ThreadTask* task = ThreadTask::initLakeLoad(path.c_str(), 0, 0, 30);
        ASSERT_EQ(task->start(), 0);
        ASSERT_TRUE(task->waitDone(1, 60000));
        // The worker hands the lake back as a pointer stored in argument 1. It has to be read
        // after the wait, when the build is over, and before the task is deleted. From then on the
        // test owns the lake.
        auto* built = reinterpret_cast<lake*>(task->arg(1));
        delete task;
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(message_router_find_client(ROUTER_ID_LAKE), built);
        EXPECT_STREQ(built->stringsFi.name, entry->displayName);
        EXPECT_EQ(built->startPlaceCount(), entry->startPlaceCount);
        EXPECT_GE(built->startPlaceCount(), 2);
        EXPECT_GT(built->area_count(), 1);
        size_t objects = 0;
        for (const LakeAreaLists& lists : built->areaLists)
            objects += static_cast<size_t>(lists.placedObjects.count);
        EXPECT_GT(objects, 50u);
        EXPECT_LT(built->groundShadows.size(), 500u);
        EXPECT_LT(built->footprints.size(), 500u);
        EXPECT_EQ(g_quitNow.load(), 0);
        // Deleting the lake must also clear its router entry, so that the next pass finds the id
        // free and its lookup cannot return the previous lake.
        delete built;
        EXPECT_EQ(message_router_find_client(ROUTER_ID_LAKE), nullptr);
    }
    // The build workers have ended (a finished thread may take a moment to go).
    for (int wait = 0; wait < 200 && thread_count() > threadsBefore; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(thread_count(), threadsBefore);
    lake_list_free_items();
}

} // namespace

namespace {

// Filled by the observer while a lake is being built. It outlives a single test, so each test that
// records clears it first.
std::vector<double> g_progress;
void record_progress(double value) {
    g_progress.push_back(value);
}

// Lake files copied into an installation of their own, so tests may damage them.
class LakeFileCopyTest : public LakeTest {
protected:
    // The base set-up runs first because the installation is made from home. The copy keeps damage
    // away from the game folder, and bytes holds the good content from which each damaged variant
    // is made.
    void SetUp() override {
        LakeTest::SetUp();
        install = private_installation(home, {"gfx", "data"});
        std::filesystem::copy_file(std::string(PV2_GAME_DIR) + "/lakes/Lehmilampi.ves",
                                   install + "/lakes/Lehmilampi.ves");
        bytes = read_file_bytes(install + "/lakes/Lehmilampi.ves");
    }
    void rewrite(const std::string& content) {
        write_file_bytes(install + "/lakes/Lehmilampi.ves", content);
    }
    // Opens the same file that rewrite() changes, through its path inside the installation. A
    // rewrite therefore has to come before the load it is meant for.
    std::unique_ptr<lake> load() {
        return std::make_unique<lake>("lakes\\Lehmilampi.ves", nullptr, nullptr, nullptr, 30);
    }
    std::string install, bytes;
};

TEST_F(LakeTest, EmptyPathBuildsABlankLakeWithTheProgressSequence) {
    g_progress.clear();
    // The observer is set before construction, since the values are reported from inside the
    // constructor, and removed right after it so that later builds add nothing.
    lake_set_progress_observer(record_progress);
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    lake_set_progress_observer(nullptr);
    // The order is part of the check, and it is not a rising one: 60 is followed by 27.5, then
    // steps of 7.5 up to 50. Exact comparison works because these values have exact binary forms.
    const std::vector<double> expected = {10, 20, 60, 27.5, 35, 42.5, 50, 90, 100};
    EXPECT_EQ(g_progress, expected);
    EXPECT_EQ(lk->map->width(), 20);
    EXPECT_EQ(lk->area_count(), 4);
    EXPECT_EQ(lk->startPlaceCount(), 0);
    // Twenty samples leave 19 gaps of 600 units, so the extent is 19 * 600 = 11400. The areas come
    // from 20 / 10 = 2 per side, which makes 4.
    EXPECT_EQ(lk->xExtent, 11400);
    EXPECT_STREQ(lk->display_name(), "Nimet\x94n");
    EXPECT_EQ(lk->gameTypes[3], 1);
    EXPECT_EQ(lk->gameTypes[8], 0);
    EXPECT_EQ(g_quitNow.load(), 0);
}

TEST_F(LakeFileCopyTest, AGoodFileReadsEveryBlock) {
    g_progress.clear();
    lake_set_progress_observer(record_progress);
    auto lk = load();
    lake_set_progress_observer(nullptr);
    EXPECT_EQ(g_quitNow.load(), 0);
    EXPECT_EQ(lk->map->width(), 50);
    EXPECT_EQ(lk->depthTable[1], 20);
    EXPECT_STREQ(lk->stringsFi.name, "Lehmilampi");
    EXPECT_STREQ(lk->stringsEn.startPlace[1], "East shore");
    EXPECT_EQ(lk->startPlaceCount(), 2);
    EXPECT_EQ(lk->info.startPlaces, 2);
    EXPECT_NE(lk->saveCounter[1], 0);
    EXPECT_NE(lk->mapPicture, nullptr);
    EXPECT_NE(lk->scaledDepthPicture, nullptr);
    EXPECT_GT(lk->mapScaleX, 1.6);
    EXPECT_EQ(lk->visualMap.worldXMax, 30000);
    // Water deeper than 250, a strip under 30, room for six at each start place.
    bool deep = false, shallow = false;
    // The points start at 300 and step by 600, so each one is the middle of a map block.
    for (int32_t y = 300; y < lk->yExtent; y += 600)
        for (int32_t x = 300; x < lk->xExtent; x += 600) {
            const int d = lk->depth_at(x, y, false);
            deep = deep || d > 250;
            // Land also has depth 0, so the water test is needed; without it any land point would
            // count as shallow water.
            shallow = shallow || (lk->is_water(x, y) && d < 30);
        }
    EXPECT_TRUE(deep);
    EXPECT_TRUE(shallow);
    for (int32_t p = 0; p < lk->startPlaceCount(); ++p) {
        const StartArea* a = lk->startArea(p);
        int ice = 0;
        // Test points lie 500 apart, starting 250 inside the edge. A start place 1500 units wide
        // and high gives 3 * 3 = 9 points, of which six must be water.
        for (int32_t y = a->y0 + 250; y < a->y1; y += 500)
            for (int32_t x = a->x0 + 250; x < a->x1; x += 500)
                ice += lk->is_water(x, y);
        EXPECT_GE(ice, 6) << p;
    }
    // Progress rises through the build and ends at 100.
    ASSERT_FALSE(g_progress.empty());
    EXPECT_EQ(g_progress.back(), 100.0);
    // The blank lake's sequence has no 85, so finding it here shows that the build went through
    // steps a blank lake does not take.
    EXPECT_NE(std::find(g_progress.begin(), g_progress.end(), 85.0), g_progress.end());
    EXPECT_EQ(lk->display_name(), std::string("Lehmilampi"));
}

// Two outcomes are told apart. Damage found once the maps are readable keeps the 50-wide map but
// raises the quit flag and one message box; a file whose maps cannot be read quietly becomes the
// 20-wide blank lake.
TEST_F(LakeFileCopyTest, DamagedTruncatedAndMissingFiles) {
    struct Case {
        const char* what;
        std::string content;
        bool fatalBox;    // damaged: the damaged-data box and the quit flag
        int32_t mapWidth; // 20: unreadable, the blank default map
    };
    std::string badChecksum = bytes;
    // XOR with a value other than zero is certain to change the byte, whatever the file ends with.
    badChecksum.back() ^= 0x55;
    std::string badBlock = bytes;
    badBlock[bytes.find("Lehmilampi") + 1] ^= 0x20; // a block whose own checksum fails
    const Case cases[] = {
        {"whole-file checksum", badChecksum, true, 50},
        {"block checksum", badBlock, true, 50},
        {"cut after the maps", bytes.substr(0, bytes.find("<OBJECT_POSITIONS>") + 30), true, 50},
        {"cut in the depth map", bytes.substr(0, bytes.find("<DEPTHMAP>") + 40), false, 20},
        {"header only", bytes.substr(0, 52), false, 20},
        {"garbage", std::string(4000, '\x7f'), false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rewrite(c.content);
        // The flag and the list of shown boxes carry over from the case before, so both are
        // emptied here; otherwise a quiet case after a damaged one would see the earlier result.
        g_quitNow = 0;
        platform::message_box_take_shown();
        auto lk = load();
        EXPECT_EQ(g_quitNow.load(), c.fatalBox ? 1 : 0);
        EXPECT_EQ(platform::message_box_take_shown().size(), c.fatalBox ? 1u : 0u);
        EXPECT_EQ(lk->map->width(), c.mapWidth);
        EXPECT_EQ(message_router_find_client(ROUTER_ID_LAKE), lk.get());
    }
    auto missing = std::make_unique<lake>("lakes\\missing.ves", nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(missing->map->width(), 20);
    EXPECT_EQ(missing->startPlaceCount(), 0);
}

// A human asking the lake for routes.
class Asker : public MessageClient {};

TEST_F(LakeTest, RouteRequestsStartTasksAndTeardownWaitsForThem) {
    debug_log_init_paths();
    auto lk = std::make_unique<lake>("", nullptr, nullptr, nullptr, 0);
    Asker human;
    MessageRouter::registerClient(&human, ROUTER_ID_HUMAN_BASE);
    // The two messages of type 1 each start a search. Type 7 starts none and leads to the log line
    // looked for at the end.
    for (int type : {1, 1, 7}) {
        auto* m = new RouterMessage;
        m->type() = type;
        m->words[3] = 100;
        human.post(m);
    }
    // The first dispatch moves all three messages to the lake but handles one, which leaves one
    // task and two waiting messages.
    message_router_dispatch(); // one message per frame
    EXPECT_EQ(lk->routeTasks.count, 1);
    EXPECT_EQ(lk->inQueue.count, 2);
    message_router_dispatch();
    EXPECT_EQ(lk->routeTasks.count, 2);
    auto* first = static_cast<ThreadTask*>(lk->routeTasks.itemAt(0));
    EXPECT_EQ(first->arg(ROUTE_ARG_REQUESTER), ROUTER_ID_HUMAN_BASE);
    EXPECT_EQ(first->arg(1), 100);
    message_router_dispatch();
    // Every ask is taken, one a frame. A search that has ended may have
    // posted its own note to the lake meanwhile.
    for (int32_t i = 0; i < lk->inQueue.count; ++i)
        EXPECT_EQ(static_cast<RouterMessage*>(lk->inQueue.itemAt(i))->type(), ROUTE_MSG_TASK_DONE);
    // A finished route task is freed on its message.
    auto* done = new RouterMessage;
    done->type() = 0;
    done->target() = ROUTER_ID_LAKE;
    done->pointer = first;
    // The lake frees the task when it handles the message, so the search must have ended by then.
    // After that, first no longer points to a live task.
    ASSERT_TRUE(first->waitDone(1, 5000));
    lk->deliver(done);
    lk->handle_messages();
    EXPECT_EQ(lk->routeTasks.count, 1);
    // The second task is still listed here, so teardown has to deal with it. The log is read
    // afterwards to include what teardown writes.
    lk.reset();
    MessageRouter::unregisterClient(&human);
    const std::string log = read_file_bytes(g_logPath);
    EXPECT_NE(log.find("Unknown message received by lake: 131072"), std::string::npos);
    EXPECT_NE(log.find("Thread still running!!"), std::string::npos);
}

} // namespace

namespace {

// One OBJECT_POSITIONS record of 25 bytes.
void put_object(std::vector<uint8_t>& out, int32_t kind, int32_t x, int32_t y) {
    // Byte 0 stays zero, kind fills bytes 1 to 4, x bytes 5 to 8 and y bytes 9 to 12; the rest is
    // zero too. The fields are not aligned, hence the byte-wise store.
    const size_t at = out.size();
    out.resize(at + 25, 0);
    store_le32(out.data() + at + 1, static_cast<uint32_t>(kind));
    store_le32(out.data() + at + 5, static_cast<uint32_t>(x));
    store_le32(out.data() + at + 9, static_cast<uint32_t>(y));
}

// Packs each value as four little-endian bytes, so {30, 30} becomes the eight bytes of a map size.
std::vector<uint8_t> words(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values) {
        out.resize(out.size() + 4);
        store_le32(out.data() + out.size() - 4, static_cast<uint32_t>(v));
    }
    return out;
}

TEST_F(LakeTest, ObjectGroupsAreCheckedAgainstTheirBlock) {
    const std::string path = home.path + "/objects.ves";
    // A 30 x 30 lake without pictures: 9 areas. Group 9 (one past the last
    // area) is placed by searching; a group whose count the block cannot
    // hold ends the reading.
    std::vector<uint8_t> objects = words({3, 1});
    put_object(objects, 2, 1000, 1000);
    const std::vector<uint8_t> second = words({1});
    objects.insert(objects.end(), second.begin(), second.end());
    put_object(objects, 3, 13000, 13000);
    // A million records of 25 bytes would need 25,000,000 bytes, while one record follows. The
    // object at (2000, 2000) is therefore not placed, and the total below stays at 2.
    const std::vector<uint8_t> third = words({1000000});
    objects.insert(objects.end(), third.begin(), third.end());
    put_object(objects, 4, 2000, 2000);
    LakeFileBlocks b;
    b.add("INFOBLOCK", info_block("V1", 60));
    b.add("VIRTUAL_DEPTHMAP", words({30, 30}));
    b.add("OBJECT_POSITIONS", objects);
    b.addText("STRINGINFO_FI", {"Kokeilu", "-", "x"});
    ASSERT_EQ(b.write(path), 0);
    // The file is not damaged, so the group numbers are those the file gives.
    auto lk = std::make_unique<lake>(path.c_str(), nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(g_quitNow.load(), 0);
    EXPECT_EQ(lk->area_count(), 9);
    EXPECT_EQ(lk->info.startPlaces, 50); // the byte 60, clamped; no START_AREAS keeps it
    EXPECT_EQ(lk->startPlaceCount(), 0);
    size_t placed = 0;
    for (const LakeAreaLists& lists : lk->areaLists)
        placed += static_cast<size_t>(lists.placedObjects.count);
    EXPECT_EQ(placed, 2u);
    EXPECT_EQ(lk->areaLists[0].placedObjects.count, 1);
    // Areas are 7200 units wide here: 13000 / 7200 gives column 1 and row 1, and with three areas
    // to a row that is 1 * 3 + 1 = 4.
    EXPECT_EQ(lk->area_containing(13000, 13000), 4);
    EXPECT_EQ(lk->areaLists[4].placedObjects.count, 1);
    EXPECT_STREQ(lk->display_name(), "Kokeilu");
}

} // namespace
