#pragma once
// The per-frame pointer and clock values the widgets read, in one place: the
// held buttons, this frame's press and release edges (a release is what the
// widgets call a click), the tap (released where it went down), the press
// point, the pointer-idle flag of touch use, the wheel and the game clock.

#include <cstdint>

bool ui_left_down();
bool ui_right_down();
bool ui_left_pressed();
bool ui_right_pressed();
bool ui_left_click();
bool ui_right_click();
bool ui_left_tap();
int32_t ui_pointer_x();
int32_t ui_pointer_y();
int32_t ui_press_x();
int32_t ui_press_y();
// True until the window has reported the pointer three times (and in touch
// use, where the pointer has no hover).
bool ui_pointer_idle();
int32_t ui_wheel_steps();
bool ui_shift_down();
bool ui_ctrl_down();
uint32_t ui_game_time();

// A button went down this frame / is held / some click happened.
inline bool ui_any_pressed() {
    return ui_left_pressed() || ui_right_pressed();
}
inline bool ui_any_down() {
    return ui_left_down() || ui_right_down();
}
inline bool ui_any_click() {
    return ui_left_click() || ui_right_click();
}
