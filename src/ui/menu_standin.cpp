#include "ui/menu_standin.h"

#include "core/state.h"
#include "core/state_machine.h"

StateMachine* g_menuMachine = nullptr;
int32_t g_screenKeyboardState = 0;

void create_menu_states() {
    if (g_menuMachine) return;
    g_menuMachine = new StateMachine();
    for (int32_t i = 0; i < MENU_STATE_COUNT; ++i)
        g_menuMachine->addState(new State());
}

void free_menu_states() {
    delete g_menuMachine;
    g_menuMachine = nullptr;
}

int menu_system_update() {
    if (!g_menuMachine) return -1;
    g_menuMachine->step();
    return g_menuMachine->currentIndex;
}

void screen_keyboard_step() {}

void screen_keyboard_draw() {}
