#pragma once
// Vector, matrix, quaternion and plane types of the program, with the conventions its geometry is
// written in:
// - row vectors: a point p is transformed as p x M, and A x B applies A first, then B;
// - a matrix is m[row][column]; the translation is the fourth row (m[3][0..2]);
// - left-handed coordinates (y up); a positive rotation about an axis turns clockwise when seen
//   from the positive end of the axis looking toward the origin;
// - the quaternion product a * b is the rotation a followed by the rotation b, so that
//   MatrixRotationQuaternion(a * b) == MatrixRotationQuaternion(a) * MatrixRotationQuaternion(b);
// - a projection maps the visible depth range to 0 (near) .. 1 (far).
// The types are plain data (no virtual functions, no heap) so that arrays of them can be copied
// as bytes and the loops over them vectorised. Byte layouts of files and packets are still read
// field by field, never by copying these structs.
//
// The conventions are those of the D3DX math library; its names and their counterparts here
// (namespace Platform):
//   D3DXVECTOR2, D3DXVECTOR3, D3DXVECTOR4       Vector2, Vector3, Vector4
//   D3DXMATRIX                                  Matrix (m[row][column])
//   D3DXQUATERNION                              Quaternion (x, y, z, w)
//   D3DXPLANE                                   Plane (a, b, c, d)
//   D3DXVec2Dot, D3DXVec2Length(Sq)             Vec2Dot, Vec2Length, Vec2LengthSq
//   D3DXVec2Normalize                           Vec2Normalize
//   D3DXVec3Dot, D3DXVec3Cross                  Vec3Dot, Vec3Cross
//   D3DXVec3Length, D3DXVec3LengthSq            Vec3Length, Vec3LengthSq
//   D3DXVec3Normalize                           Vec3Normalize
//   D3DXVec3Lerp                                Vec3Lerp
//   D3DXVec3Minimize, D3DXVec3Maximize          Vec3Minimize, Vec3Maximize
//   D3DXVec3Transform                           Vec3Transform (returns a Vector4)
//   D3DXVec3TransformCoord                      Vec3TransformCoord
//   D3DXVec3TransformNormal                     Vec3TransformNormal
//   D3DXVec4Transform                           Vec4Transform
//   D3DXMatrixIdentity, D3DXMatrixIsIdentity    MatrixIdentity, MatrixIsIdentity
//   D3DXMatrixMultiply (and D3DXMATRIX::*)      MatrixMultiply, operator*
//   D3DXMatrixTranspose                         MatrixTranspose
//   D3DXMatrixDeterminant                       MatrixDeterminant
//   D3DXMatrixInverse                           MatrixInverse (false where D3DX gives null)
//   D3DXMatrixTranslation, D3DXMatrixScaling    MatrixTranslation, MatrixScaling
//   D3DXMatrixRotationX, ...Y, ...Z             MatrixRotationX, MatrixRotationY, MatrixRotationZ
//   D3DXMatrixRotationAxis                      MatrixRotationAxis
//   D3DXMatrixRotationYawPitchRoll              MatrixRotationYawPitchRoll
//   D3DXMatrixRotationQuaternion                MatrixRotationQuaternion
//   D3DXMatrixLookAtLH                          MatrixLookAtLH
//   D3DXMatrixPerspectiveFovLH                  MatrixPerspectiveFovLH
//   D3DXMatrixOrthoLH                           MatrixOrthoLH
//   D3DXQuaternionIdentity                      QuaternionIdentity
//   D3DXQuaternionDot, D3DXQuaternionLength     QuaternionDot, QuaternionLength
//   D3DXQuaternionNormalize                     QuaternionNormalize
//   D3DXQuaternionConjugate                     QuaternionConjugate
//   D3DXQuaternionMultiply (and ::operator*)    QuaternionMultiply, operator*
//   D3DXQuaternionRotationAxis                  QuaternionRotationAxis
//   D3DXQuaternionRotationMatrix                QuaternionRotationMatrix
//   D3DXQuaternionRotationYawPitchRoll          QuaternionRotationYawPitchRoll
//   D3DXQuaternionSlerp                         QuaternionSlerp
//   D3DXPlaneDotCoord, D3DXPlaneNormalize       PlaneDotCoord, PlaneNormalize
// The D3DX functions write through an out pointer; these return the result by value.

