// Placement: every part below the car goes to its place relative to the registry's dummies.
#include "garage/car_constructor_core.h"

namespace Morvik {

namespace {
void local_defaults(wy::SceneObject& o, const CarPart& p) {
  o.set_local_position(p.DefLocalPos);
  o.set_local_euler_angles(p.defRot);
}

// Below `parent` at the part's local defaults; false (left where it is) without a parent.
bool hang(CarPart& p, wy::SceneObject* parent) {
  if (!parent) return false;
  // The parent comes first because the defaults are local: set earlier, they would be measured
  // from the old parent.
  p.object().set_parent(parent, true);
  local_defaults(p.object(), p);
  return true;
}
}  // namespace

// Works on tempWheel, which PutPartsAtTheirPlaces sets for each part. Without a wheel record, or
// without the dummy or carrier it needs, a part stays where it is.
void CarConstructorCore::place_suspension_part(CarPart& p) {
  wy::SceneObject& o = p.object();
  ParametersKeeper* pk = ParamsKeeper.get();
  aWheel* w = tempWheel;
  switch (p.suspensionparttype) {
    // Handled before the wheel check because the axle hangs on the registry's own dummy, not on a
    // wheel's.
    case SuspensionPartType::BeamAxle:
      if (pk) hang(p, pk->BeamAxleDummy.get());
      return;
    case SuspensionPartType::Other:
    case SuspensionPartType::NumberOfSuspensionPartTypes: return;
    default: break;
  }
  if (!w) return;
  switch (p.suspensionparttype) {
    case SuspensionPartType::Hub:
      if (wy::SceneObject* dummy = w->HubDummy.get()) {
        o.set_pose(dummy->position(), dummy->rotation());
        o.set_parent(root_of(PartType::SuspensionPart), true);
        // Absorber, caliper, disk and arm look up this field, so those placed later in the same
        // walk hang below this hub.
        w->Hub = wy::ObjectRef(&o);
      }
      return;
    case SuspensionPartType::Absorber:
    case SuspensionPartType::Caliper:
    case SuspensionPartType::BrakeDisk: hang(p, w->Hub.get()); return;
    case SuspensionPartType::Wider: hang(p, w->BrakeDisk.get()); return;
    case SuspensionPartType::Wheel:
      if (wy::SceneObject* disk = w->BrakeDisk.get()) {
        o.set_parent(disk, true);
        o.set_position(disk->position());
        wy::Vec3 local = o.local_position();
        // The spacer is in centimetres: an offset of 0.1 with a 3 cm spacer gives 0.13.
        local.x = p.WheelColliderOffset + w->WiderOffset / 100.0f;
        o.set_local_position(local);
        o.set_rotation(disk->rotation());
      }
      return;
    case SuspensionPartType::Arm: {
      wy::SceneObject* arm = w->ArmDummy.get();
      // Hanging below the hub first gives the arm its position; only the height is then taken from
      // the dummy.
      if (!arm || !hang(p, w->Hub.get())) return;
      wy::Vec3 at = o.position();
      at.y = arm->position().y;
      o.set_position(at);
      // The dummy returns to its rest rotation before it takes the arm, so the arm is not attached
      // to a turned dummy.
      arm->set_local_rotation(w->ArmDummyDefRot);
      o.set_parent(arm, true);
      return;
    }
    default: return;
  }
}

// Of the body parts only the steering wheel is placed here. Engine parts other than the block and
// the driveshafts also stay where mounting put them.
void CarConstructorCore::place_body_or_engine_part(CarPart& p) {
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk) return;
  wy::SceneObject& o = p.object();
  if (p.parttype == PartType::BodyPart) {
    if (p.bodyparttype == BodyPartType::SteeringWheel) hang(p, pk->Body.SteeringWheelDummy.get());
    return;
  }
  engine& rec = pk->Engine;
  struct Shaft { EnginePartType kind; wy::ObjectRef engine::*dummy; wy::Vec3 engine::*def_rot; };
  static constexpr Shaft shafts[] = {
      {EnginePartType::DriveshaftL, &engine::DriveshaftLDummy, &engine::DriveshaftLDummyDefRot},
      {EnginePartType::DriveshaftR, &engine::DriveshaftRDummy, &engine::DriveshaftRDummyDefRot},
      {EnginePartType::DriveshaftRWD, &engine::DriveshaftRWDDummy, &engine::DriveshaftRWDDummyDefRot},
  };
  for (const Shaft& s : shafts) {
    if (p.engineparttype != s.kind) continue;
    wy::SceneObject* dummy = (rec.*s.dummy).get();
    // The shaft hangs below the block first, because the dummy is then moved to the position this
    // gives.
    if (!dummy || !hang(p, rec.EngineBlock.get())) return;
    // The dummy swings the shaft from where the block holds it.
    dummy->set_local_euler_angles(rec.*s.def_rot);
    dummy->set_position(o.position());
    o.set_parent(dummy, true);
    return;
  }
  if (p.engineparttype == EnginePartType::EngineBlock)
    if (wy::SceneObject* dummy = rec.EngineDummy.get(); dummy && root_of(PartType::EnginePart)) {
      o.set_parent(root_of(PartType::EnginePart), true);
      o.set_pose(dummy->position(), dummy->rotation());
    }
}

void CarConstructorCore::PutPartsAtTheirPlaces() {
  reload_car_parts();
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk) return;
  // Done for all wheels before the walk, since a wheel may be placed before its spacer is reached.
  // No spacer means 0.
  for (aWheel& w : pk->Wheels) {
    const CarPart* spacer = GetCarPart(w.Wider.get());
    w.WiderOffset = spacer ? static_cast<float>(spacer->WiderOffset) : 0.0f;
  }
  // Walking a copy keeps the loop valid if carparts changes meanwhile.
  const auto parts = carparts;
  for (const auto& r : parts) {
    CarPart* p = r.get();
    if (!p) continue;
    tempWheel = wheel_of(*p);
    if (p->parttype == PartType::SuspensionPart) place_suspension_part(*p);
    else place_body_or_engine_part(*p);
  }
  // Cleared so that no pointer into Wheels outlives the walk.
  tempWheel = nullptr;
}

}  // namespace Morvik
