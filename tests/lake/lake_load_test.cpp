#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/message_router.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "lake_test_env.h"

namespace {

class LakeLoadTest : public LakeTest {};

TEST_F(LakeLoadTest, EveryGeneratedLakeLoadsOnItsWorkerAndTearsDown) {
    ASSERT_EQ(lake_list_scan(&g_lakeList, LAKE_LIST_SCAN_SPAN, nullptr), 46);
    for (int32_t i = 0; i < g_lakeList.count; ++i) {
        const auto* entry = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
        SCOPED_TRACE(entry->fileName);
        const std::string path = std::string("lakes\\") + entry->fileName;
        ThreadTask* task = ThreadTask::initLakeLoad(path.c_str(), 0, 0, 30);
        ASSERT_EQ(task->start(), 0);
        ASSERT_TRUE(task->waitDone(1, 60000));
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
        delete built;
        EXPECT_EQ(message_router_find_client(ROUTER_ID_LAKE), nullptr);
    }
    lake_list_free_items();
}

} // namespace
