// The monster templates' behaviour: heading for the nearest player in reach, else wandering,
// and the motion it leaves in the animator for its state stream.
#include "platform/animation/animator.h"
#include "platform/core/resources.h"
#include "platform/nav/monster_ai.h"
#include "platform/net/network_view.h"
#include "platform/net/testing/room_harness.h"
#include "tests/platform/nav/nav_fixture.h"

namespace wy::test {
namespace {

// Puts one monster in the yard with its agent, animator and AI on the same object, and keeps
// pointers to the three so a test can read what the AI decided.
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
  // Height is left out because a destination sits on the mesh surface, which may differ a little
  // from the y of the player it was taken from.
  float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST(MonsterAi, HeadsForTheNearestPlayerInReachAndFollowsHimEveryHalfSecond) {
  Monsters m;
  m.player({15, 0, -20});             // 30 away: in reach
  SceneObject& near = m.player({-15, 0, -5});  // 15 away: the nearest
  m.w.step();
  EXPECT_LT(m.flat(m.agent->destination(), near.position()), 0.01f);
  // The move keeps him the nearest, about 20 from the monster against 30 for the other player, so
  // the target stays the same and just its position changes.
  near.set_position({-20, 0, 0});
  const int half_second = static_cast<int>(std::lround(0.5 / m.w.dt()));
  // The first step chose a target, so the next choice is due half a second after it. With a dt of
  // 0.02 that is 25 frames: 24 must leave the destination alone and the 25th must change it.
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
    // A wander target close by may be reached before the check, so having no path is accepted when
    // nothing remains to walk.
    EXPECT_TRUE(m.agent->has_path() || m.agent->remaining_distance() == 0);
    // The monster wanders from where it stands by now, not from its start, so the bound grows by
    // the 1 unit it can walk in half a second at speed 2: 11 on the first pass, 16 on the sixth.
    EXPECT_LE(m.flat(m.agent->destination(), start), 10.0f + 0.5f * 2 * (k + 1)) << k;
    EXPECT_FALSE(NavYard::inside_box(m.agent->destination()));
  }
  EXPECT_GT(m.flat(m.ai->object().position(), start), 0.1f);
}

TEST(MonsterAi, TurningShowsInAngularSpeedAndTurnFlags) {
  Monsters m({-15, 0, -20});
  // Slow enough that the quarter turn from +z to +x is still going on after three frames, when the
  // animator is read.
  m.agent->turnSpeed = 90;
  m.ai->object().set_rotation(euler(0, 0, 0));  // facing +z
  m.player({0, 0, -20});                          // to the right (+x)
  m.w.run_frames(3);
  EXPECT_GT(m.anim->get_float("AngularSpeed"), 10);
  EXPECT_TRUE(m.anim->get_bool("Turn Right"));
  EXPECT_FALSE(m.anim->get_bool("Turn Left"));
  EXPECT_GT(m.anim->get_float("Direction"), 0);
}

// Only the owner's copy decides where the monster goes; the others follow its stream.
TEST(MonsterAi, OnlyTheOwnersCopyWalks) {
  RoomHarness::Settings settings;
  // The client index is ignored, so both worlds get the same ground, nav settings and player. The
  // copy thus has the same reason to walk as the original, a player 28.3 away, and its lack of a
  // path has to come from ownership.
  settings.setup = [](World& w, int) {
    nav_box(w, "ground", {0, -0.5f, 0}, {50, 1, 50});
    w.create_object("nav").add_component<NavSettings>();
    SceneObject& p = w.create_object("Player");
    p.set_tag("Player");
    p.set_position({10, 0, 10});
    w.get<Resources>().add("Zombie", [](World& world, Vec3 at, Quat r) {
      auto& o = world.create_object("Zombie(Clone)");
      o.set_pose(at, r);
      o.add_component<NetworkView>();
      o.add_component<NavAgent>();
      o.add_component<MonsterAi>();
      return &o;
    });
  };
  RoomHarness h(2, settings);
  ASSERT_TRUE(h.start_room("monsters"));
  SceneObject* mine = h.net(0).instantiate("Zombie", {-10, 0, -10}, {});
  h.step(5);
  SceneObject* copy = h.world(1).find("Zombie(Clone)");
  ASSERT_TRUE(copy);
  EXPECT_TRUE(mine->get_component<NavAgent>()->has_path());
  EXPECT_FALSE(copy->get_component<NavAgent>()->has_path());
  EXPECT_TRUE(approx(copy->position(), {-10, 0, -10}));
}

}  // namespace
}  // namespace wy::test
