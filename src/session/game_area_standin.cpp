#include "session/game_area_standin.h"
#include "session/game.h"

bool Game::wasInAreaAt(int32_t, int32_t, double) {
    return true;
}

int Game::planAreas() {
    return 0;
}

void Game::setAreas(List* newAreas) {
    for (ListNode* n = areas.head->next; n != areas.tail; n = n->next)
        delete static_cast<GameArea*>(n->item);
    areas.clear();
    currentArea = nullptr;
    if (!newAreas) return;
    for (ListNode* n = newAreas->head->next; n != newAreas->tail; n = n->next)
        areas.append(n->item);
    newAreas->clear();
    if (areas.count > 0) currentArea = static_cast<GameArea*>(areas.itemAt(0));
}

void Game::activateArea(bool) {}
