/*
 * Holds the tackle panels and the attached human, while the frame step, drill icon and rod layout
 * do nothing. Panels are made once, then refreshed in place, and freed by the destructor.
 */
#include "icewin/ice_win_standin.h"

#include "core/thread_task.h"
#include "icewin/tackle_panels.h"

IceWin* g_iceWin = nullptr;

void IceWin::update(int) {}

void IceWin::setDrillIcon(int32_t) {}

void IceWin::setRodLayout(int32_t) {}

void IceWin::attachHuman(human* who) {
    attachedHuman = who;
}

IceWin::~IceWin() {
    delete lurePanel;
    lurePanel = nullptr;
    delete baitPanel;
    baitPanel = nullptr;
    delete rodPanel;
    rodPanel = nullptr;
}

// Builds a panel from the box, or refreshes the one there is.
template <class Panel> static void build_or_refresh(Panel*& panel, TackleBox* box) {
    if (panel)
        panel->refresh(box);
    else
        panel = new Panel(box);
}

void IceWin::createTacklePanels(TackleBox* box, ThreadTask* task, double progressFrom,
                                double progressTo) {
    // From 0.4 to 0.7 the task reads 0.4, 0.5, 0.6 and 0.7, each set once the panel before it is
    // done.
    const double step = (progressTo - progressFrom) / 3.0;
    if (task) task->progress = progressFrom;
    build_or_refresh(lurePanel, box);
    if (task) task->progress = progressFrom + step;
    build_or_refresh(baitPanel, box);
    if (task) task->progress = progressFrom + 2 * step;
    build_or_refresh(rodPanel, box);
    if (task) task->progress = progressTo;
}

void IceWin::forgetTackleBox(const TackleBox* box) {
    if (!box) return;
    // The panels themselves stay; refreshing with null drops their pointer to the box, and
    // createTacklePanels can fill them again.
    if (lurePanel && lurePanel->box == box) lurePanel->refresh(nullptr);
    if (baitPanel && baitPanel->box == box) baitPanel->refresh(nullptr);
    if (rodPanel && rodPanel->box == box) rodPanel->refresh(nullptr);
}

bool ice_win_fish_on() {
    return g_iceWin && g_iceWin->fishOn;
}

