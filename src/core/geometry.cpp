/*
 * Answers yes-or-no and angle questions about integer points, segments, triangles and ellipses,
 * keeping no state between calls. Cheap box checks come first where they can settle a case; the
 * rest runs in 64-bit integers or doubles. The triangle test rests on vector_angle.
 */
#include "core/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// Products of lake coordinates exceed 32 bits on large lakes.
using i64 = int64_t;

bool in_box(int px, int py, int x1, int y1, int x2, int y2) {
    return px >= std::min(x1, x2) && px <= std::max(x1, x2) && py >= std::min(y1, y2) &&
           py <= std::max(y1, y2);
}
} // namespace

int segments_intersect(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (std::max(std::min(x1, x2), std::min(x3, x4)) > std::min(std::max(x1, x2), std::max(x3, x4)))
        return 0;
    if (std::max(std::min(y1, y2), std::min(y3, y4)) > std::min(std::max(y1, y2), std::max(y3, y4)))
        return 0;
    // Cross product of the directions, 0 when they are parallel or a segment has no length. For
    // (0,0)-(10,10) and (0,10)-(10,0) d is 200 and t, the position along the second segment, is
    // 0.5, giving the point (5,5).
    i64 d = i64(x1 - x2) * (y4 - y3) + i64(y2 - y1) * (x4 - x3);
    if (d == 0) return 0;
    double t = double(i64(x1 - x3) * (y2 - y1) + i64(y1 - y3) * (x1 - x2)) / double(d);
    int px = static_cast<int>(x3 + t * (x4 - x3) + 0.5);
    int py = static_cast<int>(y3 + t * (y4 - y3) + 0.5);
    // t is not limited to 0..1, so these boxes reject a crossing beyond either segment's end.
    return in_box(px, py, x1, y1, x2, y2) && in_box(px, py, x3, y3, x4, y4) ? 1 : 0;
}

bool point_near_segment(int x1, int y1, int x2, int y2, int px, int py) {
    const double vx = double(px) - x1, vy = double(py) - y1;
    const double v2 = vx * vx + vy * vy;
    if (x1 == x2 && y1 == y2) return v2 < 40000.0;
    if (!(std::min(x1, x2) - 200 < px && px < std::max(x1, x2) + 200)) return false;
    if (!(std::min(y1, y2) - 200 < py && py < std::max(y1, y2) + 200)) return false;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double dot = vx * dx + vy * dy;
    // For the segment (0,0)-(1000,0), the point (-150,0) measures 22500 + 22500 = 45000 and fails.
    return v2 - std::sqrt(v2) * dot / std::sqrt(dx * dx + dy * dy) < 40000.0;
}

double vector_angle(int ax, int ay, int bx, int by) {
    const double a2 = double(ax) * ax + double(ay) * ay;
    const double b2 = double(bx) * bx + double(by) * by;
    if (a2 == 0.0 || b2 == 0.0) return 0.0;
    // One square root of the product keeps parallel vectors at exactly +-1.
    const double c = (double(ax) * bx + double(ay) * by) / std::sqrt(a2 * b2);
    if (c < -1.0 || c > 1.0) return 0.0;
    return std::acos(c);
}

bool point_in_triangle(int ax, int ay, int bx, int by, int cx, int cy, int qx, int qy) {
    const int qax = ax - qx, qay = ay - qy;
    const int qbx = bx - qx, qby = by - qy;
    const int qcx = cx - qx, qcy = cy - qy;
    const double u = vector_angle(qbx, qby, qax, qay);
    const double w = vector_angle(qcx, qcy, qax, qay);
    const double z = vector_angle(qbx, qby, qcx, qcy);
    // Seen from inside, any two of the angles add up to more than pi. The limit is just below pi,
    // so a point on an edge still passes.
    return u + w > 3.14159 && z + u > 3.14159 && z + w > 3.14159;
}

bool point_in_rect_ellipse(int px, int py, int left, int right, int top, int bottom) {
    const i64 cx = (i64(left) + right) / 2, cy = (i64(top) + bottom) / 2;
    const i64 hw = std::llabs(right - cx), hh = std::llabs(bottom - cy);
    const i64 dx = std::llabs(px - cx), dy = std::llabs(py - cy);
    if (dx > hw || dy > hh) return false;
    if (hw == 0) return false; // a rectangle of no width holds no ellipse
    const double w2 = double(hw) * double(hw);
    const double share = std::min(double(dx) * double(dx), w2) / w2;
    // With half-width 100 and half-height 50, dx = 60 gives share 0.36 and allows dy up to about
    // 40.
    return double(dy) <= std::sqrt((1.0 - share) * double(hh) * double(hh));
}
