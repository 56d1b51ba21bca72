/*
 * Steers a monster on the client that controls it and reports its motion to the animator. A
 * countdown triggers a new choice of destination, either the nearest tagged object or a random
 * point on the mesh, and the agent does the walking. The animation step then derives speed,
 * turning and direction from the agent's velocity and the change in facing since the last tick.
 */
#include "platform/nav/monster_ai.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/net/network_view.h"

namespace wy {

namespace {
// Degrees from +z toward +x: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yaw_of(Vec3 v) { return std::atan2(v.x, v.z) * 57.2957795f; }
// Signed difference b - a in (-180, 180].
float yaw_delta(float a, float b) {
  // The 540 is 180 plus a full turn, which keeps fmod's argument positive for yaws in [-180, 180].
  // From 170 to -170: -340 + 540 = 200, less 180 is 20, a short right turn.
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return d <= -180.0f ? d + 360.0f : d;
}
}  // namespace

bool MonsterAi::acts_here() const {
  // A copy of another client's monster follows that client's stream instead.
  const auto* view = object().get_component<NetworkView>();
  return !view || !view->networked() || view->is_mine();
}

SceneObject* MonsterAi::nearest_target() const {
  SceneObject* best = nullptr;
  // Starting at the radius makes one comparison serve as both range limit and nearest search; an
  // object exactly at the radius counts.
  float best_d = chaseRadius;
  for (SceneObject* o : world().find_all_with_tag(targetTag)) {
    const float d = distance(o->position(), object().position());
    if (d <= best_d) {
      best = o;
      best_d = d;
    }
  }
  return best;
}

void MonsterAi::repath() {
  if (!agent_) agent_ = object().get_component<NavAgent>();
  if (!agent_) return;
  if (SceneObject* target = nearest_target()) {
    agent_->set_destination(target->position());
    return;
  }
  // The offset is flattened after scaling, so the wander distance on the ground varies from 0 to
  // wanderRadius. If no mesh point is near, the agent keeps its earlier destination.
  Vec3 offset = world().random().inside_unit_sphere() * wanderRadius;
  offset.y = 0;
  const NavPoint p = world().get<NavMesh>().nearest_point(object().position() + offset, wanderRadius);
  if (p.found) agent_->set_destination(p.point);
}

void MonsterAi::on_tick() {
  if (!acts_here()) return;
  const float dt = world().dt();
  // A tolerance, so that 25 frames of 0.02 s make a half second despite rounding.
  if (until_repath_ <= 1e-4f) {
    until_repath_ = repathInterval;
    repath();
  }
  until_repath_ -= dt;
  write_animation(dt);
}

void MonsterAi::write_animation(float dt) {
  auto* anim = object().get_component<Animator>();
  // The agent is looked up in repath, so that must have run before there is any velocity to
  // report.
  if (!anim || !agent_) return;
  const Vec3 v = agent_->velocity();
  const Vec3 flat{v.x, 0, v.z};
  const float yaw = yaw_of(object().forward());
  // The first call has no earlier yaw and reports 0. Later, 1 degree in 0.02 s is 50 degrees per
  // second, which sets "Turn Right" at the default threshold of 10.
  const float angular = has_yaw_ && dt > 0 ? yaw_delta(last_yaw_, yaw) / dt : 0.0f;
  last_yaw_ = yaw;
  has_yaw_ = true;
  // Direction: how far travel points off the monster's facing, -1 (left) .. 1 (right).
  const float direction = flat.length() > 1e-4f ? yaw_delta(yaw, yaw_of(flat)) / 180.0f : 0.0f;
  anim->set_float("Speed", flat.length());
  anim->set_float("AngularSpeed", angular);
  anim->set_float("Direction", direction);
  anim->set_bool("Turn Left", angular < -turnThreshold);
  anim->set_bool("Turn Right", angular > turnThreshold);
}

}  // namespace wy
