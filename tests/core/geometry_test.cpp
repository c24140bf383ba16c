/*
 * Pins five geometry functions with tables of literal inputs and expected answers, including what
 * happens on boundaries and on shapes without length or width. Each loop sets a trace for its row,
 * so a failure shows which input broke. For two segments and for a triangle, the same row is asked
 * twice with the arguments in another order.
 */
#include "core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Touching counts as an intersection, but collinear segments give 0 even when they share a
// stretch. Overlapping boxes are not enough for a 1: (6, 0)-(10, 3) lies inside the box of the
// diagonal and stays below it.
TEST(SegmentsIntersect, CasesByShape) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2, x3, y3, x4, y4;
        int expected;
    } cases[] = {
        {"crossing", 0, 0, 10, 10, 0, 10, 10, 0, 1},
        {"end on the other segment", 0, 0, 10, 0, 5, 0, 5, 10, 1},
        {"shared end point", 0, 0, 10, 0, 10, 0, 10, 10, 1},
        {"boxes apart", 0, 0, 10, 10, 20, 20, 30, 40, 0},
        {"boxes overlap, lines miss", 0, 0, 10, 10, 6, 0, 10, 3, 0},
        {"parallel", 0, 0, 10, 0, 0, 5, 10, 5, 0},
        {"collinear overlapping", 0, 0, 10, 0, 5, 0, 15, 0, 0},
        {"crossing beyond an end", 0, 0, 10, 0, 12, -5, 12, 5, 0},
        // Products of these coordinates do not fit in 32 bits.
        {"large lake", 0, 0, 3000000, 3000000, 0, 3000000, 3000000, 0, 1},
        {"large lake, apart", 0, 0, 3000000, 3000000, 0, 3000000, 1000000, 2500000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segments_intersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.expected);
        // The answer does not depend on which segment comes first.
        EXPECT_EQ(segments_intersect(c.x3, c.y3, c.x4, c.y4, c.x1, c.y1, c.x2, c.y2), c.expected);
    }
}

// The limit of 200 is exclusive. The offset (119, 160) has a squared length of 39761, under 40000,
// while (120, 160) gives exactly 40000 and fails.
TEST(PointNearSegment, ZeroLengthSegmentIsAPlainDistanceTest) {
    EXPECT_TRUE(point_near_segment(100, 100, 100, 100, 299, 100));
    EXPECT_FALSE(point_near_segment(100, 100, 100, 100, 300, 100));
    EXPECT_FALSE(point_near_segment(0, 0, 0, 0, 120, 160)); // exactly 200 away
    EXPECT_TRUE(point_near_segment(0, 0, 0, 0, 119, 160));
}

// The measure |v|^2 - |v| (v . d) / |d| (v from the start to the point, d along
// the segment) must stay below 40000 inside the box widened by 200. The rows
// pin where it differs from the perpendicular distance.
TEST(PointNearSegment, FollowsItsOwnMeasureNotThePerpendicularDistance) {
    // Box and measure are separate conditions. The point (900, 250) has a measure of about 31830,
    // under the limit, and is refused by the box alone. The point (-150, 0) is inside the box, but
    // its negative dot product turns the second term into an addition: 22500 + 22500 = 45000.
    struct Case {
        const char* name;
        int x1, y1, x2, y2, px, py;
        bool expected;
    } cases[] = {
        {"150 beside the middle, measure 11492", 0, 0, 1000, 0, 500, 150, true},
        {"199 beside the middle, measure 20528", 0, 0, 1000, 0, 500, 199, true},
        {"same, segment reversed", 1000, 0, 0, 0, 500, 150, true},
        {"same, vertical segment", 0, 0, 0, 1000, 150, 500, true},
        {"below the segment, measure 21601", 0, 0, 1000, 0, 300, -199, true},
        {"outside the widened box", 0, 0, 1000, 0, 900, 250, false},
        {"150 behind the start, measure 45000", 0, 0, 1000, 0, -150, 0, false},
        {"141 behind the start, measure 34142", 0, 0, 1000, 0, -100, 100, true},
        {"on the line past the end, measure 0", 0, 0, 1000, 0, 1100, 0, true},
        {"249 past the end, measure 19948", 0, 0, 1000, 0, 1150, 199, true},
        {"212 beside a diagonal, measure 22904", 0, 0, 1000, 1000, 700, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(point_near_segment(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.expected);
    }
}

// The tolerance is strict near pi, where acos is steep: a cosine 1.1e-16 short of -1 already gives
// an angle about 1.5e-8 too small. A cosine past -1 would give NaN, which EXPECT_NEAR also
// rejects. A zero vector is expected to give 0.
TEST(VectorAngle, AnglesBetweenIntegerVectors) {
    const double pi = std::acos(-1.0);
    struct Case {
        int ax, ay, bx, by;
        double expected;
    } cases[] = {
        {1, 0, 0, 1, pi / 2}, {1, 0, -1, 0, pi},    {3, 4, -3, -4, pi},
        {7, 7, -7, -7, pi},   {2, 0, 1, 1, pi / 4}, {5, 5, 10, 10, 0.0},
        {0, 0, 1, 0, 0.0},    {1, 0, 0, 0, 0.0},    {123456, 654321, -123456, -654321, pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " / " << c.bx << "," << c.by);
        EXPECT_NEAR(vector_angle(c.ax, c.ay, c.bx, c.by), c.expected, 1e-9);
    }
}

// Corners count as outside. (60, 60) is within the bounding box but beyond the long side, as 60 +
// 60 exceeds 100.
TEST(PointInTriangle, InsideOutsideAndCorners) {
    // Triangle (0, 0), (100, 0), (0, 100).
    struct Case {
        int qx, qy;
        bool expected;
    } cases[] = {
        {20, 20, true},  {1, 1, true},  {60, 60, false}, {-1, 10, false},
        {200, 5, false}, {0, 0, false}, {100, 0, false}, {0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.qx << "," << c.qy);
        EXPECT_EQ(point_in_triangle(0, 0, 100, 0, 0, 100, c.qx, c.qy), c.expected);
        // Corner order does not matter.
        EXPECT_EQ(point_in_triangle(0, 100, 0, 0, 100, 0, c.qx, c.qy), c.expected);
    }
}

// The rim belongs to the ellipse. With centre (50, 25) and half axes 50 and 25, (85, 40) gives
// 0.49 + 0.36 = 0.85 and is inside, while (99, 30) gives 0.9604 + 0.04 = 1.0004 and is outside.
TEST(PointInRectEllipse, InsideTheInscribedEllipse) {
    struct Case {
        const char* name;
        int px, py, left, right, top, bottom;
        bool expected;
    } cases[] = {
        {"centre", 50, 25, 0, 100, 0, 50, true},
        {"end of the long axis", 100, 25, 0, 100, 0, 50, true},
        {"end of the short axis", 50, 50, 0, 100, 0, 50, true},
        {"inside near the rim", 85, 40, 0, 100, 0, 50, true},
        {"just outside the rim", 99, 30, 0, 100, 0, 50, false},
        {"rectangle corner", 0, 0, 0, 100, 0, 50, false},
        {"below", 50, 51, 0, 100, 0, 50, false},
        // Centre -5 / 2 = -2 (integer division), half width |0 - -2| = 2.
        {"odd negative rectangle, left edge", -5, 0, -5, 0, 0, 0, false},
        {"odd negative rectangle, right edge", 0, 0, -5, 0, 0, 0, true},
        {"no width", 10, 25, 10, 10, 0, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(point_in_rect_ellipse(c.px, c.py, c.left, c.right, c.top, c.bottom), c.expected);
    }
}

} // namespace
