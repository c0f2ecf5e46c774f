/*
 * Provides helpers for angles, colours, random values, rotations, planes, frusta, rays and 2-D
 * overlaps as free functions that keep no state here; random draws come from the platform's
 * generator. Larger tests build on smaller ones: the box frustum test compares two opposite
 * corners with each plane, RayOrientedBox carries the ray into the box's frame for RayBox, and the
 * circle test becomes a rectangle overlap. The positive side of a frustum plane is the inside, and
 * yaw 0 points along negative z.
 */
#include "module/system/math/math_util.h"

#include <cmath>
#include <limits>

#include "platform/process.h"

namespace Math {

namespace {

// x − trunc(turns) × 2π, plus 2π when negative; turns is x measured in whole turns.
float WrapTurns(float x, float turns)
{
    // For x = -π/2 the turn count truncates to 0 and the negative remainder becomes 3π/2. The
    // count is passed in because the callers compute it differently, one by division and one by
    // multiplication, which may round differently.
    const float r = x - std::trunc(turns) * kTwoPi;
    return r < 0.0f ? r + kTwoPi : r;
}

// The rounding of RoundPoint on one coordinate.
std::int32_t RoundCoordinate(float f)
{
    std::int32_t i = TruncSaturate(f);
    // The fraction must exceed one half, so 2.5 gives 2 and 2.6 gives 3. A negative value has a
    // negative fraction and just loses it: -2.6 gives -2. The limit check keeps the increment from
    // overflowing after saturation.
    if (f - std::trunc(f) > 0.5f && i < std::numeric_limits<std::int32_t>::max())
        ++i;
    return i;
}

// 0 − v in 32-bit two's complement, without overflow.
std::int32_t WrapNegate(std::int32_t v)
{
    // Unsigned arithmetic wraps, so the smallest integer maps to itself where a signed negation
    // would be undefined.
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v));
}

std::uint32_t AbsDifference(std::int32_t a, std::int32_t b)
{
    // The difference can need 33 bits, hence the 64-bit step; its largest magnitude, 4294967295,
    // still fits the unsigned result.
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    return static_cast<std::uint32_t>(d < 0 ? -d : d);
}

std::uint32_t PackChannel(float v)
{
    if (v >= 1.0f)
        return 255;
    if (!(v > 0.0f)) // at most 0, or NaN
        return 0;
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128.
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
}

// One draw in [−1, 1].
float RandomUnit()
{
    return static_cast<float>(Random()) * kInvRandMax * 2.0f - 1.0f;
}

// Three draws in the order y, x, z.
Vector3 RandomCubePoint()
{
    Vector3 v;
    // Separate statements fix the order of the draws; reordering them would change the vectors
    // that a given seed produces.
    v.y = RandomUnit();
    v.x = RandomUnit();
    v.z = RandomUnit();
    return v;
}

// The interval of ray parameters inside the slab [low, high] of one axis; false when the ray
// misses the slab or leaves it behind the origin.
bool SlabInterval(float origin, float direction, float low, float high, float& enter, float& exit)
{
    // A ray almost parallel to the slab would divide by nearly zero. If its origin lies between
    // the faces, the wide interval leaves the decision to the other axes, with t bounded by 10000.
    if (std::fabs(direction) <= kAxisEpsilon) {
        if (origin < low || origin > high)
            return false;
        enter = -10000.0f;
        exit = 10000.0f;
        return true;
    }
    const float t1 = (low - origin) / direction;
    const float t2 = (high - origin) / direction;
    // A negative direction meets the high face first, so the two are sorted: origin 5, direction
    // -1 and slab 0 to 2 give 5 and 3, hence enter 3 and exit 5.
    enter = t1 < t2 ? t1 : t2;
    exit = t1 < t2 ? t2 : t1;
    return !(exit < 0.0f);
}

