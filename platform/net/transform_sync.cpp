/*
 * Splits the work between two callbacks: on_stream() writes the pose, or reads one and keeps it as
 * a target, and on_tick() then moves the object toward that target. The values carry no marker in
 * the stream, so reader and writer need the same sync flags.
 */
#include "platform/net/transform_sync.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/net/network_view.h"

namespace wy {

void TransformSync::describe(TypeBuilder<TransformSync>& t) {
  t.field("sync_position", &TransformSync::sync_position);
  t.field("sync_rotation", &TransformSync::sync_rotation);
  t.field("smoothing", &TransformSync::smoothing);
  t.field("snap_distance", &TransformSync::snap_distance);
}

void TransformSync::on_stream(NetStream& s) {
  SceneObject& o = object();
  if (s.is_writing()) {
    if (sync_position) s.write(o.position());
    if (sync_rotation) s.write(o.rotation());
    return;
  }
  Vec3 p = o.position();
  Quat q = o.rotation();
  // A failed read returns before the members change, so the previous target stays in force.
  if (sync_position && !s.read(p)) return;
  if (sync_rotation && !s.read(q)) return;
  const bool first = !has_target_;
  target_position_ = p;
  target_rotation_ = q.normalized();
  has_target_ = true;
  if (first) o.set_pose(target_position_, target_rotation_);
}

void TransformSync::on_tick() {
  if (!has_target_) return;
  const NetworkView* view = object().get_component_in_parent<NetworkView>(true);
  if (view && view->is_mine()) {
    has_target_ = false;  // this client writes the pose now
    return;
  }
  SceneObject& o = object();
  // With smoothing 15 and dt 0.02, t is 1 - e^-0.3, about 0.26; two half ticks close the same
  // share as one full tick.
  const float t = 1.0f - std::exp(-smoothing * world().dt());
  if (sync_position) {
    Vec3 p = o.position();
    o.set_position(distance(p, target_position_) > snap_distance ? target_position_ : lerp(p, target_position_, t));
  }
  if (sync_rotation) o.set_rotation(slerp(o.rotation(), target_rotation_, t));
}

}  // namespace wy
