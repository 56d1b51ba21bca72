#pragma once
// What a garage part is, where it goes and what it adds to the car. No behaviour of its own.
#include <string>
#include <vector>

#include "garage/types.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"

namespace Morvik {

class CarPart : public wy::Component {
  WY_COMPONENT(CarPart)
 public:
  static void describe(wy::TypeBuilder<CarPart>& t);

  int SpringHeight = 0;  // centimetres
  int AbsorberDamping = 0;
  int SpringRate = 0;
  int BrakingEfficiency = 0;
  int mass = 0;  // kilograms
  int AddingPower = 0;
  int WiderOffset = 0;  // centimetres
  int Price = 0;
  bool unMountable = false;
  bool havingmass = false;
  bool openable = false;
  bool paintable = false;
  bool spinning = false;
  bool AddPower = false;
  bool IsOpen = false;
  bool Dependent = false;
  bool DependsOnAll = false;
  std::vector<wy::ObjectRef> DependsOn;
  std::vector<float> GearRatios;
  float TopGear = 0;
  float WheelColliderOffset = 0;
  wy::Vec3 defRot{};
  wy::Vec3 RelativePosition{};
  wy::Vec3 DefLocalPos{};
  std::string Description;
  std::string showedname;
  std::string EngineType;
  std::string SuspensionType;
  std::string BodyType;
  wy::Quat defWorldRot{};
  PartType parttype = PartType::BodyPart;
  BodyPartType bodyparttype = BodyPartType::Other;
  SuspensionPartType suspensionparttype = SuspensionPartType::Other;
  EnginePartType engineparttype = EnginePartType::Other;
  Location location = Location::FrontLeft;
  OpenDirection opendirection = OpenDirection::Positive;
  Drive DriveType = Drive::FWD;
  RotationAxis rotationAxis = RotationAxis::X;
  wy::Ref<wy::SoundSource> EngineSound;

  // The kind's slot: false for `Other`, which any number of parts may share.
  bool has_slot() const;
};

}  // namespace Morvik
