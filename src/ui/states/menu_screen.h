#pragma once
// MenuScreen: the base of every menu state. It takes its enter and leave
// fades and the behaviour of its enter transition from the state table, and
// offers the steps of the common screen pattern: the background picture in
// Enter, the background, panel and warning at the top of Execute, the
// pointer drawn last, and the background objects released in Exit.

#include <cstdint>

#include "core/state.h"
#include "ui/states/menu_states.h"

class MenuScreen : public State {
public:
    explicit MenuScreen(int32_t id);

    // Slot 1 by the table: the shared cross-fade, the screen's own
    // drawing (drawOwnTransition), Execute, or nothing.
    void enterTransition() override;
    // Slot 3: Execute for the states that keep the base behaviour, the
    // screen's own drawing for the two with a fade-out, else nothing.
    void leaveTransition() override;

    const MenuStateInfo& info() const { return g_menuStateTable[stateId]; }

    int32_t stateId;

protected:
    // A screen's own enter (and leave) drawing; the shared cross-fade by default.
    virtual void drawOwnTransition();
    // Execute's first steps: the background at its size, panel 0 and the
    // save-failure warning.
    void drawScreenBase();
    // Execute's last step: the pointer, unless it is idle, the on-screen
    // keyboard shows or the window is inactive.
    static void drawPointerLast();
};
