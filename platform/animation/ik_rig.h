#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace wy {

// An IK rig with a weight, the two-bone constraints it drives, and the builder that a game
// asks to rebuild after retargeting.
class IkRig : public Component {
  WY_COMPONENT(IkRig)
 public:
  static void describe(TypeBuilder<IkRig>& t);
  float weight = 1;
  void set_weight(float w);
};

class TwoBoneIkConstraint : public Component {
  WY_COMPONENT(TwoBoneIkConstraint)
 public:
  static void describe(TypeBuilder<TwoBoneIkConstraint>& t);
  ObjectRef root, mid, tip;  // the bone chain
  ObjectRef target;          // where the tip reaches
  ObjectRef hint;
  float weight = 1;
};

class RigBuilder : public Component {
  WY_COMPONENT(RigBuilder)
 public:
  static void describe(TypeBuilder<RigBuilder>& t);
  std::vector<ObjectRef> rigs;
  void build() { ++builds_; }
  int builds() const { return builds_; }

 private:
  int builds_ = 0;
};

}  // namespace wy
