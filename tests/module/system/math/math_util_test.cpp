/*
 * Pins down the numeric behaviour of the math helpers: angles, rounding, colours, random draws,
 * rotations, frustum tests, ray hits and 2D overlaps. Most tests run a table of inputs with worked
 * results, many of them on a boundary, where a change from < to <= would show. Vectors are rows
 * multiplied from the left, so in a matrix product the left factor acts first. Planes count their
 * normal side as the front. Exact comparisons are used where the bits matter, and small absolute
 * tolerances where rounding may differ.
 */
#include "module/system/math/math_util.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/process.h"

namespace {

using namespace Math;

// An absolute tolerance, suited to values around 1; tests with larger distances use a wider one.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The planes of the box −1..1 on every axis, facing inward, in the order −x, +x, −y, +y, −z, +z.
constexpr Plane kCube[6] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}};

TEST(MathConstants, HaveTheirBitPatterns)
{
    // Comparing bits catches a constant that is off in its last digit, which a tolerance would
    // hide.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kPi), 0x40490FDBu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kHalfPi), 0x3FC90FDBu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kTwoPi), 0x40C90FDBu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kInvRandMax), 0x38000100u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kInv255), 0x3B808081u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kAxisEpsilon), 0x3A83126Fu);
    EXPECT_EQ(kInvTwoPi, 1.0f / kTwoPi);
}

TEST(MathAngles, WrapAngle)
{
    // The range is half open: 2π itself becomes 0. Several turns are removed at once, in either
    // direction: −7 needs two turns added and gives about 5.57.
    const std::pair<float, float> cases[] = {
        {-0.5f, kTwoPi - 0.5f}, {kTwoPi, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {7.0f, 7.0f - kTwoPi},
        {-7.0f, 2.0f * kTwoPi - 7.0f}, {3.0f * kTwoPi + 0.25f, 0.25f},
    };
    for (const auto& [x, wrapped] : cases) {
        const float r = WrapAngle(x);
        EXPECT_NEAR(r, wrapped, 1e-5f) << x;
        // The bounds are checked separately because the tolerance alone would accept a result just
        // below 0.
        EXPECT_GE(r, 0.0f) << x;
        EXPECT_LT(r, kTwoPi) << x;
    }
}

TEST(MathAngles, AngleDifferenceTakesTheShortWay)
{
    struct Case {
        float a, b, difference;
    };
    // The result is signed and runs from a to b. From 0.1 to 2π − 0.1 the plain difference is
    // about 6.08; less one turn it is −0.2. Whole extra turns in b drop out, as the last row
    // shows.
    const Case cases[] = {
        {0.1f, kTwoPi - 0.1f, -0.2f}, {kTwoPi - 0.1f, 0.1f, 0.2f}, {0.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, -1.0f},          {-0.5f, 0.5f, 1.0f},         {0.0f, 3.0f * kTwoPi + 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleDifference(c.a, c.b), c.difference, 1e-5f) << c.a << " → " << c.b;
}

TEST(MathAngles, YawAndGroundDirectionsAgree)
{
    // Yaw 0 faces −z; quarter turns go to −x, +z, +x.
    for (std::int32_t i = 0; i < 4; ++i) {
        // The second component of these directions is the world's z.
        const Vector2 direction = DirectionFromYaw(QuarterTurnsToRadians(i));
        EXPECT_NEAR(direction.x, QuarterDirection(i).x, kTolerance) << i;
        EXPECT_NEAR(direction.y, QuarterDirection(i).y, kTolerance) << i;
    }
    EXPECT_EQ(QuarterDirection(0), (Vector2{0, -1}));
    EXPECT_EQ(QuarterDirection(1), (Vector2{-1, 0}));
    // Quarter indices repeat every four, also below zero: −1 is 3, and 6 is 2.
    EXPECT_EQ(QuarterDirection(-1), QuarterDirection(3));
    EXPECT_EQ(QuarterDirection(6), QuarterDirection(2));
    // The yaws stay within −π to π, because a direction does not tell how many turns led to it.
    for (float yaw : {-3.0f, -1.0f, 0.0f, 0.5f, 2.0f, 3.1f})
        EXPECT_NEAR(YawFromDirection(DirectionFromYaw(yaw)), yaw, kTolerance) << yaw;
    EXPECT_FLOAT_EQ(QuarterTurnsToRadians(2), kPi);
}

TEST(MathAngles, TurnVector)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        IntPoint v;
        std::int32_t k;
        IntPoint turned;
    };
    // One turn maps (x, y) to (−y, x), so (2, 5) becomes (−5, 2). Counts outside 0 to 3 leave the
    // vector as it is: 4 and −1 change nothing, so −1 is not taken as 3 here, unlike in
    // QuarterDirection.
    const Case cases[] = {
        {{2, 5}, 0, {2, 5}},   {{2, 5}, 1, {-5, 2}}, {{2, 5}, 2, {-2, -5}}, {{2, 5}, 3, {5, -2}},
        {{2, 5}, 4, {2, 5}},   {{2, 5}, -1, {2, 5}}, {{kMin, 1}, 2, {kMin, -1}}, // negation wraps
    };
    for (const Case& c : cases)
        EXPECT_EQ(TurnVector(c.v, c.k), c.turned) << c.k;
}

