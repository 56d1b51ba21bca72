#pragma once
// Drives the car built in the garage while its engine runs: keyboard controls, an automatic
// gearbox over an engine-speed model, torque growing with engine speed, brakes and handbrake,
// air resistance, anti-roll bars, skids, stop and reverse lights, engine sound, exhaust and the
// gauges. With the engine off it holds the car on its brakes.
#include <functional>
#include <string>
#include <vector>

#include "garage/parameters_keeper.h"
#include "garage/wheel_seam.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/gui_event.h"

namespace Morvik {

class CarController : public wy::Component, public wy::GuiListener {
  WY_COMPONENT(CarController)
 public:
  static void describe(wy::TypeBuilder<CarController>& t);

  wy::Ref<wy::RigidBody> RB;
  wy::Ref<ParametersKeeper> ParamsKeeper;
  std::vector<float> GearRatios;
  float TempFriction = 0;  // the only part of a friction curve the car changes: its stiffness
  float SteeringAngle = 0;
  float TorqToWheel = 0;
  float WheelRPM = 0;
  float TopGear = 0;
  float TravelFL = 0, TravelFR = 0, TravelRL = 0, TravelRR = 0;
  float AntirollforceFront = 0, AntirollforceRear = 0;
  bool isBraking = false, isHandBraking = false;
  bool WCSubstepsApplyed = false;
  bool RevsMoreThanDecrease = false;
  bool isRedlined = false;
  std::string Speedometer, Tahometer, Pointer;  // texture names
  wy::Ref<wy::ParticleEffect> ExhaustParticle;
  wy::Ref<wy::ParticleEffect> SkidParticles;
  float MaxSteeringAngle = 25;
  float AirResistanceCoefficient = 0.01f;
  float HandbrakeSidewaysFriction = 0.8f;
  float AntirollBarForce = 1000;
  float IdleRpm = 800;
  float MaxRpm = 6000;
  float IncreaseGearRpm = 5000;
  float DecreaseGearRpm = 2000;
  int CurrentGear = 1;
  float CurrentRPM = 0;
  wy::ObjectRef LeftStoplight, RightStoplight, LeftReverselight, RightReverselight;
  wy::Ref<wy::SoundSource> EngineSound;
  wy::Ref<wy::SoundSource> skidSound;

  // The wheel seam of record i of the registry, or null to skip that wheel this tick. Unset,
  // a record's seam is its collider's (none without a collider).
  std::function<WheelSeam*(size_t index)> wheel_seams;

  void on_first_tick() override;
  void on_physics_tick() override;
  void on_gui() override;

 private:
  WheelSeam* seam(size_t i);
  void Lights(ParametersKeeper& pk);
  void GearboxAndEngineSpeed(ParametersKeeper& pk);
  void Controls(const ParametersKeeper& pk);
  void AntiRollBar(ParametersKeeper& pk);
  void Skidding(ParametersKeeper& pk);
  void EngineOff(ParametersKeeper& pk);
  void RunningExtras(const ParametersKeeper& pk);
  void StepWheel(aWheel& w, WheelSeam& s);
  bool driven_wheel_slips(ParametersKeeper& pk);
  void gauges(const ParametersKeeper& pk);

  std::vector<ColliderSeam> colliders_;
  std::vector<bool> skid_dying_;  // a wheel's skid effect has been asked to go
};

// Which light a brake-light part lets shine: the part is on the car, shown by its mesh renderer.
bool brake_light_shows(const wy::ObjectRef& part);

}  // namespace Morvik
