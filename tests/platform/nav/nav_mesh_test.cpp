/*
 * Checks which colliders shape the nav mesh and what paths and nearest points come out of it. The
 * mesh is built by a world step, by an explicit rebuild or by the first query, while reading the
 * stats leaves it unbuilt. Tests that add colliders or change settings do so before that build.
 * Expected distances follow from the yard's sizes and the agent radius, with some slack.
 */
#include "tests/platform/nav/nav_fixture.h"

namespace wy::test {
namespace {

TEST(NavMesh, BuildsBeforeTheFirstTicksAndPathRoundsTheBoxByTheAgentRadius) {
  NavYard y;
  EXPECT_EQ(y.mesh().stats().polygons, 0);
  y.w.step();  // stats() does not build: the frame did, before its ticks
  EXPECT_GT(y.mesh().stats().polygons, 0);
  EXPECT_EQ(y.mesh().stats().solid_boxes, 2);
  ASSERT_TRUE(y.mesh().available());
  NavPath p = y.mesh().find_path({-10, 0, 0}, {10, 0, 0});
  ASSERT_GE(p.corners.size(), 3u);
  EXPECT_TRUE(p.complete);
  EXPECT_NEAR(p.corners.front().x, -10, 0.01f);
  EXPECT_NEAR(p.corners.back().x, 10, 0.01f);
  float widest = 0;
  for (Vec3 c : p.corners) {
    EXPECT_FALSE(NavYard::inside_box(c)) << to_string(c);
    widest = std::max(widest, std::abs(c.z));
    // Corners keep the agent's radius from the box's sides.
    if (std::abs(c.z) < 10) {
      // Just 0.6 of the radius is demanded, to leave slack: with a radius of 0.5, a corner beside
      // the box must lie beyond x 5.3.
      EXPECT_GT(std::abs(c.x), 5 + y.radius() * 0.6f) << to_string(c);
    }
  }
  EXPECT_NEAR(widest, 10 + y.radius(), 0.35f);
  // The expected length is about 34.7 against 20 for the straight line, so a path through the box
  // cannot pass.
  EXPECT_NEAR(p.length(), 2 * std::hypot(5.5f, 10.5f) + 11, 1.5f);
}

TEST(NavMesh, PointsSampledInsideTheBoxLandOutsideIt) {
  NavYard y;
  struct Case { Vec3 point; float radius; } cases[] = {
      {{0, 0.5f, 0}, 5}, {{4.5f, 0.5f, 0}, 3}, {{0, 0.2f, 9.5f}, 3}, {{-4, 1.0f, -9}, 4}};
  for (const Case& c : cases) {
    // No frame has run, so the first query has to build the mesh itself. From the box's centre the
    // roof is 2.5 up and the nearest side 5 away, so a point on the roof is a valid answer.
    NavPoint p = y.mesh().nearest_point(c.point, c.radius);
    EXPECT_TRUE(p.found) << to_string(c.point);
    EXPECT_FALSE(NavYard::inside_box(p.point)) << to_string(c.point) << " -> " << to_string(p.point);
  }
  // A miss hands back the point it was asked about, so a caller has to look at found and not at
  // the position.
  NavPoint far = y.mesh().nearest_point({0, 40, 0}, 5);
  EXPECT_FALSE(far.found);
  EXPECT_TRUE(approx(far.point, {0, 40, 0}));
}

TEST(NavMesh, AWalledOffIslandGivesAPartialPathToTheNearestReachablePoint) {
  NavYard y;
  nav_box(y.w, "north", {19, 1.5f, -13}, {10, 3, 0.5f});
  nav_box(y.w, "south", {19, 1.5f, -23}, {10, 3, 0.5f});
  nav_box(y.w, "west", {14, 1.5f, -18}, {0.5f, 3, 10});
  nav_box(y.w, "east", {24, 1.5f, -18}, {0.5f, 3, 10});
  Vec3 target{19, 0, -18};
  NavPath p = y.mesh().find_path({-10, 0, -18}, target);
  ASSERT_FALSE(p.empty());
  EXPECT_FALSE(p.complete);
  Vec3 end = p.corners.back();
  bool in_ring = end.x > 14 && end.x < 24 && end.z > -23 && end.z < -13;
  EXPECT_FALSE(in_ring) << to_string(end);
  // The walls stand 5 from the target. Half their thickness, 0.25, and a radius of 0.5 put the
  // nearest ground outside at about 5.75, between the two limits.
  EXPECT_GT(distance(end, target), 5);
  EXPECT_LT(distance(end, target), 7);  // the nearest reachable ground, not the start
  // A start off the mesh has no path at all.
  EXPECT_TRUE(y.mesh().find_path({0, 20, 0}, {10, 0, 0}).empty());
}

TEST(NavMesh, OnlyStaticEnabledSolidCollidersOnIncludedLayersShapeTheMesh) {
  struct Case {
    const char* what;
    bool blocks;
    void (*setup)(SceneObject&, NavSettings&);
  } cases[] = {
      {"plain", true, [](SceneObject&, NavSettings&) {}},
      {"kinematic body", true, [](SceneObject& o, NavSettings&) { o.add_component<RigidBody>().set_kinematic(true); }},
      {"trigger", false, [](SceneObject& o, NavSettings&) { o.get_component<BoxCollider>()->set_trigger(true); }},
      {"disabled", false, [](SceneObject& o, NavSettings&) { o.get_component<BoxCollider>()->set_enabled(false); }},
      {"inactive", false, [](SceneObject& o, NavSettings&) { o.set_active(false); }},
      {"dynamic body", false, [](SceneObject& o, NavSettings&) { o.add_component<RigidBody>(); }},
      {"excluded layer", false, [](SceneObject& o, NavSettings& s) { o.set_layer(5); s.layers = ~(1 << 5); }},
  };
  for (const Case& c : cases) {
    NavYard y;
    // The wall spans z -23 to -11, right across the straight line at z -17 that the path below
    // would otherwise take.
    SceneObject& wall = nav_box(y.w, "wall", {0, 1.5f, -17}, {1, 3, 12});
    c.setup(wall, *y.settings);
    ASSERT_TRUE(y.mesh().rebuild()) << c.what;
    NavPath p = y.mesh().find_path({-8, 0, -17}, {8, 0, -17});
    ASSERT_FALSE(p.empty()) << c.what;
    // A clear way is a straight path of two corners, the start and the end; more corners mean it
    // bends round the wall.
    EXPECT_EQ(p.corners.size() > 2, c.blocks) << c.what << ": " << p.corners.size() << " corners";
  }
}

TEST(NavMesh, SettingsOutOfRangeAreNamedAndReplacedByTheDefault) {
  struct Case { const char* field; void (*set)(NavSettings&); } cases[] = {
      {"cell_size", [](NavSettings& s) { s.cell_size = 0; }},
      {"cell_height", [](NavSettings& s) { s.cell_height = -1; }},
      {"agent_height", [](NavSettings& s) { s.agent_height = 0; }},
      {"agent_radius", [](NavSettings& s) { s.agent_radius = -0.5f; }},
      {"agent_slope", [](NavSettings& s) { s.agent_slope = 120; }},
  };
  for (const Case& c : cases) {
    // A fresh yard starts with an empty log and the other settings at their defaults, so the one
    // warning counted belongs to this field.
    NavYard y;
    c.set(*y.settings);
    EXPECT_TRUE(y.mesh().rebuild()) << c.field;
    EXPECT_EQ(y.warnings(std::string(c.field) + " "), 1) << c.field;
    EXPECT_EQ(y.mesh().find_path({-10, 0, 0}, {10, 0, 0}).complete, true) << c.field;
  }
  // A grid too fine for the scene is refused with the reason, not allocated.
  NavYard fine;
  // 50 units at 0.01 are 5000 cells a side, 25 million for the ground.
  fine.settings->cell_size = 0.01f;
  EXPECT_FALSE(fine.mesh().rebuild());
  EXPECT_EQ(fine.warnings("too large: raise cell_size"), 1);
  EXPECT_TRUE(fine.mesh().find_path({-10, 0, 0}, {10, 0, 0}).empty());
}

TEST(NavMesh, WithoutSettingsThereIsNoMeshAndNoPath) {
  NavYard y(false);
  y.w.step();
  EXPECT_FALSE(y.mesh().available());
  EXPECT_TRUE(y.mesh().find_path({-10, 0, -15}, {10, 0, -15}).empty());
  EXPECT_FALSE(y.mesh().nearest_point({0, 0, -15}, 2).found);
}

}  // namespace
}  // namespace wy::test
