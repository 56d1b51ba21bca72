/*
 * Walks agents through the yard frame by frame and compares their position, velocity and remaining
 * distance with values worked out by hand. A test sets a destination, which finds the path at
 * once, and then steps the world, which moves the agent along it. Loops that wait for an arrival
 * have a frame limit, so an agent that never gets there fails an expectation instead of hanging
 * the run.
 */
#include "tests/platform/nav/nav_fixture.h"

namespace wy::test {
namespace {

NavAgent& make_agent(World& w, Vec3 at, float speed) {
  SceneObject& o = w.create_object("agent");
  o.set_position(at);
  auto& a = o.add_component<NavAgent>();
  a.speed = speed;
  return a;
}

TEST(NavAgent, CoversAStraightTwentyAtSpeedTwoInTenSecondsFacingTravel) {
  NavYard y;
  NavAgent& a = make_agent(y.w, {-10, 0, -15}, 2);
  a.turnSpeed = 720;
  ASSERT_TRUE(a.set_destination({10, 0, -15}));
  EXPECT_FALSE(a.path_pending());
  EXPECT_TRUE(a.has_path());
  EXPECT_NEAR(a.remaining_distance(), 20, 0.05f);
  int frames = 0;
  while (a.has_path() && frames < 2000) {
    y.w.step();
    ++frames;
    if (frames == 30) {
      EXPECT_NEAR(a.velocity().length(), 2, 1e-3f);
      EXPECT_GT(a.object().forward().x, 0.99f);  // turned toward +x
    }
  }
  float dt = y.w.dt();
  // 20 units at speed 2 take 10 seconds. One frame of error is allowed because arrival is noticed
  // at a whole frame, and the extra hundredth absorbs float rounding.
  EXPECT_NEAR(frames * dt, 10.0f, dt * 1.01f);
  Vec3 end = a.object().position();
  EXPECT_NEAR(end.x, 10, 0.05f);
  EXPECT_NEAR(end.z, -15, 0.05f);
  EXPECT_NEAR(end.y, 0, 0.2f);  // on the mesh surface, within a cell's height
  EXPECT_EQ(a.remaining_distance(), 0);
  y.w.step();
  EXPECT_TRUE(approx(a.velocity(), {}));
}

TEST(NavAgent, FollowsTheSurfaceUpARampNotTheLineBetweenCorners) {
  NavYard y;
  SceneObject& ramp = nav_box(y.w, "ramp", {0, 0, -17}, {12, 1, 6});
  ramp.set_rotation(euler(0, 0, 8));
  // Height of the ramp's tilted top at x. The middle of that face lies at (-0.5 sin, 0.5 cos) from
  // the box centre and the surface climbs by the tangent from there; 0.1396 is 8 degrees in
  // radians. It gives about 0.50 at x 0 and 0.93 at x 3.
  auto top = [](float x) { return 0.5f * std::cos(0.1396f) + std::tan(0.1396f) * (x + 0.5f * std::sin(0.1396f)); };
  NavAgent& a = make_agent(y.w, {-8, 0, -17}, 2);
  ASSERT_TRUE(a.set_destination({3, top(3), -17}));
  bool checked = false;
  for (int i = 0; i < 600 && a.has_path(); ++i) {
    y.w.step();
    Vec3 p = a.object().position();
    // Halfway up: the straight line between the two corners runs 0.2 above the ramp.
    if (!checked && p.x >= 0) {
      // The straight line from (-8, 0) to (3, 0.93) passes x 0 at about 0.67 while the ramp is at
      // 0.50, so a tolerance of 0.12 tells the two apart.
      EXPECT_NEAR(p.y, top(p.x), 0.12f) << to_string(p);
      checked = true;
    }
  }
  // Without this, an agent that never got to x 0 would skip the height check unnoticed.
  EXPECT_TRUE(checked);
  EXPECT_NEAR(a.object().position().y, top(3), 0.12f);
}

TEST(NavAgent, StopsAndResumesItsPath) {
  NavYard y;
  NavAgent& a = make_agent(y.w, {-10, 0, -15}, 2);
  ASSERT_TRUE(a.set_destination({10, 0, -15}));
  y.w.run_frames(60);
  Vec3 held = a.object().position();
  // Proves the agent was under way before the stop; otherwise standing still afterwards would show
  // nothing.
  EXPECT_GT(held.x, -9);
  a.set_is_stopped(true);
  y.w.run_frames(60);
  EXPECT_TRUE(approx(a.object().position(), held));
  EXPECT_TRUE(approx(a.velocity(), {}));
  EXPECT_TRUE(a.has_path());
  a.set_is_stopped(false);
  y.w.run_frames(60);
  EXPECT_GT(a.object().position().x, held.x + 1.5f);
}

TEST(NavAgent, StopsShortByTheStoppingDistanceAndAroundTheBox) {
  NavYard y;
  NavAgent& a = make_agent(y.w, {-10, 0, 0}, 5);
  a.stoppingDistance = 1;
  ASSERT_TRUE(a.set_destination({10, 0, 0}));
  EXPECT_TRUE(a.path_complete());
  for (int i = 0; i < 600; ++i) {
    y.w.step();
    ASSERT_FALSE(NavYard::inside_box(a.object().position())) << i;
  }
  EXPECT_NEAR(a.remaining_distance(), 1, 0.1f);
  EXPECT_NEAR(distance(a.object().position(), {10, 0, 0}), 1, 0.1f);
}

TEST(NavAgent, UnreachableOrOffMeshTargetsAndPlacing) {
  NavYard y;
  NavAgent& a = make_agent(y.w, {-10, 0.3f, -15}, 2);
  EXPECT_TRUE(a.place());
  EXPECT_NEAR(a.object().position().y, 0, 0.15f);
  EXPECT_FALSE(a.set_destination({0, 30, 0}));  // nowhere near the mesh
  EXPECT_FALSE(a.has_path());
  EXPECT_EQ(a.remaining_distance(), 0);
  EXPECT_TRUE(a.place({0, 0.5f, 0}));            // inside the box: lands outside it
  EXPECT_FALSE(NavYard::inside_box(a.object().position()));
}

TEST(NavAgent, WithoutANavMeshHasNoPathAndWarnsOnce) {
  NavYard y(false);
  NavAgent& a = make_agent(y.w, {-10, 0, -15}, 2);
  NavAgent& b = make_agent(y.w, {-10, 0, -12}, 2);
  // Six refused calls from two agents must leave two warnings, so repeats are held back per agent.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(a.set_destination({10, 0, -15}));
    EXPECT_FALSE(b.set_destination({10, 0, -12}));
    y.w.step();
  }
  EXPECT_FALSE(a.has_path());
  EXPECT_TRUE(approx(a.object().position(), {-10, 0, -15}));
  EXPECT_EQ(y.warnings("no nav mesh"), 2);  // one per agent
}

}  // namespace
}  // namespace wy::test
