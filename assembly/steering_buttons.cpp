#include "assembly/steering_buttons.h"

#include "platform/core/world.h"
#include "shared/anim_params.h"
#include "shared/tags.h"

namespace game {

void SteeringHoldButton::on_physics_tick() {
  if (charAnim) return;
  // The tag also marks the flashlight while it lies free: without a controller, try again.
  if (wy::SceneObject* o = world().find_with_tag(tag::CanLight)) charAnim = o->get_component<wy::Animator>();
}

void SteeringHoldButton::on_tick() {
  if (!charAnim) return;
  float target;
  if (press) {
    animatorTurnAngle = target_;
    target = animatorTurnAngle;
  } else {
    animatorTurnAngle2 = 0;
    target = animatorTurnAngle2;
  }
  charAnim->set_float(anim_param::turnAngle, target, kDampTime, world().dt());
}

}  // namespace game
