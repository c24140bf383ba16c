#pragma once
// A menu screen driven through the menu machine as the frame loop drives
// it: the screens registered and made, one entered, 50 ms steps of the menu
// system with the clock set, and clicks with the widget test's pointer.

#include <gtest/gtest.h>

#include <cstdint>

#include "../ui/ui_test_util.h"
#include "core/state_machine.h"
#include "menus/menus_register.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

class MenuScreenTest : public ui_test::WidgetTest {
protected:
    // Makes the screens and enters the state, until it runs.
    void enter(int32_t id) {
        menus_register_states();
        menu_states_create();
        g_menuMachine->currentIndex = id;
        g_menuMachine->currentState = g_menuStates[id];
        g_menuStates[id]->phase = State::PHASE_ENTER;
        run();
    }
    // Steps until the current state runs, then once more, so that its items
    // know where they were drawn.
    void run() {
        for (int i = 0; i < 40 && g_menuMachine->currentState->phase != State::PHASE_RUNNING; ++i)
            step();
        ASSERT_EQ(g_menuMachine->currentState->phase, State::PHASE_RUNNING);
        step();
    }
    void step() {
        clock_ += 50;
        ui_test::set_time(clock_);
        menu_system_update();
    }
    // Hovered, pressed, released and hovered again, a step each.
    void click_at(int32_t x, int32_t y) {
        ui_test::hover(x, y);
        step();
        ui_test::press(x, y);
        step();
        ui_test::release(x, y);
        step();
        ui_test::hover(x, y);
        step();
    }
    void click(menu* m, int index) {
        ASSERT_NE(m, nullptr);
        menuitem* item = m->get_item(index);
        ASSERT_NE(item, nullptr);
        click_at(item->absX + item->width() / 2, item->absY + item->height() / 2);
    }

    uint32_t clock_ = 0;
};
