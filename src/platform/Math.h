#pragma once
// Small value types for positions, rotations and colours. World units are metres; the ground is
// the XZ plane and Y points up. Angles passed in are degrees.

#include <cmath>
#include <cstdint>
#include <utility>

namespace vantor {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float Length() const { return std::sqrt(Dot(*this)); }
  constexpr float SqrLength() const { return Dot(*this); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Unit quaternion; identity by default.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr bool operator==(const Quat&) const = default;
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.Cross(v) * 2.0f;
    return v + t * w + u.Cross(t);
  }
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    float half = degrees * 0.5f * kDegToRad;
    Vec3 a = axis.Normalized() * std::sin(half);
    return {a.x, a.y, a.z, std::cos(half)};
  }
  // Rotation about Y, as buildings and walkers turn on the ground.
  static Quat Yaw(float degrees) { return AngleAxis(degrees, {0, 1, 0}); }
  // Z, then X, then Y, in degrees (the usual editor order).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    return Yaw(yDeg) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
  }
  // Heading about Y in degrees, in [0, 360).
  float YawDegrees() const {
    Vec3 f = (*this) * Vec3{0, 0, 1};
    float deg = std::atan2(f.x, f.z) * kRadToDeg;
    return deg < 0 ? deg + 360.0f : deg;
  }
  static constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  static constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned screen rectangle in pixels, origin at the top-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// Whether the line o + t·d, for t from t0 to t1, meets the axis-aligned box [lo, hi] in N
// dimensions (one slab per axis).
template <int N>
bool SlabsMeet(const float (&o)[N], const float (&d)[N], const float (&lo)[N], const float (&hi)[N], float t0,
               float t1) {
  for (int i = 0; i < N; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = a > t0 ? a : t0;
    t1 = b < t1 ? b : t1;
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace vantor
