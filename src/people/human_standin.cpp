/*
 * Keeps a fixed table of people, found by pointer and emptied in place, and answers where a person
 * stands; drawing, events and updates do nothing.
 */
#include "people/human_standin.h"

#include "lake/lake.h"
#include "session/game.h"

HumanList* g_humanList = nullptr;
human* g_ownHuman = nullptr;

void human::show_marker(bool) {}

void human::post_ai_event(int32_t) {}

void human::leave_lake() {
    onLake = nullptr;
}

bool human::is_in_start_area() {
    // Off a lake, the game's bound lake is asked instead.
    lake* where = onLake ? onLake : (g_game ? g_game->boundLake : nullptr);
    return where && g_game && where->in_start_area(g_game->startAreaIndex, x, z);
}

void HumanList::updateAll() {}

void HumanList::clear() {
    for (human*& e : entries)
        e = nullptr;
}

int32_t HumanList::indexOf(const human* h) const {
    // A null human never matches an empty entry.
    for (int32_t i = 0; i < CAPACITY; ++i)
        if (h && entries[i] == h) return i;
    return -1;
}

void HumanList::emptyEntry(const human* h) {
    int32_t i = indexOf(h);
    if (i >= 0) entries[i] = nullptr;
}
