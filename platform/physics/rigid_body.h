#pragma once
// A rigid body moves its object by simulation. A kinematic body, or one with every axis
// frozen, follows its transform instead (also through its parents: a part carried in a hand,
// a player seated in a car); a free dynamic body writes its pose back each physics step.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace wy {

class PhysicsWorld;
namespace detail { struct BodyProxy; }

// Bit values as scene data writes them: 126 freezes everything, 36 holds the body upright
// at its height (vertical position and vertical rotation). Axes are world axes.
enum BodyConstraints : int {
  constraints_none = 0,
  freeze_position_x = 2,
  freeze_position_y = 4,
  freeze_position_z = 8,
  freeze_position = 14,
  freeze_rotation_x = 16,
  freeze_rotation_y = 32,
  freeze_rotation_z = 64,
  freeze_rotation = 112,
  freeze_all = 126,
};

enum class ForceMode {
  force,            // continuous, mass-dependent, over the next physics step
  acceleration,     // continuous, mass-independent
  impulse,          // sudden change of momentum
  velocity_change,  // sudden change of velocity
};

// Stored for scene data and callers; headless runs draw nothing between steps.
enum class Interpolation { none = 0, interpolate = 1, extrapolate = 2 };
enum class CollisionDetection { discrete = 0, continuous = 1 };

class RigidBody : public Component {
  WY_COMPONENT(RigidBody)
 public:
  static void describe(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass_);
    t.field("drag", &RigidBody::drag_);
    t.field("angular_drag", &RigidBody::angular_drag_);
    t.field("use_gravity", &RigidBody::use_gravity_);
    t.field("is_kinematic", &RigidBody::is_kinematic_);
    t.field("constraints", &RigidBody::constraints_);
    t.field("interpolation", &RigidBody::interpolation_);
    t.field("collision_detection", &RigidBody::collision_detection_);
    t.field("center_of_mass", &RigidBody::center_of_mass_);
    t.field("velocity", &RigidBody::velocity_);
    t.field("angular_velocity", &RigidBody::angular_velocity_);
  }
  ~RigidBody() override;

  float mass() const { return mass_; }
  void set_mass(float m) { mass_ = m; }
  float drag() const { return drag_; }
  void set_drag(float d) { drag_ = d; }
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float d) { angular_drag_ = d; }
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  bool is_kinematic() const { return is_kinematic_; }
  void set_kinematic(bool on);
  int constraints() const { return constraints_; }
  void set_constraints(int bits);
  Interpolation interpolation() const { return static_cast<Interpolation>(interpolation_); }
  void set_interpolation(Interpolation i) { interpolation_ = static_cast<int>(i); }
  CollisionDetection collision_detection() const {
    return static_cast<CollisionDetection>(collision_detection_);
  }
  void set_collision_detection(CollisionDetection c) { collision_detection_ = static_cast<int>(c); }
  // In the object's frame.
  Vec3 center_of_mass() const { return center_of_mass_; }
  void set_center_of_mass(Vec3 c) { center_of_mass_ = c; }
  Vec3 world_center_of_mass() const;
  // True while the body follows its transform: kinematic, or every axis frozen.
  bool follows_transform() const;

  // World frame, metres and radians per second.
  Vec3 velocity() const { return velocity_; }
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const { return angular_velocity_; }
  void set_angular_velocity(Vec3 w);
  // Velocity of a world point moving with the body.
  Vec3 point_velocity(Vec3 world_point) const;

  void add_force(Vec3 force, ForceMode mode = ForceMode::force);
  void add_relative_force(Vec3 force, ForceMode mode = ForceMode::force);
  void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);
  void add_relative_torque(Vec3 torque, ForceMode mode = ForceMode::force);

  bool is_sleeping() const;
  void wake_up();
  bool in_simulation() const { return proxy_ != nullptr; }

  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  friend struct detail::BodyProxy;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool is_kinematic_ = false;
  int constraints_ = constraints_none;
  int interpolation_ = 0;
  int collision_detection_ = 0;
  Vec3 center_of_mass_{};
  Vec3 velocity_{};
  Vec3 angular_velocity_{};
  detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace wy
