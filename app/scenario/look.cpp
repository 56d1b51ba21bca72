/*
 * Finds the camera and rig behind a player, then turns both in one step. look_of reaches the
 * controller by its reflected type name and walks from its camera field to the brain and on to the
 * rig, giving none at the first missing link. turn_look relies on that and dereferences both
 * pointers untested.
 */
#include "app/scenario/look.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_rig.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace wy::scenario {
namespace {

constexpr const char* kController = "CustomCharacterController";
constexpr const char* kCameraField = "mainCamera";

// Degrees into (-180, 180].
float signed_degrees(float d) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270 becomes
  // -90, and -180 becomes 180.
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

std::optional<Look> look_of(SceneObject& player) {
  const TypeInfo* type = TypeRegistry::instance().find(kController);
  if (!type) return std::nullopt;
  Component* controller = player.get_component(*type);
  const FieldInfo* f = type->field(kCameraField);
  if (!controller || !f) return std::nullopt;
  const Value v = f->get(*controller);
  const auto* ref = std::get_if<ObjectRef>(&v);
  SceneObject* camera = ref ? ref->get() : nullptr;
  if (!camera) return std::nullopt;
  auto* brain = camera->get_component<CameraBrain>();
  if (!brain) return std::nullopt;
  CameraRig* rig = brain->rig.get();
  // A brain without a rig of its own falls back to one found in the player's world.
  if (!rig) rig = player.world().find_component<CameraRig>();
  if (!rig) return std::nullopt;
  return Look{camera, rig};
}

void turn_look(const Look& look, float yaw, float pitch) {
  CameraRig& rig = *look.rig;
  rig.yaw = signed_degrees(yaw);
  // Wrapping comes before clamping, so 350 counts as -10 instead of hitting the upper limit.
  // std::clamp needs its bounds in order, hence the min and max.
  rig.pitch = std::clamp(signed_degrees(pitch), std::min(rig.minPitch, rig.maxPitch), std::max(rig.minPitch, rig.maxPitch));
  rig.horizontalInput = rig.verticalInput = 0;
  SceneObject& r = rig.object();
  if (SceneObject* t = rig.followTarget.get()) r.set_position(t->position() + rig.followOffset);
  else r.set_position(look.camera->position());
  r.set_rotation(euler(rig.pitch, rig.yaw, 0));
  look.camera->set_pose(r.position(), r.rotation());
}

}  // namespace wy::scenario