// One axis of SegmentTest2D.
bool SegmentAxis(float a, float b, float h, float l)
{
    // The parameters run from 0 at a to 1 at b, with l and h as the low and high bounds. From 0 to
    // 10 against 2 to 5, the segment is inside from 0.2 to 0.5.
    float t1 = 0.0f;
    float t2 = 1.0f;
    if (b > a) {
        if (a > h || l > b)
            return false;
        if (l > a)
            t1 = (l - a) / (b - a);
        if (b > h)
            t2 = (h - a) / (b - a);
    } else {
        if (b > h || l > a)
            return false;
        if (a > l)
            t1 = (h - a) / (b - a);
        if (h > b)
            t2 = (l - a) / (b - a);
    }
    // An end that starts within the bounds can give a parameter outside 0 to 1, so both are
    // clamped to the segment: from 4 to 0 against 2 to 5, t1 is -0.25 and becomes 0.
    const float enter = t1 > 0.0f ? t1 : 0.0f;
    const float exit = t2 < 1.0f ? t2 : 1.0f;
    return !(enter > exit);
}

} // namespace

std::int32_t TruncSaturate(float f)
{
    // NaN fails both range checks below and would reach the cast, whose result is undefined for
    // it.
    if (std::isnan(f))
        return 0;
    // The limit is 2 to the power of 31 because a float holds it exactly, while 2147483647 has no
    // float of its own.
    if (f >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

// ---- Scalars and angles ----

int Random() { return Platform::Rand(); }

void SeedRandom(std::uint32_t seed) { Platform::Srand(seed); }

float RandomRange(float low, float high)
{
    return low + static_cast<float>(Random()) * kInvRandMax * (high - low);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float WrapAngle(float x) { return WrapTurns(x, x / kTwoPi); }

float AngleDifference(float a, float b)
{
    // Both angles are first wrapped into one turn, so their difference stays within a full turn
    // either way and a single correction brings it to between -π and π. From 350 to 10 degrees the
    // raw difference is -340, and the result is 20.
    const float d = WrapTurns(b, b * kInvTwoPi) - WrapTurns(a, a * kInvTwoPi);
    if (d > kPi)
        return d - kTwoPi;
    if (d < -kPi)
        return d + kTwoPi;
    return d;
}

float QuarterTurnsToRadians(std::int32_t n) { return static_cast<float>(n) * kHalfPi; }

float Sin(float x) { return std::sin(x); }
float Cos(float x) { return std::cos(x); }
float Tan(float x) { return std::tan(x); }
float Asin(float x) { return std::asin(x); }
float Acos(float x) { return std::acos(x); }
float Atan(float x) { return std::atan(x); }
float Atan2(float y, float x) { return std::atan2(y, x); }
float Pow(float a, float b) { return std::pow(a, b); }
float Sqrt(float x) { return std::sqrt(x); }
float Ln(float x) { return std::log(x); }
float Log10(float x) { return std::log10(x); }

// Inverse of DirectionFromYaw: (0, -1) is yaw 0 and (-1, 0) is a quarter turn. The vector's length
// does not matter.
float YawFromDirection(const Vector2& v) { return std::atan2(-v.x, -v.y); }

Vector2 DirectionFromYaw(float a) { return {-std::sin(a), -std::cos(a)}; }

Vector2 QuarterDirection(std::int32_t i)
{
    // Entry i is the direction of yaw i times π/2, as DirectionFromYaw gives it. The mask wraps
    // any index, so 4 acts as 0 and -1 as 3.
    static constexpr Vector2 kDirections[4] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
    return kDirections[i & 3];
}

IntPoint TurnVector(const IntPoint& v, std::int32_t k)
{
    // Only 1, 2 and 3 turn the vector; unlike in QuarterDirection, other values are not wrapped
    // and return it unchanged. One turn takes (0, -1) to (1, 0), the direction that
    // QuarterDirection lists under 3.
    switch (k) {
    case 1: return {WrapNegate(v.y), v.x};
    case 2: return {WrapNegate(v.x), WrapNegate(v.y)};
    case 3: return {v.y, WrapNegate(v.x)};
    default: return v;
    }
}

std::int32_t Distance2D(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const std::uint32_t dx = AbsDifference(x0, x1);
    const std::uint32_t dy = AbsDifference(y0, y1);
    // The sum is formed modulo 2 to the power of 32, so the result is the distance only while the
    // true sum of squares stays below that. The root is cut to a whole number: offsets 3 and 4
    // give 5, offsets 1 and 1 give 1.
    const std::uint32_t squared = dx * dx + dy * dy;
    return static_cast<std::int32_t>(std::sqrt(static_cast<double>(squared)));
}

IntPoint RoundPoint(const Vector3& p) { return {RoundCoordinate(p.x), RoundCoordinate(p.z)}; }

// ---- Colours ----

ColorF ColorToFloats(std::uint32_t argb)
{
    // Alpha sits in the top byte, then red, green and blue. The alpha shift needs no mask, since
    // an unsigned shift fills with zeros.
    return {static_cast<float>((argb >> 16) & 0xFFu) * kInv255, static_cast<float>((argb >> 8) & 0xFFu) * kInv255,
            static_cast<float>(argb & 0xFFu) * kInv255, static_cast<float>(argb >> 24) * kInv255};
}

Vector4 ColorToFloats2(std::uint32_t argb)
{
    const ColorF c = ColorToFloats(argb);
    return {c.r, c.g, c.b, c.a};
}

std::uint32_t PackColor(float r, float g, float b, float a)
{
    // PackChannel limits each value to 0 to 255, so no channel can spill into its neighbour's
    // bits.
    return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
}

// ---- Random vectors ----

Vector3 RandomDirection()
{
    const Vector3 v = RandomCubePoint();
    // A vector this short has no dependable direction, so straight up stands in for it.
    // RandomVector makes no such check and leaves the case to Vec3Normalize.
    if (Platform::Vec3Length(v) < 0.000001f)
        return {0.0f, 1.0f, 0.0f};
    return Platform::Vec3Normalize(v);
}

Vector3 RandomVector() { return Platform::Vec3Normalize(RandomCubePoint()); }

// ---- Rotations ----

Quaternion RotationFromDirection(const Vector3& d)
{
    // Yaw follows the convention of YawFromDirection, with z in place of y; pitch is the height
    // against the horizontal length, so d need not be a unit vector. Roll stays 0.
    const float yaw = std::atan2(-d.x, -d.z);
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
    return Platform::QuaternionRotationYawPitchRoll(yaw, pitch, 0.0f);
}

Quaternion RotationFromDirection2D(const Vector2& v)
{
    return Platform::QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, YawFromDirection(v));
}

// The new rotation stands on the right of the product, here and in the functions below. Quaternion
// products do not commute, so swapping the factors would give another orientation.
void RotateAboutX(Quaternion& q, float angle) { q = q * Platform::QuaternionRotationAxis({1.0f, 0.0f, 0.0f}, angle); }
void RotateAboutY(Quaternion& q, float angle) { q = q * Platform::QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, angle); }
void RotateAboutZ(Quaternion& q, float angle) { q = q * Platform::QuaternionRotationAxis({0.0f, 0.0f, 1.0f}, angle); }

void MultiplyByMatrixRotation(Quaternion& q, const Matrix& m) { q = q * Platform::QuaternionRotationMatrix(m); }

Matrix MatrixFromQuat(const Quaternion& q) { return Platform::MatrixRotationQuaternion(q); }

void SetIdentityQuat(Quaternion& q) { q = Platform::QuaternionIdentity(); }

void CopyQuat(Quaternion& dst, const Quaternion& src) { dst = src; }

float Identity(float x) { return x; }

void Nop() {}

// ---- Planes and frusta ----

float PlaneDistance(const Vector3& point, const Plane& plane) { return Platform::PlaneDotCoord(plane, point); }

int PlaneSide(const Vector3& point, const Plane& plane)
{
    const float d = PlaneDistance(point, plane);
    if (d < 0.0f)
        return kBehind;
    // There is no tolerance: a point counts as on the plane only at exactly 0.
    return d == 0.0f ? kOnPlane : kInFront;
}

int FrustumTest(const Sphere& sphere, std::span<const Plane, 6> planes, int* rejectingPlane)
{
    for (int i = 0; i < 6; ++i) {
        // The distance is compared with the radius, so the planes must be normalised, as
        // FrustumPlanes leaves them. With radius 2, a centre at -3 is rejected and one at -1 is
        // kept. The rejecting index is written only on rejection.
        if (PlaneDistance(sphere.centre, planes[i]) + sphere.radius < 0.0f) {
            if (rejectingPlane != nullptr)
                *rejectingPlane = i;
            return kOutside;
        }
    }
    return kInside;
}

void FrustumPlanes(const Matrix& m, std::span<Plane, 6> planes)
{
    // With row vectors, column j of the matrix yields clip coordinate j, so sums and differences
    // of columns are the clip conditions written as planes.
    const auto column = [&m](int j) { return Plane{m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}; };
    const auto combined = [](const Plane& p, float sign, const Plane& q) {
        return Platform::PlaneNormalize({p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d});
    };
    const Plane c1 = column(0), c2 = column(1), c3 = column(2), c4 = column(3);
    // In order, the planes state z >= 0, z <= w, x >= -w, x <= w, y <= w and y >= -w. FrustumTest
    // reports a plane by this index, so the order matters to its callers.
    planes[0] = Platform::PlaneNormalize(c3);
    planes[1] = combined(c4, -1.0f, c3);
    planes[2] = combined(c4, 1.0f, c1);
    planes[3] = combined(c4, -1.0f, c1);
    planes[4] = combined(c4, -1.0f, c2);
    planes[5] = combined(c4, 1.0f, c2);
}

int PointFrustumTest(float x, float y, float z, std::span<const Plane, 6> planes)
{
    const Vector3 point{x, y, z};
    bool onPlane = false;
    for (const Plane& plane : planes) {
        const float d = PlaneDistance(point, plane);
        if (d < 0.0f)
            return kOutside;
        // The loop goes on after a point lies on a plane, because a later plane may still reject
        // it.
        if (d == 0.0f)
            onPlane = true;
    }
    return onPlane ? kIntersecting : kInside;
}

bool BehindAnyPlane(const Vector3& point, std::span<const Plane, 3> planes)
{
    for (const Plane& plane : planes)
        if (PlaneDistance(point, plane) < 0.0f)
            return true;
    return false;
}

void BoxDiagonals(const Vector3& p, const Vector3& q, std::span<Vector3, 4> diagonals)
{
    // Diagonal 0 joins p and q; 1, 2 and 3 join the corners with z, y or x exchanged. The switch
    // in BoxPlaneExtremes relies on this order.
    diagonals[0] = Platform::Vec3Normalize(p - q);
    diagonals[1] = Platform::Vec3Normalize({p.x - q.x, p.y - q.y, q.z - p.z});
    diagonals[2] = Platform::Vec3Normalize({p.x - q.x, q.y - p.y, p.z - q.z});
    diagonals[3] = Platform::Vec3Normalize({q.x - p.x, p.y - q.y, p.z - q.z});
}

void BoxPlaneExtremes(const Plane& plane, std::span<const Vector3, 4> diagonals, const Vector3& p,
                      const Vector3& q, Vector3& first, Vector3& second)
{
    const Vector3 normal{plane.a, plane.b, plane.c};
    int best = 0;
    float bestDot = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // The diagonal closest to the plane's normal ends at the box's extreme corners for that
        // plane. Its sense is irrelevant, hence the absolute value. On a tie the last one wins,
        // which is equally good because the tied corners reach equally far.
        const float dot = std::fabs(Platform::Vec3Dot(normal, diagonals[i]));
        if (dot >= bestDot) {
            bestDot = dot;
            best = i;
        }
    }
    switch (best) {
    case 0:
        first = p;
        second = q;
        break;
    case 1:
        first = {p.x, p.y, q.z};
        second = {q.x, q.y, p.z};
        break;
    case 2:
        first = {p.x, q.y, p.z};
        second = {q.x, p.y, q.z};
        break;
    default:
        first = {q.x, p.y, p.z};
        second = {p.x, q.y, q.z};
        break;
    }
}

