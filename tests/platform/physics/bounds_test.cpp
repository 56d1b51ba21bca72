// A collider's world box, valid right after it is added.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace wy;
using namespace wy::test;

TEST(ColliderBounds, ARotatedScaledMeshIsBoxedWhereItStandsTheMomentItIsAdded) {
  World w(physics_world_settings());
  // No step runs between building the objects and reading the box, so it has to come from the
  // transforms and vertices as they stand now.
  SceneObject& parent = w.create_object("Holder");
  parent.set_position({10, 0, 0});
  SceneObject& o = w.create_object("Part", &parent);
  o.set_local_position({0, 1, 0});
  o.set_local_scale({2, 1, 1});
  o.set_local_euler_angles({0, 90, 0});  // local x now points along world -z
  auto& mc = o.add_component<MeshCollider>();
  mc.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
  const Bounds b = mc.world_bounds();
  // The part's origin is (10, 1, 0). Vertex (1, 0, 0) scales to x = 2 and turns to z = -2; (0, 0,
  // 3) turns to x = 3, giving max x 13; (0, 2, 0) gives max y 3.
  EXPECT_TRUE(approx(b.min, Vec3{10, 1, -2}));
  EXPECT_TRUE(approx(b.max, Vec3{13, 3, 0}));
  EXPECT_TRUE(approx(b.centre(), Vec3{11.5f, 2, -1}));
}

TEST(ColliderBounds, PrimitivesIncludeTheirCentreAndAnUnusableShapeIsAPoint) {
  World w(physics_world_settings());
  SceneObject& o = w.create_object("Ball");
  o.set_position({1, 2, 3});
  auto& s = o.add_component<SphereCollider>();
  s.set_radius(0.5f);
  s.set_center({0, 1, 0});
  EXPECT_TRUE(approx(s.world_bounds().min, Vec3{0.5f, 2.5f, 2.5f}));
  EXPECT_TRUE(approx(s.world_bounds().max, Vec3{1.5f, 3.5f, 3.5f}));
  auto& c = w.create_object("Pill").add_component<CapsuleCollider>();
  c.set_radius(0.5f);
  c.set_height(3);
  c.set_direction(0);
  // The height of 3 includes the round caps, so the pill reaches 1.5 along x and its radius of 0.5
  // across.
  EXPECT_TRUE(approx(c.world_bounds().max, Vec3{1.5f, 0.5f, 0.5f}));
  SceneObject& e = w.create_object("Empty");
  e.set_position({4, 4, 4});
  auto& m = e.add_component<MeshCollider>();
  // Without vertices the box shrinks to the object's position.
  EXPECT_TRUE(approx(m.world_bounds().min, Vec3{4, 4, 4}));
  EXPECT_TRUE(approx(m.world_bounds().max, Vec3{4, 4, 4}));
}
