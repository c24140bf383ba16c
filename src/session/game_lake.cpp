// The game as its lake, its people and the ice-hole view see it: the
// weather to come, the people near a spot, the active area, a human's
// standing and the map switches.

#include <cstring>

#include "core/list.h"
#include "people/human.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/player.h"

bool Game::nextCloudChange(int32_t* cloudiness, int32_t* ms) const {
    if (weatherQueue.count <= 0 || weatherTimerOutput < 0) return false;
    *cloudiness =
        static_cast<const WeatherChange*>(const_cast<List&>(weatherQueue).itemAt(0))->cloudiness;
    *ms = weatherTimerOutput;
    return true;
}

int32_t Game::peopleStatesNear(int32_t x, int32_t y, int32_t halfSize,
                               std::vector<int32_t>* states) {
    List people;
    const int32_t n = collectHumansNear(x, y, halfSize, &people);
    for (ListNode* node = people.head->next; node != people.tail; node = node->next)
        states->push_back(human_animation_state(static_cast<const human*>(node->item)));
    return n;
}

bool Game::currentAreaCorners(int32_t corners[4][2]) const {
    if (!currentArea) return false;
    std::memcpy(corners, currentArea->corners, sizeof currentArea->corners);
    return true;
}

bool Game::participantStanding(const human* person, int32_t* score, bool* qualified) {
    Player* p = findPlayerByHuman(person);
    if (!p) return false;
    *score = p->score;
    *qualified = p->qualified != 0;
    return true;
}

void Game::toggleMap(int32_t map) {
    const int32_t other = map == 0 ? 1 : 0;
    mapSwitch[map] = !mapSwitch[map];
    mapSwitch[other] = 0;
}

bool Game::inCurrentArea(int32_t x, int32_t z) const {
    return currentArea && currentArea->contains(x, z);
}
