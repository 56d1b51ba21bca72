/*
 * Passes each wheel call straight to the bound collider and stores nothing itself. The pointer is
 * used unchecked, so a collider has to be bound before the first call and must outlive the last
 * one.
 */
#include "garage/wheel_seam.h"

#include "platform/vehicle/wheel_collider.h"

namespace Morvik {

float ColliderSeam::rpm() const { return wc_->rpm(); }
float ColliderSeam::motor_torque() const { return wc_->motor_torque; }
void ColliderSeam::set_motor_torque(float nm) { wc_->motor_torque = nm; }
float ColliderSeam::brake_torque() const { return wc_->brake_torque; }
void ColliderSeam::set_brake_torque(float nm) { wc_->brake_torque = nm; }
void ColliderSeam::set_steer_angle(float degrees) { wc_->steer_angle = degrees; }
float ColliderSeam::sideways_stiffness() const { return wc_->sideways_stiffness; }
void ColliderSeam::set_sideways_stiffness(float s) { wc_->sideways_stiffness = s; }
void ColliderSeam::configure_substeps(float speed_threshold, int below, int above) {
  wc_->configure_substeps(speed_threshold, below, above);
}
// Position and axis come from the object carrying the collider, so they follow its movement.
wy::Vec3 ColliderSeam::position() const { return wc_->object().position(); }
wy::Vec3 ColliderSeam::up() const { return wc_->object().up(); }

}  // namespace Morvik
