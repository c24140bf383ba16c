/*
 * Works out where the fishing line meets the water and which line pieces to draw above and below
 * it. LineEntry::update() moves the entry point by game timers, in a way that depends on the
 * fishing state: following the rod tip, wandering, jerking or keeping near the line point.
 * line_segments() turns the entry and the rod points into pieces, and in some states overwrites
 * the entry itself. under_water_line() continues from the entry as a curve, and
 * draw_line_segment() paints one piece.
 */
#include "icewin/fishing_line.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "render/display_device.h"
#include "render/primitives_2d.h"

namespace {

// A random phase 0..6.27.
double random_phase() {
    return random_int(628) * 0.01;
}

} // namespace

// The box is 60 by 30 units, scaled by s from the origin and cut to whole pixels. Origin (100, 50)
// at scale 2 gives x 370 to 490 and y 430 to 490.
LineEntryBox line_entry_box(int32_t ox, int32_t oy, double s) {
    LineEntryBox b;
    b.x0 = static_cast<int32_t>(ox + 135 * s);
    b.x1 = static_cast<int32_t>(ox + 195 * s);
    b.y0 = static_cast<int32_t>(oy + 190 * s);
    b.y1 = static_cast<int32_t>(oy + 220 * s);
    return b;
}

// The timers write into x and y of this object, so they must be gone before it is.
LineEntry::~LineEntry() {
    stop();
}

void LineEntry::stop() {
    if (g_gameTimer) {
        if (timerX) g_gameTimer->remove(timerX);
        if (timerY) g_gameTimer->remove(timerY);
    }
    timerX = timerY = 0;
}

// True when no move is under way. A finished timer is removed and its handle cleared here, so
// asking again still gives true.
bool LineEntry::done(TimerHandle* handle) {
    if (!*handle || !g_gameTimer) return true;
    if (!g_gameTimer->isFinished(*handle)) return false;
    g_gameTimer->remove(*handle);
    *handle = 0;
    return true;
}

// Replaces a move already under way, starting from the present value. Without a game timer the
// value jumps straight to its target.
void LineEntry::move(TimerHandle* handle, int32_t* value, int32_t to, int32_t ms, int32_t curve) {
    if (!g_gameTimer) {
        *value = to;
        return;
    }
    if (*handle) g_gameTimer->remove(*handle);
    *handle = g_gameTimer->add(*value, to, ms, value, curve | TIMER_KEEP);
}

