/*
 * Drives the car once per physics tick, reaching each wheel through a WheelSeam. While the engine
 * works, the gearbox step derives wheel and engine speed first, because the controls need the sign
 * of WheelRPM to tell braking from driving; anti-roll forces, skid effects and running extras
 * follow. With the engine off, EngineOff puts the same shared state at rest. Either way StepWheel
 * comes last and turns that state into torque, brake and steering for each wheel, so a new
 * influence on the wheels has to be settled before that loop.
 */
#include "garage/car_controller.h"

#include <algorithm>
#include <cmath>

#include "garage/car_part.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace Morvik {

namespace {
constexpr float kDefaultRatios[] = {3.6f, 1.9f, 1.4f, 0.9f, 0.6f};
// A multiplier applied to each gear's ratio, not a gear count: first gear turns the engine 3.6 * 4
// = 14.4 times per wheel turn.
constexpr float kDefaultTopGear = 4;
constexpr float kShiftKick = 200;     // newton seconds, straight down at the engine
constexpr float kRedlineStep = 50;    // newton metres a tick
constexpr float kSkidLinger = 2;      // seconds a stopped skid effect stays
constexpr float kSubstepSpeed = 50;   // the wheels' sub-step threshold while driving
constexpr int kSubsteps = 50;

// A fraction kept in [0, 1]; a negative one counts as 0.
float unit(float f) { return std::clamp(f, 0.0f, 1.0f); }

void play_all(wy::ParticleEffect& e) {
  for (auto* p : e.object().get_components_in_children<wy::ParticleEffect>()) p->play();
}
void stop_all(wy::ParticleEffect& e) {
  for (auto* p : e.object().get_components_in_children<wy::ParticleEffect>()) p->stop();
}
// Touches the object only when its state differs, since Lights asks on every physics tick.
void switch_light(const wy::ObjectRef& light, bool on) {
  if (wy::SceneObject* o = light.get(); o && o->active_self() != on) o->set_active(on);
}
}  // namespace

bool brake_light_shows(const wy::ObjectRef& part) {
  wy::SceneObject* o = live(part);
  auto* r = o ? o->get_component<wy::Renderer>() : nullptr;
  return r && r->enabled();
}

// Records each wheel's sideways stiffness before the handbrake can change it. StepWheel restores
// this value, and half of it serves as the slip limit for skids and upshifts, so reading it later,
// with the handbrake on, would upset all three.
void CarController::on_first_tick() {
  ParamsKeeper = wy::Ref<ParametersKeeper>(object().get_component<ParametersKeeper>());
  RB = wy::Ref<wy::RigidBody>(object().get_component<wy::RigidBody>());
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk) return;
  for (size_t i = 0; i < pk->Wheels.size(); ++i)
    if (WheelSeam* s = seam(i)) pk->Wheels[i].DefaultSidewaysFriction = s->sideways_stiffness();
}

// An installed wheel_seams function replaces the colliders entirely. Otherwise the wheel's entry
// is bound again on each call, so a swapped collider is picked up. The store grows to the full
// wheel count at once, and the result is meant for immediate use, not for keeping.
WheelSeam* CarController::seam(size_t i) {
  if (wheel_seams) return wheel_seams(i);
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk || i >= pk->Wheels.size()) return nullptr;
  wy::WheelCollider* wc = pk->Wheels[i].WheelCollider.get();
  if (!wc) return nullptr;
  if (colliders_.size() < pk->Wheels.size()) colliders_.resize(pk->Wheels.size());
  colliders_[i].bind(wc);
  return &colliders_[i];
}

void CarController::on_physics_tick() {
  ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk) return;
  if (!RB.get()) RB = wy::Ref<wy::RigidBody>(object().get_component<wy::RigidBody>());
  // Runs before this tick's controls, so the lamps show the braking and wheel direction of the
  // tick before.
  Lights(*pk);
  if (!EngineSound.get())
    if (wy::SceneObject* block = live(pk->Engine.EngineBlock))
      if (auto* part = block->get_component<CarPart>(); part && part->EngineSound.get()) EngineSound = part->EngineSound;
  if (pk->Engine.IsEngineWorking) {
    GearboxAndEngineSpeed(*pk);
    Controls(*pk);
    AntiRollBar(*pk);
    Skidding(*pk);
    RunningExtras(*pk);
  } else {
    EngineOff(*pk);
  }
  for (size_t i = 0; i < pk->Wheels.size(); ++i)
    if (WheelSeam* s = seam(i)) StepWheel(pk->Wheels[i], *s);
}

