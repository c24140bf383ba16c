/*
 * Runs the knob sliders as a small state machine: idle, selected, dragging. slider_update and
 * slider_draw handle the one slider in g_currentSlider, so the owner points it at each slider in
 * turn. The other globals tie the sliders together: how many are selected, on which axis, whether
 * one is being dragged and whether a press is already taken. Each change of a slider between idle
 * and selected must keep g_slidersSelected in step.
 */
#include "ui/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "render/sprite.h"
#include "ui/widgets/menu_input.h"

Slider* g_currentSlider = nullptr;
bool g_sliderDragging = false;
bool g_sliderExclusivePress = false;
int32_t g_slidersSelected = 0;
int32_t g_sliderSelectionAxis = SLIDER_AXIS_X;

namespace {
// Where the last dragging slider left the pointer: a slider joining the
// group drag moves from there, in step with the others.
int32_t g_dragPointerX = 0, g_dragPointerY = 0;

sprite* load_paused(const char* path) {
    auto* s = new sprite(path, true);
    s->play = 0;
    s->savedPlay = 0;
    s->currentFrame = 1;
    return s;
}

// Notes the pointer both in the slider and in the shared position, so the first move is measured
// from the press.
void start_drag(Slider& s) {
    s.state = SLIDER_DRAGGING;
    s.lastX = g_dragPointerX = ui_pointer_x();
    s.lastY = g_dragPointerY = ui_pointer_y();
}

void deselect(Slider& s) {
    s.currentFrame = s.normalFrame;
    s.state = SLIDER_IDLE;
    if (g_slidersSelected > 0) --g_slidersSelected;
}
} // namespace

Slider::Slider() {
    knob = load_paused("gfx\\spr/slider/tiny_f.spr");
    reset();
}

Slider::~Slider() {
    // A slider that goes while selected must leave the count, or later Shift presses would still
    // be held to its group's axis.
    if (state != SLIDER_IDLE && g_slidersSelected > 0) --g_slidersSelected;
    if (g_currentSlider == this) {
        g_currentSlider = nullptr;
        g_sliderDragging = false;
    }
    delete knob;
    knob = nullptr;
    delete tooltip;
    tooltip = nullptr;
}

void Slider::setKnobSprite(const char* path) {
    delete knob;
    knob = load_paused(path);
}

void Slider::reset() {
    delete tooltip;
    tooltip = load_paused("gfx\\spr/slider/tooltip.spr");
    axis = SLIDER_AXIS_X;
    knobY = yMin;
}

// The upper bound is never taken below the lower one, as std::clamp requires; a range with xMax
// under xMin pins the knob to xMin.
void Slider::clamp() {
    knobX = std::clamp(knobX, xMin, std::max(xMin, xMax));
    knobY = std::clamp(knobY, yMin, std::max(yMin, yMax));
}

bool Slider::mouseOver() const {
    const int32_t w = knob ? knob->frame_screen_width() : 10;
    const int32_t h = knob ? knob->frame_screen_height() : 10;
    // While ui_pointer_idle() holds, the knob can be grabbed from 50 pixels further out on each
    // side.
    const int32_t widen = ui_pointer_idle() ? 50 : 0;
    const int32_t cx = originX + xMin + knobX, cy = originY + yMin + knobY;
    return std::abs(ui_pointer_x() - cx) < w / 2 + widen &&
           std::abs(ui_pointer_y() - cy) < h / 2 + widen;
}

