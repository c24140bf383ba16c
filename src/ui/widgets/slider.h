#pragma once
// Slider: a knob dragged along one or two axes inside a rectangle. Several
// sliders can be selected together with Shift and dragged as a group. The
// per-frame step and draw work on the current slider g_currentSlider.

#include <cstdint>

class sprite;

constexpr int32_t SLIDER_AXIS_X = 0;
constexpr int32_t SLIDER_AXIS_Y = 1;
constexpr int32_t SLIDER_AXIS_BOTH = 2;

constexpr int32_t SLIDER_IDLE = 0;
constexpr int32_t SLIDER_SELECTED = 1;
constexpr int32_t SLIDER_DRAGGING = 2;

class Slider {
public:
    Slider();
    // Clears the current slider and the selection when it is one of them.
    ~Slider();
    Slider(const Slider&) = delete;
    Slider& operator=(const Slider&) = delete;

    void reset();
    void clamp();
    bool mouseOver() const;
    // Replaces the knob sprite (owned) with another file; paused at its first frame.
    void setKnobSprite(const char* path);

    sprite* knob = nullptr;
    sprite* tooltip = nullptr;
    bool showTooltip = true;
    bool pressAnywhere = false;
    int32_t xMin = 0, xMax = 10, yMin = 0, yMax = 10;
    double xValueMin = 0.0, xValueMax = 1.0, yValueMin = 0.0, yValueMax = 1.0;
    int32_t originX = 0, originY = 0;
    int32_t axis = SLIDER_AXIS_X;
    int32_t state = SLIDER_IDLE;
    int32_t knobX = 0, knobY = 0;
    int32_t currentFrame = 4, selectedFrame = 0, normalFrame = 4;
    bool keyboardEnabled = true;
    int32_t lastX = 0, lastY = 0;
    bool enabled = true;
    bool groupSelectable = true;
};

extern Slider* g_currentSlider;
// Some selected slider is being dragged this frame.
extern bool g_sliderDragging;
// A slider took this press (cleared while the left button is up).
extern bool g_sliderExclusivePress;
extern int32_t g_slidersSelected;
extern int32_t g_sliderSelectionAxis;

void slider_update();
void slider_draw();
