/*
 * Checks the vector, matrix, quaternion and plane functions against numbers worked out by hand and
 * against each other. The conventions they pin down are row vectors, translation in the fourth
 * row, products that apply the left factor first, and left-handed axes. Results that come out
 * exact in floating point are compared with equality; those that pass through sines, square roots
 * or longer sums go through the tolerance helpers. The tests share only constants and helpers, so
 * they can run in any order.
 */
#include "platform/math/math3d.h"

#include <cmath>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

using namespace Platform;

constexpr float kPi = 3.14159265f;
// Absolute, not relative: it suits values around 1, and a test with longer chains of products
// passes a looser one.
constexpr float kTolerance = 1e-5f;

// The types stay plain data: copied as bytes, no hidden members.
static_assert(std::is_trivially_copyable_v<Vector3> && std::is_standard_layout_v<Vector3>);
static_assert(std::is_trivially_copyable_v<Matrix> && std::is_standard_layout_v<Matrix>);
static_assert(std::is_trivially_copyable_v<Quaternion> && std::is_trivially_copyable_v<Plane>);
// Four bytes a float and no padding: three floats make 12 bytes, and the sixteen of a matrix make
// 64.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16);
static_assert(sizeof(Quaternion) == 16 && sizeof(Plane) == 16 && sizeof(Matrix) == 64);

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance = kTolerance)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << " column " << c;
}

// Two quaternions of the same rotation (q and −q are the same rotation).
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected)
{
    // A negative dot product means the two have opposite signs. For (0, 0, 0, 1) and (0, 0, 0, −1)
    // it is −1, so the expected value is negated before the components are compared.
    const float sign = QuaternionDot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x, sign * expected.x, kTolerance);
    EXPECT_NEAR(actual.y, sign * expected.y, kTolerance);
    EXPECT_NEAR(actual.z, sign * expected.z, kTolerance);
    EXPECT_NEAR(actual.w, sign * expected.w, kTolerance);
}

// Fills the matrix row by row: value 5, counted from 0, goes to row 5 / 4 = 1, column 5 % 4 = 1.
// The index is not checked, so the list must hold at most 16 values.
Matrix FromRows(std::initializer_list<float> values)
{
    Matrix m;
    int i = 0;
    for (float v : values) {
        m.m[i / 4][i % 4] = v;
        ++i;
    }
    return m;
}

TEST(Math3d, MatrixMultiplyIsRowByColumn)
{
    const Matrix a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const Matrix b = FromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1});
    // First element: row (1, 2, 3, 4) by column (2, 0, 0, 1) is 2 + 4 = 6.
    EXPECT_EQ(a * b, FromRows({6, 14, 24, 4, 18, 34, 52, 8, 30, 54, 80, 12, 42, 74, 108, 16}));
    // The swapped product differs, starting with 2 × (1, 2, 3, 4), so exchanged arguments cannot
    // go unnoticed.
    EXPECT_EQ(MatrixMultiply(b, a), FromRows({2, 4, 6, 8, 15, 18, 21, 24, 36, 40, 44, 48, 51, 58, 65, 72}));
    EXPECT_EQ(MatrixIdentity() * a, a);
    EXPECT_EQ(MatrixTranspose(a), FromRows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
}

TEST(Math3d, RowVectorsWithTranslationInTheFourthRow)
{
    const Matrix t = MatrixTranslation(10, 20, 30);
    EXPECT_EQ(t.m[3][0], 10.0f);
    EXPECT_EQ(t.m[3][1], 20.0f);
    EXPECT_EQ(t.m[3][2], 30.0f);
    // A coordinate counts as having w = 1 and picks up the fourth row, 1 + 10 = 11; a normal
    // counts as w = 0 and is not moved.
    EXPECT_EQ(Vec3TransformCoord({1, 2, 3}, t), (Vector3{11, 22, 33}));
    EXPECT_EQ(Vec3TransformNormal({1, 2, 3}, t), (Vector3{1, 2, 3}));

    // A x B applies A first: scale then move, or move then scale.
    const Matrix s = MatrixScaling(2, 2, 2);
    const Matrix move = MatrixTranslation(1, 0, 0);
    // Scaling first gives 1 × 2 + 1 = 3; moving first gives (1 + 1) × 2 = 4.
    EXPECT_EQ(Vec3TransformCoord({1, 0, 0}, s * move), (Vector3{3, 0, 0}));
    EXPECT_EQ(Vec3TransformCoord({1, 0, 0}, move * s), (Vector3{4, 0, 0}));
}

