/*
 * Drives a CharacterMover against a wall, the ground and a trigger zone. MoverScene builds the
 * world and steps it once before a test moves anything. Plain moves show in the walker's position
 * at once, while the falling and trigger tests pair each move with a world step.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {
struct MoverScene {
  World w{physics_world_settings()};
  SceneObject& ground = make_ground(w);
  SceneObject& wall = make_box(w, "wall", {3, 1, 0}, {1, 2, 10});  // near face at x = 2.5
  SceneObject& walker = w.create_object("_FPSPlayer");
  CharacterMover& mover = walker.add_component<CharacterMover>();
  MoverScene() {
    walker.set_position({0, 1.0f, 0});  // capsule of height 2 standing on the ground
    w.step();
  }
};
}  // namespace

TEST(Mover, StoppedByAWallAndSlidesAlongIt) {
  MoverScene s;
  int flags = 0;
  // Forty moves ask for 4 units, but the wall's face at 2.5 less the capsule's radius of 0.5 holds
  // the walker at 2.
  for (int i = 0; i < 40; ++i) {
    flags |= s.mover.move({0.1f, 0, 0});
    ASSERT_LT(s.walker.position().x, 2.0f + 1e-3f) << "step " << i;
  }
  EXPECT_NEAR(s.walker.position().x, 2.0f, 0.05f);
  EXPECT_TRUE(flags & move_sides);
  EXPECT_NEAR(s.walker.position().y, 1.0f, 1e-3f);
  // Pushing diagonally into the wall keeps the part along it.
  for (int i = 0; i < 20; ++i) s.mover.move({0.1f, 0, 0.1f});
  EXPECT_NEAR(s.walker.position().x, 2.0f, 0.05f);
  // Twenty moves of 0.1 along z add up to the full 2.0, so the blocked x part costs nothing.
  EXPECT_NEAR(s.walker.position().z, 2.0f, 0.05f);
}

TEST(Mover, FallsUnderGravityAndStandsOnTheGround) {
  MoverScene s;
  s.walker.set_position({-3, 4, 0});
  EXPECT_FALSE(s.mover.grounded());
  for (int i = 0; i < 120; ++i) {
    s.mover.simple_move({0, 0, 1});
    s.w.step();
  }
  EXPECT_TRUE(s.mover.grounded());
  EXPECT_NEAR(s.walker.position().y, 1.0f, 0.05f);
  EXPECT_GT(s.walker.position().z, 2.0f) << "walks while it falls and after landing";
  // It blocks bodies and rays like any collider.
  auto hit = physics(s.w).raycast({-3, 1, -5}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), &s.walker);
}

TEST(Mover, TriggerZonesSeeIt) {
  MoverScene s;
  std::vector<std::string> lines;
  // The zone spans x from 0.75 to 1.25, so the walker still overlaps it at x = 1.5 and enters just
  // once.
  SceneObject& sound = make_box(s.w, "TriggerSound", {1, 1, 0}, {0.5f, 2, 2});
  sound.get_component<BoxCollider>()->set_trigger(true);
  log_contacts(sound, lines, "sound");
  for (int i = 0; i < 15; ++i) {
    s.mover.move({0.1f, 0, 0});
    s.w.step();
  }
  EXPECT_EQ(count(lines, "sound:enter _FPSPlayer"), 1);
}
