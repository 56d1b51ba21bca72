#include "platform/vehicle/driving_controls.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace wy {

VehicleController* DrivingControls::car() {
  if (!car_) {
    if (SceneObject* o = world().find_with_tag("PVCAR")) car_ = Ref<VehicleController>(o->get_component<VehicleController>());
  }
  return car_.get();
}

void DrivingControls::on_tick() {
  VehicleController* c = car();
  if (!c) return;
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
  float steer = may_steer ? (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f) : 0.0f;
  c->set_input(throttle ? 1.0f : 0.0f, brake ? 1.0f : 0.0f, steer);
}

}  // namespace wy
