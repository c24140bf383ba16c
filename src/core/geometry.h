#pragma once
// Tests on the integer plane of lake units, used by the lake and its people.

// 1 when segment (x1, y1)-(x2, y2) meets segment (x3, y3)-(x4, y4), else 0.
// Parallel (also collinear overlapping) segments never intersect.
int segments_intersect(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

// The "within 200 units" test of a point against a segment. The measure for a
// segment of non-zero length is |v|^2 - |v| (v . d) / |d| (v from the start to
// the point, d along the segment), which is not the perpendicular distance;
// routes and hole checks are tuned to it.
bool point_near_segment(int x1, int y1, int x2, int y2, int px, int py);

// Angle in radians between two integer vectors; 0 when either is zero.
double vector_angle(int ax, int ay, int bx, int by);

// True when Q lies inside the triangle ABC; a corner itself is outside.
bool point_in_triangle(int ax, int ay, int bx, int by, int cx, int cy, int qx, int qy);

// True when (px, py) lies inside the ellipse inscribed in the rectangle.
bool point_in_rect_ellipse(int px, int py, int left, int right, int top, int bottom);
