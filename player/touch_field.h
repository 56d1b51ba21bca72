#pragma once
// A touch-drag field that measures the drag of the finger that pressed it, and the two
// scripts that feed its drag to a walker or to a camera rig's speeds.
#include "platform/core/component.h"
#include "platform/camera/camera_rig.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"

namespace game {

class FixedTouchField : public wy::Component, public wy::PointerHandler {
  WY_COMPONENT(FixedTouchField)
 public:
  static void describe(wy::TypeBuilder<FixedTouchField>& t);

  // Pixels; z is unused (the field kinds have no two-float vector).
  wy::Vec3 TouchDist{};
  wy::Vec3 PointerOld{};
  int PointerId = 0;
  bool Pressed = false;

  void on_tick() override;
  void on_pointer_down(const wy::PointerEvent& e) override;
  void on_pointer_up(const wy::PointerEvent& e) override;
};

// Feeds a walker through the virtual axes: joystick to "Horizontal"/"Vertical", the field's
// drag to "Mouse X"/"Mouse Y".
class FPSControllerCustom : public wy::Component {
  WY_COMPONENT(FPSControllerCustom)
 public:
  static void describe(wy::TypeBuilder<FPSControllerCustom>& t);
  wy::Ref<wy::Joystick> MoveJoystick;
  wy::Ref<FixedTouchField> TouchField;
  void on_tick() override;
};

// Grows the rig's maximum look speeds by the field's drag; the sums persist.
class touchpadss228 : public wy::Component {
  WY_COMPONENT(touchpadss228)
 public:
  static void describe(wy::TypeBuilder<touchpadss228>& t);
  wy::Ref<wy::CameraRig> CamRig;
  wy::Ref<FixedTouchField> touchField;
  float SenstivityX = 2;
  float SenstivityY = 2;
  void on_tick() override;
};

}  // namespace game
