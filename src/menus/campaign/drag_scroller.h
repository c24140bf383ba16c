#pragma once
// DragScroller: the kinetic drag of the challenge carousel. While the left
// button is held the pointer's movement is gathered as whole pixels; on
// release the pointer's swing becomes a velocity that decays to 0 over the
// decay time, and every 9 ms or more the velocity (hundredths of a pixel a
// step) adds whole pixels through a fractional accumulator. The owner takes
// the gathered pixels and zeroes them.

#include <cstdint>

#include "core/timer.h"

class DragScroller {
public:
    DragScroller() = default;
    explicit DragScroller(int32_t decay) : decayMs(decay) {}
    ~DragScroller() { reset(); }
    DragScroller(const DragScroller&) = delete;
    DragScroller& operator=(const DragScroller&) = delete;

    // Removes both velocity timers and zeroes everything.
    void reset();
    void stepX();
    void stepY();

    struct Axis {
        TimerHandle timer = 0;
        int32_t velocity = 0; // hundredths of a pixel a step
        int32_t accumulator = 0;
        int32_t lastPointer = 0;
        uint32_t lastStep = 0;
        int32_t pixels = 0; // gathered whole pixels
        bool wasPressed = false;
    };
    Axis x, y;
    int32_t decayMs = 1000;

    // The axis step with the pointer position, press state, swing (pixels a
    // second) and clock given.
    void step(Axis& a, int32_t pointer, bool pressed, float swing, uint32_t now);
};
