#pragma once
// What the people tests share: open water of the blank lake, the game clock
// and Timer, the animated-object registry that plays the figures' moves,
// the human registry and the router that carries route requests and
// answers. step() runs one frame as the program does.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "../lake/lake_life_env.h"
#include "core/game_clock.h"
#include "core/message_router.h"
#include "core/random.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"

class PeopleTest : public WaterLakeTest {
protected:
    void SetUp() override {
        WaterLakeTest::SetUp();
        pv_srand(1234);
        g_gameTime = 100000;
        g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_humanList = new HumanList();
    }
    void TearDown() override {
        for (human* h : made)
            delete h;
        made.clear();
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        WaterLakeTest::TearDown();
    }
    // A human on the lake at (x, y), registered.
    human* person(int32_t x, int32_t y, int32_t type = 0) {
        human* h = new human(type);
        made.push_back(h);
        g_humanList->add(h);
        h->join_lake(lk.get());
        h->set_position_and_heading(x, y, 0);
        return h;
    }
    // One frame of ms: the clock, the humans, the figures, the Timer, the
    // router.
    void step(uint32_t ms = 50) {
        wait_for_route_searches();
        g_gameTime += ms;
        g_humanList->updateAll(g_gameTime);
        hier_anim_tick();
        g_gameTimer->update(g_gameTime);
        message_router_dispatch();
    }
    // Route searches run on threads of their own, which a loaded machine
    // may keep waiting far longer than a frame: each running search gets
    // up to five seconds of real time to answer before the game time moves
    // on, so that the tests see what a player's quiet machine shows.
    void wait_for_route_searches() {
        if (!lk) return;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int32_t i = 0; i < lk->routeTasks.count; ++i) {
            auto* task = static_cast<ThreadTask*>(lk->routeTasks.itemAt(i));
            while (task && !task->done.load() && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Steps until the condition holds or the time (ms) runs out; true when
    // it held.
    template <class Cond> bool run_until(Cond cond, uint32_t maxMs, uint32_t stepMs = 50) {
        for (uint32_t t = 0; t < maxMs; t += stepMs) {
            if (cond()) return true;
            step(stepMs);
            // Route searches run on threads of their own.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return cond();
    }
    std::vector<human*> made;
};
