/*
 * Each function hands the widgets one value of the shared input or clock state, turning the button
 * and key words into bools. None of them changes that state, so several widgets can ask about the
 * same edge and each gets its answer.
 */
#include "ui/widgets/menu_input.h"

#include "core/game_clock.h"
#include "core/input.h"

bool ui_left_down() {
    return g_leftButton.previousHeld != 0;
}
bool ui_right_down() {
    return g_rightButton.previousHeld != 0;
}
bool ui_left_pressed() {
    return g_leftButton.pressed != 0;
}
bool ui_right_pressed() {
    return g_rightButton.pressed != 0;
}
// The released edge, wherever the press began; the clicked field is kept for ui_left_tap.
bool ui_left_click() {
    return g_leftButton.released != 0;
}
bool ui_right_click() {
    return g_rightButton.released != 0;
}
bool ui_left_tap() {
    return g_leftButton.clicked != 0;
}
int32_t ui_pointer_x() {
    return g_pointerX;
}
int32_t ui_pointer_y() {
    return g_pointerY;
}
int32_t ui_press_x() {
    return g_leftButton.pressX;
}
int32_t ui_press_y() {
    return g_leftButton.pressY;
}
bool ui_pointer_idle() {
    return g_pointerUnseen != 0;
}
int32_t ui_wheel_steps() {
    return g_mouseWheel;
}
bool ui_shift_down() {
    return g_shiftDown != 0;
}
bool ui_ctrl_down() {
    return g_ctrlDown != 0;
}
uint32_t ui_game_time() {
    return g_gameTime.load();
}
