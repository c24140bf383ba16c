#pragma once
// Stand-in for the ice-hole view, replaced by the real one: no view runs.

#include <cstdint>

#include "icewin/tackle_box.h"

class BaitPanel;
class Game;
class LurePanel;
class RodPanel;
class ThreadTask;
class human;

class IceWin {
public:
    IceWin() = default;
    // Frees the tackle panels.
    virtual ~IceWin();
    IceWin(const IceWin&) = delete;
    IceWin& operator=(const IceWin&) = delete;
    // One frame of the hole view.
    void update(int flag);
    void setDrillIcon(int32_t drillType);
    void setRodLayout(int32_t rodType);
    // Binds the view to a human; null detaches.
    void attachHuman(human* who);
    // Builds the lure, bait and rod panels from a tackle box, or refreshes
    // them from it when they exist, in that order; the task's progress goes
    // from progressFrom to progressTo in three steps.
    virtual void createTacklePanels(TackleBox* box, ThreadTask* task, double progressFrom,
                                    double progressTo);
    // Empties every panel that shows the box, before the box is deleted.
    void forgetTackleBox(const TackleBox* box);

    void* currentRod = nullptr;
    uint8_t fishOn = 0;
    human* attachedHuman = nullptr;
    Game* gameLink = nullptr;
    int32_t panelSelection[3] = {0, 0, 0}; // lures, baits, rods
    LurePanel* lurePanel = nullptr;
    BaitPanel* baitPanel = nullptr;
    RodPanel* rodPanel = nullptr;
};

extern IceWin* g_iceWin;
// A fish is on the line in the hole view.
bool ice_win_fish_on();
