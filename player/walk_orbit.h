#pragma once
// A walker on a character mover driven by named axes, and a camera orbiting a target by the
// pointer axes.
#include <string>

#include "platform/core/component.h"
#include "platform/physics/character_mover.h"

namespace game {

class PlayerMove : public wy::Component {
  WY_COMPONENT(PlayerMove)
 public:
  static void describe(wy::TypeBuilder<PlayerMove>& t);
  std::string horizontalInputName = "Horizontal";
  std::string verticalInputName = "Vertical";
  float movementSpeed = 2;
  wy::Ref<wy::CharacterMover> charController;
  void on_create() override { charController = object().get_component<wy::CharacterMover>(); }
  void on_tick() override { PlayerMovement(); }
  void PlayerMovement();
};

class MouseOrbitDemo : public wy::Component {
  WY_COMPONENT(MouseOrbitDemo)
 public:
  static void describe(wy::TypeBuilder<MouseOrbitDemo>& t);
  wy::ObjectRef target;
  float distance = 8;
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -90;
  float yMaxLimit = 90;
  float x = 0;
  float y = 0;

  // One turn is added below -360 or taken off above 360, then the angle is clamped.
  static float ClampAngle(float angle, float min, float max);
  void on_first_tick() override;
  void on_late_tick() override;
};

}  // namespace game
