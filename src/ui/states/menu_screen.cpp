/*
 * Turns a state's row in the state table into behaviour: the constructor takes the fade times from
 * it, and the transition methods branch on its slot1 value. Derived screens change the drawing by
 * overriding drawOwnTransition.
 */
#include "ui/states/menu_screen.h"

#include "core/program_hooks.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/text/screen_keyboard.h"

namespace {
bool has_own_leave(int32_t id) {
    return id == MENU_END_SCREEN || id == MENU_RESULTS_START;
}
} // namespace

MenuScreen::MenuScreen(int32_t id) : State(), stateId(id) {
    const MenuStateInfo& row = g_menuStateTable[id];
    // A negative enterMs means no timed transitions. The id is used as an index unchecked, so it
    // must have a row.
    if (row.enterMs >= 0) initWithTransitions(row.enterMs, row.leaveMs);
}

void MenuScreen::enterTransition() {
    switch (info().slot1) {
    case MENU_SLOT1_SHARED:
        menu_state_render_background(this);
        break;
    case MENU_SLOT1_OWN:
        drawOwnTransition();
        break;
    case MENU_SLOT1_BASE:
        State::enterTransition();
        break;
    case MENU_SLOT1_EMPTY:
        break;
    }
}

void MenuScreen::leaveTransition() {
    if (info().slot1 == MENU_SLOT1_BASE)
        State::leaveTransition();
    else if (has_own_leave(stateId)) {
        // The shared cross-fade takes its level from shownValue, so the leaving value must be
        // copied before drawing.
        shownValue = transitionValue;
        drawOwnTransition();
    }
}

void MenuScreen::drawOwnTransition() {
    menu_state_render_background(this);
}

void MenuScreen::drawScreenBase() {
    menu_background_draw();
    menu_panel_draw(0, 0);
    program_draw_save_failure_warning();
}

void MenuScreen::drawPointerLast() {
    if (g_screenKeyboardState == 0) program_draw_pointer();
}
