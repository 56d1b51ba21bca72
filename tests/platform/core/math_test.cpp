/*
 * Checks the rounding, random numbers, rotations and smoothing that the platform's core offers,
 * against values worked out by hand or against properties that must hold for each draw or step.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/core/random.h"

using namespace wy;

TEST(Rounding, HalvesGoToEven) {
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and values beyond int stop at
  // its limits. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int.
  struct Case { double in; int out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {7.0, 7}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
  for (auto c : cases) EXPECT_EQ(round_to_int(c.in), c.out) << c.in;
  EXPECT_EQ(round_to_int(10.5f), 10);
}

TEST(Random, IntegerRangeExcludesMaxAndCoversMin) {
  Random r(42);
  bool saw_min = false;
  for (int i = 0; i < 20000; ++i) {
    int v = r.range(10000, 10005);
    ASSERT_GE(v, 10000);
    ASSERT_LT(v, 10005);
    saw_min |= v == 10000;
  }
  EXPECT_TRUE(saw_min);
  EXPECT_EQ(r.range(5, 5), 5);  // empty range
  // With no room between the bounds the first argument comes back, even when they are reversed.
  EXPECT_EQ(r.range(7, 3), 7);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(7);
  // Each starts at the opposite end so the draws pull it over; among 200000, about 20 should fall
  // within 1e-4 of either end.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = r.range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
  for (int i = 0; i < 1000; ++i) EXPECT_LE(r.inside_unit_sphere().length(), 1.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint64_t x = a.next_u64();
    EXPECT_EQ(x, b.next_u64());
    differs |= x != c.next_u64();
  }
  EXPECT_TRUE(differs);
}

TEST(Math, EulerOrderZThenXThenY) {
  // A 90 degree turn about y takes forward to right.
  EXPECT_TRUE(approx(euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
  // z is applied first: rotate right about z (to up), then about x by 90 (up -> back? no: y->z).
  Vec3 v = euler(90, 0, 90) * Vec3::right();
  // The other order would leave right alone under x and then turn it to (0, 1, 0), so this vector
  // tells the two apart.
  EXPECT_TRUE(approx(v, Vec3{0, 0, 1})) << to_string(v);
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{80, 200, 5}, Vec3{0, 359, 0}, Vec3{300, 45, 170}}) {
    Quat q = euler(e);
    // Rotations are compared, not angles, since different angles can mean the same turn, such as
    // 300 and -60.
    EXPECT_TRUE(approx(euler(q.euler_degrees()), q, 0.05f)) << to_string(e);
  }
}

TEST(Math, LookRotationAndSlerp) {
  Vec3 dir = Vec3{1, 0, 1}.normalized();
  EXPECT_TRUE(approx(look_rotation(dir) * Vec3::forward(), dir));
  EXPECT_TRUE(approx(look_rotation(Vec3::up()) * Vec3::forward(), Vec3::up()));
  Quat a = euler(0, 0, 0), b = euler(0, 90, 0);
  EXPECT_TRUE(approx(slerp(a, b, 0.5f), euler(0, 45, 0)));
  EXPECT_TRUE(approx(slerp(a, b, 2.0f), b));  // clamped
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
  float v = 0, vel = 0;
  // 600 frames are 10 s; vel carries the speed from one call to the next.
  for (int i = 0; i < 600; ++i) {
    v = smooth_damp(v, 10, vel, 0.3f, 1e9f, 1.0f / 60);
    ASSERT_LE(v, 10.0f);
  }
  EXPECT_NEAR(v, 10, 1e-3);
  // The speed limit holds.
  float w = 0, wv = 0;
  w = smooth_damp(w, 1000, wv, 0.1f, 5, 0.1f);
  EXPECT_LE(w, 5 * 0.1f + 1e-3f);
  EXPECT_EQ(move_toward(0.0f, 1.0f, 0.25f), 0.25f);
  EXPECT_EQ(move_toward(0.9f, 1.0f, 0.25f), 1.0f);
  EXPECT_EQ(clamp01(2.0f), 1.0f);
}
