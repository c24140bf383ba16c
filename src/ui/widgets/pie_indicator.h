#pragma once
// PieIndicator: a round countdown. A textured disc of which a growing
// clockwise sector from twelve o'clock is left empty as the value rises
// from 0 to 100 percent: full at 0, empty at 100. The value is set by the
// owner, or runs over a period on the timer the owner hands in (the menus
// use the real-time Timer, the HUD the game Timer).

#include <cstdint>
#include <vector>

#include "core/timer.h"

class TextureWrapper;

struct PieTriangle {
    float x[3], y[3]; // fractions 0..1 of the disc's box; also the texture coordinates
};

class PieIndicator {
public:
    // With a period (ms, 0 none) and a timer, the value runs 0..1000 over it.
    PieIndicator(int32_t width, int32_t height, int32_t periodMs, Timer* timer);
    ~PieIndicator();
    PieIndicator(const PieIndicator&) = delete;
    PieIndicator& operator=(const PieIndicator&) = delete;

    // The disc at (x, y) (its left edge and top), width x height.
    void draw(int32_t x, int32_t y);
    // The percentage shown: the timer's, or the value the owner set.
    double shown_percent() const;
    // The filled part for a percentage p as triangles of the disc's box.
    static void filled_triangles(double p, std::vector<PieTriangle>* out);

    double value = 0.0; // percent
    int32_t period = 0;
    int32_t timerValue = 0;
    TimerHandle timerHandle = 0;
    Timer* timer = nullptr;
    TextureWrapper* texture = nullptr;
    int32_t width = 0, height = 0;
    bool frame = false;
    bool reversed = false;
    double scale = 1.0;
};
