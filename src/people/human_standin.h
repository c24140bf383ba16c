#pragma once
// Stand-in for the people on the ice, replaced by the real humans: no human
// does anything. What the game session reads of a human: its names, its
// control kind, its spot, its catch bag and whether it is on a lake.

#include <cstdint>

#include "session/pussi.h"

class lake;

// Control kinds.
constexpr int32_t HUMAN_CONTROL_LOCAL = 0;
constexpr int32_t HUMAN_CONTROL_COMPUTER = 1;
constexpr int32_t HUMAN_CONTROL_REMOTE = 2;

class human {
public:
    void show_marker(bool show);
    // Leaves the lake it stands on (none afterwards).
    void leave_lake();
    // The human stands in the game's start area.
    bool is_in_start_area();
    // Hands an event to a computer fisherman's state machine (14: look for a
    // new spot); the stand-in has no machine to take it.
    void post_ai_event(int32_t id);

    int32_t currentDrill = 0; // the drill type in hand
    void* currentRod = nullptr;
    int32_t rodType = 1; // the type of the rod in hand (1 when it holds none)

    char name[200] = {};
    char teamName[100] = {};
    char extraLabel[100] = {};
    int32_t controlKind = HUMAN_CONTROL_LOCAL;
    uint8_t followCaptain = 0; // follows its team's captain
    uint8_t inGame = 1;        // takes part in the running game
    int32_t x = 0;             // lake position
    int32_t z = 0;
    lake* onLake = nullptr;
    pussi bag;
};

// The registry of humans and birds. Entries keep their index; a removed
// human leaves an empty entry behind.
class HumanList {
public:
    // Advances every human by the game time since its last update.
    void updateAll();
    // Removes every entry without deleting the humans.
    void clear();
    // The index of the human's entry, -1 when absent.
    int32_t indexOf(const human* h) const;
    // Empties the human's entry (the entry stays).
    void emptyEntry(const human* h);

    static constexpr int32_t CAPACITY = 64;
    human* entries[CAPACITY] = {};
};

extern HumanList* g_humanList;
// The local player's own human; null outside a game.
extern human* g_ownHuman;