int BoxFrustumTest(std::span<const Vector3, 4> diagonals, const Vector3& low, const Vector3& high,
                   std::span<const Plane, 6> planes)
{
    int clear = 0;
    for (const Plane& plane : planes) {
        Vector3 first, second;
        BoxPlaneExtremes(plane, diagonals, low, high, first, second);
        const int side1 = PlaneSide(first, plane);
        const int side2 = PlaneSide(second, plane);
        // With both extreme corners behind one plane the whole box is behind it.
        if (side1 == kBehind && side2 == kBehind)
            return kOutside;
        if (side1 == kInFront && side2 == kInFront)
            ++clear;
    }
    // A corner exactly on a plane makes neither count, so a box that touches a plane from inside
    // is reported as intersecting.
    return clear == 6 ? kInside : kIntersecting;
}

int BoxFrustumTestAt(const Vector3& low, const Vector3& high, std::span<const Plane, 6> planes)
{
    Vector3 diagonals[4];
    // The diagonals depend on the box's size alone, so for several boxes of one size they can be
    // computed once and passed to BoxFrustumTest.
    BoxDiagonals(low, high, diagonals);
    return BoxFrustumTest(diagonals, low, high, planes);
}

int CenteredBoxFrustumTest(std::span<const Plane, 6> planes, const Vector3& centre, const Vector3& halfSize)
{
    return BoxFrustumTestAt(centre - halfSize, centre + halfSize, planes);
}

