#pragma once
// A virtual look camera: yaw and pitch driven by two look axes, placed at a follow target;
// the player's camera takes the rig's pose in the late tick through a CameraBrain.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace wy {

class CameraRig : public Component {
  WY_COMPONENT(CameraRig)
 public:
  static void describe(TypeBuilder<CameraRig>& t);

  // Horizontal look axis (yaw) and vertical look axis (pitch): degrees per second at full
  // input, the named input axis read each frame (empty: only the input value code sets),
  // the input value, and whether the axis turns against its input (a drag up that should
  // look up raises the pitch's input, while a rising pitch looks down).
  float horizontalMaxSpeed = 300;
  std::string horizontalInputName = "Mouse X";
  float horizontalInput = 0;
  bool horizontalInvert = false;
  float verticalMaxSpeed = 300;
  std::string verticalInputName = "Mouse Y";
  float verticalInput = 0;
  bool verticalInvert = false;
  float minPitch = -70;
  float maxPitch = 70;
  float yaw = 0;
  float pitch = 0;
  ObjectRef followTarget;
  Vec3 followOffset{};

  void set_follow(SceneObject* target) { followTarget = ObjectRef(target); }
  // Integrates this frame's input once, however many callers ask, and places the rig.
  void update();
  void on_late_tick() override { update(); }
  void on_create() override;

 private:
  uint64_t updated_frame_ = 0;
};

}  // namespace wy
