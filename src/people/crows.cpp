/*
 * Puts crows on the current lake and later removes them. Each bird needs its game set before
 * addToAnimalList, which appends it to that game's list.
 */
#include "people/crows.h"

#include <algorithm>

#include "core/random.h"
#include "lake/lake.h"
#include "people/bird.h"
#include "people/human_list.h"
#include "people/people_game.h"

int32_t lake_crow_base_count(int32_t width, int32_t height) {
    const float area = static_cast<float>(width) * 0.001f * static_cast<float>(height) * 0.001f;
    // An extent of 100000 by 100000 gives 10000 x 5 x 4.8076919e-5 = 2.40, rounded to 2, so one to
    // three crows appear.
    return static_cast<int32_t>(area * 5.0f * 4.8076919e-5f + 0.5f);
}

void add_lake_crows() {
    PeopleGame* game = g_currentPeopleGame ? g_currentPeopleGame() : nullptr;
    lake* lk = g_lake;
    if (!game || !lk || !(game->startHour < CROWS_LAST_START_HOUR)) return;
    const int32_t count = std::clamp(
        lake_crow_base_count(lk->xExtent, lk->yExtent) + random_int(3) - 1, 0, CROWS_MAX);
    for (int32_t i = 0; i < count; ++i) {
        Bird* bird = new Bird();
        if (g_humanList) g_humanList->addBird(bird);
        bird->joinLake(lk);
        bird->game = game;
        bird->addToAnimalList();
    }
}

void game_free_birds(PeopleGame* game) {
    if (!game) return;
    for (ListNode* n = game->birds.head->next; n != game->birds.tail; n = n->next) {
        Bird* bird = static_cast<Bird*>(n->item);
        if (!bird) continue;
        // The lake and the human list let go of the bird before it is deleted, so neither is left
        // pointing at freed memory.
        bird->joinLake(nullptr);
        if (g_humanList) g_humanList->emptyBird(bird);
        delete bird;
    }
    game->birds.clear();
}
