/*
 * Implements the vector, quaternion and damping functions too long for the header. They are pure
 * functions, except that smooth_damp updates the caller's velocity. Angles come in and go out in
 * degrees and become radians just around the trigonometry, and near-zero lengths get a fixed
 * fallback instead of a division.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <limits>

namespace wy {

Vec3 Vec3::normalized() const {
  float len = length();
  return len > 1e-6f ? *this / len : Vec3{};
}

// The lower bound is applied last, so it wins if the bounds are crossed: clamp(5, 10, 0) gives 10.
float clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
int clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

// Steps by at most max_delta and lands exactly on the target: from 0 to 10 by 3 gives 3, 6, 9, 10.
// A negative max_delta moves away.
float move_toward(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_toward(Vec3 current, Vec3 target, float max_delta) {
  Vec3 d = target - current;
  float len = d.length();
  if (len <= max_delta || len < 1e-9f) return target;
  return current + d / len * max_delta;
}

bool approx(Vec3 a, Vec3 b, float tolerance) { return (a - b).length() <= tolerance; }

float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float dt) {
  if (dt <= 0) return current;
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * dt;
  // Approximates exp(-x) without calling exp: x = 1 gives 1 / 2.715, about 0.368.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original_target = target;
  float max_change = max_speed * smooth_time;
  // Limits the speed by shortening the gap. With max_speed 10 and smooth_time 0.5 the gap is at
  // most 5, so going from 0 to 20 aims at 5 for this step.
  change = clamp(change, -max_change, max_change);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the original target.
  if ((original_target - current > 0.0f) == (result > original_target)) {
    result = original_target;
    // The result was just set to the target, so this stores a velocity of 0.
    velocity = (result - original_target) / dt;
  }
  return result;
}

int round_to_int(double v) {
  double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
  // Out-of-range values saturate, since converting them to int would be undefined behaviour.
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}
int round_to_int(float v) { return round_to_int(static_cast<double>(v)); }

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates without building a matrix; the quaternion must have unit length. A quarter turn about y,
// (0, 0.707, 0, 0.707), takes (0, 0, 1) to t = (1.414, 0, 0) and then to (1, 0, 0).
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

// Dividing by the squared length makes this a true inverse even for a quaternion that is not
// normalized.
Quat Quat::inverse() const {
  float n = x * x + y * y + z * z + w * w;
  if (n < 1e-12f) return identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-12f) return identity();
  return {x / n, y / n, z / n, w / n};
}

Quat angle_axis(float degrees, Vec3 axis) {
  Vec3 a = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat euler(Vec3 d) {
  // Applied about z first, then x, then y (all in the parent frame).
  return angle_axis(d.y, Vec3::up()) * angle_axis(d.x, Vec3::right()) *
         angle_axis(d.z, Vec3::forward());
}

static float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Catches tiny negative noise: -0.00001 plus 360 rounds to 360 in a float and must read as 0.
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

Vec3 Quat::euler_degrees() const {
  Quat q = normalized();
  // Rotation matrix elements needed for the y-x-z decomposition.
  float m12 = 2 * (q.y * q.z - q.w * q.x);  // row 1 col 2
  // Rounding can push the value just past 1, where asin would return NaN.
  float sx = clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    ey = std::atan2(-m20, m00);
    // With x near 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y
    // carries both: euler(90, 30, 10) reads back as about (90, 20, 0).
    ez = 0;
  }
  return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.length_squared() < 1e-12f) return Quat::identity();
  Vec3 r = cross(up, f);
  if (r.length_squared() < 1e-12f) r = cross(Vec3::forward(), f);  // forward parallel to up
  r = r.normalized();
  // Up is rebuilt from f and r, so the caller's up need not be perpendicular to forward.
  Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is well away from zero, which keeps the divisor
  // s large. A half turn about y has diagonal (-1, 1, -1), takes the m11 branch with s = 4 and
  // gets y = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0) {
    // q and -q are the same rotation; flipping b takes the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations make sin(theta) almost 0, so a normalized straight blend replaces the
  // division.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

float angle_between(Quat a, Quat b) {
  // The absolute value makes q and -q zero degrees apart, and the cap at 1 keeps acos in range.
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

bool approx(Quat a, Quat b, float tolerance_degrees) {
  return angle_between(a, b) <= tolerance_degrees;
}

std::string to_string(Vec3 v) {
  char buf[96];
  // %g keeps six significant digits, so the text does not restore the exact floats.
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

std::string to_string(Quat q) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", q.x, q.y, q.z, q.w);
  return buf;
}

}  // namespace wy
