#pragma once
// The 4 x 4 float matrix helpers of the 3D views. A matrix is 16 floats, row
// by row (a D3DMATRIX's storage serves as well), used with row vectors
// (v' = v x M, translation in the last row); in a product the left factor
// applies first. Angles are in half-turns (1.0 = 180 degrees). Every output
// may alias an input.

#include <cstdint>

// Axis orders of matrix_from_position_angles (first factor applied first).
constexpr int32_t MATRIX_ORDER_ZYX_T = 0; // Rz x Ry x Rx x T
constexpr int32_t MATRIX_ORDER_T_ZYX = 1; // T x Rz x Ry x Rx
constexpr int32_t MATRIX_ORDER_YXZ_T = 2; // Ry x Rx x Rz x T
constexpr int32_t MATRIX_ORDER_T_YXZ = 3; // T x Ry x Rx x Rz
constexpr int32_t MATRIX_ORDER_T_ZXY = 6; // T x Rz x Rx x Ry
constexpr int32_t MATRIX_ORDER_XYZ_T = 7; // Rx x Ry x Rz x T

// out = [premultiplier x] product of the translation (tx, ty, tz) and the
// rotations about Y, X and Z (half-turns) in the given axis order. Orders 4,
// 5 and those outside 0..7 leave out unchanged.
void matrix_from_position_angles(float* out, const float* premultiplier, float tx, float ty,
                                 float tz, float angleY, float angleX, float angleZ, int32_t order);

// out = a x b.
void matrix_multiply(float* out, const float* a, const float* b);
// out = a x b x c (and so on, in the order given).
void matrix_multiply3(float* out, const float* a, const float* b, const float* c);
void matrix_multiply4(float* out, const float* a, const float* b, const float* c, const float* d);
void matrix_multiply5(float* out, const float* a, const float* b, const float* c, const float* d,
                      const float* e);

// m = m x diag(1, 1, -1, 1): the sign of the third column turns.
void matrix_flip_z(float* m);

// out = in.
void matrix_copy(float* out, const float* in);

// The 3 x 3 orientation basis of three angles from their cosines and sines
// (a1 turns in the ground plane, a2 tilts, a3 rolls), row by row: the
// camera's basis and the rotation models are placed with (in float, and in
// double for attachment points).
template <class T> void orientation_rows(T c1, T s1, T c2, T s2, T c3, T s3, T out[3][3]) {
    out[0][0] = c3 * c1 - s3 * s2 * s1;
    out[0][1] = s3 * c2;
    out[0][2] = s2 * c1 * s3 + c3 * s1;
    out[1][0] = -c3 * s2 * s1 - s3 * c1;
    out[1][1] = c3 * c2;
    out[1][2] = c3 * c1 * s2 - s3 * s1;
    out[2][0] = -c2 * s1;
    out[2][1] = -s2;
    out[2][2] = c2 * c1;
}
