#pragma once
// The two steering hold buttons of the driving interface: while held, each turns the steering
// animation's "turnAngle" toward its own side; released, toward straight ahead. They animate
// only; the vehicle's own driving controls steer the car.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace game {

class SteeringHoldButton : public wy::Component, public wy::PointerHandler {
 public:
  static constexpr float kDampTime = 0.25f;  // seconds

  wy::Ref<wy::Animator> charAnim;  // the steering animation's controller
  bool press = false;
  float animatorTurnAngle = 0;   // written while held
  float animatorTurnAngle2 = 0;  // written while released

  void on_pointer_down(const wy::PointerEvent&) override { press = true; }
  void on_pointer_up(const wy::PointerEvent&) override { press = false; }
  void on_tick() override;
  void on_physics_tick() override;

 protected:
  explicit SteeringHoldButton(float target) : animatorTurnAngle2(target), target_(target) {}
  template <class T> static void describe_fields(wy::TypeBuilder<T>& t) {
    // Explicit member types: the members are the base's, the table is the registered type's.
    t.template field<wy::Ref<wy::Animator>>("charAnim", &T::charAnim);
    t.template field<bool>("press", &T::press);
    t.template field<float>("animatorTurnAngle", &T::animatorTurnAngle);
    t.template field<float>("animatorTurnAngle2", &T::animatorTurnAngle2);
  }

 private:
  float target_;
};

// Turns left: -10 while held.
class animturnleft : public SteeringHoldButton {
  WY_COMPONENT(animturnleft)
 public:
  static constexpr float kTarget = -10;
  animturnleft() : SteeringHoldButton(kTarget) {}
  static void describe(wy::TypeBuilder<animturnleft>& t) { describe_fields(t); }
};

// Turns right: +10 while held.
class carPlayer : public SteeringHoldButton {
  WY_COMPONENT(carPlayer)
 public:
  static constexpr float kTarget = 10;
  carPlayer() : SteeringHoldButton(kTarget) {}
  static void describe(wy::TypeBuilder<carPlayer>& t) { describe_fields(t); }
};

}  // namespace game
