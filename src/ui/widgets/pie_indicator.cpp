/*
 * Draws a disc that is eaten away clockwise from twelve o'clock as a percentage rises, driven by a
 * timer or by a value set from outside. Each draw turns the percentage into triangles in a unit
 * square, then scales them to pixels and textures them. The timer entry and the texture are held
 * from construction to destruction.
 */
#include "ui/widgets/pie_indicator.h"

#include <algorithm>
#include <cmath>

#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/surface_handler.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRim = 0.48;

// Angle 0 is twelve o'clock and grows clockwise, y pointing down: 0 gives (0.5, 0.02), a quarter
// turn (0.98, 0.5).
void rim_point(double angle, float* x, float* y) {
    *x = static_cast<float>(0.5 + kRim * std::sin(angle));
    *y = static_cast<float>(0.5 - kRim * std::cos(angle));
}
} // namespace

PieIndicator::PieIndicator(int32_t w, int32_t h, int32_t periodMs, Timer* t)
    : period(periodMs), timer(t), width(w), height(h) {
    // The timer is given the address of timerValue, so the entry must be removed before this
    // object goes away.
    if (period > 0 && timer) timerHandle = timer->add(0, 1000, period, &timerValue, TIMER_KEEP);
    texture = SurfaceHandler::load_any("gfx\\txt/misc/pie.pcx");
}

PieIndicator::~PieIndicator() {
    if (timerHandle && timer) timer->remove(timerHandle);
    timerHandle = 0;
    if (texture) SurfaceHandler::release(texture);
    texture = nullptr;
}

double PieIndicator::shown_percent() const {
    // The timer runs to 1000, so a timerValue of 250 is 25 percent, or 75 when reversed.
    const double v = period > 0 ? timerValue * 0.1 : value;
    return std::clamp(reversed ? 100.0 - v : v, 0.0, 100.0);
}

// Covers the part from p up to 100. At p 30 the first quadrant is skipped, the second starts at
// 108 degrees and the last two are whole, which makes 6 triangles; p 0 gives 8 and p 100 none.
void PieIndicator::filled_triangles(double p, std::vector<PieTriangle>* out) {
    out->clear();
    if (p >= 100.0) return;
    p = std::max(p, 0.0);
    const double a = p * 2 * kPi / 100.0;
    // Four quadrants clockwise from twelve o'clock, each as a fan from the
    // centre over its part of the rim (from a where a lies inside it).
    for (int q = 0; q < 4; ++q) {
        const double q0 = q * kPi / 2, q1 = (q + 1) * kPi / 2;
        if (p >= (q + 1) * 25.0) continue;
        const double start = std::max(a, q0);
        // Two triangles per quadrant: from the start to the middle, then to the end.
        const double mid = (start + q1) / 2;
        const double edges[3] = {start, mid, q1};
        for (int t = 0; t < 2; ++t) {
            PieTriangle tri;
            tri.x[0] = 0.5f;
            tri.y[0] = 0.5f;
            rim_point(edges[t], &tri.x[1], &tri.y[1]);
            rim_point(edges[t + 1], &tri.x[2], &tri.y[2]);
            out->push_back(tri);
        }
    }
}

void PieIndicator::draw(int32_t x, int32_t y) {
    std::vector<PieTriangle> triangles;
    filled_triangles(shown_percent(), &triangles);
    const double w = width * scale, h = height * scale;
    // The reversed disc is mirrored to the left of x.
    const double sx = reversed ? -w : w;
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 1);
    set_texture_cached(texture);
    const RealColour white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const PieTriangle& tri : triangles) {
        Point2D points[3];
        TexCoord uv[3];
        for (int i = 0; i < 3; ++i) {
            points[i] = {x + static_cast<int32_t>(tri.x[i] * sx),
                         y + static_cast<int32_t>(tri.y[i] * h)};
            // The texture coordinates are not mirrored, so a reversed disc shows its picture
            // mirrored too.
            uv[i] = {tri.x[i], tri.y[i]};
        }
        draw_triangle_2d(points, uv, white, 0.0f);
    }
    // Unset before the rim, whose lines are plain white.
    set_texture_cached(nullptr);
    if (frame) {
        // The rim is a full circle of 180 lines, 2 degrees each, whatever the percentage.
        for (int s = 0; s < 180; ++s) {
            float x0, y0, x1, y1;
            rim_point(s * kPi / 90, &x0, &y0);
            rim_point((s + 1) * kPi / 90, &x1, &y1);
            draw_line_rgb565(x + static_cast<int32_t>(x0 * sx), y + static_cast<int32_t>(y0 * h),
                             x + static_cast<int32_t>(x1 * sx), y + static_cast<int32_t>(y1 * h),
                             0xFFFF);
        }
    }
    set_render_switch(RENDER_SWITCH_ALPHA_BLEND, 0);
}
