#pragma once
// Stand-in for the people on the ice, replaced by the real humans: no human
// does anything.

#include <cstdint>

class human {
public:
    void show_marker(bool show);

    int32_t currentDrill = 0; // the drill type in hand
    void* currentRod = nullptr;
    int32_t rodType = 1; // the type of the rod in hand (1 when it holds none)
};

// The registry of humans and birds.
class HumanList {
public:
    // Advances every human by the game time since its last update.
    void updateAll();
    // Removes every entry without deleting the humans.
    void clear();
};

extern HumanList* g_humanList;
// The local player's own human; null outside a game.
extern human* g_ownHuman;
