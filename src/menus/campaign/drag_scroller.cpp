/*
 * Turns pointer drags into a pixel offset, separately for each axis. While the button is held the
 * offset follows the pointer; on release the swing becomes a velocity that a timer runs down to
 * zero. Each step relies on the pointer and button state left by the previous one.
 */
#include "menus/campaign/drag_scroller.h"

#include <cmath>

#include "core/input.h"
#include "core/system.h"

namespace {

void remove_timer(TimerHandle* handle) {
    if (*handle && g_realTimer) g_realTimer->remove(*handle);
    *handle = 0;
}

} // namespace

void DragScroller::reset() {
    for (Axis* a : {&x, &y}) {
        // The timer was given this velocity's address, so it must go before its handle is cleared.
        remove_timer(&a->timer);
        *a = Axis();
    }
}

void DragScroller::step(Axis& a, int32_t pointer, bool pressed, float swing, uint32_t now) {
    if (pressed) {
        remove_timer(&a.timer);
        a.velocity = 0;
        a.lastStep = now;
        // The first pressed step only records the pointer, so a new press causes no jump.
        if (a.wasPressed) a.pixels += pointer - a.lastPointer;
    } else {
        if (a.wasPressed) {
            // The press zeroed the velocity, so a swing of 100 starts at 150.
            const auto start =
                static_cast<int32_t>(std::lround((swing * 0.01 * 1.5 + a.velocity * 0.01) * 100));
            remove_timer(&a.timer);
            if (g_realTimer)
                a.timer = g_realTimer->add(start, 0, decayMs, &a.velocity,
                                           TIMER_CURVE_LINEAR | TIMER_KEEP);
            else
                a.velocity = start;
        }
        // A late call still adds the velocity once; 250 moves two pixels and keeps 50.
        if (timer_clock_difference(a.lastStep, now) >= 9) {
            a.lastStep = now;
            a.accumulator += a.velocity;
        }
        // A remainder of exactly 100 waits for the next step.
        while (a.accumulator > 100) {
            a.accumulator -= 100;
            ++a.pixels;
        }
        while (a.accumulator < -100) {
            a.accumulator += 100;
            --a.pixels;
        }
    }
    a.lastPointer = pointer;
    a.wasPressed = pressed;
}

void DragScroller::stepX() {
    float swing = 0;
    get_pointer_swing(&swing, nullptr);
    step(x, g_pointerX, g_leftHeld != 0, swing, millisecond_clock());
}

void DragScroller::stepY() {
    float swing = 0;
    get_pointer_swing(nullptr, &swing);
    step(y, g_pointerY, g_leftHeld != 0, swing, millisecond_clock());
}
