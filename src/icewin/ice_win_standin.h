#pragma once
// Stand-in for the ice-hole view, replaced by the real one: no view runs.

#include <cstdint>

#include "icewin/tackle_box.h"

class Game;
class ThreadTask;
class human;

class IceWin {
public:
    virtual ~IceWin() = default;
    // One frame of the hole view.
    void update(int flag);
    void setDrillIcon(int32_t drillType);
    void setRodLayout(int32_t rodType);
    // Binds the view to a human; null detaches.
    void attachHuman(human* who);
    // Builds the lure, bait and rod panels from a tackle box, the task's
    // progress going from progressFrom to progressTo (the stand-in has no
    // panels to build and sets progressTo).
    virtual void createTacklePanels(TackleBox* box, ThreadTask* task, double progressFrom,
                                    double progressTo);

    void* currentRod = nullptr;
    uint8_t fishOn = 0;
    human* attachedHuman = nullptr;
    Game* gameLink = nullptr;
    int32_t panelSelection[3] = {0, 0, 0}; // lures, baits, rods
};

extern IceWin* g_iceWin;
// A fish is on the line in the hole view.
bool ice_win_fish_on();