void LineEntry::update(int32_t state, int32_t previousState, const LineEntryBox& box,
                       ScreenPoint tip, ScreenPoint linePoint, int32_t sideOffset) {
    const int32_t cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const int32_t halfW = (box.x1 - box.x0) / 2, halfH = (box.y1 - box.y0) / 2;
    switch (state) {
    case 2:
    case 4:
    case 5:
    case 8:
    case 9:
    case 17:
    case 35:
        // The wandering of these two states is ended and the remembered tip reset, so that a tip
        // at rest can start a new move.
        if (previousState == 18 || previousState == 19) {
            stop();
            lastTip_ = ScreenPoint();
        }
        // Only a changed tip restarts the move, and a coordinate of 0 is ignored. The entry trails
        // the tip but stays inside the box.
        if (tip.x != lastTip_.x && tip.x != 0)
            move(&timerX, &x, std::clamp(tip.x, box.x0, box.x1), 800, TIMER_CURVE_SINE_OUT);
        if (tip.y != lastTip_.y && tip.y != 0)
            move(&timerY, &y, std::clamp(tip.y, box.y0, box.y1), 800, TIMER_CURVE_SINE_OUT);
        lastTip_ = tip;
        // Drawn here so that a later wandering state begins at a random place on its ellipse.
        phase = random_phase();
        break;
    case 6:
    case 18:
    case 19: {
        // The share of the half box used for wandering: with halfW 60, state 6 strays up to 30
        // pixels from the centre and the others up to 12.
        const double a = state == 6 ? 0.5 : 0.2;
        if (done(&timerX)) {
            // Only the x move advances the phase, by 0 to 0.94; the y move takes whatever phase it
            // finds.
            phase += random_phase() * 0.15;
            move(&timerX, &x, cx + static_cast<int32_t>(std::sin(phase) * halfW * a), 1200,
                 TIMER_CURVE_SINE_IN_OUT);
        }
        if (done(&timerY))
            move(&timerY, &y, cy + static_cast<int32_t>(std::cos(phase) * halfH * a), 1200,
                 TIMER_CURVE_SINE_IN_OUT);
        break;
    }
    case 12:
    case 13:
        // The + 1 lets the draw reach the far edge x1 as well.
        if (done(&timerX))
            move(&timerX, &x, box.x0 + random_int(box.x1 - box.x0 + 1), 400,
                 TIMER_CURVE_SINE_IN_OUT);
        if (done(&timerY))
            move(&timerY, &y, box.y0 + random_int(box.y1 - box.y0 + 1), 400,
                 TIMER_CURVE_SINE_IN_OUT);
        break;
    case 16:
        // Only x follows the tip here, and more slowly than in the states above.
        if (tip.x != lastTip_.x && tip.x != 0)
            move(&timerX, &x, std::clamp(tip.x, box.x0, box.x1), 1500, TIMER_CURVE_SINE_OUT);
        lastTip_ = tip;
        break;
    case 34:
        // The targets lie close to the line point: x from 6 left to 5 right, y from 5 above to
        // level with it.
        if (done(&timerX))
            move(&timerX, &x, linePoint.x + random_int(12) - 6, 1700, TIMER_CURVE_PULSE);
        if (done(&timerY)) move(&timerY, &y, linePoint.y - random_int(6), 1700, TIMER_CURVE_PULSE);
        break;
    default:
        break;
    }
    // Finished timers are released first, so a handle that is left below belongs to a running
    // move.
    done(&timerX);
    done(&timerY);
    // When the view shifts sideways the entry goes with it: an offset going from 10 to 25 adds 15.
    // A running move is shifted as a whole, since its timer would overwrite a change to x. The
    // first call only records the offset.
    if (offsetKnown_ && sideOffset != lastOffset_) {
        if (timerX && g_gameTimer)
            g_gameTimer->shift(timerX, sideOffset - lastOffset_);
        else
            x += sideOffset - lastOffset_;
    }
    offsetKnown_ = true;
    lastOffset_ = sideOffset;
}

// The entry is both input and output: some states replace it with the line point, and those that
// return early with an empty list still set it for the caller.
std::vector<LineSegment> line_segments(int32_t state, ScreenPoint tipEnd, ScreenPoint tipGuide,
                                       ScreenPoint base, ScreenPoint* entry, ScreenPoint linePoint,
                                       int32_t entryMaxY, int32_t slackAmplitude) {
    std::vector<LineSegment> out;
    switch (state) {
    case 1:
    case 30:
    case 31:
        *entry = {linePoint.x, std::min(linePoint.y, entryMaxY)};
        return out;
    case 32:
        *entry = linePoint;
        return out;
    case 7:
        *entry = {linePoint.x, std::min(linePoint.y, entryMaxY)};
        break;
    case 11:
    case 14:
        *entry = linePoint;
        break;
    case -2:
        out.push_back({tipGuide, base});
        return out;
    case 15: {
        // A slack line: a hundred pieces waving sideways.
        ScreenPoint from = tipEnd;
        for (int k = 1; k <= 100; ++k) {
            const double f = k / 100.0;
            const double py = tipEnd.y + (entry->y - tipEnd.y) * f;
            // The waves depend on screen height, not on time, so slackAmplitude alone makes the
            // line swing.
            const double u = py + entry->y;
            // The two sines add up to at most 2, so an amplitude of 100 sways up to 6 pixels. The
            // last piece has no sway and therefore ends on the entry.
            const double side =
                k == 100 ? 0.0 : (std::sin(0.04 * u) + std::sin(0.02 * u)) * slackAmplitude * 0.03;
            const ScreenPoint to{static_cast<int32_t>(tipEnd.x + (entry->x - tipEnd.x) * f + side),
                                 static_cast<int32_t>(py)};
            out.push_back({from, to});
            from = to;
        }
        out.push_back({tipEnd, tipGuide});
        out.push_back({tipGuide, base});
        return out;
    }
    default:
        break;
    }
    out.push_back({tipEnd, *entry});
    out.push_back({tipEnd, tipGuide});
    out.push_back({tipGuide, base});
    return out;
}

