/*
 * Builds and takes apart the 4 x 4 matrices and quaternions of rotation, view and projection. The
 * functions keep no state, and all but MatrixInverse hand back only a return value. Because points
 * are row vectors, row i of a rotation is where axis i ends up, which fixes the sign of every sine
 * below. The matrix and quaternion builders must agree on those signs, since callers may convert
 * between the two forms; change one and its counterpart has to follow.
 */
#include "platform/math/math3d.h"

namespace Platform {

namespace {

// Determinant of the 3 x 3 matrix left of m when row r and column c are removed.
float Minor(const Matrix& m, int r, int c)
{
    // ii and jj count the rows and columns kept so far, so they fall behind i and j once the
    // removed one is skipped. With r = 1 and c = 2, m[2][3] lands in e[1][2].
    float e[3][3];
    for (int i = 0, ii = 0; i < 4; ++i) {
        if (i == r)
            continue;
        for (int j = 0, jj = 0; j < 4; ++j) {
            if (j == c)
                continue;
            e[ii][jj++] = m.m[i][j];
        }
        ++ii;
    }
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
           e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

// The sign follows a checkerboard: (0, 1) has an odd sum and is negated, (1, 1) an even one and is
// kept.
float Cofactor(const Matrix& m, int r, int c)
{
    const float minor = Minor(m, r, c);
    return ((r + c) & 1) != 0 ? -minor : minor;
}

} // namespace

float MatrixDeterminant(const Matrix& m)
{
    float det = 0.0f;
    // Expansion along the first row; MatrixInverse forms the same sum from cofactors it already
    // holds.
    for (int c = 0; c < 4; ++c)
        det += m.m[0][c] * Cofactor(m, 0, c);
    return det;
}

bool MatrixInverse(const Matrix& m, Matrix& out, float* determinant)
{
    // All cofactors are taken before out is written, so out may be the same matrix as m.
    float cofactors[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cofactors[r][c] = Cofactor(m, r, c);
    float det = 0.0f;
    for (int c = 0; c < 4; ++c)
        det += m.m[0][c] * cofactors[0][c];
    if (determinant != nullptr)
        *determinant = det;
    if (det == 0.0f)
        return false;
    const float inv = 1.0f / det;
    // The inverse is the transposed cofactor matrix over the determinant.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = cofactors[c][r] * inv;
    return true;
}

Matrix MatrixRotationX(float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    Matrix r = MatrixIdentity();
    // At a quarter turn c = 0 and s = 1, so +y goes to +z.
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix MatrixRotationY(float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    Matrix r = MatrixIdentity();
    // The minus sign sits in the first row here, unlike X and Z: a quarter turn takes +z to +x and
    // +x to -z.
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix MatrixRotationZ(float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    Matrix r = MatrixIdentity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix MatrixRotationAxis(const Vector3& axis, float angle)
{
    const Vector3 n = Vec3Normalize(axis);
    const float s = std::sin(angle), c = std::cos(angle), k = 1.0f - c;
    Matrix r = MatrixIdentity();
    // Rodrigues' formula in row-vector form. For the axis (0, 0, 2), n is (0, 0, 1) and the
    // entries reduce to those of MatrixRotationZ.
    r.m[0][0] = k * n.x * n.x + c;
    r.m[0][1] = k * n.x * n.y + s * n.z;
    r.m[0][2] = k * n.x * n.z - s * n.y;
    r.m[1][0] = k * n.x * n.y - s * n.z;
    r.m[1][1] = k * n.y * n.y + c;
    r.m[1][2] = k * n.y * n.z + s * n.x;
    r.m[2][0] = k * n.x * n.z + s * n.y;
    r.m[2][1] = k * n.y * n.z - s * n.x;
    r.m[2][2] = k * n.z * n.z + c;
    return r;
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    return MatrixRotationZ(roll) * MatrixRotationX(pitch) * MatrixRotationY(yaw);
}

Matrix MatrixRotationQuaternion(const Quaternion& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix r = MatrixIdentity();
    // For a quarter turn about z, zz and wz are both 0.5, giving m[0][0] = 0 and m[0][1] = 1, as
    // in MatrixRotationZ.
    r.m[0][0] = 1.0f - 2.0f * (yy + zz);
    r.m[0][1] = 2.0f * (xy + wz);
    r.m[0][2] = 2.0f * (xz - wy);
    r.m[1][0] = 2.0f * (xy - wz);
    r.m[1][1] = 1.0f - 2.0f * (xx + zz);
    r.m[1][2] = 2.0f * (yz + wx);
    r.m[2][0] = 2.0f * (xz + wy);
    r.m[2][1] = 2.0f * (yz - wx);
    r.m[2][2] = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up)
{
    const Vector3 zAxis = Vec3Normalize(at - eye);
    const Vector3 xAxis = Vec3Normalize(Vec3Cross(up, zAxis));
    // zAxis and xAxis are already perpendicular unit vectors, so their cross product needs no
    // normalising.
    const Vector3 yAxis = Vec3Cross(zAxis, xAxis);
    Matrix r;
    // The axes go into the columns, which makes this the inverse of the camera's own rotation; the
    // fourth row then brings eye to the origin. From eye (0, 0, -5) looking at the origin, m[3][2]
    // is 5, the target's depth.
    r.m[0][0] = xAxis.x; r.m[0][1] = yAxis.x; r.m[0][2] = zAxis.x;
    r.m[1][0] = xAxis.y; r.m[1][1] = yAxis.y; r.m[1][2] = zAxis.y;
    r.m[2][0] = xAxis.z; r.m[2][1] = yAxis.z; r.m[2][2] = zAxis.z;
    r.m[3][0] = -Vec3Dot(xAxis, eye);
    r.m[3][1] = -Vec3Dot(yAxis, eye);
    r.m[3][2] = -Vec3Dot(zAxis, eye);
    r.m[3][3] = 1.0f;
    return r;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = std::cos(fovY * 0.5f) / std::sin(fovY * 0.5f);
    // zNear and zFar must differ. With 1 and 101, q is 1.01: depth 1 gives 1.01 - 1.01 = 0, and
    // depth 101 gives 101, which is 1 after the divide by w.
    const float q = zFar / (zFar - zNear);
    Matrix r;
    r.m[0][0] = yScale / aspect;
    r.m[1][1] = yScale;
    r.m[2][2] = q;
    // Copies the view depth into w; m[3][3] must stay 0 for w to be exactly that depth.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * q;
    return r;
}

Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar)
{
    Matrix r;
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    r.m[2][2] = 1.0f / (zFar - zNear);
    r.m[3][2] = zNear / (zNear - zFar);
    r.m[3][3] = 1.0f;
    return r;
}

Quaternion QuaternionRotationAxis(const Vector3& axis, float angle)
{
    const Vector3 n = Vec3Normalize(axis);
    // Half the angle, because the quaternion's terms enter the matrix in pairs as products.
    const float s = std::sin(angle * 0.5f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

Quaternion QuaternionRotationMatrix(const Matrix& m)
{
    // Take the largest of w, x, y, z from the diagonal first, so that the divisor stays large.
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    Quaternion q;
    // For a pure rotation the trace is 4w² - 1. If it is not positive, w² is at most 1/4 and the
    // largest of x², y², z² is at least 1/4, so s is never below 2 apart from rounding. A half
    // turn about x has the diagonal (1, -1, -1): s is 4, x is 1 and w is 0.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f; // 4w
        q.w = 0.25f * s;
        q.x = (m.m[1][2] - m.m[2][1]) / s;
        q.y = (m.m[2][0] - m.m[0][2]) / s;
        q.z = (m.m[0][1] - m.m[1][0]) / s;
    } else if (m.m[0][0] >= m.m[1][1] && m.m[0][0] >= m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f; // 4x
        q.x = 0.25f * s;
        q.y = (m.m[0][1] + m.m[1][0]) / s;
        q.z = (m.m[0][2] + m.m[2][0]) / s;
        q.w = (m.m[1][2] - m.m[2][1]) / s;
    } else if (m.m[1][1] >= m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f; // 4y
        q.x = (m.m[0][1] + m.m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m.m[1][2] + m.m[2][1]) / s;
        q.w = (m.m[2][0] - m.m[0][2]) / s;
    } else {
        const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f; // 4z
        q.x = (m.m[0][2] + m.m[2][0]) / s;
        q.y = (m.m[1][2] + m.m[2][1]) / s;
        q.z = 0.25f * s;
        q.w = (m.m[0][1] - m.m[1][0]) / s;
    }
    return q;
}

Quaternion QuaternionRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    // Roll, then pitch, then yaw, multiplied out.
    const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    // With pitch and roll zero this leaves (0, sy, 0, cy), the plain rotation about y.
    return {cy * sp * cr + sy * cp * sr,
            sy * cp * cr - cy * sp * sr,
            cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t)
{
    float cosTheta = QuaternionDot(a, b);
    float sign = 1.0f;
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        sign = -1.0f;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Near-equal inputs would divide by a sine close to 0. The test also keeps a dot product
    // rounded above 1 away from acos.
    if (1.0f - cosTheta > 0.001f) {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        wa = std::sin(wa * theta) / sinTheta;
        wb = std::sin(wb * theta) / sinTheta;
    }
    // The angle was measured to -b when the sign flipped, so b's weight is negated last; t = 1
    // then yields -b, which is the same rotation.
    wb *= sign;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

} // namespace Platform
