/*
 * Keeps the game's areas as rectangles with a span of elapsed seconds and tests a catch against
 * the one active at its time. setAreas moves areas in from a list.
 */
#include "session/game_area_standin.h"
#include "session/game.h"

bool Game::wasInAreaAt(int32_t x, int32_t y, double gameHour) {
    if (areas.count == 0) return true;
    // The time of day runs six times as fast as the clock: an hour is 600 s.
    double hours = gameHour - startHour;
    // Past midnight the difference is negative: a start at 22 and a catch at 1 give -21, then 3
    // hours, or 1800 elapsed seconds.
    if (hours < 0) hours += 24.0;
    int32_t elapsed = static_cast<int32_t>(hours * 600.0);
    for (ListNode* n = areas.head->next; n != areas.tail; n = n->next) {
        GameArea* a = static_cast<GameArea*>(n->item);
        if (elapsed >= a->start && elapsed < a->end)
            return x >= a->x0 && x <= a->x1 && y >= a->y0 && y <= a->y1;
    }
    return false;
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
