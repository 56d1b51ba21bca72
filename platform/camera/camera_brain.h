#pragma once
#include "platform/camera/camera_rig.h"
#include "platform/core/component.h"

namespace wy {

// On the camera object: takes the pose of its rig, or of the first active rig, every late tick.
class CameraBrain : public Component {
  WY_COMPONENT(CameraBrain)
 public:
  static void describe(TypeBuilder<CameraBrain>& t);
  Ref<CameraRig> rig;
  void on_late_tick() override;
};

}  // namespace wy
