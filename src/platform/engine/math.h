/*
 * Defines small value types for vectors, rotations and colours, whose arithmetic operators return
 * new values while the compound assignments change the left side. Lengths build on sqrMagnitude,
 * and normalized turns a vector of almost no length into zero. A Vector2 widens to a Vector3
 * implicitly with z = 0, while the way back takes an explicit xy(). Rotating a vector expects a
 * quaternion of unit length.
 */
#pragma once
// Single-precision vector types in a y-up world; the plane of play is x-y.
#include <cmath>

namespace kestrane {

// Lengths at or below this count as zero when normalizing, so that no division by a tiny length
// yields huge or non-finite components.
inline constexpr float kNormalizeEpsilon = 0.00001f;
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares components exactly, without a tolerance: results that differ only by rounding are
  // unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: widening is the engine's rule
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector3{};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters: x cross y gives +z, y cross x gives -z.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // d - 2 (d . n) n
  static Vector3 Reflect(Vector3 d, Vector3 n) { return d - n * (2.0f * Dot(d, n)); }
  // Leaves v unchanged unless its squared length exceeds max².
  static Vector3 ClampMagnitude(Vector3 v, float max) {
    // Comparing squares spares the root for vectors that are short enough. With (3, 4, 0) and max
    // 2, 25 > 4 holds, and dividing by 5 and multiplying by 2 gives (1.2, 1.6, 0).
    float sq = v.sqrMagnitude();
    if (sq > max * max) return v / std::sqrt(sq) * max;
    return v;
  }
  // t is not clamped: 0 gives a, 1 gives b up to rounding, and 1.5 goes half the distance beyond
  // b.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  // With w = 1 a default quaternion is the identity, which leaves vectors unchanged.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;
  static constexpr Quaternion identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Euler angles in degrees, applied z first, then x, then y.
  static Quaternion Euler(Vector3 degrees);
  // The angles need not be those given to Euler(), since x comes from an arcsine: Euler({100, 0,
  // 0}) reads back as about (80, 180, 180). Negative angles are raised by 360, so -90 reads as
  // 270.
  Vector3 eulerAngles() const;
  // For unit quaternions, (a * b) * v turns v by b first and then by a.
  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  // This is the conjugate, which equals the inverse only at unit length.
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace kestrane