// A quadratic Bezier curve from the entry to the line point, cut into 12 straight pieces; empty
// when the two points coincide.
std::vector<LineSegment> under_water_line(ScreenPoint tipEnd, ScreenPoint entry,
                                          ScreenPoint linePoint) {
    std::vector<LineSegment> out;
    const double lx = linePoint.x - entry.x, ly = linePoint.y - entry.y;
    const double reach = std::sqrt(lx * lx + ly * ly);
    if (reach < 1.0) return out;
    // The control point lies on from the entry in the above-water direction,
    // half the reach away: the curve starts along the line from the tip.
    double dx = entry.x - tipEnd.x, dy = entry.y - tipEnd.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // With the tip on the entry there is no direction to carry on, so the curve becomes a straight
    // line.
    if (d < 1.0) {
        dx = lx;
        dy = ly;
    }
    // Scales the direction to half the reach. Tip (100, 40), entry (100, 100) and line point (130,
    // 140) have a reach of 50, so the control point is (100, 125).
    const double k = 0.5 * reach / std::max(1.0, std::sqrt(dx * dx + dy * dy));
    const double cx = entry.x + dx * k, cy = entry.y + dy * k;
    ScreenPoint from = entry;
    constexpr int PIECES = 12;
    for (int i = 1; i <= PIECES; ++i) {
        const double t = static_cast<double>(i) / PIECES, u = 1.0 - t;
        const ScreenPoint to{static_cast<int32_t>(std::lround(u * u * entry.x + 2 * u * t * cx +
                                                              t * t * linePoint.x)),
                             static_cast<int32_t>(std::lround(u * u * entry.y + 2 * u * t * cy +
                                                              t * t * linePoint.y))};
        out.push_back({from, to});
        from = to;
    }
    return out;
}

void draw_line_segment(const LineSegment& s, uint16_t colour565, int32_t rodType, bool lowDetail) {
    // These two rod types get a thicker line: lighter copies one pixel right and one pixel down,
    // with the plain colour drawn last on top.
    if (rodType == 3 || rodType == 6) {
        RealColour light = rgb565_to_colour_exact(colour565);
        light.r = std::min(1.0f, light.r + 50.0f / 255.0f);
        light.g = std::min(1.0f, light.g + 50.0f / 255.0f);
        light.b = std::min(1.0f, light.b + 50.0f / 255.0f);
        draw_line(s.a.x + 1, s.a.y, s.b.x + 1, s.b.y, light, false);
        draw_line(s.a.x, s.a.y + 1, s.b.x, s.b.y + 1, light, false);
        // The sizes are divisors below, so a buffer without a size skips these finer lines.
        if (!lowDetail && g_screenBufferWidth > 0 && g_screenBufferHeight > 0) {
            const float w = g_screenBufferWidth, h = g_screenBufferHeight;
            for (float d : {0.2f, 0.4f, 0.6f, 0.8f})
                draw_line_primitive(light, (s.a.x + d) / w, (s.a.y - d) / h, (s.b.x + d) / w,
                                    (s.b.y - d) / h);
        }
    }
    draw_line_rgb565(s.a.x, s.a.y, s.b.x, s.b.y, colour565);
}
