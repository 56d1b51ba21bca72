/*
 * Each late tick, brings a rig up to date and copies its pose onto this object.
 */
#include "platform/camera/camera_brain.h"

#include "platform/core/world.h"

namespace wy {

void CameraBrain::describe(TypeBuilder<CameraBrain>& t) { t.field("rig", &CameraBrain::rig); }

void CameraBrain::on_late_tick() {
  CameraRig* r = rig.get();
  if (!r || !r->is_active_and_enabled()) {
    r = nullptr;
    for (CameraRig* c : world().find_components<CameraRig>())
      if (c->is_active_and_enabled()) { r = c; break; }
  }
  if (!r) return;
  // Runs before the copy so the pose is this frame's, even when the rig's own late tick comes
  // later.
  r->update();
  object().set_pose(r->object().position(), r->object().rotation());
}

}  // namespace wy