// ---- Rays and shapes ----

bool RayBox(const Ray& ray, const Vector3& low, const Vector3& high, float& t)
{
    const Vector3& o = ray.origin;
    const Vector3& d = ray.direction;
    if (o.x >= low.x && o.x <= high.x && o.y >= low.y && o.y <= high.y && o.z >= low.z && o.z <= high.z) {
        t = 0.0f;
        return true;
    }
    float enterX, exitX, enterY, exitY, enterZ, exitZ;
    if (!SlabInterval(o.x, d.x, low.x, high.x, enterX, exitX) || !SlabInterval(o.y, d.y, low.y, high.y, enterY, exitY))
        return false;
    // The ray is in the box while it is in all slabs at once, from the latest entry to the
    // earliest exit: entries 2 and 3 with exits 6 and 4 leave 3 to 4.
    const float nearXY = enterX > enterY ? enterX : enterY;
    const float farXY = exitX < exitY ? exitX : exitY;
    if (nearXY > farXY || farXY < 0.0f)
        return false;
    if (!SlabInterval(o.z, d.z, low.z, high.z, enterZ, exitZ))
        return false;
    const float nearAll = nearXY > enterZ ? nearXY : enterZ;
    const float farAll = farXY < exitZ ? farXY : exitZ;
    if (farAll < nearAll)
        return false;
    t = nearAll >= 0.0f ? nearAll : farAll;
    return true;
}

