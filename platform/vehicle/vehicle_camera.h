#pragma once
// The camera that follows the car while someone sits in it. Mode 0 is the chase view behind
// and above the car; mode 1 the driver's view; mode 2 a wide view from the side. Reactivating
// its object restarts it at the mode's place.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace wy {

class VehicleCamera : public Component {
  WY_COMPONENT(VehicleCamera)
 public:
  static void describe(TypeBuilder<VehicleCamera>& t) {
    t.field("target", &VehicleCamera::target);
    t.field("mode", &VehicleCamera::mode);
    t.field("mode_count", &VehicleCamera::mode_count);
    t.field("distance", &VehicleCamera::distance);
    t.field("height", &VehicleCamera::height);
    t.field("follow_speed", &VehicleCamera::follow_speed);
    t.method("CAMCHANGE", &VehicleCamera::CAMCHANGE);
    t.method("next_mode", &VehicleCamera::next_mode);
  }
  ObjectRef target;  // the car; found by the tag "PVCAR" while unset
  int mode = 0;
  int mode_count = 3;
  float distance = 6.0f;
  float height = 2.2f;
  float follow_speed = 6.0f;

  // Called by that name from the seats: back to the chase view.
  void CAMCHANGE() { mode = 0; }
  void next_mode() { mode = mode_count > 0 ? (mode + 1) % mode_count : 0; }
  // Where the camera of a mode wants to be, for the car's current pose.
  void desired_pose(Vec3& position, Quat& rotation) const;

  void on_enable() override;
  void on_late_tick() override;

 private:
  SceneObject* car();
  bool snap_ = true;
};

}  // namespace wy
