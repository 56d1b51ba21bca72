// Cost of one physics step with 1 and 16 driven cars on flat ground (frame time = physics step).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using namespace wy;

// Builds the whole car inside one batch, then fuels it and starts the engine once the batch has
// ended. The returned reference belongs to a component of the world, so it must not be used after
// the world is gone.
VehicleController& add_car(World& w, Vec3 at) {
  w.begin_batch();
  SceneObject& root = w.create_object("Car");
  root.set_position(at);
  root.add_component<RigidBody>().set_center_of_mass({0, -0.1f, 0});
  SceneObject& shell = w.create_object("Body", &root);
  shell.set_local_position({0, 0.35f, 0});
  shell.add_component<BoxCollider>().set_size({1.7f, 0.5f, 4.0f});
  auto& ctrl = root.add_component<VehicleController>();
  // The loop index is cast to Corner, so this table has to stay in the order of that enum. The
  // wheels sit 1.6 apart across the car and 2.6 along it.
  const Vec3 corners[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
  for (int i = 0; i < 4; ++i) {
    SceneObject& wo = w.create_object("Wheel" + std::to_string(i), &root);
    wo.set_local_position(corners[i]);
    auto& wc = wo.add_component<WheelCollider>();
    SceneObject& vis = w.create_object("Model" + std::to_string(i), &root);
    ctrl.set_wheel(static_cast<Corner>(i), &vis, &wc);
  }
  w.end_batch();
  ctrl.set_fuel(40);
  ctrl.start_engine();
  return ctrl;
}

void BM_CarsPhysicsStep(benchmark::State& state) {
  WorldSettings s;
  s.clock.frame_time = 0.02;
  World w(s);
  SceneObject& ground = w.create_object("ground");
  // A box one unit high centred at -0.5 has its top face at height 0.
  ground.set_position({0, -0.5f, 0});
  ground.add_component<BoxCollider>().set_size({5000, 1, 5000});
  std::vector<VehicleController*> cars;
  // Cars stand 6 apart along x, so sixteen of them reach from 0 to 90 and the 1.7 wide bodies
  // start clear of each other.
  for (int i = 0; i < state.range(0); ++i) cars.push_back(&add_car(w, {i * 6.0f, 0.55f, 0}));
  w.run_frames(100);
  // Picks the steering side: frames 0 to 199 give -0.5, frames 200 to 399 give 0.5, then it
  // repeats.
  int frame = 0;
  for (auto _ : state) {
    // Drive in circles so the cars stay on the ground and keep every tyre working.
    for (auto* c : cars) c->set_input(0.6f, 0, (frame / 200) % 2 ? 0.5f : -0.5f);
    w.step();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CarsPhysicsStep)->Arg(1)->Arg(16);

}  // namespace
