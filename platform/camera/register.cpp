/*
 * One call adds the four camera types to the shared TypeRegistry instance; a new camera type needs
 * its own add line here.
 */
#include "platform/camera/register.h"

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/camera_target_group.h"

namespace wy {

void register_camera_types() {
  auto& r = TypeRegistry::instance();
  r.add<Camera>();
  r.add<CameraRig>();
  r.add<CameraTargetGroup>();
  r.add<CameraBrain>();
}

}  // namespace wy