// Sub-steps are set once per engine run; EngineOff clears the flag so the next start sets them
// again.
void CarController::RunningExtras(const ParametersKeeper& pk) {
  if (!WCSubstepsApplyed) {
    for (size_t i = 0; i < pk.Wheels.size(); ++i)
      if (WheelSeam* s = seam(i)) s->configure_substeps(kSubstepSpeed, kSubsteps, kSubsteps);
    WCSubstepsApplyed = true;
  }
  if (wy::SoundSource* s = EngineSound.get()) {
    if (!s->is_playing()) s->play();
    s->set_pitch(0.5f + 1.5f * unit(CurrentRPM / MaxRpm));
  }
  if (wy::ParticleEffect* e = ExhaustParticle.get(); e && !e->is_emitting()) play_all(*e);
  // Against the travel, along the car's own forward axis.
  if (wy::RigidBody* rb = RB.get()) {
    // Grows with the square of speed: at 30 with a coefficient of 0.5 it is 450, at 60 it is 1800.
    const float drag = pk.Speed * pk.Speed * AirResistanceCoefficient;
    if (WheelRPM > 0) rb->add_relative_force({0, 0, -drag});
    else if (WheelRPM < 0) rb->add_relative_force({0, 0, drag});
  }
}

// The car at rest: no drive, brakes on, gear 1. A drive that ended redlined would otherwise
// keep lowering the driven wheels' torque in the garage, so the red line and every motor
// torque are cleared too.
void CarController::EngineOff(ParametersKeeper& pk) {
  if (wy::SoundSource* s = EngineSound.get(); s && s->is_playing()) s->stop();
  if (wy::ParticleEffect* e = ExhaustParticle.get(); e && e->is_emitting()) stop_all(*e);
  WCSubstepsApplyed = false;
  isBraking = true;
  isRedlined = false;
  CurrentGear = 1;
  CurrentRPM = TorqToWheel = WheelRPM = SteeringAngle = 0;
  for (size_t i = 0; i < pk.Wheels.size(); ++i)
    if (WheelSeam* s = seam(i)) s->set_motor_torque(0);
}

void CarController::StepWheel(aWheel& w, WheelSeam& s) {
  // A fifth of the torque is always there and the rest grows with engine speed: 400 at half of
  // MaxRpm gives 80 + 160 = 240. While redlined this line is skipped, so the reduction below works
  // on from the wheel's last torque.
  if (!isRedlined && w.motor)
    s.set_motor_torque(0.2f * TorqToWheel + 0.8f * TorqToWheel * unit(CurrentRPM / MaxRpm));
  if (wy::SceneObject* holder = w.WCRotationHolder.get()) holder->set_rotation(w.WCRotation);
  if (isRedlined && s.motor_torque() != 0)
    s.set_motor_torque(s.motor_torque() + (WheelRPM >= 0 ? -kRedlineStep : kRedlineStep));
  // The brake is released only when neither brake is on, so this branch does not undo the
  // handbrake.
  if (isBraking) s.set_brake_torque(w.BrakingEfficiency);
  else if (!isHandBraking) s.set_brake_torque(0);
  // Follows the foot brake so that its tenfold torque wins on handbrake wheels. Their sideways
  // stiffness changes while the key is held and returns to the recorded default afterwards.
  if (w.handbrake) {
    if (isHandBraking) {
      s.set_brake_torque(10 * w.BrakingEfficiency);
      s.set_sideways_stiffness(HandbrakeSidewaysFriction);
    } else {
      s.set_sideways_stiffness(w.DefaultSidewaysFriction);
    }
  }
  if (w.steering) s.set_steer_angle(SteeringAngle);
}