TEST(MathScalars, Distance2DTruncates)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t x0, y0, x1, y1, distance;
    };
    // The root is cut, not rounded: √2 gives 1. 46340 is the largest number whose square still
    // fits a signed 32-bit integer, so that row is the last one along an axis without a wrap.
    const Case cases[] = {
        {0, 0, 3, 4, 5}, {0, 0, 1, 1, 1}, {3, 4, 0, 0, 5}, {-2, -2, 1, 2, 5}, {0, 0, 0, 0, 0},
        {10, 0, 0, 0, 10}, {0, 0, 46340, 0, 46340},
        {kMin, 0, kMax, 0, 1}, // the squares wrap in 32 bits: (2^32 − 1)² ≡ 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(Distance2D(c.x0, c.y0, c.x1, c.y1), c.distance) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
}

TEST(MathScalars, RoundPointTruncatesThenRoundsUpAboveHalf)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        Vector3 p;
        IntPoint cell;
    };
    // The value is first cut towards zero, then raised by one if the remaining fraction is above a
    // half: 2.5 stays 2 and 2.6 becomes 3. A negative fraction is not above a half, so −2.7 gives
    // −2 and not −3. The height is ignored, NaN gives 0 and values out of range stop at the
    // integer limits. 2147483520 is the largest float below 2³¹, and the literal with .9 rounds to
    // it.
    const Case cases[] = {
        {{2.5f, 0, -2.7f}, {2, -2}},
        {{2.6f, 0, 0}, {3, 0}},
        {{1.5f, 9, 1.51f}, {1, 2}},
        {{-0.9f, 0, -3.0f}, {0, -3}},
        {{std::nanf(""), 0, 1e20f}, {0, kMax}},
        {{-1e20f, 0, 2147483520.9f}, {kMin, 2147483520}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundPoint(c.p), c.cell) << c.p.x << ", " << c.p.z;
}

TEST(MathScalars, Lerp)
{
    EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, 0.25f), 3.0f);
    // The factor is not clamped: 1.5 runs past the end, 2 + 1.5 × 4 = 8.
    EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, 1.5f), 8.0f);
    EXPECT_FLOAT_EQ(Identity(1.25f), 1.25f);
}

