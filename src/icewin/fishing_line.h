#pragma once
// The fishing line of the hole view: its water-entry point, which follows
// the rod tip, drifts while the line waits and jumps about while a fish is
// on, and the strands drawn from the rod's base point over the tip guide
// and tip end down to that point. Screen pixels; main thread only.

#include <cstdint>
#include <vector>

#include "core/timer.h"

struct ScreenPoint {
    int32_t x = 0, y = 0;
};

// The box the entry point lives in: x from ox + 135 s to ox + 195 s, y from
// oy + 190 s to oy + 220 s.
struct LineEntryBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
LineEntryBox line_entry_box(int32_t ox, int32_t oy, double s);

class LineEntry {
public:
    LineEntry() = default;
    ~LineEntry();
    LineEntry(const LineEntry&) = delete;
    LineEntry& operator=(const LineEntry&) = delete;

    // One frame in the state (the next state of the machine). tip: the rod
    // tip's target on screen; linePoint: the lure model's line point on
    // screen; sideOffset: the view's horizontal layout offset.
    void update(int32_t state, int32_t previousState, const LineEntryBox& box, ScreenPoint tip,
                ScreenPoint linePoint, int32_t sideOffset);
    // Removes both timers.
    void stop();

    int32_t x = 0, y = 0;
    TimerHandle timerX = 0, timerY = 0;
    double phase = 0.0;

private:
    // True when the handle names no running entry; a finished one is
    // removed.
    bool done(TimerHandle* handle);
    void move(TimerHandle* handle, int32_t* value, int32_t to, int32_t ms, int32_t curve);

    ScreenPoint lastTip_;
    int32_t lastOffset_ = 0;
    bool offsetKnown_ = false;
};

struct LineSegment {
    ScreenPoint a, b;
};

// What is drawn of the line in a state, from the tip end T, the tip guide
// G, the base point B and the entry point E (which some states first move
// to the lure's line point, *entry updated). slackAmplitude bends a slack
// line (state 15) sideways.
std::vector<LineSegment> line_segments(int32_t state, ScreenPoint tipEnd, ScreenPoint tipGuide,
                                       ScreenPoint base, ScreenPoint* entry, ScreenPoint linePoint,
                                       int32_t entryMaxY, int32_t slackAmplitude);

// The line under the water, from where it enters the water (entry) to the
// lure's line point: it leaves the surface going on the way it came from the
// tip and bends smoothly to the lure, never turning back sharply at the
// surface. Twelve pieces; none when entry and lure coincide.
std::vector<LineSegment> under_water_line(ScreenPoint tipEnd, ScreenPoint entry,
                                          ScreenPoint linePoint);

// A one-pixel line in the 5-6-5 colour; heavy rods (types 3 and 6) add
// lighter strands beside it, four of them fine ones unless lowDetail.
void draw_line_segment(const LineSegment& s, uint16_t colour565, int32_t rodType, bool lowDetail);
