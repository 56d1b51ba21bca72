/*
 * Places the camera by mode relative to the car and eases toward that place each late tick. The
 * first tick after enabling jumps there instead, so the view does not glide in from an old
 * position.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace wy {

SceneObject* VehicleCamera::car() {
  if (!target) target = ObjectRef(world().find_with_tag("PVCAR"));
  return target.get();
}

void VehicleCamera::desired_pose(Vec3& position, Quat& rotation) const {
  const SceneObject* c = target.get();
  if (!c) {
    position = object().position();
    rotation = object().rotation();
    return;
  }
  const Vec3 fwd = c->forward(), up = Vec3::up(), at = c->position();
  // Wraps out-of-range modes, negative ones too: with three modes, -1 becomes 2 and 4 becomes 1.
  const int m = mode_count > 0 ? ((mode % mode_count) + mode_count) % mode_count : 0;
  if (m == 1) {
    position = c->transform_point({-0.35f, 1.2f, 0.2f});
    rotation = c->rotation();
    return;
  }
  if (m == 2) {
    position = at + c->right() * (distance * 0.8f) + up * (height * 0.6f);
  } else {
    position = at - fwd * distance + up * height;
  }
  Vec3 look = at + up * 0.8f - position;
  rotation = look.length_squared() > 1e-6f ? look_rotation(look.normalized()) : c->rotation();
}

void VehicleCamera::on_enable() { snap_ = true; }

void VehicleCamera::on_late_tick() {
  if (!car()) return;
  Vec3 p;
  Quat q;
  desired_pose(p, q);
  if (snap_) {
    object().set_pose(p, q);
    snap_ = false;
    return;
  }
  // Exponential easing makes the motion independent of frame rate: a speed of 6 at 60 ticks per
  // second covers about 9.5% of the remaining distance per tick.
  const float k = 1.0f - std::exp(-std::max(0.0f, follow_speed) * world().dt());
  object().set_pose(lerp(object().position(), p, k), slerp(object().rotation(), q, k));
}

}  // namespace wy
