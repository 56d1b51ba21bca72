/*
 * Adds the animation component types to the shared TypeRegistry, so it has to run before anything
 * looks them up there.
 */
#include "platform/animation/register.h"

#include "platform/animation/animator.h"
#include "platform/animation/ik_rig.h"
#include "platform/animation/simple_animation.h"

namespace wy {

void register_animation_types() {
  auto& r = TypeRegistry::instance();
  r.add<Animator>();
  r.add<SimpleAnimation>();
  r.add<IkRig>();
  r.add<TwoBoneIkConstraint>();
  r.add<RigBuilder>();
}

}  // namespace wy
