/*
 * Turns input into a camera's yaw and pitch, places the rig at its target plus an offset, and
 * copies one active rig's pose onto the brain's object late in the tick. The brain calls the rig's
 * update itself before reading the pose, and a frame stamp keeps that from integrating the input
 * twice. The target group is separate: it keeps parallel lists of targets, weights and radii and
 * yields a weighted centre.
 */
#include "platform/models/camera_rig.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace wy {

void CameraRig::describe(TypeBuilder<CameraRig>& t) {
  t.field("horizontalMaxSpeed", &CameraRig::horizontalMaxSpeed);
  t.field("horizontalInputName", &CameraRig::horizontalInputName);
  t.field("horizontalInput", &CameraRig::horizontalInput);
  t.field("horizontalInvert", &CameraRig::horizontalInvert);
  t.field("verticalMaxSpeed", &CameraRig::verticalMaxSpeed);
  t.field("verticalInputName", &CameraRig::verticalInputName);
  t.field("verticalInput", &CameraRig::verticalInput);
  t.field("verticalInvert", &CameraRig::verticalInvert);
  t.field("minPitch", &CameraRig::minPitch);
  t.field("maxPitch", &CameraRig::maxPitch);
  t.field("yaw", &CameraRig::yaw);
  t.field("pitch", &CameraRig::pitch);
  t.field("followTarget", &CameraRig::followTarget);
  t.field("followOffset", &CameraRig::followOffset);
}

// The limits are ordered by min and max here and in update, so scene data may give them in either
// order.
void CameraRig::on_create() { pitch = clamp(pitch, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch)); }

// Brings an angle into [-180, 180). The branch is needed because fmod keeps the sign: 190 gives
// 10, then -170, while -190 gives -10, then 350, then 170.
static float wrap180(float deg) {
  float r = std::fmod(deg + 180.0f, 360.0f);
  if (r < 0) r += 360.0f;
  return r - 180.0f;
}

void CameraRig::update() {
  // A second call in the same frame must do nothing, or yaw and pitch would advance by two steps
  // of dt.
  if (updated_frame_ == world().frame()) return;
  updated_frame_ = world().frame();
  const Input& in = world().get<Input>();
  // An empty axis name leaves horizontalInput as code or scene data set it; a named axis
  // overwrites it every frame.
  if (!horizontalInputName.empty()) horizontalInput = in.axis(horizontalInputName);
  if (!verticalInputName.empty()) verticalInput = in.axis(verticalInputName);
  const float dt = world().dt();
  const float h = horizontalInvert ? -horizontalInput : horizontalInput;
  const float v = verticalInvert ? -verticalInput : verticalInput;
  yaw = wrap180(yaw + h * horizontalMaxSpeed * dt);
  pitch = clamp(pitch + v * verticalMaxSpeed * dt, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
  SceneObject& me = object();
  if (SceneObject* t = followTarget.get()) me.set_position(t->position() + followOffset);
  me.set_rotation(euler(pitch, yaw, 0));
}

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
  // Scene data may list fewer weights or radii than targets. Padding first puts the new values at
  // the new target's index: with 3 targets and 1 weight, the pushed weight lands at index 3, not
  // 1.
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
  // The lists can be shorter than targets, so each is erased only where it has an entry at this
  // index.
  if (static_cast<size_t>(i) < weights.size()) weights.erase(weights.begin() + i);
  if (static_cast<size_t>(i) < radii.size()) radii.erase(radii.begin() + i);
}

// Targets that are gone or have no positive weight don't count, and a missing weight counts as 1.
// Positions 0 and 10 with weights 1 and 3 give 30 / 4 = 7.5; with nothing to average, the group's
// own position is returned.
Vec3 CameraTargetGroup::centre() const {
  Vec3 sum{};
  float total = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    const SceneObject* t = targets[i].get();
    const float w = i < weights.size() ? weights[i] : 1.0f;
    if (!t || w <= 0) continue;
    sum += t->position() * w;
    total += w;
  }
  return total > 0 ? sum / total : object().position();
}

void CameraBrain::describe(TypeBuilder<CameraBrain>& t) { t.field("rig", &CameraBrain::rig); }

void CameraBrain::on_late_tick() {
  CameraRig* r = rig.get();
  if (!r || !r->is_active_and_enabled()) {
    r = nullptr;
    // The substitute is not stored in the rig field, so the assigned rig takes over again as soon
    // as it is active.
    for (CameraRig* c : world().find_components<CameraRig>())
      if (c->is_active_and_enabled()) { r = c; break; }
  }
  if (!r) return;
  r->update();
  object().set_pose(r->object().position(), r->object().rotation());
}

}  // namespace wy
