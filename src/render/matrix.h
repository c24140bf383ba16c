#pragma once
// The 4 x 4 float matrix helpers of the 3D views. Matrices are row-major and
// used with row vectors (v' = v x M, translation in the last row); in a
// product the left factor applies first. Angles are in half-turns
// (1.0 = 180 degrees). Every output may alias an input.

#include <cstdint>

#include "platform/d3d/d3d_types.h"

using platform::D3DMATRIX;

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
void matrix_from_position_angles(D3DMATRIX* out, const D3DMATRIX* premultiplier, float tx, float ty,
                                 float tz, float angleY, float angleX, float angleZ, int32_t order);

// out = a x b.
void matrix_multiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);
// out = a x b x c (and so on, in the order given).
void matrix_multiply3(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b, const D3DMATRIX* c);
void matrix_multiply4(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b, const D3DMATRIX* c,
                      const D3DMATRIX* d);
void matrix_multiply5(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b, const D3DMATRIX* c,
                      const D3DMATRIX* d, const D3DMATRIX* e);

// m = m x diag(1, 1, -1, 1): the sign of the third column turns.
void matrix_flip_z(D3DMATRIX* m);

// out = in.
void matrix_copy(D3DMATRIX* out, const D3DMATRIX* in);

// The same on plain arrays of 16 floats (row by row), as models store them.
void matrix_from_position_angles(float* out, const float* premultiplier, float tx, float ty,
                                 float tz, float angleY, float angleX, float angleZ, int32_t order);
void matrix_multiply(float* out, const float* a, const float* b);
void matrix_multiply3(float* out, const float* a, const float* b, const float* c);
void matrix_multiply4(float* out, const float* a, const float* b, const float* c, const float* d);
void matrix_multiply5(float* out, const float* a, const float* b, const float* c, const float* d,
                      const float* e);
void matrix_flip_z(float* m);
void matrix_copy(float* out, const float* in);
