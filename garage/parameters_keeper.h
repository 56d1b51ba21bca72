#pragma once
// The per-car registry: wheel, engine and body records, vinyls, model key and the telemetry
// the driving code reads.
#include <array>
#include <string>
#include <vector>

#include "garage/records.h"
#include "platform/core/component.h"

namespace Morvik {

class ParametersKeeper : public wy::Component {
  WY_COMPONENT(ParametersKeeper)
 public:
  static void describe(wy::TypeBuilder<ParametersKeeper>& t);

  std::vector<aWheel> Wheels;
  engine Engine;
  body Body;
  std::vector<Vinyls> vinyls;
  std::string CarName;
  wy::ObjectRef BeamAxleDummy;
  wy::ObjectRef CameraDriverPosition;
  wy::ObjectRef BeamAxle;
  float Speed = 0;  // km/h
  bool WheelsTouchedGround = false;

  // The wheel records by location, set at creation: entries of `Wheels`, never copies.
  aWheel* WheelFL() { return by_location(WheelLocation::FL); }
  aWheel* WheelFR() { return by_location(WheelLocation::FR); }
  aWheel* WheelRL() { return by_location(WheelLocation::RL); }
  aWheel* WheelRR() { return by_location(WheelLocation::RR); }
  aWheel* by_location(WheelLocation l);

  void on_create() override;
  void on_physics_tick() override;

 private:
  void sample(aWheel& w);
  std::array<int, 4> by_location_{-1, -1, -1, -1};  // indices into Wheels
};

}  // namespace Morvik
