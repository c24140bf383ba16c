// The animated-sprite registry: stepping on game time, adding and removing,
// and a loader thread changing it while the main thread ticks.
#include "render/sprite_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "app/app_lifecycle.h"
#include "render/sprite.h"

namespace {

class SpriteRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_spriteRegistry = new SpriteRegistry();
        savedTime = g_gameTime;
    }
    void TearDown() override {
        delete g_spriteRegistry;
        g_spriteRegistry = nullptr;
        g_gameTime = savedTime;
    }

    // A sprite of frames frames without pixels, at frame 1.
    static std::unique_ptr<sprite> make_sprite(int32_t frames) {
        auto s = std::make_unique<sprite>();
        s->frames = frames;
        return s;
    }

    static int32_t registered() {
        std::lock_guard<std::mutex> lock(g_spriteRegistry->pendingLock);
        return g_spriteRegistry->entries.count + g_spriteRegistry->pending.count;
    }

    uint32_t savedTime = 0;
};

TEST_F(SpriteRegistryTest, WholePeriodsStepAndTheRestIsKept) {
    struct Case {
        const char* name;
        uint32_t start;                // game time of the first tick
        std::vector<uint32_t> elapsed; // game time before each further tick
        int32_t periodMs;
        int32_t frame;       // frame after the ticks (of 10, from 1)
        int32_t accumulated; // milliseconds kept
    };
    const Case cases[] = {
        {"39 ms is too little to tick", 1000, {39}, 10, 1, 0},
        {"100 ms with a period of 40", 1000, {100}, 40, 3, 20},
        {"the rest adds up over ticks", 1000, {50, 50, 50}, 40, 4, 30},
        {"short ticks gather until 40 ms", 1000, {20, 20, 20}, 30, 2, 10},
        {"across the 32-bit wrap", 0xFFFFFFF0u, {0x50}, 40, 3, 0},
        {"period 0 never steps", 1000, {500}, 0, 1, 500},
        {"a period above the time waits", 1000, {45, 45}, 100, 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_spriteRegistry->lastTick = 0;
        auto s = make_sprite(10);
        ASSERT_EQ(sprite_registry_add(s.get(), c.periodMs), 0);
        g_gameTime = c.start;
        sprite_registry_tick(); // the first tick only takes the time
        EXPECT_EQ(g_spriteRegistry->lastTick, c.start);
        for (uint32_t e : c.elapsed) {
            g_gameTime += e;
            sprite_registry_tick();
        }
        EXPECT_EQ(s->currentFrame, c.frame);
        ASSERT_EQ(g_spriteRegistry->entries.count, 1);
        auto* entry = static_cast<SpriteRegistryEntry*>(g_spriteRegistry->entries.itemAt(0));
        EXPECT_EQ(entry->accumulatedMs, c.accumulated);
        sprite_registry_remove(s.get());
        EXPECT_EQ(registered(), 0);
    }
}

TEST_F(SpriteRegistryTest, SkippedTimeDoesNotStep) {
    auto s = make_sprite(4);
    sprite_registry_add(s.get(), 40);
    g_gameTime = 5000;
    sprite_registry_tick();
    // The update thread's clock steps only follow the time.
    g_gameTime += 1000;
    sprite_registry_skip_time();
    EXPECT_EQ(g_spriteRegistry->lastTick, 5000u + 1000u);
    g_gameTime += 80;
    sprite_registry_tick();
    EXPECT_EQ(s->currentFrame, 3);
    sprite_registry_remove(s.get());
}

TEST_F(SpriteRegistryTest, OnlyPlayingSpritesStep) {
    auto playing = make_sprite(5);
    auto paused = make_sprite(5);
    paused->play = 0;
    sprite_registry_add(playing.get(), 40);
    sprite_registry_add(paused.get(), 40);
    g_gameTime = 100;
    sprite_registry_tick();
    g_gameTime += 120;
    sprite_registry_tick();
    EXPECT_EQ(playing->currentFrame, 4);
    EXPECT_EQ(paused->currentFrame, 1);
    sprite_registry_remove(playing.get());
    sprite_registry_remove(paused.get());
}

TEST_F(SpriteRegistryTest, AddAndRemoveKeepTheirPromises) {
    auto a = make_sprite(3);
    auto b = make_sprite(3);
    EXPECT_EQ(sprite_registry_add(nullptr, 40), -1);
    EXPECT_EQ(sprite_registry_add(a.get(), 40), 0);
    EXPECT_EQ(sprite_registry_add(b.get(), 40), 0);
    EXPECT_EQ(sprite_registry_add(a.get(), 80), 0);
    EXPECT_EQ(registered(), 3);
    // Removal takes the first entry of that sprite only, pending or not.
    EXPECT_EQ(sprite_registry_remove(a.get()), 0);
    EXPECT_EQ(registered(), 2);
    g_gameTime = 1000;
    sprite_registry_tick();
    g_gameTime += 80;
    sprite_registry_tick();
    EXPECT_EQ(a->currentFrame, 2); // its second entry, 80 ms a frame
    EXPECT_EQ(b->currentFrame, 3);
    EXPECT_EQ(sprite_registry_remove(a.get()), 0);
    EXPECT_EQ(sprite_registry_remove(a.get()), 0); // not there: nothing
    EXPECT_EQ(registered(), 1);
    EXPECT_EQ(sprite_registry_remove(b.get()), 0);
    EXPECT_EQ(registered(), 0);

    delete g_spriteRegistry;
    g_spriteRegistry = nullptr;
    EXPECT_EQ(sprite_registry_add(a.get(), 40), -1);
    EXPECT_EQ(sprite_registry_remove(a.get()), 0);
    sprite_registry_tick();
}

// A loader thread makes sprites, registers them and takes every other out
// again and frees it, while the main thread ticks. A removed sprite is freed
// at once, so a tick that still touched it would read freed memory (which the
// sanitizer builds report).
TEST_F(SpriteRegistryTest, LoaderThreadAddsAndRemovesWhileTheMainThreadTicks) {
    constexpr int kSprites = 2000;
    std::vector<std::unique_ptr<sprite>> kept;
    std::atomic<bool> done{false};
    g_gameTime = 10000;
    sprite_registry_tick();

    std::thread loader([&] {
        for (int i = 0; i < kSprites; ++i) {
            auto s = std::make_unique<sprite>();
            s->frames = 3;
            EXPECT_EQ(sprite_registry_add(s.get(), 40), 0);
            if (i % 2) {
                std::this_thread::yield();
                sprite_registry_remove(s.get());
                continue; // freed here
            }
            kept.push_back(std::move(s));
        }
        done = true;
    });
    int ticks = 0;
    while (!done || ticks < 10) {
        g_gameTime += 40;
        sprite_registry_tick();
        ++ticks;
        std::this_thread::yield(); // a frame's other work
    }
    loader.join();
    EXPECT_EQ(registered(), kSprites / 2);

    // Every kept sprite is registered once: one more tick steps each by one.
    std::vector<int32_t> before;
    for (auto& s : kept)
        before.push_back(s->currentFrame);
    g_gameTime += 40;
    sprite_registry_tick();
    int wrong = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        wrong += kept[i]->currentFrame != before[i] % 3 + 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(g_spriteRegistry->pending.count, 0);
    for (auto& s : kept)
        sprite_registry_remove(s.get());
    EXPECT_EQ(registered(), 0);
}

} // namespace