bool RayOrientedBox(const Ray& ray, const OrientedBox& box, float& t)
{
    // Projecting onto the box's axes, which must be perpendicular unit vectors, turns the problem
    // into RayBox around the origin. The direction is not rescaled, so t also holds for the
    // original ray.
    const Vector3 offset = ray.origin - box.centre;
    Ray local;
    local.origin = {Platform::Vec3Dot(offset, box.axis[0]), Platform::Vec3Dot(offset, box.axis[1]),
                    Platform::Vec3Dot(offset, box.axis[2])};
    local.direction = {Platform::Vec3Dot(ray.direction, box.axis[0]), Platform::Vec3Dot(ray.direction, box.axis[1]),
                       Platform::Vec3Dot(ray.direction, box.axis[2])};
    return RayBox(local, -box.halfExtent, box.halfExtent, t);
}

bool RayTriangle(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& u, float& v, float& t)
{
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = Platform::Vec3Cross(ray.direction, e2);
    const float det = Platform::Vec3Dot(e1, p);
    // Rejects rays parallel to the triangle and, because a negative determinant fails too, those
    // that meet its other face. Exchanging b and c changes which face can be hit.
    if (det < 0.000001f)
        return false;
    const Vector3 s = ray.origin - a;
    const float uu = Platform::Vec3Dot(s, p);
    // The coordinates are still scaled by det, so they are compared with det rather than 1 and the
    // division is left for a hit.
    if (uu < 0.0f || uu > det)
        return false;
    const Vector3 q = Platform::Vec3Cross(s, e1);
    const float vv = Platform::Vec3Dot(ray.direction, q);
    if (vv < 0.0f || uu + vv > det)
        return false;
    // The sign of t is not tested: a triangle behind the origin returns true with a negative t. On
    // false the outputs are left unwritten.
    t = Platform::Vec3Dot(e2, q) / det;
    u = uu / det;
    v = vv / det;
    return true;
}