TEST(Math3d, TransformKeepsOrDividesByW)
{
    Matrix m = MatrixTranslation(2, 4, 6);
    m.m[3][3] = 2.0f; // w = 2 for every point of w 1
    m.m[0][3] = 1.0f; // w grows with x
    EXPECT_EQ(Vec3Transform({0, 0, 0}, m), (Vector4{2, 4, 6, 2}));
    // The same point as above, (2, 4, 6, 2), but divided by its w of 2.
    EXPECT_EQ(Vec3TransformCoord({0, 0, 0}, m), (Vector3{1, 2, 3}));
    // Here w is 2 × 1 + 2 = 4 and x is 2 + 2 = 4, so (4, 4, 6) becomes (1, 1, 1.5).
    EXPECT_EQ(Vec3TransformCoord({2, 0, 0}, m), (Vector3{1, 1, 1.5f}));
    EXPECT_EQ(Vec4Transform({0, 0, 0, 1}, m), (Vector4{2, 4, 6, 2}));
    // With w = 0 the fourth row drops out, and the resulting w of 1 comes only from the element
    // set in the first row.
    EXPECT_EQ(Vec4Transform({1, 0, 0, 0}, m), (Vector4{1, 0, 0, 1}));
}

TEST(Math3d, RotationsAreLeftHanded)
{
    const float quarter = kPi / 2.0f;
    // Clockwise seen from the positive end of the axis.
    ExpectNear(Vec3TransformCoord({1, 0, 0}, MatrixRotationY(quarter)), {0, 0, -1});
    // The other half of the turn about y. Checking two axes for each rotation fixes its direction,
    // which a transposed matrix would reverse.
    ExpectNear(Vec3TransformCoord({0, 0, 1}, MatrixRotationY(quarter)), {1, 0, 0});
    ExpectNear(Vec3TransformCoord({0, 1, 0}, MatrixRotationX(quarter)), {0, 0, 1});
    ExpectNear(Vec3TransformCoord({0, 0, 1}, MatrixRotationX(quarter)), {0, -1, 0});
    ExpectNear(Vec3TransformCoord({1, 0, 0}, MatrixRotationZ(quarter)), {0, 1, 0});
    ExpectNear(Vec3TransformCoord({0, 1, 0}, MatrixRotationZ(quarter)), {-1, 0, 0});
}

