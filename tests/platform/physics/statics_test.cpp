// Static colliders: many overlapping ones step cheaply, and moved ones are seen at once.
#include <gtest/gtest.h>

#include <chrono>

#include "physics_fixture.h"

using namespace wy;
using namespace wy::test;

// Static-static pairs never reach the narrow phase: a heap of overlapping boxes is no harder
// to step than a spread one. The bound is loose; the benchmark holds the figure.
TEST(Statics, TenThousandOverlappingBoxesStepQuickly) {
  World w(physics_world_settings());
  for (int i = 0; i < 10000; ++i)
    make_box(w, "b" + std::to_string(i), {0.001f * static_cast<float>(i % 100), 0, 0.001f * static_cast<float>(i / 100)},
             {2, 2, 2});
  SceneObject& ball = w.create_object("ball");
  ball.set_position({0, 3, 0});
  ball.add_component<SphereCollider>().set_radius(0.5f);
  add_body(ball);
  const auto t0 = std::chrono::steady_clock::now();
  w.run_frames(3);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(physics(w).collider_count(), 10001u);
  w.run_frames(60);
  EXPECT_GT(ball.position().y, 1.4f);  // it lands on the heap, not through it
  EXPECT_LT(ball.position().y, 2.6f);
}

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
