/*
 * Registers a part's data under field names and tells whether the part's kind has a slot of its
 * own. The part holds data only; the readiness checks and the garage list read these fields and
 * act on them.
 */
#include "garage/car_part.h"

namespace Morvik {

void CarPart::describe(wy::TypeBuilder<CarPart>& t) {
  t.field("SpringHeight", &CarPart::SpringHeight);
  t.field("AbsorberDamping", &CarPart::AbsorberDamping);
  t.field("SpringRate", &CarPart::SpringRate);
  t.field("BrakingEfficiency", &CarPart::BrakingEfficiency);
  t.field("mass", &CarPart::mass);
  t.field("AddingPower", &CarPart::AddingPower);
  t.field("WiderOffset", &CarPart::WiderOffset);
  t.field("Price", &CarPart::Price);
  t.field("unMountable", &CarPart::unMountable);
  t.field("havingmass", &CarPart::havingmass);
  t.field("openable", &CarPart::openable);
  t.field("paintable", &CarPart::paintable);
  t.field("spinning", &CarPart::spinning);
  // Gates AddingPower: the engine check adds a part's power only when this flag is set.
  t.field("AddPower", &CarPart::AddPower);
  t.field("IsOpen", &CarPart::IsOpen);
  t.field("Dependent", &CarPart::Dependent);
  // Picks how DependsOn is read when the garage list colours a row: true needs every listed part
  // fitted, false needs just one.
  t.field("DependsOnAll", &CarPart::DependsOnAll);
  t.field("DependsOn", &CarPart::DependsOn);
  t.field("GearRatios", &CarPart::GearRatios);
  t.field("TopGear", &CarPart::TopGear);
  t.field("WheelColliderOffset", &CarPart::WheelColliderOffset);
  t.field("defRot", &CarPart::defRot);
  t.field("RelativePosition", &CarPart::RelativePosition);
  t.field("DefLocalPos", &CarPart::DefLocalPos);
  t.field("Description", &CarPart::Description);
  t.field("showedname", &CarPart::showedname);
  t.field("EngineType", &CarPart::EngineType);
  t.field("SuspensionType", &CarPart::SuspensionType);
  t.field("BodyType", &CarPart::BodyType);
  t.field("defWorldRot", &CarPart::defWorldRot);
  t.field("parttype", &CarPart::parttype);
  t.field("bodyparttype", &CarPart::bodyparttype);
  t.field("suspensionparttype", &CarPart::suspensionparttype);
  t.field("engineparttype", &CarPart::engineparttype);
  t.field("location", &CarPart::location);
  t.field("opendirection", &CarPart::opendirection);
  t.field("DriveType", &CarPart::DriveType);
  t.field("rotationAxis", &CarPart::rotationAxis);
  t.field("EngineSound", &CarPart::EngineSound);
}

// Only the kind field that belongs to parttype is read; the other two are ignored even if set. A
// part left at its defaults is a BodyPart of kind Other and so has no slot.
bool CarPart::has_slot() const {
  switch (parttype) {
    case PartType::BodyPart: return bodyparttype != BodyPartType::Other;
    case PartType::EnginePart: return engineparttype != EnginePartType::Other;
    case PartType::SuspensionPart: return suspensionparttype != SuspensionPartType::Other;
  }
  // Reached only when parttype is none of the three cases above.
  return false;
}

}  // namespace Morvik
