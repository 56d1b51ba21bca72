// The owner's walking: joystick smoothing, speed, the move along the camera's heading, the
// animation values, run and walk by keys, jumps and the aim point, driven hook by hook.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "walker.h"

namespace game::test {
namespace {

constexpr float kTol = 1e-5f;

// From zero, one 1/60 s frame gives vertical 7/60 = 0.116667 and speed 6 x 3/60 = 0.3. The y
// parameter is 1.5 x 0.116667 = 0.175 and the velocity 0.3 x 0.116667 = 0.035. Yaw 90 points
// forward along +x, so all of it lands in v.x.
TEST(Walking, OneFrameAndOnePhysicsTickFromRest) {
  OfflineWalker p;
  p.rest();
  stick(p.w).set_values(0, 1);
  p.look(90, 0);
  const float old_vertical = p.body().velocity().y;
  // The order matters: on_tick smooths the stick and the speed, and on_physics_tick turns the
  // results into a velocity.
  p.c->on_tick();
  p.c->on_physics_tick();
  EXPECT_NEAR(p.c->vertical, 0.116667f, kTol);
  EXPECT_NEAR(p.c->horizontal, 0, kTol);
  EXPECT_NEAR(p.c->currentSpeed, 0.3f, kTol);
  EXPECT_NEAR(p.anim().get_float("y"), 0.175f, kTol);
  EXPECT_NEAR(p.anim().get_float("x"), 0, kTol);
  EXPECT_NEAR(p.anim().get_float("magnitude"), 0.116667f, kTol);
  const wy::Vec3 v = p.body().velocity();
  EXPECT_NEAR(v.x, 0.035f, kTol);
  // Walking replaces only the horizontal part of the velocity, so a fall or a jump carries on.
  EXPECT_FLOAT_EQ(v.y, old_vertical);
  EXPECT_NEAR(v.z, 0, kTol);
  EXPECT_TRUE(wy::approx(p.body().angular_velocity(), {}));
}

// A (1, 1) push has length 1.414, which uncut would give 8.49 at speed 6. The cut does not touch
// the x parameter, which still sees the full axis.
TEST(Walking, ADiagonalPushReachesTheRunningSpeedAndIsCutToIt) {
  OfflineWalker p;
  stick(p.w).set_values(1, 1);
  p.w.run_frames(600);
  EXPECT_NEAR(p.c->currentSpeed, 6.0f, 1e-3f);
  EXPECT_NEAR(p.anim().get_float("magnitude"), 1.0f, 1e-4f);
  const wy::Vec3 v = p.body().velocity();
  EXPECT_NEAR(std::hypot(v.x, v.z), 6.0f, 1e-2f);
  EXPECT_NEAR(p.anim().get_float("x"), 1.5f, 1e-3f);  // touch walks: 1.5 x axis
}

// At pitch 90 the camera's forward has no horizontal part, so the forward push adds nothing, while
// the right vector stays level and keeps its full share.
TEST(Walking, LookingStraightDownLeavesOnlyStrafing) {
  OfflineWalker p;
  p.rest();
  stick(p.w).set_values(1, 1);
  p.look(0, 90);
  p.c->on_tick();
  p.c->on_physics_tick();
  const wy::Vec3 v = p.body().velocity();
  EXPECT_NEAR(v.x, 0.035f, kTol);  // right x horizontal x speed
  EXPECT_NEAR(v.z, 0, kTol);
}

// The physics tick works from the smoothed values, not the stick, so the push has no effect until
// on_tick has run. The direction is still zero here, a length that cannot be divided by.
TEST(Walking, APhysicsTickBeforeAnyFrameTickMovesNothingAndWritesNoNaN) {
  OfflineWalker p;
  p.rest();
  stick(p.w).set_values(1, 1);
  p.c->on_physics_tick();
  EXPECT_EQ(p.anim().get_float("magnitude"), 0.0f);
  EXPECT_FALSE(std::isnan(p.anim().get_float("magnitude")));
  EXPECT_NEAR(p.body().velocity().x, 0, kTol);
  EXPECT_NEAR(p.body().velocity().z, 0, kTol);
}

TEST(Walking, ReleasingTheStickGlidesUnlessAFrameIsASeventhOfASecondOrLonger) {
  struct Row { double dt; float expected; };
  // On release the axis moves by 7 x dt: 1/60 leaves 0.883333, 1/7 lands on 0, and 0.25 would
  // overshoot to -0.75 if the step were not capped.
  for (const Row& r : {Row{1.0 / 60.0, 1.0f - 7.0f / 60.0f}, Row{1.0 / 7.0, 0.0f}, Row{0.25, 0.0f}}) {
    SCOPED_TRACE(r.dt);
    OfflineWalker p(r.dt);
    p.rest();
    p.c->horizontal = 1;
    p.c->on_tick();
    EXPECT_NEAR(p.c->horizontal, r.expected, kTol);
  }
}

TEST(Walking, WAndLeftShiftAloneRunTheBlendTowardOneAndAHalf) {
  using wy::KeyCode;
  struct Row { std::vector<KeyCode> keys; bool runs; };
  const std::vector<Row> rows{
      {{KeyCode::w, KeyCode::left_shift}, true},
      {{KeyCode::w, KeyCode::left_shift, KeyCode::a}, false},
      {{KeyCode::w, KeyCode::left_shift, KeyCode::s}, false},
      {{KeyCode::w, KeyCode::left_shift, KeyCode::d}, false},
      {{KeyCode::w}, false},
      {{KeyCode::left_shift}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keys.size());
    OfflineWalker p;
    for (KeyCode k : r.keys) p.w.get<wy::Input>().inject().key_down(k);
    p.rest();
    p.c->horizontal = 0.5f;  // the stick is at rest: it glides from here
    p.w.step();
    // One frame closes 3/60 of the gap from 1 to 1.5, so a run gives 1 + 0.5 x 0.05 = 1.025;
    // walking stays at 1.
    const float blend = r.runs ? 1.0f + 0.5f * (3.0f / 60.0f) : 1.0f;
    EXPECT_NEAR(p.c->animationInterpolation, blend, kTol);
    // Either way the speed heads for the running speed.
    EXPECT_NEAR(p.c->currentSpeed, 0.3f, kTol);
    // Read back after the step because the glide has already lowered it from 0.5. A run scales it
    // by the blend, a walk by the fixed 1.5.
    const float h = p.c->horizontal;
    EXPECT_NEAR(p.anim().get_float("x"), (r.runs ? blend : 1.5f) * h, kTol);
  }
}

TEST(Walking, SpaceOnlySetsTheTriggerWhileEveryJumpCallAddsAnImpulse) {
  OfflineWalker p;
  // Without gravity the vertical speed is the sum of the jumps alone: 3.5 / 70 = 0.05 a call, so
  // 0.1 after two and 0.15 after three.
  p.body().set_use_gravity(false);
  p.rest();
  p.w.get<wy::Input>().inject().key_down(wy::KeyCode::space);
  p.w.step();
  EXPECT_TRUE(p.anim().get_trigger("Jump"));
  EXPECT_NEAR(p.body().velocity().y, 0, kTol);
  // In the air, twice: no ground test.
  p.c->Jump();
  p.c->Jump();
  EXPECT_NEAR(p.body().velocity().y, 2 * 3.5f / 70.0f, 1e-4f);
  EXPECT_TRUE(p.c->call_method("Jump"));  // as a button binding reaches it
  EXPECT_NEAR(p.body().velocity().y, 3 * 3.5f / 70.0f, 1e-4f);
}

// The camera hangs under the body, so turning the body from 0 to 90 would carry the camera on to
// 180 unless on_tick restored its world rotation.
TEST(Walking, TheBodyTurnsToTheCameraYawAndTheCameraKeepsItsPose) {
  OfflineWalker p;
  p.look(90, 20);
  const wy::Quat before = p.c->mainCamera->rotation();
  const wy::Vec3 at = p.c->mainCamera->position();
  p.c->on_tick();
  EXPECT_NEAR(p.me->euler_angles().y, 90, 1e-3f);
  EXPECT_TRUE(wy::approx(p.c->mainCamera->rotation(), before));
  EXPECT_TRUE(wy::approx(p.c->mainCamera->position(), at));
}

TEST(Walking, TheAimPointSitsOnTheScreenCentreRayAtSevenTenths) {
  OfflineWalker p;
  p.w.get<wy::Input>().inject().screen_size(1921, 1081);  // halves are whole numbers
  p.w.step();
  p.look(30, -10);
  p.c->on_tick();
  // 960 and 540 are 1921 / 2 and 1081 / 2 in whole-number division. The ray can be taken after
  // on_tick because the tick leaves the camera's pose unchanged.
  const wy::Ray r = p.c->mainCamera->get_component<wy::Camera>()->screen_point_to_ray({960, 540, 0});
  EXPECT_TRUE(wy::approx(p.c->AimTarget->position(), r.origin + r.direction * 0.7f));
}

}  // namespace
}  // namespace game::test
