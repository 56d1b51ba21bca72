#include "player/register.h"

#include "platform/core/reflection.h"
#include "player/body_helpers.h"
#include "player/camera_helpers.h"
#include "player/character_controller.h"
#include "player/look_panel.h"
#include "player/touch_field.h"
#include "player/walk_orbit.h"

namespace game {

void register_player_types() {
  auto& r = wy::TypeRegistry::instance();
  r.add<CustomCharacterController>();
  r.add<CameraControllerPanel>();
  r.add<FixedTouchField>();
  r.add<FPSControllerCustom>();
  r.add<touchpadss228>();
  r.add<findcamrig>();
  r.add<FindTargetCamera>();
  r.add<TurnController>();
  r.add<rigsearch>();
  r.add<stepsound>();
  r.add<PlayerMove>();
  r.add<MouseOrbitDemo>();
}

}  // namespace game
