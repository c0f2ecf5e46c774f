#pragma once
// Shared math and geometry helpers of the game model, the stage, the dolls, the renderer and the
// tools: angle conventions, interpolation, random numbers, colour packing, plane and frustum
// tests, ray tests against boxes, triangles and spheres, and quaternion shortcuts. Vector, matrix
// and quaternion arithmetic comes from platform/math/math3d.h (row vectors, left-handed, a * b is
// the rotation a followed by b).
//
// Conventions: angles are radians; a yaw a faces the ground direction (-sin a, -cos a) in the
// (x, z) plane, so yaw 0 faces -z; y is up. A plane's signed distance is a·x + b·y + c·z + d and
// "behind" means negative. A frustum is six planes in a row. The only state is the program's
// random generator (Platform::Rand), seeded once at start-up.

#include <cstdint>
#include <span>

#include "platform/math/math3d.h"

namespace Math {

using Platform::Matrix;
using Platform::Plane;
using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Vector4;

// The float constants of the program, with their exact bit patterns.
inline constexpr float kPi = 3.14159274f;              // 0x40490FDB
inline constexpr float kHalfPi = 1.57079637f;          // 0x3FC90FDB
inline constexpr float kTwoPi = 6.28318548f;           // 0x40C90FDB
inline constexpr float kInvTwoPi = 0.159154937f;       // 0x3E22F983, the float nearest 1/2π
inline constexpr float kInvRandMax = 3.05185094e-05f;  // 0x38000100, the float nearest 1/32767
inline constexpr float kInv255 = 0.00392156886f;       // 0x3B808081, the float nearest 1/255
inline constexpr float kAxisEpsilon = 0.001f;          // 0x3A83126F, a ray parallel to a slab

// A ray: origin, then direction (of unit length where a distance is returned).
struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// An axis-aligned box given by its low and high corners.
struct Box {
    Vector3 low;
    Vector3 high;
};

// An oriented box: centre, three axis rows (unit vectors) and the half extents along them.
struct OrientedBox {
    Vector3 centre;
    Vector3 axis[3];
    Vector3 halfExtent;
};

struct Sphere {
    Vector3 centre;
    float radius = 0.0f;
};

// An integer point or 2-vector (ground cells, quarter turns).
struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const IntPoint&) const = default;
};

