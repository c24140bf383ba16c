#pragma once
// The registry of the humans and birds of a game. Entries keep their index
// (it is the human's id in every network message): a human that leaves
// leaves an empty slot behind. Once per frame updateAll advances everyone by
// the game time since the previous update, long gaps in steps.

#include <cstdint>

#include "core/list.h"

class Animal;
class human;

class HumanList {
public:
    HumanList();
    HumanList(const HumanList&) = delete;
    HumanList& operator=(const HumanList&) = delete;

    // The human's slot: its stored index when it has one (-1 when that
    // slot is missing or holds another human), else a new slot at the end.
    int32_t add(human* h);
    // The first empty bird slot, else a new one at the end; its index.
    int32_t addBird(Animal* bird);
    // Empties the bird's slot (the slot stays).
    void emptyBird(const Animal* bird);
    // Removes every slot; humans and birds are not freed.
    void clear();
    human* get(int32_t index);
    human* findByName(const char* text);
    void dump();
    // Advances everyone to the game time now (ms of the game clock).
    void updateAll(uint32_t now);
    // The index of the human's slot, -1 when absent.
    int32_t indexOf(const human* h);
    // Empties the human's slot (the slot stays).
    void emptyEntry(const human* h);
    int32_t count() const { return humans.count; }

    // The steps one update of elapsed ms is cut into, in order: below
    // 1000 ms one step; else 5000 ms while more than 60000 remain, then
    // 1000 ms steps and the remainder.
    template <class Fn> static void for_each_step(uint32_t elapsed, Fn fn) {
        if (elapsed < 1000) {
            fn(static_cast<int32_t>(elapsed));
            return;
        }
        while (elapsed > 0) {
            const uint32_t step = elapsed > 60000 ? 5000 : (elapsed >= 1000 ? 1000 : elapsed);
            fn(static_cast<int32_t>(step));
            elapsed -= step;
        }
    }

    uint32_t previousTime = 0; // 0: none yet
    List humans;               // human*, may hold null
    List birds;                // Animal* (the game's birds), may hold null
    uint8_t enabled = 1;
};

extern HumanList* g_humanList;
