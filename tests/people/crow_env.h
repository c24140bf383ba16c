#pragma once
// What the crow tests share: the people tests' clock, registries and frame
// step on a generated lake (Haukilahti) with its game.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "lake/lake.h"
#include "people/animal.h"
#include "people/bird.h"
#include "people_env.h"
#include "session/game.h"

class CrowTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        pv_srand(4321);
        lk = std::make_unique<lake>((std::string(PV2_GAME_DIR) + "/lakes/Haukilahti.ves").c_str(),
                                    nullptr, nullptr, nullptr, 0);
        game = new Game();
        game->boundLake = lk.get();
        lk->game = game;
    }
    void TearDown() override {
        // The game takes its participants and birds with it.
        delete game;
        game = nullptr;
        lk->game = nullptr;
        PeopleTest::TearDown();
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
    human* participant(int32_t px, int32_t py) {
        human* h = new human();
        g_humanList->add(h);
        h->join_lake(lk.get());
        h->game = game;
        game->addHuman(h, -1, nullptr);
        h->set_position_and_heading(px, py, 0);
        return h;
    }
    // The ground under a point, taken at the rounded point as birds take it.
    float ground(float px, float py) {
        return static_cast<float>(lk->map->landHeightAt(animal_round(px), animal_round(py)));
    }
    // The point nearest the lake's middle whose surroundings out to radius
    // are open water: a bay's open lake runs to the map's edge, and a flight
    // from there would leave the ground.
    bool open_ice(int32_t radius, int32_t* outX, int32_t* outY) {
        int64_t best = -1;
        for (int32_t cy = radius; cy < lk->yExtent - radius; cy += 300)
            for (int32_t cx = radius; cx < lk->xExtent - radius; cx += 300) {
                bool open = true;
                for (int32_t a = 0; a < 360 && open; a += 15)
                    for (int32_t r = 0; r <= radius && open; r += 500)
                        open = lk->is_water(cx + static_cast<int32_t>(std::cos(a * 0.0174533) * r),
                                            cy + static_cast<int32_t>(std::sin(a * 0.0174533) * r));
                const int64_t dx = cx - lk->xExtent / 2, dy = cy - lk->yExtent / 2;
                if (open && (best < 0 || dx * dx + dy * dy < best)) {
                    best = dx * dx + dy * dy;
                    *outX = cx;
                    *outY = cy;
                }
            }
        return best >= 0;
    }

    Game* game = nullptr;
};
