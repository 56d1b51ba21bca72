// Placing a player so that its interaction ray meets a target first: the `aim` of scripts
// and of the soak's bots.
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/scenario/look.h"
#include "app/scenario/session.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace wy::scenario {

namespace {

SceneObject* find_named(SceneObject& root, std::string_view name) {
  SceneObject* found = nullptr;
  root.visit([&](SceneObject& o) {
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

// Whether a body at the player's place would overlap anything (its own colliders, what it
// carries and triggers aside) above ankle height.
bool standing_clear(PhysicsWorld& physics, SceneObject& player) {
  QueryFilter filter;
  filter.triggers = TriggerHits::ignore;
  for (float up : {0.6f, 1.2f}) {
    for (Collider* c : physics.overlap_sphere(player.position() + Vec3{0, up, 0}, 0.45f, filter)) {
      bool own = false;
      for (const SceneObject* o = &c->object(); o && !own; o = o->parent()) own = o == &player;
      if (!own) return false;
    }
  }
  return true;
}

}  // namespace

// One way of standing before the target: the player keeps its height and turns to the target;
// its eye tilts to look at the centre from `dist` away, or from further back where that would
// mean looking down (or up) more steeply than a standing player does, through its own body.
struct Approach {
  SceneObject& player;
  SceneObject& eye;
  Vec3 local_eye;       // the eye's offset in the player's own frame
  Vec3 towards_player;  // level direction from the target to the player
  Vec3 centre;
  float dist;
  std::optional<Look> look;  // with the character controller: the look that steers the eye
};

namespace {

// Places player and eye for the approach turned `turn` degrees around the target; the eye's
// position afterwards.
Vec3 place(const Approach& a, float turn) {
  constexpr float kMaxPitch = 35.0f * kDeg2Rad;
  const Vec3 away = angle_axis(turn, Vec3::up()) * a.towards_player;
  const Quat yaw = look_rotation(Vec3{0, 0, 0} - away);
  const Vec3 eye_offset = yaw * a.local_eye;
  const float dy = a.player.position().y + eye_offset.y - a.centre.y;
  float horizontal = std::fabs(dy) < a.dist ? std::sqrt(a.dist * a.dist - dy * dy) : 0.0f;
  horizontal = std::max(horizontal, std::fabs(dy) / std::tan(kMaxPitch));
  const Vec3 eye_at = a.centre + away * horizontal + Vec3{0, dy, 0};
  a.player.set_rotation(yaw);
  a.player.set_position(eye_at - eye_offset);
  // The controller's camera takes the rig's pose every frame: the rig turns with the player
  // and stays level, so the hand anchors beside the eye hang where they always have; the
  // eye alone tilts.
  if (a.look) turn_look(*a.look, a.player.euler_angles().y, 0);
  a.eye.set_rotation(look_rotation((a.centre - eye_at).normalized()));
  if (auto* body = a.player.get_component<RigidBody>()) {
    body->set_velocity({});
    body->set_angular_velocity({});
  }
  return eye_at;
}

}  // namespace

bool Session::aim(int client, SceneObject& target, float dist, std::string& error, bool clear_standing) {
  SceneObject* p = player(client, client);
  if (!p) {
    error = fmt::format("client {} has no player object", client);
    return false;
  }
  SceneObject* eye = find_named(*p, kRayOrigin);
  if (!eye) {
    error = fmt::format("client {}'s player {} has no \"{}\"", client, p->path(), kRayOrigin);
    return false;
  }
  Collider* col = target.get_component<Collider>();
  if (!col) col = target.get_component_in_children<Collider>();
  if (!col || !col->is_active_and_enabled()) {
    error = fmt::format("{} has no {}collider", target.path(), col ? "active and enabled " : "");
    return false;
  }
  const Vec3 centre = col->object().transform_point(col->center());
  Vec3 towards_player = p->position() - centre;
  towards_player.y = 0;
  towards_player = towards_player.length() < 1e-3f ? Vec3{0, 0, -1} : towards_player.normalized();
  const Approach approach{*p, *eye, p->rotation().inverse() * (eye->position() - p->position()), towards_player, centre, dist,
                          look_of(*p)};
  const Vec3 was_at = p->position();
  const Quat was_turned = p->rotation(), eye_was = eye->rotation();
  if (try_approaches(client, approach, *col, clear_standing, error)) return true;
  // Not left where the last approach put it, which may be inside something.
  p->set_pose(was_at, was_turned);
  if (approach.look) turn_look(*approach.look, p->euler_angles().y, 0);
  eye->set_rotation(eye_was);
  world(client).get<PhysicsWorld>().sync_transforms();
  return false;
}

// Approaches from the player's side first, then from around the target, until the ray meets
// the collider first.
bool Session::try_approaches(int client, const Approach& approach, Collider& col, bool clear_standing, std::string& error) {
  auto& physics = world(client).get<PhysicsWorld>();
  std::string first_miss;
  for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f}) {
    const Vec3 eye_at = place(approach, turn);
    physics.sync_transforms();
    if (clear_standing && !standing_clear(physics, approach.player)) {
      if (first_miss.empty()) first_miss = "stands inside something";
      continue;
    }
    const auto hit = physics.raycast(approach.eye.position(), approach.eye.forward(), distance(eye_at, approach.centre) * 2 + 1);
    if (hit && hit->collider.get() == &col) {
      if (tracing())
        trace(client, fmt::format("aimed at {} from {:.2f} (the collider's surface {:.2f} away)", col.object().path(),
                                  distance(eye_at, approach.centre), hit->distance));
      return true;
    }
    if (first_miss.empty())
      first_miss = hit ? fmt::format("hits {} at {:.2f} before {}", hit->object() ? hit->object()->path() : "?",
                                     hit->distance, col.object().path())
                       : fmt::format("meets nothing (it may start inside {}'s collider)", col.object().path());
  }
  error = fmt::format("no approach lets the ray from {} meet {} first; from the player's side it {}", approach.eye.path(),
                      col.object().path(), first_miss);
  return false;
}

}  // namespace wy::scenario
