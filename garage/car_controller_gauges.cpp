// The car's declared fields and the gauges it draws while driving.
#include <algorithm>
#include <string>

#include "garage/car_controller.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"

namespace Morvik {

// Binds the public data fields under strings that match their member names. wheel_seams, being a
// callback, is left out, as are the private colliders_ and skid_dying_.
void CarController::describe(wy::TypeBuilder<CarController>& t) {
  t.field("RB", &CarController::RB);
  t.field("ParamsKeeper", &CarController::ParamsKeeper);
  t.field("GearRatios", &CarController::GearRatios);
  t.field("TempFriction", &CarController::TempFriction);
  t.field("SteeringAngle", &CarController::SteeringAngle);
  t.field("TorqToWheel", &CarController::TorqToWheel);
  t.field("WheelRPM", &CarController::WheelRPM);
  t.field("TopGear", &CarController::TopGear);
  t.field("TravelFL", &CarController::TravelFL);
  t.field("TravelFR", &CarController::TravelFR);
  t.field("TravelRL", &CarController::TravelRL);
  t.field("TravelRR", &CarController::TravelRR);
  t.field("AntirollforceFront", &CarController::AntirollforceFront);
  t.field("AntirollforceRear", &CarController::AntirollforceRear);
  t.field("isBraking", &CarController::isBraking);
  t.field("isHandBraking", &CarController::isHandBraking);
  t.field("WCSubstepsApplyed", &CarController::WCSubstepsApplyed);
  t.field("RevsMoreThanDecrease", &CarController::RevsMoreThanDecrease);
  t.field("isRedlined", &CarController::isRedlined);
  t.field("Speedometer", &CarController::Speedometer);
  t.field("Tahometer", &CarController::Tahometer);
  t.field("Pointer", &CarController::Pointer);
  t.field("ExhaustParticle", &CarController::ExhaustParticle);
  t.field("SkidParticles", &CarController::SkidParticles);
  t.field("MaxSteeringAngle", &CarController::MaxSteeringAngle);
  t.field("AirResistanceCoefficient", &CarController::AirResistanceCoefficient);
  t.field("HandbrakeSidewaysFriction", &CarController::HandbrakeSidewaysFriction);
  t.field("AntirollBarForce", &CarController::AntirollBarForce);
  t.field("IdleRpm", &CarController::IdleRpm);
  t.field("MaxRpm", &CarController::MaxRpm);
  t.field("IncreaseGearRpm", &CarController::IncreaseGearRpm);
  t.field("DecreaseGearRpm", &CarController::DecreaseGearRpm);
  t.field("CurrentGear", &CarController::CurrentGear);
  t.field("CurrentRPM", &CarController::CurrentRPM);
  t.field("LeftStoplight", &CarController::LeftStoplight);
  t.field("RightStoplight", &CarController::RightStoplight);
  t.field("LeftReverselight", &CarController::LeftReverselight);
  t.field("RightReverselight", &CarController::RightReverselight);
  t.field("EngineSound", &CarController::EngineSound);
  t.field("skidSound", &CarController::skidSound);
}

// Without a keeper or with the engine off nothing is drawn, so gauges can take the keeper by
// reference.
void CarController::on_gui() {
  const ParametersKeeper* pk = ParamsKeeper.get();
  if (pk && pk->Engine.IsEngineWorking) gauges(*pk);
}

// The dials are placed from the bottom right corner, so they follow a change of window size. An
// empty texture name skips that dial together with its needle.
void CarController::gauges(const ParametersKeeper& pk) {
  wy::Gui& gui = world().get<wy::Gui>();
  const float W = static_cast<float>(gui.width()), H = static_cast<float>(gui.height());
  // Rotation changes the matrix that later drawing uses too, so it is saved first and put back
  // after. Without that the second dial and the gear label would come out turned.
  auto needle = [&](wy::GuiRect r, float degrees, wy::Vec2 pivot) {
    const wy::Gui::Matrix saved = gui.matrix();
    gui.rotate_around_pivot(degrees, pivot);
    gui.texture(r, Pointer);
    gui.set_matrix(saved);
  };
  if (!Speedometer.empty()) {
    const wy::GuiRect r{W - 250, H - 250, 250, 250};
    gui.texture(r, Speedometer);
    // Full scale is a Speed of 180 over a 270 degree sweep starting at -45: 0 gives -45, 90 gives
    // 90, and 180 or more stays at 225. The pivot is the middle of the 250 square.
    needle(r, std::clamp(pk.Speed / 180, 0.0f, 1.0f) * 270 - 45, {W - 125, H - 125});
  }
  if (!Tahometer.empty()) {
    const wy::GuiRect r{W - 450, H - 220, 200, 200};
    gui.texture(r, Tahometer);
    // The sweep here is 185 degrees: with MaxRpm 6000, a CurrentRPM of 3000 gives 47.5 and 6000
    // gives 140. The pivot must stay at the square's middle, 100 in from each edge.
    needle(r, std::clamp(CurrentRPM / MaxRpm, 0.0f, 1.0f) * 185 - 45, {W - 350, H - 120});
  }
  // Lies inside the tachometer's square, below its middle, and is drawn even when neither dial has
  // a texture.
  gui.label({W - 370, H - 100, 50, 30}, "Gear: " + std::to_string(CurrentGear));
}

}  // namespace Morvik
