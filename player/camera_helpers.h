#pragma once
// Binding the world's one camera rig and camera target group to this client's own player.
#include "platform/core/component.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/camera_target_group.h"
#include "player/local_player.h"

namespace game {

// On the rig: follows this client's player's "CameraTarget", looked up every frame tick.
class findcamrig : public wy::Component {
  WY_COMPONENT(findcamrig)
 public:
  static void describe(wy::TypeBuilder<findcamrig>& t);
  wy::ObjectRef CameraTarget;
  wy::Ref<wy::CameraRig> camRig;
  void on_first_tick() override;
  void on_tick() override;

 private:
  WarnOnce warned_;
  PatientWarning no_target_;
};

// Adds this client's player's "CameraTarget" to the group tagged "GroupCameraTarget", once
// both exist.
class FindTargetCamera : public wy::Component {
  WY_COMPONENT(FindTargetCamera)
 public:
  static void describe(wy::TypeBuilder<FindTargetCamera>& t);
  wy::ObjectRef CameraTarget;
  wy::Ref<wy::CameraTargetGroup> targetGroup;
  void on_first_tick() override { bind(); }
  void on_tick() override;
  bool bound() const { return bound_; }

 private:
  void bind();
  bool bound_ = false;
  PatientWarning missing_;
};

}  // namespace game
