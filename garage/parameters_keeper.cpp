/*
 * Fills the car's registry with rest poses at creation and with telemetry on each physics tick.
 * on_create indexes the wheel records by location and stores the rotations that placement later
 * restores on the dummies. on_physics_tick updates the speed, then has sample read pose, contact
 * and travel for each wheel that has a collider. The index holds positions in Wheels, so
 * reordering that vector after creation makes by_location return the wrong record.
 */
#include "garage/parameters_keeper.h"

#include "garage/car_part.h"
#include "platform/physics/rigid_body.h"

namespace Morvik {

void ParametersKeeper::describe(wy::TypeBuilder<ParametersKeeper>& t) {
  t.field("Wheels", &ParametersKeeper::Wheels);
  t.field("Engine", &ParametersKeeper::Engine);
  t.field("Body", &ParametersKeeper::Body);
  t.field("vinyls", &ParametersKeeper::vinyls);
  t.field("CarName", &ParametersKeeper::CarName);
  t.field("BeamAxleDummy", &ParametersKeeper::BeamAxleDummy);
  t.field("CameraDriverPosition", &ParametersKeeper::CameraDriverPosition);
  t.field("BeamAxle", &ParametersKeeper::BeamAxle);
  t.field("Speed", &ParametersKeeper::Speed);
  t.field("WheelsTouchedGround", &ParametersKeeper::WheelsTouchedGround);
}

// Null when no record has the location (-1) or the index is past the end. The pointer goes stale
// if Wheels reallocates.
aWheel* ParametersKeeper::by_location(WheelLocation l) {
  int i = by_location_[static_cast<size_t>(l)];
  return i >= 0 && static_cast<size_t>(i) < Wheels.size() ? &Wheels[static_cast<size_t>(i)] : nullptr;
}

void ParametersKeeper::on_create() {
  by_location_.fill(-1);
  for (size_t i = 0; i < Wheels.size(); ++i) {
    aWheel& w = Wheels[i];
    by_location_[static_cast<size_t>(w.wheelLocation)] = static_cast<int>(i);  // the later one wins
    if (auto* arm = w.ArmDummy.get()) w.ArmDummyDefRot = arm->local_rotation();
    // A record already flagged keeps its DefRot, whatever angle the hub has now.
    if (!w.IsDefRotSet)
      if (auto* hub = w.Hub.get()) {
        w.DefRot = hub->local_euler_angles();
        w.IsDefRotSet = true;
      }
  }
  struct Shaft { wy::ObjectRef engine::*dummy; wy::Vec3 engine::*def_rot; };
  static constexpr Shaft shafts[] = {
      {&engine::DriveshaftRWDDummy, &engine::DriveshaftRWDDummyDefRot},
      {&engine::DriveshaftRDummy, &engine::DriveshaftRDummyDefRot},
      {&engine::DriveshaftLDummy, &engine::DriveshaftLDummyDefRot},
  };
  for (const Shaft& s : shafts)
    if (auto* d = (Engine.*s.dummy).get()) Engine.*s.def_rot = d->local_euler_angles();
}

void ParametersKeeper::on_physics_tick() {
  // Metres per second to km/h: 10 becomes 36. Without a body, one is added and Speed keeps its
  // last value this tick.
  if (auto* rb = object().get_component<wy::RigidBody>()) Speed = rb->velocity().length() * 3.6f;
  else object().add_component<wy::RigidBody>();
  for (aWheel& w : Wheels)
    if (w.WheelCollider.get()) sample(w);
}

void ParametersKeeper::sample(aWheel& w) {
  wy::WheelCollider& wc = *w.WheelCollider.get();
  wc.get_world_pose(w.WCPosition, w.WCRotation);
  w.Grounded = wc.get_ground_hit(w.wheelhit);
  wy::SceneObject* hub = w.Hub.get();
  if (!hub) {
    w.Travel = 0;
    return;
  }
  if (!w.Grounded) {
    // No contact: the wheel hangs at full droop; an old hit would drift as the car moves.
    w.wheelhit = {};
    w.Travel = wc.suspension_distance;
    return;
  }
  const wy::Vec3 local = wc.object().inverse_transform_point(w.wheelhit.point);
  auto* part = hub->get_component<CarPart>();
  const RotationAxis axis = part ? part->rotationAxis : RotationAxis::X;
  const float along = axis == RotationAxis::X ? local.x : axis == RotationAxis::Y ? local.y : local.z;
  // With the contact at -0.5 along the axis and a radius of 0.3, Travel is 0.2.
  w.Travel = -along - wc.radius;
}

}  // namespace Morvik
