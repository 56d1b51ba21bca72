#pragma once
// The touch-drag look panel: a drag that began on the panel turns the camera rig, at the
// stored look sensitivity.
#include "platform/core/component.h"
#include "platform/camera/camera_rig.h"
#include "platform/ui/pointer.h"
#include "player/local_player.h"

namespace game {

class CameraControllerPanel : public wy::Component, public wy::PointerHandler {
  WY_COMPONENT(CameraControllerPanel)
 public:
  static void describe(wy::TypeBuilder<CameraControllerPanel>& t);

  bool pressed = false;
  bool isMobile = true;
  float sensitivity = 0;        // the look speed while no "Sens" is stored
  wy::Ref<wy::CameraRig> CamRig;
  int fingerId = 0;

  void on_first_tick() override;
  void on_tick() override;
  void on_pointer_down(const wy::PointerEvent& e) override;
  void on_pointer_up(const wy::PointerEvent& e) override;

 private:
  WarnOnce warned_;
};

}  // namespace game
