/*
 * Declares the fields of the wheel, engine and body records by name, and maps engine part kinds to
 * the fields that keep them. Each describe pairs a text name with a member, and scene data is
 * written under these names. Renaming a member in code is therefore harmless to that data, while
 * changing the text breaks the match. engine::slot is the one lookup here and works on the record
 * it is called on.
 */
#include "garage/records.h"

namespace Morvik {

void aWheel::describe(wy::RecordBuilder<aWheel>& r) {
  r.field("wheelLocation", &aWheel::wheelLocation);
  r.field("WheelCollider", &aWheel::WheelCollider);
  r.field("steering", &aWheel::steering);
  r.field("handbrake", &aWheel::handbrake);
  r.field("HubDummy", &aWheel::HubDummy);
  r.field("ArmDummy", &aWheel::ArmDummy);
  r.field("WCRotationHolder", &aWheel::WCRotationHolder);
  r.field("motor", &aWheel::motor);
  r.field("SkidParticle", &aWheel::SkidParticle);
  // on_create takes this again from the arm dummy whenever there is one, so a loaded value lasts
  // only without a dummy.
  r.field("ArmDummyDefRot", &aWheel::ArmDummyDefRot);
  r.field("Hub", &aWheel::Hub);
  r.field("BrakeDisk", &aWheel::BrakeDisk);
  r.field("Absorber", &aWheel::Absorber);
  r.field("Wider", &aWheel::Wider);
  r.field("Arm", &aWheel::Arm);
  r.field("Wheel", &aWheel::Wheel);
  r.field("BrakingEfficiency", &aWheel::BrakingEfficiency);
  // Declared along with DefRot: if the flag were lost on loading, on_create would overwrite the
  // loaded angles with the hub's current ones.
  r.field("IsDefRotSet", &aWheel::IsDefRotSet);
  r.field("DefRot", &aWheel::DefRot);
  r.field("WCRotation", &aWheel::WCRotation);
  r.field("WCPosition", &aWheel::WCPosition);
  // Worked out again from the mounted spacer each time PutPartsAtTheirPlaces runs with a registry.
  r.field("WiderOffset", &aWheel::WiderOffset);
  r.field("Travel", &aWheel::Travel);
  r.field("Grounded", &aWheel::Grounded);
  r.field("DefaultSidewaysFriction", &aWheel::DefaultSidewaysFriction);
}

void engine::describe(wy::RecordBuilder<engine>& r) {
  r.field("DriveshaftLDummy", &engine::DriveshaftLDummy);
  r.field("DriveshaftRDummy", &engine::DriveshaftRDummy);
  r.field("DriveshaftRWDDummy", &engine::DriveshaftRWDDummy);
  r.field("EngineDummy", &engine::EngineDummy);
  r.field("IsEngineWorking", &engine::IsEngineWorking);
  r.field("MotorPower", &engine::MotorPower);
  r.field("EngineBlock", &engine::EngineBlock);
  r.field("GearBox", &engine::GearBox);
  r.field("Camshaft", &engine::Camshaft);
  r.field("Crankshaft", &engine::Crankshaft);
  r.field("Carburetor", &engine::Carburetor);
  r.field("CylinderHead", &engine::CylinderHead);
  r.field("CylinderHeadCover", &engine::CylinderHeadCover);
  r.field("IntakeManifold", &engine::IntakeManifold);
  r.field("OilPan", &engine::OilPan);
  r.field("Pistons", &engine::Pistons);
  r.field("IgnitionSystem", &engine::IgnitionSystem);
  r.field("TimingBelt", &engine::TimingBelt);
  r.field("CamshaftBearingBridge", &engine::CamshaftBearingBridge);
  r.field("DriveshaftL", &engine::DriveshaftL);
  r.field("DriveshaftR", &engine::DriveshaftR);
  // The spelling is the same in the text and in the member; correcting the text alone would stop
  // it matching data written under this name.
  r.field("DriveshftRWD", &engine::DriveshftRWD);
  r.field("DriveshaftLDummyDefRot", &engine::DriveshaftLDummyDefRot);
  r.field("DriveshaftRDummyDefRot", &engine::DriveshaftRDummyDefRot);
  r.field("DriveshaftRWDDummyDefRot", &engine::DriveshaftRWDDummyDefRot);
}

// Returns the address of the field itself, so a caller can both read and replace the reference. It
// is valid only as long as the record stays where it is.
wy::ObjectRef* engine::slot(EnginePartType kind) {
  switch (kind) {
    case EnginePartType::EngineBlock: return &EngineBlock;
    case EnginePartType::GearBox: return &GearBox;
    case EnginePartType::Camshaft: return &Camshaft;
    case EnginePartType::Crankshaft: return &Crankshaft;
    case EnginePartType::Carburetor: return &Carburetor;
    case EnginePartType::CylinderHead: return &CylinderHead;
    case EnginePartType::CylinderHeadCover: return &CylinderHeadCover;
    case EnginePartType::IntakeManifold: return &IntakeManifold;
    case EnginePartType::OilPan: return &OilPan;
    case EnginePartType::Pistons: return &Pistons;
    case EnginePartType::IgnitionSystem: return &IgnitionSystem;
    case EnginePartType::TimingBelt: return &TimingBelt;
    case EnginePartType::CamshaftBearingBridge: return &CamshaftBearingBridge;
    // The driveshaft kinds end here too, although the record has fields for them, so callers must
    // test for null.
    default: return nullptr;
  }
}

void body::describe(wy::RecordBuilder<body>& r) {
  r.field("SteeringWheelDummy", &body::SteeringWheelDummy);
  r.field("CarBody", &body::CarBody);
  r.field("SteeringWheel", &body::SteeringWheel);
  r.field("BrakeLightLeft", &body::BrakeLightLeft);
  r.field("BrakeLightRight", &body::BrakeLightRight);
  r.field("DriverSeat", &body::DriverSeat);
}

}  // namespace Morvik