TEST(MathColours, PackColorClampsAndRounds)
{
    struct Case {
        float r, g, b, a;
        std::uint32_t argb;
    };
    // Channels are clamped to 0 to 1, scaled by 255 and rounded to nearest, then packed as alpha,
    // red, green, blue from the top byte down. 0.5 × 255 = 127.5 becomes 0x80, and 0.4 × 255 = 102
    // becomes 0x66. NaN ends up as 0.
    const Case cases[] = {
        {1.2f, 0.5f, -3.0f, 1.0f, 0xFFFF8000u},
        {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000u},
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {0.1f, 0.2f, 0.3f, 0.4f, 0x661A334Du},
        {std::nanf(""), 0.0f, 1.0f, 0.0f, 0x000000FFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackColor(c.r, c.g, c.b, c.a), c.argb) << std::hex << c.argb;
}

TEST(MathColours, ColorToFloatsAndBack)
{
    // The bytes are alpha 0x80, red 0xFF, green 0x40 and blue 0x00, hence 128, 255, 64 and 0 over
    // 255.
    const ColorF c = ColorToFloats(0x80FF4000u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_EQ(ColorToFloats2(0x80FF4000u), (Vector4{c.r, c.g, c.b, c.a}));
    for (std::uint32_t argb : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x80FF4000u, 0x01FE7F80u}) {
        const ColorF f = ColorToFloats(argb);
        // Going to floats and back must return the same colour, so rounding may not move a byte by
        // even one step.
        EXPECT_EQ(PackColor(f.r, f.g, f.b, f.a), argb) << std::hex << argb;
    }
}

TEST(MathRandom, FollowsTheProgramsGenerator)
{
    // These are the well-known first values of the Microsoft C runtime's rand() for seed 1.
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);

    // RandomRange draws once: low + r × (1/32767) × (high − low).
    Platform::Srand(77);
    // Takes the raw draw first; seeding again with 77 then makes RandomRange start from the same
    // number.
    const int r = Platform::Rand();
    SeedRandom(77);
    // The comparison is exact, so the factors must be multiplied in this order.
    EXPECT_EQ(RandomRange(2.0f, 12.0f), 2.0f + static_cast<float>(r) * kInvRandMax * 10.0f);
    SeedRandom(5);
    for (int i = 0; i < 1000; ++i) {
        const float v = RandomRange(-3.0f, 4.0f);
        ASSERT_GE(v, -3.0f);
        // The upper bound is included, because the largest draw, 32767, scales to 1.
        ASSERT_LE(v, 4.0f);
    }
}

TEST(MathRandom, VectorsDrawYThenXThenZ)
{
    Platform::Srand(1234);
    // The draws sit in separate statements because the order matters: as arguments of one call,
    // their evaluation order would not be fixed. Each draw is mapped from 0 to 1 onto −1 to 1.
    const float y = static_cast<float>(Platform::Rand()) * kInvRandMax * 2.0f - 1.0f;
    const float x = static_cast<float>(Platform::Rand()) * kInvRandMax * 2.0f - 1.0f;
    const float z = static_cast<float>(Platform::Rand()) * kInvRandMax * 2.0f - 1.0f;
    const Vector3 expected = Platform::Vec3Normalize({x, y, z});

    SeedRandom(1234);
    EXPECT_EQ(RandomDirection(), expected);
    SeedRandom(1234);
    // For the same seed both functions give the same unit vector.
    EXPECT_EQ(RandomVector(), expected);
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR(Platform::Vec3Length(RandomDirection()), 1.0f, kTolerance);
}

TEST(MathRotations, RotationFromDirectionTurnsTheFacingOntoTheDirection)
{
    // A model faces −z before it is turned. The directions need not have unit length: (0, 0, 3)
    // must give the same facing as (0, 0, 1).
    const Vector3 directions[] = {{0, 0, -1}, {1, 0, 0},      {-1, 0, 0},    {0, 0, 3},
                                  {1, 1, 1},  {-2, -1, 0.5f}, {0.3f, -2, -1}};
    for (const Vector3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const Matrix m = MatrixFromQuat(RotationFromDirection(d));
        ExpectNear(Platform::Vec3TransformNormal({0, 0, -1}, m), Platform::Vec3Normalize(d));
        // No roll: the model's right (x) stays horizontal.
        EXPECT_NEAR(Platform::Vec3TransformNormal({1, 0, 0}, m).y, 0.0f, kTolerance);
    }
    const Vector2 ground[] = {{0, -1}, {1, 0}, {-3, 4}, {0.5f, 0.5f}};
    for (const Vector2& v : ground) {
        const Matrix m = MatrixFromQuat(RotationFromDirection2D(v));
        // The second component of a ground direction becomes z, and the height stays 0.
        ExpectNear(Platform::Vec3TransformNormal({0, 0, -1}, m), Platform::Vec3Normalize({v.x, 0, v.y}));
    }
}