#include <cmath>

namespace Platform {

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    Vector2& operator+=(const Vector2& v) { x += v.x; y += v.y; return *this; }
    Vector2& operator-=(const Vector2& v) { x -= v.x; y -= v.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vector3& operator+=(const Vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3& operator-=(const Vector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    bool operator==(const Vector3&) const = default;
};

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    Vector4& operator+=(const Vector4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    Vector4& operator-=(const Vector4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    bool operator==(const Vector4&) const = default;
};

// A rotation (when of unit length) in the order x, y, z (vector part), w (scalar part).
struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    bool operator==(const Quaternion&) const = default;
};

// The plane a·x + b·y + c·z + d = 0; (a, b, c) is its normal.
struct Plane {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    bool operator==(const Plane&) const = default;
};

// A 4 x 4 matrix of row vectors, m[row][column]. A new Matrix is all zeros (not the identity).
struct alignas(16) Matrix {
    float m[4][4] = {};

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
    bool operator==(const Matrix&) const = default;
};

// ---- Vector arithmetic: component-wise sums and differences, scaling by a scalar. ----

inline Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
inline Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
inline Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
inline Vector2 operator*(Vector2 v, float s) { return v *= s; }
inline Vector2 operator*(float s, Vector2 v) { return v *= s; }
inline Vector2 operator/(Vector2 v, float s) { return v /= s; }

inline Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
inline Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
inline Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
inline Vector3 operator*(Vector3 v, float s) { return v *= s; }
inline Vector3 operator*(float s, Vector3 v) { return v *= s; }
inline Vector3 operator/(Vector3 v, float s) { return v /= s; }

inline Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
inline Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
inline Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
inline Vector4 operator*(Vector4 v, float s) { return v *= s; }
inline Vector4 operator*(float s, Vector4 v) { return v *= s; }
inline Vector4 operator/(Vector4 v, float s) { return v /= s; }

// ---- 2-vectors ----

inline float Vec2Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
inline float Vec2LengthSq(const Vector2& v) { return Vec2Dot(v, v); }
inline float Vec2Length(const Vector2& v) { return std::sqrt(Vec2LengthSq(v)); }

// The unit vector of v's direction; the zero vector stays zero.
inline Vector2 Vec2Normalize(const Vector2& v)
{
    const float length = Vec2Length(v);
    return length != 0.0f ? Vector2{v.x / length, v.y / length} : Vector2{};
}

// ---- 3-vectors ----

inline float Vec3Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Vec3LengthSq(const Vector3& v) { return Vec3Dot(v, v); }
inline float Vec3Length(const Vector3& v) { return std::sqrt(Vec3LengthSq(v)); }

// The cross product a x b (in left-handed coordinates x x y = z, as in right-handed ones).
inline Vector3 Vec3Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit vector of v's direction; the zero vector stays zero.
inline Vector3 Vec3Normalize(const Vector3& v)
{
    const float length = Vec3Length(v);
    return length != 0.0f ? Vector3{v.x / length, v.y / length, v.z / length} : Vector3{};
}

// a + (b - a) * t; t is not clamped.
inline Vector3 Vec3Lerp(const Vector3& a, const Vector3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Per-axis smaller and larger components of a and b.
inline Vector3 Vec3Minimize(const Vector3& a, const Vector3& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline Vector3 Vec3Maximize(const Vector3& a, const Vector3& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

// (v.x, v.y, v.z, 1) x m, all four components.
inline Vector4 Vec3Transform(const Vector3& v, const Matrix& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2],
            v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3]};
}

// The point v transformed by m and divided by the resulting w (unchecked: w = 0 gives
// infinities or NaN).
inline Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m)
{
    const Vector4 r = Vec3Transform(v, m);
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// The direction v transformed by m without the translation row: (v.x, v.y, v.z, 0) x m.
inline Vector3 Vec3TransformNormal(const Vector3& v, const Matrix& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// ---- 4-vectors ----

// v x m.
inline Vector4 Vec4Transform(const Vector4& v, const Matrix& m)
{
    Vector4 r;
    r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
    r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
    r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
    r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
    return r;
}

// ---- Matrices ----

inline Matrix MatrixIdentity()
{
    Matrix r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
    return r;
}

// True when m is exactly the identity.
inline bool MatrixIsIdentity(const Matrix& m) { return m == MatrixIdentity(); }

// a x b: the transform a followed by b.
inline Matrix MatrixMultiply(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
    return r;
}
inline Matrix operator*(const Matrix& a, const Matrix& b) { return MatrixMultiply(a, b); }

// Element-wise sum, difference and scaling (used to blend matrices).
inline Matrix operator+(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] + b.m[i][j];
    return r;
}
inline Matrix operator-(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] - b.m[i][j];
    return r;
}
inline Matrix operator*(const Matrix& a, float s)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][j] * s;
    return r;
}
inline Matrix operator*(float s, const Matrix& a) { return a * s; }

