/*
 * Builds and multiplies 4 x 4 matrices stored row by row for row vectors. The longer products
 * chain the two-factor one from the left, so the first factor named is the first applied. The
 * builder makes one translation and three rotations from its arguments and multiplies them in the
 * order asked for.
 */
#include "render/matrix.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float HALF_TURN = 3.14159265f;

void set_identity(float* m) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// A turn in the plane of axes p and q: rows p and q get (c, -s) and (s, c)
// in columns p and q.
void set_rotation(float* m, int p, int q, float halfTurns) {
    // With halfTurns 0.5, c is about 0 and s about 1, so a row vector along p comes out along
    // minus q.
    const float c = std::cos(halfTurns * HALF_TURN);
    const float s = std::sin(halfTurns * HALF_TURN);
    set_identity(m);
    m[p * 4 + p] = c;
    m[p * 4 + q] = -s;
    m[q * 4 + p] = s;
    m[q * 4 + q] = c;
}

} // namespace

void matrix_from_position_angles(float* out, const float* premultiplier, float tx, float ty,
                                 float tz, float angleY, float angleX, float angleZ,
                                 int32_t order) {
    float t[16], ry[16], rx[16], rz[16];
    set_identity(t);
    // Elements 12 to 14 are the last row, where a row vector picks up its translation.
    t[12] = tx;
    t[13] = ty;
    t[14] = tz;
    set_rotation(ry, 0, 2, angleY);
    set_rotation(rx, 1, 2, angleX);
    set_rotation(rz, 0, 1, angleZ);
    float product[16];
    switch (order) {
    case MATRIX_ORDER_ZYX_T:
        matrix_multiply4(product, rz, ry, rx, t);
        break;
    case MATRIX_ORDER_T_ZYX:
        matrix_multiply4(product, t, rz, ry, rx);
        break;
    case MATRIX_ORDER_YXZ_T:
        matrix_multiply4(product, ry, rx, rz, t);
        break;
    case MATRIX_ORDER_T_YXZ:
        matrix_multiply4(product, t, ry, rx, rz);
        break;
    case MATRIX_ORDER_T_ZXY:
        matrix_multiply4(product, t, rz, rx, ry);
        break;
    case MATRIX_ORDER_XYZ_T:
        matrix_multiply4(product, rx, ry, rz, t);
        break;
    default:
        // No product has been formed here, so there is nothing to copy.
        return;
    }
    if (premultiplier)
        matrix_multiply(out, premultiplier, product);
    else
        matrix_copy(out, product);
}

void matrix_multiply(float* out, const float* a, const float* b) {
    // Gathered apart, because out may be a or b and their elements are still needed for later
    // sums.
    float r[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    }
    matrix_copy(out, r);
}

void matrix_multiply3(float* out, const float* a, const float* b, const float* c) {
    float ab[16];
    matrix_multiply(ab, a, b);
    matrix_multiply(out, ab, c);
}

void matrix_multiply4(float* out, const float* a, const float* b, const float* c, const float* d) {
    float abc[16];
    matrix_multiply3(abc, a, b, c);
    matrix_multiply(out, abc, d);
}

void matrix_multiply5(float* out, const float* a, const float* b, const float* c, const float* d,
                      const float* e) {
    float abcd[16];
    matrix_multiply4(abcd, a, b, c, d);
    matrix_multiply(out, abcd, e);
}

void matrix_flip_z(float* m) {
    // Touches elements 2, 6, 10 and 14, so the z of the translation turns as well.
    for (int i = 0; i < 4; ++i)
        m[i * 4 + 2] = -m[i * 4 + 2];
}

void matrix_copy(float* out, const float* in) {
    // memmove, unlike memcpy, allows in and out to overlap.
    std::memmove(out, in, 16 * sizeof(float));
}
