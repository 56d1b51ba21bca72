#pragma once
// The on-screen joystick: horizontal and vertical in [-1, 1] from a drag inside its area,
// back to 0 on release, or set directly.
#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace wy {

class Joystick : public Component, public PointerHandler {
  WY_COMPONENT(Joystick)
 public:
  static void describe(TypeBuilder<Joystick>& t);

  float handleRange = 1;  // reach of the handle, in half-sizes of the area
  float deadZone = 0;     // deflections below this read 0

  float horizontal() const { return horizontal_; }
  float vertical() const { return vertical_; }
  // Each clamped to [-1, 1].
  void set_values(float horizontal, float vertical);
  bool held() const { return held_; }

  void on_pointer_down(const PointerEvent& e) override;
  void on_drag(const PointerEvent& e) override { follow(e.position); }
  void on_pointer_up(const PointerEvent&) override;
  void on_create() override;
  void on_disable() override { set_values(0, 0); held_ = false; }

 private:
  void follow(Vec2 pos);
  float horizontal_ = 0;
  float vertical_ = 0;
  bool held_ = false;
};

}  // namespace wy
