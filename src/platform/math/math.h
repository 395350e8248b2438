/*
 * Supplies small value types for positions, rotations and colours, with the scalar helpers that go
 * with them. Operations return new values, apart from the compound assignments, which change the
 * vector in place. Vector3 carries the basic geometry, and Quaternion uses its cross product to
 * rotate vectors. Quaternion multiplication, rotation and inversion assume unit length and do not
 * check it, so quaternions put together by hand should go through Normalized first. Equality on
 * these types compares components exactly, without a tolerance.
 */
#pragma once
// Vector, quaternion and colour types of the engine. World axes: X right, Y up, Z forward
// (left-handed, as the game's content was laid out); angles in degrees at the API.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bv {

constexpr float kPi = 3.14159265358979323846f;
// The standard trigonometric functions work in radians, so angles are converted with these two
// factors right at those calls.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Zero is not checked here; a caller that may have a zero divisor must test it first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    // Avoids the square root, which is enough for comparing lengths or testing for zero.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        float m = Magnitude();
        // Vectors no longer than 1e-6 have no dependable direction and become exactly Zero.
        // Quaternion::AngleAxis and LookRotation test for that result, so returning the short
        // input unchanged would break their guards.
        return m > 1e-6f ? *this / m : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign. With these axes Cross(Up, Forward) is Right and
    // Cross(Right, Up) is Forward, the order LookRotation uses to build its axes.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component; the result is a vector, unlike Dot.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // t outside 0..1 stops at an end instead of extrapolating: t = 2 gives the same as t = 1.
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Returning target itself makes the arrival exact, so callers may compare with ==. The
        // second test prevents a division by zero when the points coincide and maxDelta is
        // negative.
        if (m <= maxDelta || m < 1e-9f) return target;
        // Moves maxDelta along the unit direction: from (0, 0, 0) toward (10, 0, 0) with 3 gives
        // (3, 0, 0). A negative maxDelta moves away from the target.
        return current + d / m * maxDelta;
    }
    /// Angle between two directions in degrees (0..180).
    static float Angle(Vector3 a, Vector3 b) {
        // The inputs need not be unit length; dividing the dot product by both lengths leaves the
        // cosine. A zero vector has no direction and yields 0.
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-12f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where acos would return
        // NaN, hence the clamp.
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation as a vector part (x, y, z) and a scalar part w. The default w of 1 makes a
// default-constructed value the identity rather than an unusable all-zero quaternion.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation by Euler angles in degrees, applied Z first, then X, then Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Rotation whose forward (+Z) looks along `forward` with `up` as close to up as it can.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle between two rotations in degrees.
    static float Angle(Quaternion a, Quaternion b);

    Quaternion Normalized() const;
    // This is the conjugate, which equals the inverse only at unit length. For other lengths, q *
    // q.Inverse() is not the identity.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;

    // a * b applies b first and then a, so the order matters: a child's world rotation is parent *
    // local.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        // Two cross products replace building a matrix. For 90 degrees about Up acting on Forward,
        // t is (1.4142, 0, 0), t * w gives (1, 0, 0) and the last term (0, 0, -1), so the sum is
        // Right.
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // q and -q compare unequal although they rotate alike; use Angle to compare rotations.
    constexpr bool operator==(const Quaternion&) const = default;
};

// Channels as floats where 1 is full strength; the default is opaque white. Nothing clamps them,
// so values above 1 are kept.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Maps 0..255 to 0..1, so 51 becomes 0.2. Values outside that range are not clamped.
    static constexpr Color Rgb8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr bool operator==(const Color&) const = default;
};

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. The ends may run downward: a = 10, b = 0, v
    // = 2.5 gives -7.5 / -10 = 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Landing exactly on target keeps the value from swinging back and forth around it when the
    // step is larger than the remaining distance.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
/// Smallest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Damped spring toward a target, as cameras and needles use it; `velocity` carries over.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// Keep one velocity vector per smoothed value and pass the same one at each step; sharing it
// between values would mix their motion.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt);
}  // namespace mathf

}  // namespace bv
