#pragma once
// A whole single competition without a window: the game's real code from
// the loading of a generated lake to the end of the clock, on a fixed time
// step with a fixed seed. The player's own human is driven as the in-game
// input drives it: a walk order out onto the ice, the fishing command, and
// at the hole the bite model asked once a second as the hole view does.
// Shared by the integration test and the benchmark.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_lifecycle.h"
#include "app/app_modes.h"
#include "app/graphics_startup.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/message_router.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/thread_task.h"
#include "core/timer.h"
#include "icewin/bite_cycle.h"
#include "lake/fish_population.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "people/ai_states.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "render/hier_anim_registry.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/lake_content_load.h"
#include "tackle/tackle_box.h"

class WholeGame {
public:
    static constexpr int32_t STEP_MS = 50;

    // The loading screen's set-up of a single competition of that many
    // minutes on the lake file ("/name.ves" under the lakes folder).
    bool load(const char* lakeFile, int32_t minutes, uint32_t seed, int32_t gameType = 1) {
        pv_srand(seed);
        g_gameTime = 1000;
        g_fixedStepMode = 1;
        g_fixedStepMs = 0;
        if (!g_humanList) g_humanList = new HumanList();
        if (!g_gameTimer) g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_lakeBuildBody = lake_build_task;
        g_selectedLakePath = lakes_path(lakeFile);
        g_game = new Game();
        g_game->setGameType(gameType, 0, 1);
        g_game->setLength(minutes * 60, 5, true);
        g_game->startHour = g_game->hourOfDay = 9.0;
        char name[LAKE_TEXT_SIZE] = {};
        if (!lake_file_finnish_name(g_selectedLakePath.c_str(), name, sizeof name - 1))
            return false;
        std::snprintf(g_game->lakeName, sizeof g_game->lakeName, "%s", name);
        int progress = 0;
        for (int i = 0; i < 4000 && progress < 100 && !g_quitNow; ++i)
            progress = load_lake_content(g_game, 30);
        if (progress != 100) return false;
        start_loaded_game();
        own = g_ownHuman;
        for (int32_t i = 0; i < g_game->joinOrder.count; ++i) {
            human* h = static_cast<Player*>(g_game->joinOrder.itemAt(i))->person;
            if (h && h->controlKind == HUMAN_CONTROL_COMPUTER) fishermen.push_back(h);
        }
        fished.assign(fishermen.size(), false);
        wasDrilling.assign(fishermen.size(), false);
        g_fixedStepMs = STEP_MS;
        g_appMode = g_appNextMode = APP_MODE_ICE;
        g_gameOverStage = 0;
        return own != nullptr;
    }

    // One frame of mode 20 without its drawing.
    void frame() {
        message_router_dispatch();
        drivePlayer();
        lake_frame_update();
        advance_frame_time(false);
        check_game_over();
        if (g_game->countdown > 0) countdownSeen = true;
        if (g_lake && g_lake->playStarted) playStarted = true;
        for (size_t i = 0; i < fishermen.size(); ++i)
            if (fishermen[i]->ai.currentIndex == AI_ID_FISHING) fished[i] = true;
        // Where each computer fisherman starts a hole, and whether that lies
        // in the area active then. The hole is drilled ahead of the
        // fisherman, who may stand just outside the area's edge.
        for (size_t i = 0; i < fishermen.size(); ++i) {
            const bool drilling = fishermen[i]->ai.currentIndex == AI_ID_DRILLING;
            if (drilling && !wasDrilling[i]) {
                ++holesStarted;
                int32_t hx = 0, hy = 0;
                fishermen[i]->auger_spot(&hx, &hy, false);
                if (g_game->isAreaGame() &&
                    !(g_game->currentArea && g_game->currentArea->contains(hx, hy)))
                    ++holesOutsideArea;
            }
            wasDrilling[i] = drilling;
        }
        // The standings while more than the last minute is left.
        if (g_game->clock > 60 * 100)
            for (human* h : fishermen)
                if (Player* p = g_game->findPlayerByHuman(h))
                    botScoreSeenInPlay = std::max(botScoreSeenInPlay, p->score);
        // Route searches answer by the next frame, however fast their
        // threads are, so the game runs the same on any machine.
        waitForRoutes();
        ++frames;
    }

    // Frames until the mode machine is asked for the game-over mode, or the
    // bound of game time (ms) is reached; true when the game ended.
    bool playToTheEnd(uint32_t maxMs) {
        for (uint32_t t = 0; t < maxMs; t += STEP_MS) {
            frame();
            if (g_appNextMode == APP_MODE_GAME_OVER) return true;
        }
        return false;
    }

