#pragma once
// The car's visible suspension and drive train follow its wheel colliders each physics tick:
// hubs travel and steer, disks turn, arms, shafts and the beam axle point at what they join,
// absorbers shorten, engine parts spin while it runs and the steering wheel turns.
#include <vector>

#include "garage/car_part.h"
#include "garage/parameters_keeper.h"
#include "platform/core/component.h"

namespace Morvik {

class AnimatedCarParts : public wy::Component {
  WY_COMPONENT(AnimatedCarParts)
 public:
  static void describe(wy::TypeBuilder<AnimatedCarParts>& t);

  wy::Ref<ParametersKeeper> ParamsKeeper;
  wy::Vec3 HubHeight{};
  wy::Vec3 Temp{};
  std::vector<wy::Ref<CarPart>> SpinningParts;
  bool HubTravelUpDown = true;
  bool HubTurningDueToSteering = true;
  bool BrakeDiskRotation = true;
  bool AmrLookingAtHub = true;
  bool AbsorberCompression = true;
  bool BeamAxlePosition = true;
  bool DriveshaftLookAtHub = true;
  bool SpinningEngineParts = true;
  bool SteeringWheelSpinning = true;

  void on_first_tick() override;
  void on_physics_tick() override;

 private:
  void animate_wheel(ParametersKeeper& pk, aWheel& w);
  void move_hub(aWheel& w);
};

}  // namespace Morvik
