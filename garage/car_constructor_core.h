#pragma once
// The constructor: the rule book for mounting and unmounting parts on the current car, the
// readiness checks that re-derive the car's records from what hangs below it, and placement.
#include <array>
#include <string>
#include <vector>

#include "garage/car_part.h"
#include "garage/parameters_keeper.h"
#include "garage/tables.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"

namespace Morvik {

class CarConstructorCore : public wy::Component {
  WY_COMPONENT(CarConstructorCore)
 public:
  static void describe(wy::TypeBuilder<CarConstructorCore>& t);

  wy::ObjectRef Car;
  wy::ObjectRef GarageGO;
  wy::ObjectRef ShopGO;
  wy::Ref<ParametersKeeper> ParamsKeeper;
  wy::Ref<wy::RigidBody> car_rigidbody;
  wy::ObjectRef Body, Engine, Suspension;
  wy::ObjectRef RootGO;
  wy::ObjectRef Parent;
  std::vector<std::string> PartGroupNames{"Body", "Engine", "Suspension"};
  std::vector<wy::Ref<CarPart>> carparts;
  std::vector<wy::Ref<CarPart>> InactiveCarParts;
  std::vector<wy::Ref<CarPart>> PartsInShop;
  int car_mass = 0;
  bool ShowTipText = false;
  std::string TextToShow;
  int FontSize = 0;
  int boxwidth = 0;
  float timeGone = 0;
  float timeToShow = 0;
  wy::Ref<wy::SoundSource> MountSound, unMountSound, ErrorSound;
  bool isEngineOk = false;
  bool isSuspensionOk = false;
  bool isBodyOk = false;
  std::string PartTypeToBeMounted;
  aWheel* tempWheel = nullptr;  // the registry's record of the part being placed

  // Slot tables: a set flag means a part of that kind (at that wheel) is mounted.
  std::array<bool, body_kinds> bodyparttypeindex{};
  std::array<bool, engine_kinds> engineparttypeindex{};
  std::array<std::array<bool, wheel_count>, suspension_kinds> suspensiontypeindex{};

  void ShowTip(const std::string& Text, int TimeToShow, int fontSize, int BoxWidth);
  void MountPart(CarPart* GO, bool WithSound, int ItemToRemove);
  void UnMountPart(CarPart* GO, bool WithSound, bool ChangePartTypeIndex);
  void CheckSameTypePart();
  void RecalculateMass();
  CarPart* GetCarPart(wy::SceneObject* GO) const;
  void AddMC(wy::SceneObject* item);
  void RemoveMC(wy::SceneObject* item);
  void checkEngine();
  void checkSuspension();
  void checkBody();
  void PutPartsAtTheirPlaces();

  // Makes `car` the current car: its registry, rigid body and part roots.
  void bind_car(wy::SceneObject& car);
  // The part root of a group, or null when the car has none.
  wy::SceneObject* root_of(PartType group) const;
  // The registry's record of a part's wheel: the last one at the part's location.
  aWheel* wheel_of(const CarPart& part) const;
  // The flag of a part's kind (at its wheel); null for `Other`.
  bool* slot_flag(const CarPart& part);

 private:
  void show(Tip tip, std::string_view name = {}, size_t counted = 0);
  void play(Sound s);
  // Every part below `root`, active ones only unless asked.
  static std::vector<CarPart*> parts_below(wy::SceneObject* root, bool include_inactive = false);
  bool dependency_met(const CarPart& go, std::string& missing);
  bool mount_in_group(CarPart& go, const CarPart& e, bool& refused);
  void mount_engine_part(CarPart& go, const CarPart& e, bool& refused);
  bool unmount_refused(CarPart& go, bool with_sound);
  void place_suspension_part(CarPart& p);
  void place_body_or_engine_part(CarPart& p);
  void reload_car_parts();
};

}  // namespace Morvik
