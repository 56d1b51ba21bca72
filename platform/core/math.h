/*
 * Defines small value types for positions, rotations, colours and rays, together with the free
 * functions that work on them. They are passed by copy and own no resources. Vectors combine
 * component by component, while quaternions combine by multiplication and turn a vector when
 * multiplied with it.
 */
#pragma once
// The small math vocabulary the game sees: vectors, quaternions, Euler angles in degrees,
// interpolation and damping. Left-handed, y up, z forward; Euler order z, then x, then y.
#include <cmath>
#include <string>

namespace wy {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // The divisor is not checked: zero yields infinities or NaN, so callers test the length first.
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison of each component; use approx for computed values, which rarely match to the
  // last bit.
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root where only a comparison is needed: (3, 4, 0) gives 25, to be held
  // against a squared limit.
  constexpr float length_squared() const { return x * x + y * y + z * z; }
  // A vector of length 1e-6 or less gives the zero vector, which callers can test for.
  Vec3 normalized() const;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: cross(up, forward) is right, and swapping the two gives its negative.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0, 1]
Vec3 move_toward(Vec3 current, Vec3 target, float max_delta);
bool approx(Vec3 a, Vec3 b, float tolerance = 1e-4f);

struct Quat {
  // The default w of 1 makes a fresh Quat the identity rotation, not an all-zero value that
  // rotates nothing properly.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  // The right operand acts first: (a * b) * v equals a * (b * v) for unit quaternions.
  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;  // rotate a vector
  // q and -q turn vectors alike yet compare unequal here; approx treats them as the same.
  constexpr bool operator==(const Quat&) const = default;
  Quat inverse() const;
  Quat normalized() const;
  Vec3 euler_degrees() const;  // each component in [0, 360)
};
Quat euler(Vec3 degrees);  // z, then x, then y
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
Quat angle_axis(float degrees, Vec3 axis);
Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
float dot(Quat a, Quat b);
float angle_between(Quat a, Quat b);  // degrees
bool approx(Quat a, Quat b, float tolerance_degrees = 0.01f);

// Starts as opaque white, and three numbers give an opaque colour. Channels are stored as given,
// without clamping.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
};

float clamp(float v, float lo, float hi);
float clamp01(float v);
int clamp(int v, int lo, int hi);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float move_toward(float current, float target, float max_delta);
// Critically damped spring toward target; velocity is kept by the caller between calls.
float smooth_damp(float current, float target, float& velocity, float smooth_time,
                  float max_speed, float dt);
// Nearest whole number, halves to the even neighbour.
int round_to_int(float v);
// With both overloads present, an int argument is ambiguous and does not compile.
int round_to_int(double v);

struct Ray {
  Vec3 origin;
  // Keeps the argument of point_at a true distance: with a direction of length 2, point_at(3)
  // would land 6 away.
  Vec3 direction;  // unit length
  Vec3 point_at(float distance) const { return origin + direction * distance; }
};

std::string to_string(Vec3 v);
std::string to_string(Quat q);

}  // namespace wy
