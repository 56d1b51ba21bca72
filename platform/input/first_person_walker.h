#pragma once
// The stock first-person walker: walks its object over the ground plane and turns it from the
// virtual input axes that on-screen controls set; pitches an optional camera object.
#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace wy {

class FirstPersonWalker : public Component {
  WY_COMPONENT(FirstPersonWalker)
 public:
  static void describe(TypeBuilder<FirstPersonWalker>& t);

  float moveSpeed = 5;       // units per second at full deflection
  float lookSpeedX = 2;      // degrees per axis unit
  float lookSpeedY = 2;
  float minPitch = -80;
  float maxPitch = 80;
  ObjectRef camera;          // pitched about its own x axis; unset: no pitch
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string lookXAxis = "Mouse X";
  std::string lookYAxis = "Mouse Y";

  float pitch() const { return pitch_; }
  void on_tick() override;

 private:
  float pitch_ = 0;
};

}  // namespace wy
