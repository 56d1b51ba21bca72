/*
 * Keeps a list of objects with a weight and a radius each, and works out their weighted centre.
 * The three lists run in parallel by index, but the weights and radii may be shorter than the
 * targets, so the code that reads or erases them checks their length first.
 */
#include "platform/camera/camera_target_group.h"

namespace wy {

void CameraTargetGroup::describe(TypeBuilder<CameraTargetGroup>& t) {
  t.field("targets", &CameraTargetGroup::targets);
  t.field("weights", &CameraTargetGroup::weights);
  t.field("radii", &CameraTargetGroup::radii);
}

int CameraTargetGroup::find_member(const SceneObject& target) const {
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].get() == &target) return static_cast<int>(i);
  return -1;
}

void CameraTargetGroup::add_member(SceneObject& target, float weight, float radius) {
  if (find_member(target) >= 0) return;
  // Brings both lists to the targets' length before the push, or the new values would land on an
  // earlier member: with two targets and no weights, they become 1, 1 and then the new weight.
  weights.resize(targets.size(), 1.0f);
  radii.resize(targets.size(), 0.0f);
  targets.emplace_back(&target);
  weights.push_back(weight);
  radii.push_back(radius);
}

void CameraTargetGroup::remove_member(const SceneObject& target) {
  int i = find_member(target);
  if (i < 0) return;
  targets.erase(targets.begin() + i);
  if (static_cast<size_t>(i) < weights.size()) weights.erase(weights.begin() + i);
  if (static_cast<size_t>(i) < radii.size()) radii.erase(radii.begin() + i);
}

Vec3 CameraTargetGroup::centre() const {
  Vec3 sum{};
  float total = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    const SceneObject* t = targets[i].get();
    const float w = i < weights.size() ? weights[i] : 1.0f;
    // A skipped member adds to neither sum, so it does not pull the centre. Members at x 0 with
    // weight 1 and x 10 with weight 3 give 30 / 4 = 7.5.
    if (!t || w <= 0) continue;
    sum += t->position() * w;
    total += w;
  }
  return total > 0 ? sum / total : object().position();
}

}  // namespace wy
