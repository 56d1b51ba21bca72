#pragma once
// On-screen driving controls (throttle, brake, left, right) and the desktop keys, acting on
// the car tagged "PVCAR", only while every canvas they sit in is enabled. Steering works only
// while the car's SteeringGate allows it.
#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace wy {

class VehicleController;

// A hold button: held from its pointer press to its release.
class PedalButton : public Component, public PointerHandler {
  WY_COMPONENT(PedalButton)
 public:
  static void describe(TypeBuilder<PedalButton>&) {}
  bool held() const { return held_ && is_active_and_enabled(); }
  void on_pointer_down(const PointerEvent&) override { held_ = true; }
  void on_pointer_up(const PointerEvent&) override { held_ = false; }
  void on_disable() override { held_ = false; }

 private:
  bool held_ = false;
};

class DrivingControls : public Component {
  WY_COMPONENT(DrivingControls)
 public:
  static void describe(TypeBuilder<DrivingControls>& t) {
    t.field("throttle_button", &DrivingControls::throttle_button);
    t.field("brake_button", &DrivingControls::brake_button);
    t.field("left_button", &DrivingControls::left_button);
    t.field("right_button", &DrivingControls::right_button);
    t.field("use_keys", &DrivingControls::use_keys);
  }
  Ref<PedalButton> throttle_button, brake_button, left_button, right_button;
  bool use_keys = true;

  void on_tick() override;
  bool shown() const;

 private:
  VehicleController* car();
  Ref<VehicleController> car_;
  bool was_shown_ = false;
};

}  // namespace wy
