/*
 * Binds the rig components' fields to their names for the type builders and clamps a rig's weight.
 */
#include "platform/animation/ik_rig.h"

namespace wy {

void IkRig::describe(TypeBuilder<IkRig>& t) { t.field("weight", &IkRig::weight); }
// A weight of 1.5 is stored as 1; assigning the public field directly skips this clamp.
void IkRig::set_weight(float w) { weight = clamp01(w); }

void TwoBoneIkConstraint::describe(TypeBuilder<TwoBoneIkConstraint>& t) {
  t.field("root", &TwoBoneIkConstraint::root);
  t.field("mid", &TwoBoneIkConstraint::mid);
  t.field("tip", &TwoBoneIkConstraint::tip);
  t.field("target", &TwoBoneIkConstraint::target);
  t.field("hint", &TwoBoneIkConstraint::hint);
  t.field("weight", &TwoBoneIkConstraint::weight);
}

void RigBuilder::describe(TypeBuilder<RigBuilder>& t) { t.field("rigs", &RigBuilder::rigs); }

}  // namespace wy
