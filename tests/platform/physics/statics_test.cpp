// Static colliders are written to the simulation when they move, and seen at once.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

using namespace wy;
using namespace wy::test;

// A static collider moved between steps, directly or through a parent, is where the next
// step's queries look.
TEST(Statics, MovedStaticColliderIsSeenByTheNextStep) {
  World w(physics_world_settings());
  SceneObject& holder = w.create_object("holder");
  SceneObject& wall = make_box(w, "wall", {0, 1, 5}, {4, 2, 0.2f}, &holder);
  SceneObject& post = make_box(w, "post", {10, 1, 0}, {0.3f, 2, 0.3f});
  w.run_frames(2);
  auto& pw = physics(w);
  struct Case { const char* what; std::function<void()> move; Vec3 from, dir; const char* hit; float distance; };
  const Case cases[] = {
      {"own transform", [&] { post.set_position({0, 1, 2}); }, {0, 1, 0}, {0, 0, 1}, "post", 1.85f},
      {"parent", [&] { post.set_position({10, 1, 0}); holder.set_position({0, 0, -8}); }, {0, 1, 0}, {0, 0, -1}, "wall", 2.9f},
      {"parent rotation", [&] { holder.set_position({}); holder.set_rotation(angle_axis(180, Vec3::up())); }, {0, 1, 0}, {0, 0, -1}, "wall", 4.9f},
      {"scale", [&] { holder.set_rotation({}); holder.set_position({}); wall.set_local_scale({1, 1, 10}); }, {0, 1, 0}, {0, 0, 1}, "wall", 4.0f},
  };
  for (const Case& c : cases) {
    c.move();
    w.step();
    auto hit = pw.raycast(c.from, c.dir, 20);
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->object()->name(), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 0.05f) << c.what;
  }
}
