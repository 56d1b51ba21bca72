/*
 * Builds the scene that the vehicle tests drive: a floor, a car wired up in one batch, and a
 * helper that steps the world for a time in seconds. build_car returns a Car of plain pointers
 * into the world, so it is usable only while that world and its objects live. The same index
 * stands for the same wheel in its collider and visual arrays.
 */
#pragma once
// A small test scene: flat ground and the shared car with four wheel colliders, wheel and
// steering-wheel visuals, a controller and a state sync; optionally its network view and
// ownership bridge.
#include <string>

#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/ownership_bridge.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_state_sync.h"
#include "platform/vehicle/wheel_collider.h"

namespace wy::test {

struct Car {
  SceneObject* root = nullptr;
  VehicleController* ctrl = nullptr;
  RigidBody* body = nullptr;
  WheelCollider* wheels[4] = {};
  SceneObject* visuals[4] = {};
  SceneObject* steering = nullptr;
  Vec3 position() const { return root->position(); }
  float heading() const { return root->euler_angles().y; }
  float speed() const { return body->velocity().length(); }
};

inline void add_ground(World& w) {
  SceneObject& g = w.create_object("ground");
  // Half of the box's height of 1 below zero, which puts the top face at y = 0.
  g.set_position({0, -0.5f, 0});
  g.add_component<BoxCollider>().set_size({5000, 1, 5000});
}

inline Car build_car(World& w, int view_id = 0) {
  Car c;
  w.begin_batch();
  SceneObject& root = w.create_object("Car");
  root.set_tag("PVCAR");
  // Slightly above the height of about 0.5 at which the springs hold it, so a new car needs some
  // time to settle.
  root.set_position({0, 0.55f, 0});
  c.root = &root;
  c.body = &root.add_component<RigidBody>();
  c.body->set_center_of_mass({0, -0.1f, 0});
  SceneObject& shell = w.create_object("Body", &root);
  // The box reaches from 0.1 to 0.6 in local height, which keeps it above the wheel objects at 0.
  shell.set_local_position({0, 0.35f, 0});
  shell.add_component<BoxCollider>().set_size({1.7f, 0.5f, 4.0f});
  c.ctrl = &root.add_component<VehicleController>();
  auto& sync = root.add_component<VehicleStateSync>();
  const char* names[4] = {"FL", "FR", "RL", "RR"};
  // Same order as names; the cast to Corner below relies on it, so change them together.
  const Vec3 at[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
  for (int i = 0; i < 4; ++i) {
    SceneObject& wo = w.create_object(std::string("Wheel") + names[i] + "Collider", &root);
    wo.set_local_position(at[i]);
    c.wheels[i] = &wo.add_component<WheelCollider>();
    c.visuals[i] = &w.create_object(std::string("Wheel") + names[i], &root);
    c.ctrl->set_wheel(static_cast<Corner>(i), c.visuals[i], c.wheels[i]);
    sync.set_wheel(i, &wo);
  }
  c.steering = &w.create_object("SteeringWheel", &root);
  c.steering->set_local_position({-0.35f, 0.9f, 0.4f});
  c.ctrl->set_steering_wheel(c.steering);
  // Zero means a car without network parts.
  if (view_id) {
    auto& view = root.add_component<NetworkView>();
    view.view_id = view_id;
    view.ownership = "request";
    view.observed.push_back(Ref<StreamObserver>(&sync));
    root.add_component<OwnershipBridge>();
  }
  w.end_batch();
  return c;
}

// Seconds of frames at the world's frame time.
inline void run_for(World& w, float seconds) {
  // Adding 0.5 rounds to the nearest frame: 2 seconds at 0.02 give 100.5, cut to 100, where a
  // quotient just under 100 would lose a frame.
  int frames = static_cast<int>(seconds / w.clock().settings().frame_time + 0.5);
  w.run_frames(frames);
}

}  // namespace wy::test