bool RayTrianglePoint(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, Vector3& point)
{
    float u, v, t;
    if (!RayTriangle(ray, a, b, c, u, v, t))
        return false;
    point = a + (b - a) * u + (c - a) * v;
    return true;
}

float RaySphere(const Ray& ray, const Vector3& centre, float radius)
{
    const Vector3 toCentre = centre - ray.origin;
    // The projection gives the point of the ray's line nearest the centre only if the direction is
    // a unit vector.
    const float c = Platform::Vec3Dot(ray.direction, toCentre);
    const Vector3 along = ray.direction * c;
    const float nearest = Platform::Vec3Length(along);
    const float h = Platform::Vec3Length(toCentre - along);
    // The line passes the centre at a distance above the radius; -1000 marks the miss.
    if (radius < h)
        return -1000.0f;
    const float half = std::sqrt(radius * radius - h * h);
    const float t = nearest - half;
    // From inside the sphere the first crossing is behind the origin, so the second is returned:
    // nearest 1 and half 3 give -2, hence 4.
    return t < 0.0f ? nearest + half : t;
}

bool SegmentSphere(const Ray& ray, const Sphere& sphere, float length)
{
    const Vector3 toCentre = sphere.centre - ray.origin;
    if (Platform::Vec3Length(toCentre) > length && Platform::Vec3Dot(toCentre, ray.direction) < 0.0f)
        return false;
    const Vector3 fromCentre = ray.origin - sphere.centre;
    const float d = Platform::Vec3Dot(ray.direction, fromCentre);
    const float b = Platform::Vec3LengthSq(fromCentre) - sphere.radius * sphere.radius;
    // Points at x along the ray meet the surface where x² + 2dx + b = 0; a negative d² - b means
    // that the line misses it.
    if (d * d - b < 0.0f)
        return false;
    const float x2 = length * length;
    const float ahead = x2 + b + 2.0f * d * length;  // the sphere's equation at +length
    const float behind = x2 + b - 2.0f * d * length; // and at −length
    // Different signs put one end inside and the other outside, so the surface is crossed. Two
    // outside ends still enclose a crossing if the chord's middle, at -d, lies within the length;
    // two inside ends do not. With d = -5, b = 24 and length 10 the values are 24 and 224, and 10
    // > 5 gives true.
    if (ahead * behind <= 0.0f)
        return true;
    return behind > 0.0f && length > std::fabs(d);
}

Ray TransformRay(const Ray& ray, const Matrix& m)
{
    const Vector3 origin = Platform::Vec3TransformCoord(ray.origin, m);
    // Transforming two points and subtracting keeps the matrix's translation out of the direction.
    // The result is not normalised.
    const Vector3 end = Platform::Vec3TransformCoord(ray.origin + ray.direction, m);
    return {origin, end - origin};
}

