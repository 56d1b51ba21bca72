/*
 * Each tick turns the object first, then pitches the camera, and moves last, so the step uses the
 * heading just set. Pitch is the one value kept here between ticks; heading lives in the object's
 * own rotation.
 */
#include "platform/input/first_person_walker.h"

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace wy {

void FirstPersonWalker::describe(TypeBuilder<FirstPersonWalker>& t) {
  t.field("moveSpeed", &FirstPersonWalker::moveSpeed);
  t.field("lookSpeedX", &FirstPersonWalker::lookSpeedX);
  t.field("lookSpeedY", &FirstPersonWalker::lookSpeedY);
  t.field("minPitch", &FirstPersonWalker::minPitch);
  t.field("maxPitch", &FirstPersonWalker::maxPitch);
  t.field("camera", &FirstPersonWalker::camera);
  t.field("horizontalAxis", &FirstPersonWalker::horizontalAxis);
  t.field("verticalAxis", &FirstPersonWalker::verticalAxis);
  t.field("lookXAxis", &FirstPersonWalker::lookXAxis);
  t.field("lookYAxis", &FirstPersonWalker::lookYAxis);
}

// Drops height so a tilted object still walks level at full speed: (0.6, 0.8, 0) becomes (1, 0,
// 0). A vector pointing almost straight up or down has no usable heading and gives zero.
static Vec3 flat(Vec3 v) {
  v.y = 0;
  return v.length_squared() > 1e-10f ? v.normalized() : Vec3::zero();
}

void FirstPersonWalker::on_tick() {
  const Input& in = world().get<Input>();
  const float dt = world().dt();
  SceneObject& me = object();

  me.rotate({0, in.virtual_axis(lookXAxis) * lookSpeedX, 0});
  if (SceneObject* cam = camera.get()) {
    // A positive axis lowers the pitch. Clamping the stored value means no excess builds up: from
    // 79, an axis of -1 at speed 2 gives 81, kept as 80.
    pitch_ = clamp(pitch_ - in.virtual_axis(lookYAxis) * lookSpeedY, minPitch, maxPitch);
    cam->set_local_rotation(euler(pitch_, 0, 0));
  }

  Vec3 move = flat(me.forward()) * in.virtual_axis(verticalAxis) +
              flat(me.right()) * in.virtual_axis(horizontalAxis);
  // A diagonal push walks no faster than a straight one.
  if (move.length_squared() > 1) move = move.normalized();
  me.translate(move * (moveSpeed * dt));
}

}  // namespace wy
