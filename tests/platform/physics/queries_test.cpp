/*
 * Checks what rays, line casts, sphere sweeps and overlap tests report about box colliders, and
 * which object a tap reaches. RayScene gives the query tests a fresh set of named boxes, and those
 * names serve as the expected answers. A table of RayCase rows covers the filtering rules; later
 * tests change the scene between queries to see which changes show without a step. The tap test
 * builds its own world and reads the result from a shared journal.
 */
#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "physics_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {

// Lanes along x, each a ray along +z from z = 0: one lane per rule of the interaction ray.
struct RayScene {
  World w{physics_world_settings()};
  RayScene() {
    // Boxes are centred on z, so a unit box at z = 3 shows its near face at 2.5.
    auto lane = [&](float x, const char* name, float z, Vec3 size = {1, 1, 1}) -> SceneObject& {
      return make_box(w, name, {x, 0, z}, size);
    };
    lane(0, "near", 3);
    lane(0, "far", 6);
    lane(1, "skipme", 3).set_layer(kIgnoreRaycastLayer);
    lane(1, "behind1", 6);
    lane(2, "zone", 3).get_component<BoxCollider>()->set_trigger(true);
    lane(2, "behind2", 6);
    // Size 2 makes this box span z from -1 to 1, which puts the lane's ray origin inside it.
    lane(3, "shell", 0, {2, 2, 2});
    lane(3, "behind3", 6);
    // Here only the collider is off while its object stays active; lane 5 switches off the whole
    // object instead.
    lane(4, "off", 3).get_component<BoxCollider>()->set_enabled(false);
    lane(4, "behind4", 6);
    lane(5, "hidden", 3).set_active(false);
    lane(5, "behind5", 6);
    lane(6, "far6", 3);
    // A body whose collider sits on a child: the hit names the child.
    SceneObject& car = w.create_object("car");
    car.set_position({7, 0, 6});
    car.set_tag("PVCAR");
    // Kinematic keeps the car from falling out of its lane when the world steps.
    add_body(car).set_kinematic(true);
    // The position is a world one, so the door stands at z = 3 although its parent is at 6. The
    // differing tags let a test tell the hit object from its body.
    make_box(w, "door", {7, 0, 3}, {1, 1, 1}, &car).set_tag("Mission1");
    w.step();
  }
};

// One raycast from (lane, 0, 0) along +z, and the name of the object it should hit.
struct RayCase {
  const char* what;
  float lane;
  float length;
  uint32_t mask;
  TriggerHits triggers;
  const char* expect;  // nullptr: no hit
};

}  // namespace

