#pragma once
// The constructor camera: an orbit around the car, a wheel hub or the engine, a follow view
// behind the car and the driver's eye, chosen by `camtype`.
#include <array>
#include <span>

#include "garage/parameters_keeper.h"
#include "platform/core/component.h"

namespace Morvik {

class CarConstructorCore;

enum class CamType { BodyCam, WheelFLCam, WheelFRCam, WheelRLCam, WheelRRCam, EngineCam, Follow, Driver };
inline constexpr std::array<const char*, 8> cam_type_names{"BodyCam",   "WheelFLCam", "WheelFRCam", "WheelRLCam",
                                                           "WheelRRCam", "EngineCam", "Follow",     "Driver"};
inline std::span<const char* const> wy_enum_names(CamType) { return cam_type_names; }

class CamControl : public wy::Component {
  WY_COMPONENT(CamControl)
 public:
  static void describe(wy::TypeBuilder<CamControl>& t);

  float DistanceCam1 = 0;
  float DistanceCam = 0;
  float rotX = 0, rotY = 0;
  float VelY = 0, VelZ = 0;
  float Dist1 = 0;
  float WantedRot = 0;
  float RotAngle = 0;
  wy::ObjectRef target;
  wy::Ref<CarConstructorCore> CarConstruct;
  wy::Ref<ParametersKeeper> ParamsKeeper;
  CamType camtype = CamType::BodyCam;
  float DistanceFollow = 4;
  float HeightFollow = 1.5f;
  float MouseSpeed = 4;
  float MouseScrollSpeed = 2;
  float WheelViewCameraDistance = 1;
  float BodyMinDistance = 3, BodyMaxDistance = 4;
  float EngineCamDistance = 1.2f;

  void on_first_tick() override;
  void on_physics_tick() override;

 private:
  void orbit(float dt);
  void follow();
  void driver();
};

}  // namespace Morvik
