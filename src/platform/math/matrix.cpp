/*
 * Builds 4x4 matrices for placement and projection, multiplies and inverts them, and applies them
 * to points and directions. The builders start from the identity that a default matrix holds and
 * overwrite just the elements that differ. Rotations come from Quaternion, so both types turn
 * vectors the same way. Determinant and Inverse share one cofactor routine. LocalToWorldMatrix
 * chains the local matrices of a transform and its ancestors.
 */
#include "platform/math/matrix.h"

#include <cmath>

#include "platform/core/transform.h"

namespace bv {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    // The last column holds the translation: it is multiplied by a point's implied w of 1 and is
    // left out for directions.
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // Columns are the images of the unit axes, which keeps this in step with Quaternion's
    // own vector rotation.
    Vector3 ax = q * Vector3::Right();
    Vector3 ay = q * Vector3::Up();
    Vector3 az = q * Vector3::Forward();
    Matrix4x4 r;
    r(0, 0) = ax.x, r(1, 0) = ax.y, r(2, 0) = ax.z;
    r(0, 1) = ay.x, r(1, 1) = ay.y, r(2, 1) = ay.z;
    r(0, 2) = az.x, r(1, 2) = az.y, r(2, 2) = az.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

// Gives the same result as Translate * Rotate * Scale without the two full multiplications. Scale
// acts first, along the local axes, so it stretches the columns of the rotation and leaves the
// position alone.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The cotangent of half the field of view: 90 degrees gives 1, and a narrower view gives a
    // larger factor and so a larger image.
    float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3 these two elements are -2 and -3. A point at z = -1 gets depth -1
    // with w = 1, and one at z = -3 gets 3 with w = 3, so the divide yields -1 and 1. Equal planes
    // would divide by zero.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, the distance in front of the camera, which the later divide uses to
    // shrink far things.
    r(3, 2) = -1.0f;
    // Clears the 1 left by the identity, which would otherwise be added to w.
    r(3, 3) = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r;
    // Scales and shifts the box to -1..1 on each axis: left 0 and right 800 give 0.0025 and an
    // offset of -1, so x = 800 lands on 1. Opposite bounds must differ. The bottom row stays that
    // of the identity, so w remains 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // When eye and target coincide, LookRotation receives a zero direction and returns the
    // identity, which leaves a plain translation.
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The product is collected in a separate matrix, so m = m * m reads unchanged operands
    // throughout.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r(row, c) = (*this)(row, 0) * o(0, c) + (*this)(row, 1) * o(1, c) +
                        (*this)(row, 2) * o(2, c) + (*this)(row, 3) * o(3, c);
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 v = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Affine matrices give w = 1 and skip the divide. At w = 0 the point has no finite image, and
    // the undivided coordinates are returned.
    if (w != 0.0f && w != 1.0f) v = v / w;
    return v;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Scale still applies, so a unit vector may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
    }
    return r;
}

namespace {
// Cofactors of a 4x4 matrix in column-major order (the classic expansion by 2x2 minors).
void Cofactors(const float* a, float* inv) {
    // The results are stored already transposed: inv[4] is the cofactor of a[1]. Dividing by the
    // determinant therefore gives the inverse directly. The output must not overlap the input,
    // which is read until the last line.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}
}  // namespace

float Matrix4x4::Determinant() const {
    float inv[16];
    Cofactors(m, inv);
    // Expands along the first column, pairing its elements with cofactors 0, 4, 8 and 12 because
    // of that transposed layout.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4x4 Matrix4x4::Inverse() const {
    Matrix4x4 r;
    Cofactors(m, r.m);
    // Reuses the cofactors just computed, where a call to Determinant would work them out again.
    float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
    // The limit applies to the determinant, not to the scale: a uniform scale of 1e-7 has
    // determinant 1e-21 and yields the identity. Callers that must tell this apart should check
    // Determinant themselves.
    if (std::fabs(det) < 1e-20f) return Identity();
    float inv = 1.0f / det;
    for (float& v : r.m) v *= inv;
    return r;
}

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    const Transform* parent = t.Parent();
    // Recurses up to the root, with the parent on the left so that the local matrix acts first. A
    // child at (1, 0, 0) under a parent at (10, 0, 0) with scale 2 ends up at (12, 0, 0). Nothing
    // is cached, so each call walks the whole chain again.
    return parent ? LocalToWorldMatrix(*parent) * local : local;
}

}  // namespace bv