TEST(Math3d, AxisRotationsAgreeWithEachOther)
{
    struct Case {
        Vector3 axis;
        float angle;
    };
    // Some axes are not of unit length, and the angles include a negative one, a half turn and
    // zero.
    const Case cases[] = {
        {{1, 0, 0}, 0.7f}, {{0, 3, 0}, -1.2f}, {{0, 0, 1}, 2.5f},
        {{1, 2, 3}, 0.4f}, {{-1, 1, 0}, kPi},  {{0, 1, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Matrix fromAxis = MatrixRotationAxis(c.axis, c.angle);
        ExpectNear(MatrixRotationQuaternion(QuaternionRotationAxis(c.axis, c.angle)), fromAxis);
        // A pure rotation times its transpose is the identity. An axis used without normalising
        // would bring in scale and fail here.
        ExpectNear(fromAxis * MatrixTranspose(fromAxis), MatrixIdentity());
    }
    ExpectNear(MatrixRotationAxis({2, 0, 0}, 0.7f), MatrixRotationX(0.7f));
    ExpectNear(MatrixRotationAxis({0, 1, 0}, 0.7f), MatrixRotationY(0.7f));
    ExpectNear(MatrixRotationAxis({0, 0, 1}, 0.7f), MatrixRotationZ(0.7f));
}

TEST(Math3d, QuaternionProductIsFirstThenSecond)
{
    const Quaternion yaw = QuaternionRotationAxis({0, 1, 0}, kPi / 2.0f);
    const Quaternion pitch = QuaternionRotationAxis({1, 0, 0}, kPi / 2.0f);
    // x turns to −z about y, then −z turns to +y about x.
    ExpectNear(Vec3TransformCoord({1, 0, 0}, MatrixRotationQuaternion(yaw * pitch)), {0, 1, 0});
    // The operator and the named function must agree on the order, and both must match the product
    // of the matrices taken in that same order.
    ExpectNear(MatrixRotationQuaternion(QuaternionMultiply(yaw, pitch)),
               MatrixRotationQuaternion(yaw) * MatrixRotationQuaternion(pitch));
    ExpectNear(MatrixRotationQuaternion(pitch * yaw), MatrixRotationQuaternion(pitch) * MatrixRotationQuaternion(yaw));
    // For a unit quaternion the conjugate is the inverse, so the product is no rotation at all.
    ExpectSameRotation(yaw * QuaternionConjugate(yaw), QuaternionIdentity());
}

TEST(Math3d, YawPitchRollAgreesWithQuaternionAndMatrices)
{
    struct Case {
        float yaw, pitch, roll;
    };
    // Single angles come first, then mixtures. The last case has a pitch of a quarter turn, where
    // yaw and roll turn about the same line; comparing matrices instead of angles avoids that
    // ambiguity.
    const Case cases[] = {{0.3f, 0, 0},         {0, 0.4f, 0},         {0, 0, 0.5f},
                          {0.3f, -0.8f, 1.1f}, {2.9f, 1.4f, -2.2f}, {-kPi, kPi / 2, kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        const Matrix m = MatrixRotationYawPitchRoll(c.yaw, c.pitch, c.roll);
        // With row vectors this product rolls first, then pitches, then yaws.
        ExpectNear(m, MatrixRotationZ(c.roll) * MatrixRotationX(c.pitch) * MatrixRotationY(c.yaw));
        const Quaternion q = QuaternionRotationYawPitchRoll(c.yaw, c.pitch, c.roll);
        EXPECT_NEAR(QuaternionLength(q), 1.0f, kTolerance);
        ExpectNear(MatrixRotationQuaternion(q), m);
    }
    // Yaw a quarter turn: forward +z goes to +x; pitch a quarter turn: +z goes down to −y.
    ExpectNear(Vec3TransformCoord({0, 0, 1}, MatrixRotationYawPitchRoll(kPi / 2, 0, 0)), {1, 0, 0});
    ExpectNear(Vec3TransformCoord({0, 0, 1}, MatrixRotationYawPitchRoll(0, kPi / 2, 0)), {0, -1, 0});
}

TEST(Math3d, QuaternionFromMatrixRecoversTheRotation)
{
    // Rotations whose largest diagonal term is w, x, y and z in turn.
    const Quaternion cases[] = {
        QuaternionRotationAxis({1, 2, 3}, 0.5f), QuaternionRotationAxis({1, 0.1f, 0}, 3.0f),
        QuaternionRotationAxis({0.2f, 1, 0}, 3.0f), QuaternionRotationAxis({0, 0.1f, 1}, 3.1f),
        QuaternionRotationAxis({1, 1, 0}, kPi), QuaternionIdentity(),
    };
    // At 3 radians w is cos(1.5), about 0.07, so a calculation that divided by w alone would lose
    // precision. The half turn about (1, 1, 0) has w near 0 and x equal to y, a tie for the
    // largest term.
    for (const Quaternion& q : cases) {
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
        Matrix m = MatrixRotationQuaternion(q);
        m.m[3][0] = 5.0f; // the translation row does not matter
        // The recovered quaternion may come back with either sign, so it is compared as a
        // rotation.
        ExpectSameRotation(QuaternionRotationMatrix(m), q);
    }
}

TEST(Math3d, InverseAndDeterminant)
{
    const Matrix m = MatrixScaling(2, 4, 8) * MatrixTranslation(1, 2, 3);
    Matrix inverse;
    float det = 0.0f;
    ASSERT_TRUE(MatrixInverse(m, inverse, &det));
    // The determinant is the product of the scales, 2 × 4 × 8; the translation does not change it.
    EXPECT_FLOAT_EQ(det, 64.0f);
    EXPECT_FLOAT_EQ(MatrixDeterminant(m), 64.0f);
    // The inverse moves back in scaled units: −1 / 2, −2 / 4 and −3 / 8 in the fourth row.
    ExpectNear(inverse, FromRows({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1}));

    // The perspective factor makes the fourth column something other than (0, 0, 0, 1), so an
    // inverse that assumed a plain affine matrix would fail.
    const Matrix general = MatrixRotationYawPitchRoll(0.3f, 1.1f, -0.7f) * MatrixScaling(1, 3, 0.5f) *
                           MatrixTranslation(-4, 2, 9) * MatrixPerspectiveFovLH(1.0f, 1.5f, 1.0f, 100.0f);
    ASSERT_TRUE(MatrixInverse(general, inverse));
    // Multiplying in both orders checks the inverse from either side; the looser tolerance leaves
    // room for rounding across several products.
    ExpectNear(general * inverse, MatrixIdentity(), 1e-4f);
    ExpectNear(inverse * general, MatrixIdentity(), 1e-4f);
}

TEST(Math3d, SingularMatrixHasNoInverse)
{
    Matrix m = MatrixScaling(1, 0, 1); // flattens y
    // Recognisable contents, to show that a refused inversion leaves the output as it was while
    // the determinant is still reported.
    Matrix out = MatrixTranslation(7, 7, 7);
    float det = 1.0f;
    EXPECT_FALSE(MatrixInverse(m, out, &det));
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(out, MatrixTranslation(7, 7, 7));
    EXPECT_FALSE(MatrixInverse(Matrix{}, out));
}

TEST(Math3d, LookAtLeftHanded)
{
    // From −5 on z toward the origin: the view is a plain move by +5 along z.
    ExpectNear(MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}), MatrixTranslation(0, 0, 5));

    // Looking along +x: ahead is +z of the view, −z of the world is the view's right.
    const Matrix view = MatrixLookAtLH({1, 2, 3}, {6, 2, 3}, {0, 1, 0});
    // The target lies 5 units from the eye, so it lands on the view's z axis at 5.
    ExpectNear(Vec3TransformCoord({6, 2, 3}, view), {0, 0, 5});
    ExpectNear(Vec3TransformCoord({1, 3, 3}, view), {0, 1, 0});
    ExpectNear(Vec3TransformCoord({1, 2, 2}, view), {1, 0, 0});
}

TEST(Math3d, PerspectiveMapsNearAndFarToZeroAndOne)
{
    const Matrix p = MatrixPerspectiveFovLH(kPi / 2.0f, 2.0f, 1.0f, 101.0f);
    // The half angle is 45°, so the y scale is 1 / tan 45° = 1 and the x scale is that over the
    // aspect, 0.5. The depth scale is 101 / (101 − 1) = 1.01, and the offset is that times the
    // near distance, negated.
    ExpectNear(p, FromRows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0}));
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 1}, p).z, 0.0f, kTolerance);
    // At the far plane z is (101 × 1.01 − 1.01) / 101 = 1; at the near plane the two terms cancel.
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 101}, p).z, 1.0f, kTolerance);
    // The edges of the 90° view at depth 10: y = ±10 and (aspect 2) x = ±20.
    ExpectNear(Vec3TransformCoord({20, -10, 10}, p), {1, -1, 1.01f - 0.101f});
}