TEST(MathRotations, QuaternionShortcutsAppendTheirRotation)
{
    Quaternion q;
    SetIdentityQuat(q);
    EXPECT_EQ(q, (Quaternion{0, 0, 0, 1}));
    // The turns must be applied in the order of the calls. Were the x turn put in front of the y
    // turn, (1, 0, 0) would end at (0, 0, −1) instead of (0, 1, 0).
    RotateAboutY(q, kHalfPi); // x → −z
    RotateAboutX(q, kHalfPi); // then −z → +y
    ExpectNear(Platform::Vec3TransformNormal({1, 0, 0}, MatrixFromQuat(q)), {0, 1, 0});
    RotateAboutZ(q, kHalfPi); // then +y → −x
    ExpectNear(Platform::Vec3TransformNormal({1, 0, 0}, MatrixFromQuat(q)), {-1, 0, 0});

    Quaternion r;
    SetIdentityQuat(r);
    // The move by (4, 5, 6) must leave no trace: what is taken from the matrix is its rotation.
    MultiplyByMatrixRotation(r, Platform::MatrixRotationY(kHalfPi) * Platform::MatrixTranslation(4, 5, 6));
    ExpectNear(Platform::Vec3TransformNormal({1, 0, 0}, MatrixFromQuat(r)), {0, 0, -1});

    Quaternion copy;
    CopyQuat(copy, q);
    EXPECT_EQ(copy, q);
}