// A rectangle of unsigned corners x0, y0 (low) and x1, y1 (high).
struct RectU {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A colour as four fractions in [0, 1].
struct ColorF {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    bool operator==(const ColorF&) const = default;
};

// Results of the frustum tests.
inline constexpr int kInside = 0;
inline constexpr int kOutside = 1;
inline constexpr int kIntersecting = 2;

// Results of PlaneSide.
inline constexpr int kInFront = 0;
inline constexpr int kBehind = 1;
inline constexpr int kOnPlane = 3;

// ---- Scalars and angles ----

// The next value of the program's random generator, 0 to 32767.
int Random();
// Restarts the program's random generator from seed.
void SeedRandom(std::uint32_t seed);
// low + Random() × kInvRandMax × (high − low): a value in [low, high]; draws once.
float RandomRange(float low, float high);

// a + (b − a) × t.
float Lerp(float a, float b, float t);

// x wrapped into [0, 2π): x − trunc(x / 2π) × 2π, plus 2π when that is negative.
float WrapAngle(float x);
// The signed turn from a to b in [−π, π]: both wrapped into [0, 2π), then b − a brought back by 2π
// when it is beyond ±π.
float AngleDifference(float a, float b);
// n quarter turns in radians.
float QuarterTurnsToRadians(std::int32_t n);

// The C library functions on floats.
float Sin(float x);
float Cos(float x);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Pow(float a, float b);
float Sqrt(float x);
float Ln(float x);
float Log10(float x);

// The yaw that faces the ground direction v = (x, z): atan2(−v.x, −v.y).
float YawFromDirection(const Vector2& v);
// The ground direction (x, z) of yaw a: (−sin a, −cos a).
Vector2 DirectionFromYaw(float a);
// The ground direction of i quarter turns: 0 (0, −1), 1 (−1, 0), 2 (0, 1), 3 (1, 0); i is taken
// modulo 4.
Vector2 QuarterDirection(std::int32_t i);
// v turned by k quarter turns: 1 gives (−v.y, v.x), 2 (−v.x, −v.y), 3 (v.y, −v.x); any other k
// gives v. Negation wraps in 32 bits.
IntPoint TurnVector(const IntPoint& v, std::int32_t k);
// The distance between (x0, y0) and (x1, y1) truncated toward zero; dx² + dy² is formed from the
// absolute differences in unsigned 32-bit arithmetic (wrapping for very distant points).
std::int32_t Distance2D(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
// f truncated toward zero, saturated to the 32-bit range; NaN gives 0.
std::int32_t TruncSaturate(float f);
// The ground cell (x, z) of p: each coordinate truncated toward zero and then increased by 1 when
// its fraction is above 0.5 (1.5 gives 1, 1.51 gives 2; negative values are only truncated).
// Values beyond the 32-bit range saturate; NaN gives 0.
IntPoint RoundPoint(const Vector3& p);

// ---- Colours ----

// The four channels of an ARGB colour as fractions (channel × kInv255).
ColorF ColorToFloats(std::uint32_t argb);
// The same as a 4-vector (x r, y g, z b, w a).
Vector4 ColorToFloats2(std::uint32_t argb);
// ARGB from fractions: per channel 255 at 1 or above, 0 at 0 or below (and for NaN), else
// trunc(value × 255 + 0.5).
std::uint32_t PackColor(float r, float g, float b, float a);

// ---- Random vectors ----

// Three draws of Random() × kInvRandMax × 2 − 1 in the order y, x, z, normalised; (0, 1, 0) when
// the draws are shorter than 0.000001.
Vector3 RandomDirection();
// The same draws, normalised (zero stays zero).
Vector3 RandomVector();

// ---- Rotations ----

// The rotation that turns the facing −z toward d: yaw atan2(−d.x, −d.z), pitch
// atan2(d.y, |(d.x, d.z)|), roll 0.
Quaternion RotationFromDirection(const Vector3& d);
// The rotation about the vertical axis by YawFromDirection(v).
Quaternion RotationFromDirection2D(const Vector2& v);
// q becomes q followed by the rotation by angle about the x, y or z axis.
void RotateAboutX(Quaternion& q, float angle);
void RotateAboutY(Quaternion& q, float angle);
void RotateAboutZ(Quaternion& q, float angle);
// q becomes q followed by the rotation of m.
void MultiplyByMatrixRotation(Quaternion& q, const Matrix& m);
// The rotation matrix of q.
Matrix MatrixFromQuat(const Quaternion& q);
// q becomes (0, 0, 0, 1).
void SetIdentityQuat(Quaternion& q);
// dst becomes src.
void CopyQuat(Quaternion& dst, const Quaternion& src);
// Returns x unchanged; does nothing (placeholders where a function is expected).
float Identity(float x);
void Nop();

// ---- Planes and frusta ----

// The six planes of the view volume of a view-projection matrix (row vectors, depth 0..1), each
// normalised and facing inwards, in the order near, far, left, right, top, bottom: with c1 to c4
// the matrix's columns as planes, c3, c4 - c3, c4 + c1, c4 - c1, c4 - c2, c4 + c2.
void FrustumPlanes(const Matrix& viewProjection, std::span<Plane, 6> planes);
// The signed distance of point to plane.
float PlaneDistance(const Vector3& point, const Plane& plane);
// kBehind when the distance is negative, kOnPlane when exactly 0, else kInFront.
int PlaneSide(const Vector3& point, const Plane& plane);
// kOutside, with the index 0 to 5 of the first plane in order that the sphere lies wholly behind
// (distance of the centre + radius < 0) stored in rejectingPlane; else kInside (rejectingPlane
// untouched). rejectingPlane may be null.
int FrustumTest(const Sphere& sphere, std::span<const Plane, 6> planes, int* rejectingPlane = nullptr);
// kOutside as soon as a distance is negative; otherwise kInside when all six distances are
// non-zero, kIntersecting when the point lies on a plane.
int PointFrustumTest(float x, float y, float z, std::span<const Plane, 6> planes);
// True when the point is behind at least one of the three planes.
bool BehindAnyPlane(const Vector3& point, std::span<const Plane, 3> planes);
// The four normalised diagonals of the box with corners p and q: p − q; (px − qx, py − qy,
// qz − pz); (px − qx, qy − py, pz − qz); (qx − px, py − qy, pz − qz).
void BoxDiagonals(const Vector3& p, const Vector3& q, std::span<Vector3, 4> diagonals);
// The two corners of the box (p, q) joined by the diagonal most aligned with the plane's normal
// (largest |normal · diagonal|; a later diagonal wins a tie).
void BoxPlaneExtremes(const Plane& plane, std::span<const Vector3, 4> diagonals, const Vector3& p,
                      const Vector3& q, Vector3& first, Vector3& second);
// kOutside when for some plane both extreme corners are behind; kInside when for every plane both
// are strictly in front; else kIntersecting. diagonals are BoxDiagonals(low, high).
int BoxFrustumTest(std::span<const Vector3, 4> diagonals, const Vector3& low, const Vector3& high,
                   std::span<const Plane, 6> planes);
// BoxFrustumTest of the box low..high.
int BoxFrustumTestAt(const Vector3& low, const Vector3& high, std::span<const Plane, 6> planes);
// BoxFrustumTestAt of the box centre ± halfSize.
int CenteredBoxFrustumTest(std::span<const Plane, 6> planes, const Vector3& centre, const Vector3& halfSize);

// ---- Rays and shapes ----

// Slab test of ray against the box low..high. True with t = 0 when the origin is inside
// (inclusive); otherwise true with t the entry distance (or the exit distance when the entry lies
// behind the origin). t is written only on a hit.
bool RayBox(const Ray& ray, const Vector3& low, const Vector3& high, float& t);
// RayBox in the box's own frame (against −halfExtent..+halfExtent).
bool RayOrientedBox(const Ray& ray, const OrientedBox& box, float& t);
// Ray against the triangle a, b, c, back faces culled (a triangle seen from the side where a, b, c
// run anticlockwise misses, as do parallel ones). On a hit: the barycentric u, v of the hit and
// the ray parameter t (a negative t counts as a hit too). Outputs are written only on a hit.
bool RayTriangle(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& u,
                 float& v, float& t);
// The same test; on a hit the point a + (b − a) × u + (c − a) × v.
bool RayTrianglePoint(const Ray& ray, const Vector3& a, const Vector3& b, const Vector3& c, Vector3& point);
// The distance along the ray to the sphere's surface, or −1000 when the ray's line misses it.
// With c = direction · (centre − origin), B = the length of direction scaled by c, h = the
// distance of the centre from the line and C = sqrt(radius² − h²): B − C, or B + C when B − C is
// negative.
float RaySphere(const Ray& ray, const Vector3& centre, float radius);
// Whether the first length units of the ray (unit direction) meet the sphere; a sphere farther
// than length whose centre lies behind the origin is rejected at once.
bool SegmentSphere(const Ray& ray, const Sphere& sphere, float length);
// The ray carried through m: both the origin and origin + direction transformed as points.
Ray TransformRay(const Ray& ray, const Matrix& m);
// The axis-aligned bounds of the box's eight corners transformed as points by m.
Box TransformedBounds(const Box& box, const Matrix& m);
// The box around both boxes: the lower of the low corners, the higher of the high corners.
Box BoxUnion(const Box& a, const Box& b);
// The screen position of point under the view-projection m for a width x height screen:
// ((x/w + 1) × width × 0.5, (1 − y/w) × height × 0.5 − 10).
Vector2 ProjectToScreen(const Vector3& point, const Matrix& m, std::uint32_t width, std::uint32_t height);
// The same for a point already transformed (clip holds x, y and w before the division by w).
Vector2 ClipToScreen(const Vector4& clip, std::uint32_t width, std::uint32_t height);

// ---- 2-D tests ----

// Whether the segment a..b meets the rectangle with upper corner h and lower corner l, each axis
// tested on its own by the entry and exit fractions of the segment (a segment of zero extent
// along an axis passes that axis only when it lies on one of the rectangle's edges there).
bool SegmentTest2D(const Vector2& a, const Vector2& b, const Vector2& h, const Vector2& l);
// Whether the rectangles low1..high1 and low2..high2 overlap; touching edges overlap.
bool RectOverlapF(const Vector2& low1, const Vector2& high1, const Vector2& low2, const Vector2& high2);
bool RectOverlap(const RectU& r1, const RectU& r2);
// Whether the square of half side radius around centre overlaps the rectangle low..high.
bool CircleRectOverlap(const Vector2& low, const Vector2& high, const Vector2& centre, float radius);
// Whether p1 and p2 lie within a quarter turn of each other as seen from p0 (the dot product of
// the normalised p1 − p0 and p2 − p0 is at least 0).
bool SameHalfPlane2D(const Vector2& p0, const Vector2& p1, const Vector2& p2);
// Whether the normalised b − a points within a quarter turn of dir.
bool SameHalfPlaneDir2D(float ax, float ay, float bx, float by, float dirX, float dirY);

} // namespace Math
