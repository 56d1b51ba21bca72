#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace wy {

// Targets the rig may frame, each with a weight and a radius.
class CameraTargetGroup : public Component {
  WY_COMPONENT(CameraTargetGroup)
 public:
  static void describe(TypeBuilder<CameraTargetGroup>& t);
  std::vector<ObjectRef> targets;
  std::vector<float> weights;
  std::vector<float> radii;

  // Adding a member already in the group changes nothing.
  void add_member(SceneObject& target, float weight, float radius);
  void remove_member(const SceneObject& target);
  int find_member(const SceneObject& target) const;  // -1 when absent
  // Weighted centre of the live members with positive weight; own position when none.
  Vec3 centre() const;
};

}  // namespace wy
