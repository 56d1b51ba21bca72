#pragma once
// Streams the car from the client that drives it: pose, velocity, engine flag, fuel,
// steering and wheel spin. The other clients glide toward the owner's pose (extrapolated by
// its velocity) and show its wheels turning.
#include <vector>

#include "platform/net/stream.h"

namespace wy {

class VehicleStateSync : public StreamObserver {
  WY_COMPONENT(VehicleStateSync)
 public:
  static void describe(TypeBuilder<VehicleStateSync>& t) {
    t.field("wheels", &VehicleStateSync::wheels).saved();
    t.field("wheel_rotations", &VehicleStateSync::wheel_rotations).saved();
    t.field("smoothing", &VehicleStateSync::smoothing);
    t.field("snap_distance", &VehicleStateSync::snap_distance);
  }
  // Front left, front right, rear left, rear right: objects carrying the wheel colliders.
  std::vector<ObjectRef> wheels{4};
  // Objects whose local rotation is streamed as it stands (visual wheel hubs), per corner.
  std::vector<ObjectRef> wheel_rotations{4};
  float smoothing = 12.0f;
  float snap_distance = 6.0f;

  void set_wheel(int corner, SceneObject* wheel);
  bool has_state() const { return has_state_; }
  Vec3 target_position() const { return target_pos_; }

  void on_stream(NetStream& s) override;
  void on_tick() override;

 private:
  bool has_state_ = false;
  bool fresh_ = false;
  Vec3 target_pos_{};
  Quat target_rot_{};
  Vec3 velocity_{};
  Vec3 angular_{};
  double received_at_ = 0;
};

}  // namespace wy
