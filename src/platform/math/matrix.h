#pragma once
// A 4x4 matrix for placing meshes and cameras. Stored column by column (element (row, col)
// at m[col * 4 + row]) so the renderer can hand it to OpenGL as it is. Points are columns:
// M * p, and A * B applies B first.

#include "platform/math/math.h"

namespace bv {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    /// Translation * rotation * scale: what a transform does to its local points.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// OpenGL-style projection: camera looks down -Z, depth mapped to [-1, 1].
    /// `fovYDegrees` is the vertical field of view.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    /// Places an object at `eye` with its forward (+Z) toward `target`: an object-to-world
    /// matrix, not a view matrix.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    const float* Data() const { return m; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Full transform with the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform (bottom row ignored): faster, for object matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Direction only (no translation).
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 Transpose() const;
    float Determinant() const;
    /// The inverse, or the identity when the matrix cannot be inverted.
    Matrix4x4 Inverse() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace bv

namespace bv {
class Transform;
/// The matrix of a transform's local space into the world, parents included.
Matrix4x4 LocalToWorldMatrix(const Transform& t);
}  // namespace bv