    void waitForRoutes() {
        if (!g_lake) return;
        for (int32_t i = 0; i < g_lake->routeTasks.count; ++i) {
            auto* task = static_cast<ThreadTask*>(g_lake->routeTasks.itemAt(i));
            while (!task->done)
                std::this_thread::yield();
        }
    }

    // The scripted player: once play has started it walks to a water spot
    // away from the start, gives the fishing command there, and once at its
    // hole asks the bite model once a second and lands what bites.
    void drivePlayer() {
        if (!own || !g_lake || !g_lake->playStarted) return;
        switch (playerStage) {
        case 0: {
            // A click on open water outside the start area: the player knows
            // where the schools are, and goes to a different one each time.
            FishPoint p;
            if (!school(&p)) return;
            if (own->request_walk(p.x, p.y) == 1) {
                ++walkOrders;
                lastCommand = g_gameTime;
                playerStage = 1;
            }
            break;
        }
        case 1:
            // Standing after the walk: the fishing command, as the in-game
            // input gives it to a standing own human.
            if (own->current_move() == 5 && own->movementMode != 0 &&
                g_gameTime - lastCommand > 1000) {
                lastCommand = g_gameTime;
                const int r = own->fish_here();
                ++fishCommands;
                if (r == 1)
                    playerStage = 2;
                else if (r == 0 || r == 3)
                    playerStage = 0; // somewhere else
            }
            break;
        case 2:
            if (own->hole >= 0 && own->current_move() == 24 && g_gameTime - lastBiteAsk >= 1000) {
                lastBiteAsk = g_gameTime;
                askForABite();
            }
            break;
        }
    }

    // The next school of the lake outside the start area (a random water
    // point when none is).
    bool school(FishPoint* p) {
        const auto& all = g_lake->fish.populations;
        for (size_t k = 0; k < all.size(); ++k) {
            const FishPopulation& f = *all[(nextSchool + k) % all.size()];
            if (f.count() <= 0 || g_lake->in_start_area(g_game->startAreaIndex, f.x, f.y)) continue;
            nextSchool = (nextSchool + k + 1) % all.size();
            p->x = f.x + random_int(200) - 100;
            p->y = f.y + random_int(200) - 100;
            if (g_lake->is_water(p->x, p->y)) return true;
        }
        return g_lake->random_water_point(p) >= 0;
    }

    void askForABite() {
        TackleSetup setup;
        LureTraits traits;
        fill_tackle_setup(&setup, &traits, own->tackle, nullptr, own->x, own->y,
                          g_lake->depth_at(own->x, own->y, true) - 20, own->bigHole);
        BiteResult bite;
        g_lake->check_bite(setup, &bite);
        ++biteAsks;
        if (!bite.curve || bite.species <= 0) return;
        HumanBiteRecord record;
        record.bite = bite;
        record.catchX = own->x;
        record.catchY = own->y;
        record.catchDepth = setup.depth;
        own->add_catch(&record, nullptr);
        ++playerCatches;
    }

    // The fish the computer fishermen landed, counted or not, and their
    // grams, from their catch bags.
    void botCatches(int64_t* fish, int64_t* grams) {
        *fish = *grams = 0;
        for (human* h : fishermen)
            for (List* list : {&h->bag.counted, &h->bag.undersized})
                for (int32_t i = 0; i < list->count; ++i) {
                    ++*fish;
                    *grams += static_cast<const CatchEntry*>(list->itemAt(i))->weight;
                }
    }

    // Frees what the game made.
    void release() {
        if (g_lake) {
            for (int i = 0; i < 1000 && g_lake->routeTasks.count > 0; ++i) {
                waitForRoutes();
                message_router_dispatch();
            }
        }
        free_game_session();
        g_fixedStepMode = 0;
        g_fixedStepMs = 0;
        g_appNextMode = g_appMode;
        g_gameOverStage = 0;
    }

    human* own = nullptr;
    std::vector<human*> fishermen;
    std::vector<bool> fished;
    std::vector<bool> wasDrilling;
    int32_t holesStarted = 0, holesOutsideArea = 0;
    bool countdownSeen = false;
    bool playStarted = false;
    int32_t playerStage = 0;
    size_t nextSchool = 0;
    uint32_t lastCommand = 0, lastBiteAsk = 0;
    int32_t walkOrders = 0, fishCommands = 0, biteAsks = 0, playerCatches = 0;
    int32_t botScoreSeenInPlay = 0;
    int64_t frames = 0;
};
