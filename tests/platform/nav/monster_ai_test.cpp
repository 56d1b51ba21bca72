// The monster templates' behaviour: heading for the nearest player in reach, else wandering,
// and the motion it leaves in the animator for its state stream.
#include "platform/animation/animator.h"
#include "platform/nav/monster_ai.h"
#include "tests/platform/nav/nav_fixture.h"

namespace wy::test {
namespace {

struct Monsters : NavYard {
  MonsterAi* ai = nullptr;
  NavAgent* agent = nullptr;
  Animator* anim = nullptr;
  explicit Monsters(Vec3 at = {-15, 0, -20}) {
    SceneObject& o = w.create_object("Zombie");
    o.set_position(at);
    agent = &o.add_component<NavAgent>();
    agent->speed = 2;
    anim = &o.add_component<Animator>();
    ai = &o.add_component<MonsterAi>();
  }
  SceneObject& player(Vec3 at) {
    SceneObject& p = w.create_object("Player");
    p.set_tag("Player");
    p.set_position(at);
    return p;
  }
  float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST(MonsterAi, HeadsForTheNearestPlayerInReachAndFollowsHimEveryHalfSecond) {
  Monsters m;
  m.player({15, 0, -20});             // 30 away: in reach
  SceneObject& near = m.player({-15, 0, -5});  // 15 away: the nearest
  m.w.step();
  EXPECT_LT(m.flat(m.agent->destination(), near.position()), 0.01f);
  near.set_position({-20, 0, 0});
  const int half_second = static_cast<int>(std::lround(0.5 / m.w.dt()));
  m.w.run_frames(half_second - 1);  // the old destination still
  EXPECT_LT(m.flat(m.agent->destination(), {-15, 0, -5}), 0.01f);
  m.w.step();
  EXPECT_LT(m.flat(m.agent->destination(), {-20, 0, 0}), 0.01f);
  // Writes its motion for the animation and the stream; it never stops at the player.
  m.w.run_frames(10);
  EXPECT_NEAR(m.anim->get_float("Speed"), 2, 0.01f);
  EXPECT_TRUE(m.anim->has_parameter("AngularSpeed"));
  EXPECT_TRUE(m.anim->has_parameter("Direction"));
  EXPECT_TRUE(m.anim->has_parameter("Turn Left"));
  EXPECT_TRUE(m.anim->has_parameter("Turn Right"));
}

TEST(MonsterAi, WandersWithinTenWhenNobodyIsInReach) {
  Monsters m;
  m.player({20, 0, 20});  // 55 away
  const Vec3 start = m.ai->object().position();
  m.w.step();
  const int half_second = static_cast<int>(std::lround(0.5 / m.w.dt()));
  for (int k = 0; k < 6; ++k) {
    m.w.run_frames(half_second);
    EXPECT_TRUE(m.agent->has_path() || m.agent->remaining_distance() == 0);
    EXPECT_LE(m.flat(m.agent->destination(), start), 10.0f + 0.5f * 2 * (k + 1)) << k;
    EXPECT_FALSE(NavYard::inside_box(m.agent->destination()));
  }
  EXPECT_GT(m.flat(m.ai->object().position(), start), 0.1f);
}

TEST(MonsterAi, TurningShowsInAngularSpeedAndTurnFlags) {
  Monsters m({-15, 0, -20});
  m.agent->turnSpeed = 90;
  m.ai->object().set_rotation(euler(0, 0, 0));  // facing +z
  m.player({0, 0, -20});                          // to the right (+x)
  m.w.run_frames(3);
  EXPECT_GT(m.anim->get_float("AngularSpeed"), 10);
  EXPECT_TRUE(m.anim->get_bool("Turn Right"));
  EXPECT_FALSE(m.anim->get_bool("Turn Left"));
  EXPECT_GT(m.anim->get_float("Direction"), 0);
}

}  // namespace
}  // namespace wy::test
