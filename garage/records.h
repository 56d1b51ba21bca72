#pragma once
// The car registry's records: plain values declared like components, without hooks, written
// in scene data as JSON objects inside the registry's fields.
#include <string>

#include "garage/types.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_effect.h"
#include "platform/vehicle/wheel_collider.h"

namespace Morvik {

// A record's object field counts only while its object is active in the hierarchy: a part
// that left the car leaves a stale reference behind until the next check clears it.
inline wy::SceneObject* live(const wy::ObjectRef& r) {
  wy::SceneObject* o = r.get();
  return o && o->active_in_hierarchy() ? o : nullptr;
}

struct aWheel {
  WY_RECORD(aWheel)
  static void describe(wy::RecordBuilder<aWheel>& r);

  WheelLocation wheelLocation = WheelLocation::FL;
  wy::Ref<wy::WheelCollider> WheelCollider;
  bool steering = false;
  bool handbrake = false;
  wy::ObjectRef HubDummy;
  wy::ObjectRef ArmDummy;
  wy::ObjectRef WCRotationHolder;
  bool motor = false;
  wy::Ref<wy::ParticleEffect> SkidParticle;
  wy::Quat ArmDummyDefRot{};
  wy::ObjectRef Hub, BrakeDisk, Absorber, Wider, Arm, Wheel;
  float BrakingEfficiency = 0;
  bool IsDefRotSet = false;
  wy::Vec3 DefRot{};
  wy::Quat WCRotation{};
  wy::Vec3 WCPosition{};
  float WiderOffset = 0;  // centimetres
  float Travel = 0;
  bool Grounded = false;
  // The last ground hit; the physics layer's own record, so not a declared field.
  wy::WheelHit wheelhit;
  float DefaultSidewaysFriction = 0;
};

struct engine {
  WY_RECORD(engine)
  static void describe(wy::RecordBuilder<engine>& r);

  wy::ObjectRef DriveshaftLDummy, DriveshaftRDummy, DriveshaftRWDDummy, EngineDummy;
  bool IsEngineWorking = false;
  float MotorPower = 0;
  wy::ObjectRef EngineBlock, GearBox, Camshaft, Crankshaft, Carburetor, CylinderHead, CylinderHeadCover,
      IntakeManifold, OilPan, Pistons, IgnitionSystem, TimingBelt, CamshaftBearingBridge;
  wy::ObjectRef DriveshaftL, DriveshaftR, DriveshftRWD;
  wy::Vec3 DriveshaftLDummyDefRot{}, DriveshaftRDummyDefRot{}, DriveshaftRWDDummyDefRot{};

  // The record field that keeps the mounted part of an engine kind; null for kinds without one.
  wy::ObjectRef* slot(EnginePartType kind);
};

struct body {
  WY_RECORD(body)
  static void describe(wy::RecordBuilder<body>& r);

  wy::ObjectRef SteeringWheelDummy;
  wy::ObjectRef CarBody, SteeringWheel, BrakeLightLeft, BrakeLightRight, DriverSeat;
};

struct Vinyls {
  WY_RECORD(Vinyls)
  static void describe(wy::RecordBuilder<Vinyls>& r) {
    r.field("Name", &Vinyls::Name);
    r.field("texture", &Vinyls::texture);
  }
  std::string Name;
  std::string texture;  // the picture's resource name
};

}  // namespace Morvik
