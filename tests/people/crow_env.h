#pragma once
// What the crow tests share: a generated lake with its game, the game clock
// and Timer, the animated-object registry that plays the crow's moves and
// the human list that advances the birds.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "../lake/lake_test_env.h"
#include "core/game_clock.h"
#include "core/message_router.h"
#include "core/random.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "people/bird.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"

class CrowTest : public LakeTest {
protected:
    void SetUp() override {
        LakeTest::SetUp();
        pv_srand(4321);
        g_gameTime = 100000;
        g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_humanList = new HumanList();
        lk = std::make_unique<lake>((std::string(PV2_GAME_DIR) + "/lakes/Haukilahti.ves").c_str(),
                                    nullptr, nullptr, nullptr, 0);
        game = new Game();
        game->boundLake = lk.get();
        lk->game = game;
    }
    void TearDown() override {
        // The game takes its humans and birds with it.
        delete game;
        game = nullptr;
        lk->game = nullptr;
        lk.reset();
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        LakeTest::TearDown();
    }

    // A crow of the game at (px, py) on the ground, heading h.
    template <class B = Bird> B* crow(float px, float py, float h = 0) {
        B* b = new B();
        g_humanList->addBird(b);
        b->joinLake(lk.get());
        b->game = game;
        b->addToAnimalList();
        b->placeAt(px, py, ground(px, py), h);
        return b;
    }
    // A participant of the game standing at (px, py).
    human* person(int32_t px, int32_t py) {
        human* h = new human();
        g_humanList->add(h);
        h->join_lake(lk.get());
        h->game = game;
        game->addHuman(h, -1, nullptr);
        h->set_position_and_heading(px, py, 0);
        return h;
    }
    float ground(float px, float py) {
        return static_cast<float>(
            lk->map->landHeightAt(static_cast<int32_t>(px), static_cast<int32_t>(py)));
    }
    // A point of the lake whose surroundings out to radius are open water.
    bool open_ice(int32_t radius, int32_t* outX, int32_t* outY) {
        for (int32_t cy = radius; cy < lk->yExtent - radius; cy += 300)
            for (int32_t cx = radius; cx < lk->xExtent - radius; cx += 300) {
                bool open = true;
                for (int32_t a = 0; a < 360 && open; a += 15)
                    for (int32_t r = 0; r <= radius && open; r += 500)
                        open = lk->is_water(cx + static_cast<int32_t>(std::cos(a * 0.0174533) * r),
                                            cy + static_cast<int32_t>(std::sin(a * 0.0174533) * r));
                if (open) {
                    *outX = cx;
                    *outY = cy;
                    return true;
                }
            }
        return false;
    }
    // One frame of ms as the program runs it.
    void step(uint32_t ms = 50) {
        g_gameTime += ms;
        g_humanList->updateAll(g_gameTime);
        hier_anim_tick();
        g_gameTimer->update(g_gameTime);
        message_router_dispatch();
    }
    template <class Cond> bool run_until(Cond cond, uint32_t maxMs, uint32_t stepMs = 50) {
        for (uint32_t t = 0; t < maxMs; t += stepMs) {
            if (cond()) return true;
            step(stepMs);
            // Route searches of walking people run on threads of their own.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return cond();
    }

    std::unique_ptr<lake> lk;
    Game* game = nullptr;
};
