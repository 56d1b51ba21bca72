/*
 * Sends the driving client's car state and replays it on the others. Reading stores a target pose
 * and its velocities and hands engine, fuel, steering and wheel spin straight to the components;
 * each tick then moves the car toward that target carried forward in time. A client with authority
 * drops the stored target instead, so following resumes only after another complete read.
 */
#include "platform/vehicle/vehicle_state_sync.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace wy {

void VehicleStateSync::set_wheel(int corner, SceneObject* wheel) {
  if (corner < 0 || corner > 3) {
    world().log().warn("{}: wheel corner {} is not 0..3", describe_location(), corner);
    return;
  }
  wheels.resize(4);
  wheels[static_cast<size_t>(corner)] = ObjectRef(wheel);
}

void VehicleStateSync::on_stream(NetStream& s) {
  auto* car = object().get_component<VehicleController>();
  auto* body = object().get_component<RigidBody>();
  // The corner loops below index 0 to 3, so both lists must hold four entries whatever size they
  // had.
  wheels.resize(4);
  wheel_rotations.resize(4);
  if (s.is_writing()) {
    s.write(object().position());
    s.write(object().rotation());
    s.write(body ? body->velocity() : Vec3{});
    s.write(body ? body->angular_velocity() : Vec3{});
    s.write(car ? car->engine_running() : false);
    s.write(car ? car->fuel() : 0.0f);
    s.write(car ? car->steer_input() : 0.0f);
    // An absent wheel still writes a zero, because the reader expects four spins and then four
    // rotations in this order.
    for (auto& w : wheels) {
      WheelCollider* wc = w ? w->get_component<WheelCollider>() : nullptr;
      s.write(wc ? wc->angular_velocity() : 0.0f);
    }
    for (auto& r : wheel_rotations) s.write(r ? r->local_rotation() : Quat{});
    return;
  }
  Vec3 pos, vel, ang;
  Quat rot;
  bool running = false;
  float fuel = 0, steer = 0;
  float spins[4];
  Quat rots[4];
  if (!s.read(pos) || !s.read(rot) || !s.read(vel) || !s.read(ang) || !s.read(running) ||
      !s.read(fuel) || !s.read(steer))
    return;
  for (float& f : spins)
    if (!s.read(f)) return;
  for (Quat& q : rots)
    if (!s.read(q)) return;
  // Stored only once every read has succeeded, so a truncated state leaves the previous target
  // whole.
  target_pos_ = pos;
  target_rot_ = rot.normalized();
  velocity_ = vel;
  angular_ = ang;
  received_at_ = world().time();
  has_state_ = fresh_ = true;
  if (car) car->apply_remote(running, fuel, steer);
  for (size_t i = 0; i < 4; ++i) {
    if (SceneObject* w = wheels[i].get())
      if (auto* wc = w->get_component<WheelCollider>()) wc->set_remote_spin(spins[i]);
    if (SceneObject* r = wheel_rotations[i].get()) r->set_local_rotation(rots[i]);
  }
}

void VehicleStateSync::on_tick() {
  auto* car = object().get_component<VehicleController>();
  if (car && car->has_authority()) {
    // Driving here: an old remote state must not pull the car back later.
    has_state_ = false;
    return;
  }
  if (!has_state_) return;
  // Where the owner's car is now, by its last known velocity.
  const float age = static_cast<float>(std::min(world().time() - received_at_, 0.5));
  // Age stops at 0.5 s: at 20 m/s the goal runs at most 10 m ahead, then waits.
  const Vec3 goal = target_pos_ + velocity_ * age;
  const float ang = angular_.length();
  const Quat goal_rot = ang > 1e-4f ? angle_axis(ang * age * kRad2Deg, angular_ / ang) * target_rot_ : target_rot_;
  SceneObject& o = object();
  // Only the first tick after a new state may jump; later ticks glide however large the gap.
  if (fresh_ && distance(o.position(), goal) > snap_distance) {
    o.set_pose(goal, goal_rot);
  } else {
    // The exponential makes the glide independent of tick length: smoothing 12 and 0.02 s close
    // about 21% of the gap.
    const float k = 1.0f - std::exp(-std::max(0.0f, smoothing) * world().dt());
    o.set_pose(lerp(o.position(), goal, k), slerp(o.rotation(), goal_rot, k));
  }
  fresh_ = false;
  // Handed over later, the body starts at the owner's last velocity.
  if (auto* body = o.get_component<RigidBody>()) {
    body->set_velocity(velocity_);
    body->set_angular_velocity(angular_);
  }
}

}  // namespace wy