void CarController::Controls(const ParametersKeeper& pk) {
  const auto& in = world().get<wy::Input>();
  const float vertical = in.axis("Vertical");
  TorqToWheel = vertical * pk.Engine.MotorPower;
  // Input against the rolling direction brakes, with zero counted as forward: -1 at 100 rpm
  // brakes, -1 at -100 rpm drives in reverse. The next two lines lift the brake when the speed
  // truncates to 0, so the car can pull away, and when it rolls backwards with no input.
  isBraking = (vertical >= 0) != (WheelRPM >= 0);
  if (static_cast<int>(pk.Speed) == 0) isBraking = false;
  if (WheelRPM < 0 && vertical == 0) isBraking = false;
  isHandBraking = in.key("space");
  SteeringAngle = in.axis("Horizontal") * MaxSteeringAngle;
}

bool CarController::driven_wheel_slips(ParametersKeeper& pk) {
  for (size_t i = 0; i < pk.Wheels.size(); ++i) {
    const aWheel& w = pk.Wheels[i];
    if (w.motor && seam(i) && std::abs(w.wheelhit.forward_slip) > w.DefaultSidewaysFriction / 2) return true;
  }
  return false;
}

void CarController::GearboxAndEngineSpeed(ParametersKeeper& pk) {
  const CarPart* box = nullptr;
  if (wy::SceneObject* o = live(pk.Engine.GearBox)) box = o->get_component<CarPart>();
  if (box && box->GearRatios.size() >= 2) {
    GearRatios = box->GearRatios;
    TopGear = box->TopGear;
  } else {
    world().log().warn("Gearbox not found. Gear ratios are set to default values.");
    GearRatios.assign(std::begin(kDefaultRatios), std::end(kDefaultRatios));
    TopGear = kDefaultTopGear;
  }
  const int gears = static_cast<int>(GearRatios.size());
  WheelRPM = 0;
  for (size_t i = 0; i < pk.Wheels.size(); ++i) {
    WheelSeam* s = pk.Wheels[i].motor ? seam(i) : nullptr;
    if (!s) continue;
    const float rpm = s->rpm();
    // The first reading seeds the minimum, which would otherwise stay at 0 going forward. Driven
    // wheels at 100 and 120 give 100, so one spinning wheel does not raise the engine speed.
    if (WheelRPM == 0) WheelRPM = rpm;
    WheelRPM = std::min(WheelRPM, rpm);
  }
  // A gearbox swapped for one with fewer gears during a drive keeps the gear in range.
  CurrentGear = std::clamp(CurrentGear, 1, gears);
  const float r = GearRatios[static_cast<size_t>(CurrentGear - 1)];
  // The same formula as the engine speed below, solved for the wheel: with idle 800, maximum 6560
  // and a combined ratio of 14.4, the limit is 5760 / 14.4 = 400 wheel rpm. The test is needed
  // because the clamp on CurrentRPM hides any excess.
  isRedlined = std::abs(WheelRPM) > (MaxRpm - IdleRpm) / (r * TopGear);
  CurrentRPM = std::clamp(IdleRpm + TopGear * std::abs(WheelRPM) * r, IdleRpm, MaxRpm);
  if (WheelRPM < 0) {
    CurrentGear = 1;
    return;
  }
  // Arms the downshift. After each one the revs must climb above DecreaseGearRpm again, which
  // stops the box dropping a gear on every tick of low revs.
  if (CurrentRPM > DecreaseGearRpm) RevsMoreThanDecrease = true;
  // Slipping driven wheels turn faster or slower than the car moves, so their speed is no ground
  // for a higher gear.
  if (CurrentGear < gears && CurrentRPM > IncreaseGearRpm && !driven_wheel_slips(pk)) {
    ++CurrentGear;
    wy::SceneObject* dummy = pk.Engine.EngineDummy.get();
    if (wy::RigidBody* rb = RB.get(); rb && dummy)
      rb->add_force_at_position({0, -kShiftKick, 0}, dummy->position(), wy::ForceMode::impulse);
  }
  if (CurrentRPM < DecreaseGearRpm && RevsMoreThanDecrease && CurrentGear >= 2) {
    --CurrentGear;
    RevsMoreThanDecrease = false;
  }
}

