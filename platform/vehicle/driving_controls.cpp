/*
 * Merges held on-screen pedals and keys into one throttle, brake and steer input, and passes it to
 * the car each tick. Being hidden stops the input, and a steering gate on the car can hold the
 * wheel straight.
 */
#include "platform/vehicle/driving_controls.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/vehicle/vehicle_controller.h"

namespace wy {

VehicleController* DrivingControls::car() {
  // The car is looked up again whenever the stored reference is empty, so a car that appears late
  // or is replaced is still found.
  if (!car_) {
    if (SceneObject* o = world().find_with_tag("PVCAR")) car_ = Ref<VehicleController>(o->get_component<VehicleController>());
  }
  return car_.get();
}

bool DrivingControls::shown() const {
  if (!object().active_in_hierarchy()) return false;
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (const Canvas* canvas = o->get_component<Canvas>(); canvas && !canvas->enabled()) return false;
  return true;
}

void DrivingControls::on_tick() {
  VehicleController* c = car();
  if (!c) return;
  // Hidden controls drive nothing, the keys included: the car would otherwise follow the keys
  // of whichever client owns its view, seated or not.
  if (!shown()) {
    // Zeroes are sent once, on the tick the controls become hidden, so no pedal stays pressed.
    // After that the car's input is left alone.
    if (was_shown_) c->set_input(0, 0, 0);
    was_shown_ = false;
    return;
  }
  was_shown_ = true;
  auto held = [](const Ref<PedalButton>& b) { return b && b->held(); };
  bool throttle = held(throttle_button), brake = held(brake_button);
  bool left = held(left_button), right = held(right_button);
  if (use_keys) {
    const Input& in = world().get<Input>();
    throttle = throttle || in.key(KeyCode::w) || in.key(KeyCode::up_arrow);
    brake = brake || in.key(KeyCode::s) || in.key(KeyCode::down_arrow);
    left = left || in.key(KeyCode::a) || in.key(KeyCode::left_arrow);
    right = right || in.key(KeyCode::d) || in.key(KeyCode::right_arrow);
  }
  bool may_steer = true;
  for (const auto& comp : c->object().components())
    if (auto* gate = dynamic_cast<SteeringGate*>(comp.get()); gate && !comp->destroyed())
      may_steer = may_steer && gate->steering_allowed();
  // Left and right together cancel out: 1 - 1 = 0.
  float steer = may_steer ? (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f) : 0.0f;
  c->set_input(throttle ? 1.0f : 0.0f, brake ? 1.0f : 0.0f, steer);
}

}  // namespace wy