inline Matrix MatrixTranspose(const Matrix& m)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m.m[j][i];
    return r;
}

// The translation by (x, y, z): the identity with (x, y, z) in the fourth row.
inline Matrix MatrixTranslation(float x, float y, float z)
{
    Matrix r = MatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

// The scaling by (x, y, z) along the axes.
inline Matrix MatrixScaling(float x, float y, float z)
{
    Matrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1.0f;
    return r;
}

float MatrixDeterminant(const Matrix& m);

// The inverse of m into out and true; false and out unchanged when the determinant is exactly 0.
// The determinant is stored through `determinant` when that is not null, in either case.
bool MatrixInverse(const Matrix& m, Matrix& out, float* determinant = nullptr);

// Rotations by an angle in radians about the x, y or z axis, or about an axis of any length
// (normalised here; the zero axis gives no rotation part, only the cos terms).
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixRotationAxis(const Vector3& axis, float angle);

// Roll about z, then pitch about x, then yaw about y: RotationZ(roll) x RotationX(pitch) x
// RotationY(yaw).
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);

// The rotation matrix of q; q is used as given (a non-unit q also scales).
Matrix MatrixRotationQuaternion(const Quaternion& q);

// The view from eye toward at with the given up direction: the camera looks along +z of the view
// space. Degenerate input (at == eye, up parallel to the view) gives zero axes, no fault.
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);

// Left-handed perspective projection: vertical field of view fovY (radians), aspect = width /
// height, near and far planes; view depth near..far maps to 0..1 after the divide by w.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// Left-handed orthographic projection of a width x height view volume; depth near..far -> 0..1.
Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar);

// ---- Quaternions ----

inline Quaternion QuaternionIdentity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

inline float QuaternionDot(const Quaternion& a, const Quaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float QuaternionLength(const Quaternion& q) { return std::sqrt(QuaternionDot(q, q)); }

// q scaled to unit length; the zero quaternion stays zero.
inline Quaternion QuaternionNormalize(const Quaternion& q)
{
    const float length = QuaternionLength(q);
    if (length == 0.0f)
        return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// (-x, -y, -z, w): the opposite rotation of a unit quaternion.
inline Quaternion QuaternionConjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

// The rotation a followed by the rotation b (the Hamilton product b·a).
inline Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b)
{
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y,
            b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w,
            b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) { return QuaternionMultiply(a, b); }

// The rotation by angle (radians) about axis (normalised here), in the sense of MatrixRotationAxis.
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle);

// The rotation part of m (whose upper 3 x 3 is taken to be a pure rotation) as a unit quaternion.
Quaternion QuaternionRotationMatrix(const Matrix& m);

// The same rotation as MatrixRotationYawPitchRoll(yaw, pitch, roll).
Quaternion QuaternionRotationYawPitchRoll(float yaw, float pitch, float roll);

// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc (b's sign is flipped
// when a · b < 0); nearly equal rotations are interpolated linearly.
Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t);

// ---- Planes ----

// The signed distance term a·x + b·y + c·z + d of the point v (the distance when the normal is
// of unit length); negative means behind the plane.
inline float PlaneDotCoord(const Plane& p, const Vector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

// p divided by the length of its normal; a plane with a zero normal becomes all zeros.
inline Plane PlaneNormalize(const Plane& p)
{
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f)
        return {};
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

} // namespace Platform