// The forces come from the travel stored on the previous tick, as the loop stores the new values
// afterwards. Front travels of 0.6 left and 0.4 right with a bar force of 5000 give 1000: the left
// wheel gets -1000 along its up direction, the right +1000.
void CarController::AntiRollBar(ParametersKeeper& pk) {
  AntirollforceFront = (TravelFL - TravelFR) * AntirollBarForce;
  AntirollforceRear = (TravelRL - TravelRR) * AntirollBarForce;
  struct Axle {
    float CarController::*travel;
    float sign;
    const float* force;
  };
  // Indexed by wheelLocation, so the rows must stay in that enum's order.
  const Axle axles[] = {{&CarController::TravelFL, -1, &AntirollforceFront},
                        {&CarController::TravelFR, 1, &AntirollforceFront},
                        {&CarController::TravelRL, -1, &AntirollforceRear},
                        {&CarController::TravelRR, 1, &AntirollforceRear}};
  wy::RigidBody* rb = RB.get();
  for (size_t i = 0; i < pk.Wheels.size(); ++i) {
    const aWheel& w = pk.Wheels[i];
    const Axle& a = axles[static_cast<size_t>(w.wheelLocation)];
    this->*a.travel = w.Travel;
    WheelSeam* s = seam(i);
    if (w.Grounded && rb && s) rb->add_force_at_position(s->up() * (a.sign * *a.force), s->position());
  }
}

// One effect per wheel is cloned from the template on its first slip and reused while it lives.
// skid_dying_ makes sure its delayed removal is requested once; a wheel that slips again in the
// meantime plays the same effect until it goes, and the next slip makes another. One sound serves
// all wheels.
void CarController::Skidding(ParametersKeeper& pk) {
  skid_dying_.resize(pk.Wheels.size(), false);
  bool any = false;
  for (size_t i = 0; i < pk.Wheels.size(); ++i) {
    aWheel& w = pk.Wheels[i];
    if (!seam(i)) continue;
    const float half = w.DefaultSidewaysFriction / 2;
    wy::ParticleEffect* fx = w.SkidParticle.get();
    if (!fx) skid_dying_[i] = false;  // gone: the next slip makes a new one
    if (std::abs(w.wheelhit.sideways_slip) > half || std::abs(w.wheelhit.forward_slip) > half) {
      any = true;
      if (wy::ParticleEffect* tpl = SkidParticles.get(); tpl && !fx) {
        fx = world().clone(tpl->object()).get_component<wy::ParticleEffect>();
        w.SkidParticle = wy::Ref<wy::ParticleEffect>(fx);
      }
      if (fx) {
        fx->object().set_position(w.wheelhit.point);
        fx->play();
      }
    } else if (fx) {
      fx->stop();
      if (!skid_dying_[i]) world().destroy(fx->object(), kSkidLinger);
      skid_dying_[i] = true;
    }
  }
  if (wy::SoundSource* s = skidSound.get()) {
    if (any && !s->is_playing()) s->play();
    else if (!any && s->is_playing()) s->stop();
  }
}

// All four lamps must be assigned or none is switched. Each side's stop and reverse lamps depend
// on that side's brake light part, and the engine test keeps them dark at rest, where EngineOff
// leaves isBraking set.
void CarController::Lights(ParametersKeeper& pk) {
  if (!LeftStoplight.get() || !RightStoplight.get() || !LeftReverselight.get() || !RightReverselight.get()) return;
  const bool left = brake_light_shows(pk.Body.BrakeLightLeft), right = brake_light_shows(pk.Body.BrakeLightRight);
  const bool running = pk.Engine.IsEngineWorking;
  switch_light(LeftStoplight, running && isBraking && left);
  switch_light(RightStoplight, running && isBraking && right);
  switch_light(LeftReverselight, running && WheelRPM < 0 && left);
  switch_light(RightReverselight, running && WheelRPM < 0 && right);
}

}  // namespace Morvik
