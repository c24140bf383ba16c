// The registry of animated part trees: ticks advance every registered model
// by the game time since the last tick, a pause adds no time, the timing
// restarts on every change of the list, and the 32-bit clock may wrap.

#include <mutex>

#include "app/app_lifecycle.h"
#include "core/app_locks.h"
#include "hier_test_util.h"
#include "render/hier_anim_registry.h"

namespace {

using namespace hier_test;

class HierRegistry : public HierTest {
protected:
    void SetUp() override {
        HierTest::SetUp();
        savedTime = g_gameTime.load();
        hier_anim_registry_create();
        ASSERT_NE(g_hierAnimRegistry, nullptr);
        ASSERT_EQ(g_hierAnimRegistry->models.count, 0);
        g_hierAnimRegistry->paused = 0;
        HierScriptMove m = move(0, "LOOP", 1000, 0);
        m.slots.push_back({0, {key(0, 0), key(1000, 100)}});
        path = one_part_script("loop.3ds", {m});
    }
    void TearDown() override {
        g_hierAnimRegistry->models.clear();
        g_hierAnimRegistry->paused = 0;
        g_hierAnimRegistry->lastTick = 0;
        g_gameTime = savedTime;
        HierTest::TearDown();
    }
    void tick_at(uint32_t now) {
        g_gameTime = now;
        hier_anim_tick();
    }
    uint32_t savedTime = 0;
    std::string path;
};

TEST_F(HierRegistry, TicksAdvanceRegisteredModelsByTheGameTime) {
    Hier_obj a(path.c_str()), b(path.c_str());
    g_gameTime = 5000;
    hier_anim_register(&a);
    EXPECT_EQ(a.currentMove, 0) << "registering poses the model";
    tick_at(5000);
    tick_at(5250);
    EXPECT_EQ(a.elapsed, 250);
    EXPECT_FLOAT_EQ(a.rootAngles[0], 25.0f);

    // Registering restarts the timing: the next tick adds nothing.
    hier_anim_register(&b);
    hier_anim_register(&b); // once only
    EXPECT_EQ(g_hierAnimRegistry->models.count, 2);
    tick_at(5400);
    EXPECT_EQ(a.elapsed, 250);
    tick_at(5500);
    EXPECT_EQ(a.elapsed, 350);
    EXPECT_EQ(b.elapsed, 100);

    hier_anim_unregister(&b);
    hier_anim_unregister(&b);
    EXPECT_EQ(g_hierAnimRegistry->models.count, 1);
    tick_at(5600);
    tick_at(5700);
    EXPECT_EQ(a.elapsed, 450);
    EXPECT_EQ(b.elapsed, 100);
}

TEST_F(HierRegistry, APauseKeepsModelsStillAndAddsNoTime) {
    Hier_obj a(path.c_str());
    hier_anim_register(&a);
    tick_at(1000);
    tick_at(1300);
    ASSERT_EQ(a.elapsed, 300);
    {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        g_hierAnimRegistry->paused = 1;
    }
    tick_at(1800);
    tick_at(2600);
    EXPECT_EQ(a.elapsed, 300);
    g_hierAnimRegistry->paused = 0;
    tick_at(2700);
    EXPECT_EQ(a.elapsed, 400);
}

TEST_F(HierRegistry, TheClockMayWrap) {
    Hier_obj a(path.c_str());
    hier_anim_register(&a);
    tick_at(0xFFFFFF00u);
    tick_at(0x00000064u);
    EXPECT_EQ(a.elapsed, 0x100 + 0x64);
}

} // namespace