TEST(Queries, InteractionRayRules) {
  RayScene s;
  const std::vector<RayCase> cases = {
      {"nearest of two", 0, 10, kDefaultRaycastLayers, TriggerHits::use_settings, "near"},
      {"mask without the layer", 0, 10, 1u << 5, TriggerHits::use_settings, nullptr},
      {"layer 2 skipped by default", 1, 10, kDefaultRaycastLayers, TriggerHits::use_settings, "behind1"},
      {"layer 2 hit when asked", 1, 10, kAllLayers, TriggerHits::use_settings, "skipme"},
      {"triggers hit by default", 2, 10, kDefaultRaycastLayers, TriggerHits::use_settings, "zone"},
      {"triggers ignored when asked", 2, 10, kDefaultRaycastLayers, TriggerHits::ignore, "behind2"},
      {"start inside is not a hit", 3, 10, kDefaultRaycastLayers, TriggerHits::use_settings, "behind3"},
      {"disabled collider", 4, 10, kDefaultRaycastLayers, TriggerHits::use_settings, "behind4"},
      {"inactive object", 5, 10, kDefaultRaycastLayers, TriggerHits::use_settings, "behind5"},
      {"length 0 hits nothing", 6, 0, kDefaultRaycastLayers, TriggerHits::use_settings, nullptr},
      {"too short", 6, 2, kDefaultRaycastLayers, TriggerHits::use_settings, nullptr},
      {"negative length", 6, -4, kDefaultRaycastLayers, TriggerHits::use_settings, nullptr},
      {"child collider of a body", 7, 10, kDefaultRaycastLayers, TriggerHits::use_settings, "door"},
  };
  // The trace names the failing row. A missing hit ends the test at the assertion, before the
  // empty result could be dereferenced.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = physics(s.w).raycast({c.lane, 0, 0}, {0, 0, 1}, c.length, c.mask, c.triggers);
    if (!c.expect) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object()->name(), c.expect);
  }
  auto hit = physics(s.w).raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  // The distance runs to the near face, 3 - 0.5 = 2.5, and the normal points back towards the
  // origin of the ray.
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_TRUE(approx(hit->point, {0, 0, 2.5f}, 1e-3f));
  EXPECT_TRUE(approx(hit->normal, {0, 0, -1}, 1e-3f));
  auto door = physics(s.w).raycast({7, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(door);
  EXPECT_EQ(door->object()->tag(), "Mission1");
  ASSERT_TRUE(door->body());
  EXPECT_EQ(door->body()->object().tag(), "PVCAR");
}

TEST(Queries, ChangesBeforeTheNextStepAreSeen) {
  // The interaction ray runs in the frame tick, after claims and fits moved things about.
  RayScene s;
  auto& pw = physics(s.w);
  // No step separates these changes from the rays that follow, so active, enabled and trigger
  // flags must reach the queries directly.
  s.w.find("near")->set_active(false);
  EXPECT_EQ(pw.raycast({0, 0, 0}, {0, 0, 1}, 10)->object()->name(), "far");
  s.w.find("off", true)->get_component<BoxCollider>()->set_enabled(true);
  EXPECT_EQ(pw.raycast({4, 0, 0}, {0, 0, 1}, 10)->object()->name(), "off");
  s.w.find("zone")->get_component<BoxCollider>()->set_trigger(false);
  // Ignoring triggers is what proves the change: were the zone still a trigger, the ray would pass
  // on to "behind2".
  EXPECT_EQ(pw.raycast({2, 0, 0}, {0, 0, 1}, 10, kDefaultRaycastLayers, TriggerHits::ignore)->object()->name(),
            "zone");
  // Transforms moved after a query of this frame are picked up by the next frame's first
  // query, or at once through sync_transforms.
  SceneObject& moved = *s.w.find("far6");
  moved.set_position({6, 0, 1.5f});
  pw.sync_transforms();
  EXPECT_NEAR(pw.raycast({6, 0, 0}, {0, 0, 1}, 10)->distance, 1.0f, 1e-3f);
  moved.set_position({6, 0, 2.5f});
  s.w.step();
  EXPECT_NEAR(pw.raycast({6, 0, 0}, {0, 0, 1}, 10)->distance, 2.0f, 1e-3f);
  // A collider created after this frame's query is found with neither a step nor a sync.
  SceneObject& added = make_box(s.w, "added", {9, 0, 2}, {1, 1, 1});
  EXPECT_EQ(pw.raycast({9, 0, 0}, {0, 0, 1}, 10)->object(), &added);
}

TEST(Queries, LineCastCameraRayAndSweeps) {
  RayScene s;
  auto& pw = physics(s.w);
  auto line = pw.line_cast({0, 0, 0}, {0, 0, 4});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->object()->name(), "near");
  // This segment ends at z = 2, short of the face at 2.5; the next one has no length and hits
  // nothing either.
  EXPECT_FALSE(pw.line_cast({0, 0, 0}, {0, 0, 2}));
  EXPECT_FALSE(pw.line_cast({0, 0, 0}, {0, 0, 0}));
  // A camera's ray through a screen point arrives as a ray.
  Ray through_screen{{0, 5, 3}, Vec3{0, -1, 0}};
  auto cam = pw.raycast(through_screen, 100);
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->object()->name(), "near");
  EXPECT_NEAR(cam->distance, 4.5f, 1e-3f);

  // Hits are expected in order of distance, nearest first.
  auto all = pw.raycast_all({0, 0, -1}, {0, 0, 1}, 20);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object()->name(), "near");
  EXPECT_EQ(all[1].object()->name(), "far");

  // The sphere reaches down to x = 0.9 - 0.5 = 0.4 and so catches the edge of "near" at 0.5.
  // "skipme" lies straight ahead but its layer is left out by default.
  auto sweep = pw.sphere_cast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, 10);
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->object()->name(), "near") << "a sphere grazes what a ray beside it misses";
  // Both boxes have a face 1.0 away, at z = 3.5 and 5.5. The lane 1 boxes start at x = 0.5, about
  // 1.12 away, so the radius must stay between the two figures.
  auto around = pw.overlap_sphere({0, 0, 4.5f}, 1.05f);
  ASSERT_EQ(around.size(), 2u);
  EXPECT_EQ(around[0]->object().name(), "near");
  EXPECT_EQ(around[1]->object().name(), "far");
  // A body's own colliders can be left out (a wheel looking for the road under its car).
  QueryFilter f;
  f.ignore_body = s.w.find("car")->get_component<RigidBody>();
  EXPECT_FALSE(pw.raycast({7, 0, 0}, {0, 0, 1}, 10, f));
}

TEST(Queries, PointerPressOnAColliderCallsItsObjectsTapHook) {
  World w(physics_world_settings());
  std::vector<std::string> lines;
  SceneObject& device = make_box(w, "CameraDevice", {0, 0, 5}, {1, 1, 1});
  log_contacts(device, lines, "device");
  SceneObject& wall = make_box(w, "wall", {0, 0, 9}, {4, 4, 1});
  log_contacts(wall, lines, "wall");
  w.step();
  auto& router = w.get<TapRouter>();
  router.tap(Ray{{0, 0, 0}, {0, 0, 1}});
  router.tap(Ray{{0, 0, 0}, {0, 0, -1}});  // hits nothing
  // At x = 1.5 the ray passes the device, which ends at 0.5, and meets the wall, which reaches to
  // 2. The first tap lined up with both but counts only for the nearer.
  router.tap(Ray{{1.5f, 0, 0}, {0, 0, 1}});
  EXPECT_EQ(lines, (std::vector<std::string>{"device:tap", "wall:tap"}));
}
