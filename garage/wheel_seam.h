#pragma once
// What the car's drive needs of one wheel: its spin, its inputs, its sideways grip and where it
// pushes the body. The scene's wheels are their colliders; tests put scripted wheels in their
// place. The wheel's last ground hit is the registry's (`aWheel::wheelhit`), not the seam's.
#include "platform/core/math.h"

namespace wy {
class WheelCollider;
}

namespace Morvik {

class WheelSeam {
 public:
  virtual ~WheelSeam() = default;
  virtual float rpm() const = 0;
  virtual float motor_torque() const = 0;
  virtual void set_motor_torque(float nm) = 0;
  virtual float brake_torque() const = 0;
  virtual void set_brake_torque(float nm) = 0;
  virtual void set_steer_angle(float degrees) = 0;
  virtual float sideways_stiffness() const = 0;
  virtual void set_sideways_stiffness(float s) = 0;
  virtual void configure_substeps(float speed_threshold, int below, int above) = 0;
  virtual wy::Vec3 position() const = 0;  // world position of the suspension's top
  virtual wy::Vec3 up() const = 0;        // the suspension's axis, world
};

// A scene wheel: the seam over its collider.
class ColliderSeam final : public WheelSeam {
 public:
  explicit ColliderSeam(wy::WheelCollider* wc = nullptr) : wc_(wc) {}
  void bind(wy::WheelCollider* wc) { wc_ = wc; }
  float rpm() const override;
  float motor_torque() const override;
  void set_motor_torque(float nm) override;
  float brake_torque() const override;
  void set_brake_torque(float nm) override;
  void set_steer_angle(float degrees) override;
  float sideways_stiffness() const override;
  void set_sideways_stiffness(float s) override;
  void configure_substeps(float speed_threshold, int below, int above) override;
  wy::Vec3 position() const override;
  wy::Vec3 up() const override;

 private:
  wy::WheelCollider* wc_;
};

}  // namespace Morvik
