#include "render/matrix.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float HALF_TURN = 3.14159265f;

D3DMATRIX identity() {
    D3DMATRIX m;
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// A turn in the plane of axes p and q: rows p and q get (c, -s) and (s, c)
// in columns p and q.
D3DMATRIX rotation(int p, int q, float halfTurns) {
    const float c = std::cos(halfTurns * HALF_TURN);
    const float s = std::sin(halfTurns * HALF_TURN);
    D3DMATRIX m = identity();
    m.m[p][p] = c;
    m.m[p][q] = -s;
    m.m[q][p] = s;
    m.m[q][q] = c;
    return m;
}

D3DMATRIX rotation_y(float halfTurns) {
    return rotation(0, 2, halfTurns);
}

D3DMATRIX rotation_x(float halfTurns) {
    return rotation(1, 2, halfTurns);
}

D3DMATRIX rotation_z(float halfTurns) {
    return rotation(0, 1, halfTurns);
}

D3DMATRIX translation(float tx, float ty, float tz) {
    D3DMATRIX m = identity();
    m.m[3][0] = tx;
    m.m[3][1] = ty;
    m.m[3][2] = tz;
    return m;
}

} // namespace

void matrix_from_position_angles(D3DMATRIX* out, const D3DMATRIX* premultiplier, float tx, float ty,
                                 float tz, float angleY, float angleX, float angleZ,
                                 int32_t order) {
    const D3DMATRIX t = translation(tx, ty, tz);
    const D3DMATRIX ry = rotation_y(angleY);
    const D3DMATRIX rx = rotation_x(angleX);
    const D3DMATRIX rz = rotation_z(angleZ);
    D3DMATRIX product;
    switch (order) {
    case MATRIX_ORDER_ZYX_T:
        matrix_multiply4(&product, &rz, &ry, &rx, &t);
        break;
    case MATRIX_ORDER_T_ZYX:
        matrix_multiply4(&product, &t, &rz, &ry, &rx);
        break;
    case MATRIX_ORDER_YXZ_T:
        matrix_multiply4(&product, &ry, &rx, &rz, &t);
        break;
    case MATRIX_ORDER_T_YXZ:
        matrix_multiply4(&product, &t, &ry, &rx, &rz);
        break;
    case MATRIX_ORDER_T_ZXY:
        matrix_multiply4(&product, &t, &rz, &rx, &ry);
        break;
    case MATRIX_ORDER_XYZ_T:
        matrix_multiply4(&product, &rx, &ry, &rz, &t);
        break;
    default:
        return;
    }
    if (premultiplier)
        matrix_multiply(out, premultiplier, &product);
    else
        *out = product;
}

void matrix_multiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b) {
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a->m[i][k] * b->m[k][j];
            r.m[i][j] = sum;
        }
    }
    *out = r;
}

void matrix_multiply3(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b, const D3DMATRIX* c) {
    D3DMATRIX ab;
    matrix_multiply(&ab, a, b);
    matrix_multiply(out, &ab, c);
}

void matrix_multiply4(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b, const D3DMATRIX* c,
                      const D3DMATRIX* d) {
    D3DMATRIX abc;
    matrix_multiply3(&abc, a, b, c);
    matrix_multiply(out, &abc, d);
}

void matrix_multiply5(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b, const D3DMATRIX* c,
                      const D3DMATRIX* d, const D3DMATRIX* e) {
    D3DMATRIX abcd;
    matrix_multiply4(&abcd, a, b, c, d);
    matrix_multiply(out, &abcd, e);
}

void matrix_flip_z(D3DMATRIX* m) {
    for (int i = 0; i < 4; ++i)
        m->m[i][2] = -m->m[i][2];
}

void matrix_copy(D3DMATRIX* out, const D3DMATRIX* in) {
    *out = *in;
}

namespace {

D3DMATRIX from_floats(const float* f) {
    D3DMATRIX m;
    std::memcpy(m.m, f, sizeof m.m);
    return m;
}

void to_floats(float* out, const D3DMATRIX& m) {
    std::memcpy(out, m.m, sizeof m.m);
}

} // namespace

void matrix_from_position_angles(float* out, const float* premultiplier, float tx, float ty,
                                 float tz, float angleY, float angleX, float angleZ,
                                 int32_t order) {
    D3DMATRIX m = from_floats(out);
    if (premultiplier) {
        const D3DMATRIX pre = from_floats(premultiplier);
        matrix_from_position_angles(&m, &pre, tx, ty, tz, angleY, angleX, angleZ, order);
    } else {
        matrix_from_position_angles(&m, nullptr, tx, ty, tz, angleY, angleX, angleZ, order);
    }
    to_floats(out, m);
}

void matrix_multiply(float* out, const float* a, const float* b) {
    const D3DMATRIX ma = from_floats(a), mb = from_floats(b);
    D3DMATRIX r;
    matrix_multiply(&r, &ma, &mb);
    to_floats(out, r);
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
    for (int i = 0; i < 4; ++i)
        m[i * 4 + 2] = -m[i * 4 + 2];
}

void matrix_copy(float* out, const float* in) {
    std::memmove(out, in, 16 * sizeof(float));
}
