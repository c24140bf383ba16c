// The matrix helpers: rotations, translation and the axis orders checked on
// points against rotations applied one by one, products in the given order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/d3d/d3d_types.h"
#include "render/matrix.h"

namespace {

using platform::D3DMATRIX;

// A matrix's storage as the 16 floats the helpers take.
float* floats(D3DMATRIX& m) {
    // The rows lie one after another, so element [i][j] is float i * 4 + j of the array.
    return &m.m[0][0];
}
const float* floats(const D3DMATRIX& m) {
    // The const form lets matrices that serve only as inputs be declared const.
    return &m.m[0][0];
}

// Angles in these tests are in half turns, so they are multiplied by PI before cos and sin: 0.5 is
// a quarter turn.
constexpr float PI = 3.14159265f;

// A point is a row vector whose fourth component is taken as 1.
struct Vec {
    float x, y, z;
};

// The point stands on the left of the matrix, so the translation sits in row 3 and the left factor
// of a product acts first. The fourth column is not used, which is right only while it is 0, 0, 0,
// 1.
Vec transform(const D3DMATRIX& m, Vec v) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2]};
}

// Row vector times each rotation, written out by hand.
Vec turn_y(Vec v, float halfTurns) {
    // At 0.5 the cosine is about 0 and the sine 1, so (1, 0, 0) turns to (0, 0, -1). The signs
    // here define the direction of rotation the matrices are held to.
    const float c = std::cos(halfTurns * PI), s = std::sin(halfTurns * PI);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
Vec turn_x(Vec v, float halfTurns) {
    const float c = std::cos(halfTurns * PI), s = std::sin(halfTurns * PI);
    return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}
Vec turn_z(Vec v, float halfTurns) {
    const float c = std::cos(halfTurns * PI), s = std::sin(halfTurns * PI);
    return {v.x * c + v.y * s, -v.x * s + v.y * c, v.z};
}

// A small tolerance is needed because float cosines of a quarter turn are not exactly 0.
void expect_near(Vec got, Vec want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

D3DMATRIX filled(float value) {
    D3DMATRIX m;
    for (auto& row : m.m)
        for (float& e : row)
            e = value;
    return m;
}

D3DMATRIX translation(float x, float y, float z) {
    D3DMATRIX m;
    // With all angles zero the rotations drop out, so the place of T in the chosen order does not
    // matter.
    matrix_from_position_angles(floats(m), nullptr, x, y, z, 0, 0, 0, MATRIX_ORDER_ZYX_T);
    return m;
}

D3DMATRIX scaling(float s) {
    D3DMATRIX m;
    m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
    // The corner stays 1 so that a product with a translation keeps its offset: scaling by 3 and
    // then moving by 5 still moves by 5.
    m.m[3][3] = 1;
    return m;
}

TEST(Matrix, AxisOrdersApplyTheirFactorsInTableOrder) {
    // Factors in the order they act on a point: X, Y, Z rotations, T translation.
    struct Case {
        int32_t order;
        const char* sequence;
    };
    const Case cases[] = {{0, "ZYXT"}, {1, "TZYX"}, {2, "YXZT"},
                          {3, "TYXZ"}, {6, "TZXY"}, {7, "XYZT"}};
    // The three angles differ and none is zero, so two swapped axes give a different point. The
    // call takes them as Y, X, Z, not in alphabetical order.
    const float ay = 0.3f, ax = -0.7f, az = 0.45f;
    const Vec t{15.0f, -4.0f, 9.0f};
    const Vec point{3.0f, -2.0f, 5.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        D3DMATRIX m;
        matrix_from_position_angles(floats(m), nullptr, t.x, t.y, t.z, ay, ax, az, c.order);
        // The expected point is built one factor at a time from the sequence, independent of any
        // matrix product. For "TZYX" the point is moved first and then turned about the origin,
        // which also turns the offset.
        Vec want = point;
        for (const char* f = c.sequence; *f; ++f) {
            switch (*f) {
            case 'X':
                want = turn_x(want, ax);
                break;
            case 'Y':
                want = turn_y(want, ay);
                break;
            case 'Z':
                want = turn_z(want, az);
                break;
            case 'T':
                want = {want.x + t.x, want.y + t.y, want.z + t.z};
                break;
            }
        }
        expect_near(transform(m, point), want);
        EXPECT_FLOAT_EQ(m.m[0][3], 0.0f);
        EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
    }
}

TEST(Matrix, QuarterTurnAboutYMapsXOntoMinusZ) {
    D3DMATRIX m;
    matrix_from_position_angles(floats(m), nullptr, 0, 0, 0, 0.5f, 0, 0, MATRIX_ORDER_T_ZYX);
    expect_near(transform(m, {1, 0, 0}), {0, 0, -1});
    expect_near(transform(m, {0, 0, 1}), {1, 0, 0});
    expect_near(transform(m, {0, 7, 0}), {0, 7, 0});
}

TEST(Matrix, QuarterTurnsAboutXAndZ) {
    D3DMATRIX m;
    matrix_from_position_angles(floats(m), nullptr, 0, 0, 0, 0, 0.5f, 0, MATRIX_ORDER_T_ZYX);
    expect_near(transform(m, {0, 1, 0}), {0, 0, -1});
    matrix_from_position_angles(floats(m), nullptr, 0, 0, 0, 0, 0, 0.5f, MATRIX_ORDER_T_ZYX);
    expect_near(transform(m, {1, 0, 0}), {0, -1, 0});
}

TEST(Matrix, UnknownOrdersLeaveTheOutputUnchanged) {
    const D3DMATRIX pre = scaling(2.0f);
    // 4 and 5 lie between valid orders, so a plain range check from 0 to 7 would not be enough.
    for (int32_t order : {4, 5, 8, 100, -1}) {
        SCOPED_TRACE(order);
        // No call here would produce a matrix of 7.5 throughout, so exact comparison shows that
        // neither the product nor the premultiplier was written.
        D3DMATRIX m = filled(7.5f);
        matrix_from_position_angles(floats(m), floats(pre), 1, 2, 3, 0.25f, 0.5f, 0.75f, order);
        for (auto& row : m.m)
            for (float e : row)
                EXPECT_EQ(e, 7.5f);
    }
}

TEST(Matrix, PremultiplierActsBeforeTheBuiltProduct) {
    const D3DMATRIX pre = scaling(2.0f);
    D3DMATRIX m;
    // Had the scaling acted last, the same point would end at (20, 0, -2), so the result tells the
    // two orders apart.
    matrix_from_position_angles(floats(m), floats(pre), 10, 0, 0, 0.5f, 0, 0, MATRIX_ORDER_ZYX_T);
    // Scaled to (2, 0, 0), turned to (0, 0, -2), then moved by 10 in x.
    expect_near(transform(m, {1, 0, 0}), {10, 0, -2});
}

TEST(Matrix, MultiplyIsLeftFactorFirstAndMayAliasItsInputs) {
    const D3DMATRIX t = translation(5, 0, 0);
    const D3DMATRIX s = scaling(3.0f);
    D3DMATRIX ts, st;
    // Moving first gives (6, 1, 1) and then (18, 3, 3). Scaling first gives (3, 3, 3) and then (8,
    // 3, 3).
    matrix_multiply(floats(ts), floats(t), floats(s));
    matrix_multiply(floats(st), floats(s), floats(t));
    expect_near(transform(ts, {1, 1, 1}), {18, 3, 3});
    expect_near(transform(st, {1, 1, 1}), {8, 3, 3});

    D3DMATRIX a = t;
    // The output is the left input here and the right input below. Both have to work, so the
    // helper must not read elements it has already overwritten.
    matrix_multiply(floats(a), floats(a), floats(s));
    expect_near(transform(a, {1, 1, 1}), {18, 3, 3});
    D3DMATRIX b = t;
    matrix_multiply(floats(b), floats(s), floats(b));
    expect_near(transform(b, {1, 1, 1}), {8, 3, 3});
}

TEST(Matrix, LongerProductsKeepTheGivenOrder) {
    // Moves and scalings alternate because they do not commute: swapping two neighbours would
    // change the final point.
    const D3DMATRIX t1 = translation(1, 0, 0);
    const D3DMATRIX s2 = scaling(2.0f);
    const D3DMATRIX t2 = translation(0, 3, 0);
    const D3DMATRIX s3 = scaling(3.0f);
    const D3DMATRIX t3 = translation(0, 0, 4);
    D3DMATRIX m;
    // (1,1,1) -> (2,1,1) -> (4,2,2) -> (4,5,2) -> (12,15,6) -> (12,15,10)
    matrix_multiply5(floats(m), floats(t1), floats(s2), floats(t2), floats(s3), floats(t3));
    expect_near(transform(m, {1, 1, 1}), {12, 15, 10});
    // (1,1,1) -> (2,1,1) -> (4,2,2) -> (4,5,2) -> (12,15,6)
    matrix_multiply4(floats(m), floats(t1), floats(s2), floats(t2), floats(s3));
    expect_near(transform(m, {1, 1, 1}), {12, 15, 6});
    // (1,1,1) -> (2,2,2) -> (2,5,2) -> (6,15,6)
    matrix_multiply3(floats(m), floats(s2), floats(t2), floats(s3));
    expect_near(transform(m, {1, 1, 1}), {6, 15, 6});
}

TEST(Matrix, FlipZTurnsTheThirdColumnOnly) {
    D3DMATRIX m;
    // The values 1 to 16 are all different and none is zero, so a wrong column or a missed sign
    // change shows up.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = static_cast<float>(i * 4 + j + 1);
    D3DMATRIX copy;
    // The copy has to be taken first, because the flip works in place.
    matrix_copy(floats(copy), floats(m));
    matrix_flip_z(floats(m));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(m.m[i][j], j == 2 ? -copy.m[i][j] : copy.m[i][j]) << i << "," << j;
}

TEST(Matrix, PlainArraysServeAsMatrixStorage) {
    const D3DMATRIX pre = scaling(2.0f);
    float preArray[16];
    std::memcpy(preArray, pre.m, sizeof preArray);
    D3DMATRIX want;
    matrix_from_position_angles(floats(want), floats(pre), 4, 5, 6, 0.1f, 0.2f, 0.3f,
                                MATRIX_ORDER_T_ZXY);
    float got[16];
    matrix_from_position_angles(got, preArray, 4, 5, 6, 0.1f, 0.2f, 0.3f, MATRIX_ORDER_T_ZXY);
    // Both calls get the same inputs, so the results are compared bit for bit and not within a
    // tolerance.
    EXPECT_EQ(std::memcmp(got, want.m, sizeof got), 0);

    // Unknown orders leave the array as it was.
    float kept[16];
    for (float& e : kept)
        e = 3.0f;
    matrix_from_position_angles(kept, nullptr, 1, 1, 1, 0, 0, 0, 5);
    for (float e : kept)
        EXPECT_EQ(e, 3.0f);

    // Products may write over their first input.
    const D3DMATRIX t = translation(5, 0, 0);
    float product[16];
    std::memcpy(product, t.m, sizeof product);
    // The point goes (1, 1, 1) -> (6, 1, 1) -> (12, 2, 2) -> (24, 4, 4), although product is both
    // the first factor and the output.
    matrix_multiply3(product, product, preArray, preArray);
    D3DMATRIX asMatrix;
    std::memcpy(asMatrix.m, product, sizeof product);
    expect_near(transform(asMatrix, {1, 1, 1}), {24, 4, 4});

    float flipped[16];
    matrix_copy(flipped, product);
    matrix_flip_z(flipped);
    EXPECT_EQ(flipped[14], -product[14]);
    // Index 10 is element [2][2], which turns from 4 to -4. Index 12 is [3][0], the x offset of 5
    // * 2 * 2 = 20, and lies outside the flipped column.
    EXPECT_EQ(flipped[10], -product[10]);
    EXPECT_EQ(flipped[12], product[12]);
}

} // namespace