TEST(Math3d, OrthoMapsTheBoxToTheUnitVolume)
{
    // Width 4, height 2, depth from 2 to 12: x is divided by 2, y by 1, and z becomes (z − 2) /
    // 10.
    const Matrix o = MatrixOrthoLH(4, 2, 2, 12);
    ExpectNear(Vec3TransformCoord({2, 1, 12}, o), {1, 1, 1});
    ExpectNear(Vec3TransformCoord({-2, -1, 2}, o), {-1, -1, 0});
}

TEST(Math3d, SlerpFollowsTheShorterArc)
{
    const Quaternion a = QuaternionIdentity();
    const Quaternion b = QuaternionRotationAxis({0, 1, 0}, kPi / 2.0f);
    ExpectSameRotation(QuaternionSlerp(a, b, 0.0f), a);
    ExpectSameRotation(QuaternionSlerp(a, b, 1.0f), b);
    ExpectSameRotation(QuaternionSlerp(a, b, 0.5f), QuaternionRotationAxis({0, 1, 0}, kPi / 4.0f));
    // −b is the same rotation; the result still takes the short way.
    const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    // A quarter of the 90° turn is 22.5°, or kPi / 8. Blending toward −b without flipping its sign
    // would go the other way round, through 270°.
    ExpectSameRotation(QuaternionSlerp(a, minusB, 0.25f), QuaternionRotationAxis({0, 1, 0}, kPi / 8.0f));
    // Nearly equal rotations are blended linearly, never divided by a vanishing sine.
    const Quaternion c = QuaternionRotationAxis({0, 1, 0}, 1e-4f);
    const Quaternion mid = QuaternionSlerp(a, c, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    // A linear blend of two unit quaternions falls slightly short of unit length, so it is
    // normalised before comparing.
    ExpectSameRotation(QuaternionNormalize(mid), QuaternionRotationAxis({0, 1, 0}, 5e-5f));
}

TEST(Math3d, NormalisingZeroGivesZero)
{
    // Dividing by a zero length would give NaN, which compares unequal to everything, so these
    // checks would fail.
    EXPECT_EQ(Vec2Normalize({}), (Vector2{}));
    EXPECT_EQ(Vec3Normalize({}), (Vector3{}));
    EXPECT_EQ(QuaternionNormalize({}), (Quaternion{}));
    // A plane without a normal loses its distance too: the 5 becomes 0.
    EXPECT_EQ(PlaneNormalize({0, 0, 0, 5}), (Plane{}));
    EXPECT_EQ(Vec2Normalize({3, 4}), (Vector2{0.6f, 0.8f}));
    EXPECT_EQ(Vec3Normalize({0, 0, -2}), (Vector3{0, 0, -1}));
    // All four values are divided by the normal's length, 2, so the plane itself stays where it
    // was.
    EXPECT_EQ(PlaneNormalize({0, 2, 0, 4}), (Plane{0, 1, 0, 2}));
}

TEST(Math3d, VectorHelpers)
{
    EXPECT_EQ(Vec3Cross({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
    EXPECT_EQ(Vec3Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(Vec3Length({2, 3, 6}), 7.0f);
    EXPECT_EQ(Vec3Lerp({0, 0, 0}, {2, 4, 8}, 0.25f), (Vector3{0.5f, 1, 2}));
    // Smallest and largest are picked per component, so the result can mix parts of both vectors.
    EXPECT_EQ(Vec3Minimize({1, 5, -2}, {3, 0, -1}), (Vector3{1, 0, -2}));
    EXPECT_EQ(Vec3Maximize({1, 5, -2}, {3, 0, -1}), (Vector3{3, 5, -1}));
    // The plane is y = 2 and the point has y = 5, so the signed distance is 3.
    EXPECT_EQ(PlaneDotCoord({0, 1, 0, -2}, {7, 5, 7}), 3.0f);
    EXPECT_TRUE(MatrixIsIdentity(MatrixTranslation(0, 0, 0)));
    EXPECT_FALSE(MatrixIsIdentity(MatrixTranslation(0, 0, 1)));
    // Element-wise blending of matrices.
    EXPECT_EQ(MatrixIdentity() * 0.5f + MatrixScaling(3, 3, 3) * 0.5f, MatrixScaling(2, 2, 2));
}

} // namespace
