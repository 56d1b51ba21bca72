/*
 * Runs rigid bodies in small worlds and checks the poses and velocities that come out, from
 * falling and resting to forces, constraints, layers, reflected fields and repeatability. Each
 * test builds its own world, so nothing carries over between them. The usual path is to create an
 * object, give it a collider and then a body, step the world, and read the result from the object
 * or the body. The expected numbers rest on 50 steps making one second.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {

// One shape for the drop test: the function adds the collider, and the height is half the shape's
// extent because the origin sits at its centre.
struct RestCase {
  const char* name;
  std::function<void(SceneObject&)> shape;
  float rest_height;  // of the object's origin
};

// The eight corners of a cube with side 2h around the origin; 0.25 gives the same cube as the box
// case.
std::vector<Vec3> box_corners(float h) {
  std::vector<Vec3> v;
  for (float x : {-h, h})
    for (float y : {-h, h})
      for (float z : {-h, h}) v.push_back({x, y, z});
  return v;
}

}  // namespace

TEST(Bodies, DroppedBodyFallsAndComesToRestOnTheGround) {
  const std::vector<RestCase> cases = {
      {"box", [](SceneObject& o) { o.add_component<BoxCollider>().set_size({0.5f, 0.5f, 0.5f}); }, 0.25f},
      {"sphere", [](SceneObject& o) { o.add_component<SphereCollider>().set_radius(0.3f); }, 0.3f},
      {"mesh", [](SceneObject& o) {
         auto& m = o.add_component<MeshCollider>();
         // Only corner points are given, no triangles, and the mesh is marked convex. It has to
         // rest at the same height as the box.
         m.set_vertices(box_corners(0.25f));
         m.set_convex(true);
       }, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w(physics_world_settings());
    make_ground(w);
    SceneObject& part = w.create_object("part");
    part.set_position({0.3f, 3, -0.2f});
    // A turn about y leaves the bottom face level, so the rest height is unchanged.
    part.set_euler_angles({0, 30, 0});
    c.shape(part);
    RigidBody& body = add_body(part, 2);
    // Ten frames are 0.2 s, in which standard gravity gives about 2 m/s, so the bound of 1 has
    // slack.
    w.run_frames(10);
    EXPECT_LT(part.position().y, 3.0f);  // falling
    EXPECT_LT(body.velocity().y, -1.0f);
    w.run_frames(240);
    EXPECT_NEAR(part.position().y, c.rest_height, 0.02f);
    EXPECT_LT(body.velocity().length(), 0.05f);
    Vec3 rest = part.position();
    // Two more seconds catch a slow creep that the speed bound alone would miss: 0.05 m/s could
    // add up to 0.1 m.
    w.run_frames(100);
    EXPECT_LT(distance(part.position(), rest), 0.001f) << "creeps after coming to rest";
  }
}

// The local pose is compared exactly, without a tolerance, because the simulation must not write
// to a held part at all. Even a round trip through world space could change the last bits.
TEST(Bodies, FrozenOrKinematicBodyFollowsItsMovingParentExactly) {
  // A carried part hangs frozen from a hand anchor; a seated player is kinematic in a car.
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "frozen");
    World w(physics_world_settings());
    make_ground(w);
    SceneObject& player = w.create_object("player");
    SceneObject& anchor = w.create_object("hand", &player);
    anchor.set_local_position({0.3f, 1.4f, 0.5f});
    SceneObject& part = make_box(w, "part", {5, 0.25f, 5}, {0.4f, 0.4f, 0.4f});
    RigidBody& body = add_body(part);
    w.run_frames(5);
    if (kinematic) body.set_kinematic(true);
    else body.set_constraints(freeze_all);
    body.set_use_gravity(false);
    // Parenting comes first so that the later calls work against the anchor. The local angles then
    // replace the rotation just copied, leaving the part at the anchor with a half turn about y.
    part.set_parent(&anchor);
    part.set_position(anchor.position());
    part.set_rotation(anchor.rotation());
    part.set_local_euler_angles({0, 180, 0});
    const Vec3 local_pos = part.local_position();
    const Quat local_rot = part.local_rotation();
    for (int i = 0; i < 120; ++i) {
      // The player moves 0.05 m along x per step, or 2.5 m/s, while bobbing and turning 3 degrees,
      // so the parent's position and rotation both change under the part.
      player.set_position({i * 0.05f, 0.2f * std::sin(i * 0.1f), i * 0.02f});
      player.set_euler_angles({0, i * 3.0f, 0});
      w.step();
      ASSERT_EQ(part.local_position(), local_pos) << "frame " << i;
      ASSERT_EQ(part.local_rotation(), local_rot) << "frame " << i;
    }
    // A ray finds the carried part where it hangs now, not where it was picked up.
    auto hit = physics(w).raycast(anchor.position() + Vec3{0, 2, 0}, {0, -1, 0}, 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object(), &part);

    // Dropped: unparented with its world pose, physics back on; it falls from the hand.
    body.set_kinematic(false);
    body.set_constraints(constraints_none);
    body.set_use_gravity(true);
    Vec3 held = part.position();
    part.set_parent(nullptr, true);
    w.run_frames(2);
    EXPECT_LT(part.position().y, held.y);
    // Had the part kept the player's 2.5 m/s, two frames would have carried it 0.1 m, ten times
    // the tolerance.
    EXPECT_NEAR(part.position().x, held.x, 0.01f) << "released with the anchor's motion";
    w.run_frames(200);
    EXPECT_NEAR(part.position().y, 0.2f, 0.02f);
  }
}

// Gravity is off and nothing is in reach to touch, so the motion comes from the calls alone. The
// blocks zero the velocity before they push, which keeps their figures independent.
TEST(Bodies, VelocityForcesAndImpulses) {
  World w(physics_world_settings());
  SceneObject& o = w.create_object("o");
  o.add_component<SphereCollider>().set_radius(0.5f);
  RigidBody& b = add_body(o, 2);
  b.set_use_gravity(false);
  b.set_angular_drag(0);
  w.step();

  b.set_velocity({1, 0, 0});
  w.run_frames(50);
  EXPECT_NEAR(o.position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f);

  // An impulse changes momentum at once: 4 N s on 2 kg is 2 m/s.
  b.set_velocity({});
  b.add_force({0, 0, 4}, ForceMode::impulse);
  EXPECT_NEAR(b.velocity().z, 2.0f, 1e-5f);
  // A velocity change ignores the mass: 2 - 1 leaves 1 m/s, where an impulse of the same size
  // would leave 1.5.
  b.add_force({0, 0, -1}, ForceMode::velocity_change);
  EXPECT_NEAR(b.velocity().z, 1.0f, 1e-5f);

  // A continuous force acts over the step: 2 N on 2 kg for 1 s adds 1 m/s.
  b.set_velocity({});
  // The force lasts for one step and has to be added again before each. Every step of 0.02 s at 1
  // m/s² adds 0.02 m/s, and 50 of them make 1.
  for (int i = 0; i < 50; ++i) {
    b.add_force({0, 2, 0});
    w.step();
  }
  EXPECT_NEAR(b.velocity().y, 1.0f, 1e-3f);

  // Body frame: turned a quarter about y, its forward is world +x.
  b.set_velocity({});
  o.set_euler_angles({0, 90, 0});
  w.step();
  // 2 N s on 2 kg is 1 m/s. The step above runs after the object is turned and before the body's
  // frame is used.
  b.add_relative_force({0, 0, 2}, ForceMode::impulse);
  EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.velocity().z, 0.0f, 1e-4f);

  // An impulse off the centre also spins the body.
  b.set_velocity({});
  // The arm along x and the push along z give a torque about y. Only the size of the spin is
  // checked, not its sign.
  b.add_force_at_position({0, 0, 1}, o.position() + Vec3{1, 0, 0}, ForceMode::impulse);
  EXPECT_GT(b.angular_velocity().length(), 0.1f);
  b.set_angular_velocity({});
  EXPECT_EQ(b.angular_velocity(), Vec3{});
}

// Frozen axes have to hold against velocity set directly as well as against gravity and impulses.
// Unfrozen ones stay free, so x still covers 1 m in the 50 frames.
TEST(Bodies, ConstraintsHoldAxesInTheWorld) {
  World w(physics_world_settings());
  SceneObject& o = w.create_object("o");
  o.set_position({0, 5, 0});
  o.add_component<BoxCollider>();
  RigidBody& b = add_body(o);
  b.set_constraints(freeze_position_y | freeze_rotation_y);  // 36
  w.step();
  b.set_velocity({1, 3, 0});
  b.set_angular_velocity({0, 4, 0});
  w.run_frames(50);
  EXPECT_FLOAT_EQ(o.position().y, 5.0f) << "gravity and velocity leave its height alone";
  EXPECT_NEAR(o.position().x, 1.0f, 0.01f);
  EXPECT_TRUE(approx(o.rotation(), Quat{}, 0.01f));

  // Replaces the earlier mask, so height is free again and only rotation is held. The off-centre
  // push would otherwise spin the box about y.
  b.set_constraints(freeze_rotation);
  w.step();
  b.add_force_at_position({0, 0, 5}, o.position() + Vec3{1, 0, 0}, ForceMode::impulse);
  w.run_frames(10);
  EXPECT_TRUE(approx(o.rotation(), Quat{}, 0.01f));
}

TEST(Bodies, RemovingTheBodyLeavesAStillCollider) {
  World w(physics_world_settings());
  make_ground(w);
  SceneObject& o = make_box(w, "crate", {0, 4, 0}, {1, 1, 1});
  RigidBody& b = add_body(o);
  // After 0.4 s the crate is still in mid-air, so the body is removed while it is moving.
  w.run_frames(20);
  w.destroy(b);
  w.step();
  Vec3 p = o.position();
  w.run_frames(30);
  EXPECT_EQ(o.position(), p) << "no body, no motion";
  EXPECT_EQ(o.get_component<RigidBody>(), nullptr);
  // The ray is long enough to reach the ground too, so hitting the crate first shows that its
  // collider is still there.
  auto hit = physics(w).raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), &o) << "its collider still stands where the body left it";
  EXPECT_EQ(hit->body(), nullptr);
  EXPECT_EQ(physics(w).body_count(), 0u);
}

TEST(Bodies, LayerMatrixFromSceneDataLetsLayersPassThrough) {
  register_physics_types();
  World w(physics_world_settings());
  auto& settings = w.create_object("physics").add_component<PhysicsSettings>();
  // Layer 8 does not collide with layer 0 (the ground); everything else does.
  std::vector<int> masks(32, -1);
  // Each mask has one bit per layer. ~1 clears bit 0 and keeps the rest, so layer 8 still meets
  // layer 3. Layer 0's own mask keeps its bit for layer 8: clearing one side is enough to part the
  // two.
  masks[8] = ~1;
  const FieldInfo* f = settings.type().field("layer_collision_masks");
  ASSERT_TRUE(f);
  ValueList list;
  for (int m : masks) list.push_back(m);
  ASSERT_TRUE(f->set(settings, list));
  make_ground(w);
  SceneObject& ghost = make_box(w, "ghost", {-2, 1, 0}, {0.5f, 0.5f, 0.5f});
  ghost.set_layer(8);
  add_body(ghost);
  SceneObject& solid = make_box(w, "solid", {2, 1, 0}, {0.5f, 0.5f, 0.5f});
  add_body(solid);
  w.run_frames(100);
  // The ghost starts at 1, and resting on the ground would leave it near 0.25, so a height below
  // -2 means it fell through.
  EXPECT_LT(ghost.position().y, -2.0f);
  EXPECT_NEAR(solid.position().y, 0.25f, 0.02f);
  EXPECT_FALSE(physics(w).layers_collide(8, 0));
  EXPECT_TRUE(physics(w).layers_collide(8, 3));
}

// Sets the components up by type and field name, as scene data does, then clones the object. The
// source stays inactive, so the values are all in place before the copy is switched on and
// simulated.
TEST(Bodies, FieldsComeFromSceneDataAndClones) {
  register_physics_types();
  World w(physics_world_settings());
  make_ground(w);
  SceneObject& src = w.create_object("wheel");
  src.set_active(false);
  src.set_position({0, 2, 0});
  const TypeInfo* box_t = TypeRegistry::instance().find("BoxCollider");
  const TypeInfo* body_t = TypeRegistry::instance().find("RigidBody");
  ASSERT_TRUE(box_t && body_t);
  Component& box = src.add_component(*box_t);
  ASSERT_TRUE(box_t->field("size")->set(box, Vec3{0.6f, 0.6f, 0.6f}));
  Component& body = src.add_component(*body_t);
  ASSERT_TRUE(body_t->field("mass")->set(body, 20.0f));
  ASSERT_TRUE(body_t->field("velocity")->set(body, Vec3{1, 0, 0}));
  ASSERT_TRUE(body_t->field("constraints")->set(body, int(freeze_rotation)));

  SceneObject& copy = w.clone(src);
  copy.set_active(true);
  auto* cb = copy.get_component<RigidBody>();
  ASSERT_TRUE(cb);
  EXPECT_EQ(cb->mass(), 20.0f);
  EXPECT_EQ(cb->constraints(), int(freeze_rotation));
  w.run_frames(10);
  // 1 m/s for ten frames is 0.2 m, twice the bound.
  EXPECT_GT(copy.position().x, 0.1f) << "starts with the scene's velocity";
  w.run_frames(150);
  EXPECT_NEAR(copy.position().y, 0.3f, 0.02f);
  // Reflection reads the simulated velocity, and a write through it reaches the body.
  EXPECT_EQ(std::get<Vec3>(body_t->field("velocity")->get(*cb)), cb->velocity());
  ASSERT_TRUE(body_t->field("velocity")->set(*cb, Vec3{0, 5, 0}));
  w.step();
  // One frame at 5 m/s lifts the box by about 0.1 m from its rest height of 0.3, well clear of the
  // 0.02 tolerance on that height.
  EXPECT_GT(copy.position().y, 0.35f);
}

// Bad values are reported with the component, the object's path and the field, and the world keeps
// running. The size of -1 acts as 1, which puts the rest height at 0.5.
TEST(Bodies, BadSceneValuesAreLoggedAndSimulatedSafely) {
  World w(physics_world_settings());
  make_ground(w);
  SceneObject& o = make_box(w, "bad", {0, 2, 0}, {-1, 1, 1});
  RigidBody& b = add_body(o, -5);
  SceneObject& n = w.create_object("nan");
  n.add_component<SphereCollider>().set_radius(std::nanf(""));
  w.run_frames(150);
  EXPECT_TRUE(w.log().contains("BoxCollider at /bad: size"));
  EXPECT_TRUE(w.log().contains("SphereCollider at /nan: radius"));
  EXPECT_NEAR(o.position().y, 0.5f, 0.02f) << "negative side taken by magnitude, mass as 1";
  // Leaves room for the getter to go on reporting the -5 that was set, even though the simulation
  // uses 1.
  EXPECT_GT(b.mass(), -6.0f);
  EXPECT_EQ(w.hook_errors(), 0u);
}

// Two fresh worlds run the same scene and the positions must match exactly, with no tolerance. The
// boxes start shifted and tilted so that they knock into each other, which lets a small
// difference, such as a changed contact order, grow until it shows.
TEST(Bodies, SameInputsGiveTheSameResults) {
  auto run = [] {
    World w(physics_world_settings());
    make_ground(w);
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 8; ++i) {
      SceneObject& o = make_box(w, "b" + std::to_string(i), {0.1f * i, 1.0f + i * 0.6f, 0.05f * i},
                                {0.5f, 0.5f, 0.5f});
      o.set_euler_angles({i * 7.0f, i * 11.0f, 0});
      add_body(o);
      boxes.push_back(&o);
    }
    w.run_frames(150);
    std::vector<Vec3> out;
    for (auto* b : boxes) out.push_back(b->position());
    return out;
  };
  EXPECT_EQ(run(), run());
}
