#include "icewin/ice_win_standin.h"

#include "core/thread_task.h"

IceWin* g_iceWin = nullptr;

void IceWin::update(int) {}

void IceWin::setDrillIcon(int32_t) {}

void IceWin::setRodLayout(int32_t) {}

void IceWin::attachHuman(human* who) {
    attachedHuman = who;
}

void IceWin::createTacklePanels(TackleBox*, ThreadTask* task, double, double progressTo) {
    if (task) task->progress = progressTo;
}

bool ice_win_fish_on() {
    return g_iceWin && g_iceWin->fishOn;
}

