#pragma once
// A wheel as a ray-cast suspension under the nearest rigid body above it: a spring and
// damper push the body up, the wheel spins from motor and brake torque against the tyre's
// longitudinal force, and tyre forces from slip (a simplified magic formula, scaled by the
// load and the stiffness) act on the body at the contact point. The wheel's object marks the
// top of the suspension; the wheel hangs along the object's down axis.
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace wy {

class RigidBody;
struct RaycastHit;

struct WheelHit {
  Vec3 point{};
  Vec3 normal{};
  Vec3 forward_dir{};
  Vec3 sideways_dir{};
  float force = 0;          // suspension force, N
  float forward_slip = 0;   // slip ratio
  float sideways_slip = 0;  // slip angle, radians
  Ref<Component> collider;  // what the wheel stands on
};

class WheelCollider : public Component {
  WY_COMPONENT(WheelCollider)
 public:
  static void describe(TypeBuilder<WheelCollider>& t) {
    // Tuning is scene data: a save would pin an old tuning over a new one. Only whether the
    // wheel is switched on is saved.
    t.save_enabled();
    t.field("radius", &WheelCollider::radius);
    t.field("mass", &WheelCollider::mass);
    t.field("suspension_distance", &WheelCollider::suspension_distance);
    t.field("spring", &WheelCollider::spring);
    t.field("damper", &WheelCollider::damper);
    t.field("target_position", &WheelCollider::target_position);
    t.field("forward_stiffness", &WheelCollider::forward_stiffness);
    t.field("sideways_stiffness", &WheelCollider::sideways_stiffness);
    t.field("substep_speed_threshold", &WheelCollider::substep_speed_threshold);
    t.field("substeps_below", &WheelCollider::substeps_below);
    t.field("substeps_above", &WheelCollider::substeps_above);
    t.field("motor_torque", &WheelCollider::motor_torque);
    t.field("brake_torque", &WheelCollider::brake_torque);
    t.field("steer_angle", &WheelCollider::steer_angle);
  }

  // Geometry and suspension (metres, kilograms, newtons per metre, newton seconds per metre).
  float radius = 0.35f;
  float mass = 20.0f;
  float suspension_distance = 0.3f;
  float spring = 35000.0f;
  float damper = 4500.0f;
  float target_position = 0.5f;  // rest point of the spring, 0 extended .. 1 compressed
  float forward_stiffness = 1.0f;
  float sideways_stiffness = 1.0f;
  // Sub-steps of the wheel's spin per physics step, below and above a forward speed (m/s).
  float substep_speed_threshold = 5.0f;
  int substeps_below = 5;
  int substeps_above = 1;
  // Inputs: newton metres, degrees about the object's up axis.
  float motor_torque = 0;
  float brake_torque = 0;
  float steer_angle = 0;
  // Inertia of the engine and gearbox as this wheel feels it (kg m2), set by the drive.
  float drive_inertia = 0;

  void configure_substeps(float speed_threshold, int below, int above);
  // Revolutions per minute; positive rolling forward.
  float rpm() const { return spin_ * 60.0f / (2 * kPi); }
  float angular_velocity() const { return spin_; }
  // Spin of a wheel whose car another client drives (from the state stream), rad/s.
  void set_remote_spin(float rad_s) { if (std::isfinite(rad_s)) spin_ = rad_s; }
  bool is_grounded() const { return grounded_; }
  bool get_ground_hit(WheelHit& out) const;
  // Wheel centre and rotation (steer, spin and suspension travel included), for visuals.
  void get_world_pose(Vec3& position, Quat& rotation) const;
  float compression() const { return compression_; }
  RigidBody* attached_body() const;

  void on_enable() override;
  void on_physics_tick() override;

 private:
  struct Mount {
    Vec3 position, up, forward;  // the suspension's top, its axis, the steered heading
  };
  struct Spin {
    float dt;
    int steps;
    float inertia, brake;
  };
  bool usable() const;
  void simulate(RigidBody& body, float dt);
  void spin_in_air(float h, int steps, float inertia, float brake);
  float suspension_load(RigidBody& body, const Mount& m) const;
  float spin_against_tyre(const Spin& s, float load, float grip_x, float v_long, float denom);
  void drive_on_ground(RigidBody& body, const RaycastHit& hit, const Mount& m, const Spin& s);
  float spin_ = 0;        // rad/s
  float spin_angle_ = 0;  // degrees, for the visual
  float compression_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  int wheels_on_body_ = 4;
  int recount_in_ = 0;
};

// The tyre curve: normalised force for a slip (ratio or angle in radians).
float tyre_curve(float slip);

}  // namespace wy