void slider_update() {
    Slider* s = g_currentSlider;
    if (!s || !s->enabled) return;
    if (!ui_left_down()) g_sliderExclusivePress = false;
    if (s->state == SLIDER_SELECTED && g_sliderDragging && ui_left_down()) {
        // Another selected slider is being dragged: this one joins in.
        s->state = SLIDER_DRAGGING;
        s->lastX = g_dragPointerX;
        s->lastY = g_dragPointerY;
    }
    if (s->state == SLIDER_DRAGGING) {
        if (!ui_left_down()) {
            // Letting go ends the drag but keeps the slider selected, so keys and wheel still move
            // it.
            s->state = SLIDER_SELECTED;
            g_sliderDragging = false;
            return;
        }
        const int32_t px = ui_pointer_x(), py = ui_pointer_y();
        if (s->axis != SLIDER_AXIS_Y) s->knobX += px - s->lastX;
        if (s->axis != SLIDER_AXIS_X) s->knobY += py - s->lastY;
        s->lastX = px;
        s->lastY = py;
        g_sliderDragging = true;
        g_dragPointerX = px;
        g_dragPointerY = py;
        s->clamp();
        return;
    }
    if (s->state == SLIDER_SELECTED) {
        if (ui_left_pressed()) {
            if (s->mouseOver())
                start_drag(*s);
            else if (!(s->groupSelectable && ui_shift_down()))
                deselect(*s);
            return;
        }
        if (s->keyboardEnabled && g_keyQueue.count > 0) {
            const int key = key_queue_pop();
            const bool horizontal = s->axis != SLIDER_AXIS_Y,
                       verticalAxis = s->axis != SLIDER_AXIS_X;
            if (key == 1037 && horizontal) --s->knobX;
            if (key == 1039 && horizontal) ++s->knobX;
            if (key == 1038 && verticalAxis) --s->knobY;
            if (key == 1040 && verticalAxis) ++s->knobY;
            s->clamp();
            // The key goes back to the front whether or not it was used, so other selected sliders
            // updated in this frame read the same key and move along.
            key_queue_push_front(key);
        }
        if (s->axis != SLIDER_AXIS_X && ui_wheel_steps() != 0) {
            s->knobY += 5 * ui_wheel_steps();
            s->clamp();
        }
        return;
    }
    // Idle.
    const bool pressing = ui_left_pressed() || (s->pressAnywhere && ui_left_down());
    if (!pressing || !s->mouseOver()) return;
    bool allowed;
    if (ui_shift_down()) {
        // With Shift, a groupSelectable slider joins if nothing is selected yet or its axis equals
        // that of the first one selected. A slider that is not groupSelectable needs an empty
        // selection.
        allowed = s->groupSelectable ? (g_slidersSelected == 0 || g_sliderSelectionAxis == s->axis)
                                     : g_slidersSelected == 0;
    } else {
        allowed = !g_sliderExclusivePress;
    }
    if (!allowed) return;
    // Claiming the press keeps a second knob under the same pointer from being taken too when
    // Shift is up. The claim lasts until the button is released.
    if (!(s->pressAnywhere && ui_shift_down())) g_sliderExclusivePress = true;
    if (g_slidersSelected == 0) g_sliderSelectionAxis = s->axis;
    s->currentFrame = s->selectedFrame;
    ++g_slidersSelected;
    start_drag(*s);
}

void slider_draw() {
    Slider* s = g_currentSlider;
    if (!s || !s->enabled || !s->knob) return;
    // The slider counts frames from 0 and the sprite from 1, so normalFrame 4 shows sprite frame
    // 5. A number outside the sprite's frames leaves its current frame as it is.
    if (s->currentFrame + 1 >= 1 && s->currentFrame + 1 <= s->knob->frames)
        s->knob->currentFrame = s->currentFrame + 1;
    const int32_t cx = s->originX + s->xMin + s->knobX, cy = s->originY + s->yMin + s->knobY;
    s->knob->draw_scaled(cx - s->knob->frame_screen_width() / 2,
                         cy - s->knob->frame_screen_height() / 2, s->knob->scaleX, s->knob->scaleY);
    if (s->state == SLIDER_DRAGGING && s->showTooltip && s->tooltip)
        s->tooltip->draw(ui_pointer_x() - 15, ui_pointer_y() - 30);
}