TEST(MathPlanes, PlaneSideAndPointTests)
{
    const Plane floor{0, 1, 0, -2}; // y = 2, facing up
    // The distance is the normal times the point plus d: 7 − 2 = 5. It is signed, and the sides
    // below follow from its sign.
    EXPECT_FLOAT_EQ(PlaneDistance({5, 7, 5}, floor), 5.0f);
    EXPECT_EQ(PlaneSide({0, 1, 0}, floor), kBehind);
    EXPECT_EQ(PlaneSide({0, 2, 0}, floor), kOnPlane);
    EXPECT_EQ(PlaneSide({0, 3, 0}, floor), kInFront);

    struct Case {
        Vector3 p;
        int result;
    };
    const Case cases[] = {
        {{0, 0, 0}, kInside}, {{1, 0, 0}, kIntersecting}, {{0, -1.5f, 0}, kOutside},
        {{-1, 0, 5}, kOutside}, // on the first plane, then behind the last: outside wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointFrustumTest(c.p.x, c.p.y, c.p.z, kCube), c.result) << c.p.x << " " << c.p.y << " " << c.p.z;

    // These are the planes −x, −y and −z. (5, 5, 5) lies outside the cube but in front of these
    // three, so it is not rejected.
    const Plane three[3] = {kCube[0], kCube[2], kCube[4]};
    EXPECT_FALSE(BehindAnyPlane({5, 5, 5}, three));
    EXPECT_TRUE(BehindAnyPlane({0, 0, -2}, three));
}

TEST(MathFrustum, SphereTestNamesTheFirstRejectingPlane)
{
    struct Case {
        Sphere s;
        int result;
        int plane;
    };
    // A sphere is rejected when its centre lies more than its radius behind a plane. At (3, 0, 0)
    // the +x plane gives −3 + 1 = −2, beyond −1, so plane 1 rejects it; at (2, 0, 0) it gives
    // exactly −1, which passes. The radius 10 row shows that kInside here means not rejected: that
    // sphere sticks out on every side.
    const Case cases[] = {
        {{{0, 0, 0}, 0.5f}, kInside, -1},
        {{{0, 0, 0}, 10.0f}, kInside, -1},
        {{{3, 0, 0}, 1.0f}, kOutside, 1},
        {{{2, 0, 0}, 1.0f}, kInside, -1},   // touching counts as inside
        {{{0, 5, 5}, 1.0f}, kOutside, 3},   // behind +y and +z: +y comes first
        {{{-5, -5, -5}, 1.0f}, kOutside, 0},
        {{{0, 0, -3}, 1.0f}, kOutside, 4},
    };
    for (const Case& c : cases) {
        int plane = -1;
        SCOPED_TRACE(testing::Message() << c.s.centre.x << " " << c.s.centre.y << " " << c.s.centre.z);
        EXPECT_EQ(FrustumTest(c.s, kCube, &plane), c.result);
        EXPECT_EQ(plane, c.plane);
        // The plane index is optional; leaving it out must not change the answer.
        EXPECT_EQ(FrustumTest(c.s, kCube), c.result);
    }
}

TEST(MathFrustum, BoxDiagonalsAndExtremes)
{
    Vector3 d[4];
    // The box diagonal has length 3, so the unit diagonals are thirds. The first runs from the
    // high to the low corner; the others flip z, y and x in turn.
    BoxDiagonals({0, 0, 0}, {1, 2, 2}, d);
    ExpectNear(d[0], {-1.0f / 3, -2.0f / 3, -2.0f / 3});
    ExpectNear(d[1], {-1.0f / 3, -2.0f / 3, 2.0f / 3});
    ExpectNear(d[2], {-1.0f / 3, 2.0f / 3, -2.0f / 3});
    ExpectNear(d[3], {1.0f / 3, -2.0f / 3, -2.0f / 3});

    // The unit cube: the diagonal most along the normal, the later one on a tie.
    const Vector3 p{0, 0, 0}, q{1, 1, 1};
    // The diagonals must come from the same box as the corners passed below, since the two are
    // used together.
    BoxDiagonals(p, q, d);
    struct Case {
        Plane plane;
        Vector3 first, second;
    };
    // The diagonal is chosen by the size of its dot product with the normal, regardless of sign:
    // for (1, 1, 1) diagonal 0 gives −3/√3 and the others −1/√3, so 0 wins. The ends come back in
    // the diagonal's own order, not sorted along the normal. For (1, 1, 0) the first corner is the
    // one further behind, but for (1, 0, 0) it is the one further in front, so a caller has to
    // test both.
    const Case cases[] = {
        {{1, 1, 0, 0}, {0, 0, 1}, {1, 1, 0}},  // diagonals 0 and 1 tie: 1
        {{1, -1, 0, 0}, {1, 0, 0}, {0, 1, 1}}, // diagonals 2 and 3 tie: 3
        {{1, 1, 1, 0}, {0, 0, 0}, {1, 1, 1}},  // diagonal 0 alone
        {{1, 0, 0, 0}, {1, 0, 0}, {0, 1, 1}},  // all four tie: 3
    };
    for (const Case& c : cases) {
        Vector3 first, second;
        BoxPlaneExtremes(c.plane, d, p, q, first, second);
        EXPECT_EQ(first, c.first) << c.plane.a << " " << c.plane.b << " " << c.plane.c;
        EXPECT_EQ(second, c.second) << c.plane.a << " " << c.plane.b << " " << c.plane.c;
    }
}

TEST(MathFrustum, BoxInsideOutsideIntersecting)
{
    struct Case {
        Vector3 low, high;
        int result;
    };
    const Case cases[] = {
        {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kInside},
        {{2, -0.5f, -0.5f}, {3, 0.5f, 0.5f}, kOutside},
        {{-0.5f, -3, -0.5f}, {0.5f, -2, 0.5f}, kOutside},
        {{0.5f, 0, 0}, {1.5f, 0.5f, 0.5f}, kIntersecting},
        {{-5, -5, -5}, {5, 5, 5}, kIntersecting},          // encloses the frustum
        {{0, 0, 0}, {1, 0.5f, 0.5f}, kIntersecting},       // touching a plane is not clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low.x << " " << c.low.y << " " << c.low.z);
        // The three entry points take the same box as corners, as corners with ready diagonals,
        // and as centre with half extents. They must agree on each row; for the second row the
        // centre is (2.5, 0, 0) with half extents of 0.5.
        EXPECT_EQ(BoxFrustumTestAt(c.low, c.high, kCube), c.result);
        Vector3 d[4];
        BoxDiagonals(c.low, c.high, d);
        EXPECT_EQ(BoxFrustumTest(d, c.low, c.high, kCube), c.result);
        EXPECT_EQ(CenteredBoxFrustumTest(kCube, (c.low + c.high) * 0.5f, (c.high - c.low) * 0.5f), c.result);
    }
}

TEST(MathRays, RayBox)
{
    const Vector3 low{0, 0, 0}, high{1, 1, 1};
    // Makes the diagonal direction a unit vector, so that t is a real distance: from (−1, −1, −1)
    // to the corner at the origin it is √3.
    const float inv3 = 1.0f / std::sqrt(3.0f);
    struct Case {
        Ray ray;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {{{0.5f, 0.5f, 0.5f}, {0, 0, 1}}, true, 0.0f},     // from inside
        {{{1, 1, 1}, {1, 0, 0}}, true, 0.0f},              // on the corner counts as inside
        {{{-5, 0.5f, 0.5f}, {1, 0, 0}}, true, 5.0f},
        {{{0.5f, 7, 0.5f}, {0, -1, 0}}, true, 6.0f},
        {{{-1, -1, -1}, {inv3, inv3, inv3}}, true, std::sqrt(3.0f)},
        {{{-5, 2, 0.5f}, {1, 0, 0}}, false, 0.0f},         // parallel, outside the y slab
        {{{5, 0.5f, 0.5f}, {1, 0, 0}}, false, 0.0f},       // the box is behind
        {{{0.5f, 0.5f, -5}, {0, 0, -1}}, false, 0.0f},     // behind along z only
        {{{-5, 0.5f, 0.5f}, {0.70710678f, 0.70710678f, 0}}, false, 0.0f}, // passes above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ray.origin.x << " " << c.ray.origin.y << " " << c.ray.origin.z);
        // The 99 marks an untouched value: on a miss, t must keep what the caller put in.
        float t = 99.0f;
        EXPECT_EQ(RayBox(c.ray, low, high, t), c.hit);
        EXPECT_NEAR(t, c.hit ? c.t : 99.0f, kTolerance);
    }
}

TEST(MathRays, RayOrientedBoxWorksInTheBoxFrame)
{
    // A unit box at (10, 0, 0) turned 45° about y: its edge points back at the origin.
    const Matrix turn = Platform::MatrixRotationY(kPi / 4.0f);
    OrientedBox box;
    box.centre = {10, 0, 0};
    // The rows of the turn are the box axes in world space, because vectors are rows here.
    for (int i = 0; i < 3; ++i)
        box.axis[i] = {turn.m[i][0], turn.m[i][1], turn.m[i][2]};
    box.halfExtent = {1, 1, 1};
    float t = 0.0f;
    ASSERT_TRUE(RayOrientedBox({{0, 0, 0}, {1, 0, 0}}, box, t));
    // The half extent is 1, so the edge lies √2 from the centre and the ray meets it at about
    // 8.586.
    EXPECT_NEAR(t, 10.0f - std::sqrt(2.0f), 1e-4f);
    // Seen from above, the turned box reaches √2 ≈ 1.414 to either side. A ray at z = 1.5 passes
    // it, while 1.2 still hits, although it would miss the same box unturned.
    EXPECT_FALSE(RayOrientedBox({{0, 0, 1.5f}, {1, 0, 0}}, box, t));
    EXPECT_TRUE(RayOrientedBox({{0, 0, 1.2f}, {1, 0, 0}}, box, t));
}

TEST(MathRays, RayTriangleCullsBackFaces)
{
    // Taken in the order a, b, c, the triangle's normal points to +z, so a ray going down −z meets
    // its front.
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    float u = -1, v = -1, t = -1;
    ASSERT_TRUE(RayTriangle({{0.25f, 0.25f, 1}, {0, 0, -1}}, a, b, c, u, v, t));
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FLOAT_EQ(t, 1.0f);
    Vector3 point;
    ASSERT_TRUE(RayTrianglePoint({{0.25f, 0.5f, 3}, {0, 0, -1}}, a, b, c, point));
    EXPECT_EQ(point, (Vector3{0.25f, 0.5f, 0}));

    struct Case {
        Ray ray;
        bool hit;
    };
    // Points on the edge count as hits. A triangle behind the origin also counts and gives a
    // negative t, so a caller who wants hits ahead must check the sign.
    const Case cases[] = {
        {{{0.25f, 0.25f, -1}, {0, 0, 1}}, false},  // from the back
        {{{0.25f, 0.25f, 0.5f}, {1, 0, 0}}, false}, // parallel
        {{{2, 2, 1}, {0, 0, -1}}, false},           // beside it
        {{{0.5f, 0.5f, 1}, {0, 0, -1}}, true},      // on the long edge
        {{{0.25f, 0.25f, -1}, {0, 0, -1}}, true},   // the triangle lies behind the origin: t < 0
    };
    for (const Case& k : cases) {
        float uu, vv, tt;
        EXPECT_EQ(RayTriangle(k.ray, a, b, c, uu, vv, tt), k.hit) << k.ray.origin.x << " " << k.ray.origin.z;
    }
    ASSERT_TRUE(RayTriangle({{0.25f, 0.25f, -1}, {0, 0, -1}}, a, b, c, u, v, t));
    EXPECT_FLOAT_EQ(t, -1.0f);
}

TEST(MathRays, RaySphere)
{
    struct Case {
        Vector3 centre;
        float radius;
        float distance;
    };
    // In the third row the centre is 1 off the line, so half the chord is √(4 − 1) and the hit
    // lies at 10 − √3. Inside the sphere the line cuts at −1 and 3, and 3 is returned. −1000 marks
    // a miss and is not a distance. A sphere at −10 gives 8, as one at +10 does, so the result
    // does not tell which side it is on.
    const Case cases[] = {
        {{0, 0, 10}, 2, 8},
        {{0, 0, 1}, 2, 3},     // from inside: the way out
        {{0, 1, 10}, 2, 10 - std::sqrt(3.0f)},
        {{0, 5, 10}, 2, -1000}, // the line misses
        {{0, 0, -10}, 2, 8},    // distances are taken along the line either way
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RaySphere({{0, 0, 0}, {0, 0, 1}}, c.centre, c.radius), c.distance, 1e-4f) << c.centre.z;
}

TEST(MathRays, SegmentSphere)
{
    struct Case {
        Sphere s;
        float length;
        bool hit;
    };
    // The sphere at distance 5 starts at 4: a length of 4.5 reaches it, 3 does not.
    const Case cases[] = {
        {{{0, 0, 5}, 1}, 10, true}, {{{0, 0, 5}, 1}, 4.5f, true}, {{{0, 0, 5}, 1}, 3, false},
        {{{0, 0, 0}, 1}, 5, true},  // the origin lies inside
        {{{0, 0, -5}, 1}, 3, false}, // behind and farther than the length
        {{{0, 5, 5}, 1}, 10, false}, // beside the line
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentSphere({{0, 0, 0}, {0, 0, 1}}, c.s, c.length), c.hit)
            << c.s.centre.y << " " << c.s.centre.z << " " << c.length;
}

TEST(MathRays, TransformsOfRaysBoxesAndPoints)
{
    const Matrix m = Platform::MatrixScaling(2, 2, 2) * Platform::MatrixTranslation(1, 1, 1);
    // The scale acts before the move: 1 × 2 + 1 = 3. The direction is scaled but not moved, and it
    // is not made a unit vector again, so distances along the new ray count in steps of its length
    // 2.
    const Ray r = TransformRay({{1, 0, 0}, {0, 1, 0}}, m);
    EXPECT_EQ(r.origin, (Vector3{3, 1, 1}));
    EXPECT_EQ(r.direction, (Vector3{0, 2, 0}));

    // (x, y, z) → (z, y, −x) under a quarter turn about y, then moved.
    const Box bounds = TransformedBounds({{0, 0, 0}, {1, 2, 3}},
                                         Platform::MatrixRotationY(kHalfPi) * Platform::MatrixTranslation(10, 0, 0));
    ExpectNear(bounds.low, {10, 0, -1});
    ExpectNear(bounds.high, {13, 2, 0});

    const Vector2 centre = ProjectToScreen({0, 0, 0.5f}, Platform::MatrixIdentity(), 800, 600);
    // The screen y is 10 less than the plain mapping: half of 600 is 300, and 290 is expected.
    EXPECT_EQ(centre, (Vector2{400, 290}));
    Matrix halfW = Platform::MatrixIdentity();
    halfW.m[3][3] = 2.0f;
    // The point is divided by w first: (1, 1) becomes (0.5, 0.5). Then x = 1.5 × 400 = 600, and y
    // = 0.5 × 300 − 10 = 140, since y runs downwards on the screen.
    EXPECT_EQ(ProjectToScreen({1, 1, 0}, halfW, 800, 600), (Vector2{600, 140}));
}

TEST(Math2D, SegmentTestTakesEachAxisOnItsOwn)
{
    // The high corner is passed before the low one.
    const Vector2 h{1, 1}, l{0, 0};
    struct Case {
        Vector2 a, b;
        bool pass;
    };
    // A pass does not prove a crossing. In the fifth row the segment is already at y = 1.9 when it
    // reaches x = 0, well above the rectangle, and still passes because the x and y ranges overlap
    // separately.
    const Case cases[] = {
        {{-1, -1}, {2, 2}, true},       // through the middle
        {{2, 2}, {-1, -1}, true},       // the same, backwards
        {{0.2f, 0.2f}, {0.8f, 0.7f}, true},
        {{-3, -1}, {-2, 2}, false},     // left of it
        {{-1, 0.9f}, {0.1f, 2}, true},  // misses the corner, but each axis overlaps on its own
        {{2, 0.5f}, {-1, 0.5f}, false}, // no extent along y inside the rectangle fails that axis
        {{2, 1}, {-1, 1}, true},        // no extent along y, on the edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentTest2D(c.a, c.b, h, l), c.pass) << c.a.x << "," << c.a.y << " → " << c.b.x << "," << c.b.y;
}

TEST(Math2D, RectangleAndCircleOverlaps)
{
    // The bounds are inclusive, for floats and for integers alike: sharing a corner or an edge is
    // an overlap.
    EXPECT_TRUE(RectOverlapF({0, 0}, {1, 1}, {1, 1}, {2, 2})); // touching corners
    EXPECT_FALSE(RectOverlapF({0, 0}, {1, 1}, {1.01f, 0}, {2, 1}));
    EXPECT_TRUE(RectOverlapF({0, 0}, {10, 10}, {2, 2}, {3, 3}));
    EXPECT_TRUE(RectOverlap({0, 0, 10, 10}, {10, 5, 20, 6}));
    EXPECT_FALSE(RectOverlap({0, 0, 10, 10}, {11, 5, 20, 6}));
    EXPECT_FALSE(RectOverlap({0, 0, 10, 10}, {5, 11, 6, 20}));
    // The circle stands for its bounding square: a corner it does not reach still overlaps.
    EXPECT_TRUE(CircleRectOverlap({0, 0}, {1, 1}, {1.6f, 1.6f}, 0.7f));
    EXPECT_TRUE(CircleRectOverlap({0, 0}, {1, 1}, {2, 0.5f}, 1.0f));
    EXPECT_FALSE(CircleRectOverlap({0, 0}, {1, 1}, {2.5f, 0.5f}, 1.0f));
}

TEST(Math2D, SameHalfPlane)
{
    // The first point is the origin of both directions, and the sign of their dot product decides,
    // with 0 counting as the same side. From (1, 1), the points (2, 1) and (0, 0.5) give (1, 0) ·
    // (−1, −0.5) = −1, hence false.
    EXPECT_TRUE(SameHalfPlane2D({0, 0}, {1, 0}, {5, 5}));
    EXPECT_TRUE(SameHalfPlane2D({0, 0}, {1, 0}, {0, 3})); // a quarter turn apart
    EXPECT_FALSE(SameHalfPlane2D({1, 1}, {2, 1}, {0, 0.5f}));
    // This form takes plain numbers and, as its last pair, a direction instead of a point: (3, 4)
    // · (1, 0) = 3 passes, −3 does not.
    EXPECT_TRUE(SameHalfPlaneDir2D(0, 0, 3, 4, 1, 0));
    EXPECT_FALSE(SameHalfPlaneDir2D(0, 0, -3, 4, 1, 0));
}

} // namespace