Box TransformedBounds(const Box& box, const Matrix& m)
{
    Box result;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the corner: 5 takes high x, low y and high z. A rotation
        // can make any corner the extreme one, so all eight are transformed.
        const Vector3 corner{(i & 1) ? box.high.x : box.low.x, (i & 2) ? box.high.y : box.low.y,
                             (i & 4) ? box.high.z : box.low.z};
        const Vector3 p = Platform::Vec3TransformCoord(corner, m);
        if (i == 0) {
            // The first corner seeds both bounds; starting from zero would pull the origin into
            // the box.
            result.low = result.high = p;
        } else {
            result.low = Platform::Vec3Minimize(result.low, p);
            result.high = Platform::Vec3Maximize(result.high, p);
        }
    }
    return result;
}

Box BoxUnion(const Box& a, const Box& b)
{
    return {Platform::Vec3Minimize(a.low, b.low), Platform::Vec3Maximize(a.high, b.high)};
}

Vector2 ProjectToScreen(const Vector3& point, const Matrix& m, std::uint32_t width, std::uint32_t height)
{
    return ClipToScreen(Platform::Vec3Transform(point, m), width, height);
}

Vector2 ClipToScreen(const Vector4& v, std::uint32_t width, std::uint32_t height)
{
    // Dividing by w, which must not be 0, maps -1 to 1 onto the screen, with y flipped to grow
    // downward and the result raised by 10. The centre of 800 by 600 comes out as (400, 290).
    return {(v.x / v.w + 1.0f) * static_cast<float>(width) * 0.5f,
            (1.0f - v.y / v.w) * static_cast<float>(height) * 0.5f - 10.0f};
}

// ---- 2-D tests ----

bool SegmentTest2D(const Vector2& a, const Vector2& b, const Vector2& h, const Vector2& l)
{
    return SegmentAxis(a.x, b.x, h.x, l.x) && SegmentAxis(a.y, b.y, h.y, l.y);
}

bool RectOverlapF(const Vector2& low1, const Vector2& high1, const Vector2& low2, const Vector2& high2)
{
    const float lowX = low1.x > low2.x ? low1.x : low2.x;
    const float highX = high1.x < high2.x ? high1.x : high2.x;
    const float lowY = low1.y > low2.y ? low1.y : low2.y;
    const float highY = high1.y < high2.y ? high1.y : high2.y;
    // The limits are inclusive, so rectangles that just share an edge overlap.
    return lowX <= highX && lowY <= highY;
}

bool RectOverlap(const RectU& r1, const RectU& r2)
{
    const std::uint32_t lowX = r1.x0 > r2.x0 ? r1.x0 : r2.x0;
    const std::uint32_t highX = r1.x1 < r2.x1 ? r1.x1 : r2.x1;
    const std::uint32_t lowY = r1.y0 > r2.y0 ? r1.y0 : r2.y0;
    const std::uint32_t highY = r1.y1 < r2.y1 ? r1.y1 : r2.y1;
    return lowX <= highX && lowY <= highY;
}

bool CircleRectOverlap(const Vector2& low, const Vector2& high, const Vector2& centre, float radius)
{
    const Vector2 half{radius, radius};
    // The enclosing square stands in for the circle, so at a rectangle's corner the answer can be
    // true without contact.
    return RectOverlapF(low, high, centre - half, centre + half);
}

bool SameHalfPlane2D(const Vector2& p0, const Vector2& p1, const Vector2& p2)
{
    // True while the angle at p0 between the two points is at most 90 degrees.
    return Platform::Vec2Dot(Platform::Vec2Normalize(p1 - p0), Platform::Vec2Normalize(p2 - p0)) >= 0.0f;
}

bool SameHalfPlaneDir2D(float ax, float ay, float bx, float by, float dirX, float dirY)
{
    const Vector2 toB = Platform::Vec2Normalize({bx - ax, by - ay});
    return Platform::Vec2Dot(toB, {dirX, dirY}) >= 0.0f;
}

} // namespace Math
